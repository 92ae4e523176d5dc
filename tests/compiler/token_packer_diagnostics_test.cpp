// The packer actions that report while they build: unexpected tokens, the re-association of
// binary operators with its precedence warning, the deprecated forms and the presumed tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/param_name.h"
#include "compiler/ast_processor.h"
#include "compiler/packer_input.h"
#include "compiler/tokenizer.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/token_packer.h"
#include "kestro_program_options.h"

namespace {

using compiler::KeywordId;
using compiler::OperatorId;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPacker;
using compiler::TokenPtr;

// The members are initialised in the order of their declaration, so file has to come first: packer
// and tokens are both built from it. tokens is a copy of the file's children taken before a test
// packs anything, so an index keeps naming the same source token while the packer moves tokens
// around. Blanks and comments are noise and take no index: in "a + b" the operator is tokens[1].
struct PassFixture {
    explicit PassFixture(const std::string& text)
        : file(compiler::tokenizeFileOrThrow("d.k", text)),
          packer(TokenPacker::NextPass{}, file),
          tokens(file->children.begin(), file->children.end()) {}
    TokenPtr file;
    TokenPacker packer;
    std::vector<TokenPtr> tokens;
};

// With noise and roles hidden, an expected tree states the structure alone and does not change
// when an action keeps more of the source as noise.
compiler::TokenDumpOptions treeOnly() {
    compiler::TokenDumpOptions options;
    options.noise = false;
    options.roles = false;
    return options;
}

// Dumps what the token owns and leaves out the token itself, so the expected texts need not name
// the root.
std::string children(const TokenPtr& token, const compiler::TokenDumpOptions& options = treeOnly()) {
    return compiler::dumpList(token->children, options);
}

using DiagnosticLevel = testing_support::DiagnosticLevels;

// --- binary expressions ---

// Packs "operand op operand op operand ..." the way the expression grammar does: every operator
// opens over the tree so far, takes its right operand, and is ended by binaryExpression.
void packBinaryChain(PassFixture& f) {
    size_t i = 0;
    f.packer.appendVariable(f.tokens[i++]);
    // An operator and its right operand are taken together, so both must be there. For "a + b * c"
    // the operators are at 1 and 3; at 5 stands the line end, where i + 1 equals the size of 6 and
    // the loop stops.
    while (i + 1 < f.tokens.size() && f.tokens[i]->kind == TokenKind::Operator) {
        f.packer.openInfix(f.tokens[i++]);
        f.packer.appendVariable(f.tokens[i++]);
        // This has to follow each right operand and not wait for the end of the chain. In "a + b *
        // c" the second round holds (a + b) * c until this call turns it into a + (b * c).
        f.packer.binaryExpression();
    }
}

// One row of the table: a one-line source, the expected tree, and the two operators of the
// warning. When warnedLeft is null the row expects no diagnostic, and warnedRight is not read.
struct BinaryCase {
    const char* source;
    const char* tree;
    const char* warnedLeft;   // the operator the warning names first, or null when none
    const char* warnedRight;  // the operator of the related entry
};

class TokenPackerBinaryExpression : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(TokenPackerBinaryExpression, RotatesByPrecedenceAndWarnsAboutConfusingMixtures) {
    // The level given to the option is the one the diagnostic carries, so this 4 comes back in the
    // check of d.level below.
    DiagnosticLevel level(ProgramOptions::AmbiguousOperatorPrecedence, 4);
    testing_support::DiagnosticCapture capture;
    PassFixture f(GetParam().source);
    packBinaryChain(f);
    // Each operator opened must have been closed again; one left open would still be the current
    // parent here.
    EXPECT_EQ(f.packer.current, f.packer.root);
    EXPECT_EQ(children(f.packer.root), GetParam().tree);

