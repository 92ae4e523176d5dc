// Edit distance over bytes with a full (n+1) x (m+1) table; the same distance within a bound over
// a band of the table; the search of a tree of names, one row of the table per byte of a prefix.
#include "core/string_distance.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace core::string {

uint64_t levenshteinDistance(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    const size_t m = b.size();
    if (n == 0) return m;
    if (m == 0) return n;
    const size_t width = m + 1;
    std::vector<uint64_t> d((n + 1) * width);
    const auto at = [&](size_t i, size_t j) -> uint64_t& { return d[i * width + j]; };
    for (size_t i = 0; i <= n; ++i) at(i, 0) = i;
    for (size_t j = 0; j <= m; ++j) at(0, j) = j;
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            uint64_t best = at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1);
            best = std::min({best, at(i, j - 1) + 1, at(i - 1, j) + 1});
            // A swap of two adjacent bytes counts as one step, but only from the third position
            // on: suggestions rank names by this exact measure, so it is kept as it has always been.
            if (i >= 3 && j >= 3) {
                best = std::min(best, at(i - 2, j - 2) + 1 + (a[i - 2] != b[j - 1]) + (a[i - 1] != b[j - 2]));
            }
            at(i, j) = best;
        }
    }
    return at(n, m);
}

namespace {

// Stands for every cell beyond the bound; small enough that a few steps added to it stay below
// the largest value.
constexpr uint32_t kFar = UINT32_MAX / 4;

// Fills row k (k >= 1) of the table between a text whose first k bytes are `text` and `wanted`
// (width wanted.size() + 2) from the two rows above it, the cells within `bound` of the diagonal
// only: a cell further away exceeds the bound, since the distance of two texts is at least the
// difference of their lengths. The cells on either side of the band are set beyond the bound for
// the next row; the row's least cell is returned. A cell within the bound is exact (every cell on
// a path to it is within the bound, hence in the band), one beyond it stays beyond it, even when
// the rows above were filled for a larger bound. The table is symmetric in its two texts.
uint32_t fillRow(uint32_t* row, const uint32_t* above, const uint32_t* twoAbove, const char* text, uint32_t k,
                 std::string_view wanted, uint32_t bound) {
    const uint32_t m = static_cast<uint32_t>(wanted.size());
    const uint32_t low = k > bound ? k - bound : 0;
    const uint32_t high = static_cast<uint32_t>(std::min<uint64_t>(m, uint64_t{k} + bound));
    if (low > high) return kFar;
    uint32_t least = kFar;
    uint32_t j = low;
    if (low == 0) {
        row[0] = k;
        least = k;
        j = 1;
    } else {
        row[low - 1] = kFar;
    }
    const char byte = text[k - 1];
    for (; j <= high; ++j) {
        uint32_t cell = above[j - 1] + (byte == wanted[j - 1] ? 0 : 1);
        cell = std::min({cell, row[j - 1] + 1, above[j] + 1});
        if (k >= 3 && j >= 3) {
            cell = std::min(cell, twoAbove[j - 2] + 1 + (text[k - 2] != wanted[j - 1]) + (byte != wanted[j - 2]));
        }
        cell = std::min(cell, kFar);
        row[j] = cell;
        least = std::min(least, cell);
    }
    row[high + 1] = kFar;
    return least;
}

// One of 64 classes of bytes, each letter case and digit a class of its own: a byte whose class
// none of a set of names has is in none of them.
uint32_t byteClass(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a');
    if (c >= 'A' && c <= 'Z') return 26 + static_cast<uint32_t>(c - 'A');
    if (c >= '0' && c <= '9') return 52 + static_cast<uint32_t>(c - '0');
    return c == '_' ? 62 : 63;
}

uint64_t classesOf(std::string_view text) {
    uint64_t classes = 0;
    for (const char c : text) classes |= uint64_t{1} << byteClass(c);
    return classes;
}

// Row 0 of the table: j at column j, and the cell past the last column beyond any bound.
void fillFirstRow(uint32_t* row, size_t columns) {
    for (size_t j = 0; j < columns; ++j) row[j] = static_cast<uint32_t>(j);
    row[columns] = kFar;
}

}  // namespace

uint64_t levenshteinDistanceWithin(std::string_view a, std::string_view b, uint64_t bound) {
    const size_t n = a.size();
    const size_t m = b.size();
    // No distance exceeds the longer length: a larger bound changes nothing.
    const uint32_t within = static_cast<uint32_t>(std::min<uint64_t>(bound, std::max(n, m)));
    const uint64_t beyond = uint64_t{within} + 1;
    if ((n > m ? n - m : m - n) > within) return beyond;
    if (n == 0) return m;
    if (m == 0) return n;
    const size_t width = m + 2;
    thread_local std::vector<uint32_t> scratch;
    if (scratch.size() < 3 * width) scratch.resize(3 * width);
    uint32_t* rows[3] = {scratch.data(), scratch.data() + width, scratch.data() + 2 * width};
    fillFirstRow(rows[0], m + 1);
    for (uint32_t k = 1; k <= n; ++k) {
        const uint32_t least = fillRow(rows[k % 3], rows[(k - 1) % 3], rows[(k + 1) % 3], a.data(), k, b, within);
        if (least > within) return beyond;
    }
    const uint32_t distance = rows[n % 3][m];
    return distance <= within ? distance : beyond;
}

NearNames::NearNames() : m_nodes(1) {}

