// The control flow of a statement that runs one of several blocks (if with its elseif and else
// clauses, switch with its cases and default), shared by both.
#pragma once

#include "compiler/code_model/base_common.h"

namespace compiler::code_model {

// The fallback block (else, default) sets the flags; without one the statement can be passed by,
// so it neither always returns nor always breaks. Then each block, got from an item by
// `blockOf`, is walked afresh and folded in: the statement always returns or breaks only when
// every block does, and may when any block may.
template <class Fallback, class Items, class BlockOf>
void foldChoiceReachability(const Fallback& fallback, const Items& items, BlockOf blockOf, bool& returns,
                            bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) {
    if (fallback) {
        fallback->checkReachability(returns, mayReturn, breaks, mayBreak, mayExit);
    } else {
        returns = false;
        breaks = false;
    }
    for (const auto& item : items) {
        bool blockReturns = false, blockMayReturn = false, blockBreaks = false, blockMayBreak = false,
             blockMayExit = false;
        blockOf(item)->checkReachability(blockReturns, blockMayReturn, blockBreaks, blockMayBreak, blockMayExit);
        returns = returns && blockReturns;
        mayReturn = mayReturn || blockMayReturn;
        breaks = breaks && blockBreaks;
        mayBreak = mayBreak || blockMayBreak;
        mayExit = mayExit || blockMayExit;
    }
}

// Without a fallback block the statement itself is where a path goes on without returning;
// with one, each block explains its own end, the fallback last.
template <class G, class Fallback, class Items, class BlockOf>
void explainChoiceMissingReturn(const BaseCommon<G>& statement, const Fallback& fallback, const Items& items,
                                BlockOf blockOf, RelatedList& related) {
    if (!fallback) {
        statement.BaseCommon<G>::explainMissingReturn(related);
        return;
    }
    for (const auto& item : items) blockOf(item)->explainMissingReturn(related);
    fallback->explainMissingReturn(related);
}

}  // namespace compiler::code_model
