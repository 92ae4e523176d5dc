// compiler::SourceBudget: the source an analysis may take in, and the files charged to it in turn.
#include "compiler/server/analysis/source_budget.h"

namespace compiler {

uint64_t SourceBudget::sourceBytesFor(uint64_t memoryMiB) {
    const uint64_t memory = memoryMiB << 20;
    return memory <= kServerMemory ? 0 : (memory - kServerMemory) / kMemoryPerSourceByte;
}

bool SourceBudget::admit(uint64_t size) {
    if (size > m_limit - m_used) return false;
    m_used += size;
    return true;
}

}  // namespace compiler
