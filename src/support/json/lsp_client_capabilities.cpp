// Field lists of the client capability records: the workspace, window, general and notebook
// branches and the root of the tree.
#include "support/json/lsp_client_capabilities.h"

#include "support/json/json_record.h"

KESTRO_JSON_RECORD(ClientCapabilities_general_staleRequestSupport, "ClientCapabilities_general_staleRequestSupport",
                   KESTRO_JSON_FIELD(ClientCapabilities_general_staleRequestSupport, cancel),
                   KESTRO_JSON_FIELD(ClientCapabilities_general_staleRequestSupport, retryOnContentModified))

KESTRO_JSON_RECORD(RegularExpressionsClientCapabilities, "RegularExpressionsClientCapabilities",
                   KESTRO_JSON_FIELD(RegularExpressionsClientCapabilities, engine),
                   KESTRO_JSON_FIELD(RegularExpressionsClientCapabilities, version))

KESTRO_JSON_RECORD(MarkdownClientCapabilities, "MarkdownClientCapabilities",
                   KESTRO_JSON_FIELD(MarkdownClientCapabilities, parser),
                   KESTRO_JSON_FIELD(MarkdownClientCapabilities, version),
                   KESTRO_JSON_FIELD(MarkdownClientCapabilities, allowedTags))

KESTRO_JSON_RECORD(ClientCapabilities_general, "ClientCapabilities_general",
                   KESTRO_JSON_FIELD(ClientCapabilities_general, staleRequestSupport),
                   KESTRO_JSON_FIELD(ClientCapabilities_general, regularExpressions),
                   KESTRO_JSON_FIELD(ClientCapabilities_general, markdown),
                   KESTRO_JSON_FIELD(ClientCapabilities_general, positionEncodings))

KESTRO_JSON_RECORD(ShowMessageRequestClientCapabilities_messageActionItem, "ShowMessageRequestClientCapabilities_messageActionItem",
                   KESTRO_JSON_FIELD(ShowMessageRequestClientCapabilities_messageActionItem, additionalPropertiesSupport))

KESTRO_JSON_RECORD(ShowMessageRequestClientCapabilities, "ShowMessageRequestClientCapabilities",
                   KESTRO_JSON_FIELD(ShowMessageRequestClientCapabilities, messageActionItem))

KESTRO_JSON_RECORD(ShowDocumentClientCapabilities, "ShowDocumentClientCapabilities",
                   KESTRO_JSON_FIELD_KEY(ShowDocumentClientCapabilities, support_, "support"))

KESTRO_JSON_RECORD(ClientCapabilities_window, "ClientCapabilities_window",
                   KESTRO_JSON_FIELD(ClientCapabilities_window, workDoneProgress),
                   KESTRO_JSON_FIELD(ClientCapabilities_window, showMessage),
                   KESTRO_JSON_FIELD(ClientCapabilities_window, showDocument))

KESTRO_JSON_RECORD(WorkspaceEditClientCapabilities_changeAnnotationSupport, "WorkspaceEditClientCapabilities_changeAnnotationSupport",
                   KESTRO_JSON_FIELD(WorkspaceEditClientCapabilities_changeAnnotationSupport, groupsOnLabel))

KESTRO_JSON_RECORD(WorkspaceEditClientCapabilities, "WorkspaceEditClientCapabilities",
                   KESTRO_JSON_FIELD(WorkspaceEditClientCapabilities, documentChanges),
                   KESTRO_JSON_FIELD(WorkspaceEditClientCapabilities, resourceOperations),
                   KESTRO_JSON_FIELD(WorkspaceEditClientCapabilities, failureHandling),
                   KESTRO_JSON_FIELD(WorkspaceEditClientCapabilities, normalizesLineEndings),
                   KESTRO_JSON_FIELD(WorkspaceEditClientCapabilities, changeAnnotationSupport))

KESTRO_JSON_RECORD(DidChangeWatchedFilesClientCapabilities, "DidChangeWatchedFilesClientCapabilities",
                   KESTRO_JSON_FIELD(DidChangeWatchedFilesClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(DidChangeWatchedFilesClientCapabilities, relativePatternSupport))

KESTRO_JSON_RECORD(WorkspaceSymbolClientCapabilities, "WorkspaceSymbolClientCapabilities",
                   KESTRO_JSON_FIELD(WorkspaceSymbolClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(WorkspaceSymbolClientCapabilities, symbolKind),
                   KESTRO_JSON_FIELD(WorkspaceSymbolClientCapabilities, tagSupport),
                   KESTRO_JSON_FIELD(WorkspaceSymbolClientCapabilities, resolveSupport))

KESTRO_JSON_RECORD(ClientCapabilities_workspace_fileOperations, "ClientCapabilities_workspace_fileOperations",
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace_fileOperations, dynamicRegistration),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace_fileOperations, didCreate),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace_fileOperations, willCreate),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace_fileOperations, didRename),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace_fileOperations, willRename),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace_fileOperations, didDelete),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace_fileOperations, willDelete))

KESTRO_JSON_RECORD(ClientCapabilities_workspace, "ClientCapabilities_workspace",
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, applyEdit),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, workspaceEdit),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, didChangeConfiguration),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, didChangeWatchedFiles),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, symbol),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, executeCommand),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, workspaceFolders),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, configuration),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, semanticTokens),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, codeLens),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, fileOperations),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, inlineValue),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, inlayHint),
                   KESTRO_JSON_FIELD(ClientCapabilities_workspace, diagnostics))

KESTRO_JSON_RECORD(NotebookDocumentSyncClientCapabilities, "NotebookDocumentSyncClientCapabilities",
                   KESTRO_JSON_FIELD(NotebookDocumentSyncClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(NotebookDocumentSyncClientCapabilities, executionSummarySupport))

KESTRO_JSON_RECORD(NotebookDocumentClientCapabilities, "NotebookDocumentClientCapabilities",
                   KESTRO_JSON_FIELD(NotebookDocumentClientCapabilities, synchronization))

KESTRO_JSON_RECORD(ClientCapabilities, "ClientCapabilities",
                   KESTRO_JSON_FIELD(ClientCapabilities, workspace),
                   KESTRO_JSON_FIELD(ClientCapabilities, textDocument),
                   KESTRO_JSON_FIELD(ClientCapabilities, notebookDocument),
                   KESTRO_JSON_FIELD(ClientCapabilities, window),
                   KESTRO_JSON_FIELD(ClientCapabilities, general),
                   KESTRO_JSON_FIELD(ClientCapabilities, experimental))

