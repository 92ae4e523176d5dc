// Tests of support::releaseFreedMemory: what one thread allocated and another freed goes back to
// the system once the threads release their shares as the server does (the pool threads hand
// their heaps over, the main thread keeps its own).
#include "support/memory_release.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/gate.h"
#include "common/resident_memory.h"

namespace {

using testing_support::Gate;
using testing_support::residentMiB;

TEST(MemoryRelease, WhatOneThreadAllocatedAndAnotherFreedGoesBack) {
    if (!testing_support::kResidentSetMeasurable) GTEST_SKIP() << "the sanitizers' allocators keep freed memory";
    // 64 MiB in blocks as small as the parser's tree nodes.
    constexpr size_t kBlocks = size_t(1) << 20;
    constexpr size_t kBlockSize = 64;
    std::vector<void*> blocks(kBlocks);
    Gate allocated, freed, released;
    std::thread owner([&] {
        for (void*& block : blocks) {
            block = std::malloc(kBlockSize);
            std::memset(block, 1, kBlockSize);
        }
        allocated.open();
        freed.wait();
        support::releaseFreedMemory(support::ThreadHeap::HandedOverWithEmptySegments);
        released.open();
    });
    ASSERT_TRUE(allocated.waitPatiently());
    for (void* block : blocks) std::free(block);
    const double afterFree = residentMiB();
    freed.open();
    ASSERT_TRUE(released.waitPatiently());
    support::releaseFreedMemory(support::ThreadHeap::Kept);
    const double afterRelease = residentMiB();
    owner.join();
    EXPECT_GT(afterFree - afterRelease, 32.0) << "after the free " << afterFree << " MiB, after the release "
                                              << afterRelease << " MiB";
}

// A thread that has handed its heap over allocates and frees as before: its next allocation
// starts a new heap.
TEST(MemoryRelease, AThreadAllocatesAgainAfterHandingItsHeapOver) {
    std::thread worker([] {
        std::vector<std::string> texts(1000, std::string(100, 'x'));
        support::releaseFreedMemory(support::ThreadHeap::HandedOver);
        for (std::string& text : texts) text += std::string(200, 'y');
        EXPECT_EQ(texts.back().size(), 300u);
        texts.clear();
        support::releaseFreedMemory(support::ThreadHeap::HandedOverWithEmptySegments);
        std::vector<int> numbers(100000, 7);
        EXPECT_EQ(numbers[99999], 7);
    });
    worker.join();
    support::releaseFreedMemory(support::ThreadHeap::Kept);
    support::releaseFreedMemory(support::ThreadHeap::Kept);
}

}  // namespace
