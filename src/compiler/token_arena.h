// compiler::TokenArena: the memory of one parse's tokens. The tokenizer and the packer passes
// make a file's tokens together, and the tree lets go of them together, so each token with its
// shared-pointer control block is carved from a few large chunks instead of taking a heap block
// of its own. Every carved block counts as a reference to the arena: a token that outlives its
// tree (a provider's, a link table's) keeps the chunks alive, and the last one to go frees them.
// While a ChunkReuse is open, freed chunks wait in a store of the process for the arenas made
// next, on whatever thread; while a ChunkSupply is open too, an arena waits for a freed chunk
// rather than ask the heap. When its parse is over, the arena hands the pages after its last
// token back to the system.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "compiler/token.h"

namespace compiler {

class TokenArena {
public:
    TokenArena(const TokenArena&) = delete;
    TokenArena& operator=(const TokenArena&) = delete;

    // A block of `bytes` aligned to `alignment` (a power of two). Only the thread of the parse
    // carves blocks; any thread may give them back. Where it needs a new chunk it throws
    // ParseStopped once the pool's work is to stop (support::ThreadPoolManager::requestStop), so
    // a parse that nobody will read ends within a chunk of tokens.
    void* carve(size_t bytes, size_t alignment);
    // A block given back. Its memory stays until the arena is freed as a whole.
    void giveBack(void* block, size_t bytes) noexcept;

    // The bytes carved so far and the bytes of the chunks they came from.
    size_t carvedBytes() const { return m_carved; }
    size_t chunkBytes() const { return m_chunkBytes; }

    // Opened by a reparse from the free of the old trees to the end of the new parse: meanwhile
    // the chunks of every arena that is freed go to a store of the process, and a new arena
    // takes a chunk of the size it needs from there before it asks the heap. The allocator keeps
    // each thread's memory apart (a block freed by another thread only serves the thread that
    // made it), and the files are parsed on other pool threads than last time, so without the
    // store the parse takes fresh pages while the old trees' pages wait for their owners. The
    // last one to close gives what is left in the store back to the heap, and the pages to the
    // system. Any thread.
    class ChunkReuse {
    public:
        ChunkReuse();
        ~ChunkReuse();
        ChunkReuse(const ChunkReuse&) = delete;
        ChunkReuse& operator=(const ChunkReuse&) = delete;
    };
    // Opened, beside a ChunkReuse, by whoever frees old trees while a parse runs: from before the
    // parse starts to the end of the free, an arena that finds no stored chunk of the size it
    // needs takes one from the heap only within a small share of the chunks alive at the opening
    // (the old trees'), and beyond it waits until the free stores one, so that the parse takes
    // the old trees' chunks as they are freed and the process holds both parses' tokens only within
    // that share.
    // When the last one closes, the waiting arenas go to the heap. A free never waits for a
    // parse, so the wait ends. Any thread.
    class ChunkSupply {
    public:
        ChunkSupply();
        ~ChunkSupply();
        ChunkSupply(const ChunkSupply&) = delete;
        ChunkSupply& operator=(const ChunkSupply&) = delete;
    };
    // The bytes of the chunks that wait in the store, and of those that live arenas hold.
    static size_t storedChunkBytes();
    static size_t liveChunkBytes();

    // Holds the arena for the code that makes tokens in it; tokens made there hold it on.
    class Handle {
    public:
        Handle();
        // For the tokens of a text of `textBytes`: a very small one starts in a smaller chunk.
        explicit Handle(size_t textBytes);
        // The parse is over: nothing carves in the arena any more.
        ~Handle();
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        TokenArena* get() const { return m_arena; }

    private:
        TokenArena* m_arena;
    };

private:
    struct Chunk;
    explicit TokenArena(size_t firstChunkBytes) : m_firstChunkBytes(firstChunkBytes) {}
    ~TokenArena();
    // The pages after the last carved block go back to the system: no block is carved there any
    // more, and a chunk that was used before (one the store handed out, or heap memory of
    // earlier data) would otherwise stay resident to its end.
    void discardSpareTail() noexcept;
    void release() noexcept {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    std::atomic<uint64_t> m_references{1};
    Chunk* m_chunks = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    size_t m_carved = 0;
    size_t m_chunkBytes = 0;
    size_t m_firstChunkBytes;
};

// The allocator that std::allocate_shared stores in a token's control block: one pointer, no
// reference count of its own (the carved block is the reference).
template <typename T>
class TokenArenaAllocator {
public:
    using value_type = T;

    explicit TokenArenaAllocator(TokenArena* arena) noexcept : m_arena(arena) {}
    template <typename U>
    TokenArenaAllocator(const TokenArenaAllocator<U>& other) noexcept : m_arena(other.arena()) {}

    T* allocate(size_t count) { return static_cast<T*>(m_arena->carve(count * sizeof(T), alignof(T))); }
    void deallocate(T* block, size_t count) noexcept { m_arena->giveBack(block, count * sizeof(T)); }

    TokenArena* arena() const noexcept { return m_arena; }
    template <typename U>
    bool operator==(const TokenArenaAllocator<U>& other) const noexcept {
        return m_arena == other.arena();
    }

private:
    TokenArena* m_arena;
};

// The trees that a parse which stops (ParseStopped) still holds go to the pool, which lets go of
// them when it goes (ThreadPoolManager::keepUntilShutdown): nothing will read them, and their free
// (a few hundred milliseconds for a large file, seconds on a loaded machine) would hold the stop
// back and then the end of the process. Without a pool they go here.
void keepStoppedTrees(std::vector<TokenPtr> trees);

// A new token in `arena`, or on the heap without one.
template <typename... Args>
TokenPtr makeToken(TokenArena* arena, Args&&... args) {
    if (!arena) return std::make_shared<Token>(std::forward<Args>(args)...);
    return std::allocate_shared<Token>(TokenArenaAllocator<Token>(arena), std::forward<Args>(args)...);
}

}  // namespace compiler
