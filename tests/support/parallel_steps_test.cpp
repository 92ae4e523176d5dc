// Tests of forEachInParts, which runs numbered items in parts on the pool: every item once, the
// parts' shares and order, the caller's own part, the cap of max-parallel-jobs, the exception of
// the lowest failing item, the parts beside limited tasks that wait for them, and the serial run
// without a pool.
#include "support/parallel_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/gate.h"
#include "common/max_parallel_jobs.h"
#include "support/threadpool_manager.h"

namespace {

using support::forEachInParts;
using testing_support::MaxParallelJobs;
using support::ThreadPoolManager;

// The items each thread ran, in the order it ran them.
class Runs {
public:
    void add(size_t index) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_byThread[std::this_thread::get_id()].push_back(index);
    }
    const std::map<std::thread::id, std::vector<size_t>>& byThread() const { return m_byThread; }
    std::vector<size_t> all() const {
        std::vector<size_t> indices;
        for (const auto& [thread, ran] : m_byThread) indices.insert(indices.end(), ran.begin(), ran.end());
        std::sort(indices.begin(), indices.end());
        return indices;
    }

private:
    std::mutex m_mutex;
    std::map<std::thread::id, std::vector<size_t>> m_byThread;
};

std::vector<size_t> upTo(size_t count) {
    std::vector<size_t> indices;
    for (size_t index = 0; index < count; ++index) indices.push_back(index);
    return indices;
}

// Every item ran once; item i in part i mod `parts`, all of a part's items on one thread in
// increasing order, the first part on the calling thread and the others on the pool's threads.
// (The pool may give two parts the same worker one after the other.)
void expectParts(const Runs& runs, size_t count, size_t parts) {
    EXPECT_EQ(runs.all(), upTo(count));
    const std::thread::id caller = std::this_thread::get_id();
    for (size_t part = 0; part < std::min(parts, count); ++part) {
        SCOPED_TRACE("part " + std::to_string(part));
        size_t threads = 0;
        for (const auto& [thread, ran] : runs.byThread()) {
            std::vector<size_t> mine;
            for (size_t index : ran) {
                if (index % parts == part) mine.push_back(index);
            }
            if (mine.empty()) continue;
            ++threads;
            EXPECT_EQ(thread == caller, part == 0);
            std::vector<size_t> expected;
            for (size_t index = part; index < count; index += parts) expected.push_back(index);
            EXPECT_EQ(mine, expected);
        }
        EXPECT_EQ(threads, 1u);
    }
}

TEST(ParallelSteps, EveryItemRunsOnceInItsPartInIncreasingOrder) {
    ThreadPoolManager pool;
    const MaxParallelJobs jobs(0);
    struct Case {
        size_t count;
        size_t wanted;
    };
    for (const Case& test : {Case{40, 4}, Case{3, 8}, Case{1, 8}, Case{0, 8}, Case{25, 1}}) {
        SCOPED_TRACE(std::to_string(test.count) + " items, " + std::to_string(test.wanted) + " parts");
        Runs runs;
        forEachInParts(test.count, test.wanted, [&runs](size_t index) { runs.add(index); });
        expectParts(runs, test.count, test.wanted);
        EXPECT_EQ(support::partsFor(test.count, test.wanted),
                  std::max<size_t>(1, std::min(test.count, test.wanted)));
    }
}

TEST(ParallelSteps, MaxParallelJobsCapsTheParts) {
    ThreadPoolManager pool;
    const MaxParallelJobs jobs(2);
    Runs runs;
    forEachInParts(30, 8, [&runs](size_t index) { runs.add(index); });
    expectParts(runs, 30, 2);
    EXPECT_EQ(support::partsFor(30, 8), 2u);
}

// The parts are not limited tasks: they start while every limited slot is held by a task that
// waits for what they do (a parse that waits for the chunks a free in parts stores), instead of
// queueing behind those tasks for good.
TEST(ParallelSteps, ThePartsRunWhileEveryLimitedSlotWaitsForThem) {
    ThreadPoolManager pool;
    const MaxParallelJobs jobs(2);
    const ThreadPoolManager::ParallelJobsScope scope(&pool);
    constexpr size_t kItems = 8;
    std::atomic<size_t> waiting{0};
    std::atomic<size_t> done{0};
    std::atomic<size_t> through{0};
    testing_support::Gate bothWaiting, allDone, inParts, bothThrough;
    for (int slot = 0; slot < 2; ++slot) {
        pool.submit(
            [&] {
                if (++waiting == 2) bothWaiting.open();
                if (allDone.waitPatiently() && ++through == 2) bothThrough.open();
            },
            true);
    }
    ASSERT_TRUE(bothWaiting.waitPatiently());
    pool.submit(
        [&] {
            forEachInParts(kItems, kItems, [&](size_t) {
                if (++done == kItems) allDone.open();
            });
            inParts.open();
        },
        false);
    ASSERT_TRUE(inParts.waitPatiently());
    EXPECT_EQ(support::partsFor(kItems, kItems), 2u);
    EXPECT_EQ(done.load(), kItems);
    // Both waiters were let through by the parts, not by their patience running out.
    EXPECT_TRUE(bothThrough.waitPatiently());
}

TEST(ParallelSteps, TheLowestFailingItemsExceptionIsThrownAfterEveryPartEnded) {
    ThreadPoolManager pool;
    const MaxParallelJobs jobs(0);
    Runs runs;
    // Four parts: 5 fails in part 1, 3 in part 3; part 3 may well fail first.
    try {
        forEachInParts(20, 4, [&runs](size_t index) {
            runs.add(index);
            if (index == 3) throw std::runtime_error("item 3");
            if (index == 5) throw std::logic_error("item 5");
        });
        FAIL() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "item 3");
    }
    // A part stops at its failing item; the other parts run to their end.
    EXPECT_EQ(runs.all(), (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18}));
}

TEST(ParallelSteps, WithoutAPoolTheItemsRunHereInOrderAndTheFirstFailureEndsThem) {
    ASSERT_EQ(ThreadPoolManager::instance(), nullptr);
    EXPECT_EQ(support::partsFor(6, 4), 1u);
    std::vector<size_t> ran;
    forEachInParts(6, 4, [&ran](size_t index) { ran.push_back(index); });
    EXPECT_EQ(ran, upTo(6));

    ran.clear();
    EXPECT_THROW(forEachInParts(6, 4,
                                [&ran](size_t index) {
                                    ran.push_back(index);
                                    if (index == 2) throw std::runtime_error("item 2");
                                }),
                 std::runtime_error);
    EXPECT_EQ(ran, upTo(3));
}

}  // namespace
