// compiler::PositionIndex, filled from hand-made flat chains: which token each place keeps, the
// lookups at a position, and a comparison with the ordered maps per line that the tables were
// before, over many random chains. How edits taken in place move the tables is tested with the
// edits (in_place_edits_test.cpp), against the tables of a fresh parse.
#include "compiler/server/analysis/position_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/parse_file.h"
#include "compiler/token.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::PositionIndex;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;

// A lexeme of a hand-made chain: its name (kept as its source text), line and column.
struct Lexeme {
    std::string name;
    uint32_t line;
    uint32_t column;
    uint32_t kind = TokenKind::Identifier;
};

// A file token (line 0, column 0) followed by the lexemes in the order given, linked by `next`.
// The chain links weakly: the returned tokens keep it alive.
std::vector<TokenPtr> chainOf(const std::vector<Lexeme>& lexemes) {
    std::vector<TokenPtr> tokens{std::make_shared<Token>(Token::FileTag{}, "main.k")};
    tokens.front()->sourceText = "file";
    for (const Lexeme& lexeme : lexemes) {
        auto token = std::make_shared<Token>(Token::BareTag{}, lexeme.kind, nullptr);
        token->sourceText = lexeme.name;
        token->position.setLine(lexeme.line);
        token->position.column = lexeme.column;
        token->position.utf16Length = 1;
        tokens.back()->setNext(token);
        tokens.push_back(token);
    }
    return tokens;
}

// "line:column name" per entry, comma-separated, in the index's order.
std::string described(const PositionIndex& index) {
    std::ostringstream out;
    for (const PositionIndex::Placed& entry : index.entries()) {
        if (out.tellp() > 0) out << ", ";
        out << entry.line << ":" << entry.column << " " << entry.token->sourceText;
    }
    return out.str();
}

std::string nameOf(const PositionIndex::Entry* entry) {
    return entry ? entry->token->sourceText : "none";
}

struct FillCase {
    const char* name;
    std::vector<Lexeme> chain;
    const char* significant;
    const char* all;
};

TEST(PositionIndexFill, FilesEachPlaceOnceInLineAndColumnOrder) {
    const uint32_t comment = TokenKind::Comment;
    const uint32_t blank = TokenKind::Whitespace;
    const FillCase cases[] = {
        {"an ascending chain", {{"a", 1, 1}, {"b", 1, 3}, {"c", 2, 1}}, "0:0 file, 1:1 a, 1:3 b, 2:1 c",
         "0:0 file, 1:1 a, 1:3 b, 2:1 c"},
        {"comments and blanks only among all tokens",
         {{"a", 1, 1}, {"s", 1, 2, blank}, {"b", 1, 3}, {"k", 1, 5, comment}, {"n", 1, 9, TokenKind::NewLine}},
         "0:0 file, 1:1 a, 1:3 b, 1:9 n", "0:0 file, 1:1 a, 1:2 s, 1:3 b, 1:5 k, 1:9 n"},
        {"a later filing at a shared place wins", {{"a", 1, 1}, {"b", 1, 1}, {"c", 1, 4}},
         "0:0 file, 1:1 b, 1:4 c", "0:0 file, 1:1 b, 1:4 c"},
        {"a later filing wins after a step back", {{"a", 1, 1}, {"c", 1, 4}, {"b", 1, 1}, {"d", 2, 1}, {"e", 1, 4}},
         "0:0 file, 1:1 b, 1:4 e, 2:1 d", "0:0 file, 1:1 b, 1:4 e, 2:1 d"},
        {"a comment at a significant token's place replaces it among all only",
         {{"a", 1, 1}, {"k", 1, 1, comment}}, "0:0 file, 1:1 a", "0:0 file, 1:1 k"},
        {"an out-of-order chain", {{"c", 3, 2}, {"a", 1, 5}, {"d", 3, 1}, {"b", 2, 7}, {"e", 1, 2}},
         "0:0 file, 1:2 e, 1:5 a, 2:7 b, 3:1 d, 3:2 c", "0:0 file, 1:2 e, 1:5 a, 2:7 b, 3:1 d, 3:2 c"},
        {"a file without lexemes", {}, "0:0 file", "0:0 file"},
    };
    for (const FillCase& row : cases) {
        const std::vector<TokenPtr> tokens = chainOf(row.chain);
        PositionIndex significant;
        PositionIndex all;
        PositionIndex::fill(tokens.front(), significant, all);
        EXPECT_EQ(described(significant), row.significant) << row.name;
        EXPECT_EQ(described(all), row.all) << row.name;
    }
}

