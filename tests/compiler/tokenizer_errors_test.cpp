// The tokenizer's errors: every text, the place it reports (line from 1, UTF-16 column from 1,
// the start of what was required), and the raw grammar error behind the diagnostic.
#include <gtest/gtest.h>

#include <string>

#include <tao/pegtl/parse_error.hpp>

#include "common/param_name.h"
#include "compiler/tokenizer_test_support.h"

namespace {

using tokenizer_testing::tokenize;

struct ErrorRow {
    std::string text;
    std::string message;
    uint64_t line;
    uint64_t column;
};

void PrintTo(const ErrorRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

class TokenizerErrorTest : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(TokenizerErrorTest, ReportsOneErrorAtThePlace) {
    const ErrorRow& row = GetParam();
    const auto outcome = tokenize(row.text, "dir/e.k");
    EXPECT_FALSE(outcome.file);
    ASSERT_EQ(outcome.diagnostics.size(), 1u);
    EXPECT_EQ(outcome.diagnostics.front(),
              (testing_support::CapturedDiagnostic{5, "dir/e.k", row.line, row.column, row.message}));
}

INSTANTIATE_TEST_SUITE_P(
    UnexpectedToken, TokenizerErrorTest,
    ::testing::Values(ErrorRow{"x = 1 @", "Unexpected token", 1, 7},
                      // A CR without LF is no line end.
                      ErrorRow{"a\rb", "Unexpected token", 1, 2},
                      ErrorRow{"# x", "Unexpected token", 1, 1},
                      ErrorRow{"x \\ y", "Unexpected token", 1, 3},
                      ErrorRow{"\xC3\xA9", "Unexpected token", 1, 1},
                      // Columns count UTF-16 units: the astral character in the string counts 2.
                      ErrorRow{"'\xF0\x9F\xA4\xB7' \xC3\xA9", "Unexpected token", 1, 6},
                      ErrorRow{"\xEF\xBB\xBF$", "Unexpected token", 1, 1},
                      ErrorRow{"a\r\nb\r\n  @", "Unexpected token", 3, 3},
                      ErrorRow{"'\nx\n' \\\n  \xE2\x82\xAC", "Unexpected token", 4, 3}),
    testing_support::NameBy(&ErrorRow::text));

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
    EXPECT_GT(diagnostic.checker.line, 0u);
    EXPECT_STREQ(diagnostic.location.file.c_str(), "a.k");
    EXPECT_EQ(diagnostic.location.line, 1u);
    EXPECT_EQ(diagnostic.location.column, 10u);
    EXPECT_EQ(diagnostic.message.toStdString(), "Unfinished string");
    EXPECT_TRUE(diagnostic.related.empty());
}

// The raw error keeps the grammar library's position: byte offset, line, byte column from 1.
struct RawRow {
    std::string text;
    std::string message;
    size_t byte;
    size_t line;
    size_t byteColumn;
};

class RawParseErrorTest : public ::testing::TestWithParam<RawRow> {};

TEST_P(RawParseErrorTest, CarriesTheTextAloneAndOnePosition) {
    const RawRow& row = GetParam();
    try {
        compiler::tokenizeFileOrThrow("p.k", row.text);
        ADD_FAILURE() << "no error for " << row.text;
    } catch (const tao::pegtl::parse_error& error) {
        EXPECT_EQ(error.message(), row.message);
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

TEST(TokenizerErrorDiagnostic, SameTextForEveryRaiseOfARule) {
    // Two different places of the same rule and two rules with one text give equal messages.
    const auto first = tokenize("0x1g");
    const auto second = tokenize("a\n0x");
    ASSERT_EQ(first.diagnostics.size(), 1u);
    ASSERT_EQ(second.diagnostics.size(), 1u);
    EXPECT_EQ(first.diagnostics.front().message, second.diagnostics.front().message);
}

}  // namespace
