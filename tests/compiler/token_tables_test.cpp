// Tests of the token vocabularies: kind names, keyword and operator texts, the text lookups,
// the operator descriptions and the highlight scope names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/param_name.h"
#include "compiler/token.h"

namespace {

using compiler::Associativity;
using compiler::KeywordId;
using compiler::OperatorDescription;
using compiler::OperatorId;
using compiler::Token;
using compiler::TokenKind;

TEST(TokenTables, KindNames) {
    const std::vector<std::string> expected = {
        "string literal", "integral literal", "floating point literal", "boolean literal", "null literal",
        "compile-time constant", "operator", "identifier", "keyword", "nl", "comment", "file", "body", "local",
        "whitespace"};
    for (uint32_t kind = 0; kind < expected.size(); ++kind) EXPECT_EQ(Token::kindName(kind), expected[kind]);
    EXPECT_EQ(Token::kindName(15), "");
    EXPECT_EQ(Token::kindName(UINT32_MAX), "");
}

TEST(TokenTables, TextsOutOfRangeAreEmpty) {
    EXPECT_EQ(Token::keywordText(35), "");
    EXPECT_EQ(Token::operatorText(62), "");
    EXPECT_EQ(Token::scopeName(29), "");
    EXPECT_EQ(Token::scopeName(UINT32_MAX), "");
}

TEST(TokenTables, TextsAreStableReferences) {
    EXPECT_EQ(&Token::keywordText(KeywordId::Tween), &Token::keywordText(KeywordId::Tween));
    EXPECT_EQ(&Token::operatorText(OperatorId::Call), &Token::operatorText(OperatorId::Call));
    EXPECT_EQ(&Token::kindName(99), &Token::kindName(100));
}

struct KeywordRow {
    uint32_t id;
    const char* text;
};

class KeywordTexts : public testing::TestWithParam<KeywordRow> {};

// Each word is found by exactly the lookup of its group, and by no other.
TEST_P(KeywordTexts, RoundTripThroughTheLookupOfItsGroup) {
    const KeywordRow& row = GetParam();
    EXPECT_EQ(Token::keywordText(row.id), row.text);
    uint32_t directive = 777, keyword = 777, contextual = 777;
    const bool isDirective = Token::lookupDirective(row.text, directive);
    const bool isKeyword = Token::lookupKeyword(row.text, keyword);
    const bool isContextual = Token::lookupContextualKeyword(row.text, contextual);
    EXPECT_EQ(isDirective, row.id < KeywordId::kFirstKeyword);
    EXPECT_EQ(isKeyword, row.id >= KeywordId::kFirstKeyword && row.id < KeywordId::kFirstContextual);
    EXPECT_EQ(isContextual, row.id >= KeywordId::kFirstContextual);
    EXPECT_EQ(isDirective ? directive : isKeyword ? keyword : contextual, row.id);
    // A miss leaves the output alone.
    EXPECT_EQ(isDirective ? keyword : directive, 777u);
}

INSTANTIATE_TEST_SUITE_P(
    TokenTables, KeywordTexts,
    testing::Values(KeywordRow{0, "#elseif"}, KeywordRow{1, "#else"}, KeywordRow{2, "#end"}, KeywordRow{3, "#error"},
                    KeywordRow{4, "#if"}, KeywordRow{5, "#include"}, KeywordRow{6, "#info"}, KeywordRow{7, "#warning"},
                    KeywordRow{8, "include_once"}, KeywordRow{9, "case"}, KeywordRow{10, "constant"},
                    KeywordRow{11, "define"}, KeywordRow{12, "elseif"}, KeywordRow{13, "else"}, KeywordRow{14, "end"},
                    KeywordRow{15, "exitloop"}, KeywordRow{16, "if"}, KeywordRow{17, "in"}, KeywordRow{18, "instance"},
                    KeywordRow{19, "loop"}, KeywordRow{20, "method"}, KeywordRow{21, "nextloop"},
                    KeywordRow{22, "property"}, KeywordRow{23, "raise"}, KeywordRow{24, "return"},
                    KeywordRow{25, "scope"}, KeywordRow{26, "switch"}, KeywordRow{27, "abstract"},
                    KeywordRow{28, "from"}, KeywordRow{29, "getter"}, KeywordRow{30, "no"}, KeywordRow{31, "override"},
                    KeywordRow{32, "returns"}, KeywordRow{33, "setter"}, KeywordRow{34, "tween"}),
    testing_support::RowName());

TEST(TokenTables, LookupsAreExact) {
    uint32_t id = 0;
    EXPECT_FALSE(Token::lookupKeyword("tween", id));
    EXPECT_TRUE(Token::lookupContextualKeyword("tween", id));
    EXPECT_EQ(id, KeywordId::Tween);
    EXPECT_FALSE(Token::lookupDirective("#jit", id));
    EXPECT_FALSE(Token::lookupDirective("#IF", id));
    EXPECT_FALSE(Token::lookupDirective("if", id));
    EXPECT_FALSE(Token::lookupKeyword("If", id));
    EXPECT_FALSE(Token::lookupKeyword("if ", id));
    EXPECT_FALSE(Token::lookupKeyword("", id));
    EXPECT_FALSE(Token::lookupKeyword(std::string_view("ifx", 2).substr(0, 1), id));
    EXPECT_TRUE(Token::lookupKeyword(std::string_view("ifx", 2), id));
    EXPECT_EQ(id, KeywordId::If);
}

TEST(TokenTables, OperatorTexts) {
    const std::vector<std::string> expected = {
        ".", ";", ",", "..", "::", "...", "?", ":", "!", "~", "~=", "!~=", "~<", "<~=", "~>", ">~=",
        "==", "!=", "<", "<=", ">", ">=", "+", "-", "*", "/", "%", "<<", ">>", "|", "^", "&", "&&", "||",
        "=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "|=", "^=", "&=", "||=", "&&=",
        "++", "--", "(", ")", "[", "]", "{", "}", "?==", "?~=", "+", "-", "arguments", "index", "call"};
    ASSERT_EQ(expected.size(), OperatorId::kCount);
    for (uint32_t id = 0; id < expected.size(); ++id) EXPECT_EQ(Token::operatorText(id), expected[id]) << id;
}

TEST(TokenTables, LookupOperatorFindsTheSourceSpellingsOnly) {
    // Every source spelling maps back to its own id.
    std::set<std::string> spellings;
    for (uint32_t id = 0; id <= OperatorId::NullApproxEqual; ++id) {
        uint32_t found = 999;
        EXPECT_TRUE(Token::lookupOperator(Token::operatorText(id), found)) << id;
        EXPECT_EQ(found, id);
        spellings.insert(Token::operatorText(id));
    }
    EXPECT_EQ(spellings.size(), 57u);  // with the shrug character, 58 entries in all

    uint32_t id = 999;
    EXPECT_TRUE(Token::lookupOperator("+", id));
    EXPECT_EQ(id, OperatorId::Plus);
    EXPECT_TRUE(Token::lookupOperator("-", id));
    EXPECT_EQ(id, OperatorId::Minus);
    EXPECT_TRUE(Token::lookupOperator("\xF0\x9F\xA4\xB7", id));
    EXPECT_EQ(id, OperatorId::NullApproxEqual);
    EXPECT_EQ(Token::operatorText(id), "?~=");
    id = 999;
    for (const char* text : {"call", "index", "arguments", "?=", "<~", "!==", "", "\xF0\x9F\xA4"}) {
        EXPECT_FALSE(Token::lookupOperator(text, id)) << text;
    }
    EXPECT_EQ(id, 999u);
}

TEST(TokenTables, BooleanAndNullTexts) {
    core::Var value(int32_t(5));
    EXPECT_TRUE(Token::lookupBoolean("true", value));
    EXPECT_EQ(value.type(), core::Var::Bool);
    EXPECT_TRUE(core::cast::to<bool>(value, true));
    EXPECT_TRUE(Token::lookupBoolean("false", value));
    EXPECT_EQ(value.type(), core::Var::Bool);
    EXPECT_FALSE(core::cast::to<bool>(value, true));
    for (const char* text : {"True", "TRUE", "FALSE", "yes", "1", ""}) {
        core::Var untouched(int32_t(7));
        EXPECT_FALSE(Token::lookupBoolean(text, untouched)) << text;
        EXPECT_EQ(untouched.type(), core::Var::Int32);
    }
    EXPECT_TRUE(Token::isNullText("null"));
    for (const char* text : {"Null", "NULL", "nil", "null ", ""}) EXPECT_FALSE(Token::isNullText(text)) << text;
}

struct DescriptionRow {
    std::vector<uint32_t> ids;
    OperatorDescription description;
};

class OperatorDescriptions : public testing::TestWithParam<DescriptionRow> {};

TEST_P(OperatorDescriptions, MatchTheLanguage) {
    for (uint32_t id : GetParam().ids) {
        const OperatorDescription* found = Token::findOperatorDescription(id);
        ASSERT_NE(found, nullptr) << id;
        const OperatorDescription& expected = GetParam().description;
        EXPECT_EQ(found->arity, expected.arity) << id;
        EXPECT_EQ(found->precedence, expected.precedence) << id;
        EXPECT_EQ(found->associativity, expected.associativity) << id;
        EXPECT_EQ(found->compoundAssignment, expected.compoundAssignment) << id;
        EXPECT_EQ(found->expressionOperator, expected.expressionOperator) << id;
        EXPECT_EQ(found->ambiguity, expected.ambiguity) << id;
    }
}

constexpr uint32_t L = Associativity::LeftToRight;
constexpr uint32_t R = Associativity::RightToLeft;
constexpr uint32_t N = Associativity::None;
INSTANTIATE_TEST_SUITE_P(
    TokenTables, OperatorDescriptions,
    testing::Values(
        // ids, {arity, precedence, associativity, compound assignment, expression operator, ambiguity}
        DescriptionRow{{33}, {2, 1, L, 0, 1, 2}}, DescriptionRow{{32}, {2, 2, L, 0, 1, 2}},
        DescriptionRow{{29}, {2, 3, L, 0, 1, 20}}, DescriptionRow{{30}, {2, 4, L, 0, 1, 20}},
        DescriptionRow{{31}, {2, 5, L, 0, 1, 20}}, DescriptionRow{{16, 17, 10, 11}, {2, 6, L, 0, 1, 25}},
        DescriptionRow{{18, 19, 20, 21, 12, 13, 14, 15}, {2, 7, L, 0, 1, 25}},
        DescriptionRow{{27, 28}, {2, 8, L, 0, 1, 21}}, DescriptionRow{{22, 23}, {2, 9, L, 0, 1, 0}},
        DescriptionRow{{24, 25, 26}, {2, 10, L, 0, 1, 0}}, DescriptionRow{{55, 56}, {2, 11, L, 0, 1, 0}},
        DescriptionRow{{0}, {2, 12, L, 0, 0, 0}}, DescriptionRow{{4}, {2, 13, L, 0, 0, 0}},
        DescriptionRow{{57, 58, 8, 9}, {1, 1, R, 0, 1, 0}}, DescriptionRow{{6}, {3, 1, R, 0, 1, 0}},
        DescriptionRow{{34}, {0, 0, R, 0, 0, 0}},
        DescriptionRow{{35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46}, {0, 0, R, 1, 0, 0}},
        DescriptionRow{{1, 2, 3, 5, 7, 47, 48, 49, 50, 51, 52, 53, 54, 59, 60, 61}, {0, 0, N, 0, 0, 0}}),
    testing_support::RowName());

TEST(TokenTables, EveryOperatorHasOneDescription) {
    EXPECT_EQ(Token::operatorDescriptionCount(), OperatorId::kCount);
    for (uint32_t id = 0; id < OperatorId::kCount; ++id) EXPECT_NE(Token::findOperatorDescription(id), nullptr);
    EXPECT_EQ(Token::findOperatorDescription(OperatorId::kCount), nullptr);
}

TEST(TokenTables, ScopeNames) {
    const std::vector<std::string> expected = {
        "unknown", "whitespace", "comment.block", "comment.line.double-slash", "constant.language",
        "constant.numeric.floating-point", "constant.numeric.integral.binary", "constant.numeric.integral.octal",
        "constant.numeric.integral.decimal", "constant.numeric.integral.hexadecimal", "constant.other.user-defined",
        "entity.name", "entity.name.function", "entity.name.function.virtual", "keyword", "keyword.operator",
        "string.quoted.single", "string.quoted.double", "string.quoted.other.backtick",
        "support.other.disabled-code", "support.other.preprocessor", "support.type.primitive",
        "support.type.utility", "variable.function", "variable.function.virtual", "variable.other",
        "variable.other.global", "variable.other.member", "variable.parameter"};
    ASSERT_EQ(expected.size(), compiler::HighlightKind::kCount);
    for (uint32_t kind = 0; kind < expected.size(); ++kind) EXPECT_EQ(Token::scopeName(kind), expected[kind]);
}

// The tables are built on first use; parses on several threads may be the first users at once.
TEST(TokenTables, ConcurrentFirstUseGivesTheSameAnswers) {
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([t, &failures] {
            for (uint32_t id = 0; id < KeywordId::kCount; ++id) {
                uint32_t found = 0;
                const std::string& text = Token::keywordText(id);
                const bool ok = Token::lookupDirective(text, found) || Token::lookupKeyword(text, found) ||
                                Token::lookupContextualKeyword(text, found);
                if (!ok || found != id) ++failures[t];
            }
            for (uint32_t id = 0; id <= OperatorId::NullApproxEqual; ++id) {
                uint32_t found = 0;
                if (!Token::lookupOperator(Token::operatorText(id), found) || found != id) ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int failed : failures) EXPECT_EQ(failed, 0);
}

}  // namespace
