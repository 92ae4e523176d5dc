// What the client's editor supports for text documents (the "textDocument" member of the client
// capabilities in "initialize"). The server reads the whole tree, so that a malformed value fails
// the request, but acts only on "semanticTokens" and "semanticHighlightingCapabilities".
// Records are read only; a record that the protocol declares inline is named after its holder
// and its key (CompletionClientCapabilities_completionItem).
#pragma once

#include "support/json/json_mapping.h"
#include "support/json/lsp_client_capabilities_value_set.h"
#include "support/json/lsp_enums.h"

// Records made of one shape, listed once: the header declares them and the source file defines
// their field lists from the same lists.
//
// One optional bool, "dynamicRegistration".
#define KESTRO_LSP_DYNAMIC_REGISTRATION_CAPABILITIES(X)                                                    \
    X(CallHierarchyClientCapabilities)                                                                      \
    X(CodeLensClientCapabilities)                                                                           \
    X(DocumentColorClientCapabilities)                                                                      \
    X(DocumentFormattingClientCapabilities)                                                                 \
    X(DocumentHighlightClientCapabilities)                                                                  \
    X(DocumentOnTypeFormattingClientCapabilities)                                                           \
    X(DocumentRangeFormattingClientCapabilities)                                                            \
    X(InlineValueClientCapabilities)                                                                        \
    X(LinkedEditingRangeClientCapabilities)                                                                 \
    X(MonikerClientCapabilities)                                                                            \
    X(ReferenceClientCapabilities)                                                                          \
    X(SelectionRangeClientCapabilities)                                                                     \
    X(TypeHierarchyClientCapabilities)                                                                      \
    X(DidChangeConfigurationClientCapabilities)                                                             \
    X(ExecuteCommandClientCapabilities)
// "dynamicRegistration" and "linkSupport", both optional bools.
#define KESTRO_LSP_LINK_SUPPORT_CAPABILITIES(X)                                                            \
    X(DeclarationClientCapabilities)                                                                        \
    X(DefinitionClientCapabilities)                                                                         \
    X(ImplementationClientCapabilities)                                                                     \
    X(TypeDefinitionClientCapabilities)
// A required "valueSet" of an enumeration.
#define KESTRO_LSP_REQUIRED_VALUE_SET_CAPABILITIES(X)                                                      \
    X(CodeActionClientCapabilities_codeActionLiteralSupport_codeActionKind, CodeActionKind)                 \
    X(CompletionClientCapabilities_completionItem_tagSupport, CompletionItemTag)                            \
    X(CompletionClientCapabilities_completionItem_insertTextModeSupport, InsertTextMode)                    \
    X(DocumentSymbolClientCapabilities_tagSupport, SymbolTag)                                               \
    X(WorkspaceSymbolClientCapabilities_tagSupport, SymbolTag)                                              \
    X(PublishDiagnosticsClientCapabilities_tagSupport, DiagnosticTag)
// An optional "valueSet" of an enumeration.
#define KESTRO_LSP_OPTIONAL_VALUE_SET_CAPABILITIES(X)                                                      \
    X(CompletionClientCapabilities_completionItemKind, CompletionItemKind)                                  \
    X(DocumentSymbolClientCapabilities_symbolKind, SymbolKind)                                              \
    X(FoldingRangeClientCapabilities_foldingRangeKind, FoldingRangeKind)                                    \
    X(WorkspaceSymbolClientCapabilities_symbolKind, SymbolKind)
// A required "properties" array of strings.
#define KESTRO_LSP_RESOLVE_SUPPORT_CAPABILITIES(X)                                                         \
    X(CodeActionClientCapabilities_resolveSupport)                                                          \
    X(CompletionClientCapabilities_completionItem_resolveSupport)                                           \
    X(WorkspaceSymbolClientCapabilities_resolveSupport)                                                     \
    X(InlayHintClientCapabilities_resolveSupport)
// One optional bool, "refreshSupport".
#define KESTRO_LSP_REFRESH_SUPPORT_CAPABILITIES(X)                                                         \
    X(SemanticTokensWorkspaceClientCapabilities)                                                            \
    X(CodeLensWorkspaceClientCapabilities)                                                                  \
    X(InlineValueWorkspaceClientCapabilities)                                                               \
    X(InlayHintWorkspaceClientCapabilities)                                                                 \
    X(DiagnosticWorkspaceClientCapabilities)

