// The document outline's adapter: the document's path and the client's kind in, the outline out.
#include "compiler/server/provider/document_symbols.h"

#include <memory>
#include <utility>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/features/document_symbols.h"
#include "compiler/server/provider/context.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

void TextDocument_DocumentSymbol::process(support::JSON::Exchange& exchange,
                                          const LSP::DocumentSymbolParams& params) {
    // The processor gets its own copy of the params, since it may run after this call has returned
    // and the caller's reference has ended.
    context->project().whenParsed(exchange, std::make_unique<TextDocument_DocumentSymbol_MessageProcessor>(context, params));
}

// The context is only pointed to, not owned, so it must outlive the wait for the parse.
TextDocument_DocumentSymbol_MessageProcessor::TextDocument_DocumentSymbol_MessageProcessor(
    Context* context, LSP::DocumentSymbolParams params)
    : context(context), params(std::move(params)) {}

// Path, analysis and client facts are looked up here, not when the request arrives, so the outline
// follows the project as it stands after the wait.
void TextDocument_DocumentSymbol_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const std::string& path = context->project().documents().uriToPath(params.textDocument.uri.text.toStdString());
    const std::vector<LSP::DocumentSymbol> symbols =
        features::documentSymbols(context->project().analysis(), path, context->session().clientFacts().clientIsVisualStudioCode == 1);
    // An empty list still ends the request as a success: the result is null, not an empty array or
    // an error.
    if (symbols.empty()) {
        exchange.setResult(support::JSON::details::nullValue());
    } else {
        exchange.setResult(support::JSON::toJSON(symbols));
    }
}

}  // namespace compiler::provider
