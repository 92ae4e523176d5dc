// compiler::PositionIndex: one file's position table, the tokens that start at each 1-based line
// and UTF-16 column, kept by line: each line has its entries side by side, sorted by column and
// searched by halves. The analysis keeps two per parsed path (every lexeme, and the significant
// ones only); a fill makes both at once by one walk over the file's flat chain. Edits taken in
// place need more of the table of every lexeme: beside each line's entries, the other tokens of
// the file's tree placed on the line (the synthetic nodes the passes made after a lexeme, a
// lexeme another one at its place hides), so that an edit of a line finds every token it moves
// there without walking the tree. Most tables never take an edit before the next reparse
// replaces them, so those tokens are filed once, before a table's first edit, not by the fill:
// prepareForEdits files them at once, or a preparation made apart (preparedApart, which only
// reads the table and the tree) is adopted in one step, the kept tokens standing in a list of
// their own beside the entries. Edits taken in place file a line's entries again where they
// moved its tokens, and lines that come or go move only the lines' records between them and the
// place where lines came or went before (a gap of free records stands there), not the lines after
// them nor their entries.
//
// Thread rule: a value without locks. A fill writes only the two indexes it is given, so the
// files of a reparse are filled in parallel, one task per group of files; a preparation apart
// reads the index and the file's tree on any thread while nothing changes either.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "compiler/placed_tokens.h"

namespace compiler {

class Token;

class PositionIndex {
public:
    using TokenPtr = std::shared_ptr<Token>;
    // A token and the column it was filed at on its line. The index holds its token, which
    // stays alive while the index refers to it.
    struct Entry {
        uint32_t column = 0;
        TokenPtr token;
    };
    // An entry with its line, as `entries` lists them.
    struct Placed {
        uint32_t line;
        uint32_t column;
        TokenPtr token;
    };
    // What becomes of one line when lines come or go: `inserted` lines come before it (each with
    // its tokens in the order of the text), then it stays or goes.
    struct LineChange {
        uint32_t line = 0;
        bool removed = false;
        std::vector<std::vector<TokenPtr>> inserted;
    };

    // Fills `significant` with the file token and every token of its flat chain that is neither
    // a comment nor whitespace (the chain `nextSignificant` walks), and `all` with the file
    // token and every token of the chain (`next`), each under its line and column. A token
    // filed where one was filed before replaces it. What the indexes held before is dropped;
    // neither is prepared for edits. Given `fileTokenLine`, the file token is filed on that line
    // (at its column) instead of its own.
    static void fill(const TokenPtr& fileToken, PositionIndex& significant, PositionIndex& all,
                     std::optional<uint32_t> fileTokenLine = std::nullopt);
    // What prepareForEdits files beside the lines and counts, made apart from the index it is
    // for and adopted by it in one step (adopt).
    class Preparation;
    // Files the other tokens of `fileToken`'s tree beside the lines (see above) and counts the
    // tokenizer's noise of the file token, once: the index of every lexeme that the fill made
    // from `fileToken`, before its first edit taken in place. The tree and the tokens' places
    // must be as the fill met them (or as the edits since the preparation left them).
    // The tokens the object model holds beside the parse's trees (ObjectModel::placedTokens: the
    // stand-ins of its rewrites and the declarations of the generated methods), which hang in no
    // tree of the parse: those placed in the file are filed beside their lines too.
    void prepareForEdits(const TokenPtr& fileToken, PlacedTokens standIns = {});
    bool preparedForEdits() const { return m_prepared; }
    // The same preparation of this index, not yet prepared, made without changing it or the
    // tree: any thread, while nothing changes either. Given `stop`, the walks give up once it is
    // set or the pool is to stop (every 4,096 tokens), leaving the preparation incomplete.
    Preparation preparedApart(const TokenPtr& fileToken, const std::atomic<bool>* stop,
                              PlacedTokens standIns = {}) const;
    // Takes a complete preparation that preparedApart made of this index, unchanged since: a
    // step of its own, whatever the size of the table (the records of the lines it replaces go
    // with `preparation`).
    void adopt(Preparation& preparation);

