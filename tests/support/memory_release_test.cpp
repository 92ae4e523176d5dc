// Tests of support::releaseFreedMemory: what one thread allocated and another freed goes back to
// the system once the threads release their shares as the server does (the main thread empties
// its heap and goes on with it, the pool threads hand theirs over, the last of them frees the
// empty segments).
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
    support::releaseFreedMemory(support::ThreadHeap::Emptied);
    const double afterRelease = residentMiB();
    owner.join();
    EXPECT_GT(afterFree - afterRelease, 32.0) << "after the free " << afterFree << " MiB, after the release "
                                              << afterRelease << " MiB";
}

// The main thread's own share: what it allocated and freed itself goes back once it has
// released and a pool thread has released last, though a few blocks still live all over its
// segments (as the object model does), and its heap serves it on afterwards.
TEST(MemoryRelease, WhatTheMainThreadFreedGoesBackAndItAllocatesOn) {
    if (!testing_support::kResidentSetMeasurable) GTEST_SKIP() << "the sanitizers' allocators keep freed memory";
    constexpr size_t kBlockSize = 64;
    // One block in 8192 stays: one every 512 KiB.
    constexpr size_t kKeepEvery = 8192;
    std::vector<void*> blocks(size_t(1) << 20);
    for (void*& block : blocks) {
        block = std::malloc(kBlockSize);
        std::memset(block, 1, kBlockSize);
    }
    std::vector<void*> living;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % kKeepEvery == 0)
            living.push_back(blocks[i]);
        else
            std::free(blocks[i]);
    }
    const double afterFree = residentMiB();
    support::releaseFreedMemory(support::ThreadHeap::Emptied);
    std::thread([] { support::releaseFreedMemory(support::ThreadHeap::HandedOverWithEmptySegments); }).join();
    const double afterRelease = residentMiB();
    EXPECT_GT(afterFree - afterRelease, 32.0) << "after the free " << afterFree << " MiB, after the release "
                                              << afterRelease << " MiB";
    for (void* block : living) {
        EXPECT_EQ(static_cast<unsigned char*>(block)[kBlockSize - 1], 1);
        std::free(block);
    }
    std::vector<std::string> texts(1000, std::string(100, 'x'));
    for (std::string& text : texts) text += std::string(200, 'y');
    EXPECT_EQ(texts.back(), std::string(100, 'x') + std::string(200, 'y'));
}

// The segments that a thread left empty wait, committed, in mimalloc's cache; the pool thread
// that releases last frees them, though it handed its heap over before and has not allocated
// since (a worker between two releases without a task).
TEST(MemoryRelease, TheLastReleaseFreesTheEmptySegmentsOfEveryThread) {
    if (!testing_support::kResidentSetMeasurable) GTEST_SKIP() << "the sanitizers' allocators keep freed memory";
    std::thread([] {
        std::vector<void*> blocks(size_t(1) << 20);
        for (void*& block : blocks) {
            block = std::malloc(64);
            std::memset(block, 1, 64);
        }
        for (void* block : blocks) std::free(block);
    }).join();
    const double afterFree = residentMiB();
    std::thread([] {
        std::vector<int> numbers(1000, 7);
        EXPECT_EQ(numbers.back(), 7);
        numbers = {};
        support::releaseFreedMemory(support::ThreadHeap::HandedOver);
        support::releaseFreedMemory(support::ThreadHeap::HandedOverWithEmptySegments);
    }).join();
    const double afterRelease = residentMiB();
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
    support::releaseFreedMemory(support::ThreadHeap::Emptied);
    support::releaseFreedMemory(support::ThreadHeap::Emptied);
}

}  // namespace
