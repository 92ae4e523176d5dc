// The analysis of one didOpen or didChange: keeps the stored document text current and decides
// between no reparse, a reparse after one cooldown and one after three. The notification's
// changes, whole texts or ranges, are applied to the text in their order (only the blocks of
// lines they touch are made anew); then the changed stretches are compared with the old lines
// line by line, and when every changed line only moved blanks (or
// changed one name or plain string literal inside) the analysis takes the whole notification in
// place in one pass (an explicit call into the analysis), so that the editor's answers stay right
// while the user types or an editor applies a formatting answer. Otherwise none of it is taken and
// the document's trees wait for the reparse. What follows from the verdict (resolving and
// notifying, or scheduling) is the server's.
#pragma once

#include <cstdint>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler/server/analysis/block_text.h"

namespace compiler {

class Analysis;
class DocumentStore;
class ParseCache;
class ReportStore;

class ChangeAnalizer {
public:
    // The caller holds the project lock while the changes are analysed and applied. An edit taken
    // in place takes the document's parse out of `cache` first (Analysis::takePrivate).
    ChangeAnalizer(DocumentStore& documents, Analysis& analysis, ReportStore& reports, ParseCache* cache,
                   const std::string& path);
    ~ChangeAnalizer();
    ChangeAnalizer(const ChangeAnalizer&) = delete;
    ChangeAnalizer& operator=(const ChangeAnalizer&) = delete;

    // The editor opens the document (`opening`) or changes it under the spelling `uri`, with its
    // version: the store takes the spelling first, and the changes that follow apply to that
    // spelling's own text (which differs from the stored one when another spelling changed since).
    void take(const std::string& uri, std::optional<int32_t> version, bool opening);
    // The whole new text of the document.
    void full(const std::string& text);
    // A range (protocol values: lines and UTF-16 characters from 0) replaced by a text; a
    // character beyond its line's end stands for the line's end, a line beyond the last for the
    // end of the text, and an end before the start for the start.
    void incremental(uint64_t startLine, uint64_t startCharacter, uint64_t endLine, uint64_t endCharacter,
                     const std::string& text);
    // Once every change is in: stores the new text, takes the changes into the analysis when it
    // can, and gives the verdict, true when no reparse is needed. A document that no parse reached
    // (`parsedFile` false while the analysis is current) needs one all the same.
    bool finish(bool analysisCurrent, bool parsedFile);

    bool needsReparse() const { return reparseNeeded; }
    bool waitsLong() const { return longCooldown; }
    // Other documents whose diagnostics have notes that the edits moved: published again with
    // the edited document.
    const std::set<std::string>& notesMoved() const { return movedNotesOf; }

private:
    // The document's text while the changes come in (change_analyzer.cpp).
    struct Texts;
    struct RangedChange {
        uint64_t startLine, startCharacter, endLine, endCharacter;
        std::string text;
    };
    // The stored text, taken at the first change (a copy that shares its blocks); false when
    // there is none.
    bool loadStoredText();
    // Applies one ranged change to the text as it is now.
    void applyOne(const RangedChange& change);
    // Applies the ranged changes that wait, all in one pass when each names places the text
    // has, else one by one.
    void applyPending();
    // Takes the changed stretches of lines into the analysis in place: null when it did, else
    // why not.
    const char* takeInPlace(const std::vector<server::BlockText::Stretch>& stretches);

    bool reparseNeeded = false;
    bool longCooldown = false;
    std::set<std::string> movedNotesOf;
    // Empty until the first change; `notStored` when the document had no text before.
    std::unique_ptr<Texts> texts;
    bool notStored = false;
    DocumentStore& documents;
    Analysis& analysis;
    ReportStore& reports;
    ParseCache* const cache;
    const std::string path;
};

}  // namespace compiler
