// Protocol positions, ranges and text edits of tokens: one-based to zero-based without wrapping,
// the end of a token on its line, after its last line piece, or at the next line's start.
#include "compiler/server/provider/text_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tokenizer.h"

namespace {

using compiler::TokenPtr;
using support::JSON::LSP::Position;
using support::JSON::LSP::Range;

// Checks how token positions become protocol ranges and text edits. Ranges are turned into
// "line:character-line:character" text, so a table row can state its expectation as a string and a
// failure prints readably. The parameterized test tokenizes each row's text, finds one token and
// holds the plain range and the edits built from it to the same expectation; the plain tests cover
// line endings and raw number conversion.
std::string describe(const Range& range) {
    return std::to_string(range.start.line) + ":" + std::to_string(range.start.character) + "-" +
           std::to_string(range.end.line) + ":" + std::to_string(range.end.character);
}

struct TokenRangeRow {
    const char* name;
    std::string text;
    std::string lexeme;  // the first token whose source text begins with this
    // Expected range in the form describe() gives: zero-based, end exclusive, in UTF-16 units. In
    // non_bmp_counts_two the literal starts at 4 and takes 2 quotes + 2 letters + 2 units for the
    // emoji = 6, so it ends at 10.
    const char* range;
};

const std::vector<TokenRangeRow> kTokenRanges = {
    {"identifier", "abc = 1\n", "abc", "0:0-0:3"},
    {"non_bmp_counts_two", "x = \"a😀b\"\n", "\"", "0:4-0:10"},
    {"after_non_bmp", "x = \"😀\" + abc\n", "abc", "0:11-0:14"},
    {"spans_lines", "\n\n    /* one\ntwo\nfour */ x = 1\n", "/*", "2:4-4:7"},
    {"spans_crlf_lines", "/* a\r\nbc */ x = 1\r\n", "/*", "0:0-1:5"},
    {"newline_ends_at_next_line", "a = 1\nb = 2\nc = 3\nd = 4\ne = 5\nf = 6\ng = 7\n", "\n", "0:5-1:0"},
};

class TokenRange : public testing::TestWithParam<TokenRangeRow> {};

TEST_P(TokenRange, CoversTheTokensText) {
    const TokenRangeRow& row = GetParam();
    const TokenPtr file = compiler::tokenizeFile("r.k", row.text);
    ASSERT_TRUE(file);
    // The file token heads the chain, so the search starts at its successor. The first prefix
    // match wins, which is why a lone quote is enough to find a whole string literal.
    TokenPtr token = file->next().lock();
    while (token && token->sourceText.rfind(row.lexeme, 0) != 0) token = token->next().lock();
    ASSERT_TRUE(token) << row.lexeme;
    EXPECT_EQ(describe(compiler::rangeOfToken(token)), row.range);
    EXPECT_EQ(describe(compiler::TextEdit::removeToken(token).range), row.range);
    const auto replaced = compiler::TextEdit::replaceToken(token, "z");
    EXPECT_EQ(describe(replaced.range), row.range);
    EXPECT_EQ(replaced.newText.toStdString(), "z");
    // An insertion is an empty range at the token's start, so no existing text is replaced.
    const auto inserted = compiler::TextEdit::insertBefore(token, "y");
    EXPECT_EQ(inserted.range.start, compiler::rangeOfToken(token).start);
    EXPECT_EQ(inserted.range.end, inserted.range.start);
}

// Row names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TokenRange, testing::ValuesIn(kTokenRanges),
                         [](const testing::TestParamInfo<TokenRangeRow>& info) { return std::string(info.param.name); });

TEST(TokenRange, LineEndingTokensEndAtTheNextLinesStart) {
    const TokenPtr file = compiler::tokenizeFile("r.k", "a = 1\n\n\n\n\n\nb = 2\n");
    ASSERT_TRUE(file);
    for (TokenPtr token = file->next().lock(); token; token = token->next().lock()) {
        if (token->kind != compiler::TokenKind::NewLine || token->position.line != 7) continue;
        EXPECT_EQ(compiler::positionOfToken(token, true), (Position{7, 0}));
        return;
    }
    // Reached only if no token matched, so the test cannot pass without checking anything.
    ADD_FAILURE() << "no newline token on line 7";
}

TEST(TokenRange, OneBasedNumbers) {
    EXPECT_EQ(describe(compiler::Range::fromOneBased(1, 1, 1, 1)), "0:0-0:0");
    // Zero stays zero instead of wrapping to the largest unsigned value.
    EXPECT_EQ(describe(compiler::Range::fromOneBased(0, 0, 0, 0)), "0:0-0:0");
    EXPECT_EQ(describe(compiler::Range::fromOneBased(3, 5, 4, 9)), "2:4-3:8");
    // Only the low 32 bits of the line count: 0x100000002 becomes 2, then 1 zero-based.
    EXPECT_EQ(describe(compiler::Range::fromOneBased(0x100000002ull, 2, 2, 2)), "1:1-1:1");
    const auto edit = compiler::TextEdit::fromOneBased(2, 3, 2, 7, "t");
    EXPECT_EQ(describe(edit.range), "1:2-1:6");
    EXPECT_EQ(edit.newText.toStdString(), "t");
    EXPECT_EQ(describe(compiler::TextEdit::atPosition(Position{4, 10}, 12, "x").range), "4:10-4:22");
    EXPECT_EQ(describe(compiler::TextEdit::atPosition(Position{4, 10}, 0, "x").range), "4:10-4:10");
    // The start lies after the end on purpose: forRange keeps the range as given, without
    // reordering it.
    const Range range{{1, 2}, {0, 1}};
    EXPECT_EQ(compiler::TextEdit::forRange(range, "r").range, range);
}

}  // namespace
