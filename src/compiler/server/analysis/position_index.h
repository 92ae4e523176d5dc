// compiler::PositionIndex: one file's position table, the tokens that start at each 1-based line
// and UTF-16 column, as one array sorted by line and column and searched by halves. The analysis
// keeps two per parsed path (every lexeme, and the significant ones only); a fill makes both at
// once from the file's flat chain, and the edits taken in place file its entries again where
// they moved their tokens.
//
// Thread rule: a value without locks. A fill writes only the two indexes it is given, so the
// files of a reparse are filled in parallel, one task per group of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace compiler {

class Token;

class PositionIndex {
public:
    using TokenPtr = std::shared_ptr<Token>;
    // A token and the place it was filed at (its position when the index was filled or moved).
    // The index holds its token, which stays alive while the index refers to it.
    struct Entry {
        uint32_t line;
        uint32_t column;
        TokenPtr token;
    };

    // Fills `significant` with the file token and every token of its flat chain that is neither
    // a comment nor whitespace (the chain `nextSignificant` walks), and `all` with the file
    // token and every token of the chain (`next`), each under its line and column. A token
    // filed where one was filed before replaces it. What the indexes held before is dropped.
    static void fill(const TokenPtr& fileToken, PositionIndex& significant, PositionIndex& all);

    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }
    // Sorted by line, then column; one entry per place.
    const std::vector<Entry>& entries() const { return m_entries; }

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

    // Every entry filed again at its token's position, which edits taken in place moved without
    // changing the tokens' order, without the tokens of `removed` and with `added` (tokens of the
    // new text, in its order) filed among them.
    void refile(const std::vector<TokenPtr>& removed, const std::vector<TokenPtr>& added);

private:
    // Entries appended in filing order: sorts them when they were not strictly ascending and
    // keeps the last filed of each place, then lets go of the spare capacity.
    void finish(bool ascending);

    std::vector<Entry> m_entries;
};

}  // namespace compiler
