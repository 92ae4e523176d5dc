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
    // Callers pass temporaries that die at the end of their statement, while the tokens are dumped
    // and compared later, so Token must not read its text through these pointers after
    // construction. The start pointer is passed twice because the lexeme begins where its buffer
    // does.
    return std::make_shared<Token>(kind, text.data(), text.data(), text.data() + text.size(), 1, 0, 0, marker,
                                   std::string("p.k"));
}

// Root, current and last begin as one and the same token. Current is the parent that receives the
// next child, last is the end of the sequence, and the two drift apart as soon as something is
// linked or opened.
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
    // Holding the first root keeps it alive, so the new file token cannot land at the same address
    // and the inequality below means a new object.
    const TokenPtr first = packer.root;
    packer.startFile("b.k");
    EXPECT_NE(packer.root, first);
    EXPECT_EQ(packer.root->fileName(), "b.k");
    EXPECT_EQ(packer.current, packer.root);
    EXPECT_EQ(packer.last, packer.root);
}

// A linked append does two jobs: it files the token under the current parent and hangs it on the
// end of the sequence. Children and noise go to separate lists of the parent but share the one
// sequence.
TEST(TokenPacker, LinkedAppendsChainTheSequenceAndFillChildrenAndNoise) {
    TokenPacker packer("a.k");
    const TokenPtr name = lexeme(TokenKind::Identifier, "x");
    const TokenPtr blank = lexeme(TokenKind::Whitespace, " ");
    const TokenPtr op = lexeme(TokenKind::Operator, "=");
    packer.appendLinkedChild(name);
    packer.appendLinkedNoise(blank);
    packer.appendLinkedChild(op);

    // In the tree dump noise follows the children, marked with ~, so the place of the blank
    // between x and = is lost there. Only the sequence dump below still shows it.
    EXPECT_EQ(compiler::dumpToken(*packer.root), "(file \"a.k\" @synthetic (identifier \"x\") (operator \"=\") ~(ws \" \"))");
    EXPECT_EQ(compiler::dumpSequence(*packer.root), "(file \"a.k\" @synthetic) (identifier \"x\") (ws \" \") (operator \"=\")");
    EXPECT_EQ(packer.last, op);
    // The back links are weak and are read through lock(), so they keep nothing alive. The tokens
    // live through the parent's lists and the locals of the test.
    EXPECT_EQ(op->prevToken.lock(), blank);
    EXPECT_EQ(blank->prevToken.lock(), name);
    EXPECT_EQ(name->prevToken.lock(), packer.root);
    EXPECT_EQ(name->parent.lock(), packer.root);
    EXPECT_EQ(blank->parent.lock(), packer.root);
}

// The plain appends fill the same two lists and set the parent, but leave last and the sequence
// links untouched. A pass over tokens that are already linked can thus build a tree without
// disturbing their order.
TEST(TokenPacker, PlainAppendsStayOutOfTheSequence) {
    TokenPacker packer("a.k");
    const TokenPtr name = lexeme(TokenKind::Identifier, "x");
    const TokenPtr note = lexeme(TokenKind::Comment, "// n", U'/');
    packer.appendChild(name);
    packer.appendNoise(note);
    EXPECT_EQ(compiler::dumpToken(*packer.root), "(file \"a.k\" @synthetic (identifier \"x\") ~(comment \"// n\"))");
    // An expired link could also mean that the target was destroyed. Both tokens are still held by
    // locals here, so it shows that no link was set.
    EXPECT_TRUE(packer.root->nextToken.expired());
    EXPECT_EQ(packer.last, packer.root);
    EXPECT_EQ(name->parent.lock(), packer.root);
}

struct WordRow {
    std::string word;
    std::string stored;  // dumped value
};

class AutoformatWordTest : public ::testing::TestWithParam<WordRow> {};

