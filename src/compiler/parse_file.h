// The per-file sequence of the compiler front end: the tokenizer, packer pass 1 (compile-time
// conditional blocks), pass 2 (declarations and statements) and pass 3 once per inactive branch.
#pragma once

#include <string>
#include <string_view>

#include "compiler/token.h"

namespace compiler {

class ConditionFolder;

struct ParseOptions {
    // Replaces compile-time constants in `#if` and `#elseif` conditions and folds them; without
    // one a condition is evaluated as written. Not owned.
    ConditionFolder* conditionFolder = nullptr;
    // The AST processor's constant resolver handed to the packers; opaque here. Not owned.
    const void* constantResolver = nullptr;
};

// Tokenizes and packs one file: tokenizer -> pass 1 -> pass 2 -> pass 3 per inactive branch (for
// every `#if`, `#elseif` and `#else` keyword token in the noise of the pass-2 file token, its
// children are taken out and packed by pass 3 under a packer built on that directive token).
// Returns the final file token, or an empty pointer when a grammar error (reported as a level-5
// diagnostic of the file, at the error's line and column, with the rule's text as message) or a
// compiler exception (reported where it was raised) ended it. Never throws for bad input.
TokenPtr parseFile(const std::string& path, std::string_view text, const ParseOptions& options = {});

}  // namespace compiler
