#include "support/json/lsp_core.h"

#include <cctype>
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

// The scheme of a URI ("file", "untitled", ...), or empty when the text has none.
std::string schemeOf(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return {};
    for (size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ':') return i >= 2 ? text.substr(0, i) : std::string();
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

bool isFileScheme(const std::string& scheme) {
    static const char file[] = "file";
    if (scheme.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(scheme[i])) != file[i]) return false;
    return true;
}

// What a file URI's path writes as it is, as Visual Studio Code writes it (the form most clients
// send): the unreserved characters of RFC 3986 and the separator. Every other byte is escaped.
bool isUnreservedInPath(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

}  // namespace

bool DocumentUri::namesLocalFile(const core::String& text) {
    const std::string scheme = schemeOf(text.toStdString());
    return scheme.empty() || isFileScheme(scheme);
}

core::String DocumentUri::toLocalPath(const core::String& uri) {
    const std::string& text = uri.toStdString();
    const std::string scheme = schemeOf(text);
    if (!isFileScheme(scheme)) return uri;
    std::string rest = text.substr(scheme.size() + 1);
    if (rest.compare(0, 2, "//") == 0) {
        const size_t slash = rest.find('/', 2);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    // The drive is recognised before decoding, so that a path which merely begins with a
    // directory named like a drive ("/c:/x", written with an escaped letter) keeps its slash.
    const bool drive = rest.size() >= 3 && rest[0] == '/' && std::isalpha(static_cast<unsigned char>(rest[1])) &&
                       (rest[2] == ':' || (rest.size() >= 5 && rest.compare(2, 3, "%3A") == 0) ||
                        (rest.size() >= 5 && rest.compare(2, 3, "%3a") == 0));
    std::string path = percentDecode(rest);
    if (drive) path.erase(0, 1);
    return core::String(std::move(path));
}

core::String DocumentUri::fromLocalPath(const core::String& path) {
    static const char digits[] = "0123456789ABCDEF";
    const std::string& text = path.toStdString();
    std::string uri = text.empty() || text[0] != '/' ? "file:///" : "file://";
    uri.reserve(uri.size() + text.size() + 8);
    // A path that begins with a directory named like a drive escapes the letter, so that the
    // way back does not read it as a drive.
    const bool driveLike = text.size() >= 3 && text[0] == '/' && std::isalpha(static_cast<unsigned char>(text[1])) &&
                           text[2] == ':';
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!isUnreservedInPath(c) || (driveLike && i == 1)) {
            const unsigned char byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += digits[byte >> 4];
            uri += digits[byte & 15];
        } else {
            uri += c;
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
