// Which provider class serves which protocol method, with which params record, in which states.
#include "compiler/server/provider/registry.h"

#include <string_view>

#include "compiler/server/provider/code_actions.h"
#include "compiler/server/provider/commands.h"
#include "compiler/server/provider/completion.h"
#include "compiler/server/provider/configuration.h"
#include "compiler/server/provider/context.h"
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
#include "compiler/server/provider/watched_files.h"
#include "compiler/server/provider/workspace_symbols.h"
#include "support/json/lsp_completion.h"
#include "support/json/lsp_formatting.h"
#include "support/json/lsp_initialize.h"
#include "support/json/lsp_position_requests.h"
#include "support/json/lsp_symbols.h"
#include "support/json/lsp_text_sync.h"
#include "support/json/lsp_workspace.h"

namespace compiler::provider {

namespace {

namespace LSP = support::JSON::LSP;

// Ties protocol methods to the code that serves them and to the server states that accept them.
// Each use of bind with a params record and a provider class yields a separate function of one
// common signature, so providers of unrelated types fit in the same constant table as plain
// function pointers. The table is read in two ways: methodTable hands out whole rows, with their
// state masks and next states, and createProvider searches by name and calls the row's function to
// make a new object.
template <typename Params, typename P>
std::shared_ptr<Provider> bind(Context* context) {
    // The object is created inside a shared pointer because Provider relies on
    // enable_shared_from_this. Bound builds its own handler from the same context, so two calls
    // give two independent handlers.
    return std::make_shared<Bound<Params, P>>(context);
}

// One bit per state in which a method is served.
template <typename... States>
constexpr uint32_t inStates(States... states) {
    // Each state sets the bit of its own number and the fold joins them: states numbered 1 and 2
    // give 2 | 4 = 6, and MethodRow::servedIn(2) then reads (6 >> 2) & 1 = 1. State numbers must
    // stay below 32 for the shift to be defined, and at least one state is needed, as a fold over
    // | does not compile for an empty pack.
    return ((uint32_t(1) << uint32_t(states)) | ...);
}
constexpr uint32_t kRunning = inStates(Context::Running);
// The states are listed by hand, so a state added to Context is not covered until it is named
// here. Exited is left out, which makes servedIn false for it in rows that use this mask.
constexpr uint32_t kBeforeExit = inStates(Context::New, Context::Initialising, Context::Running, Context::ShutDown);

// The methods this build knows: "initialize" before anything else, "initialized" or "shutdown"
// during initialisation, the work while running, "exit" after "shutdown"; "$/cancelRequest" is
// taken in every state before the exit. The states without a row for a method answer it with
// their default error (Server::buildRegistry).
constexpr MethodRow kMethods[] = {
    {"$/cancelRequest", &bind<LSP::CancelParams, CancelRequest>, kBeforeExit, kStays},
    {"initialize", &bind<LSP::InitializeParams, Initialize>, inStates(Context::New), Context::Initialising},
    {"initialized", &bind<NoParams, Initialized>, inStates(Context::Initialising), Context::Running},
    {"shutdown", &bind<NoParams, Shutdown>, inStates(Context::Initialising, Context::Running), Context::ShutDown},
    {"exit", nullptr, inStates(Context::ShutDown), Context::Exited},
    {"textDocument/codeAction", &bind<LSP::CodeActionParams, TextDocument_CodeAction>, kRunning, kStays},
    {"textDocument/completion", &bind<LSP::CompletionParams, TextDocument_Completion>, kRunning, kStays},
    {"textDocument/definition", &bind<LSP::DefinitionParams, TextDocument_Definition>, kRunning, kStays},
    {"textDocument/didChange", &bind<LSP::DidChangeTextDocumentParams, TextDocument_DidChange>, kRunning, kStays},
    {"textDocument/didClose", &bind<LSP::DidCloseTextDocumentParams, TextDocument_DidClose>, kRunning, kStays},
    {"textDocument/didOpen", &bind<LSP::DidOpenTextDocumentParams, TextDocument_DidOpen>, kRunning, kStays},
    {"textDocument/didSave", &bind<LSP::DidSaveTextDocumentParams, TextDocument_DidSave>, kRunning, kStays},
    {"textDocument/documentHighlight",
     &bind<LSP::DocumentHighlightParams, TextDocument_DocumentHighlight>,
     kRunning, kStays},
    {"textDocument/documentSymbol", &bind<LSP::DocumentSymbolParams, TextDocument_DocumentSymbol>, kRunning, kStays},
    {"textDocument/foldingRange", &bind<LSP::FoldingRangeParams, TextDocument_FoldingRange>, kRunning, kStays},
    {"textDocument/formatting", &bind<LSP::DocumentFormattingParams, TextDocument_Formatting>, kRunning, kStays},
    {"textDocument/hover", &bind<LSP::HoverParams, TextDocument_Hover>, kRunning, kStays},
    {"textDocument/rangeFormatting",
     &bind<LSP::DocumentRangeFormattingParams, TextDocument_RangeFormatting>,
     kRunning, kStays},
    {"textDocument/references", &bind<LSP::ReferenceParams, TextDocument_References>, kRunning, kStays},
    {"textDocument/semanticTokens/full",
     &bind<LSP::SemanticTokensParams, TextDocument_SemanticTokens_Full>,
     kRunning, kStays},
    {"window/workDoneProgress/cancel",
     &bind<LSP::WorkDoneProgressCancelParams, Window_WorkDoneProgress_Cancel>,
     kRunning, kStays},
    {"workspace/didChangeConfiguration",
     &bind<LSP::DidChangeConfigurationParams, Workspace_DidChangeConfiguration>,
     kRunning, kStays},
    {"workspace/didChangeWatchedFiles",
     &bind<LSP::DidChangeWatchedFilesParams, Workspace_DidChangeWatchedFiles>,
     kRunning, kStays},
    {"workspace/executeCommand", &bind<LSP::ExecuteCommandParams, Workspace_ExecuteCommand>, kRunning, kStays},
    {"workspace/symbol", &bind<LSP::WorkspaceSymbolParams, Workspace_Symbol>, kRunning, kStays},
};

}  // namespace

// The span refers to the constant array itself, which lives as long as the program, so callers may
// keep it and the row pointers taken from it.
std::span<const MethodRow> methodTable() { return kMethods; }

// Scans the rows from the top and stops at the first one whose name is equal, byte for byte and
// case included, so a second row with the same name would never be reached here.
// "textDocument/hover" gives a new Bound around TextDocument_Hover, while "exit" is found but has
// no create function and gives an empty pointer, just as an unknown name does. A caller that must
// tell these two apart has to look at the table.
std::shared_ptr<Provider> createProvider(const core::String& method, Context* context) {
    // The view borrows the bytes of `method` without copying; that is enough because it is used
    // only during this call.
    const std::string_view name(method.data(), method.size());
    for (const MethodRow& row : kMethods)
        if (row.method == name) return row.create ? row.create(context) : nullptr;
    return nullptr;
}

}  // namespace compiler::provider