// Six words in any of the tested spellings become booleans, so OFF and No give false and YES gives
// true. The match is on the whole word: nope and y stay strings, and a string such as Tabs keeps
// its capitals.
TEST_P(AutoformatWordTest, StoresBooleansForTheSwitchWords) {
    TokenPacker packer("a.k");
    // The key comes first: the setters for words and numbers store their value under the key set
    // last.
    packer.setAutoformatKey("k");
    packer.setAutoformatWord(GetParam().word);
    EXPECT_EQ(compiler::dumpValue(packer.autoformatSettings.get("k")), GetParam().stored) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(Words, AutoformatWordTest,
                         ::testing::Values(WordRow{"false", "false"}, WordRow{"OFF", "false"}, WordRow{"No", "false"},
                                           WordRow{"true", "true"}, WordRow{"On", "true"}, WordRow{"YES", "true"},
                                           WordRow{"nope", "\"nope\""}, WordRow{"y", "\"y\""},
                                           WordRow{"Tabs", "\"Tabs\""}),
                         testing_support::NameBy(&WordRow::word));

struct NumberRow {
    std::string text;
    std::string stored;
};

class AutoformatNumberTest : public ::testing::TestWithParam<NumberRow> {};

// Values outside the 32-bit range stop at its nearest end instead of wrapping: 2147483648 gives
// 2147483647 and -2147483649 gives -2147483648. The suffix i32 in the dump pins the stored type as
// well as the number.
TEST_P(AutoformatNumberTest, StoresA32BitIntegerThatSaturates) {
    TokenPacker packer("a.k");
    packer.setAutoformatKey("n");
    packer.setAutoformatNumber(GetParam().text);
    EXPECT_EQ(compiler::dumpValue(packer.autoformatSettings.get("n")), GetParam().stored) << GetParam().text;
}

// The rows step over each limit by one, then use 23 digits, which do not fit in 64 bits either. A
// conversion that goes through a 64-bit integer and clamps afterwards must therefore handle
// overflow of that first step too.
INSTANTIATE_TEST_SUITE_P(Numbers, AutoformatNumberTest,
                         ::testing::Values(NumberRow{"0", "0:i32"}, NumberRow{"+7", "7:i32"}, NumberRow{"-7", "-7:i32"},
                                           NumberRow{"2147483647", "2147483647:i32"},
                                           NumberRow{"2147483648", "2147483647:i32"},
                                           NumberRow{"-2147483648", "-2147483648:i32"},
                                           NumberRow{"-2147483649", "-2147483648:i32"},
                                           NumberRow{"99999999999999999999999", "2147483647:i32"},
                                           NumberRow{"-99999999999999999999999", "-2147483648:i32"}),
                         testing_support::NameBy(&NumberRow::text));

// Both a setting and a command are pending here. Only the command reaches the comment, and the
// setting indent is dropped with the rest of the state instead of waiting for the next comment.
TEST(TokenPackerAnnotation, ACommandWinsOverSettingsAndEverythingIsClearedAfterwards) {
    TokenPacker packer("a.k");
    packer.setAutoformatKey("indent");
    packer.setAutoformatNumber("2");
    packer.setAutoformatCommand("off");
    const TokenPtr comment = lexeme(TokenKind::Comment, "// c", U'/');
    packer.annotateComment(comment);
    // An annotated comment no longer holds a plain string. Its value becomes a map with the
    // directive under autoformat and the comment text under raw, so readers of comment values must
    // cope with both forms.
    EXPECT_EQ(compiler::dumpValue(comment->value), "{\"autoformat\" \"off\" \"raw\" \"// c\"}");
    EXPECT_TRUE(packer.autoformatCommand.isEmpty());
    EXPECT_TRUE(packer.autoformatSettings.isEmpty());
    EXPECT_TRUE(packer.autoformatKey.isEmpty());
    EXPECT_FALSE(packer.autoformatSettings.sorted);

    // A second comment shows the clearing from outside: it gets no directive and keeps its plain
    // string value.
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
    // Setting z again replaces its value but not its place. The dump below has z with wide first
    // and a second, the order in which the keys were first used.
    packer.setAutoformatKey("z");
    packer.setAutoformatWord("wide");
    const TokenPtr comment = lexeme(TokenKind::Comment, "// s", U'/');
    packer.annotateComment(comment);
    EXPECT_EQ(compiler::dumpValue(comment->value), "{\"autoformat\" {\"z\" \"wide\" \"a\" -3:i32} \"raw\" \"// s\"}");

    // New settings of the packer do not reach the comment's copy.
    packer.setAutoformatKey("q");
    // This setting would show up in the comment if its value shared storage with the packer's
    // settings, which start to fill again after annotateComment has cleared them.
    packer.setAutoformatWord("yes");
    EXPECT_EQ(compiler::dumpValue(comment->value), "{\"autoformat\" {\"z\" \"wide\" \"a\" -3:i32} \"raw\" \"// s\"}");
}

// A key without a value counts as no directive, so the value stays a plain string. The key is
// still cleared, otherwise a value that follows a later comment could be stored under it.
TEST(TokenPackerAnnotation, WithoutADirectiveTheCommentIsUnchanged) {
    TokenPacker packer("a.k");
    packer.setAutoformatKey("only_a_key");
    const TokenPtr comment = lexeme(TokenKind::Comment, "// plain", U'/');
    packer.annotateComment(comment);
    EXPECT_EQ(compiler::dumpValue(comment->value), "\"// plain\"");
    EXPECT_TRUE(packer.autoformatKey.isEmpty());
}

}  // namespace

