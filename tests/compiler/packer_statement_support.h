// Helpers of the statement grammar tests: tokenize a text, run packer pass 2 (a whole file) or
// pass 3 (the lines of an inactive branch, under a directive token) over its tokens, and write
// the tree in the token dump format, with the diagnostics reported or the grammar error that
// stopped the pass.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tao/pegtl/parse_error.hpp>

#include "common/diagnostic_capture.h"
#include "common/golden.h"
#include "compiler/tokenizer.h"
#include "compiler/packer_passes.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/token_holders.h"
#include "compiler/token_packer.h"

namespace statement_testing {

struct Outcome {
    compiler::TokenPtr source;  // the tokenizer's file token, whose children were the input
    compiler::TokenPtr root;    // the file token (pass 2) or the body token (pass 3) built
    std::string error;          // "TEXT @LINE:COLUMN" of the grammar error; empty without one
    std::vector<testing_support::CapturedDiagnostic> diagnostics;
    std::vector<compiler::Diagnostic> full;  // the same with their related information
};

using compiler::dumpList;

// Pass 2 over `text`; with `disabled`, pass 3 over the same tokens as if they were parked under
// an `#else` directive.
inline Outcome pack(std::string_view text, bool disabled = false) {
    testing_support::DiagnosticCapture capture;
    Outcome outcome;
    outcome.source = compiler::tokenizeFileOrThrow("test.k", text);
    std::unique_ptr<compiler::TokenPacker> packer;
    compiler::TokenList input;
    if (disabled) {
        auto owner = std::make_shared<compiler::Token>(compiler::Token::KeywordTag{}, compiler::KeywordId::HashElse,
                                                       compiler::TokenPtr());
        outcome.source->appendNoise(owner);
        // As a directive does, the owner stands before its lines in the flat sequence.
        owner->setNext(outcome.source->next().lock());
        outcome.source->setNext(owner);
        input.swap(outcome.source->children);
        packer = std::make_unique<compiler::TokenPacker>(compiler::TokenPacker::DisabledCode{}, owner);
    } else {
        packer = std::make_unique<compiler::TokenPacker>(compiler::TokenPacker::NextPass{}, outcome.source);
    }
    try {
        if (disabled) {
            compiler::runPass3(*packer, input);
        } else {
            compiler::runPass2(*packer, outcome.source->children);
        }
    } catch (const tao::pegtl::parse_error& error) {
        const auto& where = error.positions().front();
        outcome.error = std::string(error.message()) + " @" + std::to_string(where.line) + ":" +
                        std::to_string(where.column);
    }
    outcome.root = disabled ? packer->root->children.back() : packer->root;
    // Every token has one holder in the tree built; a pass that a grammar error stopped holds only
    // what it packed. The lines of an inactive branch hang below the tokenizer's file token, which
    // still holds the blanks.
    const compiler::TokenPtr& tree = disabled ? outcome.source : packer->root;
    EXPECT_EQ(compiler::tokenHolderFaults(*tree, outcome.error.empty()), "") << text;
    outcome.diagnostics = capture.captured();
    outcome.full = capture.diagnostics();
    return outcome;
}

// The statements built (the children of the file token), or "error: TEXT @LINE:COLUMN".
inline std::string tree(std::string_view text, const compiler::TokenDumpOptions& options = {}) {
    const Outcome outcome = pack(text);
    if (!outcome.error.empty()) return "error: " + outcome.error;
    return dumpList(outcome.root->children, options);
}

// The same for pass 3: the children of the body token that the branch's lines became.
inline std::string fragmentTree(std::string_view text, const compiler::TokenDumpOptions& options = {}) {
    const Outcome outcome = pack(text, true);
    if (!outcome.error.empty()) return "error: " + outcome.error;
    return dumpList(outcome.root->children, options);
}

// The diagnostics as "LEVEL LINE:COLUMN MESSAGE".
inline std::vector<std::string> reports(const Outcome& outcome) {
    return testing_support::reportLines(outcome.diagnostics);
}

inline std::vector<std::string> reports(std::string_view text, bool disabled = false) {
    return reports(pack(text, disabled));
}

// The golden text of one case: the source, the indented tree built (the children of the file
// token, or of the body token with `disabled`) or "error: TEXT @LINE:COLUMN", and the reports.
inline std::string goldenCase(std::string_view text, const compiler::TokenDumpOptions& options = {},
                              bool disabled = false) {
    const Outcome outcome = pack(text, disabled);
    const std::string built =
        outcome.error.empty() ? compiler::dumpIndented(outcome.root->children, options) : "error: " + outcome.error;
    return testing_support::caseText(text, built, reports(outcome));
}

inline compiler::TokenDumpOptions withoutNoise() {
    compiler::TokenDumpOptions options;
    options.noise = false;
    return options;
}

inline compiler::TokenDumpOptions withHighlight() {
    compiler::TokenDumpOptions options;
    options.highlight = true;
    options.noise = false;
    return options;
}

}  // namespace statement_testing
