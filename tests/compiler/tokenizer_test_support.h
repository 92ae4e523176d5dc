// Helpers of the tokenizer tests: tokenize a text while capturing the diagnostics, and write the
// file token's children or noise in the token dump format.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/tokenizer.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/token_holders.h"

namespace tokenizer_testing {

struct Outcome {
    std::shared_ptr<compiler::Token> file;
    std::vector<testing_support::CapturedDiagnostic> diagnostics;
};

inline Outcome tokenize(std::string_view text, const std::string& path = "test.k", bool recover = false) {
    testing_support::DiagnosticCapture capture;
    Outcome outcome;
    outcome.file = compiler::tokenizeFile(path, text, nullptr, recover);
    if (outcome.file) {
        EXPECT_EQ(compiler::tokenHolderFaults(*outcome.file), "") << text;
    }
    outcome.diagnostics = capture.captured();
    return outcome;
}

using compiler::dumpList;

// The children of the file token made from `text`, or "error: MESSAGE @LINE:COLUMN" with the
// place of the reported diagnostic.
inline std::string children(std::string_view text, const compiler::TokenDumpOptions& options = {}) {
    const Outcome outcome = tokenize(text);
    if (!outcome.file) {
        if (outcome.diagnostics.size() != 1) return "error without exactly one diagnostic";
        const auto& diagnostic = outcome.diagnostics.front();
        return "error: " + diagnostic.message + " @" + std::to_string(diagnostic.line) + ":" +
               std::to_string(diagnostic.column);
    }
    return dumpList(outcome.file->children, options);
}

inline std::string noise(std::string_view text, const compiler::TokenDumpOptions& options = {}) {
    const Outcome outcome = tokenize(text);
    return outcome.file ? dumpList(outcome.file->noise, options) : "error";
}

inline compiler::TokenDumpOptions withHighlight() {
    compiler::TokenDumpOptions options;
    options.highlight = true;
    return options;
}

inline compiler::TokenDumpOptions withPositions() {
    compiler::TokenDumpOptions options;
    options.positions = true;
    return options;
}

// Every token of the flat sequence after the file token, in order.
inline std::vector<std::shared_ptr<compiler::Token>> sequence(const std::shared_ptr<compiler::Token>& file) {
    std::vector<std::shared_ptr<compiler::Token>> tokens;
    for (auto token = file->next().lock(); token; token = token->next().lock()) tokens.push_back(token);
    return tokens;
}

}  // namespace tokenizer_testing