// --- the packer passes: tree building and block contexts ---

#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/tokenizer.h"

namespace {

using compiler::KeywordId;
using compiler::OperatorId;

// The packer of the pass after the tokenizer over `text`, and the tokens it reads.
struct PassFixture {
    // The packer takes roles and noise from the file token but leaves its children, so the list
    // copied afterwards is complete. Blanks and comments are noise and get no index: in "a + b\n"
    // the tokens 0 to 3 are a, +, b and the new line.
    explicit PassFixture(const std::string& text)
        : file(compiler::tokenizeFileOrThrow("p.k", text)),
          packer(TokenPacker::NextPass{}, file),
          tokens(file->children.begin(), file->children.end()) {}
    // Members are initialized in the order of their declaration, and both others are built from
    // file, so it has to stay first.
    TokenPtr file;
    TokenPacker packer;
    std::vector<TokenPtr> tokens;  // the tokenizer's children: the pass's input
};

compiler::TokenDumpOptions treeOnly() {
    compiler::TokenDumpOptions options;
    options.noise = false;
    return options;
}

// Dumps the children without the parent itself, which keeps the file token and its path out of the
// expected strings.
std::string children(const TokenPtr& token, const compiler::TokenDumpOptions& options = treeOnly()) {
    return compiler::dumpList(token->children, options);
}

// The new root steps into the previous file token's place: roles and noise are moved, not copied,
// and the first token's back link now leads to the new root. The old token keeps its children and
// its forward link, from which the pass reads.
TEST(TokenPackerNextPass, TakesOverThePathRolesNoiseAndPlaceOfThePreviousFileToken) {
    const TokenPtr previous = compiler::tokenizeFileOrThrow("dir/p.k", "  x // note\n");
    const TokenPtr marker = std::make_shared<Token>(Token::IdentifierTag{}, "m", previous);
    previous->setRole("mark", marker);
    const size_t noiseCount = previous->noise.size();
    // With no noise at all the two checks on noise below would hold even if nothing had been
    // moved.
    ASSERT_GT(noiseCount, 0u);

    TokenPacker packer(TokenPacker::NextPass{}, previous);
    EXPECT_EQ(packer.root->kind, TokenKind::File);
    EXPECT_EQ(packer.root->fileName(), "dir/p.k");
    EXPECT_EQ(packer.current, packer.root);
    EXPECT_FALSE(packer.disabledCode);
    EXPECT_EQ(packer.root->findRole("mark"), marker);
    EXPECT_EQ(packer.root->noise.size(), noiseCount);
    EXPECT_TRUE(previous->roles.empty());
    EXPECT_TRUE(previous->noise.empty());
    EXPECT_EQ(previous->children.size(), 2u);  // x and the new line stay: they are the input
    const TokenPtr first = packer.root->next().lock();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->prevToken.lock(), packer.root);
    EXPECT_EQ(first, previous->next().lock());
}

