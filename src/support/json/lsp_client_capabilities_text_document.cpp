// Field lists of the text document branch of the client capabilities.
#include "support/json/lsp_client_capabilities_text_document.h"

#include "support/json/json_record.h"

#define KESTRO_LSP_DEFINE_DYNAMIC_REGISTRATION(R) KESTRO_JSON_RECORD(R, #R, KESTRO_JSON_FIELD(R, dynamicRegistration))
#define KESTRO_LSP_DEFINE_LINK_SUPPORT(R) \
    KESTRO_JSON_RECORD(R, #R, KESTRO_JSON_FIELD(R, dynamicRegistration), KESTRO_JSON_FIELD(R, linkSupport))
#define KESTRO_LSP_DEFINE_VALUE_SET(R, E) KESTRO_JSON_RECORD(R, #R, KESTRO_JSON_FIELD(R, valueSet))
#define KESTRO_LSP_DEFINE_RESOLVE_SUPPORT(R) KESTRO_JSON_RECORD(R, #R, KESTRO_JSON_FIELD(R, properties))
#define KESTRO_LSP_DEFINE_REFRESH_SUPPORT(R) KESTRO_JSON_RECORD(R, #R, KESTRO_JSON_FIELD(R, refreshSupport))

KESTRO_LSP_DYNAMIC_REGISTRATION_CAPABILITIES(KESTRO_LSP_DEFINE_DYNAMIC_REGISTRATION)
KESTRO_LSP_LINK_SUPPORT_CAPABILITIES(KESTRO_LSP_DEFINE_LINK_SUPPORT)
KESTRO_LSP_REQUIRED_VALUE_SET_CAPABILITIES(KESTRO_LSP_DEFINE_VALUE_SET)
KESTRO_LSP_OPTIONAL_VALUE_SET_CAPABILITIES(KESTRO_LSP_DEFINE_VALUE_SET)
KESTRO_LSP_RESOLVE_SUPPORT_CAPABILITIES(KESTRO_LSP_DEFINE_RESOLVE_SUPPORT)
KESTRO_LSP_REFRESH_SUPPORT_CAPABILITIES(KESTRO_LSP_DEFINE_REFRESH_SUPPORT)

KESTRO_JSON_RECORD(CompletionClientCapabilities_completionItem, "CompletionClientCapabilities_completionItem",
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, snippetSupport),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, commitCharactersSupport),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, documentationFormat),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, deprecatedSupport),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, preselectSupport),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, tagSupport),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, insertReplaceSupport),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, resolveSupport),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, insertTextModeSupport),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionItem, labelDetailsSupport))

KESTRO_JSON_RECORD(CompletionClientCapabilities_completionList, "CompletionClientCapabilities_completionList",
                   KESTRO_JSON_FIELD(CompletionClientCapabilities_completionList, itemDefaults))

KESTRO_JSON_RECORD(CompletionClientCapabilities, "CompletionClientCapabilities",
                   KESTRO_JSON_FIELD(CompletionClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities, completionItem),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities, completionItemKind),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities, contextSupport),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities, insertTextMode),
                   KESTRO_JSON_FIELD(CompletionClientCapabilities, completionList))

KESTRO_JSON_RECORD(CodeActionClientCapabilities_codeActionLiteralSupport, "CodeActionClientCapabilities_codeActionLiteralSupport",
                   KESTRO_JSON_FIELD(CodeActionClientCapabilities_codeActionLiteralSupport, codeActionKind))