    const auto diagnostics = capture.diagnostics();
    if (!GetParam().warnedLeft) {
        EXPECT_TRUE(diagnostics.empty());
        return;
    }
    // One warning is expected for the whole chain: "a || b && c == d" has three operators, but
    // just the mixture of || and && is reported.
    ASSERT_EQ(diagnostics.size(), 1u);
    const compiler::Diagnostic& d = diagnostics[0];
    EXPECT_EQ(d.level, 4u);
    EXPECT_EQ(d.code.toStdString(), "diag-ambiguous-operator-precedence");
    EXPECT_EQ(d.message.toStdString(), std::string("Operator precedence between `") + GetParam().warnedLeft + "`");
    ASSERT_EQ(d.related.size(), 1u);
    EXPECT_EQ(d.related[0].second.toStdString(),
              std::string("...  and `") + GetParam().warnedRight + "` can be confusing. Consider using parentheses");
    // The warning stands at the left operand's operator, the related entry at the later one.
    const std::string source = GetParam().source;
    // The searches run from opposite ends because both operators may have the same text. In "a ==
    // b == c" find gives 2 and rfind gives 7, which make the 1-based columns 3 and 8. This works
    // with offsets because each source is a single line.
    EXPECT_EQ(d.location.column, source.find(GetParam().warnedLeft) + 1);
    EXPECT_EQ(d.related[0].first.column, source.rfind(GetParam().warnedRight) + 1);
    // The diagnostic names the function that raised it, so moving the warning into another
    // function or renaming this one changes the expected text.
    EXPECT_EQ(std::string(d.checker.function.c_str()), "compiler::TokenPacker::binaryExpression");
}

// Equal precedence keeps the left grouping, so a - b - c stays (a - b) - c. Tree and warning are
// independent of each other: << with >> and the chains of == or < keep their left grouping and
// still warn, while && over == is rotated without a warning. Repeating ||, & or + is not reported
// either.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenPackerBinaryExpression,
    ::testing::Values(
        BinaryCase{"a + b * c\n", "(operator \"+\" (identifier \"a\") (operator \"*\" (identifier \"b\") (identifier \"c\")))",
                   nullptr, nullptr},
        BinaryCase{"a * b + c\n", "(operator \"+\" (operator \"*\" (identifier \"a\") (identifier \"b\")) (identifier \"c\"))",
                   nullptr, nullptr},
        BinaryCase{"a - b - c\n", "(operator \"-\" (operator \"-\" (identifier \"a\") (identifier \"b\")) (identifier \"c\"))",
                   nullptr, nullptr},
        BinaryCase{"a + b + c + d\n",
                   "(operator \"+\" (operator \"+\" (operator \"+\" (identifier \"a\") (identifier \"b\")) (identifier \"c\")) "
                   "(identifier \"d\"))",
                   nullptr, nullptr},
        // Rotation goes down as far as precedence asks: a + b * c ^ ... stays right-leaning.
        BinaryCase{"a || b && c == d\n",
                   "(operator \"||\" (identifier \"a\") (operator \"&&\" (identifier \"b\") (operator \"==\" "
                   "(identifier \"c\") (identifier \"d\"))))",
                   "||", "&&"},
        BinaryCase{"a || b && c\n", "(operator \"||\" (identifier \"a\") (operator \"&&\" (identifier \"b\") (identifier \"c\")))",
                   "||", "&&"},
        BinaryCase{"a & b << c\n", "(operator \"&\" (identifier \"a\") (operator \"<<\" (identifier \"b\") (identifier \"c\")))",
                   "&", "<<"},
        BinaryCase{"a & b == c\n", "(operator \"&\" (identifier \"a\") (operator \"==\" (identifier \"b\") (identifier \"c\")))",
                   "&", "=="},
        BinaryCase{"a << b >> c\n",
                   "(operator \">>\" (operator \"<<\" (identifier \"a\") (identifier \"b\")) (identifier \"c\"))", "<<", ">>"},
        BinaryCase{"a == b == c\n",
                   "(operator \"==\" (operator \"==\" (identifier \"a\") (identifier \"b\")) (identifier \"c\"))", "==", "=="},
        BinaryCase{"a < b < c\n", "(operator \"<\" (operator \"<\" (identifier \"a\") (identifier \"b\")) (identifier \"c\"))",
                   "<", "<"},
        BinaryCase{"a && b == c\n",
                   "(operator \"&&\" (identifier \"a\") (operator \"==\" (identifier \"b\") (identifier \"c\")))", nullptr, nullptr},
        BinaryCase{"a || b || c\n",
                   "(operator \"||\" (operator \"||\" (identifier \"a\") (identifier \"b\")) (identifier \"c\"))", nullptr, nullptr},
        BinaryCase{"a & b & c\n", "(operator \"&\" (operator \"&\" (identifier \"a\") (identifier \"b\")) (identifier \"c\"))",
                   nullptr, nullptr}),
    testing_support::NameBy(&BinaryCase::source));

