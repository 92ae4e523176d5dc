#include "compiler/server/report_store.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/declared_names.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/in_place_edits.h"
#include "compiler/server/messaging.h"
#include "compiler/token.h"
#include "core/log.h"
#include "support/json/lsp_core.h"

namespace compiler {

namespace LSP = support::JSON::LSP;

namespace {

// Line and column from 1 as an LSP position from 0; a 0 (no position known) counts as 1.
LSP::Position positionOf(const core::SourceInfo& place) {
    return {uint32_t(std::max<uint64_t>(place.line, 1) - 1), uint32_t(std::max<uint64_t>(place.column, 1) - 1)};
}

LSP::DiagnosticSeverity severityOf(int32_t level) {
    switch (level) {
    case 5: return LSP::DiagnosticSeverity::Error;
    case 4: return LSP::DiagnosticSeverity::Warning;
    case 3: return LSP::DiagnosticSeverity::Information;
    default: return LSP::DiagnosticSeverity::Hint;
    }
}

std::string pathOf(const core::SourceInfo& place) {
    const char* text = place.file.c_str();
    return text ? std::string(text) : std::string();
}

// How the errors of names that cannot be resolved begin: those of types, variables, properties,
// methods, calls, constants and getters or setters not found, and of the types and operators that
// cannot be found for values of an unknown type.
constexpr std::string_view kUnresolvedStarts[] = {
    "Cannot find ", "Cannot resolve ", "Unresolved ", "Unknown type", "Unknown compile-time constant",
};

// The files that the warning names at most; the rest are counted.
constexpr size_t kNamedLeftOutFiles = 5;

// The warning's two halves, for one and for many: the reports held back, then the files that
// may declare their names.
struct Numbered {
    const char* one;
    const char* many;  // after the number
};
constexpr Numbered kHeldBack{"1 report of a name that cannot be resolved is not shown: it may be declared in ",
                             " reports of names that cannot be resolved are not shown: they may be declared in "};
constexpr Numbered kDeclaringFiles{"the file", " files"};

bool startsName(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool continuesName(char c) { return startsName(c) || (c >= '0' && c <= '9'); }

}  // namespace

core::String ReportStore::leftOutWarningText(uint64_t count, const std::vector<uint32_t>& fileIndices,
                                             const LeftOut& leftOut) {
    std::string names;
    for (size_t i = 0; i < fileIndices.size() && i < kNamedLeftOutFiles; ++i)
        names += (i == 0 ? "" : ", ") + leftOut.names[fileIndices[i]];
    if (fileIndices.size() > kNamedLeftOutFiles)
        names += " and " + std::to_string(fileIndices.size() - kNamedLeftOutFiles) + " more";
    std::string text = count == 1 ? kHeldBack.one : std::to_string(count) + kHeldBack.many;
    text += fileIndices.size() == 1 ? kDeclaringFiles.one : "the " + std::to_string(fileIndices.size()) +
                                                                kDeclaringFiles.many;
    text += " that the memory budget of " + std::to_string(leftOut.memoryMiB) +
            " MiB left out of the analysis (option memory-budget): " + names;
    return core::String(text);
}

std::vector<std::string_view> ReportStore::quotedNames(const core::String& message) {
    const std::string_view text(message.data(), message.size());
    std::vector<std::string_view> names;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\'' && text[at] != '`') continue;
        const size_t close = text.find(text[at], at + 1);
        if (close == std::string_view::npos) break;
        for (size_t word = at + 1; word < close;) {
            if (!startsName(text[word])) {
                // A number's digits and letters name nothing.
                if (continuesName(text[word]))
                    while (word < close && continuesName(text[word])) ++word;
                else
                    ++word;
                continue;
            }
            size_t end = word + 1;
            while (end < close && continuesName(text[end])) ++end;
            names.push_back(text.substr(word, end - word));
            word = end;
        }
        at = close;
    }
    return names;
}

LSP::Diagnostic toDiagnostic(const Report& report, const TokenLengthAt& tokenLength, const UriOfPath& uriOf) {
    LSP::Diagnostic diagnostic;
    diagnostic.range.start = positionOf(report.location);
    diagnostic.range.end = diagnostic.range.start;
    // The report names only where its construct begins; the token there gives the range its end.
    if (tokenLength) {
        if (const auto length = tokenLength(pathOf(report.location), report.location.line, report.location.column))
            diagnostic.range.end.character += *length;
    }
    diagnostic.severity = severityOf(report.level);
    diagnostic.code = support::JSON::Variant<int32_t, core::String>(report.code);
    diagnostic.source = core::String("KestroLS");
    diagnostic.message = report.message;
    for (const auto& [place, text] : report.related) {
        // A note of no file has nothing to link to: its URI would name the root folder.
        const std::string path = pathOf(place);
        if (path.empty()) continue;
        auto& related = diagnostic.relatedInformation ? *diagnostic.relatedInformation
                                                      : diagnostic.relatedInformation.emplace();
        const LSP::Position at = positionOf(place);
        related.push_back({{{core::String(uriOf(path))}, {at, at}}, text});
    }
    return diagnostic;
}

