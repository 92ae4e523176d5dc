// Packer pass 1: compile-time conditional blocks. Active lines stay flat children of the new file
// token, directive keywords join its noise, conditions their directive's role "condition", and
// inactive lines are parked as disabled code under the directive of their branch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tao/pegtl/parse_error.hpp>

#include "common/diagnostic_capture.h"
#include "common/param_name.h"
#include "compiler/compiler_errors.h"
#include "compiler/tokenizer.h"
#include "compiler/packer_passes.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/token_holders.h"
#include "compiler/token_packer.h"

namespace {

using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPacker;
using compiler::TokenPtr;

struct Pass1 {
    TokenPtr tokenized;
    TokenPtr file;
    std::string error;  // the grammar error's text, "CompilerError", or empty
    uint64_t line = 0;
    uint64_t column = 0;
    std::vector<testing_support::CapturedDiagnostic> diagnostics;
};

Pass1 pass1(const std::string& text, compiler::ConditionFolder* folder = nullptr) {
    testing_support::DiagnosticCapture capture;
    Pass1 result;
    result.tokenized = compiler::tokenizeFileOrThrow("p.k", text);
    TokenPacker packer(TokenPacker::NextPass{}, result.tokenized);
    packer.setConditionFolder(folder);
    result.file = packer.root;
    try {
        EXPECT_TRUE(compiler::runPass1(packer, result.tokenized->children));
        EXPECT_TRUE(packer.conditions.empty());
    } catch (const tao::pegtl::parse_error& error) {
        result.error = error.message();
        EXPECT_EQ(error.positions().size(), 1u);
        result.line = error.positions().front().line;
        result.column = error.positions().front().column;
    } catch (const compiler::CompilerError&) {
        result.error = "CompilerError";
    }
    EXPECT_EQ(compiler::tokenHolderFaults(*result.file, result.error.empty()), "") << text;
    result.diagnostics = capture.captured();
    return result;
}

compiler::TokenDumpOptions bare() {
    compiler::TokenDumpOptions options;
    options.noise = false;
    options.roles = false;
    return options;
}

// The tokens of a list without their noise and roles.
std::string bareList(const compiler::TokenList& tokens) { return compiler::dumpList(tokens, bare()); }

// The directive keywords in the file token's noise, in order.
std::vector<TokenPtr> directiveTokens(const TokenPtr& file) {
    std::vector<TokenPtr> result;
    for (const TokenPtr& token : file->noise) {
        if (token->kind == TokenKind::Keyword) result.push_back(token);
    }
    return result;
}

// The directive keywords in the file token's noise, each with its condition and children.
std::string directives(const TokenPtr& file) {
    std::string out;
    for (const TokenPtr& token : directiveTokens(file)) {
        if (!out.empty()) out += ' ';
        out += "[" + token->text();
        if (TokenPtr condition = token->findRole("condition")) out += " if " + compiler::dumpToken(*condition, bare());
        if (!token->children.empty()) out += " parks " + bareList(token->children);
        out += "]";
    }
    return out;
}

TEST(PackerPass1, AFileWithoutDirectivesKeepsItsTokensInOrder) {
    const Pass1 result = pass1("a = 1\n  b(2) // c\n");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.file->children.size(), result.tokenized->children.size());
    EXPECT_TRUE(std::equal(result.file->children.begin(), result.file->children.end(),
                           result.tokenized->children.begin()));
    // The tokenizer's noise moved over; pass 1 added nothing to it.
    EXPECT_EQ(result.tokenized->noise.size(), 0u);
    for (const TokenPtr& token : result.file->noise) EXPECT_NE(token->kind, TokenKind::Keyword);
    EXPECT_EQ(directives(result.file), "");
    EXPECT_TRUE(result.diagnostics.empty());
}

TEST(PackerPass1, TheNewFileTokenTakesThePreviousOnesPlaceInTheSequence) {
    const Pass1 result = pass1("x\n");
    const TokenPtr first = result.file->next().lock();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), "x");
    EXPECT_EQ(first->prevToken.lock(), result.file);
    EXPECT_EQ(result.file->fileName(), "p.k");
}

TEST(PackerPass1, ATrueConditionKeepsItsBranchAndParksTheElseBranch) {
    const Pass1 result = pass1("#if true\na\n#else\nb\n#end\n");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(bareList(result.file->children), "(identifier \"a\") (nl)");
    EXPECT_EQ(directives(result.file), "[#if if (bool true)] [#else parks (identifier \"b\") (nl)] [#end]");
    // Each directive keeps the new line of its own line as noise.
    for (const TokenPtr& token : directiveTokens(result.file)) {
        ASSERT_EQ(token->noise.size(), 1u) << token->text();
        EXPECT_EQ(token->noise.front()->kind, TokenKind::NewLine);
    }
    // Parked tokens are disabled code.
    const TokenPtr elseToken = directiveTokens(result.file).at(1);
    ASSERT_EQ(elseToken->children.size(), 2u);
    for (const TokenPtr& parked : elseToken->children) {
        EXPECT_EQ(parked->highlightKind, compiler::HighlightKind::Disabled);
    }
}

