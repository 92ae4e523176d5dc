// The loop-break statements. Whether one stands inside a loop is the parser's question.
#include "compiler/code_model/statements/loopbreak_common.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/token.h"

namespace compiler::code_model {

// The keyword that doParse finds decides which of the two statements a node is, and both the
// reachability answer and the dump rest on that flag, so it must run before them.
template <class G>
LoopbreakCommon<G>::~LoopbreakCommon() = default;

template <class G>
void LoopbreakCommon<G>::doParse(const ResolutionContext&) {
    isExit = this->node->isKeyword(KeywordId::Exitloop);
}

template <class G>
void LoopbreakCommon<G>::checkReachability(bool&, bool&, bool& breaks, bool& mayBreak, bool& mayExit) {
    breaks = true;
    mayBreak = true;
    // The flags here are only set, not cleared: for `nextloop`, mayExit keeps what the caller
    // passed in.
    if (isExit) mayExit = true;
}

template <class G>
void LoopbreakCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << '\t' << (isExit ? "Exitloop" : "Nextloop") << '\n';
}

template class LoopbreakCommon<NoCodeGenerator>;
template class Loopbreak<NoCodeGenerator>;

}  // namespace compiler::code_model