namespace support::JSON::LSP {

#define KESTRO_LSP_DECLARE_DYNAMIC_REGISTRATION(R) \
    struct R {                                     \
        Optional<bool> dynamicRegistration{};        \
    };                                             \
    KESTRO_JSON_DECLARE_RECORD(R);
#define KESTRO_LSP_DECLARE_LINK_SUPPORT(R)  \
    struct R {                              \
        Optional<bool> dynamicRegistration{}; \
        Optional<bool> linkSupport{};         \
    };                                      \
    KESTRO_JSON_DECLARE_RECORD(R);
#define KESTRO_LSP_DECLARE_REQUIRED_VALUE_SET(R, E) \
    struct R {                                      \
        ValueSet<E> valueSet{};                       \
    };                                              \
    KESTRO_JSON_DECLARE_RECORD(R);
#define KESTRO_LSP_DECLARE_OPTIONAL_VALUE_SET(R, E) \
    struct R {                                      \
        Optional<ValueSet<E>> valueSet{};             \
    };                                              \
    KESTRO_JSON_DECLARE_RECORD(R);
#define KESTRO_LSP_DECLARE_RESOLVE_SUPPORT(R) \
    struct R {                                \
        Array<core::String> properties{};       \
    };                                        \
    KESTRO_JSON_DECLARE_RECORD(R);
#define KESTRO_LSP_DECLARE_REFRESH_SUPPORT(R) \
    struct R {                                \
        Optional<bool> refreshSupport{};        \
    };                                        \
    KESTRO_JSON_DECLARE_RECORD(R);

KESTRO_LSP_DYNAMIC_REGISTRATION_CAPABILITIES(KESTRO_LSP_DECLARE_DYNAMIC_REGISTRATION)
KESTRO_LSP_LINK_SUPPORT_CAPABILITIES(KESTRO_LSP_DECLARE_LINK_SUPPORT)
KESTRO_LSP_REQUIRED_VALUE_SET_CAPABILITIES(KESTRO_LSP_DECLARE_REQUIRED_VALUE_SET)
KESTRO_LSP_OPTIONAL_VALUE_SET_CAPABILITIES(KESTRO_LSP_DECLARE_OPTIONAL_VALUE_SET)
KESTRO_LSP_RESOLVE_SUPPORT_CAPABILITIES(KESTRO_LSP_DECLARE_RESOLVE_SUPPORT)
KESTRO_LSP_REFRESH_SUPPORT_CAPABILITIES(KESTRO_LSP_DECLARE_REFRESH_SUPPORT)

#undef KESTRO_LSP_DECLARE_DYNAMIC_REGISTRATION
#undef KESTRO_LSP_DECLARE_LINK_SUPPORT
#undef KESTRO_LSP_DECLARE_REQUIRED_VALUE_SET
#undef KESTRO_LSP_DECLARE_OPTIONAL_VALUE_SET
#undef KESTRO_LSP_DECLARE_RESOLVE_SUPPORT
#undef KESTRO_LSP_DECLARE_REFRESH_SUPPORT

// --- completion ---

struct CompletionClientCapabilities_completionItem {
    Optional<bool> snippetSupport{};
    Optional<bool> commitCharactersSupport{};
    Optional<ValueSet<MarkupKind>> documentationFormat{};
    Optional<bool> deprecatedSupport{};
    Optional<bool> preselectSupport{};
    Optional<CompletionClientCapabilities_completionItem_tagSupport> tagSupport{};
    Optional<bool> insertReplaceSupport{};
    Optional<CompletionClientCapabilities_completionItem_resolveSupport> resolveSupport{};
    Optional<CompletionClientCapabilities_completionItem_insertTextModeSupport> insertTextModeSupport{};
    Optional<bool> labelDetailsSupport{};
};
KESTRO_JSON_DECLARE_RECORD(CompletionClientCapabilities_completionItem);

struct CompletionClientCapabilities_completionList {
    Optional<Array<core::String>> itemDefaults{};
};
KESTRO_JSON_DECLARE_RECORD(CompletionClientCapabilities_completionList);

struct CompletionClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<CompletionClientCapabilities_completionItem> completionItem{};
    Optional<CompletionClientCapabilities_completionItemKind> completionItemKind{};
    Optional<bool> contextSupport{};
    Optional<InsertTextMode> insertTextMode{};
    Optional<CompletionClientCapabilities_completionList> completionList{};
};
KESTRO_JSON_DECLARE_RECORD(CompletionClientCapabilities);

