// Packer passes 2 and 3 when the source is wrong or out of date: every grammar error of the
// statement grammar with its place, misplaced break keywords with their context, the deprecated
// forms with their warnings, the lines of inactive code (pass 3) that may hold fragments, the
// whole per-file sequence, and nesting far beyond the limit.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/tokenizer.h"
#include "compiler/packer_passes.h"
#include "compiler/packer_statement_support.h"
#include "compiler/parse_file.h"
#include "kestro_program_options.h"

namespace {

using statement_testing::fragmentTree;
using statement_testing::pack;
using statement_testing::reports;
using statement_testing::tree;
using statement_testing::withoutNoise;

struct ErrorRow {
    std::string source;
    std::string expected;  // "error: TEXT @LINE:COLUMN"
};

void PrintTo(const ErrorRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

// --- grammar errors: the pass stops with the rule's text at the token where it was required ---

class StatementErrorTest : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(StatementErrorTest, StopsWithThisError) {
    EXPECT_EQ(tree(GetParam().source), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    FileLevel, StatementErrorTest,
    ::testing::Values(
        // Fragments of constructs and values that are no statement are not accepted at file level.
        ErrorRow{"else", "error: Unexpected statement @1:1"},
        ErrorRow{"elseif x", "error: Unexpected statement @1:1"},
        ErrorRow{"end", "error: Unexpected statement @1:1"},
        ErrorRow{"case 1", "error: Unexpected statement @1:1"},
        ErrorRow{"property int x = 1", "error: Unexpected statement @1:1"},
        ErrorRow{"x = 1\n5", "error: Unexpected statement @2:1"},
        ErrorRow{"#include a", "error: Literal string expected @1:10"},
        ErrorRow{"#include \"a\" b", "error: Invalid syntax, new line expected @1:14"},
        ErrorRow{"#error \"a\" b", "error: Invalid syntax, new line expected @1:12"},
        ErrorRow{"#error )", "error: Readable value expected @1:8"}),
    testing_support::NameBy(&ErrorRow::source));

INSTANTIATE_TEST_SUITE_P(
    Declarations, StatementErrorTest,
    ::testing::Values(
        ErrorRow{"define A 5\nend", "error: Invalid `define` statement @1:8"},
        ErrorRow{"define A B\nelse\nend", "error: Keyword `end` expected @2:1"},
        ErrorRow{"define A B", "error: Keyword `end` expected at the end of file @1:11"},
        ErrorRow{"define A B\nend x", "error: Invalid syntax, new line expected @2:5"},
        ErrorRow{"instance A 5\nend", "error: Invalid `instance` statement @1:10"},
        ErrorRow{"method", "error: Method name expected @1:7"},
        ErrorRow{"method 5()\nend", "error: Method name expected @1:8"},
        ErrorRow{"method f\nend", "error: Invalid `method` statement @1:8"},
        ErrorRow{"method f(int a b)\nend", "error: Invalid `method` statement @1:8"},
        ErrorRow{"method f()\nmethod g()\nend\nend", "error: Keyword `end` expected @2:1"},
        ErrorRow{"method f()\nx = 1", "error: Keyword `end` expected at the end of file @2:6"},
        ErrorRow{"constant 5", "error: Type expected @1:10"},
        ErrorRow{"constant X = 5", "error: Constant name expected @1:12"},
        ErrorRow{"constant int X = )", "error: Readable value expected @1:18"},
        ErrorRow{"constant int X = 1 2", "error: Invalid syntax, new line expected @1:20"},
        ErrorRow{"define A B\nproperty int 5\nend", "error: Property name expected @2:14"},
        ErrorRow{"define A B\nproperty int x = 1 garbage\nend", "error: Invalid syntax, new line expected @2:20"},
        ErrorRow{"define A B\nproperty int x = )\nend", "error: Readable value expected @2:18"},
        ErrorRow{"define A B\nproperty int x\ngetter getX\nend\nend", "error: Colon ':' expected @3:8"},
        ErrorRow{"define A B\nproperty int x\ngetter : 5\nend\nend", "error: Method name expected @3:10"},
        ErrorRow{"define A B\nproperty int x\nno getter\nend\nend", "error: Invalid `no` statement @3:4"},
        ErrorRow{"define A B\nproperty int x\nx = 1\nend\nend", "error: Keyword `end` expected @3:1"},
        ErrorRow{"define A B\nproperty int x\ngetter : g", "error: Keyword `end` expected at the end of file @3:11"}),
    testing_support::NameBy(&ErrorRow::source));

INSTANTIATE_TEST_SUITE_P(
    Blocks, StatementErrorTest,
    ::testing::Values(
        ErrorRow{"if )\nend", "error: Readable value expected @1:4"},
        ErrorRow{"if x y\nend", "error: Invalid syntax, new line expected @1:6"},
        ErrorRow{"if x\nend y", "error: Invalid syntax, new line expected @2:5"},
        ErrorRow{"if x\nelse\nelse\nend", "error: Keyword `end` expected @3:1"},
        ErrorRow{"if x", "error: Keyword `end` expected at the end of file @1:5"},
        ErrorRow{"if a\nelseif )\nend", "error: Readable value expected @2:8"},
        ErrorRow{"scope x\nend", "error: Invalid syntax, new line expected @1:7"},
        ErrorRow{"switch )\nend", "error: Readable value expected @1:8"},
        ErrorRow{"switch v\nelse\nend", "error: Invalid `switch` statement @1:8"},
        ErrorRow{"switch v\nx = 1\nend", "error: Invalid `else` statement @2:1"},
        ErrorRow{"switch v\ncase )\nend", "error: Invalid case values @2:6"},
        ErrorRow{"switch v\ncase 1, )\nend", "error: Range expected after comma ',' @2:9"},
        ErrorRow{"switch v\ncase 1, 2, )\nend", "error: Invalid case value @2:12"},
        ErrorRow{"switch v\ncase 1 .. )\nend", "error: Readable value expected @2:11"},
        ErrorRow{"switch v\ncase 1 2\nend", "error: Invalid syntax, new line expected @2:8"}),
    testing_support::NameBy(&ErrorRow::source));

INSTANTIATE_TEST_SUITE_P(
    Loops, StatementErrorTest,
    ::testing::Values(
        ErrorRow{"loop\nelse", "error: Invalid loop `end` statement @2:1"},
        ErrorRow{"loop )\nend", "error: Readable value expected @1:6"},
        ErrorRow{"loop ) ; x; y\nend", "error: Invalid loop initialisation statement @1:6"},
        ErrorRow{"loop i = 0; x; )\nend", "error: Invalid loop iterator statement @1:16"},
        ErrorRow{"loop i = 0; i < 10\nend", "error: Semicolon ';' expected @1:19"},
        ErrorRow{"loop i = 0, i < 10\nend",
                 "error: Cannot match struct compiler::rt_statements::loop_c_style_old_separator @1:19"},
        // The header's scan counts every comma of the line, also one inside brackets: a call with
        // two arguments alone is taken for a three-part header's initialisation, which a comma
        // must follow; a condition that holds such a comma is no initialisation at all.
        ErrorRow{"loop f(a, b)\nend",
                 "error: Cannot match struct compiler::rt_statements::loop_c_style_old_separator @1:13"},
        ErrorRow{"loop f(g(a, b))\nend",
                 "error: Cannot match struct compiler::rt_statements::loop_c_style_old_separator @1:16"},
        ErrorRow{"loop f([1, 2])\nend",
                 "error: Cannot match struct compiler::rt_statements::loop_c_style_old_separator @1:15"},
        ErrorRow{"loop x[1, 2] < 3\nend", "error: Invalid loop initialisation statement @1:6"},
        ErrorRow{"loop x < max(a, b)\nend", "error: Invalid loop initialisation statement @1:6"},
        ErrorRow{"loop in )\nend", "error: Readable value expected @1:9"},
        ErrorRow{"loop in x : )\nend", "error: Loop iterator expected @1:13"},
        ErrorRow{"loop in x : int i, )\nend", "error: Loop iterator expected @1:20"}),
    testing_support::NameBy(&ErrorRow::source));

INSTANTIATE_TEST_SUITE_P(
    Statements, StatementErrorTest,
    ::testing::Values(
        ErrorRow{"method f()\nreturn )\nend", "error: Invalid `return` statement @2:8"},
        ErrorRow{"method f()\nreturn a, )\nend", "error: Readable value expected after comma ',' @2:11"},
        ErrorRow{"method f()\nreturn a, b, )\nend", "error: Readable value expected @2:14"},
        ErrorRow{"loop\nexitloop x\nend", "error: Invalid syntax, new line expected @2:10"},
        ErrorRow{"int a, 5", "error: Variable name expected after comma ',' @1:8"},
        ErrorRow{"int a, b, 5", "error: Cannot match struct compiler::rt_statements::variable_name @1:11"},
        ErrorRow{"int a, b = )", "error: Readable values expected @1:12"},
        ErrorRow{"int a = )", "error: Readable value expected @1:9"},
        ErrorRow{"a, 1 = 2", "error: Writable value expected after comma ',' @1:4"},
        ErrorRow{"a, b, 1 = 2", "error: Writable value expected @1:7"},
        ErrorRow{"a, b c", "error: Invalid multi-assignment statement @1:2"},
        ErrorRow{"x = )", "error: Readable value or tween expected @1:5"},
        ErrorRow{"x += )", "error: Readable value expected @1:6"},
        ErrorRow{"x end foo", "error: Keyword `tween` expected @1:7"},
        ErrorRow{"++5", "error: Writable value expected @1:3"},
        ErrorRow{"raise x + 1", "error: Call expected @1:7"},
        ErrorRow{"raise f() x", "error: Invalid syntax, new line expected @1:11"},
        ErrorRow{"in )", "error: Readable value expected @1:4"},
        ErrorRow{"in 2 )", "error: Call expected @1:6"},
        ErrorRow{"in 2 f() x", "error: Invalid syntax, new line expected @1:10"},
        ErrorRow{"f() in )", "error: Invalid delayed call statement @1:8"},
        ErrorRow{"f in )",
                 "error: Cannot match struct compiler::rt_statements::incomplete_delayed_call<struct "
                 "compiler::Permissive> @1:1"}),
    testing_support::NameBy(&ErrorRow::source));

// --- break keywords: reported with their context, and placed all the same ---

struct BreakRow {
    std::string source;
    std::string keyword;       // the misplaced keyword's text
    uint64_t line, column;     // where it stands
    uint64_t contextLine, contextColumn;  // the token that opened the context that blocks it
};

void PrintTo(const BreakRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

class MisplacedBreakTest : public ::testing::TestWithParam<BreakRow> {};

TEST_P(MisplacedBreakTest, ReportsTheKeywordInItsContext) {
    const BreakRow& row = GetParam();
    const auto outcome = pack(row.source);
    EXPECT_EQ(outcome.error, "") << row.source;
    const auto& diagnostics = outcome.full;
    ASSERT_EQ(diagnostics.size(), 1u) << row.source;
    const auto& diagnostic = diagnostics.front();
    EXPECT_EQ(diagnostic.level, 5u);
    EXPECT_EQ(diagnostic.message.toStdString(), "`" + row.keyword + "` cannot appear");
    EXPECT_EQ(diagnostic.location.line, row.line);
    EXPECT_EQ(diagnostic.location.column, row.column);
    ASSERT_EQ(diagnostic.related.size(), 1u);
    EXPECT_EQ(diagnostic.related.front().second.toStdString(), "...  in this context");
    EXPECT_EQ(diagnostic.related.front().first.line, row.contextLine);
    EXPECT_EQ(diagnostic.related.front().first.column, row.contextColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, MisplacedBreakTest,
    ::testing::Values(
        // The method's context stands on its name; a class's on its own name; an instance's on its
        // class name.
        BreakRow{"method f()\nexitloop\nend", "exitloop", 2, 1, 1, 8},
        BreakRow{"method f()\nif x\nnextloop\nend\nend", "nextloop", 3, 1, 1, 8},
        BreakRow{"define Base Derived\nreturn\nend", "return", 2, 1, 1, 13},
        BreakRow{"instance Cls obj\nexitloop\nend", "exitloop", 2, 1, 1, 10},
        BreakRow{"define Base Derived\nmethod m()\nloop\nend\nend\nreturn\nend", "return", 6, 1, 1, 13}),
    testing_support::NameBy(&BreakRow::source));

TEST(MisplacedBreak, AtFileLevelTheContextIsTheFile) {
    const auto outcome = pack("return 1");
    ASSERT_EQ(outcome.full.size(), 1u);
    const auto& diagnostic = outcome.full.front();
    EXPECT_EQ(diagnostic.message.toStdString(), "`return` cannot appear");
    ASSERT_EQ(diagnostic.related.size(), 1u);
    EXPECT_EQ(std::string(diagnostic.related.front().first.file.c_str()), "test.k");
    // The statement is packed as if it were valid.
    EXPECT_EQ(statement_testing::dumpList(outcome.root->children, withoutNoise()),
              R"((keyword "return" (integral 1)))");
}

TEST(MisplacedBreak, AllowedWhereALoopOrAMethodAllowsIt) {
    // `return` in a loop in a method: the loop passes method breaks through; `exitloop` in an `if`
    // in a loop: the `if` passes loop breaks through.
    EXPECT_EQ(reports("method f()\nloop\nreturn\nif x\nexitloop\nend\nnextloop\nend\nend"),
              std::vector<std::string>{});
    EXPECT_EQ(reports("method f()\nswitch v\ncase 1\nreturn 2\nend\nscope\nreturn\nend\nend"),
              std::vector<std::string>{});
}

TEST(MisplacedBreak, SilentInInactiveCode) {
    EXPECT_EQ(reports("exitloop\nnextloop\nreturn 1", true), std::vector<std::string>{});
    EXPECT_EQ(fragmentTree("exitloop\nreturn 1", withoutNoise()),
              R"((keyword "exitloop") (keyword "return" (integral 1)))");
}

// --- deprecated forms: rewritten always, reported at the level of their option ---

// Sets the levels of the deprecation warnings for the life of the object.
class DeprecationLevels {
public:
    explicit DeprecationLevels(int32_t level) {
        ProgramOptions& options = *ProgramOptions::instance();
        for (size_t i = 0; i < kIds.size(); ++i) {
            m_saved[i] = options.diagLevels[kIds[i]];
            options.diagLevels[kIds[i]] = level;
        }
    }
    ~DeprecationLevels() {
        ProgramOptions& options = *ProgramOptions::instance();
        for (size_t i = 0; i < kIds.size(); ++i) options.diagLevels[kIds[i]] = m_saved[i];
    }
    DeprecationLevels(const DeprecationLevels&) = delete;
    DeprecationLevels& operator=(const DeprecationLevels&) = delete;

private:
    static constexpr std::array<ProgramOptions::Diagnostic, 5> kIds = {
        ProgramOptions::IncludeOnce, ProgramOptions::SeparateElseIf, ProgramOptions::PreIncDecOperator,
        ProgramOptions::CommaSeparatedLoop, ProgramOptions::Array};
    std::array<int32_t, 5> m_saved{};
};

struct DeprecationRow {
    std::string source;
    std::string expected;  // the tree without noise
    std::vector<std::string> warnings;  // reported with the options at level 4
};

void PrintTo(const DeprecationRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

class DeprecationTest : public ::testing::TestWithParam<DeprecationRow> {};

TEST_P(DeprecationTest, RewritesAndWarnsWhenTheOptionIsOn) {
    const DeprecationRow& row = GetParam();
    {
        DeprecationLevels on(4);
        EXPECT_EQ(reports(row.source), row.warnings) << row.source;
        EXPECT_EQ(tree(row.source, withoutNoise()), row.expected) << row.source;
    }
    DeprecationLevels off(0);
    EXPECT_EQ(reports(row.source), std::vector<std::string>{}) << row.source;
    EXPECT_EQ(tree(row.source, withoutNoise()), row.expected) << row.source;
}

TEST_P(DeprecationTest, InInactiveCodeRewritesWithoutWarning) {
    const DeprecationRow& row = GetParam();
    DeprecationLevels on(4);
    EXPECT_EQ(reports(row.source, true), std::vector<std::string>{}) << row.source;
    EXPECT_EQ(fragmentTree(row.source, withoutNoise()), row.expected) << row.source;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DeprecationTest,
    ::testing::Values(
        DeprecationRow{"include_once \"a\"", R"((keyword "#include" @synthetic (string "a")))",
                       {"4 1:1 Keyword `include_once` is not recommended, use `#include` instead"}},
        // The `if` of `else if` joins the noise of the `elseif` that `else` becomes.
        DeprecationRow{"if a\nelse if b\nend",
                       R"((keyword "if" (identifier "a") (body @synthetic) (keyword "elseif" @synthetic (identifier "b") (body @synthetic)) end=(keyword "end")))",
                       {"4 2:1 Separate keywords `else` `if` are not recommended, use single keyword `elseif` instead"}},
        DeprecationRow{"++i", R"((operator "++" (identifier "i")))",
                       {"4 1:1 Pre-increment statements are deprecated, use post-increment instead"}},
        DeprecationRow{"--a.b", R"((operator "--" (operator "." (identifier "a") (identifier "b"))))",
                       {"4 1:1 Pre-decrement statements are deprecated, use post-decrement instead"}},
        // The comma header is reported at the token before it, the `loop` keyword.
        DeprecationRow{"loop ++i, i < 3, --i\nend",
                       R"((keyword "loop" (body @synthetic (operator "++" (identifier "i"))) (operator "<" (identifier "i") (integral 3)) (body @synthetic (operator "--" (identifier "i"))) (body @synthetic) (keyword "end") first-separator=(operator ",") second-separator=(operator ",")))",
                       {"4 1:1 Comma-separated C-style loop headers are deprecated, use semicolon as the separator",
                        "4 1:6 Pre-increment statements are deprecated, use post-increment instead",
                        "4 1:18 Pre-decrement statements are deprecated, use post-decrement instead"}},
        // One report per "[]" suffix; the method is kept.
        DeprecationRow{"method f(int a[])\nend",
                       R"d((keyword "method" (identifier "f") (operator "arguments" @synthetic (local @synthetic (operator "index" @synthetic (identifier "map" @synthetic) (identifier "int")) (identifier "a")) left-paren=(operator "(") right-paren=(operator ")")) (body @synthetic) end=(keyword "end")))d",
                       {"4 1:15 Arrays are deprecated, use typed maps instead"}},
        DeprecationRow{"int a[][]",
                       R"((local @synthetic (operator "index" @synthetic (identifier "map" @synthetic) (operator "index" @synthetic (identifier "map" @synthetic) (identifier "int"))) (identifier "a")))",
                       {"4 1:6 Arrays are deprecated, use typed maps instead",
                        "4 1:8 Arrays are deprecated, use typed maps instead"}}),
    testing_support::NameBy(&DeprecationRow::source));

// --- pass 3: the lines of an inactive branch ---

struct FragmentRow {
    std::string source;
    std::string expected;  // the children of the branch's body token without noise, or "error: ..."
};

void PrintTo(const FragmentRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

class FragmentTest : public ::testing::TestWithParam<FragmentRow> {};

TEST_P(FragmentTest, PacksTheBranchSilently) {
    const FragmentRow& row = GetParam();
    EXPECT_EQ(fragmentTree(row.source, withoutNoise()), row.expected) << row.source;
    // Nothing is reported: no unexpected tokens, no presumed tokens, no misplaced breaks.
    EXPECT_EQ(reports(row.source, true), std::vector<std::string>{}) << row.source;
}

INSTANTIATE_TEST_SUITE_P(
    Fragments, FragmentTest,
    ::testing::Values(
        // Parts of constructs whose other parts lie outside the branch.
        FragmentRow{"else\nx = 1", R"((keyword "else" (body @synthetic (operator "=" (identifier "x") (integral 1)))))"},
        FragmentRow{"elseif x", R"((keyword "elseif" (identifier "x") (body @synthetic)))"},
        FragmentRow{"case 1, 2", R"((keyword "case" (operator "," (integral 1) (integral 2)) (body @synthetic)))"},
        FragmentRow{"end", R"((keyword "end"))"},
        FragmentRow{"end x < 3", R"((keyword "end" (operator "<" (identifier "x") (integral 3))))"},
        FragmentRow{"property int x = 1",
                    R"((keyword "property" (identifier "int") (identifier "x") (integral 1) operator=(operator "=")))"},
        FragmentRow{"x = 1\nelse\ny = 2\nend",
                    R"((operator "=" (identifier "x") (integral 1)) (keyword "else" (body @synthetic (operator "=" (identifier "y") (integral 2)))) (keyword "end"))"},
        // A line that fits nothing is set aside as noise, and nothing of it stays in the tree.
        FragmentRow{"+ + +", ""},
        FragmentRow{"x + 1 y\nz = 2", R"((operator "=" (identifier "z") (integral 2)))"},
        // Missing tokens are presumed without a report.
        FragmentRow{"method f(\nend",
                    R"((keyword "method" (identifier "f") (operator "arguments" @synthetic (local @synthetic @missing (identifier "" @synthetic @missing))) (body @synthetic) end=(keyword "end")))"},
        FragmentRow{"a = 1; b", R"((operator "=" (identifier "a") (integral 1)))"},
        // A block opened in the branch needs its `end` in the branch.
        FragmentRow{"method f()\nx = 1", "error: Keyword `end` expected at the end of file @2:6"}),
    testing_support::NameBy(&FragmentRow::source));

// --- input that does not end with a new line (the tokenizer always ends the last line) ---

struct UnendedRow {
    std::string source;  // its last token, the line's new line, is left out of the input
    bool disabled;
    std::string expected;  // "TEXT @LINE:COLUMN"
};

void PrintTo(const UnendedRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

class UnendedLineTest : public ::testing::TestWithParam<UnendedRow> {};

TEST_P(UnendedLineTest, CannotSetTheLineAside) {
    const UnendedRow& row = GetParam();
    const auto file = compiler::tokenizeFileOrThrow("test.k", row.source);
    compiler::TokenList input = file->children;
    ASSERT_EQ(input.back()->kind, compiler::TokenKind::NewLine);
    input.pop_back();
    std::string error;
    try {
        if (row.disabled) {
            auto owner = std::make_shared<compiler::Token>(compiler::Token::KeywordTag{}, compiler::KeywordId::HashIf,
                                                           compiler::TokenPtr());
            compiler::TokenPacker packer(compiler::TokenPacker::DisabledCode{}, owner);
            compiler::runPass3(packer, input);
        } else {
            compiler::TokenPacker packer(compiler::TokenPacker::NextPass{}, file);
            compiler::runPass2(packer, input);
        }
    } catch (const tao::pegtl::parse_error& e) {
        const auto& where = e.positions().front();
        error = std::string(e.message()) + " @" + std::to_string(where.line) + ":" + std::to_string(where.column);
    }
    EXPECT_EQ(error, row.expected) << row.source;
}

INSTANTIATE_TEST_SUITE_P(
    Unended, UnendedLineTest,
    ::testing::Values(
        // An error after the last token points at the last token.
        UnendedRow{"x = 1", false, "Unexpected end of file @1:5"},
        UnendedRow{"exitloop", true, "Invalid syntax, new line expected @1:1"},
        UnendedRow{")", false, "Unexpected statement @1:1"},
        // Pass 3 sets a stray line aside only up to its new line.
        UnendedRow{")", true, "Cannot match struct compiler::rt_statements::any_statement @1:1"}),
    testing_support::NameBy(&UnendedRow::source, testing_support::Flag(&UnendedRow::disabled, "disabled")));

// --- the whole per-file sequence ---

TEST(StatementPasses, InactiveBranchesArePackedUnderTheirDirectives) {
    testing_support::DiagnosticCapture capture;
    const auto file = compiler::parseFile("test.k", "#if false\nelse if\n#else\nx = 1\n#end\n");
    ASSERT_TRUE(file);
    EXPECT_EQ(capture.messages(), std::vector<std::string>{});
    EXPECT_EQ(statement_testing::dumpList(file->children, withoutNoise()),
              R"((operator "=" (identifier "x") (integral 1)))");
    // The parked `else if` became an `elseif` node in the body appended to the `#if` token.
    const compiler::TokenPtr* directive = nullptr;
    for (const auto& token : file->noise) {
        if (token->kind == compiler::TokenKind::Keyword && token->id == compiler::KeywordId::HashIf) directive = &token;
    }
    ASSERT_NE(directive, nullptr);
    ASSERT_FALSE((*directive)->children.empty());
    EXPECT_EQ(compiler::dumpToken(*(*directive)->children.back(), withoutNoise()),
              R"((body @synthetic (keyword "elseif" @synthetic (identifier "" @synthetic @missing) (body @synthetic))))");
}

TEST(StatementPasses, ABlockLeftOpenInAnInactiveBranchEndsTheFile) {
    testing_support::DiagnosticCapture capture;
    EXPECT_FALSE(compiler::parseFile("test.k", "#if false\nmethod f()\n#end\n"));
    const auto diagnostics = capture.captured();
    ASSERT_EQ(diagnostics.size(), 1u);
    const auto& diagnostic = diagnostics.front();
    EXPECT_EQ(diagnostic.level, 5u);
    EXPECT_EQ(diagnostic.message, "Keyword `end` expected at the end of file");
    EXPECT_EQ(diagnostic.line, 2u);
}

// --- nesting: bounded before the stack is ---

std::string nestedIfs(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "if x\n";
    for (size_t i = 0; i < depth; ++i) text += "end\n";
    return text;
}

TEST(StatementNesting, DeepBlocksWithinTheLimitPack) {
    testing_support::DiagnosticCapture capture;
    // Each block is two tree levels (the `if` and its body): 127 blocks put the deepest token at
    // level 254, within the AST processor's limit of the tree too.
    EXPECT_TRUE(compiler::parseFile("test.k", nestedIfs(127)));
    EXPECT_EQ(capture.count(), 0u);
    // 200 blocks are within the packer's limit (no grammar error) but not within the tree's, which
    // the processor's depth check reports in the log only.
    testing_support::LogCapture log;
    EXPECT_FALSE(compiler::parseFile("test.k", nestedIfs(200)));
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Expression contains too many nested expressions"});
}

TEST(StatementNesting, HundredThousandNestedBlocksGiveOneError) {
    testing_support::DiagnosticCapture capture;
    EXPECT_FALSE(compiler::parseFile("test.k", nestedIfs(100000)));
    const auto diagnostics = capture.captured();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics.front().level, 5u);
    EXPECT_EQ(diagnostics.front().message, "Expression contains too many nested expressions");
}

TEST(StatementNesting, HundredThousandNestedBlocksInInactiveCodeGiveOneError) {
    testing_support::DiagnosticCapture capture;
    EXPECT_FALSE(compiler::parseFile("test.k", "#if false\n" + nestedIfs(100000) + "#end\n"));
    const auto diagnostics = capture.captured();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics.front().message, "Expression contains too many nested expressions");
}

}  // namespace
