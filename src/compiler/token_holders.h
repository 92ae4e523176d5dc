// The check that a token tree holds each of its tokens in one place: every token that a walk of
// the tree reaches stands in exactly one child list, noise list or role of its parent, and every
// lexeme of the file's flat sequence is reached. A token held twice is walked twice by every
// reader of the tree (the formatter spaces it through both holders, a feature lists it twice); one
// held nowhere is lost to all of them. The parse tests and the parse fuzzer run it on every tree.
#pragma once

#include <string>

#include "compiler/token.h"

namespace compiler {

// What breaks the rule in the tree below `root`, one line per token ("held twice: operator ";"
// at 3:12, in the children of keyword "loop" and the role "first-separator" of ..."); empty when
// every token has one holder. With `wholeSequence`, a token of the flat sequence after `root`
// that the tree does not hold at all is named as well (a tree that a grammar error left half built
// holds only what it had packed).
std::string tokenHolderFaults(const Token& root, bool wholeSequence = true);

}  // namespace compiler
