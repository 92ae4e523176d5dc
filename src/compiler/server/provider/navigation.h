// "textDocument/definition", "textDocument/references" and "textDocument/documentHighlight": the
// moves between a name and its declaration, read from the definition links that the resolution
// of the project left (nothing is analysed when the request comes).
#pragma once

#include "compiler/server/provider/provider.h"
#include "support/json/lsp_position_requests.h"

namespace compiler::provider {

// Each provider reads its params and defers the answer until the project is parsed.
class TextDocument_Definition final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DefinitionParams& params);
};

class TextDocument_References final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::ReferenceParams& params);
};

class TextDocument_DocumentHighlight final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DocumentHighlightParams& params);
};

// One location link from the name at the position (or right before it) to its declaration: the
// declaration token's range, or the start of the file when it is a whole file (an included file's
// name). Null without a linked name, or when the declaration stands in no file.
class TextDocument_Definition_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_Definition_MessageProcessor(Context* context, support::JSON::LSP::DefinitionParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::DefinitionParams params;
};

// The places in every file of the project that refer to the symbol at the position, sorted by
// path, line and column; with "includeDeclaration" also the symbol's declaration. Null when
// there are none.
class TextDocument_References_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_References_MessageProcessor(Context* context, support::JSON::LSP::ReferenceParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::ReferenceParams params;
};

// The symbol's declaration and uses in this document, as text highlights (no kind). Null when
// there is no token at the position.
class TextDocument_DocumentHighlight_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_DocumentHighlight_MessageProcessor(Context* context,
                                                    support::JSON::LSP::DocumentHighlightParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::DocumentHighlightParams params;
};

}  // namespace compiler::provider
