// compiler::PositionIndex: the fill from a file's flat chain and tree, the lookups by halves on a
// line, and the lines filed again, added and taken away where edits taken in place moved tokens.
#include "compiler/server/analysis/position_index.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

#include "compiler/token.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

using Entry = PositionIndex::Entry;
using Placed = PositionIndex::Placed;

bool before(const Placed& left, const Placed& right) {
    return left.line < right.line || (left.line == right.line && left.column < right.column);
}

bool isSignificant(const Token& token) {
    return token.kind != TokenKind::Comment && token.kind != TokenKind::Whitespace;
}

// The places filed in filing order, sorted when they were not strictly ascending; the last filed
// of each place wins, as a token filed again replaces the earlier one, and the earlier ones go
// to `hidden` when it is given.
void sortAndKeepLast(std::vector<Placed>& placed, bool ascending, std::vector<Placed>* hidden) {
    if (ascending) return;
    std::stable_sort(placed.begin(), placed.end(), before);
    size_t kept = 0;
    for (size_t at = 0; at < placed.size(); ++at) {
        if (kept > 0 && !before(placed[kept - 1], placed[at])) {
            if (hidden) hidden->push_back(std::move(placed[kept - 1]));
            placed[kept - 1] = std::move(placed[at]);
        } else if (kept++ != at) {
            placed[kept - 1] = std::move(placed[at]);
        }
    }
    placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(kept), placed.end());
}

// The line table of a file's text: the one its lexemes refer to (none for a chain made by hand).
const LineTable* lineTableOf(const TokenPtr& fileToken) {
    for (TokenPtr token = fileToken->next().lock(); token; token = token->next().lock())
        if (const SourceLine* line = token->position.lineRef.record()) return line->table();
    return nullptr;
}

// A shutdown stops a fill as it stops the parse: the walks look for it every 4,096 tokens; a
// preparation apart looks for its own stop too.
class StopCheck {
public:
    StopCheck() = default;
    explicit StopCheck(const std::atomic<bool>* stop) : m_stop(stop) {}

    bool stopped() {
        constexpr uint64_t kStopCheckTokens = 4096;  // a power of two
        return (++m_steps & (kStopCheckTokens - 1)) == 0 && now();
    }
    bool now() const {
        return support::ThreadPoolManager::stopRequested() || (m_stop && m_stop->load(std::memory_order_relaxed));
    }

private:
    const std::atomic<bool>* m_stop = nullptr;
    uint64_t m_steps = 0;
};

bool inChain(const Token& token) { return token.kind == TokenKind::File || !token.prevToken.expired(); }

// The tokens a walk met, in one flat table of pointers probed in turn from their hash: a walk of a
// large file meets a million of them, and a node of its own for each would cost more than the walk.
class MetTokens {
public:
    explicit MetTokens(size_t expected) : m_slots(std::bit_ceil(std::max<size_t>(expected * 2, 64)), nullptr) {}

    // False when `token` was met before.
    bool insert(const Token* token) {
        if ((m_count + 1) * 2 > m_slots.size()) grow();
        for (size_t at = slotOf(token);; at = (at + 1) & (m_slots.size() - 1)) {
            if (m_slots[at] == token) return false;
            if (!m_slots[at]) {
                m_slots[at] = token;
                ++m_count;
                return true;
            }
        }
    }
    bool contains(const Token* token) const {
        for (size_t at = slotOf(token);; at = (at + 1) & (m_slots.size() - 1)) {
            if (m_slots[at] == token) return true;
            if (!m_slots[at]) return false;
        }
    }

private:
    size_t slotOf(const Token* token) const {
        // Fibonacci hashing of the address, whose low bits are the same for every token.
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(token)) * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
    }
    void grow() {
        std::vector<const Token*> slots(m_slots.size() * 2, nullptr);
        slots.swap(m_slots);
        m_count = 0;
        for (const Token* token : slots)
            if (token) insert(token);
    }

    std::vector<const Token*> m_slots;
    size_t m_count = 0;
};

