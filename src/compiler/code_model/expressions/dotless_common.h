// The plain name: a variable of the scope chain, the implicit object (the empty name in front of
// a leading dot), a global variable under the underscore rule, a global constant written bare
// (old syntax) or as ::NAME, and a class constant written Type::NAME. A constant carries its
// value as a literal node; writes to constants and read-only variables are rejected.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G> class Literal;

template <class G>
class DotlessCommon : public LValue<G> {
public:
    DotlessCommon() = default;
    ~DotlessCommon() override;

    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    // Splits a qualified constant name, or resolves the plain name.
    void doParse(const ResolutionContext& context) override;
    bool isDotless() const override { return true; }
    // Rejects writes to a constant or a read-only variable.
    void applyAccess() override;

    // Resolves `name` as a variable of the scope chain, then as a global constant.
    void resolveName(const ResolutionContext& context);

    // As written; a qualified constant keeps "Type::NAME" or "::NAME".
    std::string name;
    TypedValuePtr variable;
    object_model::ConstantPtr constant;
    // The constant's value as a literal node on this node's token (never parsed).
    std::shared_ptr<Literal<G>> constantValue;

private:
    void resolveQualified(const ResolutionContext& context, const TokenPtr& left, const TokenPtr& right);
    void takeConstant();
    void checkGlobalAccess();
    [[noreturn]] void reportUnknownVariable();

    // For a global variable: the object model of the resolution, whose parents the
    // forward-reference walk climbs from the variable's declaration (null when it had none).
    const ObjectModel* m_model = nullptr;
};

// The plain-name node the factories make; the editor-link walkers belong here.
template <class G>
class Dotless : public DotlessCommon<G> {
public:
    Dotless() = default;
    ~Dotless() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class DotlessCommon<NoCodeGenerator>;
extern template class Dotless<NoCodeGenerator>;

}  // namespace compiler::code_model
