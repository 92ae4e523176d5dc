// The constant passes of the object-model phase: the values of declared constants, computed by
// folding their value expressions in as many passes as references between them need, and the
// qualification of the short tween constant names in tween statements. The constants come from
// the resolver, which the object model implements.
#include <map>
#include <string>

#include "compiler/ast_processor.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "core/log_source.h"
#include "kestro_program_options.h"

namespace compiler {
namespace {

KESTRO_LOG_SOURCE(kSourceFile, "src/compiler/ast_processor");

void reportAt(const TokenPtr& at, const core::String& message, uint32_t sourceLine) {
    const core::SourceInfo checker(kSourceFile, sourceLine, "compiler::AST_Processor::resolveConstants");
    code_model::reportError(5, checker, code_model::SourceLocation::fromNode(at), message);
}

// Folds a constant's value expression; false when the fold reported an error (a reference to a
// constant that is not there or has no value yet, an operation that fails), which leaves the
// expression as far as it was folded.
bool foldsWithoutError(const AST_Processor& processor, const TokenPtr& expression) {
    try {
        processor.simplifyConstantExpressions(expression);
        return true;
    } catch (const CompilerError&) {
    } catch (const CompilerFileError&) {
    }
    return false;
}

// A copy of `token` and everything below it (children, noise, roles), each copy in the same place
// of the text as its token and held by the copy of its holder; the copies are no lexemes of the
// flat chain. The copy of `token` names `token`'s parent as its own.
TokenPtr copyBelow(const Token& token) {
    const auto copy = std::make_shared<Token>(Token::BareTag{}, token.kind, TokenPtr());
    copy->id = token.id;
    copy->highlightKind = token.highlightKind;
    copy->synthetic = token.synthetic;
    copy->builtIn = token.builtIn;
    copy->missing = token.missing;
    copy->skipped = token.skipped;
    copy->value = token.value;
    copy->sourceText = token.sourceText;
    copy->position = token.position;
    for (const TokenPtr& child : token.children) copy->appendChild(child ? copyBelow(*child) : TokenPtr());
    for (const TokenPtr& item : token.noise) {
        if (item) copy->appendNoise(copyBelow(*item));
    }
    for (const auto& [name, role] : token.roles) {
        if (role) copy->setRole(name, copyBelow(*role));
    }
    return copy;
}

TokenPtr copyOf(const TokenPtr& token) {
    const TokenPtr copy = copyBelow(*token);
    copy->parent = token->parent;
    return copy;
}

// Whether the class `tween` (or a base) declares a constant `name`, with or without its value.
bool isTweenConstant(const AST_Processor::ConstantResolver& resolver, const std::string& name) {
    using Lookup = AST_Processor::ConstantResolver::ConstantLookup;
    const Lookup::Outcome outcome = resolver.findConstant("tween", name).outcome;
    return outcome == Lookup::NoValue || outcome == Lookup::Found;
}

// Turns the identifier `item` into tween::NAME when the tween class declares NAME: in place, or
// into a stand-in in `rewrites` (when given) that holds the identifier as its name.
void qualifyItem(const TokenPtr& item, const AST_Processor::ConstantResolver& resolver, TokenRewrites* rewrites) {
    if (!item || item->kind != TokenKind::Identifier) return;
    if (!isTweenConstant(resolver, item->valueText())) return;
    const TokenPtr scope = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::ScopeResolution, item);
    if (rewrites) {
        scope->parent = item->parent;
        scope->appendChild(std::make_shared<Token>(Token::IdentifierTag{}, std::string("tween"), item));
        scope->children.push_back(item);
        (*rewrites)[item.get()] = scope;
        return;
    }
    // The object in the tree becomes the `::` node; the new object takes over the identifier.
    item->swapContents(scope, true);
    item->appendChild(std::make_shared<Token>(Token::IdentifierTag{}, std::string("tween"), item));
    item->appendChild(scope);
}

void qualifyBelow(const TokenPtr& token, const AST_Processor::ConstantResolver& resolver, TokenRewrites* rewrites) {
    if (token->isKeyword(KeywordId::Tween) && token->children.size() >= 4) {
        const TokenPtr target = *std::next(token->children.begin(), 3);
        if (target && target->isOperator(OperatorId::LeftBracket)) {
            const TokenList items = target->children;
            for (const TokenPtr& item : items) qualifyItem(item, resolver, rewrites);
        } else {
            qualifyItem(target, resolver, rewrites);
        }
    }
    const TokenList children = token->children;
    for (const TokenPtr& child : children) {
        if (child) qualifyBelow(child, resolver, rewrites);
    }
}

}  // namespace

void AST_Processor::resolveConstants() const {
    if (!resolver) return;
    // Pending constants by key, in the order in which a pass folds them.
    std::map<std::string, ConstantResolver::PendingConstant> pending = resolver->pendingConstants();
    // The folds change the expressions they are given (the copies, with rewrites) in place.
    AST_Processor inPlace = *this;
    inPlace.rewrites = nullptr;

    // A constant may refer to one that an earlier pass resolved, so passes go on while they make
    // progress; N passes resolve any chain of N constants.
    const size_t passLimit = pending.size();
    bool progress = true;
    bool abandoned = false;
    for (size_t pass = 0; pass < passLimit && progress && !pending.empty(); ++pass) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            ConstantResolver::PendingConstant& constant = it->second;
            const TokenPtr declaration = constant.declaration;
            if (!declaration || declaration->children.empty() || !declaration->children.back()) {
                ++it;
                continue;
            }
            TokenPtr expression = declaration->children.back();
            if (rewrites && !expression->isLiteral()) {
                // Folded on a copy, made at the first pass and folded further by the next ones.
                TokenPtr& copy = (*rewrites)[expression.get()];
                if (!copy) copy = copyOf(expression);
                expression = copy;
            }
            if (!foldsWithoutError(inPlace, expression)) {
                // Its error is reported where the fold met it; the constant is left without a
                // value and the others go on.
                abandoned = true;
                it = pending.erase(it);
                continue;
            }
            if (expression->isLiteral()) {
                constant.setValue(expression->value);
                progress = true;
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    const bool permissive = ProgramOptions::permissive();
    for (const auto& [key, constant] : pending) {
        if (permissive && constant.name.empty()) {
            reportAt(constant.declaration, core::String("Incomplete constant"), __LINE__);
        } else {
            reportAt(constant.declaration,
                     core::String("Cannot resolve value for constant '%1'").arg(constant.name).toString(), __LINE__);
        }
    }
    if (!permissive && (abandoned || !pending.empty())) throw CompilerError();
}

void AST_Processor::qualifyTweenConstants(const TokenPtr& token) const {
    if (!token || !fullMode || !resolver) return;
    qualifyBelow(token, *resolver, rewrites);
}

}  // namespace compiler
