// The small protocol records that most others embed (positions, ranges, locations, edits,
// commands, diagnostics) and the parameters of the notifications that the server sends on its
// own: published diagnostics, semantic highlighting, the changed file list and work-done progress.
#pragma once

#include <cstdint>

#include "support/json/json_mapping.h"
#include "support/json/lsp_enums.h"
#include "support/json/request_id.h"

namespace support::JSON::LSP {

// A document URI, held as its text. Read like a string; inside compound type names it stands as
// its readable type name.
struct DocumentUri {
    core::String text;

    bool operator==(const DocumentUri& other) const { return text == other.text; }

    // The one set of URI rules of the server; fromLocalPath and toLocalPath undo each other for
    // every path (toLocalPath(fromLocalPath(p)) == p).
    //
    // Whether a text names a local file: a "file:" URI (scheme in any case) or a text without a
    // scheme, which is a path. A single letter before ":" is a drive ("c:/work"), not a scheme.
    static bool namesLocalFile(const core::String& text);
    // The local path of a "file:" URI: scheme and authority ("//host") go, every %HH escape
    // becomes its byte ("+" stays "+", as RFC 3986 paths carry it; a "%" without two hex digits
    // stays), and a drive path loses the slash in front ("/c:/a" is "c:/a"). A text without a
    // scheme is a path and comes back unchanged, as does a text of another scheme.
    static core::String toLocalPath(const core::String& uri);
    // The "file:" URI of a local path: "file://" before an absolute path, "file:///" before any
    // other, and the path percent-encoded as Visual Studio Code writes it (RFC 3986): letters,
    // digits, "-", ".", "_", "~" and "/" stay, every other byte is "%HH" in upper case (":" is
    // "%3A", a blank "%20", "é" "%C3%A9"). A drive letter keeps its case, so the way back gives
    // the same path.
    static core::String fromLocalPath(const core::String& path);
};

struct Position {
    uint32_t line = 0;
    uint32_t character = 0;
    bool operator==(const Position&) const = default;
};
KESTRO_JSON_DECLARE_RECORD(Position);

struct Range {
    Position start;
    Position end;
    bool operator==(const Range&) const = default;
};
KESTRO_JSON_DECLARE_RECORD(Range);

struct Location {
    DocumentUri uri;
    Range range;
    bool operator==(const Location&) const = default;
};
KESTRO_JSON_DECLARE_RECORD(Location);

struct TextDocumentIdentifier {
    DocumentUri uri;
};
KESTRO_JSON_DECLARE_RECORD(TextDocumentIdentifier);

struct TextEdit {
    Range range;
    core::String newText;
};
KESTRO_JSON_DECLARE_RECORD(TextEdit);

struct AnnotatedTextEdit {
    Range range;
    core::String newText;
    core::String annotationId;
};
KESTRO_JSON_DECLARE_RECORD(AnnotatedTextEdit);

struct Command {
    core::String title;
    core::String command;
    Optional<Array<core::Var>> arguments;
};
KESTRO_JSON_DECLARE_RECORD(Command);

struct CodeDescription {
    core::String href;
};
KESTRO_JSON_DECLARE_RECORD(CodeDescription);

struct DiagnosticRelatedInformation {
    Location location;
    core::String message;
};
KESTRO_JSON_DECLARE_RECORD(DiagnosticRelatedInformation);

struct Diagnostic {
    Range range;
    Optional<DiagnosticSeverity> severity;
    Optional<Variant<int32_t, core::String>> code;
    Optional<CodeDescription> codeDescription;
    Optional<core::String> source;
    core::String message;
    Optional<Array<DiagnosticTag>> tags;
    Optional<Array<DiagnosticRelatedInformation>> relatedInformation;
    Optional<core::Var> data;
};
KESTRO_JSON_DECLARE_RECORD(Diagnostic);

// The parameters of "textDocument/publishDiagnostics".
struct PublishDiagnosticsParams {
    DocumentUri uri;
    Optional<int32_t> version;
    Array<Diagnostic> diagnostics;
};
KESTRO_JSON_DECLARE_RECORD(PublishDiagnosticsParams);

// One line of "textDocument/semanticHighlighting": Base64 of 8 bytes per token (start character
// as 32 bits, length as 16 bits, scope index as 16 bits, each big-endian).
struct SemanticHighlightingInformation {
    int32_t line = 0;
    core::String semanticHighlightingTokens;
};
KESTRO_JSON_DECLARE_RECORD(SemanticHighlightingInformation);

struct SemanticHighlightingParams_textDocument {
    DocumentUri uri;
    int32_t version = 0;
};
KESTRO_JSON_DECLARE_RECORD(SemanticHighlightingParams_textDocument);

// The parameters of "textDocument/semanticHighlighting".
struct SemanticHighlightingParams {
    SemanticHighlightingParams_textDocument textDocument;
    Array<SemanticHighlightingInformation> lines;
};
KESTRO_JSON_DECLARE_RECORD(SemanticHighlightingParams);

// The parameters of "workspace/filelistChanged".
struct FilelistChangedParams {
    core::String rootUri;
    Array<core::String> filelist;
};
KESTRO_JSON_DECLARE_RECORD(FilelistChangedParams);

// The values of "$/progress": "kind" is written as "begin", "report" or "end".
struct WorkDoneProgressBegin {
    core::String title;
    Optional<bool> cancellable;
    Optional<core::String> message;
    Optional<uint32_t> percentage;
};
KESTRO_JSON_DECLARE_RECORD(WorkDoneProgressBegin);

struct WorkDoneProgressReport {
    Optional<bool> cancellable;
    Optional<core::String> message;
    Optional<uint32_t> percentage;
};
KESTRO_JSON_DECLARE_RECORD(WorkDoneProgressReport);

struct WorkDoneProgressEnd {
    Optional<core::String> message;
};
KESTRO_JSON_DECLARE_RECORD(WorkDoneProgressEnd);

// The parameters of "$/progress"; value holds a begin, report or end value as written.
struct ProgressParams {
    ProgressToken token;
    core::Var value;
};
KESTRO_JSON_DECLARE_RECORD(ProgressParams);

}  // namespace support::JSON::LSP

namespace support::JSON::details {

// A DocumentUri is read like a string (refused with "string").
template <>
struct Codec<LSP::DocumentUri> {
    static void read(LSP::DocumentUri& out, const core::Var& value) { readString(out.text, value); }
    static core::Var write(const LSP::DocumentUri& value) { return core::Var(value.text); }
    static const core::String& name() { return readableTypeName<LSP::DocumentUri>(); }
};

}  // namespace support::JSON::details
