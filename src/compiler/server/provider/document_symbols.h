// "textDocument/documentSymbol": the outline of one document (global variables, constants,
// classes, instances, methods and properties, nested as the source nests them), answered from
// the outline feature (features/document_symbols.h).
#pragma once

#include "compiler/server/provider/provider.h"
#include "support/json/lsp_symbols.h"

namespace compiler::provider {

// Reads the params and defers the outline until the project is parsed.
class TextDocument_DocumentSymbol final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DocumentSymbolParams& params);
};

class TextDocument_DocumentSymbol_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_DocumentSymbol_MessageProcessor(Context* context, support::JSON::LSP::DocumentSymbolParams params);

    // Answers the outline, or null when the document is unknown or lists nothing.
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::DocumentSymbolParams params;
};

}  // namespace compiler::provider
