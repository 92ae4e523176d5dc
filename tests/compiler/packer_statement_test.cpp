// Packer pass 2 on statements: the tree of every statement form (conditionals, the loop forms,
// switch, scope, jumps, delayed calls, declarations, assignments, tweens, calls, compile-time
// messages), with the recoveries and line-discipline reports each one gives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "common/diagnostic_capture.h"
#include "compiler/packer_statement_support.h"
#include "compiler/parse_file.h"
#include "compiler/token_dump.h"

namespace {

// The trees and reports of the tables below, one section per case.
const std::string kGolden = "compiler/packer_statement.golden";

using statement_testing::goldenCase;
using statement_testing::pack;
using statement_testing::reports;
using statement_testing::tree;
using statement_testing::withoutNoise;

// The file token's children (or "error: TEXT @LINE:COLUMN") and the reports ("LEVEL LINE:COLUMN
// MESSAGE") of each source are in the golden file.
struct Row {
    std::string source;
};

void PrintTo(const Row& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

// --- the statement forms, without the noise lists ---

class StatementTreeTest : public ::testing::TestWithParam<Row> {};

TEST_P(StatementTreeTest, PacksToThisTree) {
    const Row& row = GetParam();
    testing_support::expectGolden(kGolden, goldenCase(row.source, withoutNoise()));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StatementTreeTest,
    ::testing::Values(
        Row{"if x\ny = 1\nend"},
        Row{"if a\nelseif b\nelse\nend"},
        Row{"if a\nelse if b\nend"},
        Row{"loop\nend"},
        Row{"loop x < 10\nend"},
        Row{"loop i = 0; i < 10; i++\nend"},
        Row{"loop int i = 0; i < 10; i += 1\nend"},
        Row{"loop ;;\nend"},
        Row{"loop i = 0, i < 10, i++\nend"},
        Row{"loop in items : int i, string s\nend"},
        Row{"loop in items : int i\nend"},
        // A header without a comma or a semicolon is a condition, calls and indexes included.
        Row{"loop f(a)\nend"},
        Row{"loop x[1] < 3\nend"},
        // Once the line holds a comma the header has three parts, and each part is read whole:
        // the commas of a call, an index or a list inside a part stay in it.
        Row{"loop i = f(a, b), i < 3, i++\nend"},
        Row{"loop i = 0, i < x[1, 2], i++\nend"},
        Row{"loop i = [1, 2], i < 3, f(a, b)\nend"},
        // A semicolon anywhere on the line makes the semicolon form, whatever commas it holds; so
        // a condition with a call of two arguments is written with empty parts around it.
        Row{"loop i = 0; i < f(a, b); i++\nend"},
        Row{"loop ; x < max(a, b);\nend"},
        // The container of a loop over a container is a value of its own.
        Row{"loop in f(a, b) : int i, string s\nend"},
        Row{"loop\nend x < 3"},
        Row{"loop\nend foo bar"},
        Row{"switch v\nend"},
        Row{"switch v\ncase 1, 3 .. 5\nx = 1\nelse\ny = 2\ncase 7\nend"},
        Row{"switch v\nelse\ncase 1\nend"},
        Row{"scope\nx = 1\nend"},
        Row{"method f()\nreturn\nreturn a, b\nend"},
        Row{"in 2 f()"},
        Row{"in 2, f()"},
        Row{"f() in 2"},
        Row{"f in 2"},
        // At the end of the line only the call is presumed, no value beside it.
        Row{"in 2"},
        Row{"raise f()"},
        Row{"raise"},
        // A single name on its line is a declaration whose variable name is missing.
        Row{"x"},
        Row{"int a"},
        Row{"int a = 1"},
        Row{"int a, b, c = 1, 2, 3"},
        Row{"list[int] a = [1]"},
        Row{"int a[]"},
        Row{"x = 1"},
        Row{"x.y = f(1)"},
        Row{"a[1] = 2"},
        Row{"x += 1"},
        Row{"x++"},
        Row{"x--"},
        Row{"a, b = f()"},
        Row{"a, b = 1, 2"},
        Row{"a, b"},
        Row{"x.y"},
        Row{"x = 5 in 2 tween ease from 0"},
        Row{"x = 5 in 2"},
        Row{"x = [1] in [2] tween [3]"},
        // A tween word without a value is not taken: it stays an identifier and becomes noise.
        Row{"x = 5 in 2 tween )"},
        Row{"x = 5 in 2 from )"},
        Row{"x end tween"},
        Row{"f()"},
        Row{"A::f"},
        Row{"a.b()"},
        Row{"++i"},
        Row{"--x"},
        Row{"#error \"boom\""},
        Row{"#warning x + 1"},
        Row{"a = 1; b = 2"}),
    testing_support::NameBy(&Row::source));

// --- where the tokens without syntax go: new lines, stray tokens, `end` of an end tween ---

class StatementNoiseTest : public ::testing::TestWithParam<Row> {};

TEST_P(StatementNoiseTest, FilesTheseTokensAsNoise) {
    const Row& row = GetParam();
    testing_support::expectGolden(kGolden, goldenCase(row.source));
}

INSTANTIATE_TEST_SUITE_P(
    Noise, StatementNoiseTest,
    ::testing::Values(
        Row{"method f()\na = 1; b\nx end tween\nend"},
        // The `if` of `else if` is noise of the `elseif` node; the original `else` is too.
        Row{"if a\nelse if b\nend"},
        Row{"if x\ny = 1\nend"}),
    testing_support::NameBy(&Row::source));

// An empty file, or one of comments and blank lines only, gives an empty tree without a report.
TEST(StatementFile, EmptyInputPacksToAnEmptyFile) {
    for (const char* text : {"", "\n\n", "// a comment\n/* another */\n"}) {
        const auto outcome = pack(text);
        EXPECT_EQ(outcome.error, "") << text;
        EXPECT_TRUE(outcome.root->children.empty()) << text;
        EXPECT_TRUE(outcome.diagnostics.empty()) << text;
    }
}

// A class with the common constructs, through every pass of the per-file sequence; the inactive
// branch is packed under its `#if` token.
TEST(StatementFile, AClassThroughEveryPass) {
    const char* text =
        "#include \"base.k\"\n"
        "define Object Player\n"
        "    property string name\n"
        "        getter : getName\n"
        "        no setter\n"
        "    end\n"
        "    method update(float dt, list[int] ids) override returns bool\n"
        "        loop in ids : int i, int id\n"
        "            if id == 0\n"
        "                nextloop\n"
        "            elseif id < 0\n"
        "                exitloop\n"
        "            end\n"
        "        end\n"
        "        switch health\n"
        "        case 0 .. 10\n"
        "            in 2 .die()\n"
        "        else\n"
        "            x = 1 in 0.5 tween easeOut from 0\n"
        "        end\n"
        "#if false\n"
        "        log(\"dbg\")\n"
        "        else\n"
        "#else\n"
        "        scope\n"
        "            return true\n"
        "        end\n"
        "#end\n"
        "        return false\n"
        "    end\n"
        "end\n";
    testing_support::DiagnosticCapture capture;
    const compiler::TokenPtr file = compiler::parseFile("p.k", text);
    ASSERT_TRUE(file);
    EXPECT_EQ(capture.count(), 0u);
    compiler::TokenPtr parked;
    for (const auto& token : file->noise) {
        if (token->kind == compiler::TokenKind::Keyword && token->id == compiler::KeywordId::HashIf) parked = token;
    }
    ASSERT_TRUE(parked);
    // The file's tree, then the parked branch under its `#if` token.
    testing_support::expectGolden(
        kGolden, testing_support::caseText(text, compiler::dumpIndented(*file, withoutNoise()) +
                                                     compiler::dumpIndented(*parked, withoutNoise()),
                                           {}));
}

}  // namespace
