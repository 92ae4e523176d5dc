// The requests that name a position in a document: "textDocument/definition", "references",
// "documentHighlight" and "hover". Their parameters are read; their results are written. The
// markup text record lives here too, as hover and completion share it.
#pragma once

#include <cstdint>

#include "support/json/json_mapping.h"
#include "support/json/lsp_core.h"
#include "support/json/lsp_enums.h"

namespace support::JSON::LSP {

// The position members that every position request reads first, under this record's markers.
struct TextDocumentPositionParams {
    TextDocumentIdentifier textDocument;
    Position position;
};
KESTRO_JSON_DECLARE_RECORD(TextDocumentPositionParams);

struct DefinitionParams : TextDocumentPositionParams {
    Optional<ProgressToken> workDoneToken;
    Optional<ProgressToken> partialResultToken;
};
KESTRO_JSON_DECLARE_RECORD(DefinitionParams);

struct DocumentHighlightParams : TextDocumentPositionParams {
    Optional<ProgressToken> workDoneToken;
    Optional<ProgressToken> partialResultToken;
};
KESTRO_JSON_DECLARE_RECORD(DocumentHighlightParams);

// Hover has no partial results: a client's "partialResultToken" is not read.
struct HoverParams : TextDocumentPositionParams {
    Optional<ProgressToken> workDoneToken;
};
KESTRO_JSON_DECLARE_RECORD(HoverParams);

struct ReferenceContext {
    bool includeDeclaration = false;
};
KESTRO_JSON_DECLARE_RECORD(ReferenceContext);

struct ReferenceParams : TextDocumentPositionParams {
    Optional<ProgressToken> workDoneToken;
    Optional<ProgressToken> partialResultToken;
    ReferenceContext context;
};
KESTRO_JSON_DECLARE_RECORD(ReferenceParams);

struct LocationLink {
    Optional<Range> originSelectionRange;
    DocumentUri targetUri;
    Range targetRange;
    Range targetSelectionRange;
};
KESTRO_JSON_DECLARE_RECORD(LocationLink);

// The answer to "textDocument/definition" and to "textDocument/references".
using DefinitionResult = Variant<Location, Array<Location>, Array<LocationLink>, Null>;

struct DocumentHighlight {
    Range range;
    Optional<int32_t> kind;  // the protocol's highlight kind number, written as held
};
KESTRO_JSON_DECLARE_RECORD(DocumentHighlight);

using DocumentHighlightResult = Variant<Array<DocumentHighlight>, Null>;

// Text for the user, plain or Markdown; a new one is empty plain text.
struct MarkupContent {
    MarkupKind kind = MarkupKind::PlainText;
    core::String value;
};
KESTRO_JSON_DECLARE_RECORD(MarkupContent);

struct MarkedStringWithLanguage {
    core::String language;
    core::String value;
};
KESTRO_JSON_DECLARE_RECORD(MarkedStringWithLanguage);

using MarkedString = Variant<core::String, MarkedStringWithLanguage>;

struct Hover {
    Variant<MarkedString, Array<MarkedString>, MarkupContent> contents;
    Optional<Range> range;

    // The contents as markup for the caller to fill: the held MarkupContent, or a new empty
    // plain-text one in place of any other form.
    MarkupContent& markup();
};
KESTRO_JSON_DECLARE_RECORD(Hover);

using HoverResult = Variant<Hover, Null>;

}  // namespace support::JSON::LSP
