// The per-file sequence: tokenizer, pass 1, pass 2 and pass 3 for each inactive branch, with
// grammar errors turned into one diagnostic of the file and compiler errors ending it quietly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/param_name.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/token_packer.h"
#include "kestro_program_options.h"

namespace {

using compiler::KeywordId;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;
using testing_support::CapturedDiagnostic;

struct Parsed {
    TokenPtr file;
    std::vector<CapturedDiagnostic> diagnostics;
};

Parsed parse(const std::string& text, const compiler::ParseOptions& options = {}) {
    testing_support::DiagnosticCapture capture;
    Parsed parsed;
    parsed.file = compiler::parseFile("f.k", text, options);
    parsed.diagnostics = capture.captured();
    return parsed;
}

std::vector<TokenPtr> directives(const TokenPtr& file) {
    std::vector<TokenPtr> result;
    for (const TokenPtr& token : file->noise) {
        if (token->kind == TokenKind::Keyword) result.push_back(token);
    }
    return result;
}

class WarningLevels {
public:
    WarningLevels() {
        for (auto id : kIds) {
            m_saved.push_back(ProgramOptions::instance()->diagLevels[id]);
            ProgramOptions::instance()->diagLevels[id] = 4;
        }
    }
    ~WarningLevels() {
        for (size_t i = 0; i < std::size(kIds); ++i) ProgramOptions::instance()->diagLevels[kIds[i]] = m_saved[i];
    }

private:
    static constexpr ProgramOptions::Diagnostic kIds[] = {ProgramOptions::AmbiguousOperatorPrecedence,
                                                         ProgramOptions::Array, ProgramOptions::PreIncDecOperator};
    std::vector<int32_t> m_saved;
};

TEST(ParseFile, AnEmptyFileGivesAnEmptyFileToken) {
    const Parsed parsed = parse("");
    ASSERT_TRUE(parsed.file);
    EXPECT_EQ(parsed.file->kind, TokenKind::File);
    EXPECT_EQ(parsed.file->fileName(), "f.k");
    EXPECT_TRUE(parsed.file->children.empty());
    EXPECT_TRUE(parsed.diagnostics.empty());
}

TEST(ParseFile, StatementsBecomeATree) {
    const Parsed parsed = parse("x = 1 + 2 * 3\n");
    ASSERT_TRUE(parsed.file);
    EXPECT_TRUE(parsed.diagnostics.empty());
    // The expression is packed with its precedence, wherever the statement grammar puts it.
    bool found = false;
    parsed.file->forEach([&](const TokenPtr& token) {
        if (token->kind == TokenKind::Operator && token->text() == "+") {
            compiler::TokenDumpOptions options;
            options.noise = false;
            options.roles = false;
            EXPECT_EQ(compiler::dumpToken(*token, options),
                      "(operator \"+\" (integral 1) (operator \"*\" (integral 2) (integral 3)))");
            found = true;
        }
    });
    EXPECT_TRUE(found);
}

struct ErrorCase {
    const char* source;
    CapturedDiagnostic diagnostic;
};

class ParseFileErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseFileErrors, EndTheFileWithOneDiagnostic) {
    const Parsed parsed = parse(GetParam().source);
    EXPECT_FALSE(parsed.file);
    ASSERT_EQ(parsed.diagnostics.size(), 1u);
    EXPECT_EQ(parsed.diagnostics[0], GetParam().diagnostic);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseFileErrors,
    ::testing::Values(
        // The tokenizer.
        ErrorCase{"x = 0x1g\n", {5, "f.k", 1, 8, "Invalid hexadeximal number"}},
        // Pass 1 grammar errors, at the token's line and UTF-16 column.
        ErrorCase{"x = 1\n#end\n", {5, "f.k", 2, 1, "Invalid syntax"}},
        ErrorCase{"#if true\nx = 1\n", {5, "f.k", 2, 6, "Keyword `#end` expected"}},
        ErrorCase{"#if\n#end\n", {5, "f.k", 1, 4, "Readable value expected"}},
        ErrorCase{"\u00e9 = 1\n", {5, "f.k", 1, 1, "Unexpected token"}},
        // Pass 1 condition errors are reported by the packer.
        ErrorCase{"#if DEBUG\n#end\n", {5, "f.k", 1, 5, "Compile-time condition does not evaluate to bool type"}},
        // Pass 2.
        ErrorCase{") x\n", {5, "f.k", 1, 1, "Unexpected statement"}}),
    testing_support::RowName());

