// Which provider class serves which protocol method, and with which params record.
#include "compiler/server/provider/registry.h"

#include <string_view>

#include "compiler/server/provider/code_actions.h"
#include "compiler/server/provider/commands.h"
#include "compiler/server/provider/completion.h"
#include "compiler/server/provider/configuration.h"
#include "compiler/server/provider/document_symbols.h"
#include "compiler/server/provider/folding_ranges.h"
#include "compiler/server/provider/formatting.h"
#include "compiler/server/provider/hover.h"
#include "compiler/server/provider/initialize.h"
#include "compiler/server/provider/lifecycle.h"
#include "compiler/server/provider/navigation.h"
#include "compiler/server/provider/provider_records.h"
#include "compiler/server/provider/semantic_tokens.h"
#include "compiler/server/provider/text_sync.h"
#include "compiler/server/provider/workspace_symbols.h"
#include "support/json/lsp_completion.h"
#include "support/json/lsp_formatting.h"
#include "support/json/lsp_initialize.h"
#include "support/json/lsp_position_requests.h"
#include "support/json/lsp_symbols.h"
#include "support/json/lsp_text_sync.h"

namespace compiler::provider {

namespace {

namespace LSP = support::JSON::LSP;

template <typename Params, typename P>
std::shared_ptr<Provider> bind(Server* server) {
    return std::make_shared<Bound<Params, P>>(server);
}

struct Binding {
    std::string_view method;
    std::shared_ptr<Provider> (*create)(Server*);
};

// The methods this build serves.
constexpr Binding kBindings[] = {
    {"$/cancelRequest", &bind<LSP::CancelParams, CancelRequest>},
    {"initialize", &bind<LSP::InitializeParams, Initialize>},
    {"initialized", &bind<NoParams, Initialized>},
    {"shutdown", &bind<NoParams, Shutdown>},
    {"textDocument/codeAction", &bind<LSP::CodeActionParams, TextDocument_CodeAction>},
    {"textDocument/completion", &bind<LSP::CompletionParams, TextDocument_Completion>},
    {"textDocument/definition", &bind<LSP::DefinitionParams, TextDocument_Definition>},
    {"textDocument/didChange", &bind<LSP::DidChangeTextDocumentParams, TextDocument_DidChange>},
    {"textDocument/didClose", &bind<LSP::DidCloseTextDocumentParams, TextDocument_DidClose>},
    {"textDocument/didOpen", &bind<LSP::DidOpenTextDocumentParams, TextDocument_DidOpen>},
    {"textDocument/didSave", &bind<LSP::DidSaveTextDocumentParams, TextDocument_DidSave>},
    {"textDocument/documentHighlight", &bind<LSP::DocumentHighlightParams, TextDocument_DocumentHighlight>},
    {"textDocument/documentSymbol", &bind<LSP::DocumentSymbolParams, TextDocument_DocumentSymbol>},
    {"textDocument/foldingRange", &bind<LSP::FoldingRangeParams, TextDocument_FoldingRange>},
    {"textDocument/formatting", &bind<LSP::DocumentFormattingParams, TextDocument_Formatting>},
    {"textDocument/hover", &bind<LSP::HoverParams, TextDocument_Hover>},
    {"textDocument/rangeFormatting", &bind<LSP::DocumentRangeFormattingParams, TextDocument_RangeFormatting>},
    {"textDocument/references", &bind<LSP::ReferenceParams, TextDocument_References>},
    {"textDocument/semanticTokens/full", &bind<LSP::SemanticTokensParams, TextDocument_SemanticTokens_Full>},
    {"window/workDoneProgress/cancel", &bind<LSP::WorkDoneProgressCancelParams, Window_WorkDoneProgress_Cancel>},
    {"workspace/didChangeConfiguration",
     &bind<LSP::DidChangeConfigurationParams, Workspace_DidChangeConfiguration>},
    {"workspace/executeCommand", &bind<LSP::ExecuteCommandParams, Workspace_ExecuteCommand>},
    {"workspace/symbol", &bind<LSP::WorkspaceSymbolParams, Workspace_Symbol>},
};

}  // namespace

std::shared_ptr<Provider> createProvider(const core::String& method, Server* server) {
    const std::string_view name(method.data(), method.size());
    for (const Binding& binding : kBindings)
        if (binding.method == name) return binding.create(server);
    // "exit" changes the state only; other methods wait for the providers of later work.
    return nullptr;
}

}  // namespace compiler::provider
