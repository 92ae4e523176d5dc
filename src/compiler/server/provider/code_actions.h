// "textDocument/codeAction": one quick fix per diagnostic that the editor sends back with the
// request, for each diagnostic whose code names a fix that finds something to change.
#pragma once

#include "compiler/server/provider/provider.h"
#include "support/json/lsp_code_action.h"

namespace compiler::provider {

// Reads the params and defers the answer until the project is parsed.
class TextDocument_CodeAction final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::CodeActionParams& params);
};

// Answers an array of code actions of kind "quickfix", titled "Apply magic", in the order of the
// request's diagnostics, each listing its one diagnostic as received and the fix's edits under
// the request's document URI exactly as sent; an empty array when nothing can be fixed. The
// request's range and kind filter are not consulted.
class TextDocument_CodeAction_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_CodeAction_MessageProcessor(Context* context, support::JSON::LSP::CodeActionParams params)
        : context(context), params(std::move(params)) {}
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::CodeActionParams params;
};

}  // namespace compiler::provider