// --- code actions ---

struct CodeActionClientCapabilities_codeActionLiteralSupport {
    CodeActionClientCapabilities_codeActionLiteralSupport_codeActionKind codeActionKind{};
};
KESTRO_JSON_DECLARE_RECORD(CodeActionClientCapabilities_codeActionLiteralSupport);

struct CodeActionClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<CodeActionClientCapabilities_codeActionLiteralSupport> codeActionLiteralSupport{};
    Optional<bool> isPreferredSupport{};
    Optional<bool> disabledSupport{};
    Optional<bool> dataSupport{};
    Optional<CodeActionClientCapabilities_resolveSupport> resolveSupport{};
    Optional<bool> honorsChangeAnnotations{};
};
KESTRO_JSON_DECLARE_RECORD(CodeActionClientCapabilities);

// --- symbols and folding ---

struct DocumentSymbolClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<DocumentSymbolClientCapabilities_symbolKind> symbolKind{};
    Optional<bool> hierarchicalDocumentSymbolSupport{};
    Optional<DocumentSymbolClientCapabilities_tagSupport> tagSupport{};
    Optional<bool> labelSupport{};
};
KESTRO_JSON_DECLARE_RECORD(DocumentSymbolClientCapabilities);

struct FoldingRangeClientCapabilities_foldingRange {
    Optional<bool> collapsedText{};
};
KESTRO_JSON_DECLARE_RECORD(FoldingRangeClientCapabilities_foldingRange);

struct FoldingRangeClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<uint32_t> rangeLimit{};
    Optional<bool> lineFoldingOnly{};
    Optional<FoldingRangeClientCapabilities_foldingRangeKind> foldingRangeKind{};
    Optional<FoldingRangeClientCapabilities_foldingRange> foldingRange{};
};
KESTRO_JSON_DECLARE_RECORD(FoldingRangeClientCapabilities);

// --- synchronisation, hover, signature help, links, rename ---

struct TextDocumentSyncClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<bool> willSave{};
    Optional<bool> willSaveWaitUntil{};
    Optional<bool> didSave{};
};
KESTRO_JSON_DECLARE_RECORD(TextDocumentSyncClientCapabilities);

struct HoverClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<ValueSet<MarkupKind>> contentFormat{};
};
KESTRO_JSON_DECLARE_RECORD(HoverClientCapabilities);

struct SignatureHelpClientCapabilities_signatureInformation_parameterInformation {
    Optional<bool> labelOffsetSupport{};
};
KESTRO_JSON_DECLARE_RECORD(SignatureHelpClientCapabilities_signatureInformation_parameterInformation);

struct SignatureHelpClientCapabilities_signatureInformation {
    Optional<ValueSet<MarkupKind>> documentationFormat{};
    Optional<SignatureHelpClientCapabilities_signatureInformation_parameterInformation> parameterInformation{};
    Optional<bool> activeParameterSupport{};
};
KESTRO_JSON_DECLARE_RECORD(SignatureHelpClientCapabilities_signatureInformation);

struct SignatureHelpClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<SignatureHelpClientCapabilities_signatureInformation> signatureInformation{};
    Optional<bool> contextSupport{};
};
KESTRO_JSON_DECLARE_RECORD(SignatureHelpClientCapabilities);

struct DocumentLinkClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<bool> tooltipSupport{};
};
KESTRO_JSON_DECLARE_RECORD(DocumentLinkClientCapabilities);

struct RenameClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<bool> prepareSupport{};
    Optional<PrepareSupportDefaultBehavior> prepareSupportDefaultBehavior{};
    Optional<bool> honorsChangeAnnotations{};
};
KESTRO_JSON_DECLARE_RECORD(RenameClientCapabilities);

// --- diagnostics and inlay hints ---

struct PublishDiagnosticsClientCapabilities {
    Optional<bool> relatedInformation{};
    Optional<PublishDiagnosticsClientCapabilities_tagSupport> tagSupport{};
    Optional<bool> versionSupport{};
    Optional<bool> codeDescriptionSupport{};
    Optional<bool> dataSupport{};
};
KESTRO_JSON_DECLARE_RECORD(PublishDiagnosticsClientCapabilities);