TEST(TokenPackerBinaryExpression, AGroupIsNeverRotatedInto) {
    DiagnosticLevel level(ProgramOptions::AmbiguousOperatorPrecedence, 4);
    testing_support::DiagnosticCapture capture;
    // ( a || b ) && c, the group packed as the "(" node over its inner expression.
    PassFixture f("( a || b ) && c\n");
    TokenPacker& p = f.packer;
    // The tokens are numbered ( a || b ) && c from 0 to 6. Number 4, the closing parenthesis, is
    // not handed to the packer, since closeParent takes no token.
    p.openParent(f.tokens[0]);
    p.appendVariable(f.tokens[1]);
    p.openInfix(f.tokens[2]);
    p.appendVariable(f.tokens[3]);
    p.binaryExpression();
    p.closeParent();
    // The left operand is now the "(" node and not the || below it. Without that node the lower
    // precedence of || would move it to the top, as in the table's row for "a || b && c", and a
    // warning would follow.
    p.openInfix(f.tokens[5]);
    p.appendVariable(f.tokens[6]);
    p.binaryExpression();
    EXPECT_EQ(children(p.root), "(operator \"&&\" (operator \"(\" (operator \"||\" (identifier \"a\") (identifier \"b\"))) "
                                "(identifier \"c\"))");
    EXPECT_EQ(capture.count(), 0u);
}

TEST(TokenPackerBinaryExpression, AWarningSwitchedOffStillRotates) {
    // Level 0 silences the report and nothing else: the tree below is the same as the table
    // expects for this source at level 4.
    DiagnosticLevel level(ProgramOptions::AmbiguousOperatorPrecedence, 0);
    testing_support::DiagnosticCapture capture;
    PassFixture f("a || b && c\n");
    packBinaryChain(f);
    EXPECT_EQ(children(f.packer.root),
              "(operator \"||\" (identifier \"a\") (operator \"&&\" (identifier \"b\") (identifier \"c\")))");
    EXPECT_EQ(capture.count(), 0u);
}

// --- unexpected tokens ---

TEST(TokenPackerNoise, AnUnexpectedTokenIsReportedAndKeptAsNoise) {
    PassFixture f("x )\n");
    testing_support::DiagnosticCapture capture;
    // The token is the ")" at offset 2, hence column 3 in the report. It goes to the noise of the
    // current parent, here the root, so the tree keeps it although the grammar had no use for it.
    f.packer.addNoise(f.tokens[1]);
    EXPECT_EQ(f.packer.root->noise.back(), f.tokens[1]);
    const auto captured = capture.captured();
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0], (testing_support::CapturedDiagnostic{5, "d.k", 1, 3, "Unexpected token"}));
}

// --- deprecated forms ---

