// The message directives #error, #info and #warning: their levels and texts, the folding of their
// expressions, the errors of expressions that are not one string, and where the directive tokens
// end up afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/param_name.h"
#include "compiler/ast_processor.h"
#include "compiler/compiler_errors.h"
#include "compiler/parse_file.h"
#include "fold_test_support.h"

namespace {

using namespace fold_testing;
using compiler::AST_Processor;
using compiler::KeywordId;
using compiler::OperatorId;

const std::string kRoot;
const std::string kStart = "main.k";
// The resolver is given the addresses of the two strings, so they are declared before it: objects
// of one translation unit are constructed in order of declaration and destroyed in reverse, which
// keeps both alive for as long as the resolver.
const AST_Processor::MinimalConstantResolver kResolver(&kRoot, &kStart);

struct DirectiveRow {
    uint32_t keyword;
    std::string report;
};

class MessageDirective : public testing::TestWithParam<DirectiveRow> {};

// The literal stands at column 8 while the expected position is 1:1: a message is placed at its
// directive, not at its expression. The quotes inside the text come out unescaped, between the
// pair that the report adds.
TEST_P(MessageDirective, ReportsItsTextAtItsLevelAndMovesToTheNoise) {
    const DirectiveRow& row = GetParam();
    const TokenPtr directive = keyword(row.keyword, {lit(core::Var("Hello \"you\""), 8)}, 1);
    const TokenPtr file = inFile(directive);
    testing_support::DiagnosticCapture capture;
    // The #error row returns false without throwing too, so a report of level 5 does not by itself
    // end the stage.
    EXPECT_FALSE(AST_Processor(&kResolver).printCTMessages(file));
    EXPECT_EQ(testing_support::reportLines(capture.captured()), std::vector<std::string>{row.report});
    EXPECT_TRUE(file->children.empty());
    ASSERT_EQ(file->noise.size(), 1u);
    EXPECT_EQ(file->noise.front(), directive);
    // The move changes only the list that holds the directive; its parent link must still lead to
    // the file.
    EXPECT_EQ(directive->parent.lock(), file);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MessageDirective,
    testing::Values(DirectiveRow{KeywordId::HashError, "5 1:1 Custom script error: \"Hello \"you\"\""},
                    DirectiveRow{KeywordId::HashWarning, "4 1:1 Custom script warning: \"Hello \"you\"\""},
                    DirectiveRow{KeywordId::HashInfo, "3 1:1 Custom script info: \"Hello \"you\"\""}),
    testing_support::NameBy([](const DirectiveRow& row) { return compiler::Token::keywordText(row.keyword); }));

TEST(MessageDirectives, ExpressionsAreResolvedAndFoldedFirst) {
    struct Row {
        // A function instead of a finished tree: each row's expression is built when its turn
        // comes, and folding may then change it freely.
        TokenPtr (*expression)();
        std::string report;
    };
    const Row rows[] = {
        {[] { return ctConstant("#file_name", 10); }, "4 1:1 Custom script warning: \"f.k\""},
        {[] { return op(OperatorId::Plus, {lit(core::Var("a")), lit(core::Var("b"))}, 10); },
         "4 1:1 Custom script warning: \"ab\""},
        {[] { return op(OperatorId::LeftParen, {ctConstant("#dir_name", 11)}, 10); },
         "4 1:1 Custom script warning: \"src\""},
    };
    for (const Row& row : rows) {
        const TokenPtr directive = keyword(KeywordId::HashWarning, {row.expression()});
        // The path supplies the expected texts: #file_name gives its last part, "f.k", and
        // #dir_name the name of the directory around it, "src", not the whole "/p/src".
        const TokenPtr file = inFile(directive, "/p/src/f.k");
        testing_support::DiagnosticCapture capture;
        AST_Processor(&kResolver).printCTMessages(file);
        EXPECT_EQ(testing_support::reportLines(capture.captured()), std::vector<std::string>{row.report});
        EXPECT_EQ(file->noise.size(), 1u);
    }
}

// Two checks are told apart by position. A single child that does not fold to a string is reported
// at that child, 1:8; no child or more than one is reported at the directive, 1:1. An unresolved
// constant does not stop the stage at once, so its row gets the type report as well.
TEST(MessageDirectives, ExpressionsThatAreNotOneStringEndTheStage) {
    struct Row {
        std::vector<TokenPtr> (*children)();
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {[] { return std::vector<TokenPtr>{lit(core::Var(uint64_t(42)), 8)}; },
         {"5 1:8 Compile-time constant is not of string type"}},
        {[] { return std::vector<TokenPtr>{ident("name", 8)}; }, {"5 1:8 Compile-time constant is not of string type"}},
        // A constant that needs the object model stays unresolved in a per-file run.
        {[] { return std::vector<TokenPtr>{ctConstant("#method_name", 8)}; },
         {"5 1:8 Unresolved compile-time constant '#method_name'",
          "5 1:8 Compile-time constant is not of string type"}},
        {[] { return std::vector<TokenPtr>{lit(core::Var("a"), 8), lit(core::Var("b"), 12)}; },
         {"5 1:1 Expression cannot be resolved at compile-time"}},
        {[] { return std::vector<TokenPtr>{}; }, {"5 1:1 Expression cannot be resolved at compile-time"}},
    };
    for (const Row& row : rows) {
        const TokenPtr directive = keyword(KeywordId::HashInfo, {});
        for (const TokenPtr& child : row.children()) directive->appendChild(child);
        const TokenPtr file = inFile(directive);
        testing_support::DiagnosticCapture capture;
        // The exception only ends the stage. The texts go through the diagnostics before it is
        // thrown, which is why they can still be compared afterwards.
        EXPECT_THROW(AST_Processor(&kResolver).printCTMessages(file), compiler::CompilerError);
        EXPECT_EQ(testing_support::reportLines(capture.captured()), row.reports);
        EXPECT_EQ(file->children.front(), directive);  // the stage stopped before moving it
    }
}

// The inner directive has column 3 and the outer one column 1, yet the inner is expected first:
// the method precedes the outer directive among the file's children, and reports follow the tree,
// not the columns.
TEST(MessageDirectives, NestedDirectivesMoveToTheirOwnParentsNoise) {
    const TokenPtr inner = keyword(KeywordId::HashInfo, {lit(core::Var("in"))}, 3);
    const TokenPtr statement = op(OperatorId::Assign, {ident("a"), lit(core::Var(uint64_t(1)))});
    const TokenPtr body = bare(TokenKind::Body, {inner, statement});
    const TokenPtr method = keyword(KeywordId::Method, {ident("m"), body});
    const TokenPtr outer = keyword(KeywordId::HashInfo, {lit(core::Var("out"))}, 1);
    const TokenPtr file = inFile(method);
    file->appendChild(outer);
    testing_support::DiagnosticCapture capture;
    EXPECT_FALSE(AST_Processor(&kResolver).printCTMessages(file));
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{"Custom script info: \"in\"", "Custom script info: \"out\""}));
    EXPECT_EQ(body->children, compiler::TokenList{statement});
    EXPECT_EQ(body->noise, compiler::TokenList{inner});
    EXPECT_EQ(file->children, compiler::TokenList{method});
    EXPECT_EQ(file->noise, compiler::TokenList{outer});
}