// What prepareForEdits files beside the lines: the lexemes of the chain that a later one at their
// place hides in the index of every lexeme, and the tokens of the file's tree that are not in its
// flat chain, placed on a line of its text: every token below a lexeme of the chain or below the
// synthetic nodes above one (the parse's tree, which the object model leaves as parsed: its file
// tokens list the top-level statements without adopting them). The tokens of the chain are each
// met from the chain, by one walk along it; then the tokens the model holds beside the trees
// (when given: the rewrites' stand-ins, the generated method declarations and `___main`'s) placed
// on the file's lines, with what hangs below them (no file token is entered: below one of another
// path stand that file's tokens). False when `stop` (when given) stopped the walk.
bool collectKept(const TokenPtr& fileToken, const PositionIndex& index, std::vector<Placed>& kept, StopCheck* stop,
                 const PlacedTokens& standIns) {
    const LineTable* table = lineTableOf(fileToken);
    const std::string path = fileToken->valueText();
    MetTokens visited(table ? index.size() / 2 : 0);
    std::vector<Token*> pending;
    const auto meet = [&](Token* token) {
        if (!token || inChain(*token) || !visited.insert(token)) return;
        pending.push_back(token);
        const TokenPosition& at = token->position;
        const SourceLine* line = at.lineRef.record();
        if (line && line->table() == table && at.column > 0) kept.push_back({line->number(), at.column, token->shared_from_this()});
    };
    const auto below = [&](Token& token) {
        for (const TokenPtr& child : token.children) meet(child.get());
        for (const TokenPtr& item : token.noise) meet(item.get());
        for (const auto& role : token.roles) meet(role.second.get());
    };
    for (TokenPtr lexeme = fileToken; lexeme; lexeme = lexeme->next().lock()) {
        if (stop && stop->stopped()) return false;
        // The fill files the file token itself, on the line it was given (the start file's on
        // line 1): no later lexeme hides it.
        if (lexeme != fileToken) {
            const uint32_t line = lexeme->position.line(), column = lexeme->position.column;
            const PositionIndex::Entry* filed = index.at(line, column);
            if (!filed || filed->token != lexeme) kept.push_back({line, column, lexeme});
        }
        if (!table) continue;
        below(*lexeme);
        for (TokenPtr above = lexeme->parent.lock();
             above && above->synthetic && above->kind != TokenKind::File && !inChain(*above) && !visited.contains(above.get());
             above = above->parent.lock())
            meet(above.get());
        while (!pending.empty()) {
            Token* const each = pending.back();
            pending.pop_back();
            if (each->kind == TokenKind::File && each->valueText() != path) continue;
            below(*each);
        }
    }
    if (!table) return true;
    return standIns.forEach([&](const TokenPtr& standIn) {
        if (stop && stop->stopped()) return false;
        const SourceLine* line = standIn->position.lineRef.record();
        if (!line || line->table() != table) return true;
        meet(standIn.get());
        while (!pending.empty()) {
            Token* const each = pending.back();
            pending.pop_back();
            below(*each);
        }
        return true;
    });
}

}  // namespace

// ---- the lines' records ----

void PositionIndex::Lines::clear() {
    m_slots.clear();
    m_gapAt = m_gap = 0;
}

void PositionIndex::Lines::moveGapTo(size_t at) {
    if (m_gap == 0) {
        m_gapAt = at;
        return;
    }
    Line* const slots = m_slots.data();
    if (at < m_gapAt) std::move_backward(slots + at, slots + m_gapAt, slots + m_gapAt + m_gap);
    else if (at > m_gapAt) std::move(slots + m_gapAt + m_gap, slots + at + m_gap, slots + m_gapAt);
    m_gapAt = at;
}

void PositionIndex::Lines::resize(size_t count, const Line& line) {
    moveGapTo(size());
    m_slots.resize(m_slots.size() - m_gap);
    m_gap = 0;
    m_slots.resize(count, line);
}

void PositionIndex::Lines::insert(size_t at, const std::vector<Line>& lines) {
    if (lines.empty()) return;
    moveGapTo(at);
    if (m_gap < lines.size()) {
        // A wider gap, in proportion to the lines, so that widening it is seldom.
        const size_t wider = std::max<size_t>({lines.size(), 64, size() / 64});
        m_slots.insert(m_slots.begin() + ptrdiff_t(m_gapAt), wider, Line{});
        m_gap += wider;
    }
    std::copy(lines.begin(), lines.end(), m_slots.begin() + ptrdiff_t(m_gapAt + m_gap - lines.size()));
    m_gap -= lines.size();
}

void PositionIndex::Lines::erase(size_t at) {
    moveGapTo(at);
    ++m_gap;
}

std::vector<PositionIndex::Line> PositionIndex::Lines::take() {
    moveGapTo(size());
    m_slots.resize(size());
    m_gap = 0;
    std::vector<Line> lines = std::move(m_slots);
    clear();
    return lines;
}

