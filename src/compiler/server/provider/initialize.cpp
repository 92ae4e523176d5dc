// The handshake: the client's identity and capabilities, the workspace folder, and the server's
// capabilities in answer.
#include "compiler/server/provider/initialize.h"

#include <iterator>
#include <string>

#include "compiler/server/messaging.h"
#include "compiler/server/provider/configuration.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/watched_files.h"
#include "compiler/token.h"
#include "kestro_program_options.h"
#include "support/json/lsp_initialize.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

// What the server knows of the clients that name themselves so in "clientInfo" (compared byte for
// byte): VS Code's, which gets incremental synchronisation; the lowest document version whose
// edits each checks; whether each checks the version of every document of one edit; whether a
// command is answered before its edits go out (ClientFacts::clientAnswersCommandFirst).
struct KnownClient {
    const char* name;
    bool visualStudioCode;
    int32_t lowestCheckedVersion;
    bool checksEveryDocument;
    bool answersCommandFirst;
};
constexpr KnownClient kKnownClients[] = {
    {"Visual Studio Code", true, 0, true, false},  // vscode-languageclient names itself by VS Code's name
    {"Neovim", false, 1, false, false},            // Neovim's built-in client
    {"Eglot", false, 0, true, true},               // eglot from 1.10 on
};


support::JSON::Array<core::String> names(const std::map<uint32_t, core::String>& byIndex) {
    support::JSON::Array<core::String> out;
    out.reserve(byIndex.size());
    for (const auto& [index, name] : byIndex) out.push_back(name);
    return out;
}

// The workspace folder the client names: the first workspace folder; without a folder list the
// root URI; without a root URI the root path, taken as it is. An empty folder list names none.
const core::String* chooseRoot(const LSP::InitializeParams& params, core::String& converted) {
    if (params.workspaceFolders) {
        if (const auto* folders = std::get_if<support::JSON::Array<LSP::WorkspaceFolder>>(&*params.workspaceFolders)) {
            if (folders->empty()) return nullptr;
            converted = LSP::DocumentUri::toLocalPath(folders->front().uri);
            return &converted;
        }
    }
    if (const auto* uri = std::get_if<LSP::DocumentUri>(&params.rootUri)) {
        converted = LSP::DocumentUri::toLocalPath(uri->text);
        return &converted;
    }
    if (params.rootPath) {
        if (const auto* path = std::get_if<core::String>(&*params.rootPath)) return path;
    }
    return nullptr;
}

}  // namespace

const core::String& Initialize::versionText() {
    static const core::String text(core::String("%1-%2-%3")
                                       .arg(ProgramOptions::versionNumber())
                                       .arg(ProgramOptions::releaseName())
                                       .arg(ProgramOptions::buildRevision())
                                       .toString());
    return text;
}

core::String Initialize::textMateScope(uint32_t highlightKind) {
    return core::String(Token::scopeName(highlightKind));
}