// In this mode there is no new file token. The directive itself is the root, and a fresh body,
// added as its child and given its line, is the parent that receives what follows.
TEST(TokenPackerDisabledCode, PacksIntoANewBodyOfTheDirective) {
    PassFixture fixture("#if false\n");
    const TokenPtr directive = fixture.tokens[0];
    TokenPacker packer(TokenPacker::DisabledCode{}, directive);
    EXPECT_EQ(packer.root, directive);
    EXPECT_TRUE(packer.disabledCode);
    ASSERT_EQ(directive->children.size(), 1u);
    EXPECT_EQ(directive->children.front(), packer.current);
    EXPECT_EQ(packer.current->kind, TokenKind::Body);
    EXPECT_EQ(packer.current->position.line(), directive->position.line());
}

// The left operand must already be the last child of the current parent. openInfix moves it under
// the operator, puts the operator in its place and makes it current, so b lands beside a until
// closeParent goes back to the root.
TEST(TokenPackerTree, OpenInfixAdoptsTheLeftOperandAndCloseParentReturns) {
    PassFixture f("a + b\n");
    f.packer.appendVariable(f.tokens[0]);
    f.packer.openInfix(f.tokens[1]);
    f.packer.appendVariable(f.tokens[2]);
    EXPECT_EQ(f.packer.current, f.tokens[1]);
    f.packer.closeParent();
    EXPECT_EQ(f.packer.current, f.packer.root);
    EXPECT_TRUE(f.packer.parents.empty());
    compiler::TokenDumpOptions options = treeOnly();
    options.highlight = true;
    EXPECT_EQ(children(f.packer.root, options),
              "(operator \"+\" @hl=15 (identifier \"a\" @hl=25) (identifier \"b\" @hl=25))");
}

// Two nodes are opened by one parenthesis: a new call operator that adopts f, and the arguments
// inside it. closeArguments leaves only the inner one, so the caller still has to close the call.
TEST(TokenPackerTree, OpenCallMakesACallWithArgumentsAndParenRoles) {
    PassFixture f("f(x)\n");
    f.packer.appendVariable(f.tokens[0]);
    f.packer.openCall(f.tokens[1]);
    f.packer.appendVariable(f.tokens[2]);
    f.packer.closeArguments(f.tokens[3]);
    EXPECT_EQ(f.packer.current->kind, TokenKind::Operator);
    EXPECT_EQ(f.packer.current->id, OperatorId::Call);
    f.packer.closeParent();
    EXPECT_EQ(children(f.packer.root),
              "(operator \"call\" @synthetic (identifier \"f\") (operator \"arguments\" @synthetic (identifier \"x\") "
              "left-paren=(operator \"(\") right-paren=(operator \")\")))");
    // The name went in as a variable, before the parenthesis was seen, and has its highlight
    // changed once it turns out to be called.
    EXPECT_EQ(f.tokens[0]->highlightKind, compiler::HighlightKind::FunctionName);
    // The "(" token object now reads as "arguments": its place in the sequence is kept.
    EXPECT_EQ(f.tokens[1]->id, OperatorId::Arguments);
}

// The nest flag decides how several indexes are grouped: a[i, j] becomes an index of an index when
// it is true, and one node with three children when it is false.
struct IndexCase {
    const char* source;
    bool nest;
    const char* tree;
};

class TokenPackerCloseIndex : public ::testing::TestWithParam<IndexCase> {};

// The source is a name, "[", names separated by commas, "]".
TEST_P(TokenPackerCloseIndex, BuildsIndexNodes) {
    PassFixture f(GetParam().source);
    f.packer.appendVariable(f.tokens[0]);
    f.packer.openInfix(f.tokens[1]);
    size_t i = 2;
    // The id is compared together with the kind, because operators and keywords number their ids
    // separately. Commas are stepped over, and the loop has no bound of its own, so each source in
    // the table needs a closing bracket.
    for (; f.tokens[i]->id != OperatorId::RightBracket || f.tokens[i]->kind != TokenKind::Operator; ++i) {
        if (f.tokens[i]->kind == TokenKind::Identifier) f.packer.appendVariable(f.tokens[i]);
    }
    // Before this call "[" holds all the names as one flat list, such as a, i, j. closeIndex turns
    // that list into the final nodes and also returns to the parent, so unlike a call it needs no
    // closeParent.
    f.packer.closeIndex(f.tokens[i], GetParam().nest);
    EXPECT_EQ(f.packer.current, f.packer.root);
    compiler::TokenDumpOptions options = treeOnly();
    // Roles are left out so that the expected strings show only how the operands nest.
    options.roles = false;
    EXPECT_EQ(children(f.packer.root, options), GetParam().tree);
}

