// Edit distance over bytes with a full (n+1) x (m+1) table.
#include "core/string_distance.h"

#include <algorithm>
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

}  // namespace core::string
