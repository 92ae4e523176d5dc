// The server's store of compiler reports, filed by document path, and their conversion to the
// diagnostics that "textDocument/publishDiagnostics" carries. The compiler reports into the store
// from pool threads (files are parsed and resolved in parallel) and from the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/diagnostics.h"
#include "core/string.h"

namespace support::JSON::LSP {
struct Diagnostic;
struct PublishDiagnosticsParams;
}  // namespace support::JSON::LSP

namespace compiler {

// One stored message. Levels: 5 error, 4 warning, 3 information, any other value a hint.
struct Report {
    int32_t level = 0;
    core::String code;          // the controlling option's name ("diag-array"), or empty
    core::SourceInfo origin;    // the reporting code; used for log records only
    core::SourceInfo location;  // the document: path, line and column from 1 (UTF-16 units)
    core::String message;
    RelatedList related;        // notes in the order the reporter gave them
    bool ofMethodBody = false;  // a finding of a method body's own resolution (MethodBodyScope)
};

// The UTF-16 length of the token (whitespace and comments included) that covers a 1-based line
// and column of a document, or nothing when no token lies there. The documents supply it.
using TokenLengthAt = std::function<std::optional<uint32_t>(const std::string& path, uint64_t line, uint64_t column)>;
// The URI that names a document's path; the documents supply it (DocumentStore::documentUri).
using UriOfPath = std::function<std::string(const std::string& path)>;

// The LSP form of a report: the range starts at its position (clamped to line and column 1) and
// spans the token there, if any; notes become related information with empty ranges, each
// naming its file by `uriOf`, but for a note of no file, which has no place to link to and is
// left out.
support::JSON::LSP::Diagnostic toDiagnostic(const Report& report, const TokenLengthAt& tokenLength,
                                            const UriOfPath& uriOf);

class Analysis;
class DocumentStore;
class LeftOutNames;
class InPlaceEdits;
// The lengths of an analysis's tokens: the token at the place among all the tokens (whitespace
// and comments included) of the path as the analysis converts it. Main thread, as the analysis.
TokenLengthAt tokenLengthsOf(const Analysis& analysis);
// The URIs of the documents' paths: DocumentStore::documentUri of `documents`.
UriOfPath documentUrisOf(const DocumentStore& documents);
// The diagnostic that a publication carries for a report of the analysis (its range spans the
// analysis's token at the report's position, its notes name their files as the documents do):
// what the editor was sent, and what a quick fix is given for the report.
support::JSON::LSP::Diagnostic publishedDiagnostic(const Report& report, const Analysis& analysis,
                                                   const DocumentStore& documents);

class ReportStore final : public DiagnosticCollector {
public:
    // Makes the store the installed diagnostic collector; uninstall() puts back the one it
    // replaced. The owner calls both on one thread.
    void install() { m_previous = setDiagnosticCollector(this); }
    void uninstall() { setDiagnosticCollector(m_previous); }

    // Reports in stored order, by path (the location's file text, compared byte for byte).
    using Reports = std::unordered_map<std::string, std::vector<Report>>;
    // Selects paths (for example the open documents); an empty filter selects every path.
    using PathFilter = std::function<bool(const std::string& path)>;
    using Visitor = std::function<void(const std::string& path, const Report& report)>;

    // Stores one report whatever its level, position or code; an error (level 5) is counted and
    // logged with its notes. A report that repeats a stored one of its document (the same level
    // and text at the same place, found by two phases or two ways) is dropped: each finding is
    // shown, fixed and counted once. Any thread.
    void addError(int32_t level, const core::String& code, const core::SourceInfo& origin,
                  const core::SourceInfo& location, const core::String& message, const RelatedList& related,
                  bool ofMethodBody = false);
    void addError(const Diagnostic& diagnostic) override;

    // The start of a project reparse: hands over every report and the error count restarts at 0.
    // Each path that had reports keeps an empty entry, so the final publication of the reparse
    // clears what the editor still shows for it.
    Reports takeAll();

