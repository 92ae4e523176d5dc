// compiler::SourceBudget: how much source one analysis takes in, so that the server stays within
// the memory that the option "memory-budget" gives it. An analysis holds a few hundred bytes for
// every byte of source it analyses (tokens, position tables, the model, checked bodies, editor
// links), so the memory is bounded by bounding the source: the files are charged one by one in a
// fixed order, and a file that does not fit beside those taken before it is not analysed, while
// a later one that does fit still is.
#pragma once

#include <cstdint>

namespace compiler {

class SourceBudget {
public:
    // The resident memory per byte of analysed source, measured on generated projects
    // (bench/memory_per_source.py) as the peak of the resident set over the first analysis and
    // two reparses after edits, less that of the idle server: 157 to 160 bytes for classes with
    // properties, constants and method bodies, 173 to 181 for four-line methods (8 to 12 MB of
    // source; 183 on 1 to 2.4 MB beside an idle server of 64 MiB). The figure takes the larger
    // with a margin, so that the default budget cuts such projects where the memory nears it;
    // method bodies of nothing but arithmetic on short names, the densest code measured, take
    // 317, and a project of them may pass the budget by more than half.
    static constexpr uint64_t kMemoryPerSourceByte = 200;
    // The server with no project: the type library, the standard library text, the threads'
    // stacks and the allocators' own pages (35 MiB measured, with room for a small project's).
    static constexpr uint64_t kServerMemory = uint64_t(64) << 20;

    // The bytes of source that `memoryMiB` MiB of memory leave for the analysis: none when the
    // server alone takes them.
    static uint64_t sourceBytesFor(uint64_t memoryMiB);

    explicit SourceBudget(uint64_t sourceBytes) : m_limit(sourceBytes) {}

    // Whether a file of `size` bytes is analysed, charged when it is: when it fits beside the
    // files analysed before it. One that does not fit takes nothing, and a smaller file after it
    // may still fit.
    bool admit(uint64_t size);
    uint64_t limit() const { return m_limit; }
    uint64_t used() const { return m_used; }

private:
    uint64_t m_limit;
    uint64_t m_used = 0;
};

}  // namespace compiler
