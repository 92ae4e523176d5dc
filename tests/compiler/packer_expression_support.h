// Helpers of the expression and value rule tests: tokenize a text, run one rule of the packer
// grammar over the file token's children with a packer for the next pass, and write what the
// rule built in the token dump format, with the diagnostics it reported or the grammar error
// that stopped it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include <tao/pegtl/nothing.hpp>
#include <tao/pegtl/parse.hpp>
#include <tao/pegtl/parse_error.hpp>

#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/golden.h"
#include "compiler/impl/error_control.h"
#include "compiler/packer_input.h"
#include "compiler/tokenizer.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/token_holders.h"
#include "compiler/token_packer.h"
#include "kestro_program_options.h"

namespace packer_testing {

struct Outcome {
    compiler::TokenPtr source;  // the tokenizer's file token, whose children were the input
    compiler::TokenPtr root;    // the token the rule built into
    bool matched = false;
    std::string error;  // the grammar error's text, empty without one
    uint64_t errorLine = 0;
    uint64_t errorColumn = 0;
    std::string rest;  // the input tokens the rule left, dumped alone
    std::vector<testing_support::CapturedDiagnostic> diagnostics;
    std::vector<compiler::Diagnostic> raw;  // the same with their related entries
};

using testing_support::DiagnosticLevels;

using compiler::dumpList;

// Runs Rule over the tokens of `text`. With `disabled`, the packer is the one of parked
// inactive code, built on a directive token.
template <typename Rule>
Outcome pack(std::string_view text, bool disabled = false) {
    testing_support::DiagnosticCapture capture;
    Outcome outcome;
    outcome.source = compiler::tokenizeFileOrThrow("test.k", text);
    std::unique_ptr<compiler::TokenPacker> packer;
    if (disabled) {
        auto owner = std::make_shared<compiler::Token>(compiler::Token::KeywordTag{}, compiler::KeywordId::HashElse,
                                                       outcome.source->children.front());
        outcome.source->appendNoise(owner);
        packer = std::make_unique<compiler::TokenPacker>(compiler::TokenPacker::DisabledCode{}, owner);
    } else {
        packer = std::make_unique<compiler::TokenPacker>(compiler::TokenPacker::NextPass{}, outcome.source);
    }
    compiler::TokenListInput in(outcome.source->children);
    try {
        outcome.matched = tao::pegtl::parse<Rule, tao::pegtl::nothing, compiler::ErrorControl>(in, *packer);
    } catch (const tao::pegtl::parse_error& error) {
        outcome.error = std::string(error.message());
        outcome.errorLine = error.positions().front().line;
        outcome.errorColumn = error.positions().front().column;
    }
    for (auto it = in.iterator(); it != in.end(); ++it) {
        compiler::TokenDumpOptions alone;
        alone.children = false;
        if (!outcome.rest.empty()) outcome.rest += ' ';
        outcome.rest += compiler::dumpToken(**it, alone);
    }
    outcome.root = disabled ? packer->current : packer->root;
    // A rule packs a part of the input: no token of it is held in two places.
    EXPECT_EQ(compiler::tokenHolderFaults(*packer->root, false), "") << text;
    outcome.diagnostics = capture.captured();
    outcome.raw = capture.diagnostics();
    return outcome;
}

// What Rule built (the children of the token it built into), or "error: TEXT @LINE:COLUMN".
template <typename Rule>
std::string tree(std::string_view text, const compiler::TokenDumpOptions& options = {}) {
    const Outcome outcome = pack<Rule>(text);
    if (!outcome.error.empty()) {
        return "error: " + outcome.error + " @" + std::to_string(outcome.errorLine) + ":" +
               std::to_string(outcome.errorColumn);
    }
    if (!outcome.matched) return "no match";
    return dumpList(outcome.root->children, options);
}

// The diagnostics as "LEVEL LINE:COLUMN MESSAGE" lines.
inline std::vector<std::string> reports(const Outcome& outcome) {
    return testing_support::reportLines(outcome.diagnostics);
}

// The golden text of one case: the source, the indented tree Rule built, "no match" or
// "error: TEXT @LINE:COLUMN", and the reports.
template <typename Rule>
std::string goldenCase(std::string_view text, const compiler::TokenDumpOptions& options = {}) {
    const Outcome outcome = pack<Rule>(text);
    std::string built;
    if (!outcome.error.empty()) {
        built = "error: " + outcome.error + " @" + std::to_string(outcome.errorLine) + ":" +
                std::to_string(outcome.errorColumn);
    } else if (!outcome.matched) {
        built = "no match";
    } else {
        built = compiler::dumpIndented(outcome.root->children, options);
    }
    return testing_support::caseText(text, built, reports(outcome));
}

}  // namespace packer_testing