void Initialize::process(support::JSON::Exchange& exchange, const LSP::InitializeParams& params) {
    ClientFacts facts = context->session().clientFacts();
    const KnownClient* known = nullptr;
    if (params.clientInfo) {
        for (const KnownClient& client : kKnownClients)
            if (params.clientInfo->name == client.name) known = &client;
        facts.clientIsVisualStudioCode = known && known->visualStudioCode ? 1 : 0;
        facts.lowestCheckedVersion = known ? known->lowestCheckedVersion : 0;
    }

    core::String converted;
    if (const core::String* root = chooseRoot(params, converted)) context->project().setWorkspaceRoot(*root);

    bool announceSemanticTokens = false;
    bool announceSemanticHighlighting = false;
    if (const auto& textDocument = params.capabilities.textDocument) {
        if (textDocument->semanticHighlightingCapabilities) {
            announceSemanticHighlighting = true;
            facts.semanticHighlightingEnabled = textDocument->semanticHighlightingCapabilities->semanticHighlighting;
        }
        // Only the presence counts: the server offers full-document tokens to any such client.
        announceSemanticTokens = textDocument->semanticTokens.has_value();
        facts.clientSemanticTokens = announceSemanticTokens;
    }
    if (const auto& window = params.capabilities.window; window && window->workDoneProgress)
        facts.clientSupportsWorkDoneProgress = *window->workDoneProgress;
    if (const auto& workspace = params.capabilities.workspace) {
        facts.clientRegistersConfigurationChanges =
            workspace->didChangeConfiguration && workspace->didChangeConfiguration->dynamicRegistration.value_or(false);
        facts.clientRegistersWatchedFiles =
            workspace->didChangeWatchedFiles && workspace->didChangeWatchedFiles->dynamicRegistration.value_or(false);
        facts.clientRefreshesSemanticTokens =
            workspace->semanticTokens && workspace->semanticTokens->refreshSupport.value_or(false);
        facts.clientAppliesWorkspaceEdits = workspace->applyEdit.value_or(false);
        if (const auto& edits = workspace->workspaceEdit) {
            facts.clientTakesVersionedEdits =
                edits->documentChanges.value_or(false) || (edits->resourceOperations && !edits->resourceOperations->empty());
            // eglot 1.9 names itself nowhere and declares "documentChanges" alone; a client that
            // names itself otherwise keeps one request per document.
            const bool unnamedEglot =
                !params.clientInfo && edits->documentChanges.value_or(false) && !edits->resourceOperations;
            facts.clientChecksEveryDocument = known ? known->checksEveryDocument : unnamedEglot;
            facts.clientAnswersCommandFirst = known ? known->answersCommandFirst : unnamedEglot;
        }
    }
    context->session().clientFacts() = facts;

    LSP::ServerCapabilities capabilities;
    LSP::TextDocumentSyncOptions sync;
    sync.openClose = true;
    sync.change = facts.clientIsVisualStudioCode == 1 ? LSP::TextDocumentSyncKind::Incremental
                                                   : LSP::TextDocumentSyncKind::Full;
    sync.willSave = true;
    sync.save = LSP::SaveOptions{true};
    capabilities.textDocumentSync = sync;
    LSP::CompletionOptions completion;
    completion.triggerCharacters = support::JSON::Array<core::String>{".", ":", "#"};
    capabilities.completionProvider = completion;
    capabilities.hoverProvider = true;
    capabilities.definitionProvider = true;
    capabilities.referencesProvider = true;
    capabilities.documentHighlightProvider = true;
    capabilities.documentSymbolProvider = true;
    capabilities.codeActionProvider = true;
    capabilities.documentFormattingProvider = true;
    capabilities.documentRangeFormattingProvider = true;
    capabilities.foldingRangeProvider = true;
    capabilities.workspaceSymbolProvider = true;
    if (announceSemanticTokens) {
        LSP::SemanticTokensOptions tokens;
        tokens.legend.tokenTypes = names(context->session().legend().semanticTokenTypes);
        tokens.legend.tokenModifiers = names(context->session().legend().semanticTokenModifiers);
        tokens.full = true;
        capabilities.semanticTokensProvider = tokens;
    }
    LSP::WorkspaceFoldersServerCapabilities folders;
    folders.supported = true;
    folders.changeNotifications = support::JSON::Variant<core::String, bool>(true);
    LSP::ServerCapabilities_workspace workspace;
    workspace.workspaceFolders = folders;
    capabilities.workspace = workspace;
    if (announceSemanticHighlighting) {
        support::JSON::Array<core::String> scopes;
        for (uint32_t kind = 0; kind < HighlightKind::kCount; ++kind) scopes.push_back(textMateScope(kind));
        capabilities.semanticHighlighting = LSP::SemanticHighlightingServerCapabilities{{{std::move(scopes)}}};
    }

    LSP::InitializeResult result{std::move(capabilities), LSP::InitializeResult_serverInfo{"KestroLS", versionText()}};
    exchange.setResult(support::JSON::toJSON(result));
}

namespace {

// What the reading of the configuration file left out, which start-up told only to the log: an
// editor shows a server's standard error nowhere the user looks.
void tellConfigurationProblems() {
    const ProgramOptions* options = ProgramOptions::instance();
    if (options == nullptr || options->configurationProblems.empty()) return;
    std::string text = "The server started with the defaults in place of what it ignored in kestro.cfg:";
    for (const std::string& problem : options->configurationProblems) text += "\n" + problem;
    messages::showMessage(core::String(text), messages::MessageWarning);
}

}  // namespace

void Initialized::process(support::JSON::Exchange&) {
    tellConfigurationProblems();
    // The client is ready: the workspace settings come once it accepts the registration, or are
    // asked for at once from a client that takes no registration; a client that watches files
    // for the server reports the changes of those it has not open, and for one that watches
    // none the server looks at them itself.
    askForSettings(context);
    watchSourceFiles(context);
}

}  // namespace compiler::provider
