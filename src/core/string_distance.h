// Edit distance between texts, for "did you mean" suggestions, and the search of a set of names
// for those nearest to a wanted one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core::string {

// The number of single-byte insertions, deletions and substitutions (and swaps of two adjacent
// bytes past the first two positions) that turn one byte string into the other. Case-sensitive:
// callers fold case first when they want it ignored.
uint64_t levenshteinDistance(const std::string& a, const std::string& b);

// The same distance when it is at most `bound`, else bound + 1: only the cells of the table that
// can stay within the bound are computed, and the computation stops at the first row whose cells
// all exceed it.
uint64_t levenshteinDistanceWithin(std::string_view a, std::string_view b, uint64_t bound);

// A set of names filed in a tree of their bytes, searched for the names nearest to a wanted one
// by levenshteinDistance without measuring every name: a branch is left as soon as each of its
// prefixes is too far from every prefix of the wanted name, or its names' lengths are, or the
// wanted name holds too many bytes that none of its names has (each costs an edit). Every added
// name is an entry, numbered in the order of the additions; a name added twice has two.
class NearNames {
public:
    NearNames();

    // Files `name` as the next entry and returns its number.
    uint32_t add(std::string_view name);
    void clear();
    size_t size() const { return m_names.size(); }
    const std::string& name(uint32_t entry) const { return m_names[entry]; }

    struct Nearest {
        uint64_t distance = 0;
        std::vector<uint32_t> entries;  // ascending
    };
    // The entries that `accept` takes (every entry without it) whose names are at the smallest
    // distance from `wanted` among those entries, when that distance is at most `bound`; no entry
    // otherwise. The result is that of measuring every accepted entry's name with
    // levenshteinDistance; `accept` is asked only about entries within the bound.
    Nearest nearest(std::string_view wanted, uint64_t bound,
                    const std::function<bool(uint32_t)>& accept = {}) const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Node {
        uint32_t firstChild = kNone;
        uint32_t nextSibling = kNone;
        // The last entry of the name that ends here; the others before it through m_earlierEntry.
        uint32_t lastEntry = kNone;
        // The lengths of the names that end here or below, and the classes of their bytes (one
        // bit per class, see byteClass).
        uint32_t minLength = UINT32_MAX;
        uint32_t maxLength = 0;
        uint64_t classes = 0;
        unsigned char byte = 0;
    };
    std::vector<Node> m_nodes;  // the root first
    std::vector<std::string> m_names;
    std::vector<uint32_t> m_earlierEntry;
};

}  // namespace core::string
