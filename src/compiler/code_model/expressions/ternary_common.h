// The conditional expression: condition ? value-if-true : value-if-false, of the common type of
// its two values; never assignable.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class TernaryCommon : public Expression<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    TernaryCommon() = default;
    ~TernaryCommon() override;

    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    // Builds the three operands, types the node and converts the operands.
    void doParse(const ResolutionContext& context) override;
    // Refuses every mode that writes.
    void applyAccess() override;

    ExpressionPtr condition;
    ExpressionPtr trueValue;
    ExpressionPtr falseValue;
};

// The ternary node the factories make; the editor-link walkers belong here.
template <class G>
class Ternary : public TernaryCommon<G> {
public:
    Ternary() = default;
    ~Ternary() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class TernaryCommon<NoCodeGenerator>;
extern template class Ternary<NoCodeGenerator>;

}  // namespace compiler::code_model