// The source a[i, j] occurs twice, and googletest wants unique names within a suite, so the flag
// has to be part of the name.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenPackerCloseIndex,
    ::testing::Values(
        IndexCase{"a[i]\n", true, "(operator \"index\" @synthetic (identifier \"a\") (identifier \"i\"))"},
        IndexCase{"a[i, j]\n", true,
                  "(operator \"index\" @synthetic (operator \"index\" @synthetic (identifier \"a\") (identifier \"i\")) "
                  "(identifier \"j\"))"},
        IndexCase{"a[i, j, k]\n", true,
                  "(operator \"index\" @synthetic (operator \"index\" @synthetic (operator \"index\" @synthetic (identifier \"a\") "
                  "(identifier \"i\")) (identifier \"j\")) (identifier \"k\"))"},
        IndexCase{"a[i, j]\n", false, "(operator \"index\" @synthetic (identifier \"a\") (identifier \"i\") (identifier \"j\"))"}),
    testing_support::NameBy(&IndexCase::source, testing_support::Flag(&IndexCase::nest, "nested")));

TEST(TokenPackerTree, SmallRearrangements) {
    PassFixture f("a b c d e\n");
    TokenPacker& p = f.packer;
    // adoptLastChild: b adopts a and takes its place; nothing opens.
    p.appendChild(f.tokens[0]);
    p.adoptLastChild(f.tokens[1]);
    EXPECT_EQ(p.current, p.root);
    EXPECT_EQ(children(p.root), "(identifier \"b\" (identifier \"a\"))");
    // closeSwapped: the last two children change places.
    p.openParent(f.tokens[2]);
    // The children go in as d and e and come out as e and d in the dump below.
    p.appendChild(f.tokens[3]);
    p.appendChild(f.tokens[4]);
    p.closeSwapped();
    EXPECT_EQ(children(p.root),
              "(identifier \"b\" (identifier \"a\")) (identifier \"c\" (identifier \"e\") (identifier \"d\"))");
}

// One body ends up before x and four after it. The new line is handed to wrapLastInBodies but does
// not appear among the children.
TEST(TokenPackerTree, BodiesAroundAndEmpty) {
    PassFixture f("x\n");
    f.packer.appendChild(f.tokens[0]);
    f.packer.wrapLastInBodies(f.tokens[1]);
    f.packer.addEmptyBodies();
    EXPECT_EQ(children(f.packer.root), "(body @synthetic) (identifier \"x\") (body @synthetic) (body @synthetic) "
                                       "(body @synthetic) (body @synthetic)");
    f.packer.openBody();
    EXPECT_EQ(f.packer.current->kind, TokenKind::Body);
    // A single entry shows that only openBody opened a parent; the calls before it added bodies
    // and left the root current.
    EXPECT_EQ(f.packer.parents.size(), 1u);
}

// A role name leads to one token, so repeated commas cannot each be the role. The first one
// creates a body as holder, and every comma here, the first included, goes into the noise of that
// holder in source order.
TEST(TokenPackerTree, CommasOfOneParentCollectUnderOneRoleInOrder) {
    PassFixture f("a , b , c\n");
    f.packer.openParent(f.tokens[0]);
    f.packer.addRoleNoise(f.tokens[1], "comma");
    const TokenPtr holder = f.packer.current->findRole("comma");
    ASSERT_TRUE(holder);
    f.packer.addRoleNoise(f.tokens[3], "comma");
    EXPECT_EQ(f.packer.current->findRole("comma"), holder);
    EXPECT_EQ(holder->kind, TokenKind::Body);
    ASSERT_EQ(holder->noise.size(), 2u);
    EXPECT_EQ(holder->noise.front(), f.tokens[1]);
    EXPECT_EQ(holder->noise.back(), f.tokens[3]);
}

// The two calls aim at different tokens: setCommaRole marks the last child of the current parent,
// so a child must be there already, while setRole marks the parent itself.
TEST(TokenPackerTree, RolesOnTheParentAndOnItsLastChild) {
    PassFixture f("a , :\n");
    f.packer.openParent(f.tokens[0]);
    f.packer.appendChild(f.tokens[3]);  // the new line stands in as a child
    f.packer.setCommaRole(f.tokens[1]);
    f.packer.setRole(f.tokens[2], "colon");
    EXPECT_EQ(f.tokens[3]->findRole("comma"), f.tokens[1]);
    EXPECT_EQ(f.tokens[0]->findRole("colon"), f.tokens[2]);
}

