// compiler::InPlaceEdits: what one document notification changed, line by line, in the places of
// the text the analysis was made from, once it is known to be something the analysis can take in
// place: blanks that only move tokens (a run of blanks made longer, shorter, another, or taken
// away where its neighbours still read as they did, or blanks put where two tokens touched),
// whole lines of blanks alone that came or went between lines, and a change inside one name or
// plain string literal. The plan reads the document's position table
// of all its tokens; carried out (apply), it edits the document's tree, flat chain and position
// tables as a parse of the new text makes them. The edits also tell where every place of the old
// text stands in the new one, for the tokens and for the stored reports.
//
// Thread rule: a value of the main thread, made and read while the server holds the project lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/placed_tokens.h"

namespace compiler {

class LineTable;
class PositionIndex;
class Token;
struct TokenPosition;

class InPlaceEdits {
public:
    using TokenPtr = std::shared_ptr<Token>;

    // What an edit does to the tokens.
    enum class Action : uint8_t {
        Resize,       // a run of blanks becomes another run: its whitespace token takes the new text
        Remove,       // a run of blanks goes: its whitespace token leaves the tree, the chain and the tables
        Insert,       // blanks between two tokens that touched: a new whitespace token between them
        Respell,      // a change inside one name or plain string literal: its text and value
        RemoveLine,   // a line of blanks alone goes with its line break: its tokens leave as a run's do
        InsertLines,  // lines of blanks alone, each with its line break, come before a line: their tokens join
    };

    // One edit: [startByte, endByte) of a line of the old text replaced (a line that goes: the
    // whole line; lines that come: the start of the line they go before). Byte positions count
    // from 0 within the line, columns in UTF-16 units from 1.
    struct Edit {
        Action action = Action::Resize;
        uint32_t line = 0;  // from 1
        uint32_t startByte = 0, endByte = 0;
        uint32_t startColumn = 0, endColumn = 0;
        uint64_t lineOffset = 0;  // the byte offset of the line's start in the old text
        int64_t byteDelta = 0, utf16Delta = 0;
        int32_t lineDelta = 0;  // RemoveLine: -1; InsertLines: the lines that come
        // Resize, Insert: the new run of blanks; Respell: the token's new source text;
        // InsertLines: the lines that come.
        std::string text;
        std::string value;  // Respell: the token's new value
        // Resize, Remove, Respell: the token edited; RemoveLine: the line's first token; Insert,
        // InsertLines: the token the new ones follow.
        TokenPtr token;
        // Insert, InsertLines: the token the new ones go before, or empty at the end of the text.
        TokenPtr next;
    };

    // A place of the text: a line from 1 and a UTF-16 column from 1.
    struct Place {
        uint64_t line = 0;
        uint64_t column = 0;
        bool operator==(const Place&) const = default;
    };

    // Edits of the document `path` whose tokens `tokens` (its position table of all tokens) holds;
    // without one, no change is taken.
    InPlaceEdits(std::string path, const PositionIndex* tokens);

    // The change of one line, 1-based, that starts at byte `lineOffset` of the old text: `before`
    // and `after` are its old and new text, each with the line break that ends it (the last line
    // has none). Lines come in ascending order. Returns null when the change joins the edits, or
    // the reason why the analysis cannot take it in place (then nothing of the line is kept).
    const char* addLine(uint32_t line, uint64_t lineOffset, std::string_view before, std::string_view after);
    // The change of a stretch of lines whose lines need not pair up by their numbers: `before`
    // holds the old lines from `firstLine` (from 1) on and `after` the new lines that took their
    // place (each with its line break; the text's last line, where `reachesEnd` says the stretch
    // holds it, without), `starts` the byte offset of each old line and of the line after them.
    // The lines around the stretch are the same in both texts. Lines of blanks alone may come
    // and go; every other line, and the last, pairs with one of the other text in their order
    // and is taken as addLine takes it. Stretches come in ascending order. Returns null, or the
    // reason why the change cannot be taken in place.
    const char* addLines(uint32_t firstLine, const std::vector<std::string_view>& before,
                         const std::vector<uint64_t>& starts, const std::vector<std::string_view>& after,
                         bool reachesEnd);
    // The same for the lines of a whole text.
    const char* addLines(const std::vector<std::string_view>& before, const std::vector<uint64_t>& starts,
                         const std::vector<std::string_view>& after) {
        return addLines(1, before, starts, after, true);
    }