TEST(TokenPackerDeprecations, ArraysBecomeTypedMaps) {
    // The rewrite must not depend on whether it is reported, so the tree is checked at both levels
    // before the two rounds part.
    for (const int32_t optionLevel : {4, 0}) {
        DiagnosticLevel level(ProgramOptions::Array, optionLevel);
        testing_support::DiagnosticCapture capture;
        PassFixture f("int a [ ] [ ]\n");
        f.packer.appendChild(f.tokens[0]);
        f.packer.appendVariable(f.tokens[1]);
        // Only the opening brackets, tokens 2 and 4, are passed. The first call turns int into
        // map[int] and the second wraps that again into map[map[int]]. The action works on the
        // type before the name, so the variable "a" stays the last child.
        f.packer.arraysAreDeprecated(f.tokens[2]);
        f.packer.arraysAreDeprecated(f.tokens[4]);
        EXPECT_EQ(children(f.packer.root),
                  "(operator \"index\" @synthetic (identifier \"map\" @synthetic) (operator \"index\" @synthetic "
                  "(identifier \"map\" @synthetic) (identifier \"int\"))) (identifier \"a\")");
        const auto captured = capture.captured();
        if (optionLevel == 0) {
            EXPECT_TRUE(captured.empty());
            continue;
        }
        // There is one report for each pair of brackets. The first stands at its opening bracket,
        // offset 6 and so column 7.
        ASSERT_EQ(captured.size(), 2u);
        EXPECT_EQ(captured[0],
                  (testing_support::CapturedDiagnostic{4, "d.k", 1, 7, "Arrays are deprecated, use typed maps instead"}));
        EXPECT_EQ(capture.diagnostics()[0].code.toStdString(), "diag-array");
    }
}

TEST(TokenPackerDeprecations, CommaSeparatedLoopHeadersAreReportedAtTheTokenBeforeTheComma) {
    DiagnosticLevel level(ProgramOptions::CommaSeparatedLoop, 3);
    testing_support::DiagnosticCapture capture;
    PassFixture f("loop i = 0 /* c */ , i < 3\n");
    // The comment before the comma is noise and takes no index, which makes the comma number 4.
    // The check of its text guards that count before the token is used.
    const TokenPtr comma = f.tokens[4];
    ASSERT_EQ(comma->text(), ",");
    f.packer.appendChild(f.tokens[0]);
    f.packer.commaSeparatedLoopHeadersAreDeprecated(comma);
    EXPECT_EQ(children(f.packer.root), "(keyword \"loop\")");  // nothing changes
    const auto captured = capture.captured();
    ASSERT_EQ(captured.size(), 1u);
    // Column 10 is that of the "0", so the search for the token before the comma passes over the
    // comment between them.
    EXPECT_EQ(captured[0], (testing_support::CapturedDiagnostic{
                               3, "d.k", 1, 10,
                               "Comma-separated C-style loop headers are deprecated, use semicolon as the separator"}));
}

TEST(TokenPackerDeprecations, IncludeOnceBecomesInclude) {
    DiagnosticLevel level(ProgramOptions::IncludeOnce, 4);
    testing_support::DiagnosticCapture capture;
    PassFixture f("include_once \"a.k\"\n");
    const TokenPtr keyword = f.tokens[0];
    // The token is changed in place: the same pointer now has the id of the new keyword. The
    // keyword as it was written survives as a separate token in the noise, still with its old id.
    f.packer.convertToCTInclude(keyword);
    EXPECT_EQ(keyword->kind, TokenKind::Keyword);
    EXPECT_EQ(keyword->id, KeywordId::HashInclude);
    ASSERT_EQ(keyword->noise.size(), 1u);
    EXPECT_EQ(keyword->noise.front()->id, KeywordId::IncludeOnce);
    EXPECT_EQ(capture.messages(),
              std::vector<std::string>{"Keyword `include_once` is not recommended, use `#include` instead"});
}