TEST(TokenPackerTree, EmptyLeftOperandsLocalsAndMembers) {
    PassFixture f(":: x T v A::B\n");
    TokenPacker& p = f.packer;
    // With nothing to the left, an empty synthetic identifier fills the first place, so the right
    // operand is the second child here as it is with an ordinary infix.
    p.openInfixWithEmptyLeft(f.tokens[0]);
    p.appendVariable(f.tokens[1]);
    p.closeParent();
    p.appendChild(f.tokens[2]);
    // The local adopts T, the last child, as its type. The name token is passed in but not added,
    // which is why the next line appends it.
    p.openLocal(f.tokens[3]);
    p.appendVariable(f.tokens[3]);
    p.closeParent();
    p.appendChild(f.tokens[4]);
    p.openMember(f.tokens[5]);
    p.appendChild(f.tokens[6]);
    p.closeParent();
    EXPECT_EQ(children(p.root),
              "(operator \"::\" (identifier \"\" @synthetic) (identifier \"x\")) "
              "(local @synthetic (identifier \"T\") (identifier \"v\")) "
              "(operator \"::\" (identifier \"A\") (identifier \"B\"))");
    EXPECT_EQ(f.tokens[4]->highlightKind, compiler::HighlightKind::EntityName);
}

// The token is changed in place, so its position and sequence links need no repair. A word that is
// not a contextual keyword, such as foo, is left as it was.
TEST(TokenPackerTree, ConvertToKeywordOnlyForContextualKeywords) {
    PassFixture f("abstract returns foo\n");
    for (int i = 0; i < 3; ++i) f.packer.convertToKeyword(f.tokens[i]);
    EXPECT_EQ(f.tokens[0]->kind, TokenKind::Keyword);
    EXPECT_EQ(f.tokens[0]->id, KeywordId::Abstract);
    EXPECT_EQ(f.tokens[0]->highlightKind, compiler::HighlightKind::Keyword);
    EXPECT_EQ(f.tokens[1]->id, KeywordId::Returns);
    EXPECT_EQ(f.tokens[2]->kind, TokenKind::Identifier);
    EXPECT_EQ(f.tokens[2]->text(), "foo");
}

// The token object of x itself becomes the tween keyword, so its place in the parent stays valid.
// The name lives on as an identifier in the noise, and the word in becomes a role.
TEST(TokenPackerTree, OpenTweenTurnsWhatPrecedesInIntoATween) {
    PassFixture f("x in 5\n");
    f.packer.appendVariable(f.tokens[0]);
    f.packer.openTween(f.tokens[1]);
    EXPECT_EQ(f.packer.current, f.tokens[0]);
    f.packer.appendChild(f.tokens[2]);
    f.packer.closeParent();
    // Default options are needed here, because treeOnly would hide the identifier that was moved
    // to the noise.
    compiler::TokenDumpOptions options;
    EXPECT_EQ(children(f.packer.root, options),
              "(keyword \"tween\" @synthetic (integral 5) ~(identifier \"x\") in=(keyword \"in\"))");
}

// The first token of a construct need not be the top of its tree: a comes first, but the node is
// the operator that adopted it. The end is linked after closeParent, when that operator is the
// last child of the root.
TEST(TokenPackerTree, LinkConstructEndPointsTheFirstTokenAtItsTreeAndItsEnd) {
    PassFixture f("a + b\n");
    f.packer.setConstructStart(f.tokens[0]);
    f.packer.appendVariable(f.tokens[0]);
    f.packer.openInfix(f.tokens[1]);
    f.packer.appendVariable(f.tokens[2]);
    f.packer.closeParent();
    f.packer.linkConstructEnd(f.tokens[3]);
    EXPECT_EQ(f.tokens[0]->construct.node(), f.tokens[1]);
    EXPECT_EQ(f.tokens[0]->construct.end(), f.tokens[3]);
}

// --- block contexts ---