void PositionIndex::Lines::assign(std::vector<Line>&& lines) {
    m_slots = std::move(lines);
    m_gapAt = m_gap = 0;
}

// ---- the fill ----

bool PositionIndex::isTokenizerNoise(const Token& token) {
    if (token.kind == TokenKind::Whitespace || token.kind == TokenKind::Comment) return true;
    if (token.kind != TokenKind::NewLine || token.synthetic) return false;
    const TokenPtr before = token.previousSignificant();
    return !before || before->kind == TokenKind::NewLine || before->kind == TokenKind::File;
}

void PositionIndex::fill(const TokenPtr& fileToken, PositionIndex& significant, PositionIndex& all,
                         std::optional<uint32_t> fileTokenLine) {
    // Each index is built as the walk goes while its places ascend, as a parse's chain has them:
    // an entry goes behind the last one. A chain made otherwise (by hand) lists its places, which
    // are sorted once the walk is over.
    struct Filing {
        explicit Filing(PositionIndex& filled) : index(filled) {}
        PositionIndex& index;
        bool ascending = true;
        uint32_t lastLine = 0;
        uint32_t lastColumn = 0;
        std::vector<Placed> placed;

        void add(const TokenPtr& token, std::optional<uint32_t> lineGiven = std::nullopt) {
            const uint32_t line = lineGiven ? *lineGiven : token->position.line();
            const uint32_t column = token->position.column;
            if (ascending) {
                if (index.m_size == 0 || lastLine < line || (lastLine == line && lastColumn < column)) {
                    index.append(line, column, token);
                    lastLine = line;
                    lastColumn = column;
                    return;
                }
                ascending = false;
                placed = index.entries();
            }
            placed.push_back({line, column, token});
        }
        // Builds the index of what was filed.
        void complete() {
            if (ascending) {
                index.leaveRoomForEdits();
                return;
            }
            sortAndKeepLast(placed, false, nullptr);
            index.build(placed);
            index.leaveRoomForEdits();
        }
    };
    significant = PositionIndex();
    all = PositionIndex();
    if (!fileToken) return;
    if (const LineTable* table = lineTableOf(fileToken)) {
        significant.m_lines.reserve(table->size() + 1);
        all.m_lines.reserve(table->size() + 1);
    }
    Filing significantFiling(significant), allFiling(all);
    // `nextSignificant` steps to the next token of the chain that is neither a comment nor
    // whitespace, so from the file token on its chain is the full chain without those: one walk
    // files both indexes. Stopped by a shutdown, the fill leaves both empty: nothing reads an
    // analysis once the server is to stop.
    StopCheck stop;
    for (TokenPtr token = fileToken; token; token = token->next().lock()) {
        if (stop.stopped()) {
            significant = PositionIndex();
            all = PositionIndex();
            return;
        }
        if (token == fileToken) {
            allFiling.add(token, fileTokenLine);
            significantFiling.add(token, fileTokenLine);
            continue;
        }
        allFiling.add(token);
        if (isSignificant(*token)) significantFiling.add(token);
    }
    significantFiling.complete();
    allFiling.complete();
}

void PositionIndex::append(uint32_t line, uint32_t column, TokenPtr token) {
    if (line >= m_lines.size()) m_lines.resize(size_t(line) + 1, Line{uint32_t(m_entries.size()), 0, 0, 0, 0});
    Line& slot = m_lines[line];
    ++slot.count;
    ++slot.capacity;
    ++m_size;
    m_entries.push_back({column, std::move(token)});
}

void PositionIndex::leaveRoomForEdits() {
    // The lines that edits file again or put in go behind the entries: room for some of them, so
    // that the first ones do not move every entry of a large table to a larger block. A small
    // table moves at no cost: its room stays small, as every file of a project has two tables
    // and few of them are ever edited.
    const size_t room = std::max<size_t>(16, m_entries.size() / 64);
    if (m_entries.capacity() >= m_entries.size() + room && m_entries.capacity() <= m_entries.size() + 2 * room) return;
    std::vector<Entry> entries;
    entries.reserve(m_entries.size() + room);
    std::move(m_entries.begin(), m_entries.end(), std::back_inserter(entries));
    m_entries.swap(entries);
}

