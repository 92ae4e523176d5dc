// Field lists of the text synchronisation records.
#include "support/json/lsp_text_sync.h"

#include "support/json/json_record.h"

// Ties the members of each text synchronisation record to the JSON keys of the same name, which is
// what getParams relies on when it calls fromJSON on a notification's params. The lists nest as
// the structs do: the params of a change lead to the versioned identifier, whose "uri" comes from
// its base's list, and to the array of changes. Each change has two possible lists and none for
// the variant itself, since "range" selects between them: {"range": null, "text": "x"} goes
// through the second. Only rangeLength is tolerant, so a faulty "text" still fails the read.
KESTRO_JSON_RECORD(TextDocumentItem, "TextDocumentItem",
                   KESTRO_JSON_FIELD(TextDocumentItem, uri),
                   KESTRO_JSON_FIELD(TextDocumentItem, languageId),
                   KESTRO_JSON_FIELD(TextDocumentItem, version),
                   KESTRO_JSON_FIELD(TextDocumentItem, text))

KESTRO_JSON_RECORD(VersionedTextDocumentIdentifier, "VersionedTextDocumentIdentifier",
                   KESTRO_JSON_BASE(TextDocumentIdentifier),
                   KESTRO_JSON_FIELD(VersionedTextDocumentIdentifier, version))

KESTRO_JSON_RECORD(TextDocumentContentChangeEvent1, "TextDocumentContentChangeEvent1",
                   KESTRO_JSON_FIELD(TextDocumentContentChangeEvent1, range),
                   KESTRO_JSON_FIELD_TOLERANT(TextDocumentContentChangeEvent1, rangeLength),
                   KESTRO_JSON_FIELD(TextDocumentContentChangeEvent1, text))

KESTRO_JSON_RECORD(TextDocumentContentChangeEvent2, "TextDocumentContentChangeEvent2",
                   KESTRO_JSON_FIELD(TextDocumentContentChangeEvent2, text))

KESTRO_JSON_RECORD(DidOpenTextDocumentParams, "DidOpenTextDocumentParams",
                   KESTRO_JSON_FIELD(DidOpenTextDocumentParams, textDocument))

KESTRO_JSON_RECORD(DidChangeTextDocumentParams, "DidChangeTextDocumentParams",
                   KESTRO_JSON_FIELD(DidChangeTextDocumentParams, textDocument),
                   KESTRO_JSON_FIELD(DidChangeTextDocumentParams, contentChanges))

KESTRO_JSON_RECORD(DidCloseTextDocumentParams, "DidCloseTextDocumentParams",
                   KESTRO_JSON_FIELD(DidCloseTextDocumentParams, textDocument))

KESTRO_JSON_RECORD(DidSaveTextDocumentParams, "DidSaveTextDocumentParams",
                   KESTRO_JSON_FIELD(DidSaveTextDocumentParams, textDocument),
                   KESTRO_JSON_FIELD(DidSaveTextDocumentParams, text))