struct DiagnosticClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<bool> relatedDocumentSupport{};
};
KESTRO_JSON_DECLARE_RECORD(DiagnosticClientCapabilities);

struct InlayHintClientCapabilities {
    Optional<bool> dynamicRegistration{};
    Optional<InlayHintClientCapabilities_resolveSupport> resolveSupport{};
};
KESTRO_JSON_DECLARE_RECORD(InlayHintClientCapabilities);

// --- semantic tokens and the server's own semantic highlighting ---

struct SemanticTokensClientCapabilities_requests_full {
    Optional<bool> delta{};
};
KESTRO_JSON_DECLARE_RECORD(SemanticTokensClientCapabilities_requests_full);

struct SemanticTokensClientCapabilities_requests {
    Optional<Variant<bool, Empty>> range{};
    Optional<Variant<bool, SemanticTokensClientCapabilities_requests_full>> full{};
};
KESTRO_JSON_DECLARE_RECORD(SemanticTokensClientCapabilities_requests);

struct SemanticTokensClientCapabilities {
    Optional<bool> dynamicRegistration{};
    SemanticTokensClientCapabilities_requests requests{};
    Array<core::String> tokenTypes{};
    Array<core::String> tokenModifiers{};
    ValueSet<TokenFormat> formats{};
    Optional<bool> overlappingTokenSupport{};
    Optional<bool> multilineTokenSupport{};
    Optional<bool> serverCancelSupport{};
    Optional<bool> augmentsSyntaxTokens{};
};
KESTRO_JSON_DECLARE_RECORD(SemanticTokensClientCapabilities);

// Beyond the protocol: the client takes "textDocument/semanticHighlighting" notifications while
// "semanticHighlighting" is true.
struct SemanticHighlightingCapabilities {
    bool semanticHighlighting = false;
};
KESTRO_JSON_DECLARE_RECORD(SemanticHighlightingCapabilities);

// --- the whole text document branch ---

struct TextDocumentClientCapabilities {
    Optional<TextDocumentSyncClientCapabilities> synchronization{};
    Optional<CompletionClientCapabilities> completion{};
    Optional<HoverClientCapabilities> hover{};
    Optional<SignatureHelpClientCapabilities> signatureHelp{};
    Optional<DeclarationClientCapabilities> declaration{};
    Optional<DefinitionClientCapabilities> definition{};
    Optional<TypeDefinitionClientCapabilities> typeDefinition{};
    Optional<ImplementationClientCapabilities> implementation{};
    Optional<ReferenceClientCapabilities> references{};
    Optional<DocumentHighlightClientCapabilities> documentHighlight{};
    Optional<DocumentSymbolClientCapabilities> documentSymbol{};
    Optional<CodeActionClientCapabilities> codeAction{};
    Optional<CodeLensClientCapabilities> codeLens{};
    Optional<DocumentLinkClientCapabilities> documentLink{};
    Optional<DocumentColorClientCapabilities> colorProvider{};
    Optional<DocumentFormattingClientCapabilities> formatting{};
    Optional<DocumentRangeFormattingClientCapabilities> rangeFormatting{};
    Optional<DocumentOnTypeFormattingClientCapabilities> onTypeFormatting{};
    Optional<RenameClientCapabilities> rename{};
    Optional<PublishDiagnosticsClientCapabilities> publishDiagnostics{};
    Optional<FoldingRangeClientCapabilities> foldingRange{};
    Optional<SelectionRangeClientCapabilities> selectionRange{};
    Optional<LinkedEditingRangeClientCapabilities> linkedEditingRange{};
    Optional<CallHierarchyClientCapabilities> callHierarchy{};
    Optional<SemanticTokensClientCapabilities> semanticTokens{};
    Optional<MonikerClientCapabilities> moniker{};
    Optional<TypeHierarchyClientCapabilities> typeHierarchy{};
    Optional<InlineValueClientCapabilities> inlineValue{};
    Optional<InlayHintClientCapabilities> inlayHint{};
    Optional<DiagnosticClientCapabilities> diagnostic{};
    Optional<SemanticHighlightingCapabilities> semanticHighlightingCapabilities{};
};
KESTRO_JSON_DECLARE_RECORD(TextDocumentClientCapabilities);

}  // namespace support::JSON::LSP
