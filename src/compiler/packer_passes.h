// The entry points of the three token-packer passes. Each runs one grammar over a list of tokens
// (the children of the previous pass's file token, or the tokens parked under an inactive
// compile-time branch) with the packer that builds the pass's tree. A grammar error leaves as
// the grammar library's tao::pegtl::parse_error (its message the rule's text, its one position
// the packer's current position); the compiler exceptions pass through.
#pragma once

#include "compiler/token.h"

namespace compiler {

class TokenPacker;

// Pass 1: compile-time conditional blocks; inactive branches are parked under their directive
// tokens. Returns true when the input has been consumed.
bool runPass1(TokenPacker& packer, const TokenList& tokens);

// Pass 2: declarations and statements of a whole file. Returns true when the input has been
// consumed.
bool runPass2(TokenPacker& packer, const TokenList& tokens);

// Pass 3: the tokens of one inactive branch, which may hold fragments of constructs (a lone
// `else`, a `case` line, the `end` of a loop). The packer is the one built on the branch's
// directive token. Returns true when the input has been consumed.
bool runPass3(TokenPacker& packer, const TokenList& tokens);

}  // namespace compiler
