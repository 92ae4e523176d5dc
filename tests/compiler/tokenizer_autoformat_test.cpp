// Formatter directives in line comments: "// autoformat: WORD" and "// autoformat: KEY=VALUE ...".
// A directive that does not parse leaves a plain comment and reports nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "compiler/tokenizer_test_support.h"

namespace {

using tokenizer_testing::noise;
using tokenizer_testing::tokenize;

// One test case: the comment as it stands in the source, and the dump expected for its token. The
// two differ in escaping, so a real tab in `comment` must be written as backslash-t in `value`.
struct DirectiveRow {
    std::string comment;
    std::string value;  // the dumped value of the comment token
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DirectiveRow. Failures then show just the comment, quoted and escaped.
void PrintTo(const DirectiveRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.comment); }

class AutoformatTest : public ::testing::TestWithParam<DirectiveRow> {};

TEST_P(AutoformatTest, AnnotatesTheComment) {
    const DirectiveRow& row = GetParam();
    // Code before the comment and a line after it check that the token starts at the slashes and
    // stops at the newline. A row's comment must therefore contain no line break.
    const auto outcome = tokenize("x = 1 " + row.comment + "\ny");
    ASSERT_TRUE(outcome.file);
    // Holds for the malformed rows too: a rejected directive must stay silent.
    EXPECT_TRUE(outcome.diagnostics.empty());
    const compiler::Token* comment = nullptr;
    for (const auto& token : outcome.file->noise) {
        // Noise also holds tokens of other kinds, so filter by kind. The pointer is borrowed from
        // `outcome.file` and is valid only while `outcome` lives.
        if (token->kind == compiler::TokenKind::Comment) comment = token.get();
    }
    ASSERT_NE(comment, nullptr);
    // The source text stays whole, trailing blanks included, even when the value becomes a map.
    EXPECT_EQ(comment->sourceText, row.comment);
    EXPECT_EQ(compiler::dumpValue(comment->value), row.value);
    EXPECT_EQ(comment->highlightKind, compiler::HighlightKind::CommentLine);
}

// Adds quotes but escapes nothing, so callers pass text already escaped the way the dump shows it.
std::string plain(const std::string& comment) { return "\"" + comment + "\""; }

// `directive` is inserted verbatim: a word brings its own quotes, settings bring their braces. For
// `off` the result is {"autoformat" "off" "raw" "// autoformat: off"}.
std::string annotated(const std::string& directive, const std::string& comment) {
    return "{\"autoformat\" " + directive + " \"raw\" \"" + comment + "\"}";
}

// Single-word directives. The word stays a string here, so `off` dumps as "off", not false.
// GoogleTest needs unique test names, and `// autoformat:` with and without a trailing blank would
// otherwise clash.
INSTANTIATE_TEST_SUITE_P(
    Commands, AutoformatTest,
    ::testing::Values(
        DirectiveRow{"// autoformat: off", annotated("\"off\"", "// autoformat: off")},
        DirectiveRow{"//autoformat: on", annotated("\"on\"", "//autoformat: on")},
        DirectiveRow{"//\t autoformat:\t\tkeep_2  ", annotated("\"keep_2\"", "//\\t autoformat:\\t\\tkeep_2  ")},
        // The word is case-sensitive and needs the colon right after it and a blank after that.
        DirectiveRow{"// Autoformat: off", plain("// Autoformat: off")},
        DirectiveRow{"// autoformat : off", plain("// autoformat : off")},
        DirectiveRow{"// autoformat:off", plain("// autoformat:off")},
        DirectiveRow{"// autoformat:", plain("// autoformat:")},
        DirectiveRow{"// autoformat: ", plain("// autoformat: ")},
        DirectiveRow{"// autoformat: 5", plain("// autoformat: 5")},
        DirectiveRow{"// autoformat: off, please", plain("// autoformat: off, please")}),
    testing_support::RepeatsNumbered(
        // Rows that differ only in blanks are numbered.
        testing_support::NameBy(&DirectiveRow::comment)));

// KEY=VALUE directives. Yes/no, on/off and true/false become booleans in any letter case, other
// words stay strings, and integers become i32. A bad setting ends parsing: in `a=1 b=2x` the value
// 1 is already stored under `a`, so the map survives without `b`, while `a=1x` alone has stored
// nothing and stays plain. Names are not numbered in this suite, so each new row needs a comment
// that gives a distinct name.
INSTANTIATE_TEST_SUITE_P(
    Settings, AutoformatTest,
    ::testing::Values(
        // Settings keep the order in which they were written.
        DirectiveRow{"// autoformat: indent=4 tabs=yes",
                     annotated("{\"indent\" 4:i32 \"tabs\" true}", "// autoformat: indent=4 tabs=yes")},
        DirectiveRow{"// autoformat: z=1 a=2", annotated("{\"z\" 1:i32 \"a\" 2:i32}", "// autoformat: z=1 a=2")},
        DirectiveRow{"// autoformat: width = -12  style=Off ",
                     annotated("{\"width\" -12:i32 \"style\" false}", "// autoformat: width = -12  style=Off ")},
        DirectiveRow{"// autoformat: a=TRUE b=No c=ON d=yEs e=false f=OFF",
                     annotated("{\"a\" true \"b\" false \"c\" true \"d\" true \"e\" false \"f\" false}",
                               "// autoformat: a=TRUE b=No c=ON d=yEs e=false f=OFF")},
        DirectiveRow{"// autoformat: brace=next_line", annotated("{\"brace\" \"next_line\"}",
                                                                 "// autoformat: brace=next_line")},
        DirectiveRow{"// autoformat: n=+0", annotated("{\"n\" 0:i32}", "// autoformat: n=+0")},
        // A repeated key replaces the earlier value.
        DirectiveRow{"// autoformat: a=1 a=2", annotated("{\"a\" 2:i32}", "// autoformat: a=1 a=2")},
        // Numbers saturate at the 32-bit limits.
        DirectiveRow{"// autoformat: n=99999999999", annotated("{\"n\" 2147483647:i32}", "// autoformat: n=99999999999")},
        DirectiveRow{"// autoformat: n=-2147483648 m=-99999999999",
                     annotated("{\"n\" -2147483648:i32 \"m\" -2147483648:i32}",
                               "// autoformat: n=-2147483648 m=-99999999999")},
        // Failures inside a setting leave a plain comment...
        DirectiveRow{"// autoformat: =4", plain("// autoformat: =4")},
        DirectiveRow{"// autoformat: on yes", plain("// autoformat: on yes")},
        DirectiveRow{"// autoformat: a=", plain("// autoformat: a=")},
        DirectiveRow{"// autoformat: a=01", plain("// autoformat: a=01")},
        DirectiveRow{"// autoformat: a=1x", plain("// autoformat: a=1x")},
        DirectiveRow{"// autoformat: a=-", plain("// autoformat: a=-")},
        DirectiveRow{"// autoformat: a=\"x\"", plain("// autoformat: a=\\\"x\\\"")},
        // ...but what was stored before the failure stays and goes to this comment.
        DirectiveRow{"// autoformat: a=1 b", annotated("{\"a\" 1:i32}", "// autoformat: a=1 b")},
        DirectiveRow{"// autoformat: a=1 b=2x", annotated("{\"a\" 1:i32}", "// autoformat: a=1 b=2x")}),
    testing_support::NameBy(&DirectiveRow::comment));

// Guards against state leaking between comments. The third one fails at `y` after storing x=1, and
// the fourth must not inherit that setting; likewise the second must not pick up `off`.
TEST(AutoformatDirective, EachCommentCarriesOnlyItsOwnDirective) {
    const auto outcome = tokenize("// autoformat: off\n// plain\n// autoformat: x=1 y\n// after\n");
    ASSERT_TRUE(outcome.file);
    std::vector<std::string> values;
    for (const auto& token : outcome.file->noise) {
        if (token->kind == compiler::TokenKind::Comment) values.push_back(compiler::dumpValue(token->value));
    }
    EXPECT_EQ(values, (std::vector<std::string>{annotated("\"off\"", "// autoformat: off"), plain("// plain"),
                                                annotated("{\"x\" 1:i32}", "// autoformat: x=1 y"),
                                                plain("// after")}));
}

// The same text in a block comment dumps as a plain string, without the map.
TEST(AutoformatDirective, BlockCommentsCarryNoDirective) {
    EXPECT_EQ(noise("/* autoformat: off */"), "(comment \"/* autoformat: off */\")");
}

TEST(AutoformatDirective, ADirectiveEndsAtTheLineEnd) {
    const auto outcome = tokenize("// autoformat: off\r\nx");
    ASSERT_TRUE(outcome.file);
    // Exactly two noise tokens, the comment and the line break, since `x` is not noise. Stopping
    // here on a mismatch also keeps front() and back() from running on an empty list.
    ASSERT_EQ(outcome.file->noise.size(), 2u);
    EXPECT_EQ(compiler::dumpValue(outcome.file->noise.front()->value),
              annotated("\"off\"", "// autoformat: off"));
    // The carriage return belongs to the line break; left in the comment, it would show up in the
    // raw text.
    EXPECT_EQ(outcome.file->noise.back()->sourceText, "\r\n");
}

}  // namespace
