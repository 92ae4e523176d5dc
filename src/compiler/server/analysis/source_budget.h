// compiler::SourceBudget: how much source one analysis takes in, so that the server stays within
// the memory that the option "memory-budget" gives it. An analysis holds a few hundred bytes for
// every byte of source it analyses (tokens, position tables, the model, checked bodies, editor
// links), so the memory is bounded by bounding the source: the files are charged one by one in a
// fixed order, and once one does not fit, neither it nor any file after it is analysed.
#pragma once

#include <cstdint>

namespace compiler {

class SourceBudget {
public:
    // The resident memory per byte of analysed source, measured on generated projects as the peak
    // of the resident set over the first analysis and three reparses after edits, less that of the
    // idle server: 115 to 130 bytes for classes with properties, constants and method bodies, 165
    // for short methods alone, 270 for method bodies of nothing but arithmetic on short names, the
    // densest code measured. The budget takes the densest, so that it holds whatever the code.
    static constexpr uint64_t kMemoryPerSourceByte = 272;
    // The server with no project: the type library, the standard library text, the threads'
    // stacks and the allocators' own pages (35 MiB measured, with room for a small project's).
    static constexpr uint64_t kServerMemory = uint64_t(64) << 20;

    // The bytes of source that `memoryMiB` MiB of memory leave for the analysis: none when the
    // server alone takes them.
    static uint64_t sourceBytesFor(uint64_t memoryMiB);

    explicit SourceBudget(uint64_t sourceBytes) : m_limit(sourceBytes) {}

    // Whether a file of `size` bytes is analysed, charged when it is: while it fits beside the
    // files analysed before it. Once one does not fit, the budget is spent and no later file is
    // analysed, however small.
    bool admit(uint64_t size);
    uint64_t limit() const { return m_limit; }
    uint64_t used() const { return m_used; }
    bool spent() const { return m_spent; }

private:
    uint64_t m_limit;
    uint64_t m_used = 0;
    bool m_spent = false;
};

}  // namespace compiler
