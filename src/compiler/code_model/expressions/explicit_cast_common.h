// The explicit cast T(expr): converts its operand to a named type, warns about a cast that
// changes nothing, and, when written to, finds the way back from the cast type to the operand's
// type. The factory also wraps a typed element access in a cast without a type name.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class ExplicitCastCommon : public LValue<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    ExplicitCastCommon() = default;
    // Around an expression that is already checked: the cast takes over its token and parent,
    // becomes its parent and has its effective type. Nothing is checked again.
    explicit ExplicitCastCommon(const ExpressionPtr& wrapped);
    ~ExplicitCastCommon() override;

    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;
    // A write needs an assignment operator of the operand's class from the cast type, or a
    // conversion of the cast type's class back to the operand's type.
    void applyAccess() override;

    TokenPtr typeToken;  // empty for a cast made around an expression
    ExpressionPtr operand;
    object_model::MethodPtr assignMethod;
    object_model::MethodPtr convertBackMethod;
};

// The leaf that the editor features extend with their link walks.
template <class G>
class ExplicitCast : public ExplicitCastCommon<G> {
public:
    ExplicitCast() = default;
    explicit ExplicitCast(const typename ExplicitCastCommon<G>::ExpressionPtr& wrapped)
        : ExplicitCastCommon<G>(wrapped) {}

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

// Puts a cast without a type name around the expression that `reference` holds, in its place:
// afterwards the field holds the cast, and the cast owns the former node as its operand. The
// cast is not checked again; the caller gives it a target type or an access mode as it needs.
template <class G>
void makeExplicitCast(std::shared_ptr<Expression<G>>& reference);

extern template class ExplicitCastCommon<NoCodeGenerator>;
extern template class ExplicitCast<NoCodeGenerator>;
extern template void makeExplicitCast<NoCodeGenerator>(std::shared_ptr<Expression<NoCodeGenerator>>& reference);

}  // namespace compiler::code_model
