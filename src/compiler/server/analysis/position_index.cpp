// compiler::PositionIndex: the fill from a file's flat chain, the lookups by halves and the move
// of one line's columns.
#include "compiler/server/analysis/position_index.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "compiler/token.h"

namespace compiler {

namespace {

using Entry = PositionIndex::Entry;

// Entries compare by (line, column); the places a lookup asks for may lie beyond 32 bits.
bool before(const Entry& left, const Entry& right) {
    return left.line < right.line || (left.line == right.line && left.column < right.column);
}

bool placeBefore(uint64_t line, uint64_t column, const Entry& entry) {
    return line < entry.line || (line == entry.line && column < entry.column);
}

bool isSignificant(const Token& token) {
    return token.kind != TokenKind::Comment && token.kind != TokenKind::Whitespace;
}

// Appends `token` under its position and keeps track of whether the entries still ascend.
void file(std::vector<Entry>& entries, bool& ascending, const TokenPtr& token) {
    Entry entry{token->position.line, token->position.column, token};
    if (ascending && !entries.empty() && !before(entries.back(), entry)) ascending = false;
    entries.push_back(std::move(entry));
}

}  // namespace

void PositionIndex::fill(const TokenPtr& fileToken, PositionIndex& significant, PositionIndex& all) {
    significant.m_entries.clear();
    all.m_entries.clear();
    bool significantAscending = true;
    bool allAscending = true;
    // `nextSignificant` steps to the next token of the chain that is neither a comment nor
    // whitespace, so from the file token on its chain is the full chain without those: one walk
    // files both indexes.
    for (TokenPtr token = fileToken; token; token = token->next().lock()) {
        file(all.m_entries, allAscending, token);
        if (token == fileToken || isSignificant(*token)) file(significant.m_entries, significantAscending, token);
    }
    significant.finish(significantAscending);
    all.finish(allAscending);
}

void PositionIndex::finish(bool ascending) {
    if (!ascending) {
        // The filing order decides between tokens of one place: a stable sort keeps it, and the
        // last of each run of equal places wins, as a token filed again replaces the earlier one.
        std::stable_sort(m_entries.begin(), m_entries.end(), before);
        size_t kept = 0;
        for (size_t at = 0; at < m_entries.size(); ++at) {
            if (kept > 0 && !before(m_entries[kept - 1], m_entries[at]))
                m_entries[kept - 1] = std::move(m_entries[at]);
            else if (kept++ != at)
                m_entries[kept - 1] = std::move(m_entries[at]);
        }
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept), m_entries.end());
    }
    m_entries.shrink_to_fit();
}

const PositionIndex::Entry* PositionIndex::at(uint64_t line, uint64_t column) const {
    const auto after = std::upper_bound(m_entries.begin(), m_entries.end(), std::pair{line, column},
                                        [](const std::pair<uint64_t, uint64_t>& place, const Entry& entry) {
                                            return placeBefore(place.first, place.second, entry);
                                        });
    if (after == m_entries.begin()) return nullptr;
    const Entry& found = *std::prev(after);
    return found.line == line ? &found : nullptr;
}

const PositionIndex::Entry* PositionIndex::previousOnLine(const Entry* entry) const {
    if (!entry || entry == m_entries.data()) return nullptr;
    const Entry* previous = entry - 1;
    return previous->line == entry->line ? previous : nullptr;
}

void PositionIndex::shiftLine(uint64_t line, uint64_t fromColumn, int64_t delta) {
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), line,
                                        [](const Entry& entry, uint64_t wanted) { return entry.line < wanted; });
    const auto last = std::upper_bound(first, m_entries.end(), line,
                                       [](uint64_t wanted, const Entry& entry) { return wanted < entry.line; });
    if (first == last || delta == 0) return;
    bool moved = false;
    for (auto entry = first; entry != last; ++entry) {
        if (entry->column < fromColumn) continue;
        entry->column = static_cast<uint32_t>(int64_t{entry->column} + delta);
        moved = true;
    }
    if (!moved) return;
    // The entries are still in their old column order: a stable sort keeps it among equal
    // columns, and the first of each run stays.
    std::stable_sort(first, last, before);
    const auto kept = std::unique(first, last, [](const Entry& left, const Entry& right) {
        return left.column == right.column;
    });
    m_entries.erase(kept, last);
}

}  // namespace compiler