struct BranchCase {
    const char* source;
    const char* children;
    const char* directives;
};

class PackerPass1Branches : public ::testing::TestWithParam<BranchCase> {};

TEST_P(PackerPass1Branches, PlaceEveryLine) {
    const Pass1 result = pass1(GetParam().source);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(bareList(result.file->children), GetParam().children);
    EXPECT_EQ(directives(result.file), GetParam().directives);
    EXPECT_TRUE(result.diagnostics.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackerPass1Branches,
    ::testing::Values(
        // false, then a true #elseif, then #else: only the #elseif branch is active.
        BranchCase{"#if false\nw\n#elseif true\nx\n#else\ny\n#end\n", "(identifier \"x\") (nl)",
                   "[#if if (bool false) parks (identifier \"w\") (nl)] [#elseif if (bool true)] "
                   "[#else parks (identifier \"y\") (nl)] [#end]"},
        // Once a branch was taken, a later true condition stays inactive.
        BranchCase{"#if 1\nx\n#elseif 1\ny\n#end\n", "(identifier \"x\") (nl)",
                   "[#if if (integral 1)] [#elseif if (integral 1) parks (identifier \"y\") (nl)] [#end]"},
        // Literal truth: 0 and the empty string are false, a non-empty string true.
        BranchCase{"#if 0\nx\n#end\n", "", "[#if if (integral 0) parks (identifier \"x\") (nl)] [#end]"},
        BranchCase{"#if \"\"\nx\n#end\n", "", "[#if if (string \"\") parks (identifier \"x\") (nl)] [#end]"},
        BranchCase{"#if \"yes\"\nx\n#end\n", "(identifier \"x\") (nl)", "[#if if (string \"yes\")] [#end]"},
        BranchCase{"#if null\nx\n#end\n", "", "[#if if (null) parks (identifier \"x\") (nl)] [#end]"},
        // A nested block in an inactive branch parks all its lines under its own directives,
        // also those of its true branch.
        BranchCase{"#if false\n#if true\na\n#else\nb\n#end\nc\n#end\nd\n", "(identifier \"d\") (nl)",
                   "[#if if (bool false) parks (identifier \"c\") (nl)] [#if if (bool true) parks (identifier \"a\") "
                   "(nl)] [#else parks (identifier \"b\") (nl)] [#end] [#end]"},
        // A nested block in an active branch works as at the top level.
        BranchCase{"#if true\n#if false\na\n#end\nb\n#end\n", "(identifier \"b\") (nl)",
                   "[#if if (bool true)] [#if if (bool false) parks (identifier \"a\") (nl)] [#end] [#end]"},
        // Lines before and after a block keep their order around it.
        BranchCase{"a\n#if false\nb\n#end\nc\n", "(identifier \"a\") (nl) (identifier \"c\") (nl)",
                   "[#if if (bool false) parks (identifier \"b\") (nl)] [#end]"}),
    testing_support::NameBy(&BranchCase::source));

TEST(PackerPass1, AConditionKeepsItsExpressionTree) {
    // Without a folder the AST processor folds the condition; the literal keeps the tree it
    // replaced under its role "original".
    const Pass1 result = pass1("#if 1 + 2 * 3 == 7\nx\n#end\n");
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.diagnostics.empty());
    EXPECT_EQ(dumpList(result.file->children), "(identifier \"x\") (nl)");
    const TokenPtr condition = directiveTokens(result.file).at(0)->findRole("condition");
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->kind, TokenKind::BooleanLiteral);
    EXPECT_TRUE(condition->value.toBool());
    const TokenPtr original = condition->findRole("original");
    ASSERT_TRUE(original);
    EXPECT_EQ(original->kind, TokenKind::Operator);
    EXPECT_EQ(original->text(), "==");
    ASSERT_EQ(original->children.size(), 2u);
    EXPECT_EQ(original->children.front()->findRole("original")->text(), "+");
}

struct ErrorCase {
    const char* source;
    const char* message;
    uint64_t line;
    uint64_t column;
};

