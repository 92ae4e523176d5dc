// "textDocument/completion": the items that the completion producer linked to the token at the
// cursor adds for the text typed so far, in the order it adds them (duplicates included); the
// editor filters and sorts them by their sort texts.
#pragma once

#include "compiler/server/provider/provider.h"
#include "support/json/lsp_completion.h"

namespace compiler::provider {

// Reads the params and defers the answer until the project is parsed.
class TextDocument_Completion final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::CompletionParams& params);
};

// The items at the position as an array, or null when there are none. How completion was
// triggered changes nothing.
class TextDocument_Completion_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_Completion_MessageProcessor(Context* context, support::JSON::LSP::CompletionParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::CompletionParams params;
};

}  // namespace compiler::provider
