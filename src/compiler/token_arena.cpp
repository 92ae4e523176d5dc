#include "compiler/token_arena.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "support/memory_release.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace compiler {

namespace {

// The first chunk suits a short file; each next one doubles up to the largest, so a large file
// takes a few dozen chunks and a small one wastes little.
constexpr size_t kFirstChunkBytes = size_t{16} << 10;
constexpr size_t kLargestChunkBytes = size_t{256} << 10;
// The sizes from the first to the largest: the only ones the store keeps.
constexpr size_t kChunkSizes = 5;
static_assert(kFirstChunkBytes << (kChunkSizes - 1) == kLargestChunkBytes);

// The index of a chunk size the store keeps, or kChunkSizes for another (a chunk made for one
// block larger than the largest size).
size_t sizeIndex(size_t bytes) {
    size_t index = 0;
    while (index < kChunkSizes && kFirstChunkBytes << index != bytes) ++index;
    return index;
}

void poison(void* block, size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void unpoison(void* block, size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

// The freed chunks kept while a ChunkReuse is open, by size. A stored chunk stays poisoned for
// the address sanitizer until an arena takes it again.
struct ChunkStore {
    std::mutex mutex;
    size_t openReuses = 0;
    size_t bytes = 0;
    std::array<std::vector<void*>, kChunkSizes> free;

    // A stored chunk of `chunkBytes`, or null.
    void* take(size_t chunkBytes) {
        const size_t index = sizeIndex(chunkBytes);
        if (index == kChunkSizes) return nullptr;
        std::lock_guard<std::mutex> lock(mutex);
        if (free[index].empty()) return nullptr;
        void* chunk = free[index].back();
        free[index].pop_back();
        bytes -= chunkBytes;
        unpoison(chunk, chunkBytes);
        return chunk;
    }
    // False when no reuse is open, the store keeps no chunks of that size or has no room left.
    bool keep(void* chunk, size_t chunkBytes) noexcept {
        const size_t index = sizeIndex(chunkBytes);
        if (index == kChunkSizes) return false;
        std::lock_guard<std::mutex> lock(mutex);
        if (openReuses == 0) return false;
        try {
            free[index].push_back(chunk);
        } catch (const std::bad_alloc&) {
            return false;
        }
        bytes += chunkBytes;
        poison(chunk, chunkBytes);
        return true;
    }
};

// Never destroyed: tokens that static objects hold may go after the statics of this file.
ChunkStore& chunkStore() {
    static ChunkStore* const store = new ChunkStore();
    return *store;
}

}  // namespace

TokenArena::ChunkReuse::ChunkReuse() {
    ChunkStore& store = chunkStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    ++store.openReuses;
}

TokenArena::ChunkReuse::~ChunkReuse() {
    ChunkStore& store = chunkStore();
    std::array<std::vector<void*>, kChunkSizes> left;
    {
        std::lock_guard<std::mutex> lock(store.mutex);
        if (--store.openReuses != 0) return;
        left.swap(store.free);
        store.bytes = 0;
    }
    for (size_t index = 0; index < kChunkSizes; ++index) {
        for (void* chunk : left[index]) {
            unpoison(chunk, kFirstChunkBytes << index);
            ::operator delete(chunk);
        }
    }
}

size_t TokenArena::storedChunkBytes() {
    ChunkStore& store = chunkStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.bytes;
}

struct TokenArena::Chunk {
    Chunk* previous;
    size_t bytes;
};

TokenArena::Handle::Handle() : m_arena(new TokenArena()) {}

TokenArena::Handle::~Handle() {
    m_arena->discardSpareTail();
    m_arena->release();
}

void TokenArena::discardSpareTail() noexcept {
    if (m_next) support::discardUnusedPages(m_next, m_end);
}

void TokenArena::giveBack(void* block, size_t bytes) noexcept {
    // A token used after its last owner let go reads poisoned memory, as it would a freed block.
    poison(block, bytes);
    release();
}

TokenArena::~TokenArena() {
    ChunkStore& store = chunkStore();
    while (m_chunks) {
        unpoison(m_chunks, m_chunks->bytes);
        Chunk* const previous = m_chunks->previous;
        // Unsized: not every compiler enables sized deallocation by default.
        if (!store.keep(m_chunks, m_chunks->bytes)) ::operator delete(static_cast<void*>(m_chunks));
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
        void* stored = chunkStore().take(chunkBytes);
        auto* chunk = static_cast<Chunk*>(stored ? stored : ::operator new(chunkBytes));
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