TokenLengthAt tokenLengthsOf(const Analysis& analysis) {
    return [&analysis](const std::string& path, uint64_t line, uint64_t column) -> std::optional<uint32_t> {
        const TokenPtr token = analysis.findTokenAt(analysis.pathOf(path), line, column, true);
        if (!token) return std::nullopt;
        // A report at the end of a line (a token presumed there, an `end` missing at the end of
        // the text) covers no character of it: the line break is on no line of its own.
        if (token->kind == TokenKind::NewLine) return 0u;
        // The range ends where the token does on the report's line: a report inside a token (a
        // malformed number's fault) covers the rest of it, and one at a lexeme over several
        // lines (a string, a block comment) what the lexeme holds of its first.
        const TokenPosition& place = token->position;
        const uint64_t end = uint64_t{place.column} + (place.linePieces.empty() ? place.utf16Length
                                                                                : place.linePieces[0].utf16Length);
        return column < end ? uint32_t(end - column) : 0u;
    };
}

// The one conversion the other answers use too, so that an open document is named as the editor
// opened it and a note in the standard library names the file beside the executable that
// definition opens.
UriOfPath documentUrisOf(const DocumentStore& documents) {
    return [&documents](const std::string& path) { return documents.documentUri(path); };
}

LSP::Diagnostic publishedDiagnostic(const Report& report, const Analysis& analysis, const DocumentStore& documents) {
    return toDiagnostic(report, tokenLengthsOf(analysis), documentUrisOf(documents));
}

void ReportStore::addError(int32_t level, const core::String& code, const core::SourceInfo& origin,
                           const core::SourceInfo& location, const core::String& message,
                           const RelatedList& related, bool ofMethodBody) {
    std::lock_guard<std::mutex> guard(errorsMutex);
    Report report{level, code, origin, location, message, related, ofMethodBody};
    const std::string path = pathOf(location);
    std::vector<Report>& list = reports[path];
    const auto [stored, added] = m_stored[path].try_emplace(keyOf(report), list.size());
    if (!added) {
        // Found outside a method body's own resolution too: it stays whatever closes.
        if (!ofMethodBody) list[stored->second].ofMethodBody = false;
        return;
    }
    if (level == 5) {
        ++errors;
        core::logMessage(core::Log::COMPILER, core::Log::ERROR, origin, location, message, false);
        for (const auto& [place, text] : related)
            core::logMessage(core::Log::COMPILER, core::Log::INFO, origin, place, text, false);
    }
    list.push_back(std::move(report));
}

std::string ReportStore::keyOf(const Report& report) {
    return std::to_string(report.location.line) + ':' + std::to_string(report.location.column) + ':' +
           std::to_string(report.level) + ':' + report.message.toStdString();
}

void ReportStore::indexPlaces(const std::string& path) {
    std::unordered_map<std::string, size_t>& index = m_stored[path];
    index.clear();
    const std::vector<Report>& list = reports[path];
    for (size_t at = 0; at < list.size(); ++at) index.try_emplace(keyOf(list[at]), at);
}

void ReportStore::addError(const Diagnostic& diagnostic) {
    addError(int32_t(diagnostic.level), diagnostic.code, diagnostic.checker, diagnostic.location,
             diagnostic.message, diagnostic.related, diagnostic.ofMethodBody);
}

ReportStore::Reports ReportStore::takeAll() {
    std::lock_guard<std::mutex> guard(errorsMutex);
    Reports taken = std::move(reports);
    reports.clear();
    m_stored.clear();
    for (const auto& entry : taken) reports[entry.first];
    errors = 0;
    return taken;
}

uint64_t ReportStore::errorCount() const {
    std::lock_guard<std::mutex> guard(errorsMutex);
    return errors;
}

uint64_t ReportStore::countReports(const PathFilter& filter) const {
    std::lock_guard<std::mutex> guard(errorsMutex);
    uint64_t count = 0;
    for (const auto& [path, list] : reports)
        if (!filter || filter(path)) count += list.size();
    return count;
}

void ReportStore::forEachReport(const PathFilter& filter, const Visitor& visitor) const {
    std::lock_guard<std::mutex> guard(errorsMutex);
    for (const auto& [path, list] : reports) {
        if (filter && !filter(path)) continue;
        for (const Report& report : list) visitor(path, report);
    }
}

std::vector<std::string> ReportStore::paths() const {
    std::lock_guard<std::mutex> guard(errorsMutex);
    std::vector<std::string> result;
    result.reserve(reports.size());
    for (const auto& entry : reports) result.push_back(entry.first);
    return result;
}