// A shutdown stops the fill of a large file's tables, as it stops the parse: nothing will read
// them, and the exit waits for no walk over the file's tree.
TEST(PositionIndexFill, AFillStopsWithThePoolsWork) {
    std::string text;
    for (size_t line = 0; line < 20000; ++line) text += "x" + std::to_string(line % 97) + " = 1 + 2\n";
    const TokenPtr file = compiler::parseFile("s.k", text);
    ASSERT_TRUE(file);
    PositionIndex significant, all;
    PositionIndex::fill(file, significant, all);
    EXPECT_GT(all.size(), 20000u);
    support::ThreadPoolManager pool;
    pool.requestStop();
    PositionIndex::fill(file, significant, all);
    EXPECT_TRUE(significant.empty());
    EXPECT_TRUE(all.empty());
}

TEST(PositionIndexFill, ARefillDropsWhatTheIndexHeldAndTheIndexKeepsItsTokens) {
    PositionIndex significant;
    PositionIndex all;
    PositionIndex::fill(chainOf({{"old", 4, 4}})[0], significant, all);
    // The chain's own references are gone: the index holds its tokens alive.
    EXPECT_EQ(described(all), "0:0 file, 4:4 old");
    std::vector<TokenPtr> tokens = chainOf({{"a", 1, 1}});
    PositionIndex::fill(tokens.front(), significant, all);
    EXPECT_EQ(described(all), "0:0 file, 1:1 a");
    EXPECT_EQ(described(significant), "0:0 file, 1:1 a");
    const std::weak_ptr<Token> filed = tokens.back();
    tokens.clear();
    EXPECT_FALSE(filed.expired());
    PositionIndex::fill(nullptr, significant, all);
    EXPECT_TRUE(all.empty());
    EXPECT_TRUE(significant.empty());
    EXPECT_TRUE(filed.expired());
}

// What edits taken in place need beside the lines is filed by prepareForEdits, not by the fill,
// which a reparse pays for every file: a lexeme hidden by a later one at its place, and the
// tokens of the tree outside the chain placed on the file's lines.
std::string keptDescribed(const PositionIndex& index) {
    std::ostringstream out;
    for (size_t line = 0; line < index.lineCount(); ++line)
        for (const PositionIndex::Entry& entry : index.keptOnLine(line)) {
            if (out.tellp() > 0) out << ", ";
            out << line << ":" << entry.column << " " << entry.token->sourceText;
        }
    return out.str();
}

TEST(PositionIndexPrepare, FilesAHiddenLexemeBesideItsLineOnlyOnceAsked) {
    const std::vector<TokenPtr> tokens = chainOf({{"a", 1, 1}, {"b", 1, 1}, {"c", 2, 4}});
    PositionIndex significant, all;
    PositionIndex::fill(tokens.front(), significant, all);
    EXPECT_FALSE(all.preparedForEdits());
    EXPECT_EQ(keptDescribed(all), "");
    all.prepareForEdits(tokens.front());
    EXPECT_TRUE(all.preparedForEdits());
    EXPECT_EQ(keptDescribed(all), "1:1 a");
    EXPECT_EQ(described(all), "0:0 file, 1:1 b, 2:4 c");
    all.prepareForEdits(tokens.front());
    EXPECT_EQ(keptDescribed(all), "1:1 a");
    // A fill starts unprepared again.
    PositionIndex::fill(tokens.front(), significant, all);
    EXPECT_FALSE(all.preparedForEdits());
    EXPECT_EQ(keptDescribed(all), "");
}

