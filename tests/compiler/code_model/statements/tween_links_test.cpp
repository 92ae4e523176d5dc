// The line rule of the tween statement on parsed statements: what the end of an unfinished line
// offers by its last significant token, in the single form and the bracketed one, and which
// bracketed section a closing "]" ends.
#include "compiler/code_model/statements/tween_links.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "compiler/parse_file.h"

namespace {

using compiler::KeywordId;
using compiler::OperatorId;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;
using compiler::code_model::TweenLineOffer;
using compiler::code_model::tweenLineOffer;

// The statement's file, parsed as the body of a method.
TokenPtr parseStatement(const std::string& statement) {
    return compiler::parseFile("/tween_links.k", "method f()\n" + statement + "\nend\n");
}

// The first `tween` token of the tree.
TokenPtr findTween(const TokenPtr& token) {
    if (!token) return nullptr;
    if (token->isKeyword(KeywordId::Tween) && !token->children.empty()) return token;
    for (const TokenPtr& child : token->children) {
        if (TokenPtr found = findTween(child)) return found;
    }
    return nullptr;
}

// The tokens of line 2 (the statement's) in source order.
std::vector<TokenPtr> statementLine(const TokenPtr& file) {
    std::vector<TokenPtr> tokens;
    for (TokenPtr token = file; token; token = token->next().lock()) {
        if (token->position.line() == 2 && token->kind != TokenKind::Whitespace) tokens.push_back(token);
    }
    return tokens;
}

struct LineRow {
    const char* statement;
    // The line's last token is asked by default; else the `occurrence`-th token of that text.
    const char* last;
    size_t occurrence;
    TweenLineOffer::Kind offer;
    size_t section;
};

TEST(TweenLineOffer, FollowsTheLastTokenOfTheLine) {
    using K = TweenLineOffer;
    const LineRow rows[] = {
        // The single form: a section word asks for a value.
        {"    x = 1 in ", nullptr, 0, K::VisibleNames, 0},
        {"    x = 1 in 2 tween ", nullptr, 0, K::VisibleNames, 0},
        {"    x = 1 in 2 from ", nullptr, 0, K::VisibleNames, 0},
        {"    x = 1 in 2 tween linear from ", nullptr, 0, K::VisibleNames, 0},
        {"    x = 1 in 2", nullptr, 0, K::Nothing, 0},
        {"    x = 1 in 2 tween linear", nullptr, 0, K::Nothing, 0},
        // The bracketed form: `in` and `tween` open a list, `from` a single value.
        {"    x = [1] in ", nullptr, 0, K::Bracket, 0},
        {"    x = [1] in [2] tween ", nullptr, 0, K::Bracket, 0},
        {"    x = [1] in [2] tween [3] from ", nullptr, 0, K::VisibleNames, 0},
        // Inside a list: at the separator or the bracket itself.
        {"    x = [1, 2] in [3, ", nullptr, 0, K::VisibleNamesHere, 0},
        {"    x = [1, 2] in [", nullptr, 0, K::VisibleNamesHere, 0},
        {"    x = [1] in [2] tween [linear, ", nullptr, 0, K::VisibleNamesHere, 0},
        // A closed section asks for the keyword of the next one.
        {"    x = [1] in [2]", nullptr, 0, K::SectionKeyword, 2},
        {"    x = [1] in [2] tween [3]", nullptr, 0, K::SectionKeyword, 3},
        {"    x = [1] in [2] tween [3]", "]", 0, K::SectionKeyword, 1},
        {"    x = [1] in [2] tween [3] from [4]", nullptr, 0, K::Nothing, 0},
        // A "]" that closes no section of the statement, and any other last token.
        {"    x = [1] in [y[0]]", "]", 1, K::Nothing, 0},
        {"    x = [1] in [2] tween [3]", "3", 0, K::Nothing, 0},
        {"    x = [1] in [2] tween [3]", "x", 0, K::Nothing, 0},
    };
    for (const LineRow& row : rows) {
        SCOPED_TRACE(std::string(row.statement) + (row.last ? std::string(" at ") + row.last : std::string()));
        const TokenPtr file = parseStatement(row.statement);
        ASSERT_TRUE(file);
        const TokenPtr tween = findTween(file);
        ASSERT_TRUE(tween);
        const std::vector<TokenPtr> line = statementLine(file);
        ASSERT_FALSE(line.empty());
        TokenPtr last;
        if (!row.last) {
            ASSERT_EQ(line.back()->kind, TokenKind::NewLine);
            last = line.back()->previousSignificant();
        } else {
            size_t seen = 0;
            for (const TokenPtr& token : line) {
                if (token->text() == row.last && seen++ == row.occurrence) last = token;
            }
        }
        ASSERT_TRUE(last);
        const TweenLineOffer offer = tweenLineOffer(*tween, last);
        EXPECT_EQ(offer.kind, row.offer);
        EXPECT_EQ(offer.section, row.section);
    }
}

// Sections that no statement the packer makes can close at the line's end: the one at position
// 0 (what is tweened) offers nothing; and a line without a last token offers nothing either.
TEST(TweenLineOffer, TheTargetPositionAndAMissingTokenOfferNothing) {
    const TokenPtr model = parseStatement("    x = 1");
    const auto tween = std::make_shared<Token>(Token::KeywordTag{}, KeywordId::Tween, model);
    TokenPtr closers[2];
    for (TokenPtr& close : closers) {
        const auto open = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::LeftBracket, model);
        close = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::RightBracket, model);
        open->setRole("right-bracket", close);
        tween->appendChild(open);
    }
    EXPECT_EQ(tweenLineOffer(*tween, closers[0]).kind, TweenLineOffer::Nothing);
    EXPECT_EQ(tweenLineOffer(*tween, closers[1]).kind, TweenLineOffer::SectionKeyword);
    EXPECT_EQ(tweenLineOffer(*tween, nullptr).kind, TweenLineOffer::Nothing);
}

// The section keywords are the statement's own words, in the order of its sections.
TEST(TweenLineOffer, SectionKeywordsAreTheStatementsWords) {
    const auto& keywords = compiler::code_model::tweenSectionKeywords();
    EXPECT_EQ(keywords[0], "");
    const uint32_t words[] = {KeywordId::In, KeywordId::Tween, KeywordId::From};
    for (size_t i = 1; i < keywords.size(); ++i) EXPECT_EQ(keywords[i], Token::keywordText(words[i - 1])) << i;
}

TEST(TweenTypeNames, AreDistinctLowerCaseNames) {
    const auto& names = compiler::code_model::tweenTypeNames();
    const std::set<std::string_view> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size());
    for (const std::string_view name : names) {
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos) << name;
    }
}

}  // namespace
