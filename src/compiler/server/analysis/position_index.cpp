// compiler::PositionIndex: the fill from a file's flat chain, the lookups by halves and the
// entries filed again where edits taken in place moved their tokens.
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

const PositionIndex::Entry* PositionIndex::atOrAbove(uint64_t line, uint64_t column) const {
    const auto after = std::upper_bound(m_entries.begin(), m_entries.end(), std::pair{line, column},
                                        [](const std::pair<uint64_t, uint64_t>& place, const Entry& entry) {
                                            return placeBefore(place.first, place.second, entry);
                                        });
    return after == m_entries.begin() ? nullptr : &*std::prev(after);
}

const PositionIndex::Entry* PositionIndex::at(uint64_t line, uint64_t column) const {
    const Entry* found = atOrAbove(line, column);
    return found && found->line == line ? found : nullptr;
}

const PositionIndex::Entry* PositionIndex::previousOnLine(const Entry* entry) const {
    if (!entry || entry == m_entries.data()) return nullptr;
    const Entry* previous = entry - 1;
    return previous->line == entry->line ? previous : nullptr;
}

TokenPtr PositionIndex::tokenAt(uint64_t line, uint64_t column) const {
    const Entry* found = at(line, column);
    if (!found) return nullptr;
    const TokenPtr& token = found->token;
    const TokenPtr next = token->next().lock();
    const uint64_t extra = next && next != token->nextSignificant() ? 1 : 0;
    if (column < uint64_t{token->position.column} + token->position.utf16Length + extra) return token;
    return nullptr;
}

void PositionIndex::refile(const std::vector<TokenPtr>& removed, const std::vector<TokenPtr>& added) {
    for (Entry& entry : m_entries) {
        entry.line = entry.token->position.line;
        entry.column = entry.token->position.column;
    }
    if (removed.empty() && added.empty()) return;
    std::vector<const Token*> gone;
    for (const TokenPtr& token : removed) gone.push_back(token.get());
    std::sort(gone.begin(), gone.end());
    std::vector<Entry> merged;
    merged.reserve(m_entries.size() + added.size());
    auto next = added.begin();
    for (Entry& entry : m_entries) {
        if (std::binary_search(gone.begin(), gone.end(), entry.token.get())) continue;
        for (; next != added.end() && placeBefore((*next)->position.line, (*next)->position.column, entry); ++next)
            merged.push_back({(*next)->position.line, (*next)->position.column, *next});
        merged.push_back(std::move(entry));
    }
    for (; next != added.end(); ++next) merged.push_back({(*next)->position.line, (*next)->position.column, *next});
    m_entries = std::move(merged);
}

}  // namespace compiler