TEST(ParseFile, InactiveBranchesArePackedByPass3WithoutWarnings) {
    WarningLevels levels;
    const Parsed parsed = parse("#if false\nx = a || b && c\n) stray\nexitloop\nint a[]\n#else\nz = 1\n#end\n");
    EXPECT_TRUE(parsed.diagnostics.empty()) << ::testing::PrintToString(parsed.diagnostics);
    ASSERT_TRUE(parsed.file);
    const auto keywords = directives(parsed.file);
    ASSERT_EQ(keywords.size(), 3u);
    EXPECT_EQ(keywords[0]->id, KeywordId::HashIf);
    // The parked tokens went into one body of the directive.
    ASSERT_EQ(keywords[0]->children.size(), 1u);
    const TokenPtr body = keywords[0]->children.front();
    EXPECT_EQ(body->kind, TokenKind::Body);
    EXPECT_FALSE(body->children.empty());
    // The precedence was restored in the disabled code as well.
    bool rotated = false;
    body->forEach([&](const TokenPtr& token) {
        if (token->kind == TokenKind::Operator && token->text() == "||") {
            rotated = token->children.size() == 2 && token->children.back()->text() == "&&";
        }
    });
    EXPECT_TRUE(rotated);
    // The deprecated array declaration was rewritten there too, only not reported.
    bool typedMap = false;
    body->forEach([&](const TokenPtr& token) {
        typedMap = typedMap || (token->kind == TokenKind::Identifier && token->text() == "map" && token->synthetic);
    });
    EXPECT_TRUE(typedMap);
    // The active branch (#else) holds nothing; its line is in the file.
    EXPECT_TRUE(keywords[1]->children.empty());
    EXPECT_FALSE(parsed.file->children.empty());
}

TEST(ParseFile, ActiveCodeStillWarns) {
    WarningLevels levels;
    const Parsed parsed = parse("x = a || b && c\n");
    ASSERT_TRUE(parsed.file);
    ASSERT_EQ(parsed.diagnostics.size(), 1u);
    EXPECT_EQ(parsed.diagnostics[0].message, "Operator precedence between `||`");
}

TEST(ParseFile, AMisplacedBreakIsReportedAndParsingGoesOn) {
    const Parsed parsed = parse("exitloop\nx = 1\n");
    ASSERT_TRUE(parsed.file);
    ASSERT_EQ(parsed.diagnostics.size(), 1u);
    EXPECT_EQ(parsed.diagnostics[0], (CapturedDiagnostic{5, "f.k", 1, 1, "`exitloop` cannot appear"}));
    bool assignment = false;
    parsed.file->forEach([&](const TokenPtr& token) { assignment = assignment || token->text() == "="; });
    EXPECT_TRUE(assignment);
}

class FoldEverythingTrue final : public compiler::ConditionFolder {
public:
    TokenPtr fold(const TokenPtr& expression) override {
        return std::make_shared<Token>(Token::LiteralTag{}, true, expression);
    }
};

TEST(ParseFile, TheConditionFolderDecidesBranches) {
    FoldEverythingTrue folder;
    compiler::ParseOptions options;
    options.conditionFolder = &folder;
    const Parsed parsed = parse("#if PLATFORM == \"x\"\ny = 1\n#end\n", options);
    ASSERT_TRUE(parsed.file);
    EXPECT_TRUE(parsed.diagnostics.empty());
    const auto keywords = directives(parsed.file);
    ASSERT_EQ(keywords.size(), 2u);
    EXPECT_TRUE(keywords[0]->children.empty());  // active: nothing parked, nothing for pass 3
    EXPECT_FALSE(parsed.file->children.empty());
}

// The topmost ancestor of a token (through parent links).
TokenPtr topOf(TokenPtr token) {
    while (TokenPtr parent = token->parent.lock()) token = parent;
    return token;
}

TEST(ParseFile, NoTokenOfTheSequenceIsLost) {
    const char* sources[] = {
        "x = 1 // c\n  y = f(a, b)[2]\n",
        "#if false\nint a[] = 1\nelse if x\n#elseif true\ninclude_once \"a.k\"\n#else\nz = {1: 2}\n#end\n",
        ("define Base Thing\n    method go(int a) returns int\n        loop i = 0, i < 3, i++\n            ++i\n"
         "        end\n        return a || b && c\n    end\nend\n"),
        "x = 1 ) stray (\n",
    };
    for (const char* source : sources) {
        const Parsed parsed = parse(source);
        ASSERT_TRUE(parsed.file) << source;
        size_t count = 0;
        for (TokenPtr token = parsed.file->next().lock(); token; token = token->next().lock(), ++count) {
            EXPECT_EQ(topOf(token), parsed.file) << source << " token " << count << ": " << token->text();
        }
        EXPECT_GT(count, 0u);
    }
}

// Deep nesting ends with the nesting error instead of exhausting the stack.
TEST(ParseFile, DeeplyNestedSourceIsAnErrorNotACrash) {
    const std::string parens = "x = " + std::string(100000, '(') + "\n";
    std::string ifsText;
    for (int i = 0; i < 100000; ++i) ifsText += "if x\n";
    const std::string ifs = ifsText;
    std::string unaryText = "x = ";
    for (int i = 0; i < 100000; ++i) unaryText += "- ";
    const std::string unary = unaryText + "1\n";
    for (const std::string* source : {&parens, &ifs, &unary}) {
        const Parsed parsed = parse(*source);
        EXPECT_FALSE(parsed.file);
        ASSERT_EQ(parsed.diagnostics.size(), 1u);
        EXPECT_EQ(parsed.diagnostics[0].message, "Expression contains too many nested expressions");
        EXPECT_EQ(parsed.diagnostics[0].level, 5u);
    }
}

}  // namespace
