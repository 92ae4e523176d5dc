// Field lists of the server capability records.
#include "support/json/lsp_server_capabilities.h"

#include "support/json/json_record.h"

namespace support::JSON::LSP {

const details::NumericEnum& jsonEnum(TextDocumentSyncKind) {
    static const details::NumericEnum table("TextDocumentSyncKind", {0, 1, 2});
    return table;
}

}  // namespace support::JSON::LSP

#define KESTRO_LSP_DEFINE_WORK_DONE_OPTIONS(R) KESTRO_JSON_RECORD(R, #R, KESTRO_JSON_FIELD(R, workDoneProgress))
#define KESTRO_LSP_DEFINE_RESOLVE_PROVIDER_OPTIONS(R) \
    KESTRO_JSON_RECORD(R, #R, KESTRO_JSON_FIELD(R, workDoneProgress), KESTRO_JSON_FIELD(R, resolveProvider))
#define KESTRO_LSP_DEFINE_REGISTRATION_OPTIONS(R)                                                          \
    KESTRO_JSON_RECORD(R, #R, KESTRO_JSON_FIELD(R, documentSelector), KESTRO_JSON_FIELD(R, workDoneProgress), \
                       KESTRO_JSON_FIELD(R, id))

KESTRO_LSP_WORK_DONE_OPTIONS(KESTRO_LSP_DEFINE_WORK_DONE_OPTIONS)
KESTRO_LSP_RESOLVE_PROVIDER_OPTIONS(KESTRO_LSP_DEFINE_RESOLVE_PROVIDER_OPTIONS)
KESTRO_LSP_REGISTRATION_OPTIONS(KESTRO_LSP_DEFINE_REGISTRATION_OPTIONS)

KESTRO_JSON_RECORD(DocumentFilter, "DocumentFilter",
                   KESTRO_JSON_FIELD(DocumentFilter, language),
                   KESTRO_JSON_FIELD(DocumentFilter, scheme),
                   KESTRO_JSON_FIELD(DocumentFilter, pattern))

KESTRO_JSON_RECORD(SaveOptions, "SaveOptions",
                   KESTRO_JSON_FIELD(SaveOptions, includeText))

KESTRO_JSON_RECORD(TextDocumentSyncOptions, "TextDocumentSyncOptions",
                   KESTRO_JSON_FIELD(TextDocumentSyncOptions, openClose),
                   KESTRO_JSON_FIELD(TextDocumentSyncOptions, change),
                   KESTRO_JSON_FIELD(TextDocumentSyncOptions, willSave),
                   KESTRO_JSON_FIELD(TextDocumentSyncOptions, willSaveWaitUntil),
                   KESTRO_JSON_FIELD(TextDocumentSyncOptions, save))

KESTRO_JSON_RECORD(CompletionOptions_completionItem, "CompletionOptions_completionItem",
                   KESTRO_JSON_FIELD(CompletionOptions_completionItem, labelDetailsSupport))

KESTRO_JSON_RECORD(CompletionOptions, "CompletionOptions",
                   KESTRO_JSON_FIELD(CompletionOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(CompletionOptions, triggerCharacters),
                   KESTRO_JSON_FIELD(CompletionOptions, allCommitCharacters),
                   KESTRO_JSON_FIELD(CompletionOptions, resolveProvider),
                   KESTRO_JSON_FIELD(CompletionOptions, completionItem))

KESTRO_JSON_RECORD(SignatureHelpOptions, "SignatureHelpOptions",
                   KESTRO_JSON_FIELD(SignatureHelpOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(SignatureHelpOptions, triggerCharacters),
                   KESTRO_JSON_FIELD(SignatureHelpOptions, retriggerCharacters))

KESTRO_JSON_RECORD(CodeActionOptions, "CodeActionOptions",
                   KESTRO_JSON_FIELD(CodeActionOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(CodeActionOptions, codeActionKinds),
                   KESTRO_JSON_FIELD(CodeActionOptions, resolveProvider))

KESTRO_JSON_RECORD(DocumentSymbolOptions, "DocumentSymbolOptions",
                   KESTRO_JSON_FIELD(DocumentSymbolOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(DocumentSymbolOptions, label))

KESTRO_JSON_RECORD(RenameOptions, "RenameOptions",
                   KESTRO_JSON_FIELD(RenameOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(RenameOptions, prepareProvider))

KESTRO_JSON_RECORD(ExecuteCommandOptions, "ExecuteCommandOptions",
                   KESTRO_JSON_FIELD(ExecuteCommandOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(ExecuteCommandOptions, commands))

KESTRO_JSON_RECORD(DocumentOnTypeFormattingOptions, "DocumentOnTypeFormattingOptions",
                   KESTRO_JSON_FIELD(DocumentOnTypeFormattingOptions, firstTriggerCharacter),
                   KESTRO_JSON_FIELD(DocumentOnTypeFormattingOptions, moreTriggerCharacter))

KESTRO_JSON_RECORD(DiagnosticOptions, "DiagnosticOptions",
                   KESTRO_JSON_FIELD(DiagnosticOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(DiagnosticOptions, identifier),
                   KESTRO_JSON_FIELD(DiagnosticOptions, interFileDependencies),
                   KESTRO_JSON_FIELD(DiagnosticOptions, workspaceDiagnostics))

KESTRO_JSON_RECORD(DiagnosticRegistrationOptions, "DiagnosticRegistrationOptions",
                   KESTRO_JSON_FIELD(DiagnosticRegistrationOptions, documentSelector),
                   KESTRO_JSON_FIELD(DiagnosticRegistrationOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(DiagnosticRegistrationOptions, identifier),
                   KESTRO_JSON_FIELD(DiagnosticRegistrationOptions, interFileDependencies),
                   KESTRO_JSON_FIELD(DiagnosticRegistrationOptions, workspaceDiagnostics),
                   KESTRO_JSON_FIELD(DiagnosticRegistrationOptions, id))

KESTRO_JSON_RECORD(MonikerRegistrationOptions, "MonikerRegistrationOptions",
                   KESTRO_JSON_FIELD(MonikerRegistrationOptions, documentSelector),
                   KESTRO_JSON_FIELD(MonikerRegistrationOptions, workDoneProgress))

KESTRO_JSON_RECORD(InlayHintRegistrationOptions, "InlayHintRegistrationOptions",
                   KESTRO_JSON_FIELD(InlayHintRegistrationOptions, documentSelector),
                   KESTRO_JSON_FIELD(InlayHintRegistrationOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(InlayHintRegistrationOptions, resolveProvider),
                   KESTRO_JSON_FIELD(InlayHintRegistrationOptions, id))

KESTRO_JSON_RECORD(SemanticTokensLegend, "SemanticTokensLegend",
                   KESTRO_JSON_FIELD(SemanticTokensLegend, tokenTypes),
                   KESTRO_JSON_FIELD(SemanticTokensLegend, tokenModifiers))

KESTRO_JSON_RECORD(SemanticTokensOptions_full, "SemanticTokensOptions_full",
                   KESTRO_JSON_FIELD(SemanticTokensOptions_full, delta))

KESTRO_JSON_RECORD(SemanticTokensOptions, "SemanticTokensOptions",
                   KESTRO_JSON_FIELD(SemanticTokensOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(SemanticTokensOptions, legend),
                   KESTRO_JSON_FIELD(SemanticTokensOptions, range),
                   KESTRO_JSON_FIELD(SemanticTokensOptions, full))

KESTRO_JSON_RECORD(SemanticTokensRegistrationOptions, "SemanticTokensRegistrationOptions",
                   KESTRO_JSON_FIELD(SemanticTokensRegistrationOptions, documentSelector),
                   KESTRO_JSON_FIELD(SemanticTokensRegistrationOptions, workDoneProgress),
                   KESTRO_JSON_FIELD(SemanticTokensRegistrationOptions, legend),
                   KESTRO_JSON_FIELD(SemanticTokensRegistrationOptions, range),
                   KESTRO_JSON_FIELD(SemanticTokensRegistrationOptions, full),
                   KESTRO_JSON_FIELD(SemanticTokensRegistrationOptions, id))

KESTRO_JSON_RECORD(NotebookDocumentFilter1, "NotebookDocumentFilter1",
                   KESTRO_JSON_FIELD(NotebookDocumentFilter1, notebookType),
                   KESTRO_JSON_FIELD(NotebookDocumentFilter1, scheme),
                   KESTRO_JSON_FIELD(NotebookDocumentFilter1, pattern))

KESTRO_JSON_RECORD(NotebookDocumentFilter2, "NotebookDocumentFilter2",
                   KESTRO_JSON_FIELD(NotebookDocumentFilter2, notebookType),
                   KESTRO_JSON_FIELD(NotebookDocumentFilter2, scheme),
                   KESTRO_JSON_FIELD(NotebookDocumentFilter2, pattern))

KESTRO_JSON_RECORD(NotebookDocumentFilter3, "NotebookDocumentFilter3",
                   KESTRO_JSON_FIELD(NotebookDocumentFilter3, notebookType),
                   KESTRO_JSON_FIELD(NotebookDocumentFilter3, scheme),
                   KESTRO_JSON_FIELD(NotebookDocumentFilter3, pattern))

KESTRO_JSON_RECORD(NotebookDocumentSyncOptions_notebookSelector_cells, "NotebookDocumentSyncOptions_notebookSelector_cells",
                   KESTRO_JSON_FIELD(NotebookDocumentSyncOptions_notebookSelector_cells, language))

KESTRO_JSON_RECORD(NotebookDocumentSyncOptions_notebookSelector1, "NotebookDocumentSyncOptions_notebookSelector1",
                   KESTRO_JSON_FIELD(NotebookDocumentSyncOptions_notebookSelector1, notebook),
                   KESTRO_JSON_FIELD(NotebookDocumentSyncOptions_notebookSelector1, cells))

KESTRO_JSON_RECORD(NotebookDocumentSyncOptions_notebookSelector2, "NotebookDocumentSyncOptions_notebookSelector2",
                   KESTRO_JSON_FIELD(NotebookDocumentSyncOptions_notebookSelector2, notebook),
                   KESTRO_JSON_FIELD(NotebookDocumentSyncOptions_notebookSelector2, cells))

KESTRO_JSON_RECORD(NotebookDocumentSyncOptions, "NotebookDocumentSyncOptions",
                   KESTRO_JSON_FIELD(NotebookDocumentSyncOptions, notebookSelector),
                   KESTRO_JSON_FIELD(NotebookDocumentSyncOptions, save))

KESTRO_JSON_RECORD(NotebookDocumentSyncRegistrationOptions, "NotebookDocumentSyncRegistrationOptions",
                   KESTRO_JSON_FIELD(NotebookDocumentSyncRegistrationOptions, id),
                   KESTRO_JSON_FIELD(NotebookDocumentSyncRegistrationOptions, notebookSelector),
                   KESTRO_JSON_FIELD(NotebookDocumentSyncRegistrationOptions, save))

KESTRO_JSON_RECORD(WorkspaceFoldersServerCapabilities, "WorkspaceFoldersServerCapabilities",
                   KESTRO_JSON_FIELD(WorkspaceFoldersServerCapabilities, supported),
                   KESTRO_JSON_FIELD(WorkspaceFoldersServerCapabilities, changeNotifications))

KESTRO_JSON_RECORD(FileOperationPatternOptions, "FileOperationPatternOptions",
                   KESTRO_JSON_FIELD(FileOperationPatternOptions, ignoreCase))

KESTRO_JSON_RECORD(FileOperationPattern, "FileOperationPattern",
                   KESTRO_JSON_FIELD(FileOperationPattern, glob),
                   KESTRO_JSON_FIELD(FileOperationPattern, matches),
                   KESTRO_JSON_FIELD(FileOperationPattern, options))

KESTRO_JSON_RECORD(FileOperationFilter, "FileOperationFilter",
                   KESTRO_JSON_FIELD(FileOperationFilter, scheme),
                   KESTRO_JSON_FIELD(FileOperationFilter, pattern))

KESTRO_JSON_RECORD(FileOperationRegistrationOptions, "FileOperationRegistrationOptions",
                   KESTRO_JSON_FIELD(FileOperationRegistrationOptions, filters))

KESTRO_JSON_RECORD(FileOperationOptions, "FileOperationOptions",
                   KESTRO_JSON_FIELD(FileOperationOptions, didCreate),
                   KESTRO_JSON_FIELD(FileOperationOptions, willCreate),
                   KESTRO_JSON_FIELD(FileOperationOptions, didRename),
                   KESTRO_JSON_FIELD(FileOperationOptions, willRename),
                   KESTRO_JSON_FIELD(FileOperationOptions, didDelete),
                   KESTRO_JSON_FIELD(FileOperationOptions, willDelete))

KESTRO_JSON_RECORD(ServerCapabilities_workspace, "ServerCapabilities_workspace",
                   KESTRO_JSON_FIELD(ServerCapabilities_workspace, workspaceFolders),
                   KESTRO_JSON_FIELD(ServerCapabilities_workspace, fileOperations))

KESTRO_JSON_RECORD(SemanticHighlightingServerCapabilities, "SemanticHighlightingServerCapabilities",
                   KESTRO_JSON_FIELD(SemanticHighlightingServerCapabilities, scopes))

KESTRO_JSON_RECORD(ServerCapabilities, "ServerCapabilities",
                   KESTRO_JSON_FIELD(ServerCapabilities, positionEncoding),
                   KESTRO_JSON_FIELD(ServerCapabilities, textDocumentSync),
                   KESTRO_JSON_FIELD(ServerCapabilities, notebookDocumentSync),
                   KESTRO_JSON_FIELD(ServerCapabilities, completionProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, hoverProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, signatureHelpProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, declarationProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, definitionProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, typeDefinitionProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, implementationProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, referencesProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, documentHighlightProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, documentSymbolProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, codeActionProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, codeLensProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, documentLinkProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, colorProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, documentFormattingProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, documentRangeFormattingProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, documentOnTypeFormattingProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, renameProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, foldingRangeProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, executeCommandProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, selectionRangeProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, linkedEditingRangeProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, callHierarchyProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, semanticTokensProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, monikerProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, typeHierarchyProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, inlineValueProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, inlayHintProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, diagnosticProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, workspaceSymbolProvider),
                   KESTRO_JSON_FIELD(ServerCapabilities, workspace),
                   KESTRO_JSON_FIELD(ServerCapabilities, experimental),
                   KESTRO_JSON_FIELD(ServerCapabilities, semanticHighlighting))

