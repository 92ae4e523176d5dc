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
    // The inactive branches are packed quietly: whatever pass 3 reports or throws for one
    // directive is dropped and the next directive is packed (the language server shows no
    // findings for code that is compiled out).
    bool quietInactiveBranches = false;
    // A grammar error of the tokenizer and of packer passes 1 and 2 is reported and the pass goes
    // on: a literal that the tokenizer reports is read on as one token (see tokenizeFile), a line
    // that does not pack is set aside, a block head that does not pack gives way to a placeholder
    // and a missing `end` is presumed where its error stands, and a statement that the AST
    // processor cannot take is set aside, so that the file keeps its tree. The nesting limit (and
    // a carriage return alone in code) still ends the file.
    bool recoverFromErrors = false;
    // When set, receives the number of passes completed so far, also when a pass throws:
    // 0 none, 1 the tokenizer, 2 packer pass 1, 3 packer passes 2 and 3, 4 the AST processor.
    int* stage = nullptr;
};

// Tokenizes, packs and processes one file: tokenizer -> pass 1 -> pass 2 -> pass 3 per inactive
// branch (for every `#if`, `#elseif` and `#else` keyword token in the noise of the pass-2 file
// token, its children are taken out and packed by pass 3 under a packer built on that directive
// token) -> the per-file AST processor on the file token: depth check, compile-time constants,
// message directives. Returns the final file token, or an empty pointer when a grammar error
// (reported as a level-5 diagnostic of the file, at the error's line and column, with the rule's
// text as message) or a compiler exception (reported where it was raised) ended it. Never throws
// for bad input; throws ParseStopped, between two passes, at a new chunk of tokens or every few
// thousand lexemes, once the pool's work is to stop (support::ThreadPoolManager::requestStop),
// and leaves the trees it made to the pool, which lets go of them when it goes (keepStoppedTrees).
TokenPtr parseFile(const std::string& path, std::string_view text, const ParseOptions& options = {});

// Throws ParseStopped when the pool's work is to stop: the checks of a parse and of the build of
// an analysis between their steps.
void throwIfStopRequested();

// The last complete tree of a file whose parse ended after `stage` passes (see
// ParseOptions::stage): the tokenizer's tree for stage 1, packer pass 1's for stage 2; empty for
// any other stage or when the passes fail now. The passes run again with their reports dropped,
// so a file's findings are filed once. Never throws for bad input.
TokenPtr rebuildPartialTree(const std::string& path, std::string_view text, int stage, const ParseOptions& options);

}  // namespace compiler
