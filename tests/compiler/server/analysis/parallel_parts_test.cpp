// Work split into parts on the pool: every item is worked on once, in its part in the order
// given; the caller's own step runs on the caller's thread while the parts run, and what that step
// throws comes out only once every part has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/max_parallel_jobs.h"
#include "compiler/server/analysis/parallel_parts.h"
#include "support/threadpool_manager.h"

namespace {

class ParallelParts : public ::testing::Test {
protected:
    support::ThreadPoolManager pool;
};

// Item i goes to part i mod the number of parts, each part's items in increasing order.
TEST_F(ParallelParts, EveryItemIsWorkedOnOnceInItsPartsOrder) {
    std::vector<size_t> items;
    for (size_t at = 0; at < 50; ++at) items.push_back(at);
    std::mutex lock;
    std::vector<std::vector<size_t>> parts;
    compiler::runInParts(items, 4, [&](const std::vector<size_t>& part) {
        const std::lock_guard<std::mutex> guard(lock);
        parts.push_back(part);
    });
    EXPECT_TRUE(items.empty());
    ASSERT_EQ(parts.size(), 4u);
    std::vector<size_t> seen(50, 0);
    for (const std::vector<size_t>& part : parts) {
        ASSERT_FALSE(part.empty());
        for (size_t at = 0; at < part.size(); ++at) {
            ++seen[part[at]];
            EXPECT_EQ(part[at] % 4, part.front() % 4);
            if (at > 0) {
                EXPECT_LT(part[at - 1], part[at]);
            }
        }
    }
    EXPECT_EQ(seen, std::vector<size_t>(50, 1));
}

// The caller's step runs on the caller's thread while the parts wait for it: the parts can only
// end after it has started.
TEST_F(ParallelParts, TheCallersStepRunsWhileThePartsRun) {
    std::vector<int> items = {1, 2, 3};
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    std::atomic<int> ended{0};
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    compiler::runInParts(
        items, 3,
        [&](const std::vector<int>&) {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return started; });
            ++ended;
        },
        [&] {
            ranOn = std::this_thread::get_id();
            EXPECT_EQ(ended.load(), 0);
            const std::lock_guard<std::mutex> guard(lock);
            started = true;
            changed.notify_all();
        });
    EXPECT_EQ(ranOn, caller);
    EXPECT_EQ(ended.load(), 3);
}

// A failing step of the caller is raised after the parts have ended: they are held until it has
// started, so they can only end after it has failed.
TEST_F(ParallelParts, AFailureOfTheCallersStepComesOutAfterTheParts) {
    std::vector<int> items = {1, 2, 3, 4};
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    std::atomic<int> worked{0};
    EXPECT_THROW(compiler::runInParts(
                     items, 2,
                     [&](const std::vector<int>& part) {
                         std::unique_lock<std::mutex> guard(lock);
                         changed.wait(guard, [&] { return started; });
                         worked += static_cast<int>(part.size());
                     },
                     [&] {
                         {
                             const std::lock_guard<std::mutex> guard(lock);
                             started = true;
                         }
                         changed.notify_all();
                         throw std::runtime_error("step failed");
                     }),
                 std::runtime_error);
    EXPECT_EQ(worked.load(), 4);
}

// Where max-parallel-jobs leaves fewer parts than the parts and the caller's step, the calling
// thread takes its share of the parts after its step; a failure of its step leaves that share to
// be worked on all the same.
TEST_F(ParallelParts, UnderTheJobCapTheCallerWorksOnAShareAfterItsFailedStep) {
    const testing_support::MaxParallelJobs cap(2);
    std::vector<int> items = {1, 2, 3, 4};
    std::mutex lock;
    std::vector<std::thread::id> workedOn;
    std::atomic<int> worked{0};
    bool stepDone = false;
    EXPECT_THROW(compiler::runInParts(
                     items, 4,
                     [&](const std::vector<int>& part) {
                         const std::lock_guard<std::mutex> guard(lock);
                         workedOn.push_back(std::this_thread::get_id());
                         worked += static_cast<int>(part.size());
                     },
                     [&] {
                         stepDone = true;
                         throw std::runtime_error("step failed");
                     }),
                 std::runtime_error);
    EXPECT_TRUE(stepDone);
    EXPECT_EQ(worked.load(), 4);
    ASSERT_EQ(workedOn.size(), 2u);
    EXPECT_EQ(std::count(workedOn.begin(), workedOn.end(), std::this_thread::get_id()), 1);
}

}  // namespace
