// Tests of the token vocabularies: kind names, keyword and operator texts, the text lookups,
// the operator descriptions and the highlight scope names.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/golden.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/tokenizer.h"

namespace {

using compiler::KeywordId;
using compiler::OperatorDescription;
using compiler::OperatorId;
using compiler::Token;
using compiler::TokenKind;

// The vocabularies in one reviewed dump: kind names, keywords with their group, operators with
// their descriptions, highlight scope names. A change to a table shows as a diff of the golden
// file (scripts/update-golden).
TEST(TokenTables, DumpOfEveryTable) {
    // The whole dump is gathered in one string and compared once at the end, so a single golden
    // diff shows the changes of all four vocabularies together.
    std::ostringstream out;
    out << "kinds:\n";
    for (uint32_t kind = 0; kind < TokenKind::kCount; ++kind) out << "  " << kind << " " << Token::kindName(kind) << "\n";
    out << "keywords:\n";
    for (uint32_t id = 0; id < KeywordId::kCount; ++id) {
        // The group follows from the id alone: keyword ids lie in three runs, directives below
        // kFirstKeyword, keywords from there up to kFirstContextual, contextual keywords after it.
        // An id added in the wrong run is printed, and looked up by the tests below, under the
        // wrong group.
        const char* group = id < KeywordId::kFirstKeyword     ? "directive"
                            : id < KeywordId::kFirstContextual ? "keyword"
                                                               : "contextual";
        out << "  " << id << " " << Token::keywordText(id) << " " << group << "\n";
    }
    out << "operators: id text arity precedence associativity compound-assignment expression ambiguity\n";
    // Indexed by the description's associativity: 0 prints none, 1 left, 2 right. The bound check
    // below prints "?" for a larger value instead of reading past the array.
    const char* associativity[] = {"none", "left", "right"};
    for (uint32_t id = 0; id < OperatorId::kCount; ++id) {
        // An operator without a description still gets its line, with id and text only, so the gap
        // shows in the dump.
        const OperatorDescription* d = Token::findOperatorDescription(id);
        out << "  " << id << " " << Token::operatorText(id);
        if (d) {
            out << " " << d->arity << " " << d->precedence << " "
                << (d->associativity < 3 ? associativity[d->associativity] : "?") << " " << int(d->compoundAssignment)
                << " " << int(d->expressionOperator) << " " << d->ambiguity;
        }
        out << "\n";
    }
    out << "highlight scopes:\n";
    for (uint32_t kind = 0; kind < compiler::HighlightKind::kCount; ++kind) {
        out << "  " << kind << " " << Token::scopeName(kind) << "\n";
    }
    testing_support::expectGolden("compiler/token_tables.golden", out.str());
    // kCount is the first number past the kinds, and UINT32_MAX the farthest one: both give an
    // empty text.
    EXPECT_EQ(Token::kindName(TokenKind::kCount), "");
    EXPECT_EQ(Token::kindName(UINT32_MAX), "");
}

TEST(TokenTables, TextsOutOfRangeAreEmpty) {
    // The limits are written as plain numbers, not as kCount, so a table that grows to give one of
    // these ids a text fails here and has to be looked at.
    EXPECT_EQ(Token::keywordText(35), "");
    EXPECT_EQ(Token::operatorText(62), "");
    EXPECT_EQ(Token::scopeName(29), "");
    EXPECT_EQ(Token::scopeName(UINT32_MAX), "");
}

TEST(TokenTables, TextsAreStableReferences) {
    // Addresses are compared, not contents: two calls must return the same string object, so a
    // caller may keep the reference instead of copying the text.
    EXPECT_EQ(&Token::keywordText(KeywordId::Tween), &Token::keywordText(KeywordId::Tween));
    EXPECT_EQ(&Token::operatorText(OperatorId::Call), &Token::operatorText(OperatorId::Call));
    // Two different unknown kinds share one empty string object.
    EXPECT_EQ(&Token::kindName(99), &Token::kindName(100));
}

// Each word is found by exactly the lookup of its group, and by no other.
TEST(TokenTables, EveryKeywordRoundTripsThroughTheLookupOfItsGroup) {
    // Gathers the distinct texts: the size check after the loop fails if two ids share a word,
    // since the set would then be smaller than kCount.
    std::set<std::string> texts;
    for (uint32_t id = 0; id < KeywordId::kCount; ++id) {
        const std::string& text = Token::keywordText(id);
        SCOPED_TRACE(text);
        EXPECT_FALSE(text.empty());
        texts.insert(text);
        // 777 is no keyword's id, so an output that still holds it was not written by its lookup.
        uint32_t directive = 777, keyword = 777, contextual = 777;
        const bool isDirective = Token::lookupDirective(text, directive);
        const bool isKeyword = Token::lookupKeyword(text, keyword);
        const bool isContextual = Token::lookupContextualKeyword(text, contextual);
        EXPECT_EQ(isDirective, id < KeywordId::kFirstKeyword);
        EXPECT_EQ(isKeyword, id >= KeywordId::kFirstKeyword && id < KeywordId::kFirstContextual);
        EXPECT_EQ(isContextual, id >= KeywordId::kFirstContextual);
        // Takes the output of the lookup that matched. If none did, this reads the contextual
        // output, which is still 777 and so differs from the id.
        EXPECT_EQ(isDirective ? directive : isKeyword ? keyword : contextual, id);
        // A miss leaves the output alone.
        EXPECT_EQ(isDirective ? keyword : directive, 777u);
        // Directives are written with "#", the other words are plain names.
        EXPECT_EQ(text[0] == '#', id < KeywordId::kFirstKeyword);
    }
    EXPECT_EQ(texts.size(), KeywordId::kCount);
}

// The tokenizer reads every directive and keyword back as a keyword token of its id and text;
// a contextual keyword stays a name until the packer finds it in its place.
TEST(TokenTables, EveryKeywordTokenizesBackToItself) {
    for (uint32_t id = 0; id < KeywordId::kCount; ++id) {
        const std::string& text = Token::keywordText(id);
        SCOPED_TRACE(text);
        const compiler::TokenPtr file = compiler::tokenizeFileOrThrow("k.k", text);
        // Has to stop the test, as the next line reads the first child.
        ASSERT_FALSE(file->children.empty());
        const compiler::Token& token = *file->children.front();
        if (id < KeywordId::kFirstContextual) {
            EXPECT_EQ(token.kind, TokenKind::Keyword);
            EXPECT_EQ(token.id, id);
        } else {
            EXPECT_EQ(token.kind, TokenKind::Identifier);
        }
        // For "if" the dump is (keyword "if"), for "tween" it is (identifier "tween").
        const std::string tag = id < KeywordId::kFirstContextual ? "keyword" : "identifier";
        EXPECT_EQ(compiler::dumpToken(token), "(" + tag + " \"" + text + "\")");
    }
}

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
    // The views end before their buffer does: the first is "i", the next one "if", both followed
    // by more letters. A lookup that read on to the terminating zero would see "ifx" and miss the
    // second.
    EXPECT_FALSE(Token::lookupKeyword(std::string_view("ifx", 2).substr(0, 1), id));
    EXPECT_TRUE(Token::lookupKeyword(std::string_view("ifx", 2), id));
    EXPECT_EQ(id, KeywordId::If);
}

