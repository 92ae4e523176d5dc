// The constant passes of the object-model phase: the values of declared constants, computed by
// folding their value expressions in as many passes as references between them need, and the
// qualification of the short tween constant names in tween statements.
#include <map>
#include <string>

#include "compiler/ast_processor.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace compiler {
namespace {

constexpr const char* kSourceFile = "src/compiler/ast_processor";

void reportAt(const TokenPtr& at, const core::String& message, uint32_t sourceLine) {
    const core::SourceInfo checker(kSourceFile, sourceLine, "compiler::AST_Processor::resolveConstants");
    code_model::reportError(5, checker, code_model::SourceLocation::fromNode(at), message);
}

// Turns the identifier `item` into tween::NAME when `tweenClass` (or a base) declares NAME.
void qualifyItem(const TokenPtr& item, const object_model::Class<object_model::Compiler>& tweenClass) {
    if (!item || item->kind != TokenKind::Identifier) return;
    if (!tweenClass.findConstant(item->valueText())) return;
    // The object in the tree becomes the `::` node; the new object takes over the identifier.
    const TokenPtr name = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::ScopeResolution, item);
    item->swapContents(name, true);
    item->appendChild(std::make_shared<Token>(Token::IdentifierTag{}, std::string("tween"), item));
    item->appendChild(name);
}

void qualifyBelow(const TokenPtr& token, const object_model::Class<object_model::Compiler>& tweenClass) {
    if (token->isKeyword(KeywordId::Tween) && token->children.size() >= 4) {
        const TokenPtr target = *std::next(token->children.begin(), 3);
        if (target && target->isOperator(OperatorId::LeftBracket)) {
            const TokenList items = target->children;
            for (const TokenPtr& item : items) qualifyItem(item, tweenClass);
        } else {
            qualifyItem(target, tweenClass);
        }
    }
    const TokenList children = token->children;
    for (const TokenPtr& child : children) {
        if (child) qualifyBelow(child, tweenClass);
    }
}

}  // namespace

void AST_Processor::resolveConstants() const {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return;

    // Pending constants by key: "::NAME" for global ones, "Class::NAME" for class constants; the
    // byte order of the keys is the order in which a pass folds them.
    std::map<std::string, object_model::ConstantPtr> pending;
    for (const auto& [name, constant] : library->globalConstants()) {
        if (constant && !constant->hasValue()) pending.emplace("::" + name, constant);
    }
    for (const auto& [typeName, type] : library->types()) {
        if (!type || !type->typeClass) continue;
        const object_model::Class<object_model::Compiler>& owner = *type->typeClass;
        for (const auto& [name, constant] : owner.constants) {
            if (constant && !constant->hasValue()) pending.emplace(owner.name + "::" + name, constant);
        }
    }

    // A constant may refer to one that an earlier pass resolved, so passes go on while they make
    // progress; N passes resolve any chain of N constants.
    const size_t passLimit = pending.size();
    bool progress = true;
    for (size_t pass = 0; pass < passLimit && progress && !pending.empty(); ++pass) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const object_model::ConstantPtr& constant = it->second;
            const TokenPtr declaration = constant->syntaxNode;
            if (!declaration || declaration->children.empty() || !declaration->children.back()) {
                ++it;
                continue;
            }
            const TokenPtr expression = declaration->children.back();
            simplifyConstantExpressions(expression);
            if (expression->isLiteral()) {
                constant->setValue(expression->value);
                progress = true;
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (pending.empty()) return;

    const bool permissive = ProgramOptions::permissive();
    for (const auto& [key, constant] : pending) {
        if (permissive && constant->name.empty()) {
            reportAt(constant->syntaxNode, core::String("Incomplete constant"), __LINE__);
        } else {
            reportAt(constant->syntaxNode,
                     core::String("Cannot resolve value for constant '%1'").arg(constant->name).toString(), __LINE__);
        }
    }
    if (!permissive) throw CompilerError();
}

void AST_Processor::qualifyTweenConstants(const TokenPtr& token) const {
    if (!token || !fullMode) return;
    // The type is looked up per run rather than cached for the process: the type library is
    // rebuilt with the project, and a cached class would outlive it.
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const object_model::TypePtr tweenType = library ? library->findType("tween") : object_model::TypePtr();
    if (!tweenType || !tweenType->typeClass) return;
    qualifyBelow(token, *tweenType->typeClass);
}

}  // namespace compiler
