// The AST processor's nesting limit and the per-file constant resolver.
#include "compiler/ast_processor.h"

#include <algorithm>
#include <vector>

#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "core/log.h"
#include "core/log_source.h"
#include "support/threadpool_manager.h"

namespace {
KESTRO_LOG_SOURCE(kSource);
}  // namespace

namespace compiler {
namespace {

// The walk stops at the limit, so its own recursion is bounded by kDepthLimit frames whatever
// the shape of the tree. On the way it notes what the later per-file steps would act on: a
// compile-time constant outside any method (resolveCTConstants passes methods over) and any
// message directive. Each of those steps walks every token again, and on a large file each walk
// is mostly cache misses, so a file without either skips them.
// The tokens walked are counted by their parents, a list of children at a time, so that most
// tokens (the lexemes, which have none) cost no count of their own.
void checkDepthBelow(const Token& token, uint32_t remaining, bool inMethod, AST_Processor::FileWork& work) {
    if (remaining == 0) {
        const core::SourceInfo checker(kSource, __LINE__, "compiler::AST_Processor::checkDepth");
        code_model::logParseRecord(core::Log::ERROR, checker, code_model::SourceLocation::fromNode(token),
                                   core::String("Expression contains too many nested expressions"));
        throw CompilerError();
    }
    if (token.kind == TokenKind::CompileTimeConstant) {
        work.constants = work.constants || !inMethod;
    } else if (token.kind == TokenKind::Keyword) {
        inMethod = inMethod || token.id == KeywordId::Method;
        work.directives = work.directives || token.id == KeywordId::HashError || token.id == KeywordId::HashInfo ||
                          token.id == KeywordId::HashWarning;
    }
    if (token.children.empty()) return;
    constexpr uint64_t kStopCheckTokens = 4096;  // a power of two
    const uint64_t before = work.tokens;
    work.tokens += token.children.size();
    if ((before ^ work.tokens) >= kStopCheckTokens && support::ThreadPoolManager::stopRequested()) {
        throw ParseStopped();
    }
    for (const TokenPtr& child : token.children) {
        if (child) checkDepthBelow(*child, remaining - 1, inMethod, work);
    }
}

// Every token of the subtree below `token` (itself included) that has a place in the flat sequence.
void collectLexemes(const TokenPtr& token, std::vector<TokenPtr>& lexemes) {
    if (!token) return;
    if (!token->prevToken.expired()) lexemes.push_back(token);
    for (const TokenPtr& child : token->children) collectLexemes(child, lexemes);
    for (const TokenPtr& noise : token->noise) collectLexemes(noise, lexemes);
    for (const auto& [name, role] : token->roles) collectLexemes(role, lexemes);
}

}  // namespace

std::string AST_Processor::MinimalConstantResolver::projectRoot() const { return rootText ? *rootText : std::string(); }

std::string AST_Processor::MinimalConstantResolver::startFile() const {
    return startFileText ? *startFileText : std::string();
}

std::string AST_Processor::MinimalConstantResolver::methodName() const { return std::string(); }

std::string AST_Processor::MinimalConstantResolver::methodSignature() const { return std::string(); }

std::string AST_Processor::MinimalConstantResolver::typeOf(const TokenPtr&) const { return std::string(); }

AST_Processor::ConstantResolver::ConstantLookup AST_Processor::MinimalConstantResolver::findConstant(
    const std::string& typeName, const std::string&) const {
    ConstantLookup lookup;
    lookup.outcome = typeName.empty() ? ConstantLookup::NotDeclared : ConstantLookup::NoClass;
    return lookup;
}

std::map<std::string, AST_Processor::ConstantResolver::PendingConstant>
AST_Processor::MinimalConstantResolver::pendingConstants() const {
    return {};
}

void AST_Processor::checkDepth(const TokenPtr& root) const { checkFile(root); }

bool AST_Processor::runOnStatement(const TokenPtr& block, size_t index,
                                   const std::function<void(const TokenPtr&)>& step) const {
    const TokenPtr statement = block->children[index];
    if (!recovering || (block->kind != TokenKind::File && block->kind != TokenKind::Body)) {
        step(statement);
        return true;
    }
    try {
        step(statement);
        return true;
    } catch (const CompilerError&) {
    } catch (const CompilerFileError&) {
    } catch (const CompilerLineError&) {
    }
    // Reported where it was raised. The nesting limit was checked before any step, so the walk
    // stays shallow.
    std::vector<TokenPtr> lexemes;
    collectLexemes(statement, lexemes);
    std::stable_sort(lexemes.begin(), lexemes.end(), [](const TokenPtr& a, const TokenPtr& b) {
        return a->position.byteOffset() < b->position.byteOffset();
    });
    block->removeChild(block->children.begin() + static_cast<std::ptrdiff_t>(index));
    // Set aside as a grammar error's lexemes are: readers of the tree (the formatter, the outline)
    // ask the mark rather than guess.
    for (const TokenPtr& lexeme : lexemes) block->appendSkipped(lexeme);
    return false;
}

AST_Processor::FileWork AST_Processor::checkFile(const TokenPtr& root) const {
    FileWork work;
    if (root) checkDepthBelow(*root, kDepthLimit, false, work);
    return work;
}

void AST_Processor::processFile(const TokenPtr& root) const {
    const FileWork work = checkFile(root);
    if (work.constants) resolveCTConstants(root);
    // Resolving swaps literals into the tree, so after it the directives are looked for again.
    if (work.constants || work.directives) printCTMessages(root);
}

}  // namespace compiler
