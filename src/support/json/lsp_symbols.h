// Document and workspace symbols, folding ranges and semantic tokens: the parameters of their
// requests are read and the results written; also the client's cancellation of work-done
// progress.
#pragma once

#include <cstdint>

#include "support/json/json_mapping.h"
#include "support/json/lsp_core.h"
#include "support/json/lsp_enums.h"
#include "support/json/request_id.h"

namespace support::JSON::LSP {

// The three document requests share a shape; each is its own record for its own markers.
#define KESTRO_LSP_DOCUMENT_PARAMS(R)               \
    struct R {                                      \
        Optional<ProgressToken> workDoneToken;      \
        Optional<ProgressToken> partialResultToken; \
        TextDocumentIdentifier textDocument;        \
    };                                              \
    KESTRO_JSON_DECLARE_RECORD(R);
KESTRO_LSP_DOCUMENT_PARAMS(DocumentSymbolParams)
KESTRO_LSP_DOCUMENT_PARAMS(FoldingRangeParams)
KESTRO_LSP_DOCUMENT_PARAMS(SemanticTokensParams)
#undef KESTRO_LSP_DOCUMENT_PARAMS

// "filter" is this server's own: a set of SymbolKind values as bits (bit n for kind n); not set
// or 0 means every kind.
struct WorkspaceSymbolParams {
    Optional<ProgressToken> workDoneToken;
    Optional<ProgressToken> partialResultToken;
    core::String query;
    Optional<uint32_t> filter;
};
KESTRO_JSON_DECLARE_RECORD(WorkspaceSymbolParams);

// "window/workDoneProgress/cancel": the token of the progress to cancel.
struct WorkDoneProgressCancelParams {
    ProgressToken token;
};
KESTRO_JSON_DECLARE_RECORD(WorkDoneProgressCancelParams);

struct DocumentSymbol {
    core::String name;
    Optional<core::String> detail;
    SymbolKind kind = SymbolKind::File;
    Optional<Array<SymbolTag>> tags;
    Optional<bool> deprecated;
    Range range;           // the whole extent of the symbol
    Range selectionRange;  // its name
    Optional<Array<DocumentSymbol>> children;

    // The children for the caller to extend; set (empty) on first use, so a symbol asked for
    // children is written with "children" even when it got none.
    Array<DocumentSymbol>& childList();
};
KESTRO_JSON_DECLARE_RECORD(DocumentSymbol);

struct SymbolInformation {
    core::String name;
    SymbolKind kind = SymbolKind::File;
    Optional<Array<SymbolTag>> tags;
    Optional<bool> deprecated;
    Location location;
    Optional<core::String> containerName;
};
KESTRO_JSON_DECLARE_RECORD(SymbolInformation);

struct LocationUriOnly {
    DocumentUri uri;
};
KESTRO_JSON_DECLARE_RECORD(LocationUriOnly);

struct WorkspaceSymbol {
    core::String name;
    SymbolKind kind = SymbolKind::File;
    Optional<Array<SymbolTag>> tags;
    Variant<Location, LocationUriOnly> location;
    Optional<core::String> containerName;
};
KESTRO_JSON_DECLARE_RECORD(WorkspaceSymbol);

struct FoldingRange {
    uint32_t startLine = 0;
    Optional<uint32_t> startCharacter;
    uint32_t endLine = 0;
    Optional<uint32_t> endCharacter;
    Optional<FoldingRangeKind> kind;
    Optional<core::String> collapsedText;
};
KESTRO_JSON_DECLARE_RECORD(FoldingRange);

// Five numbers per token, relative to the token before: line distance, start distance, length,
// type and modifiers. Written as held.
struct SemanticTokens {
    Optional<core::String> resultId;
    Array<uint32_t> data;
};
KESTRO_JSON_DECLARE_RECORD(SemanticTokens);

struct SemanticTokensPartialResult {
    Array<uint32_t> data;
};
KESTRO_JSON_DECLARE_RECORD(SemanticTokensPartialResult);

using DocumentSymbolResult = Variant<Array<DocumentSymbol>, Array<SymbolInformation>, Null>;
using FoldingRangeResult = Variant<Array<FoldingRange>, Null>;
using SemanticTokensResult = Variant<SemanticTokens, Null, SemanticTokensPartialResult>;
using WorkspaceSymbolResult = Variant<Array<SymbolInformation>, Array<WorkspaceSymbol>, Null>;

// The tokens of a result for the caller to fill: the held SemanticTokens, or new empty ones in
// place of any other alternative.
SemanticTokens& semanticTokensOf(SemanticTokensResult& result);

}  // namespace support::JSON::LSP