TEST(TokenPackerDeprecations, ElseIfBecomesElseifAndOpens) {
    DiagnosticLevel level(ProgramOptions::SeparateElseIf, 4);
    testing_support::DiagnosticCapture capture;
    PassFixture f("else if x\n");
    const TokenPtr elseToken = f.tokens[0];
    // The call opens the "else" token as the current parent, and that is why the next line puts
    // the "if" into its noise. In the other order the "if" would end up in the root's noise.
    f.packer.keywordsElseIf(elseToken);
    f.packer.appendNoise(f.tokens[1]);
    EXPECT_EQ(f.packer.current, elseToken);
    EXPECT_EQ(elseToken->id, KeywordId::Elseif);
    // The noise holds the two words in source order: first the former "else", left there by the
    // conversion, then the "if" appended by the test.
    ASSERT_EQ(elseToken->noise.size(), 2u);
    EXPECT_EQ(elseToken->noise.front()->id, KeywordId::Else);
    EXPECT_EQ(elseToken->noise.back()->id, KeywordId::If);
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"Separate keywords `else` `if` are not recommended, use "
                                                           "single keyword `elseif` instead"});
}

TEST(TokenPackerDeprecations, PreIncrementAndDecrementStatements) {
    DiagnosticLevel level(ProgramOptions::PreIncDecOperator, 4);
    for (const auto& [source, word] : {std::pair{"++ x\n", "increment"}, std::pair{"-- x\n", "decrement"}}) {
        // A new capture for each round keeps the count at one diagnostic per source.
        testing_support::DiagnosticCapture capture;
        PassFixture f(source);
        // The operator is opened first so that the variable becomes its child. unaryPreOperator
        // then gets the same token and closes it, which the check of the current parent confirms.
        f.packer.openParent(f.tokens[0]);
        f.packer.appendVariable(f.tokens[1]);
        f.packer.unaryPreOperator(f.tokens[0]);
        EXPECT_EQ(f.packer.current, f.packer.root);
        const auto captured = capture.captured();
        ASSERT_EQ(captured.size(), 1u);
        EXPECT_EQ(captured[0].message,
                  std::string("Pre-") + word + " statements are deprecated, use post-" + word + " instead");
        EXPECT_EQ(captured[0].column, 1u);
    }
}

TEST(TokenPackerDeprecations, DisabledCodeIsRewrittenWithoutReports) {
    // All three options are switched on, so the silence checked at the end can come from the
    // packer's mode alone and not from a level of 0.
    DiagnosticLevel arrays(ProgramOptions::Array, 4);
    DiagnosticLevel precedence(ProgramOptions::AmbiguousOperatorPrecedence, 4);
    DiagnosticLevel include(ProgramOptions::IncludeOnce, 4);
    testing_support::DiagnosticCapture capture;
    PassFixture f("int a [ ] include_once a || b && c\n");
    // This second packer does the work here; the one in the fixture is left unused. Its result is
    // read from current, where the actions put their tokens.
    TokenPacker packer(TokenPacker::DisabledCode{}, f.file);
    packer.appendChild(f.tokens[0]);
    packer.appendVariable(f.tokens[1]);
    packer.arraysAreDeprecated(f.tokens[2]);
    // The keyword is converted but not appended, so it is missing from the expected tree and is
    // checked by its id instead.
    packer.convertToCTInclude(f.tokens[4]);
    packer.appendVariable(f.tokens[5]);
    // The operator opens over the last child alone, so the second "a" becomes its operand and the
    // array type and the first "a" before it stay as they are.
    packer.openInfix(f.tokens[6]);
    packer.appendVariable(f.tokens[7]);
    packer.binaryExpression();
    packer.openInfix(f.tokens[8]);
    packer.appendVariable(f.tokens[9]);
    packer.binaryExpression();
    EXPECT_EQ(f.tokens[4]->id, KeywordId::HashInclude);
    EXPECT_EQ(children(packer.current),
              "(operator \"index\" @synthetic (identifier \"map\" @synthetic) (identifier \"int\")) (identifier \"a\") "
              "(operator \"||\" (identifier \"a\") (operator \"&&\" (identifier \"b\") (identifier \"c\")))");
    EXPECT_EQ(capture.count(), 0u);
}

// --- presumed tokens ---

