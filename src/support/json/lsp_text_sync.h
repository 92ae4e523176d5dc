// The parameters of the four notifications that keep the server's copy of each open document
// current: "textDocument/didOpen", "didChange", "didClose" and "didSave". Read only; the handlers
// read them with support::JSON::getParams (messages.h), which drops a malformed one with a
// WARNING that names the fault's key path.
#pragma once

#include <cstdint>

#include "support/json/json_mapping.h"
#include "support/json/lsp_core.h"
#include "support/json/messages.h"

namespace support::JSON::LSP {

struct TextDocumentItem {
    DocumentUri uri;
    core::String languageId;
    int32_t version = 0;
    core::String text;  // the whole text of the document
};
KESTRO_JSON_DECLARE_RECORD(TextDocumentItem);

// "uri" keeps the marker of TextDocumentIdentifier.
struct VersionedTextDocumentIdentifier : TextDocumentIdentifier {
    int32_t version = 0;
};
KESTRO_JSON_DECLARE_RECORD(VersionedTextDocumentIdentifier);

// A change of a range. "rangeLength" is a hint that the server does not use: a faulty value is
// logged and ignored rather than refusing the change.
struct TextDocumentContentChangeEvent1 {
    Range range;
    Optional<uint32_t> rangeLength;
    core::String text;
};
KESTRO_JSON_DECLARE_RECORD(TextDocumentContentChangeEvent1);

// A change of the whole document.
struct TextDocumentContentChangeEvent2 {
    core::String text;
};
KESTRO_JSON_DECLARE_RECORD(TextDocumentContentChangeEvent2);

// A change with a "range" that is not null is a ranged change, and a fault in it (a malformed
// range included) refuses the whole notification: reading it as a whole-document change would
// replace the document by the text of a small edit. Without "range", or with null, it is a
// whole-document change.
struct TextDocumentContentChangeEvent : KeyedVariant<TextDocumentContentChangeEvent1, TextDocumentContentChangeEvent2> {
    static constexpr const char selectorKey[] = "range";
    using KeyedVariant::KeyedVariant;
    using KeyedVariant::operator=;
};

struct DidOpenTextDocumentParams {
    TextDocumentItem textDocument;
};
KESTRO_JSON_DECLARE_RECORD(DidOpenTextDocumentParams);

struct DidChangeTextDocumentParams {
    VersionedTextDocumentIdentifier textDocument;
    Array<TextDocumentContentChangeEvent> contentChanges;  // applied in array order
};
KESTRO_JSON_DECLARE_RECORD(DidChangeTextDocumentParams);

struct DidCloseTextDocumentParams {
    TextDocumentIdentifier textDocument;
};
KESTRO_JSON_DECLARE_RECORD(DidCloseTextDocumentParams);

struct DidSaveTextDocumentParams {
    TextDocumentIdentifier textDocument;
    Optional<core::String> text;
};
KESTRO_JSON_DECLARE_RECORD(DidSaveTextDocumentParams);

}  // namespace support::JSON::LSP

namespace support::JSON {

template <>
struct WarnWhenDropped<LSP::DidOpenTextDocumentParams> : std::true_type {};
template <>
struct WarnWhenDropped<LSP::DidChangeTextDocumentParams> : std::true_type {};
template <>
struct WarnWhenDropped<LSP::DidCloseTextDocumentParams> : std::true_type {};
template <>
struct WarnWhenDropped<LSP::DidSaveTextDocumentParams> : std::true_type {};

}  // namespace support::JSON
