// The document outline: one pass over the document's significant tokens with a stack of scopes,
// each ending at its keyword's `end`; the analysis's tables say what each token declares.
#include "compiler/server/features/document_symbols.h"

#include <utility>

#include "compiler/code_model/statements/any_property_common.h"
#include "compiler/code_model/statements/instance_common.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/token.h"
#include "support/json/text_edits.h"

namespace compiler::features {

namespace LSP = support::JSON::LSP;

namespace {

using SymbolList = support::JSON::Array<LSP::DocumentSymbol>;
using Instance = code_model::InstanceCommon<code_model::NoCodeGenerator>;
using Property = code_model::AnyPropertyCommon<code_model::NoCodeGenerator>;

const core::String kUnknown("??");

// ": " and a name.
core::String typedDetail(const std::string& name) { return core::String(": %1").arg(name).toString(); }

core::String typeDetail(const object_model::TypePtr& type) {
    return type ? typedDetail(type->getName()) : kUnknown;
}

// The text of a token: its value as text.
core::String tokenText(const TokenPtr& token) { return core::String(token->valueText()); }

bool isSignificant(const TokenPtr& token) {
    return token->kind != TokenKind::Comment && token->kind != TokenKind::Whitespace;
}

// One walk over a document: the symbols found so far and the scopes open at the current token.
class Outline {
public:
    Outline(const Analysis& analysis, bool declaredNames) : analysis(analysis), declaredNames(declaredNames) {
        scopes.push_back(SymbolScope{TokenPtr(), &result});
    }

    SymbolList walk(const TokenPtr& file) {
        for (TokenPtr token = file; token; token = token->findNext(isSignificant)) {
            // An `end` that the parse presumed is in no text: its scope ends once the walk
            // passes the last token of its block, where it stands.
            while (scopes.back().end && scopes.back().end->missing &&
                   token->position.byteOffset() > scopes.back().end->position.byteOffset()) {
                scopes.pop_back();
            }
            if (token->isKeyword(KeywordId::End)) {
                if (scopes.back().end == token) scopes.pop_back();
                continue;
            }
            visit(token);
        }
        return std::move(result);
    }

private:
    struct SymbolScope {
        TokenPtr end;            // empty for the bottom entry
        SymbolList* children;    // null when the scope lists nothing
    };

    // Looks at one significant token while the top scope lists symbols.
    void visit(const TokenPtr& token);
    void visitKeyword(const TokenPtr& keyword, SymbolList& list);
    // Appends a symbol to `list`: its range is the range token's whole subtree, its selection
    // range the name token. A symbol must have a name: while the name token is empty (a
    // declaration being typed) nothing is appended and the result is null.
    LSP::DocumentSymbol* addSymbol(SymbolList& list, LSP::SymbolKind kind, const TokenPtr& rangeToken,
                                   const TokenPtr& nameToken, const core::String& detail);
    // Appends the symbol of a declaration with a block, as addSymbol does; the list for the
    // symbols of its block: its children, or `list` when it was left out, so that they move up to
    // its parent.
    SymbolList* addBlockSymbol(SymbolList& list, LSP::SymbolKind kind, const TokenPtr& keyword,
                               const TokenPtr& nameToken, const core::String& detail);
    // Opens the scope of a keyword that has an `end`: until that `end`, new symbols go into
    // `children`, or nowhere when it is null (the body of a method, a property or a block).
    void pushScope(const TokenPtr& keyword, SymbolList* children);