enum class Presume {
    // The position of a value matters: the list of test names in the instantiation below is
    // indexed by it. A new action needs an entry at the same place there, a case in the switch and
    // a row in the table.
    Identifier,
    Expression,
    EmptyList,
    Args,
    Call,
    ArgsCloseFirst,
    ArgsClose,
    SubtypeClose,
    Assignment,
    KeyValueSeparator,
    KeyValuePair,
    EmptyMap,
    OperatorAssignment,
    OperatorColon,
    OperatorComma,
    ParensClose,
};

// One row of the table: the action to call, the text of its single warning and the tree it should
// leave.
struct PresumeCase {
    Presume action;
    const char* message;
    const char* tree;  // the root's children afterwards, the open parent closed
};

class TokenPackerPresumed : public ::testing::TestWithParam<PresumeCase> {};

// The packer holds "f" and, for the closing actions, an open "(" or "[" with one argument "x".
TEST_P(TokenPackerPresumed, PutAPlaceholderAndWarnOnce) {
    testing_support::DiagnosticCapture capture;
    PassFixture f("f ( x\n");
    TokenPacker& p = f.packer;
    const TokenPtr at = f.tokens[3];  // the new line: where the missing token was expected
    p.appendVariable(f.tokens[0]);
    // These two actions finish a parent that is already open, so one has to be opened for them.
    // ArgsCloseFirst is not among them: it runs with nothing but "f" in the tree. SubtypeClose is
    // given a "(" as well and still has to end as an index node.
    const bool opens = GetParam().action == Presume::ArgsClose || GetParam().action == Presume::SubtypeClose;
    if (opens) {
        p.openParent(f.tokens[1]);
        p.appendVariable(f.tokens[2]);
    }
    switch (GetParam().action) {
    case Presume::Identifier: p.presumedIdentifier(at); break;
    case Presume::Expression: p.presumedExpression(at); break;
    case Presume::EmptyList: p.presumedEmptyList(at); break;
    case Presume::Args: p.presumedArgs(at); break;
    case Presume::Call: p.presumedCall(at); break;
    case Presume::ArgsCloseFirst: p.presumedArgsCloseFirst(at); break;
    case Presume::ArgsClose: p.presumedArgsClose(at); break;
    case Presume::SubtypeClose: p.presumedSubtypeClose(at); break;
    case Presume::Assignment: p.presumedAssignment(at); break;
    case Presume::KeyValueSeparator: p.presumedKeyValueSeparator(at); break;
    case Presume::KeyValuePair: p.presumedKeyValuePair(at); break;
    case Presume::EmptyMap: p.presumedEmptyMap(at); break;
    case Presume::OperatorAssignment: p.presumedOperatorAssignment(at); break;
    case Presume::OperatorColon: p.presumedOperatorColon(at); break;
    case Presume::OperatorComma: p.presumedOperatorComma(at); break;
    case Presume::ParensClose: p.presumedParensClose(at); break;
    }
    // Checked before the loop that closes what is left open, because that loop would hide an
    // action that failed to close its parent.
    if (opens) {
        EXPECT_EQ(p.current, p.root);
    }
    while (p.current != p.root) p.closeParent();
    EXPECT_EQ(children(p.root), GetParam().tree);
    const auto captured = capture.captured();
    // One warning is due even when an action adds several placeholders, as Call does for the
    // callee, the arguments and the expression in them. Column 6 is the line end, at offset 5.
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0], (testing_support::CapturedDiagnostic{4, "d.k", 1, 6, GetParam().message}));
}

