// Tests of compiler::Token: construction from tokenizer matches (classification, literal
// conversion, positions, line pieces, conversion errors), the other constructors, text forms,
// classification, the tree and sequence operations, swaps and position queries.
#include "compiler/token.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/token_dump.h"

namespace {

using compiler::HighlightKind;
using compiler::KeywordId;
using compiler::OperatorId;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;

// The path that `match` hands to the tokens it builds. The error tests expect it back as the
// location of a report, and the file token test uses it as a file name.
constexpr const char* kPath = "/project/src/main.k";

// A token as the tokenizer makes it: `lexeme` stands after `linePrefix` on line `line`.
TokenPtr match(uint32_t kind, const std::string& lexeme, char32_t marker = 0, const std::string& linePrefix = "",
               uint64_t line = 1, uint64_t lineOffset = 0) {
    // The pointers passed to the constructor point into this local buffer, which is gone once the
    // function returns. Tests that read `sourceText` or the value afterwards therefore rely on the
    // token having its own copy of the text by then.
    const std::string buffer = linePrefix + lexeme;
    // The constructor receives the start of the line as well as the start of the lexeme, so it can
    // work out the column from the text between them. With the prefix "x = " the lexeme starts at
    // byte 4 of the line and the expected column is 5, since columns count from 1.
    const char* lineStart = buffer.data();
    // The prefix size is passed twice: alone as the byte within the line, and added to
    // `lineOffset` as the byte within the file. A 7-byte prefix on a line that starts at byte 100
    // gives 7 and 107.
    return std::make_shared<Token>(kind, lineStart, lineStart + linePrefix.size(), lineStart + buffer.size(), line,
                                   linePrefix.size(), lineOffset + linePrefix.size(), marker, kPath);
}

// The text still goes through the constructor's classification, so a reserved word does not stay
// an identifier: `identifier("loop")` gives a keyword and `identifier("true")` a boolean literal.
// Pick an ordinary name where a test needs a real identifier.
TokenPtr identifier(const std::string& text) { return match(TokenKind::Identifier, text); }

// Builds a synthetic token without a model, so its line and column are 0 and position queries pass
// it over. An operator made this way still needs `setOperator` before its id means something.
TokenPtr bare(uint32_t kind) { return std::make_shared<Token>(Token::BareTag{}, kind, TokenPtr()); }

// Places a token for the position queries without building a line of text around it. Line and
// column are overwritten after construction, while the lengths still come from the lexeme; the
// `lastToken` tie test depends on them.
TokenPtr at(uint32_t kind, const std::string& lexeme, uint64_t line, uint64_t column) {
    TokenPtr token = match(kind, lexeme);
    token->position.setLine(line);
    token->position.column = column;
    return token;
}

// The dump writes a token as `(kind value marks children noise roles)`: noise is prefixed with
// `~`, roles read `name=(...)`, and marks such as `@synthetic` follow the value. The tree tests
// compare whole dumps, so a stray or missing child shows up at once.
std::string dump(const TokenPtr& token) { return compiler::dumpToken(*token); }

// --- integral literals ---

struct IntegralRow {
    const char* text;
    // Expected number after the prefix and the underscores are dropped. For input beyond 64 bits
    // it is `UINT64_MAX`, because the conversion saturates.
    uint64_t value;
    uint16_t highlight;
};

class IntegralLiteral : public testing::TestWithParam<IntegralRow> {};

TEST_P(IntegralLiteral, ReadsTheNumberAndItsHighlightKind) {
    // The capture has to exist before the token is built, because conversion errors are reported
    // from within the constructor. Without a collector the report would go to the log and the
    // count below would prove nothing.
    testing_support::DiagnosticCapture diagnostics;
    const IntegralRow& row = GetParam();
    const TokenPtr token = match(TokenKind::IntegralLiteral, row.text);
    EXPECT_EQ(token->kind, TokenKind::IntegralLiteral);
    // The stored type is the same for small and large numbers: even "0" is kept as 64-bit
    // unsigned, not narrowed to the smallest type that fits.
    EXPECT_EQ(token->value.type(), core::Var::UInt64);
    EXPECT_EQ(core::cast::to<uint64_t>(token->value, true), row.value);
    EXPECT_EQ(token->highlightKind, row.highlight);
    EXPECT_EQ(token->sourceText, row.text);
    // This matters for the rows beyond the 64-bit range: saturating must stay silent, unlike text
    // that is not a number at all.
    EXPECT_EQ(diagnostics.count(), 0u);
}

// The prefix picks the base: "0x1F" is 1*16+15 = 31, "0b101" is 4+1 = 5 and "0o17" is 8+7 = 15. A
// bare leading zero is not octal, so "017" stays 17. "0x1_0000_0000_0000_0000" is 2^64, one more
// than fits, and so gives `UINT64_MAX`.
INSTANTIATE_TEST_SUITE_P(
    Token, IntegralLiteral,
    testing::Values(IntegralRow{"0x1F", 31, HighlightKind::IntegralHexadecimal},
                    IntegralRow{"0X1f", 31, HighlightKind::IntegralHexadecimal},
                    IntegralRow{"0b101", 5, HighlightKind::IntegralBinary},
                    IntegralRow{"0B1_1", 3, HighlightKind::IntegralBinary},
                    IntegralRow{"0o17", 15, HighlightKind::IntegralOctal},
                    IntegralRow{"017", 17, HighlightKind::IntegralDecimal},
                    IntegralRow{"0", 0, HighlightKind::IntegralDecimal},
                    IntegralRow{"1_000_000", 1000000, HighlightKind::IntegralDecimal},
                    IntegralRow{"0xdead_BEEF", 0xDEADBEEFull, HighlightKind::IntegralHexadecimal},
                    IntegralRow{"18446744073709551615", UINT64_MAX, HighlightKind::IntegralDecimal},
                    // beyond the 64-bit range: the largest number, without an error
                    IntegralRow{"18446744073709551616", UINT64_MAX, HighlightKind::IntegralDecimal},
                    IntegralRow{"99999999999999999999999", UINT64_MAX, HighlightKind::IntegralDecimal},
                    IntegralRow{"0x1_0000_0000_0000_0000", UINT64_MAX, HighlightKind::IntegralHexadecimal}),
    testing_support::NameBy(&IntegralRow::text));

class IntegralLiteralError : public testing::TestWithParam<const char*> {};

TEST_P(IntegralLiteralError, IsReportedAtTheTokenAndThrows) {
    testing_support::DiagnosticCapture diagnostics;
    const std::string text = GetParam();
    EXPECT_THROW(match(TokenKind::IntegralLiteral, text, 0, "x = ", 7), compiler::CompilerError);
    const auto reports = diagnostics.diagnostics();
    // An assertion that ends the test, because the lines below index `reports[0]` and would read
    // past the end of an empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].level, 5u);
    EXPECT_EQ(reports[0].message.toStdString(), "Cannot convert '" + text + "' to an integral number");
    EXPECT_STREQ(reports[0].location.file.c_str(), kPath);
    EXPECT_EQ(reports[0].location.line, 7u);
    EXPECT_EQ(reports[0].location.column, 5u);
    // `location` points into the source being compiled, while `checker` names the compiler's own
    // place that raised the error. The log test further down expects the same two names in its
    // line.
    EXPECT_STREQ(reports[0].checker.file.c_str(), "src/compiler/token");
    EXPECT_STREQ(reports[0].checker.function.c_str(), "compiler::Token::Token");
    EXPECT_TRUE(reports[0].code.isEmpty());
    EXPECT_TRUE(reports[0].related.empty());
}

// Covers the ways a number can be malformed: a prefix without digits ("0x"), a digit outside the
// base ("0b102", "0o8"), trailing letters, leading space and a fraction. A sign is rejected too,
// since it is a separate operator and not part of the literal.
INSTANTIATE_TEST_SUITE_P(Token, IntegralLiteralError,
                         testing::Values("12ab", "0x", "0b102", "0o8", "-1", "+1", " 1", "1.5", ""),
                         testing_support::NameBy());

// --- floating point literals ---

struct RealRow {
    const char* text;
    // Expected storage type, `Real32` or `Real64`. It also selects how the test compares the
    // value.
    uint32_t type;
    double value;
};

class FloatingPointLiteral : public testing::TestWithParam<RealRow> {};

// Exact representation in binary is not what decides the type. 0.1 has no exact binary form and is
// still kept as `Real32`, while 1000000.0 fits a float exactly and is kept as `Real64`. Check
// these rows when changing how the two readings are compared.
TEST_P(FloatingPointLiteral, KeepsThirtyTwoBitsWhenTheyReadTheSame) {
    testing_support::DiagnosticCapture diagnostics;
    const RealRow& row = GetParam();
    const TokenPtr token = match(TokenKind::FloatingPointLiteral, row.text);
    EXPECT_EQ(token->kind, TokenKind::FloatingPointLiteral);
    EXPECT_EQ(token->value.type(), row.type) << row.text;
    // A `Real32` value has to be compared as a float: the nearest float to 0.1 differs from the
    // nearest double, so comparing against the double in the row would fail even for a correct
    // conversion.
    if (row.type == core::Var::Real32) {
        EXPECT_EQ(core::cast::to<float>(token->value, true), static_cast<float>(row.value));
    } else {
        // An exact comparison without tolerance, so the conversion must give the very double that
        // the C++ compiler gives for the same digits.
        EXPECT_EQ(core::cast::to<double>(token->value, true), row.value);
    }
    EXPECT_EQ(token->highlightKind, HighlightKind::FloatingPoint);
    EXPECT_EQ(diagnostics.count(), 0u);
}

// Digits may be missing on one side of the point ("1.", ".2") and underscores are dropped in the
// exponent as well, so "1e+2_0" reads as 1e20. The type is part of the test name next to the text.
INSTANTIATE_TEST_SUITE_P(Token, FloatingPointLiteral,
                         testing::Values(RealRow{"0.1", core::Var::Real32, 0.1}, RealRow{"0.5", core::Var::Real32, 0.5},
                                         RealRow{"100000.0", core::Var::Real32, 100000.0},
                                         RealRow{"0.123456789", core::Var::Real64, 0.123456789},
                                         RealRow{"1000000.0", core::Var::Real64, 1000000.0},
                                         RealRow{"3.14159265", core::Var::Real64, 3.14159265},
                                         RealRow{"1_000.5", core::Var::Real32, 1000.5},
                                         RealRow{"1.", core::Var::Real32, 1.0}, RealRow{".2", core::Var::Real32, 0.2},
                                         RealRow{"1.e5", core::Var::Real32, 1e5},
                                         RealRow{"2.5e-3", core::Var::Real32, 2.5e-3},
                                         RealRow{"1e+2_0", core::Var::Real32, 1e20},
                                         RealRow{"6.02e23", core::Var::Real32, 6.02e23},
                                         RealRow{"1.23456789e5", core::Var::Real64, 1.23456789e5}),
                         testing_support::NameBy(
                             &RealRow::text, [](const RealRow& row) { return core::Var::typeName(row.type); }));

class FloatingPointLiteralError : public testing::TestWithParam<const char*> {};

TEST_P(FloatingPointLiteralError, IsReportedAtTheTokenAndThrows) {
    testing_support::DiagnosticCapture diagnostics;
    const std::string text = GetParam();
    EXPECT_THROW(match(TokenKind::FloatingPointLiteral, text, 0, "\t", 2), compiler::CompilerError);
    const auto captured = diagnostics.captured();
    ASSERT_EQ(captured.size(), 1u);
    // The condensed form compares level, file, line, column and message in one step, so a mismatch
    // prints the whole report.
    EXPECT_EQ(captured[0], (testing_support::CapturedDiagnostic{
                               5, kPath, 2, 2, "Cannot convert '" + text + "' to a floating point number"}));
}

// "inf", "nan" and "0x1p3" are accepted by the C library's `strtod` but must be refused here, so
// handing the text straight to such a function is not enough. "1,5" guards against reading a
// decimal comma, and a lone "." has no digits at all.
INSTANTIATE_TEST_SUITE_P(Token, FloatingPointLiteralError,
                         testing::Values("1.2.3", "abc", "1e", "1e+", "inf", "nan", "0x1p3", ".", "-1.5", "1,5"),
                         testing_support::NameBy());

// --- classification of names, directives and operators ---

struct ClassifyRow {
    // The kind the tokenizer passes in. The constructor may replace it, which is why the expected
    // `kind` is a separate field: "if" comes in as an identifier and ends as a keyword.
    uint32_t sourceKind;
    const char* text;
    uint32_t kind;
    // Compared for keyword and operator rows alone. The 0 in the other rows is a filler and says
    // nothing about the token's id.
    uint32_t id;
    const char* dumped;  // the value as the dump shows it
    uint16_t highlight;
};

class Classification : public testing::TestWithParam<ClassifyRow> {};

TEST_P(Classification, GivesKindIdValueAndHighlight) {
    const ClassifyRow& row = GetParam();
    const TokenPtr token = match(row.sourceKind, row.text);
    EXPECT_EQ(token->kind, row.kind);
    // For other kinds the id carries no meaning, so the test does not pin it down.
    if (row.kind == TokenKind::Keyword || row.kind == TokenKind::Operator) {
        EXPECT_EQ(token->id, row.id);
    }
    // Comparing the dumped form checks the type together with the content: the boolean true dumps
    // as `true` and the text "true" would dump in quotes. Keyword and operator rows expect an
    // empty dump, because their meaning sits in the id.
    EXPECT_EQ(compiler::dumpValue(token->value), row.dumped);
    EXPECT_EQ(token->highlightKind, row.highlight);
}

// Reserved words are matched with case, so "True" and "NULL" stay identifiers. "tween" also stays
// one, since it becomes a keyword on request through `convertToKeyword`. "#line" and "#jit" remain
// constants but share the preprocessor highlight with "#if". A backslash before a line break is
// whitespace and not a `NewLine`, so it does not end the line.
INSTANTIATE_TEST_SUITE_P(
    Token, Classification,
    testing::Values(
        ClassifyRow{TokenKind::Identifier, "true", TokenKind::BooleanLiteral, 0, "true", HighlightKind::ConstantLanguage},
        ClassifyRow{TokenKind::Identifier, "false", TokenKind::BooleanLiteral, 0, "false", HighlightKind::ConstantLanguage},
        ClassifyRow{TokenKind::Identifier, "True", TokenKind::Identifier, 0, "\"True\"", HighlightKind::Unknown},
        ClassifyRow{TokenKind::Identifier, "null", TokenKind::NullLiteral, 0, "null", HighlightKind::ConstantLanguage},
        ClassifyRow{TokenKind::Identifier, "NULL", TokenKind::Identifier, 0, "\"NULL\"", HighlightKind::Unknown},
        ClassifyRow{TokenKind::Identifier, "if", TokenKind::Keyword, KeywordId::If, "", HighlightKind::Keyword},
        ClassifyRow{TokenKind::Identifier, "include_once", TokenKind::Keyword, KeywordId::IncludeOnce, "",
                    HighlightKind::Keyword},
        ClassifyRow{TokenKind::Identifier, "switch", TokenKind::Keyword, KeywordId::Switch, "", HighlightKind::Keyword},
        ClassifyRow{TokenKind::Identifier, "tween", TokenKind::Identifier, 0, "\"tween\"", HighlightKind::Unknown},
        ClassifyRow{TokenKind::Identifier, "_x1", TokenKind::Identifier, 0, "\"_x1\"", HighlightKind::Unknown},
        ClassifyRow{TokenKind::CompileTimeConstant, "#if", TokenKind::Keyword, KeywordId::HashIf, "",
                    HighlightKind::Preprocessor},
        ClassifyRow{TokenKind::CompileTimeConstant, "#warning", TokenKind::Keyword, KeywordId::HashWarning, "",
                    HighlightKind::Preprocessor},
        ClassifyRow{TokenKind::CompileTimeConstant, "#line", TokenKind::CompileTimeConstant, 0, "\"#line\"",
                    HighlightKind::Preprocessor},
        ClassifyRow{TokenKind::CompileTimeConstant, "#jit", TokenKind::CompileTimeConstant, 0, "\"#jit\"",
                    HighlightKind::Preprocessor},
        ClassifyRow{TokenKind::Operator, "+", TokenKind::Operator, OperatorId::Plus, "", HighlightKind::Operator},
        ClassifyRow{TokenKind::Operator, "-", TokenKind::Operator, OperatorId::Minus, "", HighlightKind::Operator},
        ClassifyRow{TokenKind::Operator, "&&=", TokenKind::Operator, OperatorId::LogicalAndAssign, "",
                    HighlightKind::Operator},
        ClassifyRow{TokenKind::Operator, "\xF0\x9F\xA4\xB7", TokenKind::Operator, OperatorId::NullApproxEqual, "",
                    HighlightKind::Operator},
        ClassifyRow{TokenKind::NewLine, "\r\n", TokenKind::NewLine, 0, "\"\\r\\n\"", HighlightKind::Whitespace},
        ClassifyRow{TokenKind::Whitespace, " \t", TokenKind::Whitespace, 0, "\" \\t\"", HighlightKind::Whitespace},
        ClassifyRow{TokenKind::Whitespace, "\\\n", TokenKind::Whitespace, 0, "\"\\\\\\n\"", HighlightKind::Whitespace},
        ClassifyRow{TokenKind::Comment, "// note", TokenKind::Comment, 0, "\"// note\"", HighlightKind::Unknown}),
    testing_support::NameBy([](const ClassifyRow& row) { return Token::kindName(row.sourceKind); },
                            &ClassifyRow::text));

TEST(Token, CommentHighlightFollowsItsMarker) {
    EXPECT_EQ(match(TokenKind::Comment, "// x", U'/')->highlightKind, HighlightKind::CommentLine);
    EXPECT_EQ(match(TokenKind::Comment, "/* x */", U'*')->highlightKind, HighlightKind::CommentBlock);
    EXPECT_EQ(match(TokenKind::Comment, "/* x */", 0)->highlightKind, HighlightKind::Unknown);
}

TEST(Token, KindsThatNeedNoValueKeepNone) {
    // The casts give the list one element type; without them the named kinds and the plain
    // `uint32_t` numbers could not be deduced together. For these kinds the constructor keeps the
    // source text but neither converts nor reports anything, and the value stays invalid.
    for (uint32_t kind : {uint32_t(TokenKind::File), uint32_t(TokenKind::Body), uint32_t(TokenKind::Local), 15u, 99u}) {
        const TokenPtr token = match(kind, "abc");
        EXPECT_EQ(token->kind, kind);
        EXPECT_FALSE(token->value.isValid());
        EXPECT_EQ(token->highlightKind, 0u);
        EXPECT_EQ(token->sourceText, "abc");
    }
}

struct WrongRow {
    uint32_t kind;
    const char* text;
    const char* message;
};

class WrongMatch : public testing::TestWithParam<WrongRow> {};

// Here the lexeme itself is not at fault for its form but for being passed with a kind that does
// not suit it. The report stands at the lexeme like a conversion error: the prefix "ab" puts it at
// column 3.
TEST_P(WrongMatch, IsReportedWithTheFilePathAndThrows) {
    testing_support::DiagnosticCapture diagnostics;
    const WrongRow& row = GetParam();
    EXPECT_THROW(match(row.kind, row.text, 0, "ab", 3), compiler::CompilerError);
    const auto captured = diagnostics.captured();
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0], (testing_support::CapturedDiagnostic{5, kPath, 3, 3, row.message}));
}

