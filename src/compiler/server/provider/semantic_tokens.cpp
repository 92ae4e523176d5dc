// The semantic tokens' adapter: the document's path and the legend's kind tables in, the
// encoding out.
#include "compiler/server/provider/semantic_tokens.h"

#include <memory>
#include <utility>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/provider/context.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

// Defers the request until the project is parsed, then answers with the document's encoded tokens.
// process hands a processor with its own copy of the params to the project, and run later joins
// the analysis with the session's legend.
void TextDocument_SemanticTokens_Full::process(support::JSON::Exchange& exchange,
                                               const LSP::SemanticTokensParams& params) {
    context->project().whenParsed(exchange, std::make_unique<TextDocument_SemanticTokens_Full_MessageProcessor>(context, params));
}

TextDocument_SemanticTokens_Full_MessageProcessor::TextDocument_SemanticTokens_Full_MessageProcessor(
    Context* context, LSP::SemanticTokensParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_SemanticTokens_Full_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const std::string& path = context->project().documents().uriToPath(params.textDocument.uri.text.toStdString());
    const SemanticLegend& legend = context->session().legend();
    LSP::SemanticTokens result;
    // Both kind tables must come from the session's legend, because the client reads the numbers
    // against it. An empty result is still sent as an object, not as null.
    result.data =
        features::semanticTokens(context->project().analysis(), path, legend.kindToTokenType, legend.kindToTokenModifiers);
    exchange.setResult(support::JSON::toJSON(result));
}

}  // namespace compiler::provider
