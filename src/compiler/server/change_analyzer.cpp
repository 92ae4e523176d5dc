// The change analysis of the document notifications (see change_analyzer.h). Main thread.
#include "compiler/server/change_analyzer.h"
#include "core/log_source.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/in_place_edits.h"
#include "compiler/server/report_store.h"
#include "compiler/server/analysis/server_log.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

void logInfo(const char* function, const char* text) {
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, function, text);
}

// A line without its line break ("\n", or "\r\n" as the protocol reads it).
std::string_view withoutBreak(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

// The lines of the document's text (each with the line break that ends it, the last without): those
// not changed still in the old text, the changed ones in `made`.
struct ChangeAnalizer::Lines {
    std::string old;
    std::vector<uint64_t> oldStarts;  // the byte offset of each old line
    std::vector<std::string_view> now;
    std::deque<std::string> made;
    std::vector<size_t> touched;  // lines changed so far (while the lines are the old ones)
    bool allTouched = false;      // a whole text, or a change that added or removed lines
    bool ranged = false;          // a ranged change came: the document is unsaved whatever it says
};

ChangeAnalizer::ChangeAnalizer(DocumentStore& store, Analysis& current, ReportStore& reportStore,
                               const std::string& documentPath)
    : documents(store), analysis(current), reports(reportStore), path(documentPath) {
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Server::ChangeAnalizer::ChangeAnalizer",
                           [&] { return core::String("Analizing changes in file \"%1\"").arg(path); });
}

ChangeAnalizer::~ChangeAnalizer() = default;

bool ChangeAnalizer::loadStoredText() {
    if (lines) return true;
    std::string stored;
    if (!documents.storedText(path, stored)) return false;
    lines = std::make_unique<Lines>();
    Lines& text = *lines;
    text.old = std::move(stored);
    text.now = server::linesOf(text.old);
    text.oldStarts.reserve(text.now.size());
    for (const std::string_view line : text.now) text.oldStarts.push_back(uint64_t(line.data() - text.old.data()));
    return true;
}

void ChangeAnalizer::full(const std::string& text) {
    if (!loadStoredText()) {
        logInfo("compiler::Server::ChangeAnalizer::full", "Not in cache yet: full reparse needed");
        notStored = true;
        reparseNeeded = true;
        lines = std::make_unique<Lines>();
    }
    lines->made.push_back(text);
    lines->now = server::linesOf(lines->made.back());
    lines->allTouched = true;
}

void ChangeAnalizer::incremental(uint64_t startLine, uint64_t startCharacter, uint64_t endLine,
                                 uint64_t endCharacter, const std::string& text) {
    if (!loadStoredText()) {
        KESTRO_SERVER_LOG(core::Log::WARNING, kSource, "compiler::Server::ChangeAnalizer::incremental",
                          "Incremental change received for a file that was not in cache");
        return;
    }
    Lines& current = *lines;
    current.ranged = true;
    // A line beyond the last means the end of the text, a character beyond its line's end the
    // line's end (never a place on the next line).
    const auto place = [&current](uint64_t line, uint64_t character) -> std::pair<size_t, size_t> {
        if (line >= current.now.size()) return {current.now.size() - 1, current.now.back().size()};
        const std::string_view content = withoutBreak(current.now[line]);
        return {size_t(line), server::byteCountOfUtf16Units(content.data(), content.data() + content.size(), character)};
    };
    const std::pair<size_t, size_t> start = place(startLine, startCharacter);
    // A range whose end lies before its start replaces nothing.
    const std::pair<size_t, size_t> end = std::max(start, place(endLine, endCharacter));
    std::string replaced(current.now[start.first].substr(0, start.second));
    replaced += text;
    replaced += current.now[end.first].substr(end.second);
    replaceLines(start.first, end.first, replaced);
}

void ChangeAnalizer::replaceLines(size_t first, size_t last, const std::string& text) {
    Lines& current = *lines;
    current.made.push_back(text);
    std::vector<std::string_view> pieces = server::linesOf(current.made.back());
    // The text ends where the last replaced line ended: with its line break, unless that line was
    // the text's last.
    if (last + 1 < current.now.size() && pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
    if (pieces.size() == last - first + 1) {
        std::copy(pieces.begin(), pieces.end(), current.now.begin() + ptrdiff_t(first));
        if (!current.allTouched)
            for (size_t line = first; line <= last; ++line) current.touched.push_back(line);
        return;
    }
    // Lines came or went: the old and new lines no longer pair up by their numbers.
    current.now.erase(current.now.begin() + ptrdiff_t(first), current.now.begin() + ptrdiff_t(last + 1));
    current.now.insert(current.now.begin() + ptrdiff_t(first), pieces.begin(), pieces.end());
    current.allTouched = true;
}

std::string ChangeAnalizer::newText() const {
    size_t size = 0;
    for (const std::string_view line : lines->now) size += line.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view line : lines->now) text += line;
    return text;
}

const char* ChangeAnalizer::takeInPlace() {
    if (!analysis.followsText(path)) return "The document's tokens wait for a reparse: full reparse needed";
    const Lines& current = *lines;
    InPlaceEdits edits(path, analysis.positionIndex(path, true));
    if (current.allTouched) {
        // A whole text, or lines that came or went: the lines pair up by what they hold.
        if (const char* why = edits.addLines(server::linesOf(current.old), current.oldStarts, current.now)) return why;
    } else {
        std::vector<size_t> changed = current.touched;
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        for (const size_t line : changed) {
            const size_t start = current.oldStarts[line];
            const size_t end = line + 1 < current.oldStarts.size() ? current.oldStarts[line + 1] : current.old.size();
            if (const char* why = edits.addLine(uint32_t(line + 1), start,
                                                std::string_view(current.old).substr(start, end - start),
                                                current.now[line]))
                return why;
        }
    }
    if (edits.empty()) return nullptr;
    logInfo("compiler::Server::ChangeAnalizer::takeInPlace", "Small change: taking shortcut");
    analysis.applyEdits(edits);
    movedNotesOf.merge(reports.movePlaces(edits));
    // A changed name or literal shows at once and is confirmed by a later reparse; blanks change
    // nothing the analysis reads but places.
    if (!edits.blanksOnly()) {
        reparseNeeded = true;
        longCooldown = true;
    }
    return nullptr;
}

bool ChangeAnalizer::finish(bool analysisCurrent, bool parsedFile) {
    if (lines) {
        const std::string text = newText();
        const bool changed = notStored || text != lines->old;
        if (changed) documents.storeText(path, text);
        if (lines->ranged || (changed && !notStored)) documents.markUnsaved(path);
        if (!changed) {
            logInfo("compiler::Server::ChangeAnalizer::finish", "No change");
        } else if (!notStored) {
            if (const char* why = takeInPlace()) {
                logInfo("compiler::Server::ChangeAnalizer::finish", why);
                reparseNeeded = true;
                // None of the notification reached the tokens, which now lie behind the text.
                if (analysis.findFile(path)) analysis.markOutOfStep(path);
            }
        }
    }
    // A document that no parse reached (a file outside the project, opened again unchanged after
    // a reparse without it) has no tree to resolve: while the analysis is current, nothing else
    // would bring it in.
    if (!reparseNeeded && analysisCurrent && !parsedFile) {
        logInfo("compiler::Server::ChangeAnalizer::finish", "Not parsed yet: full reparse needed");
        reparseNeeded = true;
    }
    if (reparseNeeded) return false;
    logInfo("compiler::Server::ChangeAnalizer::~ChangeAnalizer", "Project reparsing is not required");
    return true;
}

}  // namespace compiler
