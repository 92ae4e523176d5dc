// Definition, references and highlights: lookups in the definition links turned into protocol
// locations.
#include "compiler/server/provider/navigation.h"

#include <memory>
#include <utility>
#include <vector>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/provider/context.h"
#include "support/json/text_edits.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

LSP::DocumentUri uriOfToken(const Token& token) {
    return LSP::DocumentUri{core::String(DocumentStore::pathToUri(token.fileName()))};
}

}  // namespace

void TextDocument_Definition::process(support::JSON::Exchange& exchange, const LSP::DefinitionParams& params) {
    context->whenParsed(exchange, std::make_unique<TextDocument_Definition_MessageProcessor>(context, params));
}

void TextDocument_References::process(support::JSON::Exchange& exchange, const LSP::ReferenceParams& params) {
    context->whenParsed(exchange, std::make_unique<TextDocument_References_MessageProcessor>(context, params));
}

void TextDocument_DocumentHighlight::process(support::JSON::Exchange& exchange,
                                             const LSP::DocumentHighlightParams& params) {
    context->whenParsed(exchange, std::make_unique<TextDocument_DocumentHighlight_MessageProcessor>(context, params));
}

TextDocument_Definition_MessageProcessor::TextDocument_Definition_MessageProcessor(Context* context,
                                                                                   LSP::DefinitionParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_Definition_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const auto [origin, target] =
        context->lookupDefinitionLink(params.textDocument.uri.text.toStdString(), uint64_t{params.position.line} + 1,
                                      uint64_t{params.position.character} + 1);
    if (!origin || !target || target->fileName().empty()) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    LSP::LocationLink link;
    link.originSelectionRange = rangeForClient(context->clientFacts().clientIsVisualStudioCode, origin);
    link.targetUri = uriOfToken(*target);
    // A whole file (the declaration of an included file's name) is shown from its start.
    link.targetRange = target->kind == TokenKind::File ? LSP::Range{} : rangeOfToken(target, false);
    link.targetSelectionRange = link.targetRange;
    exchange.setResult(support::JSON::toJSON(std::vector<LSP::LocationLink>{std::move(link)}));
}

TextDocument_References_MessageProcessor::TextDocument_References_MessageProcessor(Context* context,
                                                                                   LSP::ReferenceParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_References_MessageProcessor::run(support::JSON::Exchange& exchange) {
    std::vector<const Token*> files;
    const std::vector<TokenPtr> tokens =
        context->findReferences(params.textDocument.uri.text.toStdString(), uint64_t{params.position.line} + 1,
                                uint64_t{params.position.character} + 1, true, params.context.includeDeclaration,
                                &files);
    if (tokens.empty()) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    // The tokens come file by file, each with its file token: each file's URI is made once.
    std::vector<LSP::Location> locations;
    locations.reserve(tokens.size());
    const Token* file = nullptr;
    LSP::DocumentUri uri;
    for (size_t at = 0; at < tokens.size(); ++at) {
        if (at == 0 || files[at] != file) {
            file = files[at];
            uri = uriOfToken(*file);
        }
        locations.push_back(LSP::Location{uri, rangeOfToken(tokens[at], false)});
    }
    exchange.setResult(support::JSON::toJSON(locations));
}

TextDocument_DocumentHighlight_MessageProcessor::TextDocument_DocumentHighlight_MessageProcessor(
    Context* context, LSP::DocumentHighlightParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_DocumentHighlight_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const std::vector<TokenPtr> tokens =
        context->findReferences(params.textDocument.uri.text.toStdString(), uint64_t{params.position.line} + 1,
                                uint64_t{params.position.character} + 1, false);
    if (tokens.empty()) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    std::vector<LSP::DocumentHighlight> highlights;
    highlights.reserve(tokens.size());
    for (const TokenPtr& token : tokens) highlights.push_back(LSP::DocumentHighlight{rangeOfToken(token, false), {}});
    exchange.setResult(support::JSON::toJSON(highlights));
}

}  // namespace compiler::provider