// "call" and "arguments" are the texts of operators that are created by the compiler, so the
// tokenizer must not be able to produce them from source. Boolean, null and keyword tokens have to
// arrive as identifiers and be classified by the constructor; passing their kinds directly is
// refused even when the text fits.
INSTANTIATE_TEST_SUITE_P(Token, WrongMatch,
                         testing::Values(WrongRow{TokenKind::Operator, "call", "Wrong operator"},
                                         WrongRow{TokenKind::Operator, "?=", "Wrong operator"},
                                         WrongRow{TokenKind::Operator, "arguments", "Wrong operator"},
                                         WrongRow{TokenKind::BooleanLiteral, "true", "Wrong token"},
                                         WrongRow{TokenKind::NullLiteral, "null", "Wrong token"},
                                         WrongRow{TokenKind::Keyword, "if", "Wrong token"}),
                         testing_support::NameBy([](const WrongRow& row) { return Token::kindName(row.kind); },
                                                 &WrongRow::text));

TEST(Token, ErrorWithoutCollectorIsLoggedWithTheFilePath) {
    // There is deliberately no `DiagnosticCapture` here. With no collector active the same error
    // is written to the log, and the exception is thrown just the same.
    testing_support::LocatedLogCapture capture;
    EXPECT_THROW(match(TokenKind::IntegralLiteral, "9z"), compiler::CompilerError);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::ERROR);
    // The logged line carries the checker's file and function first, then the compiled file's
    // path, a tab and the message. Code that parses this format depends on the separators and
    // their order.
    EXPECT_EQ(lines[0].text, std::string("src/compiler/token|compiler::Token::Token|0|COMPILER|") + kPath +
                                 "\tCannot convert '9z' to an integral number");
}

