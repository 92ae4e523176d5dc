// Field lists of the formatting and configuration records.
#include "support/json/lsp_formatting.h"

#include "support/json/json_record.h"

KESTRO_JSON_RECORD(FormattingOptions, "FormattingOptions",
                   KESTRO_JSON_FIELD(FormattingOptions, tabSize),
                   KESTRO_JSON_FIELD(FormattingOptions, insertSpaces),
                   KESTRO_JSON_FIELD(FormattingOptions, trimTrailingWhitespace),
                   KESTRO_JSON_FIELD(FormattingOptions, insertFinalNewline),
                   KESTRO_JSON_FIELD(FormattingOptions, trimFinalNewlines))

KESTRO_JSON_RECORD(DocumentFormattingParams, "DocumentFormattingParams",
                   KESTRO_JSON_FIELD(DocumentFormattingParams, workDoneToken),
                   KESTRO_JSON_FIELD(DocumentFormattingParams, textDocument),
                   KESTRO_JSON_FIELD(DocumentFormattingParams, options))

KESTRO_JSON_RECORD(DocumentRangeFormattingParams, "DocumentRangeFormattingParams",
                   KESTRO_JSON_FIELD(DocumentRangeFormattingParams, workDoneToken),
                   KESTRO_JSON_FIELD(DocumentRangeFormattingParams, textDocument),
                   KESTRO_JSON_FIELD(DocumentRangeFormattingParams, range),
                   KESTRO_JSON_FIELD(DocumentRangeFormattingParams, options))

KESTRO_JSON_RECORD(DidChangeConfigurationParams, "DidChangeConfigurationParams",
                   KESTRO_JSON_FIELD(DidChangeConfigurationParams, settings))