uint32_t NearNames::add(std::string_view name) {
    const auto entry = static_cast<uint32_t>(m_names.size());
    const auto length = static_cast<uint32_t>(name.size());
    const uint64_t classes = classesOf(name);
    const auto widen = [this, length, classes](uint32_t at) {
        Node& node = m_nodes[at];
        node.minLength = std::min(node.minLength, length);
        node.maxLength = std::max(node.maxLength, length);
        node.classes |= classes;
    };
    uint32_t at = 0;
    widen(at);
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        uint32_t child = m_nodes[at].firstChild;
        while (child != kNone && m_nodes[child].byte != byte) child = m_nodes[child].nextSibling;
        if (child == kNone) {
            child = static_cast<uint32_t>(m_nodes.size());
            Node made;
            made.byte = byte;
            made.nextSibling = m_nodes[at].firstChild;
            m_nodes.push_back(made);
            m_nodes[at].firstChild = child;
        }
        at = child;
        widen(at);
    }
    m_names.emplace_back(name);
    m_earlierEntry.push_back(m_nodes[at].lastEntry);
    m_nodes[at].lastEntry = entry;
    return entry;
}

void NearNames::clear() {
    m_nodes.assign(1, Node());
    m_names.clear();
    m_earlierEntry.clear();
}

NearNames::Nearest NearNames::nearest(std::string_view wanted, uint64_t bound,
                                      const std::function<bool(uint32_t)>& accept) const {
    Nearest result;
    if (m_names.empty()) return result;
    const auto m = static_cast<uint32_t>(wanted.size());
    // The best distance so far: names further away cannot be the nearest. No distance exceeds the
    // longer of the two lengths, so a larger bound changes nothing.
    auto best = static_cast<uint32_t>(std::min<uint64_t>(bound, std::max(m, m_nodes[0].maxLength)));
    // Every byte of the wanted name that a name lacks is deleted or replaced, one edit each.
    std::array<uint32_t, 64> wantedBytes{};
    for (const char c : wanted) ++wantedBytes[byteClass(c)];
    const uint64_t wantedClasses = classesOf(wanted);
    const auto lacking = [&](uint64_t classes) {
        uint64_t count = 0;
        for (uint64_t absent = wantedClasses & ~classes; absent != 0; absent &= absent - 1) {
            count += wantedBytes[static_cast<size_t>(std::countr_zero(absent))];
        }
        return count;
    };
    const auto outOfReach = [&](const Node& node) {
        return node.minLength > uint64_t{m} + best || uint64_t{node.maxLength} + best < m ||
               lacking(node.classes) > best;
    };
    if (outOfReach(m_nodes[0])) return result;

    std::vector<std::pair<uint32_t, uint32_t>> found;  // distance, entry
    const auto take = [&](const Node& node, uint32_t distance) {
        if (node.lastEntry == kNone || distance > best) return;
        bool taken = false;
        for (uint32_t entry = node.lastEntry; entry != kNone; entry = m_earlierEntry[entry]) {
            if (accept && !accept(entry)) continue;
            found.emplace_back(distance, entry);
            taken = true;
        }
        if (taken) best = distance;
    };

    // One row per depth of the walk: the rows of a node's ancestors stay while its own is filled.
    const size_t width = size_t{m} + 2;
    std::vector<uint32_t> rows(width);
    fillFirstRow(rows.data(), m + 1);
    std::string path;  // the bytes from the root to the node being filled
    take(m_nodes[0], m);

    // The walk goes first down the child that continues the wanted name, so that near names are
    // met early and the best distance shrinks before the other branches are looked at.
    struct Frame {
        uint32_t preferred;
        uint32_t next;
        bool preferredDone;
    };
    std::vector<Frame> stack;
    const auto open = [&](uint32_t at) {
        const size_t depth = stack.size();
        Frame frame{kNone, m_nodes[at].firstChild, false};
        if (depth < m) {
            const auto wantedByte = static_cast<unsigned char>(wanted[depth]);
            for (uint32_t child = frame.next; child != kNone; child = m_nodes[child].nextSibling) {
                if (m_nodes[child].byte == wantedByte) {
                    frame.preferred = child;
                    break;
                }
            }
        }
        stack.push_back(frame);
    };
    open(0);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        uint32_t child = kNone;
        if (!frame.preferredDone) {
            frame.preferredDone = true;
            child = frame.preferred;
            if (child == kNone) continue;
        } else {
            if (frame.next != kNone && frame.next == frame.preferred) frame.next = m_nodes[frame.next].nextSibling;
            if (frame.next == kNone) {
                stack.pop_back();
                continue;
            }
            child = frame.next;
            frame.next = m_nodes[child].nextSibling;
        }
        const Node& node = m_nodes[child];
        if (outOfReach(node)) continue;
        const auto k = static_cast<uint32_t>(stack.size());
        path.resize(k);
        path[k - 1] = static_cast<char>(node.byte);
        if (rows.size() < (size_t{k} + 1) * width) rows.resize((size_t{k} + 1) * width);
        uint32_t* row = rows.data() + size_t{k} * width;
        const uint32_t* above = row - width;
        const uint32_t* twoAbove = k >= 2 ? above - width : above;
        if (fillRow(row, above, twoAbove, path.data(), k, wanted, best) > best) continue;
        // The last column is filled when it lies within the bound of the diagonal.
        if (uint64_t{k} + best >= m) take(node, row[m]);
        if (node.firstChild != kNone) open(child);
    }

    for (const auto& [distance, entry] : found) {
        if (distance == best) result.entries.push_back(entry);
    }
    std::sort(result.entries.begin(), result.entries.end());
    result.distance = best;
    return result;
}

}  // namespace core::string