// --- string literals ---

struct StringRow {
    // Both fields are `std::string` and not `const char*`, because a decoded value may contain a
    // zero byte, which would end a C string early.
    std::string lexeme;
    std::string value;
};

class StringLiteral : public testing::TestWithParam<StringRow> {};

TEST_P(StringLiteral, DecodesEscapesBetweenTheQuotes) {
    const StringRow& row = GetParam();
    // The quote character is passed as the marker. The constructor strips the outer quotes from
    // the lexeme and decodes what lies between them.
    const TokenPtr token = match(TokenKind::StringLiteral, row.lexeme, U'"');
    EXPECT_EQ(token->kind, TokenKind::StringLiteral);
    EXPECT_EQ(token->value.type(), core::Var::StringType);
    // `valueText` is compared with its length, so the row for `\x00` expects one zero byte and
    // would not pass with an empty text.
    EXPECT_EQ(token->valueText(), row.value) << row.lexeme;
}

INSTANTIATE_TEST_SUITE_P(
    Token, StringLiteral,
    testing::Values(StringRow{R"("")", ""}, StringRow{R"("plain")", "plain"},
                    StringRow{R"("\a\b\f\n\r\t\v")", "\a\b\f\n\r\t\v"},
                    StringRow{R"("\\ \" \' \` \?")", "\\ \" ' ` ?"},
                    StringRow{R"("\0")", "0"},  // a backslash before another character keeps the character
                    StringRow{R"("\x41\x7f")", "A\x7f"}, StringRow{R"("\x00")", std::string(1, '\0')},
                    StringRow{R"("\u00e9")", "\xC3\xA9"}, StringRow{R"("\u20AC!")", "\xE2\x82\xAC!"},
                    StringRow{R"("\U0001F937")", "\xF0\x9F\xA4\xB7"}, StringRow{R"("\U0010FFFF")", "\xF4\x8F\xBF\xBF"},
                    // a number that is no Unicode scalar value adds nothing
                    StringRow{R"("a\uD800b")", "ab"}, StringRow{R"("\UFFFFFFFF")", ""},
                    StringRow{"\"caf\xC3\xA9 \xF0\x9F\xA4\xB7\"", "caf\xC3\xA9 \xF0\x9F\xA4\xB7"},
                    StringRow{"\"a\r\nb\"", "a\nb"}, StringRow{"\"a\rb\"", "ab"}, StringRow{"\"a\nb\"", "a\nb"},
                    StringRow{"\"\\\xC3\xA9\"", "\xC3\xA9"}),
    testing_support::NameBy(&StringRow::lexeme));

TEST(Token, StringHighlightFollowsTheQuote) {
    EXPECT_EQ(match(TokenKind::StringLiteral, "\"a\"", U'"')->highlightKind, HighlightKind::StringDoubleQuote);
    EXPECT_EQ(match(TokenKind::StringLiteral, "'a'", U'\'')->highlightKind, HighlightKind::StringApostrophe);
    EXPECT_EQ(match(TokenKind::StringLiteral, "`a`", U'`')->highlightKind, HighlightKind::StringBacktick);
    EXPECT_EQ(Token::scopeName(match(TokenKind::StringLiteral, "\"a\"", U'"')->highlightKind), "string.quoted.double");
    EXPECT_EQ(Token::scopeName(match(TokenKind::StringLiteral, "'a'", U'\'')->highlightKind), "string.quoted.single");
    // A doubled apostrophe is no escape: both characters remain in the value, and just the
    // outermost quotes are taken off.
    EXPECT_EQ(match(TokenKind::StringLiteral, "'it''s'", U'\'')->valueText(), "it''s");
}

TEST(Token, StringWithCrLfHasTwoLinePieces) {
    // The lexeme is 1+2+2+2+1 = 8 bytes: quote, "ab", CR LF, "cd", quote. The value is shorter,
    // since CR LF becomes a single LF in it, whereas the position keeps describing the source.
    const TokenPtr token = match(TokenKind::StringLiteral, "\"ab\r\ncd\"", U'"', "x = ");
    EXPECT_EQ(token->valueText(), "ab\ncd");
    ASSERT_EQ(token->position.linePieces.size(), 2u);
    EXPECT_EQ(token->position.linePieces[0].byteLength, 3u);  // the quote and "ab"
    EXPECT_EQ(token->position.linePieces[0].utf16Length, 3u);
    // The break is kept apart from the text of its line, so that CR LF counts as 2 here although
    // the value holds one character for it.
    EXPECT_EQ(token->position.linePieces[0].breakLength, 2u);
    EXPECT_EQ(token->position.linePieces[1].byteLength, 3u);  // "cd" and the closing quote
    EXPECT_EQ(token->position.linePieces[1].breakLength, 0u);
    // The total includes the breaks: (3+2) + (3+0) = 8. Lengths and pieces must keep agreeing this
    // way when either calculation changes.
    EXPECT_EQ(token->position.byteLength, 8u);
    EXPECT_EQ(token->position.utf16Length, 8u);
    EXPECT_EQ(token->position.column, 5u);
}

TEST(Token, LinePiecesCountAstralCharactersAsTwoUnits) {
    const TokenPtr token = match(TokenKind::StringLiteral, "'\xF0\x9F\xA4\xB7\n\xC3\xA9\n'", U'\'');
    ASSERT_EQ(token->position.linePieces.size(), 3u);
    // The apostrophe and the four-byte character make 5 bytes but 1+2 = 3 UTF-16 units, which is
    // why a piece stores both lengths.
    EXPECT_EQ(token->position.linePieces[0].byteLength, 5u);
    EXPECT_EQ(token->position.linePieces[0].utf16Length, 3u);
    EXPECT_EQ(token->position.linePieces[0].breakLength, 1u);
    EXPECT_EQ(token->position.linePieces[1].byteLength, 2u);
    EXPECT_EQ(token->position.linePieces[1].utf16Length, 1u);
    EXPECT_EQ(token->position.linePieces[2].byteLength, 1u);
    EXPECT_EQ(token->position.linePieces[2].breakLength, 0u);
    // Pieces and breaks together: (3+1) + (1+1) + (1+0) = 7 units. The last piece holds nothing
    // but the closing apostrophe.
    EXPECT_EQ(token->position.utf16Length, 7u);
}

// An empty list means that the lexeme lies on one line and its length stands in `byteLength` and
// `utf16Length`. Code that walks the pieces has to treat this case apart and must not read it as a
// lexeme of no lines.
TEST(Token, SingleLineLexemesHaveNoLinePieces) {
    EXPECT_TRUE(match(TokenKind::StringLiteral, "\"abc\"", U'"')->position.linePieces.empty());
    EXPECT_TRUE(match(TokenKind::Comment, "// abc", U'/')->position.linePieces.empty());
}

// A copied position owns its pieces: the copy reads the same and outlives a change of the
// original; clearing empties without a trace.
TEST(Token, CopiedLinePiecesAreIndependent) {
    const TokenPtr token = match(TokenKind::Comment, "/* a\nbc */", U'*');
    // The copy is made before the original is cleared, so the checks below fail if the two
    // positions share one list of pieces.
    compiler::TokenPosition copy = token->position;
    token->position.linePieces.clear();
    EXPECT_TRUE(token->position.linePieces.empty());
    // A range-based loop over a position without pieces depends on this: equal iterators make it
    // run zero times.
    EXPECT_EQ(token->position.linePieces.begin(), token->position.linePieces.end());
    ASSERT_EQ(copy.linePieces.size(), 2u);
    EXPECT_EQ(copy.linePieces[0].byteLength, 4u);
    EXPECT_EQ(copy.linePieces[1].byteLength, 5u);
    uint64_t bytes = 0;
    // The pieces must cover the lexeme without a gap: 4 bytes and a break of 1, then 5 bytes and
    // no break, makes 10, the byte length of the whole comment.
    for (const compiler::LinePiece& piece : copy.linePieces) bytes += piece.byteLength + piece.breakLength;
    EXPECT_EQ(bytes, copy.byteLength);
    // Assigning a fresh position over one that holds pieces must drop them and leave no old piece
    // readable.
    copy = compiler::TokenPosition();
    EXPECT_TRUE(copy.linePieces.empty());
}

TEST(Token, BlockCommentHasOnePiecePerLine) {
    const TokenPtr token = match(TokenKind::Comment, "/* a\r\n\nbc */", U'*');
    // A comment keeps its line breaks as written. The normalisation of CR LF to LF applies to
    // string literals and not here.
    EXPECT_EQ(token->valueText(), "/* a\r\n\nbc */");
    ASSERT_EQ(token->position.linePieces.size(), 3u);
    EXPECT_EQ(token->position.linePieces[0].byteLength, 4u);
    EXPECT_EQ(token->position.linePieces[0].breakLength, 2u);
    // The blank line still gets a piece of its own, with no bytes and a break of 1. The index of a
    // piece therefore equals the line's distance from the token's first line; skipping empty
    // pieces would shift the rest.
    EXPECT_EQ(token->position.linePieces[1].byteLength, 0u);
    EXPECT_EQ(token->position.linePieces[1].breakLength, 1u);
    EXPECT_EQ(token->position.linePieces[2].byteLength, 5u);
    EXPECT_EQ(token->position.linePieces[2].utf16Length, 5u);
    EXPECT_EQ(token->position.linePieces[2].breakLength, 0u);
}