    uint64_t errorCount() const;
    uint64_t countReports(const PathFilter& filter = {}) const;
    // Calls the visitor file by file in the store's order, reports in stored order, with the
    // store locked: the visitor must not call back into the store.
    void forEachReport(const PathFilter& filter, const Visitor& visitor) const;
    // The paths with an entry (possibly empty), in the store's order.
    std::vector<std::string> paths() const;

    // Which reports of a path a publication carries: those of at least a level, with or without
    // the findings of method bodies resolved on their own (a closed document shows what an
    // analysis has of a file that nothing opened: no such body is resolved there).
    struct Shown {
        int32_t minimumLevel = 1;
        bool methodBodies = true;
    };
    // The publication of one path: the reports it shows, in stored order; an empty list for an
    // unknown path. The built notification text goes to `send` while the store is locked, so that
    // no later report overtakes it. The path and the notes' files are named by `uriOf`.
    support::JSON::LSP::PublishDiagnosticsParams publication(const std::string& path, const Shown& shown,
                                                            const TokenLengthAt& tokenLength,
                                                            const UriOfPath& uriOf) const;
    void sendDocumentDiagnostics(const std::string& path, const Shown& shown, const TokenLengthAt& tokenLength,
                                 const UriOfPath& uriOf,
                                 const std::function<void(const core::String& notification)>& send) const;

    // The files that the memory budget left out of the analysis. A report of a name that cannot
    // be resolved, in a file that was analysed, is held back when one of them may declare a name
    // that the report quotes (`declared`, by their scan), and so is one that quotes no name (what
    // an unknown type brings about) in a file that has a report held back: the publication shows
    // one warning on its first line in place of them all, which counts them and names the files
    // that may declare their names and the option, wherever the reports would have shown (of a
    // closed file too, whose errors alone are shown). Any other report is shown as ever. `names`
    // are the files as the warning names them, in order; `memoryMiB` is the budget. Empty: every
    // report is shown.
    struct LeftOut {
        std::set<std::string> paths;
        std::vector<std::string> names;
        uint32_t memoryMiB = 0;
        std::shared_ptr<const LeftOutNames> declared;
    };
    void setLeftOut(LeftOut leftOut);
    // Whether a report tells of a name that cannot be resolved (a type, a variable, a method, a
    // constant not found): an error whose text begins as those of the resolution do.
    static bool namesSomethingUnresolved(const Report& report);
    // The names a report's text quotes: the words between single quotes or backquotes.
    static std::vector<std::string_view> quotedNames(const core::String& message);
    // The warning that stands for `count` reports held back whose names the files left out of
    // `fileIndices` (in `leftOut.names`, ascending) may declare.
    static core::String leftOutWarningText(uint64_t count, const std::vector<uint32_t>& fileIndices,
                                           const LeftOut& leftOut);

    // Edits taken in place moved the places of their document: the reports of that path and the
    // notes of any report that point into it move with them, to other columns and lines
    // (InPlaceEdits::place). Returns the other documents whose reports had a note moved: their
    // publications are out of date.
    std::set<std::string> movePlaces(const InPlaceEdits& edits);
    // Holds the store's lock for a change of the whole project (see Server::changeProject); no
    // operation of the store may be called while it is held.
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(errorsMutex); }

private:
    support::JSON::LSP::PublishDiagnosticsParams publicationLocked(const std::string& path, const Shown& shown,
                                                                  const TokenLengthAt& tokenLength,
                                                                  const UriOfPath& uriOf) const;

    // The key of a report among those of its path: its place, level and text.
    static std::string keyOf(const Report& report);
    // Files the path's reports by key anew, after their places moved.
    void indexPlaces(const std::string& path);

    DiagnosticCollector* m_previous = nullptr;
    mutable std::mutex errorsMutex;
    Reports reports;
    // Per path, each report's key and its index in the path's list.
    std::unordered_map<std::string, std::unordered_map<std::string, size_t>> m_stored;
    uint64_t errors = 0;
    LeftOut m_leftOut;
};

}  // namespace compiler
