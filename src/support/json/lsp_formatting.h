// Formatting a whole document or a range, and the client's changed settings: the parameters are
// read, the edits written.
#pragma once

#include <cstdint>

#include "support/json/json_mapping.h"
#include "support/json/lsp_core.h"
#include "support/json/request_id.h"

namespace support::JSON::LSP {

// The formatter uses "tabSize" and "insertSpaces"; the three flags are read and checked only.
// Further members that the protocol allows here are neither read nor kept.
struct FormattingOptions {
    uint32_t tabSize = 0;
    bool insertSpaces = false;
    Optional<bool> trimTrailingWhitespace;
    Optional<bool> insertFinalNewline;
    Optional<bool> trimFinalNewlines;
};
KESTRO_JSON_DECLARE_RECORD(FormattingOptions);

// Formatting has no partial results, so a "partialResultToken" is not read (as for ranges).
struct DocumentFormattingParams {
    Optional<ProgressToken> workDoneToken;
    TextDocumentIdentifier textDocument;
    FormattingOptions options;
};
KESTRO_JSON_DECLARE_RECORD(DocumentFormattingParams);

struct DocumentRangeFormattingParams {
    Optional<ProgressToken> workDoneToken;
    TextDocumentIdentifier textDocument;
    Range range;
    FormattingOptions options;
};
KESTRO_JSON_DECLARE_RECORD(DocumentRangeFormattingParams);

// "settings" is kept as sent, JSON null included.
struct DidChangeConfigurationParams {
    core::Var settings;
};
KESTRO_JSON_DECLARE_RECORD(DidChangeConfigurationParams);

// The edits of a formatting request (an empty array when nothing changes), or null.
using FormattingResult = Variant<Array<TextEdit>, Null>;

}  // namespace support::JSON::LSP