TEST(Token, TextOfEscapedStringGivesTheEscapeBack) {
    const TokenPtr token = match(TokenKind::StringLiteral, R"("\u00e9\n")", U'"');
    EXPECT_EQ(token->valueText(), "\xC3\xA9\n");
    // The escape comes back as it was spelled, without the surrounding quotes. The decoded value
    // alone could not give this, because an unescaped "é" in the source decodes to the same two
    // bytes.
    EXPECT_EQ(token->text(), "\\u00e9\\n");
}

// --- positions ---

TEST(Token, ColumnAndLengthsCountUtf16Units) {
    // "é" is one unit in two bytes, the shrug character two units in four bytes.
    const TokenPtr token = match(TokenKind::Identifier, "name", 0, "\xC3\xA9\xF0\x9F\xA4\xB7 ", 4, 100);
    // The prefix is 2+4+1 = 7 bytes but 1+2+1 = 4 units. The byte within the line is thus 7, the
    // byte within the file 100+7 = 107, and the column 4+1 = 5. Byte positions count from 0 and
    // columns from 1.
    EXPECT_EQ(token->position.line(), 4u);
    EXPECT_EQ(token->position.byteInLine, 7u);
    EXPECT_EQ(token->position.byteOffset(), 107u);
    EXPECT_EQ(token->position.column, 5u);
    EXPECT_EQ(token->position.byteLength, 4u);
    EXPECT_EQ(token->position.utf16Length, 4u);

    // The same difference for the token's own length: this one character is 4 bytes and 2 units,
    // so a column after the token has to be computed from `utf16Length` and not from `byteLength`.
    const TokenPtr shrug = match(TokenKind::Operator, "\xF0\x9F\xA4\xB7", 0, "a");
    EXPECT_EQ(shrug->position.column, 2u);
    EXPECT_EQ(shrug->position.byteLength, 4u);
    EXPECT_EQ(shrug->position.utf16Length, 2u);
}

struct Utf16Row {
    const char* bytes;
    uint64_t units;
};

class Utf16Count : public testing::TestWithParam<Utf16Row> {};