    const std::string& path() const { return m_path; }
    const std::vector<Edit>& edits() const { return m_edits; }
    bool empty() const { return m_edits.empty(); }
    // True when no edit changes a name or a literal: nothing the analysis reads but places moves.
    bool blanksOnly() const { return m_respelt == 0; }

    // Carries the edits out on the document's file token (a complete tree) and its position
    // tables, those of the significant tokens (when there is one) and of all tokens, the one the
    // plan read: every token of the path wherever the analysis has hung it moves to its place in
    // the new text, the edited tokens take their new text, the tokens of a run of blanks or a line
    // that went leave the tree, the flat chain and the tables, and those of one that came join
    // them where a parse of the new text puts them; so do the stand-ins (when given) placed in the
    // file.
    void apply(const TokenPtr& file, PositionIndex* significant, PositionIndex& all,
               PlacedTokens standIns = {}) const;

    // The place in the new text of a place of the old text (a report's, a note's): a place behind
    // a replaced part moves with what follows it, a place inside one stays inside what replaced
    // it, and one on a line that went stands at the start of what followed it.
    Place place(uint64_t line, uint64_t column) const;

private:
    // Where the place of an edit's start stands in the new text.
    struct NewPlace {
        uint32_t line = 0;
        uint32_t byteInLine = 0;
        uint64_t byteOffset = 0;
        uint32_t column = 0;
    };
    NewPlace newPlace(size_t edit) const;
    // The byte in line and column of a token's start on `line` of the old text moved along the
    // line's edits; a position without a column (the file token, a synthetic token placed at it)
    // stays. Its line and byte offset come from its line's record.
    void moveInLine(TokenPosition& position, uint32_t line) const;
    // [first, last) of the edits on `line`.
    std::pair<size_t, size_t> editsOn(uint64_t line) const;
    // Whether a line only moved blanks, and if so whether they are taken.
    enum class Blanks : uint8_t { NotBlanks, Refused, Taken };
    Blanks addBlanks(uint32_t line, uint64_t lineOffset, std::string_view before, std::string_view after);
    bool readsAlike(uint32_t line, std::string_view before, std::string_view after,
                    const std::vector<Edit>& pieces) const;
    const char* addRespelling(uint32_t line, uint64_t lineOffset, std::string_view before, std::string_view after);
    // A line of blanks alone that goes, and lines of blanks alone that come before `line`.
    const char* removeLine(uint32_t line, uint64_t lineOffset, std::string_view text);
    const char* insertLines(uint32_t line, uint64_t lineOffset, std::string text, size_t count);
    // `token`, or, where it ends a line that goes, what stands before that line.
    TokenPtr survivor(TokenPtr token) const;
    void append(Edit edit);

    const std::string m_path;
    const PositionIndex* m_tokens;
    LineTable* m_lines;  // of the text the tokens were read from
    std::vector<Edit> m_edits;
    // Before edit i: the sums of the deltas of the edits before it (one more entry than edits):
    // of all their bytes, of the bytes and UTF-16 units that they change within lines, and of the
    // lines that came or went.
    std::vector<int64_t> m_bytesBefore{0};
    std::vector<int64_t> m_lineBytesBefore{0};
    std::vector<int64_t> m_unitsBefore{0};
    std::vector<int64_t> m_linesBefore{0};
    size_t m_respelt = 0;
};

}  // namespace compiler
