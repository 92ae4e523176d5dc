// "textDocument/semanticTokens/full": the highlight kind of every token of one document, mapped
// to the legend announced at "initialize" and written in the protocol's relative five-number
// form, answered from the semantic-token feature (features/semantic_tokens.h).
#pragma once

#include "compiler/server/features/semantic_tokens.h"
#include "compiler/server/provider/provider.h"
#include "support/json/lsp_symbols.h"

namespace compiler::provider {

// Reads the params and defers the answer until the project is parsed.
class TextDocument_SemanticTokens_Full final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::SemanticTokensParams& params);
};

// Answers {"data": [...]} for the document's tokens; {"data": []} for a document the server does
// not know.
class TextDocument_SemanticTokens_Full_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_SemanticTokens_Full_MessageProcessor(Context* context,
                                                      support::JSON::LSP::SemanticTokensParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::SemanticTokensParams params;
};

// The encoder, under the providers' name too.
using features::encodeSemanticTokens;

}  // namespace compiler::provider