// F and E are macros and not constants because the table joins them with the text around them,
// which the language does for string literals only. Both are undefined after the table so that
// such short names do not leak.
#define F "(identifier \"f\")"
// The placeholder the actions insert: an identifier with empty text, marked both as synthetic and
// as missing.
#define E "(identifier \"\" @synthetic @missing)"
// The actions differ in what they do with the "f" already packed. Args takes it as the callee,
// Assignment as the left side and KeyValueSeparator as the key, with the value still to come.
// Call, KeyValuePair and EmptyMap leave it alone and build both sides from placeholders. The last
// four rows expect just "f": those actions warn and add nothing to the tree.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenPackerPresumed,
    ::testing::Values(
        PresumeCase{Presume::Identifier, "Identifier presumed", F " " E},
        PresumeCase{Presume::Expression, "Expression presumed", F " " E},
        PresumeCase{Presume::EmptyList, "Right bracket ']' presumed", F " " E},
        PresumeCase{Presume::Args, "Arguments presumed",
                    "(operator \"call\" @synthetic " F " (operator \"arguments\" @synthetic @missing " E "))"},
        PresumeCase{Presume::Call, "Call presumed",
                    F " (operator \"call\" @synthetic " E " (operator \"arguments\" @synthetic @missing " E "))"},
        PresumeCase{Presume::ArgsCloseFirst, "Right parentheses ')' presumed", F " (local @synthetic @missing " E ")"},
        PresumeCase{Presume::ArgsClose, "Right parentheses ')' presumed",
                    F " (operator \"arguments\" @synthetic (identifier \"x\") (local @synthetic @missing " E "))"},
        PresumeCase{Presume::SubtypeClose, "Right bracket ']' presumed",
                    F " (operator \"index\" @synthetic (identifier \"x\") " E ")"},
        PresumeCase{Presume::Assignment, "Assignment presumed", "(operator \"=\" @synthetic @missing " F " " E ")"},
        PresumeCase{Presume::KeyValueSeparator, "Key-value separator ':' presumed",
                    "(operator \":\" @synthetic @missing " F ")"},
        PresumeCase{Presume::KeyValuePair, "Key-value separator ':' presumed",
                    F " (operator \":\" @synthetic @missing " E " " E ")"},
        PresumeCase{Presume::EmptyMap, "Right brace '}' presumed",
                    F " (operator \":\" @synthetic @missing " E " " E ")"},
        PresumeCase{Presume::OperatorAssignment, "Assingment '=' presumed", F},
        PresumeCase{Presume::OperatorColon, "Colon ':' presumed", F},
        PresumeCase{Presume::OperatorComma, "Comma ',' presumed", F},
        PresumeCase{Presume::ParensClose, "Right parentheses ')' presumed", F}),
    testing_support::NameBy([](const PresumeCase& c) {
        // In the order of Presume.
        static const char* const actions[] = {"identifier", "expression", "empty list", "args", "call",
                                              "args close first", "args close", "subtype close", "assignment",
                                              "key value separator", "key value pair", "empty map",
                                              "operator assignment", "operator colon", "operator comma",
                                              "parens close"};
        // The values of the enum run from 0 without gaps, so KeyValuePair, with value 10, picks
        // "key value pair".
        return actions[static_cast<int>(c.action)];
    }));
#undef F
#undef E

TEST(TokenPackerPresumed, ArgsCloseKeepsTheParenAsNoise) {
    PassFixture f("f ( x\n");
    f.packer.appendVariable(f.tokens[0]);
    f.packer.openParent(f.tokens[1]);
    // No argument is appended before the close, so the open token has to be converted even when
    // nothing stands inside it.
    f.packer.presumedArgsClose(f.tokens[3]);
    ASSERT_EQ(f.tokens[1]->noise.size(), 1u);
    EXPECT_EQ(f.tokens[1]->noise.front()->id, OperatorId::LeftParen);
    // The "(" token itself becomes the arguments node, so its former id can be found only on the
    // token kept in its noise.
    EXPECT_EQ(f.tokens[1]->id, OperatorId::Arguments);
}

