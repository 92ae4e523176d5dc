// The tokenizer's errors: every text, the place it reports (line from 1, UTF-16 column from 1,
// the start of what was required), and the raw grammar error behind the diagnostic.
#include <gtest/gtest.h>

#include <string>

#include <tao/pegtl/parse_error.hpp>

#include "common/param_name.h"
#include "compiler/tokenizer_test_support.h"

namespace {

using tokenizer_testing::tokenize;

// One row is read twice, by the strict tokenizer and by the recovering one, and both must give the
// same single diagnostic. A text therefore may hold just one error: a second one would pass
// unnoticed in the strict read, which stops, but fail the count of the recovering read.
struct ErrorRow {
    std::string text;
    std::string message;
    uint64_t line;
    // Counts from 1 and points at what was required, not at the start of the token. For `x = "\`
    // the quote is at 5 and the backslash at 6, so the missing escape letter is reported at 7.
    uint64_t column;
    // Rows leave this out unless the recovering read also has to give no file, as for the lone CR.
    bool readOn = true;  // whether the recovering tokenizer goes on after it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorRow. PrintToString escapes the text, which keeps control bytes and broken UTF-8 readable in
// a failure message.
void PrintTo(const ErrorRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

// Holds no state. Both TEST_P bodies below run for each row of the four suites instantiated on it,
// so a new row is checked in both modes.
class TokenizerErrorTest : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(TokenizerErrorTest, ReportsOneErrorAtThePlace) {
    const ErrorRow& row = GetParam();
    const auto outcome = tokenize(row.text, "dir/e.k");
    EXPECT_FALSE(outcome.file);
    // Fatal on purpose: front() on an empty list would be undefined behaviour.
    ASSERT_EQ(outcome.diagnostics.size(), 1u);
    EXPECT_EQ(outcome.diagnostics.front(),
              (testing_support::CapturedDiagnostic{5, "dir/e.k", row.line, row.column, row.message}));
}

// Every token of the flat sequence, as the tree holds it: each under the file token, in the
// order of the text.
std::string spelling(const compiler::TokenPtr& file) {
    // Joining the source texts shows gaps and overlaps at once: a byte that no token covers is
    // missing from the result, and one covered twice appears twice.
    std::string spelled;
    for (const compiler::TokenPtr& token : tokenizer_testing::sequence(file)) {
        // EXPECT and not ASSERT, because a fatal assertion returns from the function without a
        // value and so does not compile in a helper that returns a string. The parent link is
        // weak, so the caller has to keep the file token alive.
        EXPECT_EQ(token->parent.lock(), file) << token->sourceText;
        spelled += token->sourceText;
    }
    return spelled;
}

// The recovering tokenizer (the language server's) reports the same error at the same place and
// goes on: the file keeps a token for every byte of the text.
TEST_P(TokenizerErrorTest, WhileRecoveringReportsTheSameErrorAndReadsOn) {
    const ErrorRow& row = GetParam();
    // The third argument switches the recovering mode on; the test above leaves it at its default.
    const auto outcome = tokenize(row.text, "dir/e.k", true);
    ASSERT_EQ(outcome.diagnostics.size(), 1u);
    EXPECT_EQ(outcome.diagnostics.front(),
              (testing_support::CapturedDiagnostic{5, "dir/e.k", row.line, row.column, row.message}));
    // Fatal in both directions: a file where none is expected fails, and a missing one ends the
    // test before spelling() would use it.
    ASSERT_EQ(bool(outcome.file), row.readOn);
    if (!row.readOn) return;
    // The byte order mark at the start is no token.
    const std::string_view bom = "\xEF\xBB\xBF";
    // Both views point into the text of the row, which outlives the test body. They take their
    // length from std::string, so a text with U+0000 inside is compared to its end. For the row of
    // a mark and "$", only "$" is left to compare.
    const std::string_view text = std::string_view(row.text).starts_with(bom) ? std::string_view(row.text).substr(3)
                                                                            : std::string_view(row.text);
    EXPECT_EQ(spelling(outcome.file), text);
}

// The place is that of the first character no lexeme can start with. In "a\r\nb\r\n  @" each CR LF
// ends one line and the two blanks put the "@" at 3:3. A string over several lines and a continued
// line move the count in the same way, which puts the euro sign of the last row at 4:3.
INSTANTIATE_TEST_SUITE_P(
    UnexpectedToken, TokenizerErrorTest,
    ::testing::Values(ErrorRow{"x = 1 @", "Unexpected token", 1, 7},
                      // A CR without LF is no line end here, but one in the editor: the places
                      // after it would be others there, so the recovering tokenizer stops too.
                      ErrorRow{"a\rb", "Unexpected token", 1, 2, false},
                      ErrorRow{"# x", "Unexpected token", 1, 1},
                      ErrorRow{"x \\ y", "Unexpected token", 1, 3},
                      ErrorRow{"\xC3\xA9", "Unexpected token", 1, 1},
                      // Columns count UTF-16 units: the astral character in the string counts 2.
                      ErrorRow{"'\xF0\x9F\xA4\xB7' \xC3\xA9", "Unexpected token", 1, 6},
                      ErrorRow{"\xEF\xBB\xBF$", "Unexpected token", 1, 1},
                      ErrorRow{"a\r\nb\r\n  @", "Unexpected token", 3, 3},
                      ErrorRow{"'\nx\n' \\\n  \xE2\x82\xAC", "Unexpected token", 4, 3}),
    testing_support::NameBy(&ErrorRow::text));

// The place depends on what was missing. An open string is reported behind its last character:
// `"abc` gives column 5. A bad escape is reported behind the backslash, and a bad code behind its
// x, u or U, whichever digit is at fault: `"\x7g"` gives 4, not 5. Two hex digits are not enough
// either, as \x8f is refused while \x7f is accepted. The row with U+0000 passes its length 4,
// since the string would otherwise end at the zero and become an unfinished one.
INSTANTIATE_TEST_SUITE_P(
    Strings, TokenizerErrorTest,
    ::testing::Values(
        // A string left open at the end of the text misses its closing quote.
        ErrorRow{"\"abc", "Unfinished string", 1, 5},
        ErrorRow{"'ab\ncd", "Unfinished string", 2, 3},
        ErrorRow{"`\xF0\x9F\xA4\xB7", "Unfinished string", 1, 4},
        ErrorRow{"\"\\q\"", "Invalid escape sequence in string", 1, 3},
        ErrorRow{"x = \"\\", "Invalid escape sequence in string", 1, 7},
        ErrorRow{"\"a\\\nb\"", "Invalid escape sequence in string", 1, 4},
        ErrorRow{"'\\0'", "Invalid escape sequence in string", 1, 3},
        ErrorRow{"\"\\x8f\"", "Invalid hex sequence in string", 1, 4},
        ErrorRow{"\"\\x7g\"", "Invalid hex sequence in string", 1, 4},
        ErrorRow{"\"\\x\"", "Invalid hex sequence in string", 1, 4},
        ErrorRow{"\"\\u12\"", "Invalid short unicode character in string", 1, 4},
        ErrorRow{"\"\\u12G4\"", "Invalid short unicode character in string", 1, 4},
        ErrorRow{"\"\\U00110000\"", "Invalid long unicode character in string", 1, 4},
        ErrorRow{"\"\\U0001F9\"", "Invalid long unicode character in string", 1, 4},
        ErrorRow{"\"\\U1\"", "Invalid long unicode character in string", 1, 4},
        ErrorRow{std::string("\"a\0\"", 4), "Invalid character in string", 1, 3},
        ErrorRow{"\"\xFF\"", "Invalid character in string", 1, 2},
        ErrorRow{"\"\xED\xA0\x80\"", "Invalid character in string", 1, 2},  // a surrogate
        ErrorRow{"\"\xC0\xAF\"", "Invalid character in string", 1, 2},      // an overlong form
        ErrorRow{"'\xF0\x9F\xA4'", "Invalid character in string", 1, 2},    // cut short
        ErrorRow{"'\xF4\x90\x80\x80'", "Invalid character in string", 1, 2}),  // above U+10FFFF
    testing_support::NameBy(&ErrorRow::text));

INSTANTIATE_TEST_SUITE_P(
    Comments, TokenizerErrorTest,
    ::testing::Values(ErrorRow{"/* abc", "Unfinished multiline comment", 1, 1},
                      ErrorRow{"x /* \xFF */", "Unfinished multiline comment", 1, 3},
                      ErrorRow{"a\n  /* never", "Unfinished multiline comment", 2, 3},
                      ErrorRow{"// \xFF", "Cannot match struct compiler::lexer::singleline_comment", 1, 1},
                      ErrorRow{"x // ok\n// \xC3", "Cannot match struct compiler::lexer::singleline_comment", 2, 1}),
    testing_support::NameBy(&ErrorRow::text));

// The place is the first character that cannot go on with the number. An underscore needs a digit
// behind it: "1_000_" fails at 7, behind the last one, and "1__0" at 3, on the second. A missing
// exponent is reported right behind the "e", before a sign, so "1e+" gives 3 and not 4. A float
// that ends in an underscore gets the decimal message, because the digits are at fault and not the
// form of the float.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TokenizerErrorTest,
    ::testing::Values(ErrorRow{"0x", "Invalid hexadeximal number", 1, 3},
                      ErrorRow{"0x1_", "Invalid hexadeximal number", 1, 5},
                      ErrorRow{"0x1g", "Invalid hexadeximal number", 1, 4},
                      ErrorRow{"0x1#", "Invalid hexadeximal number", 1, 4},
                      ErrorRow{"0b", "Invalid binary number", 1, 3},
                      ErrorRow{"0b2", "Invalid binary number", 1, 3},
                      ErrorRow{"0b1_", "Invalid binary number", 1, 5},
                      ErrorRow{"0b1x", "Invalid binary number", 1, 4},
                      ErrorRow{"0o", "Invalid octal number", 1, 3},
                      ErrorRow{"0o8", "Invalid octal number", 1, 3},
                      ErrorRow{"0o7_", "Invalid octal number", 1, 5},
                      ErrorRow{"0o7a", "Invalid octal number", 1, 4},
                      ErrorRow{"1e", "Invalid floating point number: exponent part expected", 1, 3},
                      ErrorRow{"1e+", "Invalid floating point number: exponent part expected", 1, 3},
                      ErrorRow{"1.5e-x", "Invalid floating point number: exponent part expected", 1, 5},
                      ErrorRow{"1.e", "Invalid floating point number: exponent part expected", 1, 4},
                      ErrorRow{"1.5f", "Invalid floating point number", 1, 4},
                      ErrorRow{"1.5#", "Invalid floating point number", 1, 4},
                      ErrorRow{".5x", "Invalid floating point number", 1, 3},
                      ErrorRow{"1e5_", "Invalid decimal number", 1, 5},
                      ErrorRow{".5_", "Invalid decimal number", 1, 4},
                      ErrorRow{"x = 012", "Invalid decimal number", 1, 6},
                      ErrorRow{"1__0", "Invalid decimal number", 1, 3},
                      ErrorRow{"1_", "Invalid decimal number", 1, 3},
                      ErrorRow{"1_000_", "Invalid decimal number", 1, 7},
                      ErrorRow{"12ab", "Invalid decimal number", 1, 3},
                      // The prefixes are lower case only.
                      ErrorRow{"0X1F", "Invalid decimal number", 1, 2},
                      ErrorRow{"1E5", "Invalid decimal number", 1, 2},
                      ErrorRow{"1#a", "Invalid decimal number", 1, 2}),
    testing_support::NameBy(&ErrorRow::text));

// What the recovering tokenizer makes of a literal being typed: every token of the flat
// sequence with its highlight, and the reports.
struct MendRow {
    std::string text;
    // Dumps joined by one blank each, without the whitespace and line end tokens.
    std::string tokens;
    // One line for each diagnostic, in the order raised: level, line:column, message.
    std::vector<std::string> reports;
};

// The same escaped form as for ErrorRow; an overload is needed for each row type.
void PrintTo(const MendRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

class TokenizerMendTest : public ::testing::TestWithParam<MendRow> {};

// Looks at each repaired token from two sides. The dump shows the value made of the broken
// literal, such as 12 for "12ab", while the spelling shows that the source text was kept
// unchanged, letters included. Either check alone would miss a repair that drops or rewrites text.
TEST_P(TokenizerMendTest, ReadsTheLiteralAsOneToken) {
    const MendRow& row = GetParam();
    const auto outcome = tokenize(row.text, "m.k", true);
    // The sequence and the spelling below both start from the file token.
    ASSERT_TRUE(outcome.file);
    EXPECT_EQ(testing_support::reportLines(outcome.diagnostics), row.reports);
    compiler::TokenDumpOptions alone;
    alone.highlight = true;
    // Each token is dumped by itself; the loop walks the flat sequence.
    alone.children = false;
    std::string tokens;
    for (const compiler::TokenPtr& token : tokenizer_testing::sequence(outcome.file)) {
        // Left out to keep the rows short. The spelling check at the end still covers these
        // tokens.
        if (token->kind == compiler::TokenKind::Whitespace || token->kind == compiler::TokenKind::NewLine) continue;
        tokens += (tokens.empty() ? "" : " ") + compiler::dumpToken(*token, alone);
    }
    EXPECT_EQ(tokens, row.tokens);
    // No row of this suite starts with a byte order mark, so the text is compared whole.
    EXPECT_EQ(spelling(outcome.file), row.text);
}

// An open string or block comment takes the rest of the text, later lines included, and is
// reported where its own rule says: the string at the end, the comment at its start. Numbers keep
// what could be read: "0x" becomes 0 and "1e-" becomes 1. A wrong escape loses its backslash,
// except at the end of the text, where the backslash itself stays in the value. One string reports
// only its first wrong escape: "\q\z" gives one report and the value "qz". A stray character
// becomes a comment token without a highlight.
INSTANTIATE_TEST_SUITE_P(
    Literals, TokenizerMendTest,
    ::testing::Values(
        MendRow{"s = \"hel",
                "(identifier \"s\") (operator \"=\" @hl=15) (string \"hel\" @hl=17)",
                {"5 1:9 Unfinished string"}},
        MendRow{"s = \"hel\n  x = 1\n",
                "(identifier \"s\") (operator \"=\" @hl=15) (string \"hel\\n  x = 1\\n\" @hl=17)",
                {"5 3:1 Unfinished string"}},
        MendRow{"print(\"abc",
                "(identifier \"print\") (operator \"(\" @hl=15) (string \"abc\" @hl=17)",
                {"5 1:11 Unfinished string"}},
        MendRow{"q = 'a",
                "(identifier \"q\") (operator \"=\" @hl=15) (string \"a\" @hl=16)",
                {"5 1:7 Unfinished string"}},
        MendRow{"#include \"src/",
                "(keyword \"#include\" @hl=20) (string \"src/\" @hl=17)",
                {"5 1:15 Unfinished string"}},
        MendRow{"s = \"a\\",
                "(identifier \"s\") (operator \"=\" @hl=15) (string \"a\\\\\" @hl=17)",
                {"5 1:8 Invalid escape sequence in string"}},
        MendRow{"s = \"a\\\n\"",
                "(identifier \"s\") (operator \"=\" @hl=15) (string \"a\\n\" @hl=17)",
                {"5 1:8 Invalid escape sequence in string"}},
        MendRow{"s = \"a\\\"",
                "(identifier \"s\") (operator \"=\" @hl=15) (string \"a\\\"\" @hl=17)",
                {"5 1:9 Unfinished string"}},
        MendRow{"x = 1\n/* note\ny = 2\n",
                "(identifier \"x\") (operator \"=\" @hl=15) (integral 1 @hl=8) (comment \"/* note\\ny = 2\\n\" @hl=2)",
                {"5 2:1 Unfinished multiline comment"}},
        MendRow{"x = 0x",
                "(identifier \"x\") (operator \"=\" @hl=15) (integral 0 @hl=9)",
                {"5 1:7 Invalid hexadeximal number"}},
        MendRow{"x = 0b\n",
                "(identifier \"x\") (operator \"=\" @hl=15) (integral 0 @hl=6)",
                {"5 1:7 Invalid binary number"}},
        MendRow{"x = 012\n",
                "(identifier \"x\") (operator \"=\" @hl=15) (integral 12 @hl=8)",
                {"5 1:6 Invalid decimal number"}},
        MendRow{"x = 1e",
                "(identifier \"x\") (operator \"=\" @hl=15) (float 1:f32 @hl=5)",
                {"5 1:7 Invalid floating point number: exponent part expected"}},
        MendRow{"x = 1e-",
                "(identifier \"x\") (operator \"=\" @hl=15) (float 1:f32 @hl=5)",
                {"5 1:7 Invalid floating point number: exponent part expected"}},
        MendRow{"x = 1.5ex + 1",
                "(identifier \"x\") (operator \"=\" @hl=15) (float 1.5:f32 @hl=5) (operator \"+\" @hl=15) "
                 "(integral 1 @hl=8)",
                {"5 1:9 Invalid floating point number: exponent part expected"}},
        MendRow{"x = 12ab + 1",
                "(identifier \"x\") (operator \"=\" @hl=15) (integral 12 @hl=8) (operator \"+\" @hl=15) "
                 "(integral 1 @hl=8)",
                {"5 1:7 Invalid decimal number"}},
        MendRow{"x = 1 @ + 2",
                "(identifier \"x\") (operator \"=\" @hl=15) (integral 1 @hl=8) (comment \"@\") "
                 "(operator \"+\" @hl=15) (integral 2 @hl=8)",
                {"5 1:7 Unexpected token"}},
        MendRow{"#\nx = 1",
                "(comment \"#\") (identifier \"x\") (operator \"=\" @hl=15) (integral 1 @hl=8)",
                {"5 1:1 Unexpected token"}},
        // Several at once: each reported as it would be alone.
        MendRow{"x = 0x\ny = 1e\nz = \"abc",
                "(identifier \"x\") (operator \"=\" @hl=15) (integral 0 @hl=9) (identifier \"y\") "
                 "(operator \"=\" @hl=15) (float 1:f32 @hl=5) (identifier \"z\") (operator \"=\" @hl=15) "
                 "(string \"abc\" @hl=17)",
                {"5 1:7 Invalid hexadeximal number", "5 2:7 Invalid floating point number: exponent part expected",
                 "5 3:9 Unfinished string"}},
        MendRow{"x = \"\\q\\z\" + 0x",
                "(identifier \"x\") (operator \"=\" @hl=15) (string \"qz\" @hl=17) (operator \"+\" @hl=15) "
                 "(integral 0 @hl=9)",
                {"5 1:7 Invalid escape sequence in string", "5 1:16 Invalid hexadeximal number"}},
        MendRow{"s = \"hel\r\n  x = 1\r\n",
                "(identifier \"s\") (operator \"=\" @hl=15) (string \"hel\\n  x = 1\\n\" @hl=17)",
                {"5 3:1 Unfinished string"}}),
    testing_support::NameBy(&MendRow::text));

// Calls tokenizeFile directly to see the fields that the captured short form of the other tests
// leaves out. The capture is set up before the call so that it receives the diagnostic.
TEST(TokenizerErrorDiagnostic, NamesTheTokenizerAsChecker) {
    testing_support::DiagnosticCapture capture;
    EXPECT_FALSE(compiler::tokenizeFile("a.k", "x = 'open"));
    const auto diagnostics = capture.diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    const compiler::Diagnostic& diagnostic = diagnostics.front();
    EXPECT_EQ(diagnostic.level, 5u);
    EXPECT_TRUE(diagnostic.code.isEmpty());
    EXPECT_STREQ(diagnostic.checker.file.c_str(), "src/compiler/tokenizer");
    EXPECT_STREQ(diagnostic.checker.function.c_str(), "compiler::tokenizeFile");
    // Only the sign is checked, as the exact line would change with edits to the tokenizer.
    EXPECT_GT(diagnostic.checker.line, 0u);
    EXPECT_STREQ(diagnostic.location.file.c_str(), "a.k");
    EXPECT_EQ(diagnostic.location.line, 1u);
    // The quote is at 5 and "open" fills 6 to 9, so the closing quote is missing at 10.
    EXPECT_EQ(diagnostic.location.column, 10u);
    EXPECT_EQ(diagnostic.message.toStdString(), "Unfinished string");
    EXPECT_TRUE(diagnostic.related.empty());
}

// The raw error keeps the grammar library's position: byte offset, line, byte column from 1.
struct RawRow {
    std::string text;
    std::string message;
    // Counts from 0, unlike the line and the byte column.
    size_t byte;
    size_t line;
    size_t byteColumn;
};

class RawParseErrorTest : public ::testing::TestWithParam<RawRow> {};

// Covers the throwing entry point below the diagnostics. The message has to be the bare text,
// without a position put in front of it.
TEST_P(RawParseErrorTest, CarriesTheTextAloneAndOnePosition) {
    const RawRow& row = GetParam();
    try {
        compiler::tokenizeFileOrThrow("p.k", row.text);
        // Without this line a call that returns normally would let the test pass without a single
        // check.
        ADD_FAILURE() << "no error for " << row.text;
    } catch (const tao::pegtl::parse_error& error) {
        EXPECT_EQ(error.message(), row.message);
        // A nested grammar error could carry several positions; exactly one is wanted here, and
        // the next line reads it.
        ASSERT_EQ(error.positions().size(), 1u);
        const auto& position = error.positions().front();
        EXPECT_EQ(position.byte, row.byte);
        EXPECT_EQ(position.line, row.line);
        EXPECT_EQ(position.column, row.byteColumn);
        EXPECT_EQ(position.source, "p.k");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, RawParseErrorTest,
    ::testing::Values(RawRow{"ab 0x", "Invalid hexadeximal number", 5, 1, 6},
                      // The UTF-16 column of this error is 5; the byte column counts 2 for "é".
                      RawRow{"'\xC3\xA9' @", "Unexpected token", 5, 1, 6},
                      RawRow{"x\n\ny /*", "Unfinished multiline comment", 5, 3, 3},
                      RawRow{"\xEF\xBB\xBF@", "Unexpected token", 3, 1, 4}),
    testing_support::NameBy(&RawRow::text));

// The two errors lie at 1:4 and 2:3, so a message with its place written into it would make them
// differ.
TEST(TokenizerErrorDiagnostic, SameTextForEveryRaiseOfARule) {
    // Two different places of the same rule and two rules with one text give equal messages.
    const auto first = tokenize("0x1g");
    const auto second = tokenize("a\n0x");
    ASSERT_EQ(first.diagnostics.size(), 1u);
    ASSERT_EQ(second.diagnostics.size(), 1u);
    EXPECT_EQ(first.diagnostics.front().message, second.diagnostics.front().message);
}

}  // namespace
