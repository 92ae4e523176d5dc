// The if statement with its elseif clauses and optional else clause: each condition converts to
// bool, each clause's block is a scope of its own, and the clauses combine for the reachability
// walk and the missing-return explanation.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class IfCommon : public Base<G> {
public:
    using NodePtr = std::shared_ptr<BaseCommon<G>>;
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    // One "if" or "elseif" clause.
    struct Branch {
        ExpressionPtr condition;
        NodePtr block;
        TokenPtr clause;
    };

    IfCommon() = default;
    ~IfCommon() override;

    // Every path returns (or breaks) only when there is an else block and every block does.
    void checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) override;
    // Without an else block the statement itself is an open path end; else each block explains.
    void explainMissingReturn(RelatedList& related) const override;
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    std::vector<Branch> branches;
    NodePtr elseBlock;
    TokenPtr elseToken;

private:
    // The condition of a clause, converted to bool.
    ExpressionPtr condition(const ResolutionContext& context, const TokenPtr& token);

    object_model::TypePtr boolType;
};

template <class G>
class If : public IfCommon<G> {
public:
    If() = default;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class IfCommon<NoCodeGenerator>;
extern template class If<NoCodeGenerator>;

}  // namespace compiler::code_model