TEST(TokenTables, LookupOperatorFindsTheSourceSpellingsOnly) {
    // Every source spelling maps back to its own id.
    std::set<std::string> spellings;
    // The bound is inclusive: NullApproxEqual is the last id whose text is looked up as source.
    // Later ids have texts too, but such names as "call" are refused below.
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
    // A second spelling of the same operator: the lookup accepts it, but the id's text stays
    // "?~=", so this spelling does not map back to itself.
    EXPECT_TRUE(Token::lookupOperator("\xF0\x9F\xA4\xB7", id));
    EXPECT_EQ(id, OperatorId::NullApproxEqual);
    EXPECT_EQ(Token::operatorText(id), "?~=");
    id = 999;
    // Names, near misses and the first three of the character's four bytes: a prefix of a spelling
    // must not match. The id is checked once after the loop, because a write by any of the calls
    // would remain in it.
    for (const char* text : {"call", "index", "arguments", "?=", "<~", "!==", "", "\xF0\x9F\xA4"}) {
        EXPECT_FALSE(Token::lookupOperator(text, id)) << text;
    }
    EXPECT_EQ(id, 999u);
}

TEST(TokenTables, BooleanAndNullTexts) {
    // Starts as an Int32, so the type Bool afterwards shows that the lookup stored a value.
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

TEST(TokenTables, EveryOperatorHasOneDescription) {
    // As many descriptions as ids, and one found for each id, leaves no room for a second
    // description of the same operator.
    EXPECT_EQ(Token::operatorDescriptionCount(), OperatorId::kCount);
    for (uint32_t id = 0; id < OperatorId::kCount; ++id) EXPECT_NE(Token::findOperatorDescription(id), nullptr);
    EXPECT_EQ(Token::findOperatorDescription(OperatorId::kCount), nullptr);
}

// The tables are built on first use; parses on several threads may be the first users at once.
TEST(TokenTables, ConcurrentFirstUseGivesTheSameAnswers) {
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized: each thread counts in its own element, so
    // no lock is needed. The expectations run on the main thread after the joins.
    std::vector<int> failures(8, 0);
    for (size_t t = 0; t < failures.size(); ++t) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([t, &failures] {
            for (uint32_t id = 0; id < KeywordId::kCount; ++id) {
                uint32_t found = 0;
                const std::string& text = Token::keywordText(id);
                // The lookups are tried in turn until one matches. A miss leaves the output alone,
                // so found holds the id from the one that matched.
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