TEST(MessageDirectives, ADirectiveGivenAsTheRootIsNotReported) {
    const TokenPtr directive = keyword(KeywordId::HashError, {lit(core::Var("x"))});
    const TokenPtr file = inFile(directive);
    testing_support::DiagnosticCapture capture;
    // The pass handles directives below the node it is given. With the directive itself as the
    // start there is nothing to report or move, and the result is true instead of the false seen
    // for a file.
    EXPECT_TRUE(AST_Processor(&kResolver).printCTMessages(directive));
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_EQ(file->children.front(), directive);
    // printCT itself reports it.
    EXPECT_TRUE(AST_Processor(&kResolver).printCT(directive));
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"Custom script error: \"x\""});
}

TEST(MessageDirectives, ThePerFileParseReportsThemInSourceOrder) {
    testing_support::DiagnosticCapture capture;
    // The #warning is on the third line of the text, hence 3:1. The #error lies in a false branch,
    // so it must leave no report at all.
    const TokenPtr file = compiler::parseFile(
        "f.k", "#info \"Hello\"\nx = 1\n#warning #file_name\n#if false\n#error \"never\"\n#end\n");
    ASSERT_TRUE(file);
    EXPECT_EQ(testing_support::reportLines(capture.captured()),
              (std::vector<std::string>{"3 1:1 Custom script info: \"Hello\"",
                                        "4 3:1 Custom script warning: \"f.k\""}));
    for (const TokenPtr& child : file->children) {
        EXPECT_FALSE(child->isKeyword(KeywordId::HashInfo) || child->isKeyword(KeywordId::HashWarning));
    }
}

TEST(MessageDirectives, AnErrorDirectiveEndsThePerFileParse) {
    testing_support::DiagnosticCapture capture;
    // The number is what ends the parse, as the message shows. No exception leaves parseFile; the
    // caller gets an empty result and has to test for it.
    EXPECT_FALSE(compiler::parseFile("f.k", "#error 42\n"));
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"Compile-time constant is not of string type"});
}

}  // namespace
