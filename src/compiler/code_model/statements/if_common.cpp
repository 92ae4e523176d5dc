// The if statement's checks.
#include "compiler/code_model/statements/if_common.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/statements/choice_flow.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"

namespace compiler::code_model {

// Parses an if statement into a list of condition and block pairs plus an optional else block.
// doParse fills that list in source order, with the leading if as its first entry, and the other
// methods work from it: reachability and the missing-return explanation hand it to shared choice
// helpers, while the forward-reference walk and the dump go through it directly.
template <class G>
IfCommon<G>::~IfCommon() = default;

template <class G>
typename IfCommon<G>::ExpressionPtr IfCommon<G>::condition(const ResolutionContext& context, const TokenPtr& token) {
    // Fetched once per statement: the library (and with it its bool type) changes between
    // projects, so no process-wide copy is kept.
    if (!boolType) boolType = builtinType(object_model::TypeKind::Bool);
    ExpressionPtr created = BaseCommon<G>::expression(context, token, this);
    // Not implicit: a condition may narrow to bool without a warning.
    created->setTargetType(boolType, false);
    return created;
}

// The token's first two children are the if's own condition and block, and each later child is a
// clause. Children of condition, block, elseif, elseif, else thus give three branches and an else
// block.
template <class G>
void IfCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr& token = this->node;
    // A clause the grammar never produces (too few children) is skipped.
    auto child = token->children.begin();
    const auto end = token->children.end();
    if (token->children.size() >= 2) {
        const TokenPtr& conditionToken = *child++;
        const TokenPtr& blockToken = *child++;
        Branch branch;
        branch.condition = condition(context, conditionToken);
        branch.block = BaseCommon<G>::body(context, blockToken, this);
        branch.clause = token;
        branches.push_back(std::move(branch));
    } else {
        // Jumping to the end keeps the loop below from taking a lone condition for a clause.
        child = end;
    }
    for (; child != end; ++child) {
        const TokenPtr& clause = *child;
        if (clause->isKeyword(KeywordId::Elseif)) {
            if (clause->children.size() < 2) continue;
            Branch branch;
            branch.condition = condition(context, clause->children.front());
            branch.block = BaseCommon<G>::body(context, childAt(clause, 1), this);
            branch.clause = clause;
            branches.push_back(std::move(branch));
        } else {
            // Whatever is not an elseif is handled as the else clause. Its token and block are set
            // together, so dump can use the token whenever there is a block.
            if (clause->children.empty()) continue;
            elseToken = clause;
            elseBlock = BaseCommon<G>::body(context, clause->children.front(), this);
        }
    }
}

template <class G>
void IfCommon<G>::checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) {
    // The helper does not know the Branch type, so the lambda tells it how to get the block of
    // each entry.
    foldChoiceReachability(elseBlock, branches, [](const Branch& branch) { return branch.block; }, returns, mayReturn, breaks, mayBreak,
                           mayExit);
}

template <class G>
void IfCommon<G>::explainMissingReturn(RelatedList& related) const {
    explainChoiceMissingReturn<G>(*this, elseBlock, branches, [](const Branch& branch) { return branch.block; }, related);
}

template <class G>
bool IfCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = true;
    for (const Branch& branch : branches) {
        // Condition and block are used without a null test, so a Branch must have both before it
        // is pushed. The check stands left of && so that an earlier failure does not cut the walk
        // short, and the same set of defined names passes through the clauses in source order.
        result = branch.condition->checkForwardReferences(stack, defined) && result;
        result = branch.block->checkForwardReferences(stack, defined) && result;
    }
    if (elseBlock) result = elseBlock->checkForwardReferences(stack, defined) && result;
    return result;
}

template <class G>
void IfCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    const std::string inner = indent + '\t';
    bool first = true;
    for (const Branch& branch : branches) {
        writeDumpPosition(out, branch.clause.get());
        // Only the first entry is the if itself; the ones after it came from elseif clauses. Each
        // line's position is taken from its own clause token.
        out << indent << '\t' << (first ? "If" : "Elseif") << '\n';
        first = false;
        branch.condition->dump(out, inner);
        branch.block->dump(out, inner);
    }
    if (!elseBlock) return;
    writeDumpPosition(out, elseToken.get());
    out << indent << "\tElse\n";
    elseBlock->dump(out, inner);
}

// Instantiated here because the method bodies are not in the header, which only declares these two
// as extern.
template class IfCommon<NoCodeGenerator>;
template class If<NoCodeGenerator>;

}  // namespace compiler::code_model
