// The analysis of one didOpen or didChange: keeps the stored document text current and decides
// between no reparse, a reparse after one cooldown and one after three. An edit inside one
// string literal, identifier or run of blanks is applied to the parsed tokens in place (an
// explicit call into the analysis), so that the editor's answers stay right while the user types.
// What follows from the verdict (resolving and notifying, or scheduling) is the server's.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace compiler {

class Token;
class Analysis;
class DocumentStore;
class ReportStore;

class ChangeAnalizer {
public:
    // What changed between two texts: lines from 1 and byte columns from 1 of the old text, and
    // the replacement. All zero and an empty text: nothing changed.
    struct Change {
        uint64_t startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        std::string text;
        bool empty() const { return startLine == endLine && startColumn == endColumn && text.empty(); }
    };

    // The caller holds the project lock while the changes are analysed and applied.
    ChangeAnalizer(DocumentStore& documents, Analysis& analysis, ReportStore& reports, const std::string& path);
    ChangeAnalizer(const ChangeAnalizer&) = delete;
    ChangeAnalizer& operator=(const ChangeAnalizer&) = delete;

    // The whole new text of the document.
    void full(const std::string& text);
    // A range (protocol values: lines and UTF-16 characters from 0) replaced by a text.
    void incremental(uint64_t startLine, uint64_t startCharacter, uint64_t endLine, uint64_t endCharacter,
                     const std::string& text);
    static Change findChange(const std::string& oldText, const std::string& newText);
    // Decides about one change of the old text ([lineStart, textEnd) from the start of the change's
    // first line; lines from 1, UTF-16 columns from 1) and edits the tokens for the shortcut.
    void processIncremental(const char* lineStart, const char* textEnd, uint64_t startLine, uint64_t startColumn,
                            uint64_t endLine, uint64_t endColumn, const std::string& text);
    // The verdict once every change is in: true when no reparse is needed. A document that no parse
    // reached (`parsedFile` false while the analysis is current) needs one all the same.
    bool finish(bool analysisCurrent, bool parsedFile);

    bool needsReparse() const { return reparseNeeded; }
    bool waitsLong() const { return longCooldown; }
    // Other documents whose diagnostics have notes that the shortcut moved: published again with
    // the edited document.
    const std::set<std::string>& notesMoved() const { return movedNotesOf; }

private:
    void takeShortcut(const std::shared_ptr<Token>& token, const std::string& newSource, const std::string& newValue,
                      uint64_t endLine, uint64_t endColumn, int64_t byteDelta, int64_t utf16Delta);

    bool reparseNeeded = false;
    bool longCooldown = false;
    std::set<std::string> movedNotesOf;
    DocumentStore& documents;
    Analysis& analysis;
    ReportStore& reports;
    const std::string path;
};

}  // namespace compiler