TEST_P(Utf16Count, CountsWithoutDecoding) {
    // The count looks at one byte at a time: a continuation byte adds 0, the lead byte of a
    // four-byte sequence 2, other bytes 1. For "a", the shrug, "é" and "z" that is 1+2+1+1 = 5.
    // Malformed input therefore gives a number too, instead of an error.
    EXPECT_EQ(Token::countUtf16Units(GetParam().bytes), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(Token, Utf16Count,
                         testing::Values(Utf16Row{"", 0}, Utf16Row{"abc", 3}, Utf16Row{"\xC3\xA9", 1},
                                         Utf16Row{"\xE2\x82\xAC", 1}, Utf16Row{"\xF0\x9F\xA4\xB7", 2},
                                         Utf16Row{"a\xF0\x9F\xA4\xB7\xC3\xA9z", 5},
                                         // no decoding: a stray lead or continuation byte counts by its own bits
                                         Utf16Row{"\xF7", 2}, Utf16Row{"\x80\x80", 0}, Utf16Row{"\xF8", 1}),
                         testing_support::NameBy(&Utf16Row::bytes));

// --- other constructors ---

TEST(Token, BuiltInIdentifierHasLineAndLengthOnly) {
    // The arguments are the line and the length; the name itself is not passed and the token has
    // no text. One length serves for bytes and for UTF-16 units, so it fits names in which both
    // counts agree.
    const Token token(Token::BuiltInTag{}, 12, 7);
    EXPECT_EQ(token.kind, TokenKind::Identifier);
    EXPECT_TRUE(token.builtIn);
    // `builtIn` and `synthetic` are separate flags, and a built-in token sets the first alone.
    // Code that filters synthetic tokens will still see this one.
    EXPECT_FALSE(token.synthetic);
    EXPECT_EQ(token.position.line(), 12u);
    EXPECT_EQ(token.position.byteLength, 7u);
    EXPECT_EQ(token.position.utf16Length, 7u);
    // Real columns start at 1, so 0 marks a position without a column.
    EXPECT_EQ(token.position.column, 0u);
    EXPECT_FALSE(token.value.isValid());
    EXPECT_TRUE(token.sourceText.empty());
}

TEST(Token, FileTokenHoldsThePath) {
    const auto file = std::make_shared<Token>(Token::FileTag{}, kPath);
    EXPECT_EQ(file->kind, TokenKind::File);
    EXPECT_TRUE(file->synthetic);
    EXPECT_EQ(file->valueText(), kPath);
    EXPECT_EQ(file->fileName(), kPath);
    EXPECT_EQ(file->position.line(), 0u);
}

TEST(Token, SyntheticTokensCopyTheModelPosition) {
    // The model spans two lines and stands after two spaces at file byte 40, so line, column, byte
    // offset (40+2 = 42) and line pieces each have a value that a default position would not show.
    const TokenPtr model = match(TokenKind::StringLiteral, "'a\nb'", U'\'', "  ", 9, 40);
    const auto name = std::make_shared<Token>(Token::IdentifierTag{}, "made", model);
    EXPECT_EQ(name->kind, TokenKind::Identifier);
    EXPECT_EQ(name->valueText(), "made");
    EXPECT_TRUE(name->synthetic);
    EXPECT_TRUE(name->sourceText.empty());
    EXPECT_EQ(name->position.line(), 9u);
    EXPECT_EQ(name->position.column, 3u);
    EXPECT_EQ(name->position.byteOffset(), 42u);
    // The model's position is taken over whole, line pieces included, although the text "made" has
    // no line break. For a synthetic token the position describes where it came from and not its
    // own text.
    EXPECT_EQ(name->position.linePieces.size(), 2u);
    EXPECT_EQ(name->highlightKind, 0u);

    // Unlike a keyword classified from source, whose value dumps as empty in the rows above, this
    // one answers `valueText` with the keyword's spelling.
    const auto keyword = std::make_shared<Token>(Token::KeywordTag{}, KeywordId::Return, model);
    EXPECT_EQ(keyword->kind, TokenKind::Keyword);
    EXPECT_EQ(keyword->id, KeywordId::Return);
    EXPECT_EQ(keyword->valueText(), "return");
    EXPECT_EQ(keyword->position.column, 3u);

    const auto call = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::Call, model);
    EXPECT_EQ(call->kind, TokenKind::Operator);
    EXPECT_EQ(call->id, OperatorId::Call);
    EXPECT_FALSE(call->value.isValid());
    EXPECT_TRUE(call->isCall());

    // A null model is allowed and leaves line and column at 0.
    const auto body = std::make_shared<Token>(Token::BareTag{}, TokenKind::Body, TokenPtr());
    EXPECT_EQ(body->kind, TokenKind::Body);
    EXPECT_TRUE(body->synthetic);
    EXPECT_EQ(body->position.line(), 0u);
    EXPECT_EQ(body->position.column, 0u);
}

TEST(Token, OperatorAtModelPassesOnAMissingDescription) {
    // The constructor lets the `std::logic_error` for an operator id without a description
    // through, so such a token does not come into being half built.
    EXPECT_THROW(Token(Token::OperatorTag{}, 62, TokenPtr()), std::logic_error);
}

TEST(Token, LiteralsFromValuesKeepTheirExactType) {
    // The model stands at 5:6, values a default position would not have, so the loop can tell that
    // the position was copied.
    const TokenPtr model = at(TokenKind::Identifier, "x", 5, 6);
    struct Row {
        TokenPtr token;
        uint32_t kind;
        uint32_t type;
        const char* dumped;
    };
    // The casts matter, because the C++ type of the argument decides the stored type. The text is
    // wrapped in `std::string` since C++ prefers converting a plain `const char*` to `bool`. In
    // the dump a `UInt64` has no type suffix while the other number types do. The double 0.1 stays
    // `Real64` here, whereas the source text "0.1" is kept as `Real32`.
    const Row rows[] = {
        {std::make_shared<Token>(Token::LiteralTag{}, true, model), TokenKind::BooleanLiteral, core::Var::Bool, "true"},
        {std::make_shared<Token>(Token::LiteralTag{}, std::string("t"), model), TokenKind::StringLiteral,
         core::Var::StringType, "\"t\""},
        {std::make_shared<Token>(Token::LiteralTag{}, int8_t(-8), model), TokenKind::IntegralLiteral, core::Var::Int8,
         "-8:i8"},
        {std::make_shared<Token>(Token::LiteralTag{}, uint8_t(8), model), TokenKind::IntegralLiteral, core::Var::UInt8,
         "8:u8"},
        {std::make_shared<Token>(Token::LiteralTag{}, int16_t(-16), model), TokenKind::IntegralLiteral,
         core::Var::Int16, "-16:i16"},
        {std::make_shared<Token>(Token::LiteralTag{}, uint16_t(16), model), TokenKind::IntegralLiteral,
         core::Var::UInt16, "16:u16"},
        {std::make_shared<Token>(Token::LiteralTag{}, int32_t(-32), model), TokenKind::IntegralLiteral,
         core::Var::Int32, "-32:i32"},
        {std::make_shared<Token>(Token::LiteralTag{}, uint32_t(32), model), TokenKind::IntegralLiteral,
         core::Var::UInt32, "32:u32"},
        {std::make_shared<Token>(Token::LiteralTag{}, int64_t(-64), model), TokenKind::IntegralLiteral,
         core::Var::Int64, "-64:i64"},
        {std::make_shared<Token>(Token::LiteralTag{}, uint64_t(64), model), TokenKind::IntegralLiteral,
         core::Var::UInt64, "64"},
        {std::make_shared<Token>(Token::LiteralTag{}, 1.5f, model), TokenKind::FloatingPointLiteral, core::Var::Real32,
         "1.5:f32"},
        {std::make_shared<Token>(Token::LiteralTag{}, 0.1, model), TokenKind::FloatingPointLiteral, core::Var::Real64,
         "0.1:f64"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.token->kind, row.kind) << row.dumped;
        EXPECT_EQ(row.token->value.type(), row.type) << row.dumped;
        EXPECT_EQ(compiler::dumpValue(row.token->value), row.dumped);
        EXPECT_TRUE(row.token->synthetic);
        EXPECT_EQ(row.token->highlightKind, 0u);
        EXPECT_EQ(row.token->position.line(), 5u);
        EXPECT_EQ(row.token->position.column, 6u);
    }
}

// --- text, description, file name ---

TEST(Token, TextByKind) {
    // `text` gives a normalised spelling and not the source: a line break becomes LF, a run of
    // whitespace one space, the shrug "?~=" and "0x10" the decimal "16". Use `sourceText` where
    // the original spelling counts.
    EXPECT_EQ(match(TokenKind::NewLine, "\r\n")->text(), "\n");
    EXPECT_EQ(match(TokenKind::Whitespace, "\t\t  ")->text(), " ");
    EXPECT_EQ(match(TokenKind::Operator, "\xF0\x9F\xA4\xB7")->text(), "?~=");
    EXPECT_EQ(match(TokenKind::Identifier, "while")->text(), "while");
    EXPECT_EQ(match(TokenKind::Identifier, "define")->text(), "define");
    EXPECT_EQ(match(TokenKind::IntegralLiteral, "0x10")->text(), "16");
    EXPECT_EQ(match(TokenKind::FloatingPointLiteral, "0.5")->text(), "0.5");
    EXPECT_EQ(match(TokenKind::Identifier, "true")->text(), "true");
    // String text comes without its outer quotes but with its escapes, so whoever prints it must
    // add the quotes and must not escape it again.
    EXPECT_EQ(match(TokenKind::StringLiteral, R"("say \"hi\"\\")", U'"')->text(), R"(say \"hi\"\\)");
    EXPECT_EQ(match(TokenKind::CompileTimeConstant, "#jit")->text(), "#jit");
    EXPECT_EQ(match(TokenKind::CompileTimeConstant, "#include")->text(), "#include");
}

TEST(Token, SetOperatorChangesTheIdNotTheTextOfAPlus) {
    const TokenPtr plus = match(TokenKind::Operator, "+");
    EXPECT_EQ(plus->id, OperatorId::Plus);
    EXPECT_EQ(plus->operatorArity(), 2u);
    // The tokenizer cannot tell a unary plus from a binary one, so "+" starts with the binary id
    // and is changed later. The spelling is shared, while arity drops from 2 to 1 and the
    // associativity follows the new id.
    plus->setOperator(OperatorId::UnaryPlus);
    EXPECT_EQ(plus->id, OperatorId::UnaryPlus);
    EXPECT_EQ(plus->text(), "+");
    EXPECT_EQ(plus->description(), "operator +");
    EXPECT_EQ(plus->operatorArity(), 1u);
    EXPECT_EQ(plus->operatorAssociativity(), compiler::Associativity::RightToLeft);
}

TEST(Token, SetOperatorRejectsAnIdWithoutDescription) {
    const TokenPtr plus = match(TokenKind::Operator, "+");
    // Written out with a handler and not as `EXPECT_THROW`, so that the message can be checked as
    // well. `FAIL` covers the path on which nothing is thrown.
    try {
        plus->setOperator(OperatorId::kCount);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Operator has no description");
    }
}

// Keywords and operators add their spelling to the kind name. Other tokens give the kind name
// alone, so a message that should show the identifier or value has to add it itself.
TEST(Token, DescriptionNamesKindAndKeywordOrOperator) {
    EXPECT_EQ(match(TokenKind::Identifier, "if")->description(), "keyword if");
    EXPECT_EQ(match(TokenKind::CompileTimeConstant, "#else")->description(), "keyword #else");
    EXPECT_EQ(match(TokenKind::Operator, "<<=")->description(), "operator <<=");
    EXPECT_EQ(match(TokenKind::Identifier, "x")->description(), "identifier");
    EXPECT_EQ(match(TokenKind::NewLine, "\n")->description(), "nl");
    EXPECT_EQ(bare(TokenKind::Body)->description(), "body");
}

TEST(Token, FileNameComesFromTheFileTokenAbove) {
    // Parent links are weak, so this variable is what keeps the file token alive while the tokens
    // below look it up.
    const auto file = std::make_shared<Token>(Token::FileTag{}, "a/b.k");
    const TokenPtr call = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::Call, TokenPtr());
    const TokenPtr name = identifier("f");
    file->appendChild(call);
    call->appendChild(name);
    // The name climbs through the call to the file token; a single step up would find no path. No
    // token stores the file name for itself here.
    EXPECT_EQ(name->fileName(), "a/b.k");
    EXPECT_EQ(call->fileName(), "a/b.k");
    const TokenPtr orphan = identifier("g");
    EXPECT_EQ(orphan->fileName(), "");
    // `popChild` also clears the parent link of the token it takes out. The climb then ends at
    // once, and the result is an empty name instead of a stale path.
    call->popChild();
    EXPECT_EQ(name->fileName(), "");
}

// --- classification ---

TEST(Token, HighlightKindDisabledIsFinal) {
    const TokenPtr token = identifier("x");
    token->setHighlightKind(HighlightKind::Variable);
    EXPECT_EQ(token->highlightKind, HighlightKind::Variable);
    // Once a token is disabled, later calls are ignored without an error. Highlighting steps that
    // run afterwards may therefore set kinds freely without bringing inactive code back to colour.
    token->setHighlightKind(HighlightKind::Disabled);
    token->setHighlightKind(HighlightKind::Keyword);
    EXPECT_EQ(token->highlightKind, HighlightKind::Disabled);
}

TEST(Token, ConvertToKeywordOnlyForContextualKeywords) {
    const TokenPtr tween = identifier("tween");
    EXPECT_EQ(tween->kind, TokenKind::Identifier);
    // The word is a keyword in certain contexts and a plain name elsewhere, so the caller decides
    // when to convert. Kind, id and highlight change together, and the value keeps its text.
    tween->convertToKeyword();
    EXPECT_EQ(tween->kind, TokenKind::Keyword);
    EXPECT_EQ(tween->id, KeywordId::Tween);
    EXPECT_EQ(tween->valueText(), "tween");
    EXPECT_EQ(tween->highlightKind, HighlightKind::Keyword);
    EXPECT_EQ(tween->text(), "tween");

    // The whole word must match: "tweens" is left alone, and the call reports nothing. A caller
    // that needs to know has to look at the kind afterwards.
    const TokenPtr other = identifier("tweens");
    other->convertToKeyword();
    EXPECT_EQ(other->kind, TokenKind::Identifier);
    EXPECT_EQ(other->highlightKind, HighlightKind::Unknown);

    // Kind and id still change on a disabled token, but the highlight does not, because `Disabled`
    // is final.
    const TokenPtr disabled = identifier("override");
    disabled->markDisabled();
    disabled->convertToKeyword();
    EXPECT_EQ(disabled->kind, TokenKind::Keyword);
    EXPECT_EQ(disabled->id, KeywordId::Override);
    EXPECT_EQ(disabled->highlightKind, HighlightKind::Disabled);
}

struct PredicateRow {
    uint32_t kind;  // operator ids are given with kind Operator
    uint32_t id;
    // The rows fill these flags by position, in the order of the table's header line. Inserting or
    // moving a flag changes the meaning of the existing rows without a compile error.
    bool literal, call, leftBracket, writable, name, primary, readable;
};

class Predicates : public testing::TestWithParam<PredicateRow> {};

TEST_P(Predicates, ClassifyTheToken) {
    const PredicateRow& row = GetParam();
    const TokenPtr token = bare(row.kind);
    // `bare` sets the kind and no operator id, and the predicates of an operator depend on its id,
    // so it has to be set before they are asked.
    if (row.kind == TokenKind::Operator) token->setOperator(row.id);
    EXPECT_EQ(token->isLiteral(), row.literal);
    EXPECT_EQ(token->isCall(), row.call);
    EXPECT_EQ(token->isLeftBracket(), row.leftBracket);
    EXPECT_EQ(token->isWritable(), row.writable);
    EXPECT_EQ(token->isName(), row.name);
    EXPECT_EQ(token->isPrimaryExpression(), row.primary);
    EXPECT_EQ(token->isReadable(), row.readable);
}

constexpr uint32_t kOp = TokenKind::Operator;
// The groups overlap but do not contain one another. A scope resolution is a name but not
// writable, an index is writable but not a name, and a call is neither. A compile-time constant
// can be read but is no literal. An assignment is not readable, unlike the arithmetic operators.
INSTANTIATE_TEST_SUITE_P(
    Token, Predicates,
    testing::Values(
        //           kind                            id                     lit    call   [      write  name   prim   read
        PredicateRow{TokenKind::StringLiteral, 0, true, false, false, false, false, false, true},
        PredicateRow{TokenKind::NullLiteral, 0, true, false, false, false, false, false, true},
        PredicateRow{TokenKind::CompileTimeConstant, 0, false, false, false, false, false, false, true},
        PredicateRow{TokenKind::Identifier, 0, false, false, false, true, true, true, true},
        PredicateRow{TokenKind::Keyword, 0, false, false, false, false, false, false, false},
        PredicateRow{TokenKind::Body, 0, false, false, false, false, false, false, false},
        PredicateRow{kOp, OperatorId::Dot, false, false, false, true, true, true, true},
        PredicateRow{kOp, OperatorId::ScopeResolution, false, false, false, false, true, false, true},
        PredicateRow{kOp, OperatorId::LeftParen, false, false, false, false, false, true, true},
        PredicateRow{kOp, OperatorId::LeftBracket, false, false, true, false, false, true, true},
        PredicateRow{kOp, OperatorId::LeftBrace, false, false, false, false, false, true, true},
        PredicateRow{kOp, OperatorId::Index, false, false, false, true, false, true, true},
        PredicateRow{kOp, OperatorId::Call, false, true, false, false, false, true, true},
        PredicateRow{kOp, OperatorId::Plus, false, false, false, false, false, false, true},
        PredicateRow{kOp, OperatorId::UnaryMinus, false, false, false, false, false, false, true},
        PredicateRow{kOp, OperatorId::Question, false, false, false, false, false, false, true},
        PredicateRow{kOp, OperatorId::Assign, false, false, false, false, false, false, false},
        PredicateRow{kOp, OperatorId::RightParen, false, false, false, false, false, false, false},
        PredicateRow{kOp, OperatorId::Arguments, false, false, false, false, false, false, false}),
    testing_support::NameBy([](const PredicateRow& row) {
        // Operator rows share one kind, so they are named by their operator text; googletest
        // requires the names within a suite to be distinct.
        return row.kind == TokenKind::Operator ? Token::operatorText(row.id) : Token::kindName(row.kind);
    }));

TEST(Token, OperatorDescriptionReaders) {
    const TokenPtr assign = match(TokenKind::Operator, "<<=");
    EXPECT_TRUE(assign->isCompoundAssignment());
    // A compound assignment does not count as an expression operator, so code that looks for
    // either must ask both questions.
    EXPECT_FALSE(assign->isExpressionOperator());
    EXPECT_EQ(assign->operatorAssociativity(), compiler::Associativity::RightToLeft);
    const TokenPtr less = match(TokenKind::Operator, "<");
    EXPECT_EQ(less->operatorPrecedence(), 7u);
    EXPECT_EQ(less->operatorAmbiguity(), 25u);
    EXPECT_TRUE(less->isExpressionOperator());
    EXPECT_FALSE(less->isCompoundAssignment());
    // A token that is no operator reads as an operator without a role in expressions.
    const TokenPtr name = identifier("x");
    // The readers give 0 for a token that is not an operator and do not throw, so callers may ask
    // without checking the kind first.
    EXPECT_EQ(name->operatorArity(), 0u);
    EXPECT_EQ(name->operatorPrecedence(), 0u);
    EXPECT_FALSE(name->isExpressionOperator());
}

// --- tree ---

TEST(TokenTree, AppendPrependAndNoiseMakeTheOwnerParent) {
    const TokenPtr owner = bare(TokenKind::Body);
    const TokenPtr other = bare(TokenKind::Body);
    const TokenPtr a = identifier("a");
    const TokenPtr b = identifier("b");
    const TokenPtr c = match(TokenKind::Whitespace, " ");
    // `a` is put into two lists on purpose. Appending does not look for an earlier owner: the
    // parent link moves to the latest one, and the older list keeps its entry. To move a token,
    // take it out first.
    other->appendChild(a);
    owner->appendChild(a);
    owner->prependChild(b);
    // Noise is kept in a list of its own, so it follows the children in the dump and does not
    // count among them.
    owner->appendNoise(c);
    EXPECT_EQ(dump(owner), R"((body @synthetic (identifier "b") (identifier "a") ~(ws " ")))");
    EXPECT_EQ(a->parent.lock(), owner);
    EXPECT_EQ(b->parent.lock(), owner);
    EXPECT_EQ(c->parent.lock(), owner);
    // The token was not taken out of the other list.
    EXPECT_EQ(other->children.size(), 1u);
}

TEST(TokenTree, SetRoleReplacesAndKeepsTheOldParentLink) {
    const TokenPtr owner = bare(TokenKind::Body);
    const TokenPtr first = match(TokenKind::Operator, "(");
    const TokenPtr second = match(TokenKind::Operator, "[");
    owner->setRole("left-paren", first);
    owner->setRole("left-paren", second);
    EXPECT_EQ(owner->findRole("left-paren"), second);
    EXPECT_EQ(owner->findRole("right-paren"), nullptr);
    EXPECT_EQ(second->parent.lock(), owner);
    // The replaced token still names its old owner. A parent link alone therefore does not prove
    // that the token can be reached from that parent.
    EXPECT_EQ(first->parent.lock(), owner);
    EXPECT_EQ(owner->roles.size(), 1u);
}

// Roles read in name order; a copy of the roles is a map of its own, and a token without roles
// finds none and walks none.
TEST(TokenTree, RolesAreOrderedAndCopiesAreIndependent) {
    const TokenPtr owner = bare(TokenKind::Body);
    EXPECT_TRUE(owner->roles.empty());
    EXPECT_EQ(owner->roles.begin(), owner->roles.end());
    EXPECT_EQ(owner->findRole("name"), nullptr);
    // The names are set out of order so that the expected "a b c" cannot come from insertion
    // order.
    for (const char* name : {"b", "c", "a"}) owner->setRole(name, identifier(name));
    std::string order;
    for (const auto& [name, role] : owner->roles) order += name + "=" + role->valueText() + " ";
    EXPECT_EQ(order, "a=a b=b c=c ");
    // The copy is a separate map, but its entries share ownership of the same tokens. Those tokens
    // survive the `clear` below for that reason, and a change made to one through the copy would
    // be visible elsewhere.
    const compiler::TokenRoles copy = owner->roles;
    owner->roles.clear();
    EXPECT_TRUE(owner->roles.empty());
    EXPECT_EQ(owner->findRole("a"), nullptr);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy.find("c")->second->valueText(), "c");
    EXPECT_EQ(copy.find("d"), copy.end());
}

