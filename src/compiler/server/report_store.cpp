#include "compiler/server/report_store.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "compiler/server/analysis/analysis.h"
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

// The warning that stands for the reports of unresolved names in a file while files are left out.
Report leftOutWarning(const std::string& path, uint64_t count, const ReportStore::LeftOut& leftOut) {
    std::string names;
    for (size_t i = 0; i < leftOut.names.size() && i < kNamedLeftOutFiles; ++i)
        names += (i == 0 ? "" : ", ") + leftOut.names[i];
    if (leftOut.names.size() > kNamedLeftOutFiles)
        names += " and " + std::to_string(leftOut.names.size() - kNamedLeftOutFiles) + " more";
    Report report;
    report.level = 4;
    report.location = core::SourceInfo(path, 1, 1, "");
    report.message = core::String("%1 reports of names that cannot be resolved are not shown: they may be declared in "
                                  "the %2 files that the memory budget of %3 MiB left out of the analysis (option "
                                  "memory-budget): %4")
                         .arg(count)
                         .arg(static_cast<uint64_t>(leftOut.names.size()))
                         .arg(static_cast<uint64_t>(leftOut.memoryMiB))
                         .arg(names)
                         .toString();
    return report;
}

}  // namespace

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
    params.diagnostics.reserve(found->second.size());
    // A file left out has its own warning and no other report; another may name what it declares.
    const bool leavesUnresolved = !m_leftOut.paths.empty() && m_leftOut.paths.count(path) == 0;
    uint64_t unresolved = 0;
    for (const Report& report : found->second) {
        if (report.level < shown.minimumLevel || (!shown.methodBodies && report.ofMethodBody)) continue;
        if (leavesUnresolved && namesSomethingUnresolved(report)) {
            ++unresolved;
            continue;
        }
        params.diagnostics.push_back(toDiagnostic(report, tokenLength, uriOf));
    }
    if (unresolved != 0 && shown.minimumLevel <= 4)
        params.diagnostics.insert(params.diagnostics.begin(),
                                  toDiagnostic(leftOutWarning(path, unresolved, m_leftOut), tokenLength, uriOf));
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