void PositionIndex::build(std::vector<Placed>& placed) {
    m_lines.clear();
    m_entries.clear();
    m_unused = 0;
    m_size = 0;
    m_entries.reserve(placed.size());
    for (Placed& each : placed) append(each.line, each.column, std::move(each.token));
}

void PositionIndex::prepareForEdits(const TokenPtr& fileToken, PlacedTokens standIns) {
    if (m_prepared) return;
    // A keystroke waits for this, and a shutdown is read once the keystroke is over: no stop.
    Preparation preparation = preparedApart(fileToken, nullptr, standIns);
    adopt(preparation);
}

PositionIndex::Preparation PositionIndex::preparedApart(const TokenPtr& fileToken, const std::atomic<bool>* stop,
                                                       PlacedTokens standIns) const {
    Preparation preparation;
    if (!fileToken || empty()) {
        preparation.m_complete = true;
        return preparation;
    }
    StopCheck check(stop);
    std::vector<Placed> kept;
    if (!collectKept(fileToken, *this, kept, stop ? &check : nullptr, standIns) || (stop && check.now()))
        return preparation;
    // The lines' records as they stand, with room for the lines that only kept tokens reach, and
    // the kept tokens sorted by line in one pass over them (the walk's order within a line).
    uint32_t lines = uint32_t(m_lines.size());
    for (const Placed& each : kept) lines = std::max(lines, each.line + 1);
    preparation.m_lines.reserve(lines);
    for (size_t line = 0; line < m_lines.size(); ++line) preparation.m_lines.push_back(m_lines[line]);
    preparation.m_lines.resize(lines, Line{uint32_t(m_entries.size()), 0, 0, 0, 0});
    for (const Placed& each : kept) ++preparation.m_lines[each.line].kept;
    uint32_t begin = 0;
    for (Line& line : preparation.m_lines) {
        line.keptBegin = begin;
        begin += line.kept;
        line.kept = 0;
    }
    preparation.m_kept.resize(kept.size());
    for (Placed& each : kept) {
        Line& line = preparation.m_lines[each.line];
        preparation.m_kept[line.keptBegin + line.kept++] = {each.column, std::move(each.token)};
    }
    // Up to the last of the tokenizer's: the passes after it append a few behind them.
    for (size_t at = fileToken->noise.size(); at > 0; --at) {
        if (isTokenizerNoise(*fileToken->noise[at - 1])) {
            preparation.m_tokenizerNoise = at;
            break;
        }
    }
    preparation.m_complete = true;
    return preparation;
}

void PositionIndex::adopt(Preparation& preparation) {
    if (m_prepared || !preparation.m_complete) return;
    m_prepared = true;
    m_tokenizerNoise = preparation.m_tokenizerNoise;
    if (preparation.m_lines.empty()) return;
    std::vector<Line> replaced = m_lines.take();
    m_lines.assign(std::move(preparation.m_lines));
    preparation.m_lines = std::move(replaced);
    m_kept.swap(preparation.m_kept);
    m_keptUnused = 0;
}

std::vector<Placed> PositionIndex::entries() const {
    std::vector<Placed> listed;
    listed.reserve(m_size);
    for (size_t line = 0; line < m_lines.size(); ++line)
        for (const Entry& entry : onLine(line)) listed.push_back({uint32_t(line), entry.column, entry.token});
    return listed;
}

std::span<const Entry> PositionIndex::onLine(uint64_t line) const {
    if (line >= m_lines.size()) return {};
    const Line& slot = m_lines[line];
    return {m_entries.data() + slot.begin, slot.count};
}

std::span<const Entry> PositionIndex::keptOnLine(uint64_t line) const {
    if (line >= m_lines.size()) return {};
    const Line& slot = m_lines[line];
    return {m_kept.data() + slot.keptBegin, slot.kept};
}

const PositionIndex::Entry* PositionIndex::atOrAbove(uint64_t line, uint64_t column) const {
    if (m_lines.empty()) return nullptr;
    if (line >= m_lines.size()) {
        line = m_lines.size() - 1;
        column = UINT64_MAX;
    }
    for (;;) {
        const std::span<const Entry> entries = onLine(line);
        const auto after = std::upper_bound(entries.begin(), entries.end(), column,
                                            [](uint64_t wanted, const Entry& entry) { return wanted < entry.column; });
        if (after != entries.begin()) return &*std::prev(after);
        if (line == 0) return nullptr;
        --line;
        column = UINT64_MAX;
    }
}