TEST(TokenTree, RemovePopAndLastChild) {
    const TokenPtr owner = bare(TokenKind::Body);
    for (const char* name : {"a", "b", "c", "d"}) owner->appendChild(identifier(name));
    // Removal takes an iterator, returns the token and clears its parent link. From a, b, c, d
    // this takes b; popping at both ends then leaves c.
    const TokenPtr removed = owner->removeChild(std::next(owner->children.begin()));
    EXPECT_EQ(removed->valueText(), "b");
    EXPECT_TRUE(removed->parent.expired());
    const TokenPtr last = owner->popChild();
    EXPECT_EQ(last->valueText(), "d");
    EXPECT_TRUE(last->parent.expired());
    const TokenPtr first = owner->popFrontChild();
    EXPECT_EQ(first->valueText(), "a");
    EXPECT_TRUE(first->parent.expired());
    EXPECT_EQ(owner->lastChild()->valueText(), "c");
    // `lastChild` gives a reference to the slot in the list, so assigning replaces the child in
    // place. The assignment touches the pointer and nothing else: it sets no parent on the new
    // token.
    owner->lastChild() = identifier("z");
    EXPECT_EQ(dump(owner), R"((body @synthetic (identifier "z")))");
    owner->popChild();
    // Nothing left to take: an empty pointer, not a crash.
    EXPECT_EQ(owner->popChild(), nullptr);
    EXPECT_EQ(owner->popFrontChild(), nullptr);
}

