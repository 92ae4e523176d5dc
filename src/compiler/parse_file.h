// The per-file sequence of the compiler front end: the tokenizer, packer pass 1 (compile-time
// conditional blocks), pass 2 (declarations and statements), pass 3 once per inactive branch, and
// the AST processor (nesting limit, compile-time constants, message directives).
#pragma once

#include <string>
#include <string_view>

#include "compiler/ast_processor.h"
#include "compiler/token.h"

namespace compiler {

class ConditionFolder;

struct ParseOptions {
    // Evaluates `#if` and `#elseif` conditions in place of the AST processor. Not owned.
    ConditionFolder* conditionFolder = nullptr;
    // The per-file constant resolver (the project root and the start file) of the packers and the
    // AST processor; without one both texts read as empty. Not owned.
    const AST_Processor::ConstantResolver* constantResolver = nullptr;
};

// Tokenizes, packs and processes one file: tokenizer -> pass 1 -> pass 2 -> pass 3 per inactive
// branch (for every `#if`, `#elseif` and `#else` keyword token in the noise of the pass-2 file
// token, its children are taken out and packed by pass 3 under a packer built on that directive
// token) -> the per-file AST processor on the file token: depth check, compile-time constants,
// message directives. Returns the final file token, or an empty pointer when a grammar error
// (reported as a level-5 diagnostic of the file, at the error's line and column, with the rule's
// text as message) or a compiler exception (reported where it was raised) ended it. Never throws
// for bad input.
TokenPtr parseFile(const std::string& path, std::string_view text, const ParseOptions& options = {});

}  // namespace compiler
