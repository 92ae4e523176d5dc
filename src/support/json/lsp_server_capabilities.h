// What the server offers, announced in its answer to "initialize": the whole server
// capabilities tree of the protocol, plus "semanticHighlighting" (the scopes of the server's own
// "textDocument/semanticHighlighting" notification). Records are written only; every member is
// optional unless its comment says it is required, and an unset member is not written at all.
#pragma once

#include "support/json/json_mapping.h"
#include "support/json/lsp_enums.h"

// Options records of one shape, listed once: the header declares them and the source file
// defines their field lists from the same lists.
//
// Only the optional "workDoneProgress".
#define KESTRO_LSP_WORK_DONE_OPTIONS(X)                                                                    \
    X(HoverOptions)                                                                                         \
    X(DefinitionOptions)                                                                                    \
    X(ReferenceOptions)                                                                                     \
    X(DocumentHighlightOptions)                                                                             \
    X(DocumentFormattingOptions)                                                                            \
    X(DocumentRangeFormattingOptions)                                                                       \
    X(DeclarationOptions)                                                                                   \
    X(TypeDefinitionOptions)                                                                                \
    X(ImplementationOptions)                                                                                \
    X(DocumentColorOptions)                                                                                 \
    X(FoldingRangeOptions)                                                                                  \
    X(SelectionRangeOptions)                                                                                \
    X(LinkedEditingRangeOptions)                                                                            \
    X(CallHierarchyOptions)                                                                                 \
    X(MonikerOptions)                                                                                       \
    X(TypeHierarchyOptions)                                                                                 \
    X(InlineValueOptions)
// "workDoneProgress" and "resolveProvider".
#define KESTRO_LSP_RESOLVE_PROVIDER_OPTIONS(X)                                                             \
    X(CodeLensOptions)                                                                                      \
    X(DocumentLinkOptions)                                                                                  \
    X(WorkspaceSymbolOptions)                                                                               \
    X(InlayHintOptions)
// The required "documentSelector", then "workDoneProgress" and "id".
#define KESTRO_LSP_REGISTRATION_OPTIONS(X)                                                                 \
    X(DeclarationRegistrationOptions)                                                                       \
    X(TypeDefinitionRegistrationOptions)                                                                    \
    X(ImplementationRegistrationOptions)                                                                    \
    X(DocumentColorRegistrationOptions)                                                                     \
    X(FoldingRangeRegistrationOptions)                                                                      \
    X(SelectionRangeRegistrationOptions)                                                                    \
    X(LinkedEditingRangeRegistrationOptions)                                                                \
    X(CallHierarchyRegistrationOptions)                                                                     \
    X(TypeHierarchyRegistrationOptions)                                                                     \
    X(InlineValueRegistrationOptions)

