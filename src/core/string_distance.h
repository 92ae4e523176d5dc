// Edit distance between texts, for "did you mean" suggestions.
#pragma once

#include <cstdint>
#include <string>

namespace core::string {

// The number of single-byte insertions, deletions and substitutions (and swaps of two adjacent
// bytes past the first two positions) that turn one byte string into the other. Case-sensitive:
// callers fold case first when they want it ignored.
uint64_t levenshteinDistance(const std::string& a, const std::string& b);

}  // namespace core::string
