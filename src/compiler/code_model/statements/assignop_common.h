// The compound assignment x op= y: built-in arithmetic on scalar left sides with per-operator
// type rules, an operator method of the value type otherwise. The plain assignment derives from
// it.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class AssignOpCommon : public Base<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    AssignOpCommon() = default;
    AssignOpCommon(const TokenPtr& token, BaseCommon<G>* parentNode) : Base<G>(token, parentNode) {}
    ~AssignOpCommon() override;

    // The left side's walk, then the right side's; both run.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    ExpressionPtr lhs;  // after a typed-element repair, the cast around the element
    ExpressionPtr rhs;
    object_model::MethodPtr operatorMethod;  // for a value-type left side

private:
    // Finds and applies the operator method of a left side that is not a built-in scalar.
    void checkWithOperatorMethod(const object_model::TypePtr& left, bool allowed);
    // The built-in operation on a scalar left side.
    void checkArithmetic(const object_model::TypePtr& left);
};

// The node the factory makes; the editor-link walks come here.
template <class G>
class AssignOp : public AssignOpCommon<G> {
public:
    AssignOp() = default;
    AssignOp(const TokenPtr& token, BaseCommon<G>* parentNode) : AssignOpCommon<G>(token, parentNode) {}
    ~AssignOp() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class AssignOpCommon<NoCodeGenerator>;
extern template class AssignOp<NoCodeGenerator>;

}  // namespace compiler::code_model
