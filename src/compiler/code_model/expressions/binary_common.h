// The binary expression: one operator with two operands, typed by the built-in operator rules, by
// an operator method of a value type (after swapping commutative operands or bringing both to
// their common type), and the type tests whose right side names a type.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class BinaryCommon : public Expression<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    BinaryCommon() = default;
    ~BinaryCommon() override;

    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;
    // A binary expression is never written to.
    void applyAccess() override;

    ExpressionPtr left;
    ExpressionPtr right;  // empty for the type tests
    object_model::TypePtr testedType;
    TokenPtr rightToken;
    uint32_t operatorId = 0;
    // A value type's operator method, an approximate-comparison function or a type-test method;
    // empty for the built-in operations.
    object_model::MethodPtr operatorMethod;
    // A signed operand compared with an uint64 one: the signed side is compared as int64.
    bool mixedSignComparison = false;
    bool staticTypeTest = false;
    bool staticTypeTestResult = false;

private:
    void checkTypeTest(const ResolutionContext& context);
    // One of the three attempts; true when it typed the expression.
    bool tryAttempt(int attempt, const object_model::TypePtr& ownLeft, const object_model::TypePtr& ownRight,
                    bool& leftFits, bool& rightFits);
    // Takes the single operator method that the lookup without reports found (with the reports
    // that lookup would make with them).
    void useOperatorMethod(const object_model::MethodCandidates& found);
    void typeBuiltin(int attempt, const object_model::TypePtr& leftType, const object_model::TypePtr& rightType);
    [[noreturn]] void fail(bool leftFits, bool rightFits, uint64_t line) const;
};

// The leaf that the editor features extend with their link walks.
template <class G>
class Binary : public BinaryCommon<G> {
public:
    Binary() = default;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class BinaryCommon<NoCodeGenerator>;
extern template class Binary<NoCodeGenerator>;

}  // namespace compiler::code_model
