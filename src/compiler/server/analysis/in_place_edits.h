// compiler::InPlaceEdits: what one document notification changed, line by line, in the places of
// the text the analysis was made from, once it is known to be something the analysis can take in
// place: blanks that only move tokens (a run of blanks made longer, shorter, another, or taken
// away where its neighbours still read as they did, or blanks put where two tokens touched), and
// a change inside one name or plain string literal. The plan reads the document's position table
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

namespace compiler {

class PositionIndex;
class Token;
struct TokenPosition;

class InPlaceEdits {
public:
    using TokenPtr = std::shared_ptr<Token>;

    // What an edit does to the tokens.
    enum class Action : uint8_t {
        Resize,   // a run of blanks becomes another run: its whitespace token takes the new text
        Remove,   // a run of blanks goes: its whitespace token leaves the tree, the chain and the table
        Insert,   // blanks between two tokens that touched: a new whitespace token behind `token`
        Respell,  // a change inside one name or plain string literal: its text and value
    };

    // One edit: [startByte, endByte) of a line of the old text replaced. Byte positions count from
    // 0 within the line, columns in UTF-16 units from 1.
    struct Edit {
        Action action = Action::Resize;
        uint32_t line = 0;  // from 1
        uint32_t startByte = 0, endByte = 0;
        uint32_t startColumn = 0, endColumn = 0;
        uint64_t lineOffset = 0;  // the byte offset of the line's start in the old text
        int64_t byteDelta = 0, utf16Delta = 0;
        // Resize, Insert: the new run of blanks; Respell: the token's new source text.
        std::string text;
        std::string value;  // Respell: the token's new value
        // Resize, Remove, Respell: the token edited; Insert: the token the new one follows.
        TokenPtr token;
    };

    // Where the place of an edit's start stands in the new text.
    struct NewPlace {
        uint32_t byteInLine = 0;
        uint64_t byteOffset = 0;
        uint32_t column = 0;
    };

    // Edits of the document `path` whose tokens `tokens` (its position table of all tokens) holds;
    // without one, no change is taken.
    InPlaceEdits(std::string path, const PositionIndex* tokens);

    // The change of one line, 1-based, that starts at byte `lineOffset` of the old text: `before`
    // and `after` are its old and new text, each with the line break that ends it (the last line
    // has none). Lines come in ascending order. Returns null when the change joins the edits, or
    // the reason why the analysis cannot take it in place (then nothing of the line is kept).
    const char* addLine(uint32_t line, uint64_t lineOffset, std::string_view before, std::string_view after);

    const std::string& path() const { return m_path; }
    const std::vector<Edit>& edits() const { return m_edits; }
    bool empty() const { return m_edits.empty(); }
    // True when no edit changes a name or a literal: nothing the analysis reads but places moves.
    bool blanksOnly() const { return m_respelt == 0; }
    bool changesStructure() const { return m_structural != 0; }
    bool touchesLine(uint64_t line) const;

    // Carries the edits out on the document's file token (a complete tree) and its position
    // tables, those of the significant tokens (when there is one) and of all tokens, the one the
    // plan read: every token of the path wherever the analysis has hung it moves to its place in
    // the new text, the edited tokens take their new text, a run of blanks that went leaves the
    // tree, the flat chain and the tables, and one that came joins them where a parse of the new
    // text puts it.
    void apply(const TokenPtr& file, PositionIndex* significant, PositionIndex& all) const;

    // A token's start (line, byte in line, byte offset and column) moved to the new text; a
    // position without a line (a synthetic token placed at zero) stays.
    void move(TokenPosition& position) const;
    // The UTF-16 column in the new text of a place of the old text (a report's, a table entry's):
    // a place behind a replaced part moves with what follows it, a place inside one stays inside
    // what replaced it.
    uint64_t column(uint64_t line, uint64_t column) const;
    NewPlace newPlace(size_t edit) const;

private:
    // [first, last) of the edits on `line`.
    std::pair<size_t, size_t> editsOn(uint64_t line) const;
    // Whether a line only moved blanks, and if so whether they are taken.
    enum class Blanks : uint8_t { NotBlanks, Refused, Taken };
    Blanks addBlanks(uint32_t line, uint64_t lineOffset, std::string_view before, std::string_view after);
    bool readsAlike(uint32_t line, std::string_view before, std::string_view after,
                    const std::vector<Edit>& pieces) const;
    const char* addRespelling(uint32_t line, uint64_t lineOffset, std::string_view before, std::string_view after);
    void append(Edit edit);

    const std::string m_path;
    const PositionIndex* m_tokens;
    std::vector<Edit> m_edits;
    // Before edit i: the sum of the deltas of the edits before it (one more entry than edits).
    std::vector<int64_t> m_bytesBefore{0};
    std::vector<int64_t> m_unitsBefore{0};
    size_t m_respelt = 0;
    size_t m_structural = 0;
};

}  // namespace compiler
