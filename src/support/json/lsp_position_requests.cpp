// Field lists of the position requests' parameters and results.
#include "support/json/lsp_position_requests.h"

#include "support/json/json_record.h"

namespace support::JSON::LSP {

MarkupContent& Hover::markup() {
    if (auto* held = std::get_if<MarkupContent>(&contents)) return *held;
    return contents.emplace<MarkupContent>();
}

}  // namespace support::JSON::LSP

KESTRO_JSON_RECORD(TextDocumentPositionParams, "TextDocumentPositionParams",
                   KESTRO_JSON_FIELD(TextDocumentPositionParams, textDocument),
                   KESTRO_JSON_FIELD(TextDocumentPositionParams, position))

KESTRO_JSON_RECORD(DefinitionParams, "DefinitionParams",
                   KESTRO_JSON_BASE(TextDocumentPositionParams),
                   KESTRO_JSON_FIELD(DefinitionParams, workDoneToken),
                   KESTRO_JSON_FIELD(DefinitionParams, partialResultToken))

KESTRO_JSON_RECORD(DocumentHighlightParams, "DocumentHighlightParams",
                   KESTRO_JSON_BASE(TextDocumentPositionParams),
                   KESTRO_JSON_FIELD(DocumentHighlightParams, workDoneToken),
                   KESTRO_JSON_FIELD(DocumentHighlightParams, partialResultToken))

KESTRO_JSON_RECORD(HoverParams, "HoverParams",
                   KESTRO_JSON_BASE(TextDocumentPositionParams),
                   KESTRO_JSON_FIELD(HoverParams, workDoneToken))

KESTRO_JSON_RECORD(ReferenceContext, "ReferenceContext",
                   KESTRO_JSON_FIELD(ReferenceContext, includeDeclaration))

KESTRO_JSON_RECORD(ReferenceParams, "ReferenceParams",
                   KESTRO_JSON_BASE(TextDocumentPositionParams),
                   KESTRO_JSON_FIELD(ReferenceParams, workDoneToken),
                   KESTRO_JSON_FIELD(ReferenceParams, partialResultToken),
                   KESTRO_JSON_FIELD(ReferenceParams, context))

KESTRO_JSON_RECORD(LocationLink, "LocationLink",
                   KESTRO_JSON_FIELD(LocationLink, originSelectionRange),
                   KESTRO_JSON_FIELD(LocationLink, targetUri),
                   KESTRO_JSON_FIELD(LocationLink, targetRange),
                   KESTRO_JSON_FIELD(LocationLink, targetSelectionRange))

KESTRO_JSON_RECORD(DocumentHighlight, "DocumentHighlight",
                   KESTRO_JSON_FIELD(DocumentHighlight, range),
                   KESTRO_JSON_FIELD(DocumentHighlight, kind))

KESTRO_JSON_RECORD(MarkupContent, "MarkupContent",
                   KESTRO_JSON_FIELD(MarkupContent, kind),
                   KESTRO_JSON_FIELD(MarkupContent, value))

KESTRO_JSON_RECORD(MarkedStringWithLanguage, "MarkedStringWithLanguage",
                   KESTRO_JSON_FIELD(MarkedStringWithLanguage, language),
                   KESTRO_JSON_FIELD(MarkedStringWithLanguage, value))

KESTRO_JSON_RECORD(Hover, "Hover",
                   KESTRO_JSON_FIELD(Hover, contents),
                   KESTRO_JSON_FIELD(Hover, range))
