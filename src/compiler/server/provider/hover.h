// "textDocument/hover": the Markdown that the hover generator linked to the token under the
// cursor writes (once per generator), with the token's range.
#pragma once

#include <string>

#include "compiler/server/features/hover_texts.h"
#include "compiler/server/provider/provider.h"
#include "support/json/lsp_position_requests.h"

namespace compiler::provider {

// Reads the params and defers the answer until the project is parsed.
class TextDocument_Hover final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::HoverParams& params);
};

// Answers the hover of the linked token at the position (or right before it), or null.
class TextDocument_Hover_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_Hover_MessageProcessor(Context* context, support::JSON::LSP::HoverParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::HoverParams params;
};

// What the hover texts read of the server: its URIs of paths and its project folder.
class ServerHoverContext final : public HoverContext {
public:
    explicit ServerHoverContext(Context& context) : context(context) {}
    std::string uriOf(const std::string& path) const override;
    std::string projectFolder() const override;

private:
    Context& context;
};

}  // namespace compiler::provider