TEST(TokenPackerPresumed, DisabledCodePresumesSilently) {
    testing_support::DiagnosticCapture capture;
    PassFixture f("x )\n");
    TokenPacker packer(TokenPacker::DisabledCode{}, f.file);
    // The token passed here says where something was expected and is not consumed: "x" is absent
    // from the tree below, and the callee is an empty placeholder.
    packer.presumedCall(f.tokens[0]);
    packer.presumedIdentifier(f.tokens[0]);
    packer.addNoise(f.tokens[1]);
    EXPECT_EQ(children(packer.current),
              "(operator \"call\" @synthetic (identifier \"\" @synthetic @missing) (operator \"arguments\" @synthetic "
              "@missing (identifier \"\" @synthetic @missing))) (identifier \"\" @synthetic @missing)");
    // The unexpected token is still kept as noise in this mode; just the report is dropped.
    EXPECT_EQ(packer.current->noise.back(), f.tokens[1]);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(LiteralToBool, TheTruthOfEachLiteralKind) {
    // Zero, the empty string and null count as false, other numbers and strings as true. A name or
    // a directive has no truth value of its own: it does not convert, and its value column is not
    // read.
    const struct {
        const char* source;
        bool converts;
        bool value;
    } rows[] = {{"true", true, true},  {"false", true, false}, {"0", true, false},   {"7", true, true},
                {"0.0", true, false},  {"0.5", true, true},    {"\"\"", true, false}, {"\"x\"", true, true},
                {"null", true, false}, {"name", false, false}, {"#line", false, false}};
    for (const auto& row : rows) {
        const TokenPtr file = compiler::tokenizeFileOrThrow("b.k", row.source);
        const TokenPtr token = file->children.front();
        // Starting from the opposite of the expected value catches a conversion that reports
        // success without writing its result.
        bool value = !row.value;
        EXPECT_EQ(compiler::AST_Processor::literalToBool(token, value), row.converts) << row.source;
        if (row.converts) {
            EXPECT_EQ(value, row.value) << row.source;
        }
    }
}

// --- the undo of a recovery ---

// A recovery point keeps the current parent's roles: the undo takes out a role set since and gives
// a replaced one its former token back, both tokens among what it undid, and an undo to a later
// point leaves what the earlier one keeps where it was.
TEST(TokenPackerRecovery, TheUndoGivesTheCurrentParentItsRolesBack) {
    PassFixture f("a ; b ; c\n");
    compiler::TokenListInput in(f.file->children);
    const TokenPtr root = f.packer.current;
    // This role is set before the first recovery point, so it is the state that the last undo has
    // to bring back.
    root->setRole("end", f.tokens[0]);
    in.bump();
    const TokenPacker::RecoveryPoint outer = f.packer.recoveryPoint(in);
    f.packer.setRole(f.tokens[1], "first-separator");
    // This replaces the "a" held as "end" by "b". A point that remembered just the names of the
    // roles could not restore it, since the name is there before and after.
    f.packer.setRole(f.tokens[2], "end");
    const TokenPacker::RecoveryPoint inner = f.packer.recoveryPoint(in);
    f.packer.setRole(f.tokens[3], "second-separator");

    // The undo goes from the later point to the earlier one. This step may take out token 3 only;
    // the two roles set between the points have to stay, "end" with its replaced token.
    const auto innerTaken = f.packer.undoTo(inner, in, 1);
    EXPECT_TRUE(innerTaken.count(f.tokens[3].get()));
    EXPECT_EQ(root->findRole("first-separator"), f.tokens[1]);
    EXPECT_EQ(root->findRole("end"), f.tokens[2]);
    EXPECT_FALSE(root->findRole("second-separator"));

    // Now "first-separator" goes away and "end" changes back from "b" to "a". Both removed tokens
    // are reported as taken, the one that was added and the one that had replaced another.
    const auto outerTaken = f.packer.undoTo(outer, in, 1);
    EXPECT_TRUE(outerTaken.count(f.tokens[1].get()));
    EXPECT_TRUE(outerTaken.count(f.tokens[2].get()));
    // With a size of 1 no separator role can be left beside "end", so the undo must remove the
    // entry and not just empty it.
    EXPECT_EQ(root->roles.size(), 1u);
    EXPECT_EQ(root->findRole("end"), f.tokens[0]);
}

}  // namespace
