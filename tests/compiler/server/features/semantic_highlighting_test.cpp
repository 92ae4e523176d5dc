// The lines of the semantic highlighting notification, built from a flat token sequence.
#include "compiler/server/features/semantic_highlighting.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/param_name.h"
#include "compiler/server/analysis/highlight_table.h"
#include "compiler/token.h"
#include "support/json/json_test_support.h"

namespace {

using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;

// One token to build, in the terms an editor shows. The line and column count from 1, while the
// expected pieces count from 0, so column 3 here comes out as 2. The column must be at least 1,
// since the token's blank prefix has column - 1 characters.
struct Lexeme {
    uint32_t kind;
    std::string text;
    uint64_t line;
    uint64_t column;  // from 1, after an ASCII prefix
    // Ends up as the last two bytes of the token's piece: 19 is written as 00 13.
    uint16_t highlight;
    char32_t marker = 0;
};

struct Line {
    int32_t line;
    // The pieces of one line are joined before encoding, so two pieces give one text of 16 bytes
    // with a single padding at its end.
    std::string base64;  // 8 big-endian bytes per piece: column from 0, UTF-16 length, highlight kind
    bool operator==(const Line&) const = default;
};

// Lets GoogleTest print a readable line and its Base64 text when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Line& line) { return out << line.line << ":" << line.base64; }

struct HighlightRow {
    const char* name;
    std::vector<Lexeme> lexemes;
    std::vector<Line> expected;
};

// The file token followed by the lexemes in the flat sequence; keeps every token alive.
std::vector<TokenPtr> sequence(const std::vector<Lexeme>& lexemes) {
    std::vector<TokenPtr> tokens{std::make_shared<Token>(Token::FileTag{}, "/a.k")};
    for (const Lexeme& lexeme : lexemes) {
        // Blanks stand in for the text before the lexeme. For "cd" at column 3 the buffer is two
        // blanks and "cd", the token spans bytes 2 to 4, and both places passed as column - 1 are
        // 2.
        const std::string buffer = std::string(lexeme.column - 1, ' ') + lexeme.text;
        auto token = std::make_shared<Token>(lexeme.kind, buffer.data(), buffer.data() + lexeme.column - 1,
                                             buffer.data() + buffer.size(), lexeme.line, lexeme.column - 1,
                                             lexeme.column - 1, lexeme.marker, "/a.k");
        token->setHighlightKind(lexeme.highlight);
        // Links from the previous token, at first the file token, so this has to come before the
        // push; after it, back() would be the new token itself.
        tokens.back()->setNext(token);
        tokens.push_back(token);
    }
    return tokens;
}

class Highlighting : public ::testing::TestWithParam<HighlightRow> {};

TEST_P(Highlighting, EncodesEveryPieceByLine) {
    // Held for the whole test because the function under test gets only the first token and
    // reaches the others through their links.
    const std::vector<TokenPtr> tokens = sequence(GetParam().lexemes);
    std::vector<Line> lines;
    // The table is default-constructed, so the kinds expected in the rows are those set on the
    // tokens themselves.
    for (const auto& entry : compiler::highlightingLines(*tokens.front(), compiler::HighlightTable()))
        lines.push_back({entry.line, entry.semanticHighlightingTokens.toStdString()});
    EXPECT_EQ(lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, Highlighting,
    ::testing::Values(
        // 00 00 00 00 | 00 03 | 00 02
        HighlightRow{"OneToken", {{TokenKind::Identifier, "abc", 1, 1, 2}}, {{0, "AAAAAAADAAI="}}},
        HighlightRow{"TwoTokensShareALine",
                     {{TokenKind::Identifier, "ab", 1, 1, 1}, {TokenKind::Identifier, "cd", 1, 3, 4}},
                     {{0, "AAAAAAACAAEAAAACAAIABA=="}}},
        HighlightRow{"LinesWithoutTokensGetNoEntry",
                     {{TokenKind::Identifier, "a", 1, 1, 1}, {TokenKind::Identifier, "b", 3, 2, 2}},
                     {{0, "AAAAAAABAAE="}, {2, "AAAAAQABAAI="}}},
        HighlightRow{"ATokenOverThreeLinesGivesThreePieces",
                     {{TokenKind::Comment, "/* a\nbc\n*/", 2, 3, 6, U'*'}},
                     {{1, "AAAAAgAEAAY="}, {2, "AAAAAAACAAY="}, {3, "AAAAAAACAAY="}}},
        // No piece covers a line break: an inactive branch marks its line breaks disabled (19)
        // too, and a line continuation keeps only its backslash.
        HighlightRow{"LineBreaksGiveNoPieces",
                     {{TokenKind::Identifier, "x", 1, 1, 19},
                      {TokenKind::NewLine, "\n", 1, 2, 19},
                      {TokenKind::Identifier, "y", 2, 1, 19},
                      {TokenKind::NewLine, "\r\n", 2, 2, 19}},
                     {{0, "AAAAAAABABM="}, {1, "AAAAAAABABM="}}},
        HighlightRow{"ALineContinuationGivesItsBackslash",
                     {{TokenKind::Identifier, "x", 1, 1, 19}, {TokenKind::Whitespace, "\\\n", 1, 3, 19}},
                     {{0, "AAAAAAABABMAAAACAAEAEw=="}}},
        HighlightRow{"ZeroLengthTokensAreSkipped",
                     {{TokenKind::Whitespace, "", 1, 1, 3}, {TokenKind::Identifier, "x", 2, 5, 3}},
                     {{1, "AAAABAABAAM="}}}),
    testing_support::NameBy(&HighlightRow::name));

TEST(HighlightingParams, CarryTheUriAndVersionZero) {
    const std::vector<TokenPtr> tokens = sequence({{TokenKind::Identifier, "abc", 1, 1, 2}});
    // The URI has to come back exactly as given, with its %20 still encoded.
    const auto params =
        compiler::semanticHighlighting("file:///d/a%20b.k", tokens.front().get(), compiler::HighlightTable());
    const core::Var written = support::JSON::toJSON(params);
    // The notification predates the protocol's meta model, so its shape is checked as text.
    EXPECT_EQ(testing_support::text(written),
              testing_support::text(testing_support::json(
                  R"({"textDocument":{"uri":"file:///d/a%20b.k","version":0},)"
                  R"("lines":[{"line":0,"semanticHighlightingTokens":"AAAAAAADAAI="}]})")));

    // A null file token is valid input and gives an empty list of lines.
    EXPECT_TRUE(compiler::semanticHighlighting("file:///d/a.k", nullptr, compiler::HighlightTable()).lines.empty());
}

}  // namespace
