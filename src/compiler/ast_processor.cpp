// The AST processor's nesting limit and the per-file constant resolver.
#include "compiler/ast_processor.h"

#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "core/log.h"

namespace compiler {
namespace {

// The walk stops at the limit, so its own recursion is bounded by kDepthLimit frames whatever
// the shape of the tree.
void checkDepthBelow(const TokenPtr& token, uint32_t remaining) {
    if (remaining == 0) {
        const core::SourceInfo checker("src/compiler/ast_processor", __LINE__, "compiler::AST_Processor::checkDepth");
        core::logMessage(core::Log::COMPILER, core::Log::ERROR, checker, code_model::SourceLocation::fromNode(*token),
                         core::String("Expression contains too many nested expressions"), false);
        throw CompilerError();
    }
    for (const TokenPtr& child : token->children) checkDepthBelow(child, remaining - 1);
}

}  // namespace

std::string AST_Processor::MinimalConstantResolver::projectRoot() const { return rootText ? *rootText : std::string(); }

std::string AST_Processor::MinimalConstantResolver::startFile() const {
    return startFileText ? *startFileText : std::string();
}

std::string AST_Processor::MinimalConstantResolver::methodName() const { return std::string(); }

std::string AST_Processor::MinimalConstantResolver::methodSignature() const { return std::string(); }

std::string AST_Processor::MinimalConstantResolver::typeOf(const TokenPtr&) const { return std::string(); }

void AST_Processor::checkDepth(const TokenPtr& root) const {
    if (root) checkDepthBelow(root, kDepthLimit);
}

}  // namespace compiler
