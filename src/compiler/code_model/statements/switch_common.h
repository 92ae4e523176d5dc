// The switch statement: a switched value, case clauses with values and ranges, and an optional
// default block. An integer switch whose cases are all literals is a table switch: its cases are
// checked for overlaps and inverted ranges and their number is limited. Any other switch over a
// value type compares with the value type's own methods, which must exist.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class SwitchCommon : public Base<G> {
public:
    using NodePtr = std::shared_ptr<BaseCommon<G>>;
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    // One value of a case: `value` for a single value, the two bounds and the ".." token for a
    // range.
    struct CaseValue {
        ExpressionPtr value;
        ExpressionPtr lowerBound;
        ExpressionPtr upperBound;
        TokenPtr rangeToken;
    };
    struct Case {
        TokenPtr token;
        std::vector<CaseValue> values;
        NodePtr block;
    };

    SwitchCommon() = default;
    ~SwitchCommon() override;

    // As the if statement, with the default block in the role of the else block.
    void checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) override;
    void explainMissingReturn(RelatedList& related) const override;
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    // The overlap check of a table switch, comparing the literals as signed or unsigned values;
    // at most one fault is reported. Sets `caseCount`.
    template <class T>
    void checkOverlap();

    ExpressionPtr value;
    std::vector<Case> cases;
    NodePtr defaultBlock;
    bool jumpTable = false;
    uint64_t caseCount = 0;
    object_model::MethodPtr equalityMethod;
    object_model::MethodPtr greaterOrEqualMethod;
    object_model::MethodPtr lessOrEqualMethod;

private:
    // Builds one case value from `token` into `into`; tells which comparison methods it needs.
    void addCaseValue(const ResolutionContext& context, const TokenPtr& token, Case& into, bool& needsEquality,
                      bool& needsRange);
    // A case value or bound typed like the switched value.
    ExpressionPtr caseExpression(const ResolutionContext& context, const TokenPtr& token);
    // The value type's own method for the operator `name`, or empty.
    object_model::MethodPtr comparisonMethod(const char* name) const;
};

template <class G>
class Switch : public SwitchCommon<G> {
public:
    Switch() = default;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class SwitchCommon<NoCodeGenerator>;
extern template class Switch<NoCodeGenerator>;

}  // namespace compiler::code_model
