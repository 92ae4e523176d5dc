// The change analysis of the document notifications (see change_analyzer.h). Main thread.
#include "compiler/server/project/change_analyzer.h"
#include "core/log_source.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/block_text.h"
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

// What every keystroke taken in place would write: only for a debugging log.
void logDebug(const char* function, const char* text) {
    KESTRO_SERVER_LOG(core::Log::DEBUG, kSource, function, text);
}

}  // namespace

// The document's text before the notification and with its changes so far: the two share every
// block of lines that no change touched.
struct ChangeAnalizer::Texts {
    server::BlockText old;
    server::BlockText now;
    bool allTouched = false;  // a whole text, or a change that added or removed lines
    bool ranged = false;      // a ranged change came: the document is unsaved whatever it says
    // Ranged changes not applied yet, each ending at or before the start of the one before it (as
    // an editor sends an edit list, from the last to the first): every one of them names its
    // places in the text as it is, so they are applied together.
    std::vector<RangedChange> pending;
};

namespace {

// Byte places of protocol positions in a text, asked for in ascending order: a walk goes on from
// the place found before on the same line, so that the many changes of one long line walk it
// once, and from the line found before, so that changes all over the text walk it once.
class PlaceFinder {
public:
    explicit PlaceFinder(const server::BlockText& text) : m_lines(text) {}

