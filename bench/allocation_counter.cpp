// The counting operator new and delete of the benchmark program (see common/allocation_counter.h).
#include "common/allocation_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Replaces the global new and delete with wrappers around malloc and free that update two
// process-wide counters while a flag is set. Opening a scope zeroes the counters and raises the
// flag, and closing it lowers the flag. Calls from every thread land in the same counters, so
// scopes must not overlap: opening a second one resets the first one's figures.
std::atomic<bool> counting{false};
std::atomic<uint64_t> allocationCount{0};
std::atomic<int64_t> heapBytes{0};

void* allocate(std::size_t size) {
    // malloc(0) may return null, which the next line would take for exhausted memory, so a
    // zero-size request asks for one byte.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) throw std::bad_alloc();
    if (counting.load(std::memory_order_relaxed)) {
        allocationCount.fetch_add(1, std::memory_order_relaxed);
        heapBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(memory)), std::memory_order_relaxed);
    }
    return memory;
}

void release(void* memory) noexcept {
    if (memory == nullptr) return;
    // Blocks made before the scope opened count too: the scope measures the net change.
    if (counting.load(std::memory_order_relaxed)) {
        // The size must be read before the free, while the block is still valid. Releasing a block
        // of 24 usable bytes made before the scope moves the sum from 0 to -24, hence the signed
        // counter.
        heapBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(memory)), std::memory_order_relaxed);
    }
    std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { release(memory); }
void operator delete[](void* memory) noexcept { release(memory); }
void operator delete(void* memory, std::size_t) noexcept { release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { release(memory); }

namespace bench {

AllocationScope::AllocationScope() {
    allocationCount.store(0, std::memory_order_relaxed);
    heapBytes.store(0, std::memory_order_relaxed);
    counting.store(true, std::memory_order_seq_cst);
}

AllocationScope::~AllocationScope() { counting.store(false, std::memory_order_seq_cst); }

AllocationCounts AllocationScope::counts() const {
    return {allocationCount.load(std::memory_order_relaxed), heapBytes.load(std::memory_order_relaxed)};
}

}  // namespace bench
