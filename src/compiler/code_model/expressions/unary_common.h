// The unary expression: the prefix operators "!", "~", "+" and "-" and the parenthesised
// expression, typed by the operator and the operand's type or through an operator method of the
// operand's class.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class UnaryCommon : public Expression<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    UnaryCommon() = default;
    ~UnaryCommon() override;

    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    // Builds the operand and types the node.
    void doParse(const ResolutionContext& context) override;
    // Only a parenthesised expression can be written to; it writes through to its operand.
    void applyAccess() override;

    ExpressionPtr operand;
    // The token's operator id.
    uint32_t operatorId = 0;
    // The operand class's method that implements the operator, when one is used.
    object_model::MethodPtr operatorMethod;
};

// The unary node the factories make; the editor-link walkers belong here.
template <class G>
class Unary : public UnaryCommon<G> {
public:
    Unary() = default;
    ~Unary() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class UnaryCommon<NoCodeGenerator>;
extern template class Unary<NoCodeGenerator>;

}  // namespace compiler::code_model
