// Field lists of the symbol, folding range and semantic token records.
#include "support/json/lsp_symbols.h"

#include "support/json/json_record.h"

namespace support::JSON::LSP {

Array<DocumentSymbol>& DocumentSymbol::childList() {
    if (!children) children.emplace();
    return *children;
}

SemanticTokens& semanticTokensOf(SemanticTokensResult& result) {
    if (auto* held = std::get_if<SemanticTokens>(&result)) return *held;
    return result.emplace<SemanticTokens>();
}

}  // namespace support::JSON::LSP

#define KESTRO_LSP_DOCUMENT_PARAMS_RECORD(R)         \
    KESTRO_JSON_RECORD(R, #R,                        \
                       KESTRO_JSON_FIELD(R, workDoneToken),      \
                       KESTRO_JSON_FIELD(R, partialResultToken), \
                       KESTRO_JSON_FIELD(R, textDocument))
KESTRO_LSP_DOCUMENT_PARAMS_RECORD(DocumentSymbolParams)
KESTRO_LSP_DOCUMENT_PARAMS_RECORD(FoldingRangeParams)
KESTRO_LSP_DOCUMENT_PARAMS_RECORD(SemanticTokensParams)
#undef KESTRO_LSP_DOCUMENT_PARAMS_RECORD

KESTRO_JSON_RECORD(WorkspaceSymbolParams, "WorkspaceSymbolParams",
                   KESTRO_JSON_FIELD(WorkspaceSymbolParams, workDoneToken),
                   KESTRO_JSON_FIELD(WorkspaceSymbolParams, partialResultToken),
                   KESTRO_JSON_FIELD(WorkspaceSymbolParams, query),
                   KESTRO_JSON_FIELD(WorkspaceSymbolParams, filter))

KESTRO_JSON_RECORD(WorkDoneProgressCancelParams, "WorkDoneProgressCancelParams",
                   KESTRO_JSON_FIELD(WorkDoneProgressCancelParams, token))

KESTRO_JSON_RECORD(DocumentSymbol, "DocumentSymbol",
                   KESTRO_JSON_FIELD(DocumentSymbol, name),
                   KESTRO_JSON_FIELD(DocumentSymbol, detail),
                   KESTRO_JSON_FIELD(DocumentSymbol, kind),
                   KESTRO_JSON_FIELD(DocumentSymbol, tags),
                   KESTRO_JSON_FIELD(DocumentSymbol, deprecated),
                   KESTRO_JSON_FIELD(DocumentSymbol, range),
                   KESTRO_JSON_FIELD(DocumentSymbol, selectionRange),
                   KESTRO_JSON_FIELD(DocumentSymbol, children))

KESTRO_JSON_RECORD(SymbolInformation, "SymbolInformation",
                   KESTRO_JSON_FIELD(SymbolInformation, name),
                   KESTRO_JSON_FIELD(SymbolInformation, kind),
                   KESTRO_JSON_FIELD(SymbolInformation, tags),
                   KESTRO_JSON_FIELD(SymbolInformation, deprecated),
                   KESTRO_JSON_FIELD(SymbolInformation, location),
                   KESTRO_JSON_FIELD(SymbolInformation, containerName))

KESTRO_JSON_RECORD(LocationUriOnly, "LocationUriOnly",
                   KESTRO_JSON_FIELD(LocationUriOnly, uri))

KESTRO_JSON_RECORD(WorkspaceSymbol, "WorkspaceSymbol",
                   KESTRO_JSON_FIELD(WorkspaceSymbol, name),
                   KESTRO_JSON_FIELD(WorkspaceSymbol, kind),
                   KESTRO_JSON_FIELD(WorkspaceSymbol, tags),
                   KESTRO_JSON_FIELD(WorkspaceSymbol, location),
                   KESTRO_JSON_FIELD(WorkspaceSymbol, containerName))

KESTRO_JSON_RECORD(FoldingRange, "FoldingRange",
                   KESTRO_JSON_FIELD(FoldingRange, startLine),
                   KESTRO_JSON_FIELD(FoldingRange, startCharacter),
                   KESTRO_JSON_FIELD(FoldingRange, endLine),
                   KESTRO_JSON_FIELD(FoldingRange, endCharacter),
                   KESTRO_JSON_FIELD(FoldingRange, kind),
                   KESTRO_JSON_FIELD(FoldingRange, collapsedText))

KESTRO_JSON_RECORD(SemanticTokens, "SemanticTokens",
                   KESTRO_JSON_FIELD(SemanticTokens, resultId),
                   KESTRO_JSON_FIELD(SemanticTokens, data))

KESTRO_JSON_RECORD(SemanticTokensPartialResult, "SemanticTokensPartialResult",
                   KESTRO_JSON_FIELD(SemanticTokensPartialResult, data))