KESTRO_JSON_RECORD(CodeActionClientCapabilities, "CodeActionClientCapabilities",
                   KESTRO_JSON_FIELD(CodeActionClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(CodeActionClientCapabilities, codeActionLiteralSupport),
                   KESTRO_JSON_FIELD(CodeActionClientCapabilities, isPreferredSupport),
                   KESTRO_JSON_FIELD(CodeActionClientCapabilities, disabledSupport),
                   KESTRO_JSON_FIELD(CodeActionClientCapabilities, dataSupport),
                   KESTRO_JSON_FIELD(CodeActionClientCapabilities, resolveSupport),
                   KESTRO_JSON_FIELD(CodeActionClientCapabilities, honorsChangeAnnotations))

KESTRO_JSON_RECORD(DocumentSymbolClientCapabilities, "DocumentSymbolClientCapabilities",
                   KESTRO_JSON_FIELD(DocumentSymbolClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(DocumentSymbolClientCapabilities, symbolKind),
                   KESTRO_JSON_FIELD(DocumentSymbolClientCapabilities, hierarchicalDocumentSymbolSupport),
                   KESTRO_JSON_FIELD(DocumentSymbolClientCapabilities, tagSupport),
                   KESTRO_JSON_FIELD(DocumentSymbolClientCapabilities, labelSupport))

KESTRO_JSON_RECORD(FoldingRangeClientCapabilities_foldingRange, "FoldingRangeClientCapabilities_foldingRange",
                   KESTRO_JSON_FIELD(FoldingRangeClientCapabilities_foldingRange, collapsedText))

KESTRO_JSON_RECORD(FoldingRangeClientCapabilities, "FoldingRangeClientCapabilities",
                   KESTRO_JSON_FIELD(FoldingRangeClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(FoldingRangeClientCapabilities, rangeLimit),
                   KESTRO_JSON_FIELD(FoldingRangeClientCapabilities, lineFoldingOnly),
                   KESTRO_JSON_FIELD(FoldingRangeClientCapabilities, foldingRangeKind),
                   KESTRO_JSON_FIELD(FoldingRangeClientCapabilities, foldingRange))

KESTRO_JSON_RECORD(TextDocumentSyncClientCapabilities, "TextDocumentSyncClientCapabilities",
                   KESTRO_JSON_FIELD(TextDocumentSyncClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(TextDocumentSyncClientCapabilities, willSave),
                   KESTRO_JSON_FIELD(TextDocumentSyncClientCapabilities, willSaveWaitUntil),
                   KESTRO_JSON_FIELD(TextDocumentSyncClientCapabilities, didSave))

KESTRO_JSON_RECORD(HoverClientCapabilities, "HoverClientCapabilities",
                   KESTRO_JSON_FIELD(HoverClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(HoverClientCapabilities, contentFormat))

KESTRO_JSON_RECORD(SignatureHelpClientCapabilities_signatureInformation_parameterInformation, "SignatureHelpClientCapabilities_signatureInformation_parameterInformation",
                   KESTRO_JSON_FIELD(SignatureHelpClientCapabilities_signatureInformation_parameterInformation, labelOffsetSupport))

KESTRO_JSON_RECORD(SignatureHelpClientCapabilities_signatureInformation, "SignatureHelpClientCapabilities_signatureInformation",
                   KESTRO_JSON_FIELD(SignatureHelpClientCapabilities_signatureInformation, documentationFormat),
                   KESTRO_JSON_FIELD(SignatureHelpClientCapabilities_signatureInformation, parameterInformation),
                   KESTRO_JSON_FIELD(SignatureHelpClientCapabilities_signatureInformation, activeParameterSupport))

KESTRO_JSON_RECORD(SignatureHelpClientCapabilities, "SignatureHelpClientCapabilities",
                   KESTRO_JSON_FIELD(SignatureHelpClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(SignatureHelpClientCapabilities, signatureInformation),
                   KESTRO_JSON_FIELD(SignatureHelpClientCapabilities, contextSupport))

KESTRO_JSON_RECORD(DocumentLinkClientCapabilities, "DocumentLinkClientCapabilities",
                   KESTRO_JSON_FIELD(DocumentLinkClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(DocumentLinkClientCapabilities, tooltipSupport))

KESTRO_JSON_RECORD(RenameClientCapabilities, "RenameClientCapabilities",
                   KESTRO_JSON_FIELD(RenameClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(RenameClientCapabilities, prepareSupport),
                   KESTRO_JSON_FIELD(RenameClientCapabilities, prepareSupportDefaultBehavior),
                   KESTRO_JSON_FIELD(RenameClientCapabilities, honorsChangeAnnotations))

KESTRO_JSON_RECORD(PublishDiagnosticsClientCapabilities, "PublishDiagnosticsClientCapabilities",
                   KESTRO_JSON_FIELD(PublishDiagnosticsClientCapabilities, relatedInformation),
                   KESTRO_JSON_FIELD(PublishDiagnosticsClientCapabilities, tagSupport),
                   KESTRO_JSON_FIELD(PublishDiagnosticsClientCapabilities, versionSupport),
                   KESTRO_JSON_FIELD(PublishDiagnosticsClientCapabilities, codeDescriptionSupport),
                   KESTRO_JSON_FIELD(PublishDiagnosticsClientCapabilities, dataSupport))

KESTRO_JSON_RECORD(DiagnosticClientCapabilities, "DiagnosticClientCapabilities",
                   KESTRO_JSON_FIELD(DiagnosticClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(DiagnosticClientCapabilities, relatedDocumentSupport))

KESTRO_JSON_RECORD(InlayHintClientCapabilities, "InlayHintClientCapabilities",
                   KESTRO_JSON_FIELD(InlayHintClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(InlayHintClientCapabilities, resolveSupport))

KESTRO_JSON_RECORD(SemanticTokensClientCapabilities_requests_full, "SemanticTokensClientCapabilities_requests_full",
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities_requests_full, delta))

KESTRO_JSON_RECORD(SemanticTokensClientCapabilities_requests, "SemanticTokensClientCapabilities_requests",
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities_requests, range),
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities_requests, full))

KESTRO_JSON_RECORD(SemanticTokensClientCapabilities, "SemanticTokensClientCapabilities",
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities, dynamicRegistration),
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities, requests),
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities, tokenTypes),
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities, tokenModifiers),
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities, formats),
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities, overlappingTokenSupport),
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities, multilineTokenSupport),
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities, serverCancelSupport),
                   KESTRO_JSON_FIELD(SemanticTokensClientCapabilities, augmentsSyntaxTokens))

KESTRO_JSON_RECORD(SemanticHighlightingCapabilities, "SemanticHighlightingCapabilities",
                   KESTRO_JSON_FIELD(SemanticHighlightingCapabilities, semanticHighlighting))

KESTRO_JSON_RECORD(TextDocumentClientCapabilities, "TextDocumentClientCapabilities",
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, synchronization),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, completion),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, hover),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, signatureHelp),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, declaration),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, definition),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, typeDefinition),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, implementation),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, references),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, documentHighlight),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, documentSymbol),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, codeAction),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, codeLens),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, documentLink),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, colorProvider),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, formatting),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, rangeFormatting),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, onTypeFormatting),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, rename),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, publishDiagnostics),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, foldingRange),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, selectionRange),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, linkedEditingRange),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, callHierarchy),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, semanticTokens),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, moniker),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, typeHierarchy),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, inlineValue),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, inlayHint),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, diagnostic),
                   KESTRO_JSON_FIELD(TextDocumentClientCapabilities, semanticHighlightingCapabilities))

