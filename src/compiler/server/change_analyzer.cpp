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
#include "compiler/object_model/class.h"
#include "compiler/object_model/object_model.h"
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
    // Ranged changes not applied yet, each ending at or before the start of the one before it (as
    // an editor sends an edit list, from the last to the first): every one of them names its
    // places in the lines as they are, so they are applied together.
    std::vector<RangedChange> pending;
};

namespace {

// Byte places of protocol positions in the lines, asked for in ascending order: a walk goes on
// from the place found before on the same line, so that the many changes of one long line walk it
// once.
class PlaceFinder {
public:
    explicit PlaceFinder(const std::vector<std::string_view>& lines) : m_lines(lines) {}

    // The byte in its line of a line and UTF-16 character; false for a position that the text
    // does not have (beyond its line's end or its last line).
    bool find(uint64_t line, uint64_t character, size_t& byte) {
        if (line >= m_lines.size()) return false;
        if (line != m_line || character < m_units) {
            m_line = line;
            m_units = 0;
            m_bytes = 0;
        }
        const std::string_view content = withoutBreak(m_lines[size_t(line)]);
        uint64_t budget = character - m_units;
        size_t at = m_bytes;
        for (; at < content.size(); ++at) {
            const uint32_t needed = server::utf16UnitsOfByte(static_cast<unsigned char>(content[at]));
            if (needed > budget) break;
            budget -= needed;
        }
        if (budget > 0 && at == content.size()) return false;
        m_units = character - budget;
        m_bytes = at;
        byte = at;
        return true;
    }

private:
    const std::vector<std::string_view>& m_lines;
    uint64_t m_line = UINT64_MAX;
    uint64_t m_units = 0;
    size_t m_bytes = 0;
};

size_t lineBreaksIn(std::string_view text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// An instance with members of its own and a base is a class named after its declaration's line
// (in the object model's types, the names made of them and the texts of the reports): a change
// that moves such a line would leave every one of them behind, so only a reparse takes it.
bool movesALineInAName(const Analysis& analysis, const std::string& path, const InPlaceEdits& edits) {
    const std::shared_ptr<ObjectModel>& model = analysis.objectModel();
    if (!model) return false;
    for (const ObjectModel::InstanceClass& instance : model->instanceClasses()) {
        const object_model::ClassPtr& named = instance.instanceClass;
        if (!named || !named->hasOwnMembers || !named->superclass || !named->syntaxNode) continue;
        const Token& declaration = *named->syntaxNode;
        // The place first: it is the cheap test, and for most keystrokes no line moves at all.
        const uint64_t line = declaration.position.line();
        if (edits.place(line, declaration.position.column).line != line && declaration.fileName() == path) return true;
    }
    return false;
}

}  // namespace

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
    // A whole text replaces whatever the ranged changes before it made.
    if (lines) lines->pending.clear();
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
    RangedChange change{startLine, startCharacter, endLine, endCharacter, text};
    // An end before the start stands for the start.
    if (std::pair(change.endLine, change.endCharacter) < std::pair(startLine, startCharacter)) {
        change.endLine = startLine;
        change.endCharacter = startCharacter;
    }
    if (!current.pending.empty()) {
        const RangedChange& before = current.pending.back();
        if (std::pair(before.startLine, before.startCharacter) < std::pair(change.endLine, change.endCharacter))
            applyPending();
    }
    current.pending.push_back(std::move(change));
}

void ChangeAnalizer::applyOne(const RangedChange& change) {
    Lines& current = *lines;
    // A line beyond the last means the end of the text, a character beyond its line's end the
    // line's end (never a place on the next line).
    const auto place = [&current](uint64_t line, uint64_t character) -> std::pair<size_t, size_t> {
        if (line >= current.now.size()) return {current.now.size() - 1, current.now.back().size()};
        const std::string_view content = withoutBreak(current.now[line]);
        return {size_t(line), server::byteCountOfUtf16Units(content.data(), content.data() + content.size(), character)};
    };
    const std::pair<size_t, size_t> start = place(change.startLine, change.startCharacter);
    // A range whose end lies before its start replaces nothing.
    const std::pair<size_t, size_t> end = std::max(start, place(change.endLine, change.endCharacter));
    std::string replaced(current.now[start.first].substr(0, start.second));
    replaced += change.text;
    replaced += current.now[end.first].substr(end.second);
    replaceLines(start.first, end.first, replaced);
}