    // The byte in the text of a line and UTF-16 character; false for a position that the text
    // does not have (beyond its line's end or its last line).
    bool find(uint64_t line, uint64_t character, size_t& byte) {
        if (line != m_number || character < m_units) {
            if (!m_lines.find(size_t(line), m_line)) return false;
            m_number = line;
            m_units = 0;
            m_bytes = 0;
        }
        const std::string_view content = server::withoutBreak(m_line.text);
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
        byte = m_line.start + at;
        return true;
    }

private:
    server::BlockText::LineFinder m_lines;
    server::BlockText::Line m_line;
    uint64_t m_number = UINT64_MAX;
    uint64_t m_units = 0;
    size_t m_bytes = 0;
};

size_t lineBreaksIn(std::string_view text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// Whether a stretch's lines read otherwise than before.
bool differs(const server::BlockText::Stretch& stretch) { return stretch.before != stretch.after; }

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

ChangeAnalizer::ChangeAnalizer(DocumentStore& store, Analysis& current, ReportStore& reportStore, ParseCache* parses,
                               const std::string& documentPath)
    : documents(store), analysis(current), reports(reportStore), cache(parses), path(documentPath) {
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::ChangeAnalizer::ChangeAnalizer",
                           [&] { return core::String("Analizing changes in file \"%1\"").arg(path); });
}

ChangeAnalizer::~ChangeAnalizer() = default;

bool ChangeAnalizer::loadStoredText() {
    if (texts) return true;
    server::BlockText stored;
    if (!documents.storedText(path, stored)) return false;
    texts = std::make_unique<Texts>();
    texts->old = std::move(stored);
    texts->now = texts->old;
    return true;
}

void ChangeAnalizer::full(const std::string& text) {
    // A whole text replaces whatever the ranged changes before it made.
    if (texts) texts->pending.clear();
    if (!loadStoredText()) {
        logInfo("compiler::ChangeAnalizer::full", "Not in cache yet: full reparse needed");
        notStored = true;
        reparseNeeded = true;
        texts = std::make_unique<Texts>();
    }
    texts->now.assign(text);
    texts->allTouched = true;
}

void ChangeAnalizer::incremental(uint64_t startLine, uint64_t startCharacter, uint64_t endLine,
                                 uint64_t endCharacter, const std::string& text) {
    if (!loadStoredText()) {
        KESTRO_SERVER_LOG(core::Log::WARNING, kSource, "compiler::ChangeAnalizer::incremental",
                          "Incremental change received for a file that was not in cache");
        return;
    }
    Texts& current = *texts;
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
    Texts& current = *texts;
    server::BlockText& text = current.now;
    // A line beyond the last means the end of the text, a character beyond its line's end the
    // line's end (never a place on the next line): a line and a byte in the text.
    const auto place = [&text](uint64_t line, uint64_t character) -> std::pair<size_t, size_t> {
        server::BlockText::Line found;
        server::BlockText::LineFinder lines(text);
        if (!lines.find(size_t(line), found)) return {text.lineCount() - 1, text.size()};
        const std::string_view content = server::withoutBreak(found.text);
        return {size_t(line),
                found.start + server::byteCountOfUtf16Units(content.data(), content.data() + content.size(), character)};
    };
    const std::pair<size_t, size_t> start = place(change.startLine, change.startCharacter);
    // A range whose end lies before its start replaces nothing.
    const std::pair<size_t, size_t> end = std::max(start, place(change.endLine, change.endCharacter));
    if (lineBreaksIn(change.text) != end.first - start.first) current.allTouched = true;
    text.replace({server::BlockText::Replacement{start.second, end.second, change.text}});
}

void ChangeAnalizer::applyPending() {
    Texts& current = *texts;
    std::vector<RangedChange> changes = std::move(current.pending);
    current.pending.clear();
    if (changes.empty()) return;
    // From the first to the last in the text, each with its byte places.
    std::reverse(changes.begin(), changes.end());
    std::vector<server::BlockText::Replacement> replacements;
    replacements.reserve(changes.size());
    bool linesKept = true;
    PlaceFinder finder(current.now);
    for (const RangedChange& change : changes) {
        server::BlockText::Replacement replacement{0, 0, change.text};
        if (!finder.find(change.startLine, change.startCharacter, replacement.from) ||
            !finder.find(change.endLine, change.endCharacter, replacement.to)) {
            // A place beyond a line's end or the last line moves with what the changes after it
            // in the text insert there: they are applied one by one, in the order they came.
            for (auto change = changes.rbegin(); change != changes.rend(); ++change) applyOne(*change);
            return;
        }
        linesKept = linesKept && lineBreaksIn(change.text) == change.endLine - change.startLine;
        replacements.push_back(replacement);
    }
    if (!linesKept) current.allTouched = true;
    current.now.replace(replacements);
}

const char* ChangeAnalizer::takeInPlace(const std::vector<server::BlockText::Stretch>& stretches) {
    if (!analysis.followsText(path)) return "The document's tokens wait for a reparse: full reparse needed";
    InPlaceEdits edits(path, analysis.positionIndex(path, true));
    for (const server::BlockText::Stretch& stretch : stretches) {
        if (!texts->allTouched && stretch.before.size() == stretch.after.size()) {
            // Every line where it was: the changed ones one by one.
            for (size_t line = 0; line < stretch.before.size(); ++line) {
                if (stretch.before[line] == stretch.after[line]) continue;
                if (const char* why = edits.addLine(uint32_t(stretch.firstLine + line + 1), stretch.starts[line],
                                                    stretch.before[line], stretch.after[line]))
                    return why;
            }
        } else if (const char* why = edits.addLines(uint32_t(stretch.firstLine + 1), stretch.before, stretch.starts,
                                                    stretch.after, stretch.reachesEnd)) {
            // A whole text, or lines that came or went: the lines pair up by what they hold.
            return why;
        }
    }
    if (edits.empty()) return nullptr;
    if (movesALineInAName(analysis, path, edits))
        return "The change moves the line an instance's class is named after: full reparse needed";
    // Another analysis may still share the document's parse (the previous one, while the pool
    // frees it): nothing of it may change under that one.
    if (!analysis.takePrivate(path, cache))
        return "The document's parse is shared with another analysis: full reparse needed";
    logDebug("compiler::ChangeAnalizer::takeInPlace", "Small change: taking shortcut");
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

void ChangeAnalizer::take(const std::string& uri, std::optional<int32_t> version, bool opening) {
    const std::optional<std::string> ownText = opening ? documents.update(path, DocumentStore::Open{uri, version}).text
                                                       : documents.update(path, DocumentStore::Change{uri, version}).text;
    if (ownText) full(*ownText);
}

bool ChangeAnalizer::finish(bool analysisCurrent, bool parsedFile) {
    if (texts) {
        applyPending();
        // Where the text changed, from the blocks that the changes made anew.
        std::vector<server::BlockText::Stretch> stretches;
        if (!notStored) {
            stretches = server::BlockText::changedStretches(texts->old, texts->now);
            std::erase_if(stretches, [](const server::BlockText::Stretch& stretch) { return !differs(stretch); });
        }
        const bool changed = notStored || !stretches.empty();
        const bool unsaved = texts->ranged || (changed && !notStored);
        if (changed || unsaved) {
            DocumentStore::EditorText taken;
            if (changed) taken.text = texts->now;
            taken.unsaved = unsaved;
            documents.update(path, std::move(taken));
        }
        if (!changed) {
            logDebug("compiler::ChangeAnalizer::finish", "No change");
        } else if (!notStored) {
            if (const char* why = takeInPlace(stretches)) {
                logInfo("compiler::ChangeAnalizer::finish", why);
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
        logInfo("compiler::ChangeAnalizer::finish", "Not parsed yet: full reparse needed");
        reparseNeeded = true;
    }
    if (reparseNeeded) return false;
    logDebug("compiler::ChangeAnalizer::~ChangeAnalizer", "Project reparsing is not required");
    return true;
}

}  // namespace compiler