const PositionIndex::Entry* PositionIndex::at(uint64_t line, uint64_t column) const {
    const std::span<const Entry> entries = onLine(line);
    const auto after = std::upper_bound(entries.begin(), entries.end(), column,
                                        [](uint64_t wanted, const Entry& entry) { return wanted < entry.column; });
    return after != entries.begin() ? &*std::prev(after) : nullptr;
}

const PositionIndex::Entry* PositionIndex::previousOnLine(const Entry* entry) const {
    if (!entry || !entry->token) return nullptr;
    const std::span<const Entry> entries = onLine(entry->token->position.line());
    if (entries.empty() || entry <= entries.data() || entry >= entries.data() + entries.size()) return nullptr;
    return entry - 1;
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

void PositionIndex::store(Line& line, std::vector<Entry>&& entries) {
    const size_t needed = entries.size();
    if (needed > line.capacity) {
        // The old room stays unused (its tokens let go) until a compaction.
        for (uint32_t at = line.begin; at < line.begin + line.capacity; ++at) m_entries[at].token.reset();
        m_unused += line.capacity;
        line.begin = uint32_t(m_entries.size());
        line.capacity = uint32_t(needed);
        m_entries.resize(m_entries.size() + needed);
    }
    m_size = m_size - line.count + entries.size();
    line.count = uint32_t(entries.size());
    Entry* out = m_entries.data() + line.begin;
    for (Entry& entry : entries) *out++ = std::move(entry);
    for (Entry* end = m_entries.data() + line.begin + line.capacity; out != end; ++out) out->token.reset();
}

void PositionIndex::storeKept(Line& line, std::vector<Entry>&& kept) {
    // A line's kept tokens only ever grow (a line that goes hands its own to the next): the room
    // of more goes behind the others.
    if (kept.size() > line.kept) {
        for (uint32_t at = line.keptBegin; at < line.keptBegin + line.kept; ++at) m_kept[at].token.reset();
        m_keptUnused += line.kept;
        line.keptBegin = uint32_t(m_kept.size());
        m_kept.resize(m_kept.size() + kept.size());
    } else {
        for (uint32_t at = line.keptBegin + uint32_t(kept.size()); at < line.keptBegin + line.kept; ++at)
            m_kept[at].token.reset();
        m_keptUnused += line.kept - kept.size();
    }
    line.kept = uint32_t(kept.size());
    Entry* out = m_kept.data() + line.keptBegin;
    for (Entry& entry : kept) *out++ = std::move(entry);
}

void PositionIndex::compactIfSparse() {
    const bool entries = m_unused >= 4096 && m_unused >= m_entries.size() / 2;
    const bool kept = m_keptUnused >= 4096 && m_keptUnused >= m_kept.size() / 2;
    if (!entries && !kept) return;
    std::vector<Entry> compact, compactKept;
    if (entries) compact.reserve(m_entries.size() - m_unused);
    if (kept) compactKept.reserve(m_kept.size() - m_keptUnused);
    for (size_t number = 0; number < m_lines.size(); ++number) {
        Line& line = m_lines[number];
        if (entries) {
            const uint32_t begin = uint32_t(compact.size());
            for (uint32_t at = 0; at < line.count; ++at) compact.push_back(std::move(m_entries[line.begin + at]));
            line.begin = begin;
            line.capacity = line.count;
        }
        if (kept) {
            const uint32_t begin = uint32_t(compactKept.size());
            for (uint32_t at = 0; at < line.kept; ++at) compactKept.push_back(std::move(m_kept[line.keptBegin + at]));
            line.keptBegin = begin;
        }
    }
    if (entries) {
        m_entries = std::move(compact);
        m_unused = 0;
    }
    if (kept) {
        m_kept = std::move(compactKept);
        m_keptUnused = 0;
    }
}

void PositionIndex::refileLine(uint32_t line, const std::vector<TokenPtr>& removed, const std::vector<TokenPtr>& added) {
    if (line >= m_lines.size()) {
        if (added.empty()) return;
        m_lines.resize(line + 1, Line{uint32_t(m_entries.size()), 0, 0, 0, 0});
    }
    Line& slot = m_lines[line];
    const std::span<Entry> entries{m_entries.data() + slot.begin, slot.count};
    const auto gone = [&](const TokenPtr& token) { return std::find(removed.begin(), removed.end(), token) != removed.end(); };
    std::vector<Entry> filed;
    filed.reserve(entries.size() + added.size());
    for (Entry& entry : entries)
        if (!gone(entry.token)) filed.push_back({entry.token->position.column, std::move(entry.token)});
    for (const TokenPtr& token : added)
        if (!gone(token)) filed.push_back({token->position.column, token});
    // The tokens keep their order in the text: the new ones go among the others by column, and
    // the last filed of a place wins.
    std::stable_sort(filed.begin(), filed.end(),
                     [](const Entry& left, const Entry& right) { return left.column < right.column; });
    size_t kept = 0;
    for (size_t at = 0; at < filed.size(); ++at) {
        if (kept > 0 && filed[kept - 1].column == filed[at].column) filed[kept - 1] = std::move(filed[at]);
        else if (kept++ != at) filed[kept - 1] = std::move(filed[at]);
    }
    filed.resize(kept);
    for (uint32_t at = 0; at < slot.kept; ++at) {
        Entry& entry = m_kept[slot.keptBegin + at];
        entry.column = entry.token->position.column;
    }
    store(slot, std::move(filed));
    compactIfSparse();
}

void PositionIndex::reshape(const std::vector<LineChange>& changes) {
    if (changes.empty()) return;
    // A few lines that come or go, none that goes with tokens kept beside it: the lines move in
    // place, from the last change to the first.
    bool inPlace = changes.size() <= 16;
    for (const LineChange& change : changes)
        inPlace = inPlace && change.line <= m_lines.size() &&
                  !(change.removed && change.line < m_lines.size() && m_lines[change.line].kept > 0);
    if (inPlace) {
        for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
            if (change->removed && change->line < m_lines.size()) {
                Line& line = m_lines[change->line];
                for (uint32_t at = 0; at < line.count; ++at) m_entries[line.begin + at].token.reset();
                m_size -= line.count;
                m_unused += line.capacity;
                m_lines.erase(change->line);
            }
            std::vector<Line> made;
            for (const std::vector<TokenPtr>& tokens : change->inserted) {
                Line line{uint32_t(m_entries.size()), 0, 0, 0, 0};
                std::vector<Entry> entries;
                for (const TokenPtr& token : tokens) entries.push_back({token->position.column, token});
                store(line, std::move(entries));
                made.push_back(line);
            }
            m_lines.insert(change->line, made);
        }
        compactIfSparse();
        return;
    }
    std::vector<Line> lines;
    lines.reserve(m_lines.size() + changes.size());
    // Kept tokens of a line that went, for the next line that stands.
    std::vector<Entry> carried;
    const auto emit = [&](Line line) {
        if (!carried.empty()) {
            std::vector<Entry> kept;
            for (uint32_t at = 0; at < line.kept; ++at) kept.push_back(std::move(m_kept[line.keptBegin + at]));
            for (Entry& entry : carried) kept.push_back(std::move(entry));
            carried.clear();
            storeKept(line, std::move(kept));
        }
        lines.push_back(line);
    };
    const auto newLine = [&](const std::vector<TokenPtr>& tokens) {
        Line line{uint32_t(m_entries.size()), 0, 0, 0, 0};
        std::vector<Entry> entries;
        for (const TokenPtr& token : tokens) entries.push_back({token->position.column, token});
        store(line, std::move(entries));
        emit(line);
    };
    size_t copied = 0;
    for (const LineChange& change : changes) {
        const size_t upTo = std::min<size_t>(change.line, m_lines.size());
        for (; copied < upTo; ++copied) emit(m_lines[copied]);
        for (const std::vector<TokenPtr>& tokens : change.inserted) newLine(tokens);
        if (change.line < m_lines.size() && copied == change.line) {
            Line& line = m_lines[copied++];
            if (!change.removed) {
                emit(line);
                continue;
            }
            for (uint32_t at = 0; at < line.count; ++at) m_entries[line.begin + at].token.reset();
            for (uint32_t at = 0; at < line.kept; ++at) carried.push_back(std::move(m_kept[line.keptBegin + at]));
            m_size -= line.count;
            m_unused += line.capacity;
            m_keptUnused += line.kept;
        }
    }
    for (; copied < m_lines.size(); ++copied) emit(m_lines[copied]);
    if (!carried.empty()) {
        lines.push_back(Line{uint32_t(m_entries.size()), 0, 0, 0, 0});
        storeKept(lines.back(), std::move(carried));
    }
    m_lines.assign(std::move(lines));
    compactIfSparse();
}

}  // namespace compiler