enum class Push { Loop, Method, Closed, Transparent };

struct BreakCase {
    std::vector<Push> contexts;  // outermost first
    bool loopKeyword;            // exitloop (loop rule) or return (method rule)
    int context;                 // -1: valid; -2: the file token; otherwise the index of the pushing token
};

class TokenPackerBreaks : public ::testing::TestWithParam<BreakCase> {};

// The innermost context is asked first. A loop accepts exitloop and lets return pass, a method
// accepts return and stops exitloop, and a transparent one lets exitloop pass. The report names
// the context that stopped the search, or the file token if none did.
TEST_P(TokenPackerBreaks, AreReportedOutsideTheirContextAndPlacedEitherWay) {
    // Context i is pushed with token ci, so a row can hold at most three contexts and its index
    // also finds the token expected in the report.
    PassFixture f("c0 c1 c2 exitloop return\n");
    testing_support::DiagnosticCapture capture;
    const BreakCase& row = GetParam();
    for (size_t i = 0; i < row.contexts.size(); ++i) {
        switch (row.contexts[i]) {
        case Push::Loop: f.packer.pushLoopContext(f.tokens[i]); break;
        case Push::Method: f.packer.pushMethodContext(f.tokens[i]); break;
        case Push::Closed: f.packer.pushClosedContext(f.tokens[i]); break;
        case Push::Transparent: f.packer.pushTransparentContext(f.tokens[i]); break;
        }
    }
    const TokenPtr keyword = row.loopKeyword ? f.tokens[3] : f.tokens[4];
    if (row.loopKeyword) {
        f.packer.loopBreak(keyword);
        // exitloop takes no values, so it is appended without being opened.
        EXPECT_EQ(f.packer.current, f.packer.root);
    } else {
        f.packer.methodBreak(keyword);
        EXPECT_EQ(f.packer.current, keyword);  // the returned values become its children
    }
    // The keyword enters the tree whether or not it is reported, so a misplaced one does not
    // change the shape that later steps see.
    EXPECT_EQ(f.packer.root->children.back(), keyword);

    const auto diagnostics = capture.diagnostics();
    if (row.context == -1) {
        EXPECT_TRUE(diagnostics.empty());
        return;
    }
    ASSERT_EQ(diagnostics.size(), 1u);
    const compiler::Diagnostic& d = diagnostics[0];
    EXPECT_EQ(d.level, 5u);
    EXPECT_EQ(d.message.toStdString(), std::string("`") + keyword->text() + "` cannot appear");
    EXPECT_EQ(d.location.line, keyword->position.line());
    EXPECT_EQ(d.location.column, keyword->position.column);
    // The report carries the qualified name of the method that made it, so renaming either method
    // changes this expectation.
    EXPECT_EQ(std::string(d.checker.function.c_str()),
              row.loopKeyword ? "compiler::TokenPacker::loopBreak" : "compiler::TokenPacker::methodBreak");
    ASSERT_EQ(d.related.size(), 1u);
    EXPECT_EQ(d.related[0].second.toStdString(), "...  in this context");
    const TokenPtr context = row.context == -2 ? f.packer.root : f.tokens[row.context];
    EXPECT_EQ(d.related[0].first.line, context->position.line());
    EXPECT_EQ(d.related[0].first.column, context->position.column);
}

// For return in method, closed, loop the search starts at the loop, index 2, which lets it pass,
// and ends at the closed frame, index 1. The method at index 0 is never reached, so the report
// points at c1.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenPackerBreaks,
    ::testing::Values(BreakCase{{}, true, -2},                                      // exitloop at file level
                      BreakCase{{}, false, -2},                                     // return at file level
                      BreakCase{{Push::Method}, true, 0},                           // exitloop in a method body
                      BreakCase{{Push::Method}, false, -1},                         // return in a method
                      BreakCase{{Push::Method, Push::Loop}, false, -1},             // return in a loop in a method
                      BreakCase{{Push::Loop, Push::Transparent}, true, -1},         // exitloop in an if in a loop
                      BreakCase{{Push::Method, Push::Transparent}, true, 0},        // if passes, the method blocks
                      BreakCase{{Push::Closed}, false, 0},                          // return in a define body
                      BreakCase{{Push::Method, Push::Closed, Push::Loop}, false, 1},  // the closed frame blocks
                      BreakCase{{Push::Transparent, Push::Transparent}, true, -2}),   // all pass: the file
    testing_support::NameBy([](const BreakCase& c) {
        // The words are picked by the numeric value of Push, so they must stay in the order of its
        // enumerators.
        static const char* const pushes[] = {"loop", "method", "closed", "transparent"};
        std::string name = c.loopKeyword ? "exitloop in" : "return in";
        for (const Push push : c.contexts) name += std::string(" ") + pushes[static_cast<int>(push)];
        return c.contexts.empty() ? name + " file" : name;
    }));