TEST(PositionIndexPrepare, FilesTheTreesOtherTokensOnTheirLinesAndKeepsTheEntries) {
    const TokenPtr file = compiler::parseFile("p.k", "method m()\nint32 x = 1 + 2\nend\n");
    ASSERT_TRUE(file);
    PositionIndex significant, all;
    PositionIndex::fill(file, significant, all);
    const std::string entries = described(all);
    all.prepareForEdits(file);
    EXPECT_EQ(described(all), entries);
    size_t kept = 0;
    for (size_t line = 1; line < all.lineCount(); ++line) {
        for (const PositionIndex::Entry& entry : all.keptOnLine(line)) {
            ++kept;
            EXPECT_EQ(entry.token->position.line(), line);
            EXPECT_EQ(entry.token->position.column, entry.column);
            // Outside the chain, or hidden there by another token at its place.
            const PositionIndex::Entry* filed = all.at(line, entry.column);
            EXPECT_TRUE(entry.token->prevToken.expired() || !filed || filed->token != entry.token);
        }
    }
    EXPECT_GT(kept, 0u);
}

// A preparation made apart reads the index without changing it; adopted, it leaves the index as
// prepareForEdits leaves it. A stop ends it early: incomplete, it is not adopted.
TEST(PositionIndexPrepare, APreparationMadeApartIsAdoptedAsTheIndexWouldPrepareItself) {
    const TokenPtr file = compiler::parseFile("p.k", "method m()\nint32 x = 1 + 2\nend\nint32 y = (3)\n");
    ASSERT_TRUE(file);
    PositionIndex significant, itself, apart;
    PositionIndex::fill(file, significant, itself);
    PositionIndex::fill(file, significant, apart);
    itself.prepareForEdits(file);
    ASSERT_NE(keptDescribed(itself), "");

    PositionIndex::Preparation made = apart.preparedApart(file, nullptr);
    EXPECT_TRUE(made.complete());
    EXPECT_FALSE(apart.preparedForEdits());
    EXPECT_EQ(keptDescribed(apart), "");
    apart.adopt(made);
    EXPECT_TRUE(apart.preparedForEdits());
    EXPECT_EQ(described(apart), described(itself));
    EXPECT_EQ(keptDescribed(apart), keptDescribed(itself));
    EXPECT_EQ(apart.tokenizerNoise(), itself.tokenizerNoise());

    PositionIndex stopped;
    PositionIndex::fill(file, significant, stopped);
    const std::atomic<bool> stop{true};
    PositionIndex::Preparation given = stopped.preparedApart(file, &stop);
    EXPECT_FALSE(given.complete());
    stopped.adopt(given);
    EXPECT_FALSE(stopped.preparedForEdits());
    EXPECT_EQ(keptDescribed(stopped), "");
}

// Line 1: a at 3, b at 6, c at 10; line 2 has none; line 3: d at 1.
const std::vector<Lexeme> kLookupChain = {{"a", 1, 3}, {"b", 1, 6}, {"c", 1, 10}, {"d", 3, 1}};

struct LookupCase {
    const char* name;
    uint64_t line;
    uint64_t column;
    const char* found;     // at(line, column)
    const char* previous;  // previousOnLine of what at() found
};

TEST(PositionIndexLookup, FindsTheLastTokenStartingAtOrBeforeTheColumnOnTheLine) {
    const LookupCase cases[] = {
        {"at a token's start", 1, 6, "b", "a"},
        {"between two tokens", 1, 8, "b", "a"},
        {"the first token of a line has no previous one", 1, 4, "a", "none"},
        {"before the first column", 1, 2, "none", "none"},
        {"the first entry of a line after another line", 3, 1, "d", "none"},
        {"on a line with no tokens", 2, 5, "none", "none"},
        {"past the last token of a line", 1, 500, "c", "b"},
        {"past the last line", 9, 1, "none", "none"},
        {"a column beyond 32 bits", 1, (uint64_t{1} << 32) + 3, "c", "b"},
        {"a line beyond 32 bits", (uint64_t{1} << 32) + 1, 3, "none", "none"},
        {"the file token's place", 0, 0, "file", "none"},
    };
    const std::vector<TokenPtr> tokens = chainOf(kLookupChain);
    PositionIndex significant;
    PositionIndex all;
    PositionIndex::fill(tokens.front(), significant, all);
    for (const LookupCase& row : cases) {
        const PositionIndex::Entry* found = all.at(row.line, row.column);
        EXPECT_EQ(nameOf(found), row.found) << row.name;
        EXPECT_EQ(nameOf(all.previousOnLine(found)), row.previous) << row.name;
    }
    EXPECT_EQ(PositionIndex().at(1, 1), nullptr);
}

