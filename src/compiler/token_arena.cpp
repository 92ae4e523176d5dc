#include "compiler/token_arena.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <vector>

#include "compiler/compiler_errors.h"
#include "support/memory_release.h"
#include "support/threadpool_manager.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace compiler {

namespace {

// The first chunk suits a short file; each next one doubles up to the largest, so a large file
// takes a few dozen chunks and a small one wastes little. A parse that knows its text's size
// starts a very small file in a smaller chunk, sized to what its tokens take: the pages of the
// first chunk's spare tail would otherwise go back to the system after every such file, one
// call each, which stops every thread of the process for a moment.
constexpr size_t kSmallestChunkBytes = size_t{4} << 10;
constexpr size_t kFirstChunkBytes = size_t{16} << 10;
constexpr size_t kLargestChunkBytes = size_t{256} << 10;
// The sizes from the smallest to the largest: the only ones the store keeps.
constexpr size_t kChunkSizes = 7;
static_assert(kSmallestChunkBytes << (kChunkSizes - 1) == kLargestChunkBytes);
// What the passes' tokens take, about, in a file of a few lines: some for the file itself and
// some for each byte of text (each lexeme is tokenized once and packed twice, each token with its
// control block).
constexpr size_t kTokenBytesPerFile = size_t{2} << 10;
constexpr size_t kTokenBytesPerTextByte = 80;

size_t firstChunkFor(size_t textBytes) {
    const size_t wanted = kTokenBytesPerFile + std::min(textBytes, kFirstChunkBytes) * kTokenBytesPerTextByte;
    size_t bytes = kSmallestChunkBytes;
    while (bytes < kFirstChunkBytes && bytes < wanted) bytes *= 2;
    return bytes;
}

// The index of a chunk size the store keeps, or kChunkSizes for another (a chunk made for one
// block larger than the largest size).
size_t sizeIndex(size_t bytes) {
    size_t index = 0;
    while (index < kChunkSizes && kSmallestChunkBytes << index != bytes) ++index;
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

// The bytes of the chunks of every arena alive.
std::atomic<size_t> g_liveChunkBytes{0};

// The share of the chunks alive when a supply opens that a parse may take from the heap while the
// free has stored none of the size it needs: the parse starts with the start file, whose includes
// start the other files' tasks, so a parse that waited for its very first chunk would wait for
// all the free does before the first tree (the model, the links, the bodies).
constexpr size_t kFreshShare = 16;

// How often an arena that waits for a freed chunk looks whether the pool's work is to stop: the
// free it waits for may take long, and the stop comes from no one who knows of the wait.
constexpr std::chrono::milliseconds kStopRecheck(20);

// The freed chunks kept while a ChunkReuse is open, by size. A stored chunk stays poisoned for
// the address sanitizer until an arena takes it again.
struct ChunkStore {
    std::mutex mutex;
    // By size: a chunk was stored, or the last reuse or supply closed; the arenas that wait.
    std::array<std::condition_variable, kChunkSizes> changed;
    std::array<size_t, kChunkSizes> waiting{};
    size_t openReuses = 0;
    size_t openSupplies = 0;
    // While a supply is open: the bytes the heap may still give arenas that find no stored chunk.
    size_t freshLeft = 0;
    size_t bytes = 0;
    std::array<std::vector<void*>, kChunkSizes> free;

    // A stored chunk of `chunkBytes`, or null for one from the heap. While a supply is open and
    // the parse has used up its share of the heap, waits for one to be stored; throws
    // ParseStopped when the pool's work is to stop meanwhile.
    void* take(size_t chunkBytes) {
        const size_t index = sizeIndex(chunkBytes);
        if (index == kChunkSizes) return nullptr;
        std::unique_lock<std::mutex> lock(mutex);
        while (free[index].empty()) {
            if (openReuses == 0 || openSupplies == 0) return nullptr;
            if (freshLeft >= chunkBytes) {
                freshLeft -= chunkBytes;
                return nullptr;
            }
            if (support::ThreadPoolManager::stopRequested()) throw ParseStopped();
            ++waiting[index];
            changed[index].wait_for(lock, kStopRecheck);
            --waiting[index];
        }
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
        if (waiting[index] != 0) changed[index].notify_one();
        return true;
    }
    // With the lock held: an open count goes down, and the waiting arenas hear of it when none is
    // left open.
    void close(size_t& open) {
        if (--open != 0) return;
        for (size_t index = 0; index < kChunkSizes; ++index) {
            if (waiting[index] != 0) changed[index].notify_all();
        }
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
        store.close(store.openReuses);
        if (store.openReuses != 0) return;
        left.swap(store.free);
        store.bytes = 0;
    }
    // Their pages go back to the system at once: they held tokens, so they are resident, and the
    // allocator would keep them for the thread that made them.
    for (size_t index = 0; index < kChunkSizes; ++index) {
        const size_t chunkBytes = kSmallestChunkBytes << index;
        for (void* chunk : left[index]) {
            unpoison(chunk, chunkBytes);
            support::discardUnusedPages(chunk, static_cast<char*>(chunk) + chunkBytes);
            ::operator delete(chunk);
        }
    }
}

TokenArena::ChunkSupply::ChunkSupply() {
    ChunkStore& store = chunkStore();
    const size_t share = g_liveChunkBytes.load(std::memory_order_relaxed) / kFreshShare;
    std::lock_guard<std::mutex> lock(store.mutex);
    if (store.openSupplies++ == 0) store.freshLeft = 0;
    store.freshLeft += share;
}

TokenArena::ChunkSupply::~ChunkSupply() {
    ChunkStore& store = chunkStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.close(store.openSupplies);
}

size_t TokenArena::liveChunkBytes() { return g_liveChunkBytes.load(std::memory_order_relaxed); }

size_t TokenArena::storedChunkBytes() {
    ChunkStore& store = chunkStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.bytes;
}

struct TokenArena::Chunk {
    Chunk* previous;
    size_t bytes;
};

TokenArena::Handle::Handle() : m_arena(new TokenArena(kFirstChunkBytes)) {}

TokenArena::Handle::Handle(size_t textBytes) : m_arena(new TokenArena(firstChunkFor(textBytes))) {}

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
    g_liveChunkBytes.fetch_sub(m_chunkBytes, std::memory_order_relaxed);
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
        // A new chunk comes every thousand tokens or so: often enough for a parse to notice at
        // once that nothing will read its tree, seldom enough to cost nothing.
        if (support::ThreadPoolManager::stopRequested()) throw ParseStopped();
        const size_t following = m_chunks ? std::min(m_chunks->bytes * 2, kLargestChunkBytes) : m_firstChunkBytes;
        const size_t chunkBytes = std::max(following, sizeof(Chunk) + alignment + bytes);
        void* stored = chunkStore().take(chunkBytes);
        auto* chunk = static_cast<Chunk*>(stored ? stored : ::operator new(chunkBytes));
        chunk->previous = m_chunks;
        chunk->bytes = chunkBytes;
        m_chunks = chunk;
        m_chunkBytes += chunkBytes;
        g_liveChunkBytes.fetch_add(chunkBytes, std::memory_order_relaxed);
        m_end = reinterpret_cast<char*>(chunk) + chunkBytes;
        at = alignedUp(reinterpret_cast<char*>(chunk + 1));
    }
    m_next = at + bytes;
    m_carved += bytes;
    m_references.fetch_add(1, std::memory_order_relaxed);
    return at;
}

void keepStoppedTrees(std::vector<TokenPtr> trees) {
    support::ThreadPoolManager* const pool = support::ThreadPoolManager::instance();
    if (!pool) return;
    try {
        pool->keepUntilShutdown(std::make_shared<std::vector<TokenPtr>>(std::move(trees)));
    } catch (const std::bad_alloc&) {
        // The trees go with this frame.
    }
}

}  // namespace compiler