TEST(TokenPackerBreaks, PoppedContextsNoLongerCountAndDisabledCodeIsSilent) {
    PassFixture f("l exitloop\n");
    {
        // The inner block ends the first capture before the second one starts, so the two counts
        // do not mix.
        testing_support::DiagnosticCapture capture;
        f.packer.pushLoopContext(f.tokens[0]);
        f.packer.popContext();
        f.packer.popContext();  // nothing left: no effect
        f.packer.loopBreak(f.tokens[1]);
        EXPECT_EQ(capture.count(), 1u);
    }
    TokenPacker disabled(TokenPacker::DisabledCode{}, f.tokens[0]);
    testing_support::DiagnosticCapture capture;
    disabled.loopBreak(f.tokens[1]);
    // The source has no return, so one is made from the exitloop token. As no context was pushed,
    // both keywords would be reported by a packer that is not in disabled code.
    disabled.methodBreak(std::make_shared<Token>(Token::KeywordTag{}, KeywordId::Return, f.tokens[1]));
    EXPECT_EQ(capture.count(), 0u);
    // Only the report is left out: the return was still opened as the current parent.
    EXPECT_EQ(disabled.current->kind, TokenKind::Keyword);
}

}  // namespace

namespace {

// The tokenizer counts each column on from the previous lexeme of the line; the result must be
// the count from the line start, also after multi-unit characters and across lines.
TEST(TokenPackerColumns, LongLinesCountFromTheirStart) {
    std::string text = "\xEF\xBB\xBF";  // a byte-order mark is no column
    // One round is 20 bytes but 17 UTF-16 units, as the first quoted character has 2 bytes and 1
    // unit and the second 4 bytes and 2 units. The second x therefore stands at column 18, and
    // counting bytes or code points would drift further with every round.
    for (int i = 0; i < 2000; ++i) text += "x = '\xC3\xA9' + '\xF0\x9F\xA4\xB7' + ";
    text += "1\n  \"\xE2\x82\xAC\" y\n";
    // The sequence links are weak, so file must stay in scope for the whole walk.
    const TokenPtr file = compiler::tokenizeFileOrThrow("c.k", text);
    size_t checked = 0;
    for (TokenPtr token = file->next().lock(); token; token = token->next().lock()) {
        const size_t begin = token->position.byteOffset();
        // The search starts one byte before the token, so a new line token belongs to the line it
        // ends and not to the one after it.
        size_t lineStart = text.rfind('\n', begin == 0 ? 0 : begin - 1);
        // Without an earlier new line the count starts at byte 3, just after the mark. Otherwise
        // it starts right behind the new line found.
        lineStart = (lineStart == std::string::npos || begin == 0) ? 3 : lineStart + 1;
        // A token that begins before byte 3 would make the unsigned difference below wrap around.
        // With this limit the range is empty and the expected column is 1.
        if (lineStart > begin) lineStart = begin;
        // Columns start at 1. On the second line y has 8 bytes before it, which are 6 units, so
        // its column is 7.
        const uint64_t expected = 1 + Token::countUtf16Units(std::string_view(text).substr(lineStart, begin - lineStart));
        // Each column builds on the one before, so a single error would repeat along the line; the
        // assertion stops at the first.
        ASSERT_EQ(token->position.column, expected) << "at byte " << begin;
        ++checked;
    }
    // Guards against a walk that ends early and checks little. With each quoted character as one
    // lexeme, the 2000 rounds give 12000 tokens without the blanks, so the blanks must be in the
    // sequence too.
    EXPECT_GT(checked, 16000u);
}

}  // namespace
