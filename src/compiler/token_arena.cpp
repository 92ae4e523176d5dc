#include "compiler/token_arena.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace compiler {

namespace {

// The first chunk suits a short file; each next one doubles up to the largest, so a large file
// takes a few dozen chunks and a small one wastes little.
constexpr size_t kFirstChunkBytes = size_t{16} << 10;
constexpr size_t kLargestChunkBytes = size_t{256} << 10;

}  // namespace

struct TokenArena::Chunk {
    Chunk* previous;
    size_t bytes;
};

TokenArena::Handle::Handle() : m_arena(new TokenArena()) {}

void TokenArena::giveBack(void* block, size_t bytes) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    // A token used after its last owner let go reads poisoned memory, as it would a freed block.
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
    release();
}

TokenArena::~TokenArena() {
    while (m_chunks) {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(m_chunks, m_chunks->bytes);
#endif
        Chunk* const previous = m_chunks->previous;
        // Unsized: not every compiler enables sized deallocation by default.
        ::operator delete(static_cast<void*>(m_chunks));
        m_chunks = previous;
    }
}

void* TokenArena::carve(size_t bytes, size_t alignment) {
    const auto alignedUp = [alignment](char* at) {
        const auto address = reinterpret_cast<uintptr_t>(at);
        return reinterpret_cast<char*>((address + alignment - 1) & ~(uintptr_t(alignment) - 1));
    };
    char* at = m_next ? alignedUp(m_next) : nullptr;
    if (!at || at + bytes > m_end) {
        const size_t following = m_chunks ? std::min(m_chunks->bytes * 2, kLargestChunkBytes) : kFirstChunkBytes;
        const size_t chunkBytes = std::max(following, sizeof(Chunk) + alignment + bytes);
        auto* chunk = static_cast<Chunk*>(::operator new(chunkBytes));
        chunk->previous = m_chunks;
        chunk->bytes = chunkBytes;
        m_chunks = chunk;
        m_chunkBytes += chunkBytes;
        m_end = reinterpret_cast<char*>(chunk) + chunkBytes;
        at = alignedUp(reinterpret_cast<char*>(chunk + 1));
    }
    m_next = at + bytes;
    m_carved += bytes;
    m_references.fetch_add(1, std::memory_order_relaxed);
    return at;
}

}  // namespace compiler