// ---- the ordered maps per line, as the tables were, for the comparison ----

using Reference = std::map<uint64_t, std::map<uint64_t, TokenPtr>>;

template <typename Step>
Reference referenceOf(const TokenPtr& fileToken, Step step) {
    Reference lines;
    for (TokenPtr token = fileToken; token; token = step(token))
        lines[token->position.line()].insert_or_assign(token->position.column, token);
    return lines;
}

std::string described(const Reference& lines) {
    std::ostringstream out;
    for (const auto& [line, columns] : lines) {
        for (const auto& [column, token] : columns) {
            if (out.tellp() > 0) out << ", ";
            out << line << ":" << column << " " << token->sourceText;
        }
    }
    return out.str();
}

const Token* referenceAt(const Reference& lines, uint64_t line, uint64_t column, const Token** previous) {
    *previous = nullptr;
    const auto found = lines.find(line);
    if (found == lines.end()) return nullptr;
    const auto after = found->second.upper_bound(column);
    if (after == found->second.begin()) return nullptr;
    const auto chosen = std::prev(after);
    if (chosen != found->second.begin()) *previous = std::prev(chosen)->second.get();
    return chosen->second.get();
}

// Random chains, mostly in source order with steps back and repeated places, some comments and
// blanks among them; after the fill, the index and the maps agree on every entry and on the
// lookups all over the lines.
TEST(PositionIndexComparison, AnswersAsTheOrderedMapsPerLineOverRandomChains) {
    std::mt19937 random(20240611);
    const auto below = [&random](uint32_t bound) { return std::uniform_int_distribution<uint32_t>(0, bound - 1)(random); };
    for (int round = 0; round < 200; ++round) {
        std::vector<Lexeme> chain;
        uint32_t line = 1;
        uint32_t column = 1;
        uint32_t lastLine = 1;
        const uint32_t length = 1 + below(60);
        for (uint32_t at = 0; at < length; ++at) {
            const uint32_t move = below(10);
            if (move == 0) {
                line = 1 + below(line + 1);  // a step back (or a repeat), sometimes to an earlier line
                column = 1 + below(12);
            } else if (move < 3) {
                ++line;
                column = 1 + below(3);
            } else {
                column += below(4);  // 0: the place of the one before
            }
            const uint32_t kinds[] = {TokenKind::Identifier, TokenKind::Operator, TokenKind::Comment,
                                      TokenKind::Whitespace, TokenKind::NewLine};
            chain.push_back({"t" + std::to_string(at), line, column, kinds[below(5)]});
            lastLine = std::max(lastLine, line);
        }
        const std::vector<TokenPtr> tokens = chainOf(chain);
        PositionIndex significant;
        PositionIndex all;
        PositionIndex::fill(tokens.front(), significant, all);
        Reference significantReference =
            referenceOf(tokens.front(), [](const TokenPtr& token) { return token->nextSignificant(); });
        Reference allReference = referenceOf(tokens.front(), [](const TokenPtr& token) { return token->next().lock(); });

        const auto compare = [&](const PositionIndex& index, const Reference& reference, const std::string& stage) {
            ASSERT_EQ(described(index), described(reference)) << stage << " in round " << round;
            for (uint64_t at = 0; at <= lastLine + 1; ++at) {
                for (uint64_t col = 0; col <= 40; ++col) {
                    const Token* previous = nullptr;
                    const Token* expected = referenceAt(reference, at, col, &previous);
                    const PositionIndex::Entry* found = index.at(at, col);
                    ASSERT_EQ(found ? found->token.get() : nullptr, expected)
                        << stage << " in round " << round << " at " << at << ":" << col;
                    const PositionIndex::Entry* before = index.previousOnLine(found);
                    ASSERT_EQ(before ? before->token.get() : nullptr, previous)
                        << stage << " in round " << round << " before " << at << ":" << col;
                }
            }
        };
        compare(significant, significantReference, "significant after the fill");
        compare(all, allReference, "all after the fill");
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