void ChangeAnalizer::applyPending() {
    Lines& current = *lines;
    std::vector<RangedChange> changes = std::move(current.pending);
    current.pending.clear();
    if (changes.empty()) return;
    // From the first to the last in the text, each with its byte places.
    std::reverse(changes.begin(), changes.end());
    struct Placed {
        size_t startLine, startByte, endLine, endByte;
    };
    std::vector<Placed> placed;
    placed.reserve(changes.size());
    PlaceFinder finder(current.now);
    for (const RangedChange& change : changes) {
        Placed at{size_t(change.startLine), 0, size_t(change.endLine), 0};
        if (!finder.find(change.startLine, change.startCharacter, at.startByte) ||
            !finder.find(change.endLine, change.endCharacter, at.endByte)) {
            // A place beyond a line's end or the last line moves with what the changes after it
            // in the text insert there: they are applied one by one, in the order they came.
            for (auto change = changes.rbegin(); change != changes.rend(); ++change) applyOne(*change);
            return;
        }
        placed.push_back(at);
    }
    // Changes that share a line make one new text of their lines; the lines between such runs
    // stay as they are.
    struct Run {
        size_t first, last;
        std::string text;
        bool linesKept;
    };
    std::vector<Run> runs;
    for (size_t at = 0; at < placed.size(); ++at) {
        const Placed& place = placed[at];
        const bool linesKept = lineBreaksIn(changes[at].text) == place.endLine - place.startLine;
        if (runs.empty() || runs.back().last != place.startLine) {
            if (!runs.empty()) runs.back().text += current.now[runs.back().last].substr(placed[at - 1].endByte);
            runs.push_back({place.startLine, place.endLine, std::string(current.now[place.startLine].substr(0, place.startByte)),
                            linesKept});
        } else {
            Run& run = runs.back();
            run.text += current.now[run.last].substr(placed[at - 1].endByte, place.startByte - placed[at - 1].endByte);
            run.last = place.endLine;
            run.linesKept = run.linesKept && linesKept;
        }
        runs.back().text += changes[at].text;
    }
    runs.back().text += current.now[runs.back().last].substr(placed.back().endByte);
    // The lines of each run's text, as replaceLines cuts them; the lines outside the runs are
    // copied over once, whatever the runs add or remove.
    std::vector<std::string_view> rebuilt;
    size_t copied = 0;
    for (Run& run : runs) {
        rebuilt.insert(rebuilt.end(), current.now.begin() + ptrdiff_t(copied), current.now.begin() + ptrdiff_t(run.first));
        current.made.push_back(std::move(run.text));
        std::vector<std::string_view> pieces = server::linesOf(current.made.back());
        if (run.last + 1 < current.now.size() && pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
        rebuilt.insert(rebuilt.end(), pieces.begin(), pieces.end());
        if (!run.linesKept) {
            current.allTouched = true;
        } else if (!current.allTouched) {
            for (size_t line = run.first; line <= run.last; ++line) current.touched.push_back(line);
        }
        copied = run.last + 1;
    }
    rebuilt.insert(rebuilt.end(), current.now.begin() + ptrdiff_t(copied), current.now.end());
    current.now = std::move(rebuilt);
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
    if (movesALineInAName(analysis, path, edits))
        return "The change moves the line an instance's class is named after: full reparse needed";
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
        applyPending();
        std::string text = newText();
        const bool changed = notStored || text != lines->old;
        const bool unsaved = lines->ranged || (changed && !notStored);
        if (changed || unsaved) {
            DocumentStore::EditorText taken;
            if (changed) taken.text = std::move(text);
            taken.unsaved = unsaved;
            documents.update(path, std::move(taken));
        }
        if (!changed) {
            logInfo("compiler::Server::ChangeAnalizer::finish", "No change");
        } else if (!notStored) {
            if (const char* why = takeInPlace()) {
                logInfo("compiler::Server::ChangeAnalizer::finish", why);
                reparseNeeded = true;
                // None of the notification reached the tokens, which now lie behind the text.
                if (analysis.findFile(path)) analysis.markOutOfStep(path);
            }
        } else if (analysis.findFile(path)) {
            // The tree was made from a text that the store no longer holds (the file changed on
            // disk since): no edit can be taken against it until the reparse.
            analysis.markOutOfStep(path);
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