class PackerPass1Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PackerPass1Errors, RaiseTheirText) {
    const Pass1 result = pass1(GetParam().source);
    EXPECT_EQ(result.error, GetParam().message);
    EXPECT_EQ(result.line, GetParam().line);
    EXPECT_EQ(result.column, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackerPass1Errors,
    ::testing::Values(ErrorCase{"a\n#end\n", "Invalid syntax", 2, 1},
                      ErrorCase{"#else\n", "Invalid syntax", 1, 1},
                      ErrorCase{"#elseif true\n", "Invalid syntax", 1, 1},
                      // The tokens run out inside the block: reported at the last token.
                      ErrorCase{"#if true\nx\n", "Keyword `#end` expected", 2, 2},
                      ErrorCase{"#if true\n#else\n#else\n#end\n", "Keyword `#end` expected", 3, 1},
                      ErrorCase{"#if true\n#else\n#elseif true\n#end\n", "Keyword `#end` expected", 3, 1},
                      ErrorCase{"#if true\n#end x\n", "Invalid syntax, new line expected", 2, 6},
                      ErrorCase{"#if true x\n#end\n", "Invalid syntax, new line expected", 1, 10},
                      ErrorCase{"#if true\n#else x\n#end\n", "Invalid syntax, new line expected", 2, 7},
                      ErrorCase{"#if\nx\n#end\n", "Readable value expected", 1, 4},
                      ErrorCase{"#if true\n#elseif\n#end\n", "Readable value expected", 2, 8}),
    testing_support::NameBy(&ErrorCase::source));

struct ValueErrorCase {
    const char* source;
    const char* message;
    uint64_t column;  // of the condition's root token
};

class PackerPass1ConditionValues : public ::testing::TestWithParam<ValueErrorCase> {};

TEST_P(PackerPass1ConditionValues, ReportAndAbandonTheFile) {
    const Pass1 result = pass1(GetParam().source);
    EXPECT_EQ(result.error, "CompilerError");
    ASSERT_EQ(result.diagnostics.size(), 1u);
    EXPECT_EQ(result.diagnostics[0].message, GetParam().message);
    EXPECT_EQ(result.diagnostics[0].level, 5u);
    EXPECT_EQ(result.diagnostics[0].line, 1u);
    EXPECT_EQ(result.diagnostics[0].column, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackerPass1ConditionValues,
    ::testing::Values(ValueErrorCase{"#if DEBUG\nx\n#end\n", "Compile-time condition does not evaluate to bool type", 5},
                      ValueErrorCase{"#if a || b\nx\n#end\n", "Condition cannot be resolved at compile-time", 7},
                      ValueErrorCase{"#if (a)\nx\n#end\n", "Condition cannot be resolved at compile-time", 5}),
    testing_support::NameBy(&ValueErrorCase::source));

// Folds the conditions it knows: the identifier DEBUG becomes true, a + b becomes 0.
class FakeFolder final : public compiler::ConditionFolder {
public:
    TokenPtr fold(const TokenPtr& expression) override {
        ++calls;
        if (expression->kind == TokenKind::Identifier && expression->text() == "DEBUG") {
            auto literal = std::make_shared<Token>(Token::LiteralTag{}, true, expression);
            literal->setRole("original", expression);
            return literal;
        }
        if (expression->kind == TokenKind::Operator && expression->children.size() == 2) {
            auto literal = std::make_shared<Token>(Token::LiteralTag{}, int32_t(0), expression);
            literal->setRole("original", expression);
            return literal;
        }
        return expression;
    }
    int calls = 0;
};

TEST(PackerPass1, AFolderDecidesTheConditionsValue) {
    FakeFolder folder;
    const Pass1 result = pass1("#if DEBUG\na\n#elseif x + y\nb\n#end\n", &folder);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(folder.calls, 2);
    EXPECT_EQ(bareList(result.file->children), "(identifier \"a\") (nl)");
    EXPECT_EQ(directives(result.file), "[#if if (bool true @synthetic)] [#elseif if (integral 0:i32 @synthetic) parks "
                                       "(identifier \"b\") (nl)] [#end]");
    // The folded literal keeps what it replaced.
    const TokenPtr elseif = directiveTokens(result.file).at(1);
    ASSERT_TRUE(elseif->findRole("condition"));
    const TokenPtr original = elseif->findRole("condition")->findRole("original");
    ASSERT_TRUE(original);
    EXPECT_EQ(compiler::dumpToken(*original, bare()), "(operator \"+\" (identifier \"x\") (identifier \"y\"))");
}

TEST(PackerPass1, DeeplyNestedBlocksStopAtTheNestingLimit) {
    std::string source;
    for (int i = 0; i < 100000; ++i) source += "#if true\n";
    const Pass1 result = pass1(source);
    EXPECT_EQ(result.error, "Expression contains too many nested expressions");
}

TEST(PackerPass1, NestingBelowTheLimitPasses) {
    std::string source;
    for (int i = 0; i < 200; ++i) source += "#if true\n";
    source += "x\n";
    for (int i = 0; i < 200; ++i) source += "#end\n";
    const Pass1 result = pass1(source);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(bareList(result.file->children), "(identifier \"x\") (nl)");
}

}  // namespace
