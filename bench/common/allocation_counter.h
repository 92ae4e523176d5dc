// Counts the allocations made through operator new on this process while a scope is open, and
// the heap bytes they hold, so that a benchmark can report memory beside time. The counting
// operators are linked into the benchmark program only; with no scope open they cost one
// relaxed load per call.
#pragma once

#include <cstdint>

namespace bench {

struct AllocationCounts {
    uint64_t allocations = 0;  // operator new calls since the scope opened
    int64_t liveBytes = 0;     // bytes allocated minus bytes released since then (usable sizes)
};

class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    // What the scope has seen so far.
    AllocationCounts counts() const;
};

}  // namespace bench
