// What the client supports, as it declares in "initialize": the workspace, window, general and
// notebook branches here, the text document branch in lsp_client_capabilities_text_document.h.
// The whole tree is read and checked; the server acts only on a few members (window
// "workDoneProgress", the semantic-token and semantic-highlighting declarations, and of the
// workspace "didChangeConfiguration", "semanticTokens" and "applyEdit").
#pragma once

#include "support/json/json_mapping.h"
#include "support/json/lsp_client_capabilities_text_document.h"
#include "support/json/lsp_client_capabilities_value_set.h"
#include "support/json/lsp_enums.h"

namespace support::JSON::LSP {

// --- general ---

struct ClientCapabilities_general_staleRequestSupport {
    bool cancel = false;
    Array<core::String> retryOnContentModified{};
};
KESTRO_JSON_DECLARE_RECORD(ClientCapabilities_general_staleRequestSupport);

struct RegularExpressionsClientCapabilities {
    core::String engine{};
    Optional<core::String> version{};
};
KESTRO_JSON_DECLARE_RECORD(RegularExpressionsClientCapabilities);

struct MarkdownClientCapabilities {
    core::String parser{};
    Optional<core::String> version{};
    Optional<Array<core::String>> allowedTags{};
};
KESTRO_JSON_DECLARE_RECORD(MarkdownClientCapabilities);

struct ClientCapabilities_general {
    Optional<ClientCapabilities_general_staleRequestSupport> staleRequestSupport{};
    Optional<RegularExpressionsClientCapabilities> regularExpressions{};
    Optional<MarkdownClientCapabilities> markdown{};
    Optional<ValueSet<PositionEncodingKind>> positionEncodings{};
};
KESTRO_JSON_DECLARE_RECORD(ClientCapabilities_general);

// --- window ---

struct ShowMessageRequestClientCapabilities_messageActionItem {
    Optional<bool> additionalPropertiesSupport{};
};
KESTRO_JSON_DECLARE_RECORD(ShowMessageRequestClientCapabilities_messageActionItem);

struct ShowMessageRequestClientCapabilities {
    Optional<ShowMessageRequestClientCapabilities_messageActionItem> messageActionItem{};
};
KESTRO_JSON_DECLARE_RECORD(ShowMessageRequestClientCapabilities);

// The key is "support"; the member has a trailing underscore, since support is the outermost
// namespace.
struct ShowDocumentClientCapabilities {
    bool support_ = false;
};
KESTRO_JSON_DECLARE_RECORD(ShowDocumentClientCapabilities);

struct ClientCapabilities_window {
    Optional<bool> workDoneProgress{};
    Optional<ShowMessageRequestClientCapabilities> showMessage{};
    Optional<ShowDocumentClientCapabilities> showDocument{};
};
KESTRO_JSON_DECLARE_RECORD(ClientCapabilities_window);

// --- workspace ---

struct WorkspaceEditClientCapabilities_changeAnnotationSupport {
    Optional<bool> groupsOnLabel{};
};
KESTRO_JSON_DECLARE_RECORD(WorkspaceEditClientCapabilities_changeAnnotationSupport);

struct WorkspaceEditClientCapabilities {
    Optional<bool> documentChanges{};
    Optional<ValueSet<ResourceOperationKind>> resourceOperations{};
    Optional<FailureHandlingKind> failureHandling{};
    Optional<bool> normalizesLineEndings{};
    Optional<WorkspaceEditClientCapabilities_changeAnnotationSupport> changeAnnotationSupport{};
};
KESTRO_JSON_DECLARE_RECORD(WorkspaceEditClientCapabilities);

struct DidChangeWatchedFilesClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<bool> relativePatternSupport{};
};
KESTRO_JSON_DECLARE_RECORD(DidChangeWatchedFilesClientCapabilities);

struct WorkspaceSymbolClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<WorkspaceSymbolClientCapabilities_symbolKind> symbolKind{};
    Optional<WorkspaceSymbolClientCapabilities_tagSupport> tagSupport{};
    Optional<WorkspaceSymbolClientCapabilities_resolveSupport> resolveSupport{};
};
KESTRO_JSON_DECLARE_RECORD(WorkspaceSymbolClientCapabilities);

struct ClientCapabilities_workspace_fileOperations {
    Optional<bool> dynamicRegistration{};
    Optional<bool> didCreate{};
    Optional<bool> willCreate{};
    Optional<bool> didRename{};
    Optional<bool> willRename{};
    Optional<bool> didDelete{};
    Optional<bool> willDelete{};
};
KESTRO_JSON_DECLARE_RECORD(ClientCapabilities_workspace_fileOperations);

struct ClientCapabilities_workspace {
    Optional<bool> applyEdit{};
    Optional<WorkspaceEditClientCapabilities> workspaceEdit{};
    Optional<DidChangeConfigurationClientCapabilities> didChangeConfiguration{};
    Optional<DidChangeWatchedFilesClientCapabilities> didChangeWatchedFiles{};
    Optional<WorkspaceSymbolClientCapabilities> symbol{};
    Optional<ExecuteCommandClientCapabilities> executeCommand{};
    Optional<bool> workspaceFolders{};
    Optional<bool> configuration{};
    Optional<SemanticTokensWorkspaceClientCapabilities> semanticTokens{};
    Optional<CodeLensWorkspaceClientCapabilities> codeLens{};
    Optional<ClientCapabilities_workspace_fileOperations> fileOperations{};
    Optional<InlineValueWorkspaceClientCapabilities> inlineValue{};
    Optional<InlayHintWorkspaceClientCapabilities> inlayHint{};
    Optional<DiagnosticWorkspaceClientCapabilities> diagnostics{};
};
KESTRO_JSON_DECLARE_RECORD(ClientCapabilities_workspace);

// --- notebooks ---

struct NotebookDocumentSyncClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<bool> executionSummarySupport{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentSyncClientCapabilities);

struct NotebookDocumentClientCapabilities {
    NotebookDocumentSyncClientCapabilities synchronization{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentClientCapabilities);

// --- the whole tree ---

struct ClientCapabilities {
    Optional<ClientCapabilities_workspace> workspace{};
    Optional<TextDocumentClientCapabilities> textDocument{};
    Optional<NotebookDocumentClientCapabilities> notebookDocument{};
    Optional<ClientCapabilities_window> window{};
    Optional<ClientCapabilities_general> general{};
    Optional<core::Var> experimental{};
};
KESTRO_JSON_DECLARE_RECORD(ClientCapabilities);

}  // namespace support::JSON::LSP
