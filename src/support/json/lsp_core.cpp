#include "support/json/lsp_core.h"

#include <string>

#include "support/json/json_record.h"

namespace support::JSON::LSP {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// URI paths carry "+" literally (only query strings of HTML forms read it as a blank), and a
// "%" that does not start a valid escape is kept as it is.
std::string percentDecode(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

core::String DocumentUri::toLocalPath(const core::String& uri) {
    static const core::String filePrefix("file:///");
    const std::string& text = uri.toStdString();
    // "file://" goes, the third slash stays: it begins the absolute path.
    const size_t start = uri.startsWith(filePrefix, true) ? 7 : 0;
    return core::String(percentDecode(text.substr(start)));
}

core::String DocumentUri::fromLocalPath(const core::String& path) {
    static const char digits[] = "0123456789ABCDEF";
    const std::string& text = path.toStdString();
    std::string uri = text.empty() || text[0] != '/' ? "file:///" : "file://";
    uri.reserve(uri.size() + text.size() * 3);
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte) || byte == '/') {
            uri += c;
        } else {
            uri += '%';
            uri += digits[byte >> 4];
            uri += digits[byte & 15];
        }
    }
    return core::String(std::move(uri));
}

}  // namespace support::JSON::LSP

KESTRO_JSON_RECORD(Position, "Position",
                   KESTRO_JSON_FIELD(Position, line),
                   KESTRO_JSON_FIELD(Position, character))

KESTRO_JSON_RECORD(Range, "Range",
                   KESTRO_JSON_FIELD(Range, start),
                   KESTRO_JSON_FIELD(Range, end))

KESTRO_JSON_RECORD(Location, "Location",
                   KESTRO_JSON_FIELD(Location, uri),
                   KESTRO_JSON_FIELD(Location, range))

KESTRO_JSON_RECORD(TextDocumentIdentifier, "TextDocumentIdentifier",
                   KESTRO_JSON_FIELD(TextDocumentIdentifier, uri))

KESTRO_JSON_RECORD(TextEdit, "TextEdit",
                   KESTRO_JSON_FIELD(TextEdit, range),
                   KESTRO_JSON_FIELD(TextEdit, newText))

KESTRO_JSON_RECORD(AnnotatedTextEdit, "AnnotatedTextEdit",
                   KESTRO_JSON_FIELD(AnnotatedTextEdit, range),
                   KESTRO_JSON_FIELD(AnnotatedTextEdit, newText),
                   KESTRO_JSON_FIELD(AnnotatedTextEdit, annotationId))

KESTRO_JSON_RECORD(Command, "Command",
                   KESTRO_JSON_FIELD(Command, title),
                   KESTRO_JSON_FIELD(Command, command),
                   KESTRO_JSON_FIELD(Command, arguments))

KESTRO_JSON_RECORD(CodeDescription, "CodeDescription",
                   KESTRO_JSON_FIELD(CodeDescription, href))

KESTRO_JSON_RECORD(DiagnosticRelatedInformation, "DiagnosticRelatedInformation",
                   KESTRO_JSON_FIELD(DiagnosticRelatedInformation, location),
                   KESTRO_JSON_FIELD(DiagnosticRelatedInformation, message))

KESTRO_JSON_RECORD(Diagnostic, "Diagnostic",
                   KESTRO_JSON_FIELD(Diagnostic, range),
                   KESTRO_JSON_FIELD(Diagnostic, severity),
                   KESTRO_JSON_FIELD(Diagnostic, code),
                   KESTRO_JSON_FIELD(Diagnostic, codeDescription),
                   KESTRO_JSON_FIELD(Diagnostic, source),
                   KESTRO_JSON_FIELD(Diagnostic, message),
                   KESTRO_JSON_FIELD(Diagnostic, tags),
                   KESTRO_JSON_FIELD(Diagnostic, relatedInformation),
                   KESTRO_JSON_FIELD(Diagnostic, data))

KESTRO_JSON_RECORD(PublishDiagnosticsParams, "PublishDiagnosticsParams",
                   KESTRO_JSON_FIELD(PublishDiagnosticsParams, uri),
                   KESTRO_JSON_FIELD(PublishDiagnosticsParams, version),
                   KESTRO_JSON_FIELD(PublishDiagnosticsParams, diagnostics))

KESTRO_JSON_RECORD(SemanticHighlightingInformation, "SemanticHighlightingInformation",
                   KESTRO_JSON_FIELD(SemanticHighlightingInformation, line),
                   KESTRO_JSON_FIELD(SemanticHighlightingInformation, semanticHighlightingTokens))

KESTRO_JSON_RECORD(SemanticHighlightingParams_textDocument, "SemanticHighlightingParams_textDocument",
                   KESTRO_JSON_FIELD(SemanticHighlightingParams_textDocument, uri),
                   KESTRO_JSON_FIELD(SemanticHighlightingParams_textDocument, version))

KESTRO_JSON_RECORD(SemanticHighlightingParams, "SemanticHighlightingParams",
                   KESTRO_JSON_FIELD(SemanticHighlightingParams, textDocument),
                   KESTRO_JSON_FIELD(SemanticHighlightingParams, lines))

KESTRO_JSON_RECORD(FilelistChangedParams, "FilelistChangedParams",
                   KESTRO_JSON_FIELD(FilelistChangedParams, rootUri),
                   KESTRO_JSON_FIELD(FilelistChangedParams, filelist))

KESTRO_JSON_RECORD(WorkDoneProgressBegin, "WorkDoneProgressBegin",
                   KESTRO_JSON_CONSTANT("kind", "begin"),
                   KESTRO_JSON_FIELD(WorkDoneProgressBegin, title),
                   KESTRO_JSON_FIELD(WorkDoneProgressBegin, cancellable),
                   KESTRO_JSON_FIELD(WorkDoneProgressBegin, message),
                   KESTRO_JSON_FIELD(WorkDoneProgressBegin, percentage))

KESTRO_JSON_RECORD(WorkDoneProgressReport, "WorkDoneProgressReport",
                   KESTRO_JSON_CONSTANT("kind", "report"),
                   KESTRO_JSON_FIELD(WorkDoneProgressReport, cancellable),
                   KESTRO_JSON_FIELD(WorkDoneProgressReport, message),
                   KESTRO_JSON_FIELD(WorkDoneProgressReport, percentage))

KESTRO_JSON_RECORD(WorkDoneProgressEnd, "WorkDoneProgressEnd",
                   KESTRO_JSON_CONSTANT("kind", "end"),
                   KESTRO_JSON_FIELD(WorkDoneProgressEnd, message))

KESTRO_JSON_RECORD(ProgressParams, "ProgressParams",
                   KESTRO_JSON_FIELD(ProgressParams, token),
                   KESTRO_JSON_FIELD(ProgressParams, value))
