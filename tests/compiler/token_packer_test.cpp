// The tokenizer's packer state: the file token it starts with, the tree and sequence building,
// and the formatter directive it collects for a line comment.
#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/token_packer.h"

namespace {

using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPacker;
using compiler::TokenPtr;

// A token made the way the tokenizer makes one, from the whole of `text`.
TokenPtr lexeme(uint32_t kind, const std::string& text, char32_t marker = 0) {
    return std::make_shared<Token>(kind, text.data(), text.data(), text.data() + text.size(), 1, 0, 0, marker,
                                   std::string("p.k"));
}

TEST(TokenPacker, StartsWithTheFileTokenAsRootParentAndSequenceStart) {
    TokenPacker packer("src/a.k");
    ASSERT_TRUE(packer.root);
    EXPECT_EQ(packer.root->kind, TokenKind::File);
    EXPECT_EQ(packer.root->value, core::Var(core::String("src/a.k")));
    EXPECT_TRUE(packer.root->synthetic);
    EXPECT_EQ(packer.current, packer.root);
    EXPECT_EQ(packer.last, packer.root);
    EXPECT_EQ(packer.currentToken(), packer.root);
    EXPECT_TRUE(packer.autoformatCommand.isEmpty());
    EXPECT_TRUE(packer.autoformatSettings.isEmpty());
    EXPECT_FALSE(packer.autoformatSettings.sorted);
}

TEST(TokenPacker, StartFileReplacesTheRoot) {
    TokenPacker packer("a.k");
    const TokenPtr first = packer.root;
    packer.startFile("b.k");
    EXPECT_NE(packer.root, first);
    EXPECT_EQ(packer.root->fileName(), "b.k");
    EXPECT_EQ(packer.current, packer.root);
    EXPECT_EQ(packer.last, packer.root);
}

TEST(TokenPacker, LinkedAppendsChainTheSequenceAndFillChildrenAndNoise) {
    TokenPacker packer("a.k");
    const TokenPtr name = lexeme(TokenKind::Identifier, "x");
    const TokenPtr blank = lexeme(TokenKind::Whitespace, " ");
    const TokenPtr op = lexeme(TokenKind::Operator, "=");
    packer.appendLinkedChild(name);
    packer.appendLinkedNoise(blank);
    packer.appendLinkedChild(op);

    EXPECT_EQ(compiler::dumpToken(*packer.root), "(file \"a.k\" @synthetic (identifier \"x\") (operator \"=\") ~(ws \" \"))");
    EXPECT_EQ(compiler::dumpSequence(*packer.root), "(file \"a.k\" @synthetic) (identifier \"x\") (ws \" \") (operator \"=\")");
    EXPECT_EQ(packer.last, op);
    EXPECT_EQ(op->prevToken.lock(), blank);
    EXPECT_EQ(blank->prevToken.lock(), name);
    EXPECT_EQ(name->prevToken.lock(), packer.root);
    EXPECT_EQ(name->parent.lock(), packer.root);
    EXPECT_EQ(blank->parent.lock(), packer.root);
}

TEST(TokenPacker, PlainAppendsStayOutOfTheSequence) {
    TokenPacker packer("a.k");
    const TokenPtr name = lexeme(TokenKind::Identifier, "x");
    const TokenPtr note = lexeme(TokenKind::Comment, "// n", U'/');
    packer.appendChild(name);
    packer.appendNoise(note);
    EXPECT_EQ(compiler::dumpToken(*packer.root), "(file \"a.k\" @synthetic (identifier \"x\") ~(comment \"// n\"))");
    EXPECT_TRUE(packer.root->nextToken.expired());
    EXPECT_EQ(packer.last, packer.root);
    EXPECT_EQ(name->parent.lock(), packer.root);
}

struct WordRow {
    std::string word;
    std::string stored;  // dumped value
};

class AutoformatWordTest : public ::testing::TestWithParam<WordRow> {};

TEST_P(AutoformatWordTest, StoresBooleansForTheSwitchWords) {
    TokenPacker packer("a.k");
    packer.setAutoformatKey("k");
    packer.setAutoformatWord(GetParam().word);
    EXPECT_EQ(compiler::dumpValue(packer.autoformatSettings.get("k")), GetParam().stored) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(Words, AutoformatWordTest,
                         ::testing::Values(WordRow{"false", "false"}, WordRow{"OFF", "false"}, WordRow{"No", "false"},
                                           WordRow{"true", "true"}, WordRow{"On", "true"}, WordRow{"YES", "true"},
                                           WordRow{"nope", "\"nope\""}, WordRow{"y", "\"y\""},
                                           WordRow{"Tabs", "\"Tabs\""}),
                         testing_support::RowName());

struct NumberRow {
    std::string text;
    std::string stored;
};

class AutoformatNumberTest : public ::testing::TestWithParam<NumberRow> {};

TEST_P(AutoformatNumberTest, StoresA32BitIntegerThatSaturates) {
    TokenPacker packer("a.k");
    packer.setAutoformatKey("n");
    packer.setAutoformatNumber(GetParam().text);
    EXPECT_EQ(compiler::dumpValue(packer.autoformatSettings.get("n")), GetParam().stored) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Numbers, AutoformatNumberTest,
                         ::testing::Values(NumberRow{"0", "0:i32"}, NumberRow{"+7", "7:i32"}, NumberRow{"-7", "-7:i32"},
                                           NumberRow{"2147483647", "2147483647:i32"},
                                           NumberRow{"2147483648", "2147483647:i32"},
                                           NumberRow{"-2147483648", "-2147483648:i32"},
                                           NumberRow{"-2147483649", "-2147483648:i32"},
                                           NumberRow{"99999999999999999999999", "2147483647:i32"},
                                           NumberRow{"-99999999999999999999999", "-2147483648:i32"}),
                         testing_support::RowName());

TEST(TokenPackerAnnotation, ACommandWinsOverSettingsAndEverythingIsClearedAfterwards) {
    TokenPacker packer("a.k");
    packer.setAutoformatKey("indent");
    packer.setAutoformatNumber("2");
    packer.setAutoformatCommand("off");
    const TokenPtr comment = lexeme(TokenKind::Comment, "// c", U'/');
    packer.annotateComment(comment);
    EXPECT_EQ(compiler::dumpValue(comment->value), "{\"autoformat\" \"off\" \"raw\" \"// c\"}");
    EXPECT_TRUE(packer.autoformatCommand.isEmpty());
    EXPECT_TRUE(packer.autoformatSettings.isEmpty());
    EXPECT_TRUE(packer.autoformatKey.isEmpty());
    EXPECT_FALSE(packer.autoformatSettings.sorted);

    const TokenPtr next = lexeme(TokenKind::Comment, "// d", U'/');
    packer.annotateComment(next);
    EXPECT_EQ(compiler::dumpValue(next->value), "\"// d\"");
}

TEST(TokenPackerAnnotation, SettingsKeepTheirOrderAndTheCommentKeepsItsCopy) {
    TokenPacker packer("a.k");
    packer.setAutoformatKey("z");
    packer.setAutoformatWord("on");
    packer.setAutoformatKey("a");
    packer.setAutoformatNumber("-3");
    packer.setAutoformatKey("z");
    packer.setAutoformatWord("wide");
    const TokenPtr comment = lexeme(TokenKind::Comment, "// s", U'/');
    packer.annotateComment(comment);
    EXPECT_EQ(compiler::dumpValue(comment->value), "{\"autoformat\" {\"z\" \"wide\" \"a\" -3:i32} \"raw\" \"// s\"}");

    // New settings of the packer do not reach the comment's copy.
    packer.setAutoformatKey("q");
    packer.setAutoformatWord("yes");
    EXPECT_EQ(compiler::dumpValue(comment->value), "{\"autoformat\" {\"z\" \"wide\" \"a\" -3:i32} \"raw\" \"// s\"}");
}

TEST(TokenPackerAnnotation, WithoutADirectiveTheCommentIsUnchanged) {
    TokenPacker packer("a.k");
    packer.setAutoformatKey("only_a_key");
    const TokenPtr comment = lexeme(TokenKind::Comment, "// plain", U'/');
    packer.annotateComment(comment);
    EXPECT_EQ(compiler::dumpValue(comment->value), "\"// plain\"");
    EXPECT_TRUE(packer.autoformatKey.isEmpty());
}

}  // namespace
