// Tests of support::releaseFreedMemory: what one thread allocated and another freed goes back to
// the system once the threads release their shares as the server does (the pool threads hand
// their heaps over, the main thread keeps its own).
#include "support/memory_release.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/gate.h"

#if defined(KESTRO_HAVE_MIMALLOC)
#include <mimalloc.h>
#endif

namespace {

using testing_support::Gate;

// The resident set of this process in MiB.
double residentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// 64 MiB that a thread of its own allocates in blocks of `blockSize` bytes and the calling thread
// frees; then the owner releases as `owner` says and, when `here` is set, the calling thread as
// it says. The MiB that went back: the resident set after the free less the one after the
// releases.
double returnedByTheReleases(size_t blockSize, support::ThreadHeap owner, std::optional<support::ThreadHeap> here) {
    std::vector<void*> blocks((size_t(64) << 20) / blockSize);
    Gate allocated, freed, released;
    std::thread owning([&] {
        for (void*& block : blocks) {
            block = std::malloc(blockSize);
            std::memset(block, 1, blockSize);
        }
        allocated.open();
        // Nothing is allocated here until the release: an allocation would collect the freed
        // blocks first, while the allocator still keeps freed pages.
        freed.wait();
        support::releaseFreedMemory(owner);
        released.open();
    });
    const bool ran = allocated.waitPatiently();
    if (ran) {
        for (void* block : blocks) std::free(block);
    }
    const double afterFree = residentMiB();
    freed.open();
    const bool releasedInTime = ran && released.waitPatiently();
    if (here) support::releaseFreedMemory(*here);
    const double afterRelease = residentMiB();
    owning.join();
    EXPECT_TRUE(releasedInTime);
    return afterFree - afterRelease;
}

TEST(MemoryRelease, WhatOneThreadAllocatedAndAnotherFreedGoesBack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators keep freed memory in quarantine";
#endif
    // Blocks as small as the parser's tree nodes; the owner hands its heap over, this thread keeps
    // its own, as the pool threads and the main thread do.
    EXPECT_GT(returnedByTheReleases(64, support::ThreadHeap::HandedOverWithEmptySegments, support::ThreadHeap::Kept),
              32.0);
}

// A thread that keeps its heap (as the main thread does): the blocks that another thread freed
// into its pages wait there until its release collects them, and the pages that leaves empty go
// back to the system then, although the allocator keeps freed pages for a few seconds otherwise.
// Blocks the size of the token arena's largest chunks, which hold most of an analysis.
TEST(MemoryRelease, WhatAnotherThreadFreedOfAKeptHeapGoesBackAtItsRelease) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators keep freed memory in quarantine";
#endif
    EXPECT_GT(returnedByTheReleases(size_t(256) << 10, support::ThreadHeap::Kept, std::nullopt), 32.0);
}

#if defined(KESTRO_HAVE_MIMALLOC)
// Outside a release the allocator keeps freed pages as configured, so that a parse finds what the
// reparse freed before it: releases on several threads at once, each of them keeping or handing
// over its heap, put the delays back as they found them once the last has ended.
TEST(MemoryRelease, TheAllocatorsDelaysAreBackOnceTheLastReleaseHasEnded) {
    const long pages = mi_option_get(mi_option_decommit_delay);
    const long segments = mi_option_get(mi_option_segment_decommit_delay);
    ASSERT_GT(pages, 0) << "the programs keep freed pages for a while";
    ASSERT_GT(segments, 0);
    std::vector<std::thread> releasing;
    for (int i = 0; i < 4; ++i) {
        releasing.emplace_back([i] {
            std::vector<std::string> texts(10000, std::string(100, 'x'));
            texts.clear();
            support::releaseFreedMemory(i == 0 ? support::ThreadHeap::HandedOverWithEmptySegments
                                               : support::ThreadHeap::HandedOver);
        });
    }
    support::releaseFreedMemory(support::ThreadHeap::Kept);
    for (std::thread& thread : releasing) thread.join();
    EXPECT_EQ(mi_option_get(mi_option_decommit_delay), pages);
    EXPECT_EQ(mi_option_get(mi_option_segment_decommit_delay), segments);
}
#endif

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