    const Analysis& analysis;
    const bool declaredNames;
    SymbolList result;
    // Only the top entry's list is ever appended to, so the lists of the entries below it (held
    // inside the symbols of their parents' lists) stay where they are.
    std::vector<SymbolScope> scopes;
};

void Outline::visit(const TokenPtr& token) {
    SymbolList* list = scopes.back().children;
    if (!list) return;
    if (token->kind == TokenKind::Identifier) {
        if (const auto variable = analysis.lookupVariableDeclaration(token))
            addSymbol(*list, LSP::SymbolKind::Constant, token, token, typeDetail(variable->type));
    } else if (token->kind == TokenKind::Keyword) {
        visitKeyword(token, *list);
    }
}

void Outline::visitKeyword(const TokenPtr& keyword, SymbolList& list) {
    const size_t childCount = keyword->children.size();
    const TokenPtr first = childAt(keyword, 0);
    const TokenPtr second = childAt(keyword, 1);
    SymbolList* children = nullptr;
    switch (keyword->id) {
    case KeywordId::Constant:
        if (childCount >= 2) {
            const object_model::ConstantPtr constant = analysis.lookupConstantDeclaration(keyword);
            addSymbol(list, LSP::SymbolKind::Constant, keyword, second,
                      typeDetail(constant ? constant->getType() : object_model::TypePtr()));
        }
        break;
    case KeywordId::Define:
        if (childCount >= 2)
            children = addBlockSymbol(list, LSP::SymbolKind::Class, keyword, second, typedDetail(first->valueText()));
        break;
    case KeywordId::Instance: {
        const auto* instance = dynamic_cast<const Instance*>(analysis.lookupTokenLink(keyword).get());
        // A local instance is part of a method body and is not listed; a malformed declaration
        // without a name has nothing to show.
        if (!instance || !second) break;
        if (instance->kind == Instance::Global || instance->kind == Instance::Property) {
            const LSP::SymbolKind kind =
                instance->kind == Instance::Global ? LSP::SymbolKind::Variable : LSP::SymbolKind::Property;
            children = addBlockSymbol(list, kind, keyword, second, typedDetail(first->valueText()));
        }
        break;
    }
    case KeywordId::Method:
        if (childCount >= 1) {
            const object_model::MethodPtr method = analysis.lookupMethodDeclaration(keyword);
            addSymbol(list, LSP::SymbolKind::Method, keyword, first,
                      method ? core::String(method->getSymbolDetail()) : kUnknown);
        }
        break;
    case KeywordId::Property:
        if (childCount >= 2) {
            const auto* property = dynamic_cast<const Property*>(analysis.lookupTokenLink(keyword).get());
            addSymbol(list, LSP::SymbolKind::Property, keyword, second,
                      typeDetail(property ? property->type : object_model::TypePtr()));
        }
        break;
    default:
        break;
    }
    pushScope(keyword, children);
}

LSP::DocumentSymbol* Outline::addSymbol(SymbolList& list, LSP::SymbolKind kind, const TokenPtr& rangeToken,
                                        const TokenPtr& nameToken, const core::String& detail) {
    // A name that the parse presumed is in no text; a symbol's name is more than blanks.
    if (nameToken->missing) return nullptr;
    const core::String name = tokenText(nameToken);
    if (name.isEmpty()) return nullptr;
    LSP::DocumentSymbol& symbol = list.emplace_back();
    symbol.name = declaredNames ? name : detail;
    symbol.detail = detail;
    symbol.kind = kind;
    symbol.range = rangeOfToken(rangeToken, true);
    symbol.selectionRange = rangeOfToken(nameToken, false);
    return &symbol;
}

SymbolList* Outline::addBlockSymbol(SymbolList& list, LSP::SymbolKind kind, const TokenPtr& keyword,
                                    const TokenPtr& nameToken, const core::String& detail) {
    LSP::DocumentSymbol* symbol = addSymbol(list, kind, keyword, nameToken, detail);
    return symbol ? &symbol->childList() : &list;
}

void Outline::pushScope(const TokenPtr& keyword, SymbolList* children) {
    if (TokenPtr end = keyword->findRole("end")) scopes.push_back(SymbolScope{std::move(end), children});
}

}  // namespace

std::vector<LSP::DocumentSymbol> documentSymbols(const Analysis& analysis, const std::string& path,
                                                 bool declaredNames) {
    return Outline(analysis, declaredNames).walk(analysis.findFile(path));
}

}  // namespace compiler::features
