// Protocol positions, ranges and text edits of tokens: one-based to zero-based without wrapping,
// the end of a token on its line, after its last line piece, or at the next line's start; the
// range of a whole subtree, and the range in the form each kind of client reads.
#include "support/json/text_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/param_name.h"
#include "compiler/parse_file.h"
#include "compiler/tokenizer.h"

namespace {

using compiler::TokenPtr;
using support::JSON::LSP::Position;
using support::JSON::LSP::Range;

std::string describe(const Range& range) {
    return std::to_string(range.start.line) + ":" + std::to_string(range.start.character) + "-" +
           std::to_string(range.end.line) + ":" + std::to_string(range.end.character);
}

struct TokenRangeRow {
    const char* name;
    std::string text;
    std::string lexeme;  // the first token whose source text begins with this
    const char* range;
};

const std::vector<TokenRangeRow> kTokenRanges = {
    {"identifier", "abc = 1\n", "abc", "0:0-0:3"},
    {"non_bmp_counts_two", "x = \"a😀b\"\n", "\"", "0:4-0:10"},
    {"after_non_bmp", "x = \"😀\" + abc\n", "abc", "0:11-0:14"},
    {"spans_lines", "\n\n    /* one\ntwo\nfour */ x = 1\n", "/*", "2:4-4:7"},
    {"string_over_three_lines", "\n\nx = \"ab\ncd\nefg\"\n", "\"", "2:4-4:4"},
    {"spans_crlf_lines", "/* a\r\nbc */ x = 1\r\n", "/*", "0:0-1:5"},
    {"newline_ends_at_next_line", "a = 1\nb = 2\nc = 3\nd = 4\ne = 5\nf = 6\ng = 7\n", "\n", "0:5-1:0"},
    {"continuation_ends_at_next_line", "x = 1 + \\\n    2\n", "\\", "0:8-1:0"},
};

class TokenRange : public testing::TestWithParam<TokenRangeRow> {};

TEST_P(TokenRange, CoversTheTokensText) {
    const TokenRangeRow& row = GetParam();
    const TokenPtr file = compiler::tokenizeFile("r.k", row.text);
    ASSERT_TRUE(file);
    TokenPtr token = file->next().lock();
    while (token && token->sourceText.rfind(row.lexeme, 0) != 0) token = token->next().lock();
    ASSERT_TRUE(token) << row.lexeme;
    EXPECT_EQ(describe(compiler::rangeOfToken(token, false)), row.range);
    EXPECT_EQ(describe(compiler::TextEdit::removeToken(token).range), row.range);
    const auto replaced = compiler::TextEdit::replaceToken(token, "z");
    EXPECT_EQ(describe(replaced.range), row.range);
    EXPECT_EQ(replaced.newText.toStdString(), "z");
    const auto inserted = compiler::TextEdit::insertBefore(token, "y");
    EXPECT_EQ(inserted.range.start, compiler::rangeOfToken(token, false).start);
    EXPECT_EQ(inserted.range.end, inserted.range.start);
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenRange, testing::ValuesIn(kTokenRanges),
                         testing_support::NameBy(&TokenRangeRow::name));

TEST(TokenRange, LineEndingTokensEndAtTheNextLinesStart) {
    // A newline token and a line continuation (whitespace that begins with a backslash), both on
    // line 7.
    for (const std::string text : {"a = 1\n\n\n\n\n\nb = 2\n", "a = 1\n\n\n\n\n\nb = 2 + \\\n  3\n"}) {
        const TokenPtr file = compiler::tokenizeFile("r.k", text);
        ASSERT_TRUE(file);
        size_t found = 0;
        for (TokenPtr token = file->next().lock(); token; token = token->next().lock()) {
            if (token->position.line() != 7) continue;
            const bool continuation =
                token->kind == compiler::TokenKind::Whitespace && token->sourceText.rfind("\\", 0) == 0;
            if (token->kind != compiler::TokenKind::NewLine && !continuation) continue;
            EXPECT_EQ(compiler::positionOfToken(token, true), (Position{7, 0})) << token->sourceText;
            ++found;
        }
        EXPECT_EQ(found, 1u) << text;
    }
}

TEST(TokenRange, OneBasedNumbers) {
    EXPECT_EQ(describe(compiler::Range::fromOneBased(1, 1, 1, 1)), "0:0-0:0");
    EXPECT_EQ(describe(compiler::Range::fromOneBased(0, 0, 0, 0)), "0:0-0:0");
    EXPECT_EQ(describe(compiler::Range::fromOneBased(3, 5, 4, 9)), "2:4-3:8");
    EXPECT_EQ(describe(compiler::Range::fromOneBased(0x100000002ull, 2, 2, 2)), "1:1-1:1");
    const auto edit = compiler::TextEdit::fromOneBased(2, 3, 2, 7, "t");
    EXPECT_EQ(describe(edit.range), "1:2-1:6");
    EXPECT_EQ(edit.newText.toStdString(), "t");
    EXPECT_EQ(describe(compiler::TextEdit::atPosition(Position{4, 10}, 12, "x").range), "4:10-4:22");
    EXPECT_EQ(describe(compiler::TextEdit::atPosition(Position{4, 10}, 0, "x").range), "4:10-4:10");
    const Range range{{1, 2}, {0, 1}};
    EXPECT_EQ(compiler::TextEdit::forRange(range, "r").range, range);
}

// The first token of the flat sequence whose source text is `lexeme`.
TokenPtr findLexeme(const TokenPtr& file, const std::string& lexeme) {
    for (TokenPtr token = file->next().lock(); token; token = token->next().lock())
        if (token->sourceText == lexeme) return token;
    return nullptr;
}

struct SubtreeRow {
    const char* name;
    std::string text;
    std::string lexeme;
    const char* token;    // the range of the token alone
    const char* subtree;  // the range of its subtree
};

const std::vector<SubtreeRow> kSubtrees = {
    // From the keyword to the end of `end` at the end of the text; the body lies between.
    {"method_to_its_end", "method m(int32 a)\n    int32 b = a\nend", "method", "0:0-0:6", "0:0-2:3"},
    // The line break after `end` belongs to the statement: the range ends at the next line's start.
    {"method_with_its_line_break", "method m(int32 a)\n    int32 b = a\nend\nx = 1\n", "method", "0:0-0:6",
     "0:0-3:0"},
    {"define_block", "\ndefine object Ball\n    property int32 size = 0\nend", "define", "1:0-1:6", "1:0-3:3"},
    {"expression_from_its_first_operand", "x = 1 + 2 * 3\n", "=", "0:2-0:3", "0:0-0:13"},
    // A token without children is its own subtree.
    {"leaf", "x = abc\n", "abc", "0:4-0:7", "0:4-0:7"},
};

class SubtreeRange : public testing::TestWithParam<SubtreeRow> {};

TEST_P(SubtreeRange, RunsFromTheFirstTokenToTheEndOfTheLast) {
    const SubtreeRow& row = GetParam();
    const TokenPtr file = compiler::parseFile("s.k", row.text);
    ASSERT_TRUE(file);
    const TokenPtr token = findLexeme(file, row.lexeme);
    ASSERT_TRUE(token) << row.lexeme;
    EXPECT_EQ(describe(compiler::rangeOfToken(token, false)), row.token);
    EXPECT_EQ(describe(compiler::rangeOfToken(token, true)), row.subtree);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubtreeRange, testing::ValuesIn(kSubtrees),
                         testing_support::NameBy(&SubtreeRow::name));

TEST(SubtreeRange, SyntheticTokensStandAsideForTheTokenItself) {
    const TokenPtr file = compiler::tokenizeFile("s.k", "\n  abc = 1\n");
    ASSERT_TRUE(file);
    const TokenPtr model = findLexeme(file, "abc");
    ASSERT_TRUE(model);
    using compiler::Token;
    // A synthetic token with only synthetic tokens below it: both ends fall back to the token.
    const auto keyword = std::make_shared<Token>(Token::KeywordTag{}, compiler::KeywordId::Return, model);
    keyword->appendChild(std::make_shared<Token>(Token::IdentifierTag{}, "made", model));
    keyword->setRole("end", std::make_shared<Token>(Token::KeywordTag{}, compiler::KeywordId::End, model));
    ASSERT_FALSE(keyword->firstToken());
    ASSERT_FALSE(keyword->lastToken());
    EXPECT_EQ(compiler::rangeOfToken(keyword, true), compiler::rangeOfToken(keyword, false));
    // A synthetic token above a real one takes the real token's place at both ends.
    const auto holder = std::make_shared<Token>(Token::BareTag{}, compiler::TokenKind::Body, TokenPtr());
    holder->appendChild(model);
    EXPECT_EQ(describe(compiler::rangeOfToken(holder, false)), "0:0-0:0");
    EXPECT_EQ(describe(compiler::rangeOfToken(holder, true)), "1:2-1:5");
}

struct ClientRow {
    const char* name;
    uint32_t clientKind;
    std::string lexeme;  // the token at byte offset 120
    const char* range;
};

const std::vector<ClientRow> kClientRanges = {
    {"visual_studio_code", 1, "hello", "20:0-20:5"},
    {"other_client_offsets", 0, "hello", "4294967295:120-4294967295:125"},
    // The end adds UTF-16 units to the byte offset: 6 bytes, 4 units.
    {"other_client_utf16_length", 0, "\"😀\"", "4294967295:120-4294967295:124"},
    {"unknown_kind_zeros", 2, "hello", "0:0-0:0"},
};

class ClientRange : public testing::TestWithParam<ClientRow> {};

TEST_P(ClientRange, HasTheFormOfTheClientKind) {
    const ClientRow& row = GetParam();
    std::string text;
    for (int line = 0; line < 20; ++line) text += "x = 1\n";  // 120 bytes
    text += row.lexeme + " = 2\n";
    const TokenPtr file = compiler::tokenizeFile("c.k", text);
    ASSERT_TRUE(file);
    const TokenPtr token = findLexeme(file, row.lexeme);
    ASSERT_TRUE(token);
    ASSERT_EQ(token->position.byteOffset(), 120u);
    EXPECT_EQ(describe(compiler::rangeForClient(row.clientKind, token)), row.range);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientRange, testing::ValuesIn(kClientRanges),
                         testing_support::NameBy(&ClientRow::name));

}  // namespace
