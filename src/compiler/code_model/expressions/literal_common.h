// The literal expression: a constant with its natural type, the list and map literals with
// their entries, and the conversion in which a numeric constant adapts by its value rather than
// by its type.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/expression_common.h"
#include "core/var.h"

namespace compiler::code_model {

template <class G>
class LiteralCommon : public Expression<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    LiteralCommon() = default;
    ~LiteralCommon() override;

    void dump(std::ostream& out, const std::string& indent) const override;
    // Whether the constant is the zero or empty value of its own type.
    bool isDefaultValue() const override;
    // Sets the value and natural type from the token; builds the entries of a list or map.
    void doParse(const ResolutionContext& context) override;
    bool isLiteral() const override { return true; }
    // A literal is never written to.
    void applyAccess() override;
    // The literal's own rules first (bool, numeric targets by value, color, null, list, map),
    // then the general conversion.
    uint32_t applyTargetType(const object_model::TypePtr& target, bool implicit, bool apply) override;

    // The range checks of a value held as int64 or uint64 (CaseI) or as real32 or real64 (CaseR)
    // against a numeric target: a fitting value makes the literal take the target when applied;
    // a misfit is incompatible, reported only when applied.
    template <class T>
    uint32_t CaseI(T number, const object_model::TypePtr& target, bool apply);
    template <class T>
    uint32_t CaseR(T number, const object_model::TypePtr& target, bool apply);

    // The constant; an empty list or map for a list or map literal, whose entries are below.
    core::Var value;
    // The keys of a map literal, in source order.
    std::vector<ExpressionPtr> keys;
    // The elements of a list literal, or the values of a map literal (one per key).
    std::vector<ExpressionPtr> elements;

private:
    template <class T>
    uint32_t rangeCheck(T number, const object_model::TypePtr& target, bool apply);
    void reportLossyBool(const object_model::TypePtr& target, bool implicit) const;
};

// The literal node the factories make; the editor-link walkers belong here.
template <class G>
class Literal : public LiteralCommon<G> {
public:
    Literal() = default;
    ~Literal() override;

    // The value of a named constant where a name refers to it: a literal on `token` under
    // `parent`, typed by the constant and never parsed.
    static std::shared_ptr<Literal> ofConstant(const object_model::ConstantPtr& constant, const TokenPtr& token,
                                               BaseCommon<G>* parent);

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;

    // The constants of the type named `typeName`, or every global constant for an empty name.
    static void completeConstants(const std::string& typeName, CompletionList& list, const std::string& prefix);
};

extern template class LiteralCommon<NoCodeGenerator>;
extern template class Literal<NoCodeGenerator>;

}  // namespace compiler::code_model
