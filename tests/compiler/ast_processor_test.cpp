// The AST processor's nesting limit, the keyword query and the per-file constant resolver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/ast_processor.h"
#include "compiler/compiler_errors.h"
#include "compiler/token.h"

namespace {

using compiler::AST_Processor;
using compiler::KeywordId;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;

// A file token with a chain of body tokens below it; the deepest has `depth` ancestors. Each
// token of the chain sits on the line of its level, so a report names the level it found.
struct Chain {
    TokenPtr file;
    TokenPtr deepest;
};

Chain makeChain(uint32_t depth) {
    Chain chain;
    chain.file = std::make_shared<Token>(Token::FileTag{}, "deep.k");
    TokenPtr parent = chain.file;
    for (uint32_t level = 1; level <= depth; ++level) {
        auto body = std::make_shared<Token>(Token::BareTag{}, TokenKind::Body, TokenPtr());
        body->position.setLine(level);
        body->position.column = 3;
        parent->appendChild(body);
        parent = body;
    }
    chain.deepest = parent;
    return chain;
}

struct DepthRow {
    uint32_t depth;
    bool passes;
};

class CheckDepthTest : public testing::TestWithParam<DepthRow> {};

TEST_P(CheckDepthTest, LimitsTheDeepestToken) {
    const DepthRow row = GetParam();
    const Chain chain = makeChain(row.depth);
    testing_support::DiagnosticCapture diagnostics;
    testing_support::LocatedLogCapture log;
    const AST_Processor processor(nullptr);
    if (row.passes) {
        EXPECT_NO_THROW(processor.checkDepth(chain.file));
        EXPECT_EQ(log.count(), 0u);
    } else {
        EXPECT_THROW(processor.checkDepth(chain.file), compiler::CompilerError);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, core::Log::ERROR);
        // Category COMPILER, the token's file as script location, then the message.
        EXPECT_NE(lines[0].text.find("|COMPILER|deep.k\t"), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("compiler::AST_Processor::checkDepth"), std::string::npos) << lines[0].text;
        EXPECT_EQ(lines[0].text.substr(lines[0].text.find('\t') + 1), "Expression contains too many nested expressions");
    }
    // The depth check leaves no diagnostic either way.
    EXPECT_EQ(diagnostics.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, CheckDepthTest,
                         testing::Values(DepthRow{0, true}, DepthRow{1, true}, DepthRow{255, true},
                                         DepthRow{256, false}, DepthRow{400, false}),
                         testing_support::NameBy(
                             [](const DepthRow& row) { return "depth " + std::to_string(row.depth); }));

// Writes the record's script location (file:line:column) in front of its text.
class ScriptDecorator final : public core::Log::Decorator {
public:
    void append(core::Log::LineBuffer& line, const core::Log::Entry& entry) override {
        line.append(std::string(entry.script->file.c_str()) + ":" + std::to_string(entry.script->line) + ":" +
                    std::to_string(entry.script->column));
    }
};

// The log records of a depth check that must fail, with their script locations.
std::vector<std::string> failedDepthRecords(const TokenPtr& root) {
    testing_support::LogCapture log;
    std::vector<std::unique_ptr<core::Log::Decorator>> decorators;
    decorators.push_back(std::make_unique<ScriptDecorator>());
    core::Log::instance().setDecorators(std::move(decorators));
    EXPECT_THROW(AST_Processor(nullptr).checkDepth(root), compiler::CompilerError);
    core::Log::instance().setDecorators({});
    return log.texts();
}

TEST(CheckDepth, ReportsTheOffendingTokensPosition) {
    EXPECT_EQ(failedDepthRecords(makeChain(256).file),
              std::vector<std::string>{"deep.k:256:3\tExpression contains too many nested expressions"});
}

TEST(CheckDepth, ReportsTheFirstOffendingTokenInDepthFirstOrder) {
    // A shallow chain, then two chains too deep under one file: only the first deep chain's token
    // at level 256 is reported.
    Chain chains[] = {makeChain(10), makeChain(300), makeChain(300)};
    auto file = std::make_shared<Token>(Token::FileTag{}, "two.k");
    for (Chain& chain : chains) {
        file->appendChild(chain.file->children.front());
        chain.file->children.clear();
    }
    TokenPtr walker = file->children.back();
    for (uint32_t level = 1; level < 256; ++level) walker = walker->children.front();
    walker->position.setLine(9999);
    EXPECT_EQ(failedDepthRecords(file),
              std::vector<std::string>{"two.k:256:3\tExpression contains too many nested expressions"});
}

TEST(CheckDepth, NoRootIsNothingToCheck) {
    testing_support::LogCapture log;
    EXPECT_NO_THROW(AST_Processor(nullptr).checkDepth(TokenPtr()));
    EXPECT_EQ(log.count(), 0u);
}

// The depth walk also tells what the later per-file steps would act on: a compile-time constant
// counts outside methods only (its resolver passes them over), a message directive anywhere on
// the children's walk; roles and noise are not on it.
struct WorkRow {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> chain;  // kind and id of each level below the file
    bool constants;
    bool directives;
};

class CheckFileTest : public testing::TestWithParam<WorkRow> {};

TEST_P(CheckFileTest, NotesConstantsAndDirectivesOnTheWalk) {
    const WorkRow& row = GetParam();
    auto file = std::make_shared<Token>(Token::FileTag{}, "work.k");
    TokenPtr parent = file;
    for (const auto& [kind, id] : row.chain) {
        auto token = std::make_shared<Token>(Token::BareTag{}, kind, TokenPtr());
        token->id = id;
        parent->appendChild(token);
        parent = token;
    }
    const AST_Processor::FileWork work = AST_Processor(nullptr).checkFile(file);
    EXPECT_EQ(work.constants, row.constants);
    EXPECT_EQ(work.directives, row.directives);
}

constexpr std::pair<uint32_t, uint32_t> kBody{TokenKind::Body, 0};
constexpr std::pair<uint32_t, uint32_t> kConstant{TokenKind::CompileTimeConstant, 0};
constexpr std::pair<uint32_t, uint32_t> kMethod{TokenKind::Keyword, KeywordId::Method};
constexpr std::pair<uint32_t, uint32_t> kInfo{TokenKind::Keyword, KeywordId::HashInfo};
constexpr std::pair<uint32_t, uint32_t> kError{TokenKind::Keyword, KeywordId::HashError};
constexpr std::pair<uint32_t, uint32_t> kIf{TokenKind::Keyword, KeywordId::HashIf};
// An operator whose id equals a directive's keyword id is no directive.
constexpr std::pair<uint32_t, uint32_t> kOperator{TokenKind::Operator, KeywordId::HashWarning};

INSTANTIATE_TEST_SUITE_P(
    Trees, CheckFileTest,
    testing::Values(WorkRow{"Empty", {}, false, false}, WorkRow{"PlainBodies", {kBody, kBody, kOperator}, false, false},
                    WorkRow{"ConstantAtTop", {kConstant}, true, false},
                    WorkRow{"ConstantDeep", {kBody, kBody, kConstant}, true, false},
                    WorkRow{"ConstantInMethod", {kMethod, kBody, kConstant}, false, false},
                    WorkRow{"DirectiveAtTop", {kInfo}, false, true},
                    WorkRow{"DirectiveInMethod", {kMethod, kBody, kError}, false, true},
                    WorkRow{"ConstantUnderDirective", {kInfo, kConstant}, true, true},
                    WorkRow{"ConditionIsNoMessage", {kIf, kBody}, false, false}),
    testing_support::NameBy(&WorkRow::name));

TEST(CheckFile, RolesAndNoiseAreNotWalked) {
    auto file = std::make_shared<Token>(Token::FileTag{}, "work.k");
    auto body = std::make_shared<Token>(Token::BareTag{}, TokenKind::Body, TokenPtr());
    file->appendChild(body);
    body->appendNoise(std::make_shared<Token>(Token::BareTag{}, TokenKind::CompileTimeConstant, TokenPtr()));
    body->setRole("original", std::make_shared<Token>(Token::KeywordTag{}, uint32_t(KeywordId::HashInfo), TokenPtr()));
    const AST_Processor::FileWork work = AST_Processor(nullptr).checkFile(file);
    EXPECT_FALSE(work.constants);
    EXPECT_FALSE(work.directives);
}

TEST(CheckFile, StillLimitsTheDepth) {
    EXPECT_NO_THROW(AST_Processor(nullptr).checkFile(makeChain(255).file));
    testing_support::LogCapture log;
    EXPECT_THROW(AST_Processor(nullptr).checkFile(makeChain(256).file), compiler::CompilerError);
    EXPECT_EQ(log.count(), 1u);
}

TEST(TokenIsKeyword, MatchesKindAndIdTogether) {
    const auto method = std::make_shared<Token>(Token::KeywordTag{}, uint32_t(KeywordId::Method), TokenPtr());
    const auto named = std::make_shared<Token>(Token::IdentifierTag{}, "method", TokenPtr());
    // An operator token whose id happens to equal the keyword id.
    const auto op = std::make_shared<Token>(Token::OperatorTag{}, uint32_t(KeywordId::Method), TokenPtr());
    EXPECT_TRUE(method->isKeyword(KeywordId::Method));
    EXPECT_FALSE(method->isKeyword(KeywordId::Define));
    EXPECT_FALSE(named->isKeyword(KeywordId::Method));
    EXPECT_FALSE(op->isKeyword(KeywordId::Method));
}

TEST(MinimalConstantResolver, ReadsTheServersCurrentTexts) {
    std::string root = "/work/proj";
    std::string start = "/work/proj/main.k";
    const AST_Processor::MinimalConstantResolver resolver(&root, &start);
    EXPECT_EQ(resolver.projectRoot(), "/work/proj");
    EXPECT_EQ(resolver.startFile(), "/work/proj/main.k");
    // Later changes of the server's texts are seen.
    root = "/other";
    start = "/other/start.k";
    EXPECT_EQ(resolver.projectRoot(), "/other");
    EXPECT_EQ(resolver.startFile(), "/other/start.k");
    // It knows no methods or types.
    EXPECT_EQ(resolver.methodName(), "");
    EXPECT_EQ(resolver.methodSignature(), "");
    EXPECT_EQ(resolver.typeOf(std::make_shared<Token>(Token::FileTag{}, "a.k")), "");
    // Nor any constants: no class of any name, no global constant, nothing pending.
    using Lookup = AST_Processor::ConstantResolver::ConstantLookup;
    EXPECT_EQ(resolver.findConstant("tween", "linear").outcome, Lookup::NoClass);
    EXPECT_EQ(resolver.findConstant("", "LIMIT").outcome, Lookup::NotDeclared);
    EXPECT_TRUE(resolver.pendingConstants().empty());

    const AST_Processor::MinimalConstantResolver empty(nullptr, nullptr);
    EXPECT_EQ(empty.projectRoot(), "");
    EXPECT_EQ(empty.startFile(), "");
}

}  // namespace