    bool empty() const { return m_size == 0; }
    // The entries, the kept tokens beside the lines left out.
    size_t size() const { return m_size; }
    // One more than the last line with an entry (line 0 holds the file token).
    size_t lineCount() const { return m_lines.size(); }
    // Every entry with its line, sorted by line, then column; one entry per place.
    std::vector<Placed> entries() const;
    // The entries of `line`, by column, and the other tokens placed on it.
    std::span<const Entry> onLine(uint64_t line) const;
    std::span<const Entry> keptOnLine(uint64_t line) const;
    // The entries the file token's noise starts with that the tokenizer filed there (its blanks,
    // comments and the line breaks of lines without a significant token, in the order of the
    // text), before those of the passes after it; counted by prepareForEdits.
    size_t tokenizerNoise() const { return m_tokenizerNoise; }
    void setTokenizerNoise(size_t count) { m_tokenizerNoise = count; }
    // Whether the tokenizer put `token` into the file token's noise.
    static bool isTokenizerNoise(const Token& token);

    // The entry on `line` with the greatest column not above `column`, or null when the line
    // has none there (or no entries at all).
    const Entry* at(uint64_t line, uint64_t column) const;
    // The entry with the greatest place not after (line, column), on that line or one above, or
    // null: the token that holds the place when one spans lines down to it.
    const Entry* atOrAbove(uint64_t line, uint64_t column) const;
    // The entry before `entry` (one of this index's) on the same line, or null.
    const Entry* previousOnLine(const Entry* entry) const;
    // The token at a 1-based line and UTF-16 column, or null. A place just behind a token still
    // finds it when whitespace or a comment follows the token.
    TokenPtr tokenAt(uint64_t line, uint64_t column) const;

    // The entries of `line` filed again at their tokens' columns, which edits taken in place
    // moved within the line without changing the tokens' order, without the tokens of `removed`
    // and with `added` (tokens of the line, in the order of the text) filed among them. The
    // tokens kept beside the line stay.
    void refileLine(uint32_t line, const std::vector<TokenPtr>& removed, const std::vector<TokenPtr>& added);
    // Lines that come and go, `changes` sorted by line: every line after a change takes its new
    // number; the tokens kept beside a line that goes are kept beside the line after it.
    void reshape(const std::vector<LineChange>& changes);

private:
    struct Line {
        uint32_t begin = 0;      // of its entries in m_entries
        uint32_t count = 0;      // entries
        uint32_t capacity = 0;   // the room at begin
        uint32_t keptBegin = 0;  // of the other tokens in m_kept
        uint32_t kept = 0;       // the other tokens (their room holds as many)
    };
    // The lines' records by number, with a gap of free records where lines came or went last:
    // a line that comes or goes moves only the records between the gap and its place, so lines
    // typed in and taken away where the editing goes on move no other line's record.
    class Lines {
    public:
        size_t size() const { return m_slots.size() - m_gap; }
        bool empty() const { return size() == 0; }
        Line& operator[](size_t line) { return m_slots[line < m_gapAt ? line : line + m_gap]; }
        const Line& operator[](size_t line) const { return m_slots[line < m_gapAt ? line : line + m_gap]; }
        void reserve(size_t count) { m_slots.reserve(count + m_gap); }
        void clear();
        // Lines added behind the last one, or the last ones dropped.
        void resize(size_t count, const Line& line);
        void insert(size_t at, const std::vector<Line>& lines);
        void erase(size_t at);
        void assign(std::vector<Line>&& lines);
        // The records in the order of the lines; the lines are left empty.
        std::vector<Line> take();

    private:
        void moveGapTo(size_t at);

        std::vector<Line> m_slots;
        size_t m_gapAt = 0;
        size_t m_gap = 0;
    };

    // Writes a line's entries, in its room or at the end of the entries.
    void store(Line& line, std::vector<Entry>&& entries);
    // Writes a line's kept tokens, in their room or at the end of the kept list.
    void storeKept(Line& line, std::vector<Entry>&& kept);
    // Drops the room of lines that moved out once it is as large as what lines use.
    void compactIfSparse();
    // Appends an entry behind the last one, on its line or a later one.
    void append(uint32_t line, uint32_t column, TokenPtr token);
    // Entries made anew from places sorted by line, then column, one per place.
    void build(std::vector<Placed>& placed);
    // Room behind the entries of a fill for the first lines that edits file again or put in.
    void leaveRoomForEdits();

    Lines m_lines;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_kept;
    size_t m_size = 0;
    size_t m_unused = 0;
    size_t m_keptUnused = 0;
    size_t m_tokenizerNoise = 0;
    bool m_prepared = false;
};

class PositionIndex::Preparation {
public:
    // False when a stop ended it early.
    bool complete() const { return m_complete; }

private:
    friend class PositionIndex;
    std::vector<Line> m_lines;
    std::vector<Entry> m_kept;
    size_t m_tokenizerNoise = 0;
    bool m_complete = false;
};

}  // namespace compiler