LSP::PublishDiagnosticsParams ReportStore::publicationLocked(const std::string& path, const Shown& shown,
                                                             const TokenLengthAt& tokenLength,
                                                             const UriOfPath& uriOf) const {
    LSP::PublishDiagnosticsParams params;
    params.uri.text = core::String(uriOf(path));
    const auto found = reports.find(path);
    if (found == reports.end()) return params;
    const std::vector<Report>& list = found->second;
    params.diagnostics.reserve(list.size());
    const auto isShown = [&shown](const Report& report) {
        return report.level >= shown.minimumLevel && (shown.methodBodies || !report.ofMethodBody);
    };
    // A file left out has its own warning and no other report; another may name what it declares.
    std::vector<bool> held(list.size(), false);
    std::vector<uint32_t> declaring;
    if (!m_leftOut.paths.empty() && m_leftOut.paths.count(path) == 0) {
        std::vector<size_t> nameless;
        for (size_t at = 0; at < list.size(); ++at) {
            if (!isShown(list[at]) || !namesSomethingUnresolved(list[at])) continue;
            const std::vector<std::string_view> names = quotedNames(list[at].message);
            if (names.empty()) nameless.push_back(at);
            for (const std::string_view name : names) {
                if (!m_leftOut.declared) {
                    // Nothing is known of what the files declare: any of them may declare it.
                    held[at] = true;
                    declaring.resize(m_leftOut.names.size());
                    for (uint32_t file = 0; file < declaring.size(); ++file) declaring[file] = file;
                    break;
                }
                const std::vector<uint32_t> files = m_leftOut.declared->filesDeclaring(name);
                if (files.empty()) continue;
                held[at] = true;
                declaring.insert(declaring.end(), files.begin(), files.end());
            }
        }
        // What an unknown type brings about is held back with the names that made it unknown.
        if (!declaring.empty())
            for (const size_t at : nameless) held[at] = true;
        std::sort(declaring.begin(), declaring.end());
        declaring.erase(std::unique(declaring.begin(), declaring.end()), declaring.end());
    }
    uint64_t heldBack = 0;
    for (size_t at = 0; at < list.size(); ++at) {
        if (held[at]) {
            ++heldBack;
            continue;
        }
        if (isShown(list[at])) params.diagnostics.push_back(toDiagnostic(list[at], tokenLength, uriOf));
    }
    // The warning shows wherever the reports it stands for would have shown.
    if (heldBack != 0) {
        Report warning;
        warning.level = 4;
        warning.location = core::SourceInfo(path, 1, 1, "");
        warning.message = leftOutWarningText(heldBack, declaring, m_leftOut);
        params.diagnostics.insert(params.diagnostics.begin(), toDiagnostic(warning, tokenLength, uriOf));
    }
    return params;
}

void ReportStore::setLeftOut(LeftOut leftOut) {
    std::lock_guard<std::mutex> guard(errorsMutex);
    m_leftOut = std::move(leftOut);
}

bool ReportStore::namesSomethingUnresolved(const Report& report) {
    if (report.level != 5) return false;
    const std::string_view text(report.message.data(), report.message.size());
    return std::any_of(std::begin(kUnresolvedStarts), std::end(kUnresolvedStarts),
                       [&text](std::string_view start) { return text.substr(0, start.size()) == start; });
}

LSP::PublishDiagnosticsParams ReportStore::publication(const std::string& path, const Shown& shown,
                                                       const TokenLengthAt& tokenLength,
                                                       const UriOfPath& uriOf) const {
    std::lock_guard<std::mutex> guard(errorsMutex);
    return publicationLocked(path, shown, tokenLength, uriOf);
}

void ReportStore::sendDocumentDiagnostics(const std::string& path, const Shown& shown,
                                          const TokenLengthAt& tokenLength, const UriOfPath& uriOf,
                                          const std::function<void(const core::String&)>& send) const {
    std::lock_guard<std::mutex> guard(errorsMutex);
    send(messages::publishDiagnostics(publicationLocked(path, shown, tokenLength, uriOf)));
}

std::set<std::string> ReportStore::movePlaces(const InPlaceEdits& edits) {
    const std::string& path = edits.path();
    std::lock_guard<std::mutex> guard(errorsMutex);
    const auto move = [&](core::SourceInfo& place) {
        const InPlaceEdits::Place moved = edits.place(place.line, place.column);
        if (moved == InPlaceEdits::Place{place.line, place.column}) return false;
        place.line = moved.line;
        place.column = moved.column;
        return true;
    };
    // A note may point into the edited document from a report of any document.
    std::set<std::string> otherDocuments;
    for (auto& [file, list] : reports) {
        for (Report& report : list) {
            if (file == path) move(report.location);
            for (auto& note : report.related)
                if (pathOf(note.first) == path && move(note.first) && file != path) otherDocuments.insert(file);
        }
    }
    if (reports.count(path)) indexPlaces(path);
    return otherDocuments;
}

}  // namespace compiler