namespace support::JSON::LSP {

// How the client sends document changes: never, whole texts, or incremental edits. Written as an
// integer.
enum class TextDocumentSyncKind : int32_t { None = 0, Full = 1, Incremental = 2 };
const details::NumericEnum& jsonEnum(TextDocumentSyncKind);

// --- document selectors ---

struct DocumentFilter {
    Optional<core::String> language{};
    Optional<core::String> scheme{};
    Optional<core::String> pattern{};
};
KESTRO_JSON_DECLARE_RECORD(DocumentFilter);

using DocumentSelector = Array<DocumentFilter>;

// --- options of one shape ---

#define KESTRO_LSP_DECLARE_WORK_DONE_OPTIONS(R) \
    struct R {                                  \
        Optional<bool> workDoneProgress{};        \
    };                                          \
    KESTRO_JSON_DECLARE_RECORD(R);
#define KESTRO_LSP_DECLARE_RESOLVE_PROVIDER_OPTIONS(R) \
    struct R {                                         \
        Optional<bool> workDoneProgress{};               \
        Optional<bool> resolveProvider{};                \
    };                                                 \
    KESTRO_JSON_DECLARE_RECORD(R);
#define KESTRO_LSP_DECLARE_REGISTRATION_OPTIONS(R)      \
    struct R {                                          \
        Variant<DocumentSelector, Null> documentSelector{}; \
        Optional<bool> workDoneProgress{};                \
        Optional<core::String> id{};                      \
    };                                                  \
    KESTRO_JSON_DECLARE_RECORD(R);

KESTRO_LSP_WORK_DONE_OPTIONS(KESTRO_LSP_DECLARE_WORK_DONE_OPTIONS)
KESTRO_LSP_RESOLVE_PROVIDER_OPTIONS(KESTRO_LSP_DECLARE_RESOLVE_PROVIDER_OPTIONS)
KESTRO_LSP_REGISTRATION_OPTIONS(KESTRO_LSP_DECLARE_REGISTRATION_OPTIONS)

#undef KESTRO_LSP_DECLARE_WORK_DONE_OPTIONS
#undef KESTRO_LSP_DECLARE_RESOLVE_PROVIDER_OPTIONS
#undef KESTRO_LSP_DECLARE_REGISTRATION_OPTIONS

// --- text document synchronisation ---

struct SaveOptions {
    Optional<bool> includeText{};
};
KESTRO_JSON_DECLARE_RECORD(SaveOptions);

struct TextDocumentSyncOptions {
    Optional<bool> openClose{};
    Optional<TextDocumentSyncKind> change{};
    Optional<bool> willSave{};
    Optional<bool> willSaveWaitUntil{};
    Optional<Variant<bool, SaveOptions>> save{};
};
KESTRO_JSON_DECLARE_RECORD(TextDocumentSyncOptions);

// --- options with members of their own ---

struct CompletionOptions_completionItem {
    Optional<bool> labelDetailsSupport{};
};
KESTRO_JSON_DECLARE_RECORD(CompletionOptions_completionItem);

struct CompletionOptions {
    Optional<bool> workDoneProgress{};
    Optional<Array<core::String>> triggerCharacters{};
    Optional<Array<core::String>> allCommitCharacters{};
    Optional<bool> resolveProvider{};
    Optional<CompletionOptions_completionItem> completionItem{};
};
KESTRO_JSON_DECLARE_RECORD(CompletionOptions);

struct SignatureHelpOptions {
    Optional<bool> workDoneProgress{};
    Optional<Array<core::String>> triggerCharacters{};
    Optional<Array<core::String>> retriggerCharacters{};
};
KESTRO_JSON_DECLARE_RECORD(SignatureHelpOptions);

struct CodeActionOptions {
    Optional<bool> workDoneProgress{};
    Optional<Array<CodeActionKind>> codeActionKinds{};
    Optional<bool> resolveProvider{};
};
KESTRO_JSON_DECLARE_RECORD(CodeActionOptions);

struct DocumentSymbolOptions {
    Optional<bool> workDoneProgress{};
    Optional<core::String> label{};
};
KESTRO_JSON_DECLARE_RECORD(DocumentSymbolOptions);

struct RenameOptions {
    Optional<bool> workDoneProgress{};
    Optional<bool> prepareProvider{};
};
KESTRO_JSON_DECLARE_RECORD(RenameOptions);

// "commands" is required.
struct ExecuteCommandOptions {
    Optional<bool> workDoneProgress{};
    Array<core::String> commands{};
};
KESTRO_JSON_DECLARE_RECORD(ExecuteCommandOptions);

// "firstTriggerCharacter" is required.
struct DocumentOnTypeFormattingOptions {
    core::String firstTriggerCharacter{};
    Optional<Array<core::String>> moreTriggerCharacter{};
};
KESTRO_JSON_DECLARE_RECORD(DocumentOnTypeFormattingOptions);

// "interFileDependencies" and "workspaceDiagnostics" are required.
struct DiagnosticOptions {
    Optional<bool> workDoneProgress{};
    Optional<core::String> identifier{};
    bool interFileDependencies = false;
    bool workspaceDiagnostics = false;
};
KESTRO_JSON_DECLARE_RECORD(DiagnosticOptions);

struct DiagnosticRegistrationOptions {
    Variant<DocumentSelector, Null> documentSelector{};
    Optional<bool> workDoneProgress{};
    Optional<core::String> identifier{};
    bool interFileDependencies = false;
    bool workspaceDiagnostics = false;
    Optional<core::String> id{};
};
KESTRO_JSON_DECLARE_RECORD(DiagnosticRegistrationOptions);

struct MonikerRegistrationOptions {
    Variant<DocumentSelector, Null> documentSelector{};
    Optional<bool> workDoneProgress{};
};
KESTRO_JSON_DECLARE_RECORD(MonikerRegistrationOptions);

struct InlayHintRegistrationOptions {
    Variant<DocumentSelector, Null> documentSelector{};
    Optional<bool> workDoneProgress{};
    Optional<bool> resolveProvider{};
    Optional<core::String> id{};
};
KESTRO_JSON_DECLARE_RECORD(InlayHintRegistrationOptions);

// --- semantic tokens ---

// Both arrays are required (written even when empty).
struct SemanticTokensLegend {
    Array<core::String> tokenTypes{};
    Array<core::String> tokenModifiers{};
};
KESTRO_JSON_DECLARE_RECORD(SemanticTokensLegend);

struct SemanticTokensOptions_full {
    Optional<bool> delta{};
};
KESTRO_JSON_DECLARE_RECORD(SemanticTokensOptions_full);

struct SemanticTokensOptions {
    Optional<bool> workDoneProgress{};
    SemanticTokensLegend legend{};
    Optional<Variant<bool, Empty>> range{};
    Optional<Variant<bool, SemanticTokensOptions_full>> full{};
};
KESTRO_JSON_DECLARE_RECORD(SemanticTokensOptions);

struct SemanticTokensRegistrationOptions {
    Variant<DocumentSelector, Null> documentSelector{};
    Optional<bool> workDoneProgress{};
    SemanticTokensLegend legend{};
    Optional<Variant<bool, Empty>> range{};
    Optional<Variant<bool, SemanticTokensOptions_full>> full{};
    Optional<core::String> id{};
};
KESTRO_JSON_DECLARE_RECORD(SemanticTokensRegistrationOptions);

// --- notebook document synchronisation ---

// The three forms of a notebook filter: the first requires "notebookType", the second
// "scheme", the third "pattern".
struct NotebookDocumentFilter1 {
    core::String notebookType{};
    Optional<core::String> scheme{};
    Optional<core::String> pattern{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentFilter1);

struct NotebookDocumentFilter2 {
    Optional<core::String> notebookType{};
    core::String scheme{};
    Optional<core::String> pattern{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentFilter2);

struct NotebookDocumentFilter3 {
    Optional<core::String> notebookType{};
    Optional<core::String> scheme{};
    core::String pattern{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentFilter3);

using NotebookDocumentFilter = Variant<NotebookDocumentFilter1, NotebookDocumentFilter2, NotebookDocumentFilter3>;

struct NotebookDocumentSyncOptions_notebookSelector_cells {
    core::String language{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentSyncOptions_notebookSelector_cells);

// A selector that names the notebook ("notebook" required) or its cells ("cells" required).
struct NotebookDocumentSyncOptions_notebookSelector1 {
    Variant<core::String, NotebookDocumentFilter> notebook{};
    Optional<Array<NotebookDocumentSyncOptions_notebookSelector_cells>> cells{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentSyncOptions_notebookSelector1);

struct NotebookDocumentSyncOptions_notebookSelector2 {
    Optional<Variant<core::String, NotebookDocumentFilter>> notebook{};
    Array<NotebookDocumentSyncOptions_notebookSelector_cells> cells{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentSyncOptions_notebookSelector2);

using NotebookSelector =
    Array<Variant<NotebookDocumentSyncOptions_notebookSelector1, NotebookDocumentSyncOptions_notebookSelector2>>;

struct NotebookDocumentSyncOptions {
    NotebookSelector notebookSelector{};
    Optional<bool> save{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentSyncOptions);

struct NotebookDocumentSyncRegistrationOptions {
    Optional<core::String> id{};
    NotebookSelector notebookSelector{};
    Optional<bool> save{};
};
KESTRO_JSON_DECLARE_RECORD(NotebookDocumentSyncRegistrationOptions);

// --- workspace ---

struct WorkspaceFoldersServerCapabilities {
    Optional<bool> supported{};
    Optional<Variant<core::String, bool>> changeNotifications{};
};
KESTRO_JSON_DECLARE_RECORD(WorkspaceFoldersServerCapabilities);

struct FileOperationPatternOptions {
    Optional<bool> ignoreCase{};
};
KESTRO_JSON_DECLARE_RECORD(FileOperationPatternOptions);

struct FileOperationPattern {
    core::String glob{};
    Optional<FileOperationPatternKind> matches{};
    Optional<FileOperationPatternOptions> options{};
};
KESTRO_JSON_DECLARE_RECORD(FileOperationPattern);

struct FileOperationFilter {
    Optional<core::String> scheme{};
    FileOperationPattern pattern{};
};
KESTRO_JSON_DECLARE_RECORD(FileOperationFilter);

struct FileOperationRegistrationOptions {
    Array<FileOperationFilter> filters{};
};
KESTRO_JSON_DECLARE_RECORD(FileOperationRegistrationOptions);

struct FileOperationOptions {
    Optional<FileOperationRegistrationOptions> didCreate{};
    Optional<FileOperationRegistrationOptions> willCreate{};
    Optional<FileOperationRegistrationOptions> didRename{};
    Optional<FileOperationRegistrationOptions> willRename{};
    Optional<FileOperationRegistrationOptions> didDelete{};
    Optional<FileOperationRegistrationOptions> willDelete{};
};
KESTRO_JSON_DECLARE_RECORD(FileOperationOptions);

struct ServerCapabilities_workspace {
    Optional<WorkspaceFoldersServerCapabilities> workspaceFolders{};
    Optional<FileOperationOptions> fileOperations{};
};
KESTRO_JSON_DECLARE_RECORD(ServerCapabilities_workspace);

// --- semantic highlighting, beyond the protocol ---

// The TextMate scopes that the tokens of "textDocument/semanticHighlighting" index.
struct SemanticHighlightingServerCapabilities {
    Optional<Array<Array<core::String>>> scopes{};
};
KESTRO_JSON_DECLARE_RECORD(SemanticHighlightingServerCapabilities);

// --- the whole tree ---

struct ServerCapabilities {
    Optional<PositionEncodingKind> positionEncoding{};
    Optional<Variant<TextDocumentSyncOptions, TextDocumentSyncKind>> textDocumentSync{};
    Optional<Variant<NotebookDocumentSyncRegistrationOptions, NotebookDocumentSyncOptions>> notebookDocumentSync{};
    Optional<CompletionOptions> completionProvider{};
    Optional<Variant<bool, HoverOptions>> hoverProvider{};
    Optional<SignatureHelpOptions> signatureHelpProvider{};
    Optional<Variant<bool, DeclarationRegistrationOptions, DeclarationOptions>> declarationProvider{};
    Optional<Variant<bool, DefinitionOptions>> definitionProvider{};
    Optional<Variant<bool, TypeDefinitionRegistrationOptions, TypeDefinitionOptions>> typeDefinitionProvider{};
    Optional<Variant<bool, ImplementationRegistrationOptions, ImplementationOptions>> implementationProvider{};
    Optional<Variant<bool, ReferenceOptions>> referencesProvider{};
    Optional<Variant<bool, DocumentHighlightOptions>> documentHighlightProvider{};
    Optional<Variant<bool, DocumentSymbolOptions>> documentSymbolProvider{};
    Optional<Variant<bool, CodeActionOptions>> codeActionProvider{};
    Optional<CodeLensOptions> codeLensProvider{};
    Optional<DocumentLinkOptions> documentLinkProvider{};
    Optional<Variant<bool, DocumentColorRegistrationOptions, DocumentColorOptions>> colorProvider{};
    Optional<Variant<bool, DocumentFormattingOptions>> documentFormattingProvider{};
    Optional<Variant<bool, DocumentRangeFormattingOptions>> documentRangeFormattingProvider{};
    Optional<DocumentOnTypeFormattingOptions> documentOnTypeFormattingProvider{};
    Optional<Variant<bool, RenameOptions>> renameProvider{};
    Optional<Variant<bool, FoldingRangeRegistrationOptions, FoldingRangeOptions>> foldingRangeProvider{};
    Optional<ExecuteCommandOptions> executeCommandProvider{};
    Optional<Variant<bool, SelectionRangeRegistrationOptions, SelectionRangeOptions>> selectionRangeProvider{};
    Optional<Variant<bool, LinkedEditingRangeRegistrationOptions, LinkedEditingRangeOptions>> linkedEditingRangeProvider{};
    Optional<Variant<bool, CallHierarchyRegistrationOptions, CallHierarchyOptions>> callHierarchyProvider{};
    Optional<Variant<SemanticTokensRegistrationOptions, SemanticTokensOptions>> semanticTokensProvider{};
    Optional<Variant<bool, MonikerRegistrationOptions, MonikerOptions>> monikerProvider{};
    Optional<Variant<bool, TypeHierarchyRegistrationOptions, TypeHierarchyOptions>> typeHierarchyProvider{};
    Optional<Variant<bool, InlineValueRegistrationOptions, InlineValueOptions>> inlineValueProvider{};
    Optional<Variant<bool, InlayHintRegistrationOptions, InlayHintOptions>> inlayHintProvider{};
    Optional<Variant<DiagnosticRegistrationOptions, DiagnosticOptions>> diagnosticProvider{};
    Optional<Variant<bool, WorkspaceSymbolOptions>> workspaceSymbolProvider{};
    Optional<ServerCapabilities_workspace> workspace{};
    Optional<core::Var> experimental{};
    Optional<SemanticHighlightingServerCapabilities> semanticHighlighting{};
};
KESTRO_JSON_DECLARE_RECORD(ServerCapabilities);

}  // namespace support::JSON::LSP
