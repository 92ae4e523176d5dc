// "workspace/symbol": the classes, methods, properties, global functions and constants of the
// project and of the built-in library whose names (or signatures, or qualified names) match the
// user's query, answered from the workspace-symbol feature (features/workspace_symbols.h).
#pragma once

#include "compiler/server/features/workspace_symbols.h"
#include "compiler/server/provider/provider.h"
#include "support/json/lsp_symbols.h"

namespace compiler::provider {

// Reads the params and defers the answer until the project is parsed.
class Workspace_Symbol final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::WorkspaceSymbolParams& params);
};

// The matching symbols in category order, or null when the query is empty, nothing matches or
// the query's regular expression does not compile (one WARNING). The query's pattern is compiled
// once per request.
class Workspace_Symbol_MessageProcessor final : public MessageProcessor {
public:
    Workspace_Symbol_MessageProcessor(Context* context, support::JSON::LSP::WorkspaceSymbolParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::WorkspaceSymbolParams params;
};

// The query's pattern, under the providers' name too.
using features::workspaceSymbolPattern;

}  // namespace compiler::provider
