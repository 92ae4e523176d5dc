// The document outline: one pass over the document's significant tokens with a stack of scopes,
// each ending at its keyword's `end`; the server's tables say what each token declares.
#include "compiler/server/provider/document_symbols.h"

#include <utility>

#include "compiler/code_model/statements/any_property_common.h"
#include "compiler/code_model/statements/instance_common.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/provider/context.h"
#include "support/json/text_edits.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

using Node = code_model::BaseCommon<code_model::NoCodeGenerator>;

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

}  // namespace

void TextDocument_DocumentSymbol::process(support::JSON::Exchange& exchange,
                                          const LSP::DocumentSymbolParams& params) {
    context->whenParsed(exchange, std::make_unique<TextDocument_DocumentSymbol_MessageProcessor>(context, params));
}

TextDocument_DocumentSymbol_MessageProcessor::TextDocument_DocumentSymbol_MessageProcessor(
    Context* context, LSP::DocumentSymbolParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_DocumentSymbol_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const std::string& path = context->documents().uriToPath(params.textDocument.uri.text.toStdString());
    SymbolList result;
    scopes.clear();
    scopes.push_back(SymbolScope{TokenPtr(), &result});
    for (TokenPtr token = context->findFile(path); token; token = token->findNext(isSignificant)) {
        if (token->isKeyword(KeywordId::End)) {
            if (scopes.back().end == token) scopes.pop_back();
            continue;
        }
        visit(token);
    }
    scopes.clear();
    if (result.empty()) {
        exchange.setResult(support::JSON::details::nullValue());
    } else {
        exchange.setResult(support::JSON::toJSON(result));
    }
}

void TextDocument_DocumentSymbol_MessageProcessor::visit(const TokenPtr& token) {
    SymbolList* list = scopes.back().children;
    if (!list) return;
    if (token->kind == TokenKind::Identifier) {
        if (const auto variable = context->lookupVariableDeclaration(token))
            addSymbol(*list, LSP::SymbolKind::Constant, token, token, typeDetail(variable->type));
    } else if (token->kind == TokenKind::Keyword) {
        visitKeyword(token, *list);
    }
}

void TextDocument_DocumentSymbol_MessageProcessor::visitKeyword(const TokenPtr& keyword, SymbolList& list) {
    const size_t childCount = keyword->children.size();
    const TokenPtr first = childAt(keyword, 0);
    const TokenPtr second = childAt(keyword, 1);
    SymbolList* children = nullptr;
    switch (keyword->id) {
    case KeywordId::Constant:
        if (childCount >= 2) {
            const object_model::ConstantPtr constant = context->lookupConstantDeclaration(keyword);
            addSymbol(list, LSP::SymbolKind::Constant, keyword, second,
                      typeDetail(constant ? constant->getType() : object_model::TypePtr()));
        }
        break;
    case KeywordId::Define:
        if (childCount >= 2)
            children = &addSymbol(list, LSP::SymbolKind::Class, keyword, second, typedDetail(first->valueText()))
                            .childList();
        break;
    case KeywordId::Instance: {
        const auto* instance =
            dynamic_cast<const code_model::InstanceCommon<code_model::NoCodeGenerator>*>(
                context->lookupTokenLink(keyword).get());
        // A local instance is part of a method body and is not listed; a malformed declaration
        // without a name has nothing to show.
        if (!instance || !second) break;
        using Kind = code_model::InstanceCommon<code_model::NoCodeGenerator>;
        if (instance->kind == Kind::Global || instance->kind == Kind::Property) {
            const LSP::SymbolKind kind =
                instance->kind == Kind::Global ? LSP::SymbolKind::Variable : LSP::SymbolKind::Property;
            children = &addSymbol(list, kind, keyword, second, typedDetail(first->valueText())).childList();
        }
        break;
    }
    case KeywordId::Method:
        if (childCount >= 1) {
            const object_model::MethodPtr method = context->lookupMethodDeclaration(keyword);
            addSymbol(list, LSP::SymbolKind::Method, keyword, first,
                      method ? core::String(method->getSymbolDetail()) : kUnknown);
        }
        break;
    case KeywordId::Property:
        if (childCount >= 2) {
            const auto* property = dynamic_cast<const code_model::AnyPropertyCommon<code_model::NoCodeGenerator>*>(
                context->lookupTokenLink(keyword).get());
            addSymbol(list, LSP::SymbolKind::Property, keyword, second,
                      typeDetail(property ? property->type : object_model::TypePtr()));
        }
        break;
    default:
        break;
    }
    pushScope(keyword, children);
}

LSP::DocumentSymbol& TextDocument_DocumentSymbol_MessageProcessor::addSymbol(SymbolList& list, LSP::SymbolKind kind,
                                                                           const TokenPtr& rangeToken,
                                                                           const TokenPtr& nameToken,
                                                                           const core::String& detail) {
    LSP::DocumentSymbol& symbol = list.emplace_back();
    symbol.name = context->clientFacts().clientIsVisualStudioCode == 1 ? tokenText(nameToken) : detail;
    symbol.detail = detail;
    symbol.kind = kind;
    symbol.range = rangeOfToken(rangeToken, true);
    symbol.selectionRange = rangeOfToken(nameToken, false);
    return symbol;
}

void TextDocument_DocumentSymbol_MessageProcessor::pushScope(const TokenPtr& keyword, SymbolList* children) {
    if (TokenPtr end = keyword->findRole("end")) scopes.push_back(SymbolScope{std::move(end), children});
}

}  // namespace compiler::provider