TEST(TokenTree, TransferRolesAndNoiseKeepsChildren) {
    const TokenPtr source = bare(TokenKind::Body);
    const TokenPtr target = bare(TokenKind::Local);
    source->appendChild(identifier("kept"));
    source->setRole("right-paren", match(TokenKind::Operator, ")"));
    source->setRole("comma", match(TokenKind::Operator, ","));
    source->appendNoise(match(TokenKind::Comment, "// c", U'/'));
    // The target starts with noise of its own, to show that the transferred noise is appended
    // after it and does not replace it.
    target->appendNoise(match(TokenKind::Whitespace, " "));
    source->transferRolesAndNoise(target);
    EXPECT_EQ(dump(source), R"((body @synthetic (identifier "kept")))");
    EXPECT_EQ(dump(target),
              R"d((local @synthetic ~(ws " ") ~(comment "// c") comma=(operator ",") right-paren=(operator ")")))d");
    // Moved tokens must get the target as their parent; otherwise `fileName` and other climbs
    // would go on through the source.
    EXPECT_EQ(target->findRole("comma")->parent.lock(), target);
    EXPECT_EQ(target->noise.back()->parent.lock(), target);
    // Onto itself nothing moves and nothing is lost.
    target->transferRolesAndNoise(target);
    EXPECT_EQ(dump(target),
              R"d((local @synthetic ~(ws " ") ~(comment "// c") comma=(operator ",") right-paren=(operator ")")))d");
}

// A lexeme set aside keeps nothing of the tree it had: it hangs alone, marked, after the noise
// its new owner held already.
TEST(TokenTree, AppendSkippedSetsTheLexemeAsideAlone) {
    const TokenPtr owner = bare(TokenKind::Body);
    owner->appendNoise(match(TokenKind::Whitespace, " "));
    const TokenPtr lexeme = identifier("x");
    const TokenPtr node = bare(TokenKind::Local);
    lexeme->appendChild(identifier("child"));
    // The lexeme is given a child, a role, noise and a construct link beforehand, so that a single
    // part left behind would show in the dump or in the checks below.
    lexeme->setRole("comma", match(TokenKind::Operator, ","));
    lexeme->appendNoise(match(TokenKind::Comment, "// c", U'/'));
    lexeme->construct.set(node, lexeme);
    owner->appendSkipped(lexeme);
    EXPECT_EQ(dump(owner), R"((body @synthetic ~(ws " ") ~(identifier "x" @skipped)))");
    EXPECT_EQ(lexeme->parent.lock(), owner);
    EXPECT_FALSE(lexeme->construct.hasNode());
    // The end link is cleared along with the node. It pointed at the lexeme itself, so expiry
    // could not have emptied it while the variable holds the lexeme.
    EXPECT_EQ(lexeme->construct.end(), nullptr);
}

TEST(TokenTree, ForEachVisitsDepthFirstChildrenNoiseThenRoles) {
    const TokenPtr root = bare(TokenKind::Body);
    const TokenPtr inner = bare(TokenKind::Local);
    inner->appendChild(identifier("i1"));
    inner->appendNoise(identifier("i2"));
    root->appendChild(inner);
    root->appendChild(identifier("c"));
    // The roles are set as "z" before "a" and the noise comes last, so the expected order cannot
    // be mistaken for the order of the calls.
    root->setRole("z", identifier("rz"));
    root->setRole("a", identifier("ra"));
    root->appendNoise(identifier("n"));
    std::vector<std::string> visited;
    root->forEach([&](const TokenPtr& token) {
        visited.push_back(token->kind == TokenKind::Identifier ? token->valueText() : token->description());
    });
    // A token comes before what it holds, and a subtree is finished before the next sibling: "i1"
    // and "i2" precede "c". The root's noise "n" follows its children, and the roles come last in
    // name order.
    EXPECT_EQ(visited, (std::vector<std::string>{"body", "local", "i1", "i2", "c", "n", "ra", "rz"}));
    // A null callback becomes an empty `std::function`, which throws when it is called for the
    // first token. It is not treated as a walk that does nothing.
    EXPECT_THROW(root->forEach(nullptr), std::bad_function_call);
}

TEST(TokenTree, OperationsNeedSharedOwnership) {
    // A token on the stack has no `shared_ptr` owning it, so the operations that need a pointer to
    // the token itself throw. Create tokens with `make_shared` whenever they join a tree or a
    // sequence.
    Token local(Token::FileTag{}, "x.k");
    const TokenPtr child = identifier("c");
    EXPECT_THROW(local.appendChild(child), std::bad_weak_ptr);
    EXPECT_THROW(local.prependChild(child), std::bad_weak_ptr);
    EXPECT_THROW(local.appendNoise(child), std::bad_weak_ptr);
    EXPECT_THROW(local.setRole("colon", child), std::bad_weak_ptr);
    // Linking needs ownership too, because the next token stores a weak pointer back to this one.
    EXPECT_THROW(local.setNext(child), std::bad_weak_ptr);
    EXPECT_THROW(local.transferRolesAndNoise(child), std::bad_weak_ptr);
}

// --- flat sequence ---

// Links the tokens into a sequence and returns them.
std::vector<TokenPtr> chain(std::vector<TokenPtr> tokens) {
    // Written as `i + 1 < size` because `size() - 1` would wrap around to a huge number for an
    // empty vector.
    for (size_t i = 0; i + 1 < tokens.size(); ++i) tokens[i]->setNext(tokens[i + 1]);
    // The links of the sequence are weak, so someone has to keep the tokens alive. Callers either
    // hold this vector or own the tokens through variables of their own.
    return tokens;
}

std::string sequence(const TokenPtr& first) { return compiler::dumpSequence(*first); }

TEST(TokenConstruct, LinksAreWeakAndReplacedOrClearedWhole) {
    const TokenPtr first = identifier("a");
    EXPECT_FALSE(first->construct.hasNode());
    EXPECT_EQ(first->construct.node(), nullptr);
    EXPECT_EQ(first->construct.end(), nullptr);

    const TokenPtr end = identifier("b");
    {
        // The inner block gives the node a short life: its last owner goes away at the closing
        // brace, and the link must not hold it.
        const TokenPtr node = bare(TokenKind::Body);
        first->construct.set(node, end);
        EXPECT_TRUE(first->construct.hasNode());
        EXPECT_EQ(first->construct.node(), node);
        EXPECT_EQ(first->construct.end(), end);
    }
    // The node is not kept alive by the link: once its tree lets it go, the link reads empty.
    EXPECT_FALSE(first->construct.hasNode());
    EXPECT_EQ(first->construct.node(), nullptr);
    // Node and end are separate links, so the end is still readable after the node is gone. Ask
    // `hasNode` before taking the end as part of a living construct.
    EXPECT_EQ(first->construct.end(), end);

    const TokenPtr other = bare(TokenKind::Local);
    // `set` replaces both links together. A null end clears the earlier one, so the end of an old
    // construct cannot remain beside a new node.
    first->construct.set(other, nullptr);
    EXPECT_EQ(first->construct.node(), other);
    EXPECT_EQ(first->construct.end(), nullptr);
    first->construct.reset();
    EXPECT_FALSE(first->construct.hasNode());
    EXPECT_EQ(first->construct.node(), nullptr);
}

TEST(TokenSequence, SetNextLinksBothWays) {
    const auto tokens = chain({identifier("a"), identifier("b")});
    EXPECT_EQ(tokens[0]->next().lock(), tokens[1]);
    EXPECT_EQ(tokens[1]->prevToken.lock(), tokens[0]);
    tokens[1]->setNext(nullptr);
    EXPECT_TRUE(tokens[1]->next().expired());
}

TEST(TokenSequence, FindNextAndPreviousNeverTestTheStart) {
    const auto tokens = chain({identifier("x"), identifier("a"), identifier("x"), identifier("b")});
    // The starting tokens 0 and 2 match this test themselves. Since the search begins at the
    // neighbour, calling `findNext` again from a hit moves on instead of returning the same token.
    const auto isX = [](const TokenPtr& token) { return token->valueText() == "x"; };
    EXPECT_EQ(tokens[0]->findNext(isX), tokens[2]);
    EXPECT_EQ(tokens[2]->findPrevious(isX), tokens[0]);
    EXPECT_EQ(tokens[2]->findNext(isX), nullptr);
    EXPECT_EQ(tokens[0]->findPrevious(isX), nullptr);
}

TEST(TokenSequence, NextSignificantSkipsCommentsAndWhitespaceButNotNewLines) {
    const auto tokens = chain({identifier("a"), match(TokenKind::Whitespace, " "),
                               match(TokenKind::Comment, "// c", U'/'), match(TokenKind::NewLine, "\n"), identifier("b")});
    // Whitespace and comment are passed over, but the newline counts as significant, because it
    // can end a statement. A caller that wants the next token across lines has to skip newlines
    // itself.
    EXPECT_EQ(tokens[0]->nextSignificant(), tokens[3]);
    EXPECT_EQ(tokens[3]->nextSignificant(), tokens[4]);
    EXPECT_EQ(tokens[4]->nextSignificant(), nullptr);
}

// lineEnd: the newline after a token of the sequence; a token outside it (made by the packer)
// stands for its nearest ancestor inside it; nothing when the sequence ends first.
TEST(TokenSequence, LineEndIsTheNextNewLineOfTheTokenOrItsAncestor) {
    const auto tokens = chain({identifier("a"), match(TokenKind::Whitespace, " "), identifier("b"),
                               match(TokenKind::NewLine, "\n"), identifier("c"), match(TokenKind::Comment, "// c", U'/')});
    // `a` holds a packer-made statement token, which holds a second one; `c` holds a third.
    const TokenPtr statement = bare(TokenKind::Local);
    // The packer-made tokens hang in the tree without links in the sequence, so `lineEnd` must
    // climb from them: `inner` goes up to `statement`, then to `a`, and from there forward to the
    // newline at index 3.
    tokens[0]->appendChild(statement);
    const TokenPtr inner = bare(TokenKind::Body);
    statement->appendChild(inner);
    const TokenPtr last = bare(TokenKind::Local);
    tokens[4]->appendChild(last);
    // Neither part of the sequence nor below a token that is, so the climb finds nothing to start
    // from and the result is empty.
    const TokenPtr orphan = bare(TokenKind::Local);
    const struct {
        TokenPtr token;
        TokenPtr end;
    } rows[] = {
        {tokens[0], tokens[3]}, {tokens[2], tokens[3]}, {tokens[3], tokens[3]},  // a newline is its own end
        {statement, tokens[3]}, {inner, tokens[3]},                            // up to `a`, then on
        {tokens[4], nullptr},   {last, nullptr},                                // the sequence ends first
        {orphan, nullptr},      {nullptr, nullptr},
    };
    for (const auto& row : rows) {
        // The last row holds a null token, which `lineEnd` accepts. The failure message has to
        // test for it too, as it would otherwise call `description` on nothing.
        EXPECT_EQ(Token::lineEnd(row.token), row.end) << (row.token ? row.token->description() : "<none>");
    }
}

TEST(TokenTree, FirstChildOfAnEmptyOrChildlessTokenIsEmpty) {
    const TokenPtr parent = bare(TokenKind::Local);
    EXPECT_EQ(Token::firstChild(parent), nullptr);
    // A static function, so it can be asked about a null pointer; a member function could not be
    // called on one.
    EXPECT_EQ(Token::firstChild(nullptr), nullptr);
    const TokenPtr first = identifier("a");
    parent->appendChild(first);
    parent->appendChild(identifier("b"));
    EXPECT_EQ(Token::firstChild(parent), first);
}

TEST(TokenSequence, MarkDisabledSpreadsOverWhitespaceOnly) {
    const auto tokens = chain({match(TokenKind::Comment, "/**/", U'*'), match(TokenKind::Whitespace, " "),
                               identifier("x"), match(TokenKind::Whitespace, " "), match(TokenKind::NewLine, "\n"),
                               match(TokenKind::Comment, "// c", U'/'), match(TokenKind::Whitespace, " ")});
    // The mark spreads both ways from "x" and stops at the first token that is neither whitespace
    // nor a newline. Index 1 behind it and 3 and 4 ahead are disabled, the comments at 0 and 5
    // stop it, and the space at 6 stays out of reach. Here the newline is passed over, unlike in
    // `nextSignificant`.
    tokens[2]->markDisabled();
    std::vector<uint16_t> kinds;
    for (const TokenPtr& token : tokens) kinds.push_back(token->highlightKind);
    EXPECT_EQ(kinds, (std::vector<uint16_t>{HighlightKind::CommentBlock, HighlightKind::Disabled,
                                            HighlightKind::Disabled, HighlightKind::Disabled, HighlightKind::Disabled,
                                            HighlightKind::CommentLine, HighlightKind::Whitespace}));
}

// --- swaps ---

TEST(TokenSwap, NeighboursChangePlacesAndKeepTheContentOrder) {
    const TokenPtr before = identifier("before");
    const TokenPtr a = identifier("A");
    const TokenPtr b = match(TokenKind::Operator, "+");
    const TokenPtr after = identifier("after");
    chain({before, a, b, after});
    // The objects trade places as well as contents, so the sequence still reads the same. What
    // changes is which object stands where: a pointer kept to `a` now shows the "+", one place
    // further on.
    a->swapContents(b, false);
    // Object B now stands first holding A's content, object A second holding B's.
    EXPECT_EQ(before->nextToken.lock(), b);
    EXPECT_EQ(b->nextToken.lock(), a);
    EXPECT_EQ(a->nextToken.lock(), after);
    EXPECT_EQ(after->prevToken.lock(), a);
    // The two are neighbours, so exchanging their links field by field would leave each pointing
    // at itself. The links between the pair have to be turned round, as these two checks show.
    EXPECT_EQ(a->prevToken.lock(), b);
    EXPECT_EQ(b->prevToken.lock(), before);
    EXPECT_EQ(sequence(before),
              R"((identifier "before") (identifier "A") (operator "+") (identifier "after"))");
    EXPECT_EQ(a->kind, TokenKind::Operator);
    EXPECT_EQ(a->id, OperatorId::Plus);
    EXPECT_EQ(b->valueText(), "A");
}

TEST(TokenSwap, NeighboursInTheOtherOrder) {
    const TokenPtr b = identifier("B");
    const TokenPtr a = identifier("A");
    chain({b, a});
    // The same case called on the second token of the pair. No token stands outside the pair, so
    // the outer links must end up empty and not refer to one of the two.
    a->swapContents(b, false);
    EXPECT_EQ(a->nextToken.lock(), b);
    EXPECT_TRUE(a->prevToken.expired());
    EXPECT_TRUE(b->nextToken.expired());
    EXPECT_EQ(sequence(a), R"((identifier "B") (identifier "A"))");
}

TEST(TokenSwap, DistantTokensExchangePlacesAndKeepTheirParents) {
    const TokenPtr p = identifier("p");
    const TokenPtr a = identifier("A");
    const TokenPtr mid = identifier("mid");
    const TokenPtr b = match(TokenKind::IntegralLiteral, "7");
    chain({p, a, mid, b});
    const TokenPtr treeA = bare(TokenKind::Body);
    const TokenPtr treeB = bare(TokenKind::Local);
    treeA->appendChild(a);
    treeB->appendChild(b);
    const TokenPtr node = bare(TokenKind::Body);
    a->construct.set(node, nullptr);
    a->swapContents(b, false);
    EXPECT_EQ(sequence(p), R"((identifier "p") (identifier "A") (identifier "mid") (integral 7))");
    EXPECT_EQ(p->nextToken.lock(), b);
    EXPECT_EQ(mid->nextToken.lock(), a);
    // Tree places stay with the objects while contents move. `treeA` still holds object `a`, but
    // that object now carries the 7, so the tree reads differently although no child list changed.
    EXPECT_EQ(a->parent.lock(), treeA);
    EXPECT_EQ(b->parent.lock(), treeB);
    EXPECT_EQ(dump(treeA), "(body @synthetic (integral 7))");
    // The construct link travels with the content, unlike the parent link: it describes what
    // starts at this lexeme, so it goes to the object that now holds that lexeme.
    EXPECT_EQ(b->construct.node(), node);
    EXPECT_FALSE(a->construct.hasNode());
}

TEST(TokenSwap, IdsFollowTheirKinds) {
    const TokenPtr keyword = identifier("loop");
    const TokenPtr name = identifier("n");
    name->id = 99;  // meaningless for an identifier, and so not moved
    // An id is handed over when the kind it belongs to gives it a meaning. The keyword's id moves
    // to `name`, while the 99 is dropped and does not reach `keyword`. Read an id after a swap
    // with its kind in view.
    keyword->swapContents(name, false);
    EXPECT_EQ(keyword->kind, TokenKind::Identifier);
    EXPECT_EQ(keyword->id, KeywordId::Loop);  // left as it was: the identifier's id has no meaning
    EXPECT_EQ(name->kind, TokenKind::Keyword);
    EXPECT_EQ(name->id, KeywordId::Loop);
}

TEST(TokenSwap, WithSubtreesMovesChildrenRolesAndNoise) {
    const TokenPtr a = bare(TokenKind::Body);
    const TokenPtr b = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::Call, TokenPtr());
    const TokenPtr child = identifier("f");
    b->appendChild(child);
    b->setRole("left-paren", match(TokenKind::Operator, "("));
    a->appendNoise(match(TokenKind::Whitespace, " "));
    // With `true` the subtrees follow the content: children, roles and noise change owners, and
    // their parent links are set to the new owner, as checked below. Objects `a` and `b` keep
    // their own places in the tree.
    a->swapContents(b, true);
    EXPECT_EQ(dump(a), R"((operator "call" @synthetic (identifier "f") left-paren=(operator "(")))");
    EXPECT_EQ(dump(b), R"((body @synthetic ~(ws " ")))");
    EXPECT_EQ(child->parent.lock(), a);
    EXPECT_EQ(b->noise.front()->parent.lock(), b);
    // Without subtrees the lists stay.
    a->swapContents(b, false);
    // The content has gone back but the lists have not, so the body now holds the child and role
    // that came with the call. Use `false` when the subtree belongs to the place and not to the
    // content.
    EXPECT_EQ(dump(a), R"((body @synthetic (identifier "f") left-paren=(operator "(")))");
}

TEST(TokenSwap, KeepAsNoiseAndKeepAsRole) {
    const TokenPtr root = bare(TokenKind::Body);
    const TokenPtr source = match(TokenKind::CompileTimeConstant, "#line");
    root->appendChild(source);
    const TokenPtr literal = std::make_shared<Token>(Token::LiteralTag{}, int64_t(12), source);
    // The object `source` stays in the root's child list and takes on the literal's content, while
    // the object `literal` receives "#line" and is attached below as the role. The place in the
    // tree is thus rewritten without touching the parent, and the original remains reachable.
    source->swapAndKeepAsRole("original", literal, false);
    EXPECT_EQ(dump(root), R"((body @synthetic (integral 12:i64 @synthetic original=(constant "#line"))))");
    EXPECT_EQ(literal->parent.lock(), source);

    const TokenPtr root2 = bare(TokenKind::Body);
    const TokenPtr word = identifier("w");
    root2->appendChild(word);
    // The temporary token is kept alive by the noise list it lands in. It was built with `word` as
    // its model before the swap, so the position it took was still that of the original word.
    word->swapAndKeepAsNoise(std::make_shared<Token>(Token::IdentifierTag{}, "made", word), false);
    EXPECT_EQ(dump(root2), R"((body @synthetic (identifier "made" @synthetic ~(identifier "w"))))");
}

TEST(TokenSwap, WithItselfChangesNothing) {
    const auto tokens = chain({identifier("a"), identifier("b")});
    // Asked with subtrees, the stricter case: moving lists or relinking neighbours between a token
    // and itself could lose them, so the call has to leave the token as it is.
    tokens[0]->swapContents(tokens[0], true);
    EXPECT_EQ(sequence(tokens[0]), R"((identifier "a") (identifier "b"))");
}

// --- position queries ---

TEST(TokenPositions, FirstTokenOfASyntheticCallIsItsName) {
    const TokenPtr call = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::Call, TokenPtr());
    const TokenPtr name = at(TokenKind::Identifier, "f", 3, 5);
    const TokenPtr arguments = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::Arguments, TokenPtr());
    const TokenPtr paren = at(TokenKind::Operator, "(", 3, 9);
    const TokenPtr value = at(TokenKind::IntegralLiteral, "10", 3, 10);
    arguments->appendChild(value);
    // The parenthesis is a role and not a child, so the search for the first and last token has to
    // cover roles as well.
    arguments->setRole("left-paren", paren);
    call->appendChild(name);
    call->appendChild(arguments);
    // The call is synthetic and no candidate itself. Of the tokens below it, the name at 3:5 comes
    // before the parenthesis at 3:9 and the value at 3:10, so the name is first and the value
    // last.
    EXPECT_EQ(call->firstToken(), name);
    EXPECT_EQ(call->lastToken(), value);
    EXPECT_EQ(arguments->firstToken(), paren);
    // `realToken` takes the first real token it meets on its walk and does not compare positions.
    // A token that is real already answers with itself.
    EXPECT_EQ(call->realToken(), name);
    EXPECT_EQ(name->realToken(), name);
}

TEST(TokenPositions, EarlierLinesWinAndTiesKeepTheFirstMet) {
    const TokenPtr node = bare(TokenKind::Body);
    const TokenPtr late = at(TokenKind::Identifier, "late", 4, 1);
    const TokenPtr early = at(TokenKind::Identifier, "early", 2, 9);
    // Same place as `early`, but met later, because noise is searched after children. An equal
    // position does not displace the token found first.
    const TokenPtr tie = at(TokenKind::Identifier, "other", 2, 9);
    const TokenPtr wide = at(TokenKind::Identifier, "wide_word", 4, 1);
    node->appendChild(late);
    node->appendChild(early);
    node->appendNoise(tie);
    node->appendNoise(wide);
    EXPECT_EQ(node->firstToken(), early);
    // The same line and start: the one that ends later wins.
    EXPECT_EQ(node->lastToken(), wide);
}

TEST(TokenPositions, FileTokensAndSyntheticTokensAreNeverChosen) {
    const TokenPtr node = bare(TokenKind::Body);
    const TokenPtr file = std::make_shared<Token>(Token::FileTag{}, "x.k");
    // This token is real and has a position, yet it stays hidden: the search does not go below a
    // file token, so positions of another file are not compared with those of this one.
    file->appendChild(at(TokenKind::Identifier, "inFile", 1, 1));
    node->appendChild(file);
    EXPECT_EQ(node->firstToken(), nullptr);
    EXPECT_EQ(node->lastToken(), nullptr);
    EXPECT_EQ(bare(TokenKind::Local)->realToken(), nullptr);
    // realToken looks at children, then noise, then roles.
    const TokenPtr inNoise = at(TokenKind::Identifier, "noise", 1, 1);
    const TokenPtr inRole = at(TokenKind::Identifier, "role", 1, 1);
    const TokenPtr holder = bare(TokenKind::Body);
    // The role is set before the noise and both stand at 1:1, so finding the noise shows that
    // neither call order nor position decides, but the fixed order of the walk.
    holder->setRole("colon", inRole);
    holder->appendNoise(inNoise);
    EXPECT_EQ(holder->realToken(), inNoise);
}

}  // namespace
