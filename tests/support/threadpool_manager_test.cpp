// Tests of support::ThreadPoolManager and its tasks: the singleton, scheduling of limited and
// unlimited tasks, worker reuse, failures and their scopes, thread creation failures, the
// background priority, and the shutdown's exactly-once completion of every task.
#include "support/threadpool_manager.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/thread/exceptions.hpp>
#include <boost/thread/thread.hpp>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/fatal_exit_recorder.h"
#include "common/gate.h"
#include "common/log_capture.h"
#include "common/max_parallel_jobs.h"
#include "common/param_name.h"
#include "support/impl/thread_priority.h"

namespace testing_pool {

// A failure type of the tests' own, to see its readable name in the failure text.
struct ParseFailure : std::logic_error {
    using std::logic_error::logic_error;
};

}  // namespace testing_pool

namespace {

using support::ThreadPoolManager;
using testing_support::engineLocation;

using testing_support::kPatience;

constexpr const char* kPoolSource = "src/support/threadpool_manager";

using testing_support::Gate;

// A count that a test can wait for.
class Counter {
public:
    void add() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count;
        m_changed.notify_all();
    }
    bool waitFor(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return m_count >= count; });
    }
    int value() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    void reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count = 0;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

// The shutdown calls onInterrupt just before it interrupts the worker thread; a task released
// by its onInterrupt waits for that request, so that it is surely still running when it comes.
void awaitInterruptionRequest() {
    while (!boost::this_thread::interruption_requested()) std::this_thread::yield();
}

// A task that records everything the pool does with it, in order. It can block until released,
// then wait for the shutdown's interruption request, and then run an extra piece of work (which
// may throw).
class ProbeTask final : public ThreadPoolManager::BaseTask {
public:
    explicit ProbeTask(bool limited, bool blocks = false, std::function<void()> work = {})
        : BaseTask(limited), m_blocks(blocks), m_work(std::move(work)) {}

    void operator()() override {
        record("run", &m_runThread);
        interruptionEnabledInWork = boost::this_thread::interruption_enabled();
        started.open();
        if (startCounter != nullptr) startCounter->add();
        if (m_blocks) release.wait();
        if (awaitsInterruption) awaitInterruptionRequest();
        if (m_work) m_work();
    }
    void onInterrupt() override {
        record("interrupt", nullptr);
        if (onInterruptHook) onInterruptHook();
    }
    void onThreadInterrupted(const boost::thread_interrupted&) override { record("threadInterrupted", nullptr); }
    void onException(const std::exception& exception) override {
        record(std::string("exception:") + exception.what(), nullptr);
    }
    void onFinished() override {
        record("finished", &m_finishThread);
        finished.open();
        if (finishCounter != nullptr) finishCounter->add();
        if (onFinishedHook) onFinishedHook();
    }

    std::vector<std::string> events() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    int count(const std::string& event) {
        const auto all = events();
        return static_cast<int>(std::count(all.begin(), all.end(), event));
    }
    std::thread::id runThread() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_runThread;
    }
    std::thread::id finishThread() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finishThread;
    }

    Gate started;
    Gate release;
    Gate finished;
    Counter* startCounter = nullptr;
    Counter* finishCounter = nullptr;
    std::function<void()> onInterruptHook;
    std::function<void()> onFinishedHook;
    std::atomic<bool> interruptionEnabledInWork{true};
    bool awaitsInterruption = false;

private:
    void record(const std::string& event, std::thread::id* thread) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
        if (thread != nullptr) *thread = std::this_thread::get_id();
    }

    const bool m_blocks;
    const std::function<void()> m_work;
    std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::thread::id m_runThread;
    std::thread::id m_finishThread;
};

std::shared_ptr<ProbeTask> probe(bool limited, bool blocks = false, std::function<void()> work = {}) {
    return std::make_shared<ProbeTask>(limited, blocks, std::move(work));
}

using Events = std::vector<std::string>;

uint64_t hardwareLimit() { return static_cast<uint64_t>(boost::thread::hardware_concurrency()) + 1; }

// Shows that the pool runs exactly `limit` limited tasks at once: that many start together,
// and one more waits until one of them completes and then runs on that task's thread.
void expectLimit(ThreadPoolManager& pool, uint64_t limit) {
    Counter started;
    std::vector<std::shared_ptr<ProbeTask>> running;
    for (uint64_t i = 0; i < limit; ++i) {
        running.push_back(probe(true, true));
        running.back()->startCounter = &started;
        pool.enqueue(running.back());
    }
    ASSERT_TRUE(started.waitFor(static_cast<int>(limit)));
    auto waiting = probe(true);
    pool.enqueue(waiting);
    EXPECT_FALSE(waiting->started.isOpen());
    running.front()->release.open();
    ASSERT_TRUE(waiting->finished.waitPatiently());
    EXPECT_EQ(waiting->runThread(), running.front()->runThread());
    for (auto& task : running) {
        task->release.open();
        ASSERT_TRUE(task->finished.waitPatiently());
    }
}

using testing_support::MaxParallelJobs;

using testing_support::FatalExitRecorder;

// Makes worker threads through the pool's own factory, counting the threads that end, and
// refusing to make any while `refuse` is set.
class ThreadFactoryProbe {
public:
    ThreadFactoryProbe() {
        s_refuse = false;
        s_ended.reset();
        m_previous = ThreadPoolManager::setThreadFactory(&create);
    }
    ~ThreadFactoryProbe() {
        ThreadPoolManager::setThreadFactory(m_previous);
        s_refuse = false;
    }

    static inline std::atomic<bool> s_refuse{false};
    static inline Counter s_ended;
    static inline const char* const kRefusal = "no thread for this test";

private:
    static std::shared_ptr<boost::thread> create(const std::function<void()>& body) {
        if (s_refuse) throw boost::thread_resource_error(EAGAIN, kRefusal);
        return ThreadPoolManager::createWorkerThread([body] {
            body();
            s_ended.add();
        });
    }

    ThreadPoolManager::ThreadFactory m_previous;
};

// Puts another background-priority call in place for the scope.
class PriorityCall {
public:
    explicit PriorityCall(support::impl::BackgroundPriorityCall call)
        : m_previous(support::impl::setBackgroundPriorityCall(call)) {}
    ~PriorityCall() { support::impl::setBackgroundPriorityCall(m_previous); }

private:
    support::impl::BackgroundPriorityCall m_previous;
};

std::string startFailureText() {
    return std::string("Failed to start a worker thread: ") +
           boost::thread_resource_error(EAGAIN, ThreadFactoryProbe::kRefusal).what();
}

// ---- The singleton ----

TEST(ThreadPoolManager, IsASingleton) {
    EXPECT_EQ(ThreadPoolManager::instance(), nullptr);
    {
        ThreadPoolManager pool;
        EXPECT_EQ(ThreadPoolManager::instance(), &pool);
        try {
            ThreadPoolManager second;
            FAIL() << "a second pool was constructed";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Multiple instances of a singleton created");
        }
        // The failed constructor leaves the first pool in place.
        EXPECT_EQ(ThreadPoolManager::instance(), &pool);
    }
    EXPECT_EQ(ThreadPoolManager::instance(), nullptr);
    ThreadPoolManager again;
    EXPECT_EQ(ThreadPoolManager::instance(), &again);
    auto task = probe(false);
    again.enqueue(task);
    EXPECT_TRUE(task->finished.waitPatiently());
}

// A pool of its owner's own is not the process's: it is made beside the process's pool or without
// one, runs what it is handed on threads of its own, and its stop is not the process's.
TEST(ThreadPoolManager, AnOwnersPoolIsNotTheProcesssOne) {
    for (const bool withProcessPool : {false, true}) {
        std::optional<ThreadPoolManager> process;
        if (withProcessPool) process.emplace();
        ThreadPoolManager* const expected = withProcessPool ? &*process : nullptr;
        {
            ThreadPoolManager own(ThreadPoolManager::Scope::Owner);
            ThreadPoolManager other(ThreadPoolManager::Scope::Owner);
            EXPECT_EQ(ThreadPoolManager::instance(), expected);
            auto task = probe(false);
            own.enqueue(task);
            EXPECT_TRUE(task->finished.waitPatiently());
            EXPECT_EQ(own.runOnEachWorker([] {}), 1u) << withProcessPool;
            EXPECT_EQ(other.runOnEachWorker([] {}), 0u) << withProcessPool;
            if (process) {
                EXPECT_EQ(process->runOnEachWorker([] {}), 0u);
            }
            own.requestStop();
            EXPECT_FALSE(ThreadPoolManager::stopRequested());
        }
        EXPECT_EQ(ThreadPoolManager::instance(), expected);
    }
    EXPECT_EQ(ThreadPoolManager::instance(), nullptr);
}

// ---- Scheduling ----

TEST(ThreadPoolManager, SubmitRunsTheFunctionOnAWorkerThread) {
    ThreadPoolManager pool;
    std::promise<std::thread::id> ran;
    pool.submit([&ran] { ran.set_value(std::this_thread::get_id()); }, false);
    auto future = ran.get_future();
    ASSERT_EQ(future.wait_for(kPatience), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
}

TEST(ThreadPoolManager, IgnoresAnEmptyPointerAndTasksAlreadyRunningOrQueued) {
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    pool.enqueue(nullptr);
    auto running = probe(true, true);
    auto queued = probe(true);
    pool.enqueue(running);
    ASSERT_TRUE(running->started.waitPatiently());
    pool.enqueue(queued);
    pool.enqueue(running);
    pool.enqueue(queued);
    running->release.open();
    ASSERT_TRUE(queued->finished.waitPatiently());
    ASSERT_TRUE(running->finished.waitPatiently());
    core::String failure("unchanged");
    EXPECT_FALSE(pool.getFirstFailure(failure));
    EXPECT_EQ(failure, core::String("unchanged"));
    EXPECT_EQ(running->events(), (Events{"run", "finished"}));
    EXPECT_EQ(queued->events(), (Events{"run", "finished"}));
}

TEST(ThreadPoolManager, QueuedLimitedTasksStartInOrderOnTheWorkerThatCompleted) {
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(3);
    Counter started;
    std::vector<std::shared_ptr<ProbeTask>> tasks;
    for (int i = 0; i < 5; ++i) {
        tasks.push_back(probe(true, true));
        tasks.back()->startCounter = &started;
        pool.enqueue(tasks.back());
    }
    ASSERT_TRUE(started.waitFor(3));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tasks[i]->started.isOpen()) << i;
    EXPECT_FALSE(tasks[3]->started.isOpen());
    EXPECT_FALSE(tasks[4]->started.isOpen());

    tasks[1]->release.open();
    ASSERT_TRUE(tasks[3]->started.waitPatiently());
    EXPECT_EQ(tasks[3]->runThread(), tasks[1]->runThread());
    EXPECT_FALSE(tasks[4]->started.isOpen());

    tasks[0]->release.open();
    ASSERT_TRUE(tasks[4]->started.waitPatiently());
    EXPECT_EQ(tasks[4]->runThread(), tasks[0]->runThread());

    for (auto& task : tasks) {
        task->release.open();
        ASSERT_TRUE(task->finished.waitPatiently());
        EXPECT_EQ(task->events(), (Events{"run", "finished"}));
    }
}

TEST(ThreadPoolManager, UnlimitedTaskStartsAtOnceWhileTheLimitIsReached) {
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(3);
    Counter started;
    std::vector<std::shared_ptr<ProbeTask>> limited;
    for (int i = 0; i < 3; ++i) {
        limited.push_back(probe(true, true));
        limited.back()->startCounter = &started;
        pool.enqueue(limited.back());
    }
    ASSERT_TRUE(started.waitFor(3));
    auto unlimited = probe(false);
    pool.enqueue(unlimited);
    ASSERT_TRUE(unlimited->finished.waitPatiently());
    for (auto& task : limited) {
        EXPECT_NE(unlimited->runThread(), task->runThread());
        EXPECT_FALSE(task->finished.isOpen());
        task->release.open();
    }
}

TEST(ThreadPoolManager, WorkersAreReusedAndNeverRemovedWhileThePoolLives) {
    constexpr int kTasks = 10;
    Counter started;
    Counter finished;
    ThreadPoolManager pool;
    std::set<std::thread::id> firstThreads;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<ProbeTask>> tasks;
        for (int i = 0; i < kTasks; ++i) {
            tasks.push_back(probe(false, true));
            tasks.back()->startCounter = &started;
            tasks.back()->finishCounter = &finished;
            pool.enqueue(tasks.back());
        }
        // All of them block at the same time, so each has a thread of its own.
        ASSERT_TRUE(started.waitFor(kTasks * (round + 1)));
        std::set<std::thread::id> threads;
        for (auto& task : tasks) threads.insert(task->runThread());
        EXPECT_EQ(threads.size(), static_cast<size_t>(kTasks));
        if (round == 0) {
            firstThreads = threads;
        } else {
            EXPECT_EQ(threads, firstThreads) << "round " << round;
        }
        for (auto& task : tasks) task->release.open();
        ASSERT_TRUE(finished.waitFor(kTasks * (round + 1)));
    }
    // Tasks one after another keep to those threads as well.
    for (int i = 0; i < kTasks; ++i) {
        auto task = probe(i % 2 == 0);
        pool.enqueue(task);
        ASSERT_TRUE(task->finished.waitPatiently());
        EXPECT_EQ(firstThreads.count(task->runThread()), 1u);
    }
}

TEST(ThreadPoolManager, RaisingTheLimitLeavesQueuedTasksWaitingForACompletion) {
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    auto running = probe(true, true);
    auto waiting = probe(true);
    pool.enqueue(running);
    ASSERT_TRUE(running->started.waitPatiently());
    pool.enqueue(waiting);
    pool.setMaxLimitedTasks(3);
    EXPECT_FALSE(waiting->started.isOpen());
    running->release.open();
    ASSERT_TRUE(waiting->finished.waitPatiently());
    // Had the raise started it, it would have run on a thread of its own.
    EXPECT_EQ(waiting->runThread(), running->runThread());
}

TEST(ThreadPoolManager, LimitIsTheHardwareConcurrencyPlusOne) {
    ThreadPoolManager pool;
    expectLimit(pool, hardwareLimit());
}

TEST(ThreadPoolManager, ConcurrentSubmittersGetEveryTaskRunOnce) {
    constexpr int kThreads = 6;
    constexpr int kTasksEach = 150;
    Counter finished;
    Counter functionRuns;
    std::vector<std::vector<std::shared_ptr<ProbeTask>>> tasks(kThreads);
    {
        ThreadPoolManager pool;
        pool.setMaxLimitedTasks(3);
        std::latch go(kThreads);
        std::vector<std::thread> submitters;
        for (int t = 0; t < kThreads; ++t) {
            submitters.emplace_back([&, t] {
                go.arrive_and_wait();
                for (int i = 0; i < kTasksEach; ++i) {
                    auto task = probe(i % 3 != 0);
                    task->finishCounter = &finished;
                    tasks[t].push_back(task);
                    pool.enqueue(task);
                    if (i % 10 == 0) pool.submit([&functionRuns] { functionRuns.add(); }, false);
                }
            });
        }
        for (auto& submitter : submitters) submitter.join();
        ASSERT_TRUE(finished.waitFor(kThreads * kTasksEach));
        for (auto& list : tasks)
            for (auto& task : list) EXPECT_EQ(task->events(), (Events{"run", "finished"}));
        // Every submitted function runs too (before the pool goes, which would stop those that have
        // not started).
        EXPECT_TRUE(functionRuns.waitFor(kThreads * (kTasksEach / 10)));
        core::String failure;
        EXPECT_FALSE(pool.getFirstFailure(failure)) << failure.toStdString();
    }
    EXPECT_EQ(functionRuns.value(), kThreads * (kTasksEach / 10));
}

// ---- Running on each worker ----

// The threads on which a function ran, each with how often, and the order of everything
// recorded (runs and task starts).
class RunRecord {
public:
    void ran(const std::string& what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_runs[std::this_thread::get_id()];
        m_order.push_back(what);
    }
    std::map<std::thread::id, int> runs() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_runs;
    }
    Events order() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_order;
    }

private:
    std::mutex m_mutex;
    std::map<std::thread::id, int> m_runs;
    Events m_order;
};

// Gives the pool `count` workers: that many blocking tasks run at once, each on a worker of its
// own, then end. Returns the workers' threads.
std::set<std::thread::id> makeWorkers(ThreadPoolManager& pool, int count) {
    Counter started;
    std::vector<std::shared_ptr<ProbeTask>> tasks;
    for (int i = 0; i < count; ++i) {
        tasks.push_back(probe(false, true));
        tasks.back()->startCounter = &started;
        pool.enqueue(tasks.back());
    }
    EXPECT_TRUE(started.waitFor(count));
    std::set<std::thread::id> threads;
    for (auto& task : tasks) {
        threads.insert(task->runThread());
        task->release.open();
        EXPECT_TRUE(task->finished.waitPatiently());
    }
    return threads;
}

class ThreadPoolEachWorker : public ::testing::TestWithParam<int> {};

// Every worker runs the function exactly once, each on its own thread and none on the caller's;
// `finished` comes after the last run.
TEST_P(ThreadPoolEachWorker, RunsTheFunctionOnceOnEveryIdleWorker) {
    const int workers = GetParam();
    std::optional<ThreadPoolManager> pool(std::in_place);
    const std::set<std::thread::id> threads = makeWorkers(*pool, workers);
    ASSERT_EQ(threads.size(), static_cast<size_t>(workers));
    RunRecord record;
    Gate finished;
    std::atomic<int> finishedCalls{0};
    std::map<std::thread::id, int> runsWhenFinished;
    const size_t handed = pool->runOnEachWorker([&] { record.ran("run"); },
                                               [&] {
                                                   runsWhenFinished = record.runs();
                                                   ++finishedCalls;
                                                   finished.open();
                                               });
    EXPECT_EQ(handed, static_cast<size_t>(workers));
    ASSERT_TRUE(finished.waitPatiently());
    std::map<std::thread::id, int> expected;
    for (const auto& thread : threads) expected[thread] = 1;
    EXPECT_EQ(runsWhenFinished, expected);
    // The pool goes: nothing runs again, and `finished` came once.
    pool.reset();
    EXPECT_EQ(record.runs(), expected);
    EXPECT_EQ(finishedCalls.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Workers, ThreadPoolEachWorker, ::testing::Values(1, 4), ::testing::PrintToStringParamName());

// A task that waits for long hears that its worker was handed a function and has its thread run
// it while it waits: `finished` comes before the task's end, and the worker does not run it again
// after the task. Off a worker thread, running the chores does nothing.
TEST(ThreadPoolManager, ATaskThatWaitsRunsItsWorkersFunctionMeanwhile) {
    RunRecord record;
    Gate started;
    Gate woken;
    Gate release;
    Gate done;
    Gate finished;
    std::thread::id taskThread;
    {
        ThreadPoolManager pool;
        auto task = std::make_shared<ThreadPoolManager::SimpleTask>(
            [&] {
                taskThread = std::this_thread::get_id();
                started.open();
                // Its wait for input, say: woken once to run the chores, then on.
                if (woken.waitPatiently()) ThreadPoolManager::runChoresWhileWaiting();
                EXPECT_TRUE(release.waitPatiently());
                record.ran("task");
            },
            [&] { done.open(); }, false);
        task->choresWaitingFunction = [&] { woken.open(); };
        pool.enqueue(task);
        ASSERT_TRUE(started.waitPatiently());
        EXPECT_EQ(pool.runOnEachWorker([&] { record.ran("run"); }, [&] { finished.open(); }), 1u);
        ASSERT_TRUE(finished.waitPatiently());
        EXPECT_FALSE(done.isOpen());
        release.open();
        ASSERT_TRUE(done.waitPatiently());
        ThreadPoolManager::runChoresWhileWaiting();
    }
    EXPECT_EQ(record.order(), (Events{"run", "task"}));
    EXPECT_EQ(record.runs(), (std::map<std::thread::id, int>{{taskThread, 2}}));
}

// A pool without workers has no one to run the function: `finished` is called at once, on the
// calling thread.
TEST(ThreadPoolManager, RunOnEachWorkerOfAPoolWithoutWorkersFinishesAtOnce) {
    ThreadPoolManager pool;
    std::atomic<int> runs{0};
    std::thread::id finishedOn;
    EXPECT_EQ(pool.runOnEachWorker([&] { ++runs; }, [&] { finishedOn = std::this_thread::get_id(); }), 0u);
    EXPECT_EQ(finishedOn, std::this_thread::get_id());
    EXPECT_EQ(runs.load(), 0);
}

// A busy pool: the call returns at once, the idle workers run the function, and a worker that is
// running a task runs it once that task is over, before the queued limited task that it takes up
// next. A function that throws is logged, and the others still run.
TEST(ThreadPoolManager, ABusyWorkerRunsTheFunctionBetweenItsTasks) {
    ThreadPoolManager pool;
    const std::set<std::thread::id> idleThreads = makeWorkers(pool, 3);
    pool.setMaxLimitedTasks(1);
    RunRecord record;
    auto busy = probe(true, true, [&] { record.ran("busy task"); });
    pool.enqueue(busy);
    ASSERT_TRUE(busy->started.waitPatiently());
    auto queued = probe(true, false, [&] { record.ran("queued task"); });
    pool.enqueue(queued);
    EXPECT_FALSE(queued->started.isOpen());

    testing_support::LogCapture capture;
    Counter idleRuns;
    Gate finished;
    const std::thread::id busyThread = busy->runThread();
    const size_t handed = pool.runOnEachWorker(
        [&] {
            record.ran("run");
            if (std::this_thread::get_id() != busyThread) {
                idleRuns.add();
                throw std::runtime_error("release refused");
            }
        },
        [&] { finished.open(); });
    // The busy task ran on one of the idle workers of before, and those are all the workers.
    EXPECT_EQ(handed, idleThreads.size());
    ASSERT_TRUE(idleRuns.waitFor(static_cast<int>(idleThreads.size()) - 1));
    EXPECT_FALSE(finished.isOpen());
    busy->release.open();
    ASSERT_TRUE(finished.waitPatiently());
    ASSERT_TRUE(queued->finished.waitPatiently());
    std::map<std::thread::id, int> expected;
    for (const auto& thread : idleThreads) expected[thread] = 1;
    expected[busyThread] += 1;  // the busy task's own record
    expected[queued->runThread()] += 1;
    EXPECT_EQ(record.runs(), expected);
    const Events order = record.order();
    const auto busyEnd = std::find(order.begin(), order.end(), "busy task");
    const auto queuedStart = std::find(order.begin(), order.end(), "queued task");
    ASSERT_NE(busyEnd, order.end());
    ASSERT_NE(queuedStart, order.end());
    EXPECT_EQ(std::count(busyEnd, queuedStart, std::string("run")), 1) << "the busy worker runs it between the tasks";
    EXPECT_EQ(queued->runThread(), busyThread);
    size_t logged = 0;
    for (const std::string& text : capture.texts())
        if (text == "Exception caught while running a function on each worker thread: release refused") ++logged;
    EXPECT_EQ(logged, idleThreads.size() - 1);
    core::String failure;
    EXPECT_FALSE(pool.getFirstFailure(failure)) << failure.toStdString();
}

// A worker that is still busy when the pool shuts down ends without running the function, and
// `finished` still comes, once.
TEST(ThreadPoolManager, RunOnEachWorkerFinishesWhenThePoolShutsDown) {
    std::atomic<int> finishedCalls{0};
    std::atomic<int> runs{0};
    {
        ThreadPoolManager pool;
        auto busy = probe(false);
        busy->awaitsInterruption = true;
        pool.enqueue(busy);
        ASSERT_TRUE(busy->started.waitPatiently());
        EXPECT_EQ(pool.runOnEachWorker([&] { ++runs; }, [&] { ++finishedCalls; }), 1u);
        EXPECT_EQ(finishedCalls.load(), 0);
    }
    EXPECT_EQ(finishedCalls.load(), 1);
    EXPECT_LE(runs.load(), 1);
}

// The pool's copy of the function, with what it captured, is gone when `finished` comes: the
// caller may free what the function used as soon as it hears of the end. The workers wait until
// the call has returned, so that the caller's own argument is gone by then too.
TEST(ThreadPoolManager, RunOnEachWorkerLetsGoOfTheFunctionBeforeFinished) {
    ThreadPoolManager pool;
    makeWorkers(pool, 3);
    Gate returned;
    Gate finished;
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = held;
    std::optional<bool> goneAtFinish;
    const size_t handed = pool.runOnEachWorker([held = std::move(held), &returned] { EXPECT_TRUE(returned.waitPatiently()); },
                                               [&] {
                                                   goneAtFinish = watched.expired();
                                                   finished.open();
                                               });
    EXPECT_EQ(handed, 3u);
    returned.open();
    ASSERT_TRUE(finished.waitPatiently());
    ASSERT_TRUE(goneAtFinish.has_value());
    EXPECT_TRUE(*goneAtFinish) << "the function's captures outlived the run";
}

// ---- ParallelJobsScope ----

struct JobsCase {
    const char* name;
    uint64_t (*jobs)(uint64_t hardware);
    uint64_t (*limitInside)(uint64_t hardware);
};

class ThreadPoolParallelJobs : public ::testing::TestWithParam<JobsCase> {};

TEST_P(ThreadPoolParallelJobs, LowersTheLimitOnlyForTheScope) {
    const JobsCase& c = GetParam();
    const uint64_t hardware = hardwareLimit();
    MaxParallelJobs option(static_cast<uint32_t>(c.jobs(hardware)));
    ThreadPoolManager pool;
    {
        ThreadPoolManager::ParallelJobsScope scope(&pool);
        SCOPED_TRACE(c.name);
        expectLimit(pool, c.limitInside(hardware));
    }
    expectLimit(pool, hardware);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThreadPoolParallelJobs,
    ::testing::Values(
        JobsCase{"0 keeps the hardware limit", [](uint64_t) -> uint64_t { return 0; }, [](uint64_t hw) { return hw; }},
        JobsCase{"2 lowers the limit", [](uint64_t) -> uint64_t { return 2; },
                 [](uint64_t hw) -> uint64_t { return std::min<uint64_t>(2, hw); }},
        JobsCase{"1 runs one at a time", [](uint64_t) -> uint64_t { return 1; },
                 [](uint64_t) -> uint64_t { return 1; }},
        JobsCase{"the hardware limit changes nothing", [](uint64_t hw) { return hw; }, [](uint64_t hw) { return hw; }},
        JobsCase{"more never raises it", [](uint64_t hw) { return hw + 1; }, [](uint64_t hw) { return hw; }}),
    testing_support::NameBy(&JobsCase::name));

TEST(ThreadPoolManager, ParallelJobsScopeRestoresALimitSetBeforeIt) {
    MaxParallelJobs option(0);
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(2);
    { ThreadPoolManager::ParallelJobsScope scope(&pool); }
    expectLimit(pool, 2);
}

// A job split into parallel parts has no more parts than the option allows; 0 leaves them.
TEST(ThreadPoolManager, ParallelPartsStayWithinTheOption) {
    struct Case {
        uint32_t jobs;
        size_t wanted;
        size_t parts;
    };
    for (const Case c : {Case{0, 8, 8}, Case{1, 8, 1}, Case{3, 8, 3}, Case{8, 8, 8}, Case{16, 8, 8}, Case{2, 0, 0}}) {
        MaxParallelJobs option(c.jobs);
        EXPECT_EQ(ThreadPoolManager::parallelParts(c.wanted), c.parts) << c.jobs << " jobs, " << c.wanted << " wanted";
    }
}

// ---- Failures ----

struct FailureCase {
    std::function<void()> fail;
    std::string text;
    std::string exceptionMessage;
};

class ThreadPoolTaskFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ThreadPoolTaskFailure, IsRecordedWithMessageAndTypeAndGoesToOnException) {
    const FailureCase& c = GetParam();
    ThreadPoolManager pool;
    auto task = probe(true, false, c.fail);
    pool.enqueue(task);
    ASSERT_TRUE(task->finished.waitPatiently());
    EXPECT_EQ(task->events(), (Events{"run", "exception:" + c.exceptionMessage, "finished"}));
    core::String failure;
    ASSERT_TRUE(pool.getFirstFailure(failure));
    EXPECT_EQ(failure.toStdString(), c.text);
    // Reading it does not clear it.
    core::String again;
    ASSERT_TRUE(pool.getFirstFailure(again));
    EXPECT_EQ(again, failure);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThreadPoolTaskFailure,
    ::testing::Values(
        FailureCase{[] { throw std::runtime_error("boom"); },
                    "Runtime exception caught while executing a task in a worker thread 'boom' (std::runtime_error)",
                    "boom"},
        FailureCase{[] { throw std::out_of_range("index 7"); },
                    "Runtime exception caught while executing a task in a worker thread 'index 7' (std::out_of_range)",
                    "index 7"},
        FailureCase{[] { throw testing_pool::ParseFailure("bad token"); },
                    "Runtime exception caught while executing a task in a worker thread 'bad token' "
                    "(testing_pool::ParseFailure)",
                    "bad token"},
        FailureCase{[] { throw std::bad_alloc(); },
                    "Runtime exception caught while executing a task in a worker thread 'std::bad_alloc' "
                    "(std::bad_alloc)",
                    "std::bad_alloc"}),
    testing_support::NameBy(&FailureCase::exceptionMessage));

TEST(ThreadPoolManager, KeepsTheFirstFailure) {
    ThreadPoolManager pool;
    auto first = probe(false, false, [] { throw std::runtime_error("first"); });
    pool.enqueue(first);
    ASSERT_TRUE(first->finished.waitPatiently());
    auto second = probe(false, false, [] { throw std::runtime_error("second"); });
    pool.enqueue(second);
    ASSERT_TRUE(second->finished.waitPatiently());
    core::String failure;
    ASSERT_TRUE(pool.getFirstFailure(failure));
    EXPECT_EQ(failure.toStdString(),
              "Runtime exception caught while executing a task in a worker thread 'first' (std::runtime_error)");
}

TEST(ThreadPoolManager, FailuresBelongToTheScopeTheirTaskWasQueuedIn) {
    MaxParallelJobs option(0);
    std::atomic<bool> throwNow{false};
    Counter requeuedFinishes;
    ThreadPoolManager pool;
    auto before = probe(false, false, [] { throw std::runtime_error("before"); });
    pool.enqueue(before);
    ASSERT_TRUE(before->finished.waitPatiently());
    core::String failure;
    ASSERT_TRUE(pool.getFirstFailure(failure));

    // Queued before the scope, failing inside it.
    auto late = probe(false, true, [] { throw std::runtime_error("late"); });
    pool.enqueue(late);
    ASSERT_TRUE(late->started.waitPatiently());
    // Ran fine before the scope; queued again inside it, it keeps its first scope.
    auto requeued = probe(false, false, [&throwNow] {
        if (throwNow) throw std::runtime_error("requeued");
    });
    requeued->finishCounter = &requeuedFinishes;
    pool.enqueue(requeued);
    ASSERT_TRUE(requeuedFinishes.waitFor(1));
    {
        ThreadPoolManager::ParallelJobsScope scope(&pool);
        core::String inScope("untouched");
        EXPECT_FALSE(pool.getFirstFailure(inScope));
        EXPECT_EQ(inScope, core::String("untouched"));

        late->release.open();
        ASSERT_TRUE(late->finished.waitPatiently());
        throwNow = true;
        pool.enqueue(requeued);
        ASSERT_TRUE(requeuedFinishes.waitFor(2));
        ASSERT_EQ(requeued->count("exception:requeued"), 1);
        EXPECT_FALSE(pool.getFirstFailure(inScope));

        auto own = probe(true, false, [] { throw std::runtime_error("own"); });
        pool.enqueue(own);
        ASSERT_TRUE(own->finished.waitPatiently());
        ASSERT_TRUE(pool.getFirstFailure(inScope));
        EXPECT_EQ(inScope.toStdString(),
                  "Runtime exception caught while executing a task in a worker thread 'own' (std::runtime_error)");
    }
    // Leaving the scope starts a fresh one as well.
    core::String after;
    EXPECT_FALSE(pool.getFirstFailure(after));
    // A second scope does not see the first one's failure.
    {
        ThreadPoolManager::ParallelJobsScope scope(&pool);
        EXPECT_FALSE(pool.getFirstFailure(after));
    }
}

TEST(ThreadPoolManager, AFailedTaskStillLetsTheNextQueuedTaskStart) {
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    auto failing = probe(true, true, [] { throw std::runtime_error("failed"); });
    auto waiting = probe(true);
    pool.enqueue(failing);
    ASSERT_TRUE(failing->started.waitPatiently());
    pool.enqueue(waiting);
    failing->release.open();
    ASSERT_TRUE(waiting->finished.waitPatiently());
    EXPECT_EQ(waiting->runThread(), failing->runThread());
    EXPECT_EQ(failing->events(), (Events{"run", "exception:failed", "finished"}));
    EXPECT_EQ(waiting->events(), (Events{"run", "finished"}));
    // The slot count is right afterwards: one limited task at a time, still.
    expectLimit(pool, 1);
}

TEST(ThreadPoolManager, AnExceptionOfAnotherTypeEndsTheThreadButNotTheQueue) {
    ThreadFactoryProbe factory;
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    auto failing = probe(true, true, [] { throw 42; });
    auto waiting = probe(true);
    pool.enqueue(failing);
    ASSERT_TRUE(failing->started.waitPatiently());
    pool.enqueue(waiting);
    failing->release.open();
    ASSERT_TRUE(waiting->finished.waitPatiently());
    EXPECT_EQ(failing->events(), (Events{"run", "finished"}));
    EXPECT_EQ(waiting->events(), (Events{"run", "finished"}));
    // The failing task's thread ended; the worker went on with a new one.
    EXPECT_TRUE(ThreadFactoryProbe::s_ended.waitFor(1));
    EXPECT_NE(waiting->runThread(), failing->runThread());
    core::String failure;
    ASSERT_TRUE(pool.getFirstFailure(failure));
    EXPECT_EQ(failure.toStdString(), "Runtime exception caught while executing a task in a worker thread");
    expectLimit(pool, 1);
}

TEST(ThreadPoolManager, AThrowingOnFinishedIsAnInfrastructureFailureAndCompletesTheNextTaskUnrun) {
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    auto first = probe(true, true);
    first->onFinishedHook = [] { throw std::length_error("finish failed"); };
    auto next = probe(true);
    auto later = probe(true);
    pool.enqueue(first);
    ASSERT_TRUE(first->started.waitPatiently());
    pool.enqueue(next);
    first->release.open();
    ASSERT_TRUE(next->finished.waitPatiently());
    EXPECT_EQ(first->events(), (Events{"run", "finished"}));
    // It had been taken as the next task when the finish failed.
    EXPECT_EQ(next->events(), (Events{"finished"}));
    core::String failure;
    ASSERT_TRUE(pool.getFirstFailure(failure));
    EXPECT_EQ(failure.toStdString(),
              "Runtime exception caught while executing the thread pool manager infrastructure 'finish failed' "
              "(std::length_error)");
    // The worker goes on working.
    pool.enqueue(later);
    ASSERT_TRUE(later->finished.waitPatiently());
    EXPECT_EQ(later->events(), (Events{"run", "finished"}));
    expectLimit(pool, 1);
}

TEST(ThreadPoolManager, AThrowingOnFinishedOfAFailedTaskBooksItOnce) {
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    auto failing = probe(true, false, [] { throw std::runtime_error("work failed"); });
    failing->onFinishedHook = [] { throw std::runtime_error("finish failed"); };
    pool.enqueue(failing);
    ASSERT_TRUE(failing->finished.waitPatiently());
    EXPECT_EQ(failing->events(), (Events{"run", "exception:work failed", "finished"}));
    // Booked twice, the slot count would let two limited tasks run (or none).
    expectLimit(pool, 1);
    EXPECT_EQ(failing->count("finished"), 1);
}

TEST(ThreadPoolManager, AStrayInterruptionCompletesTheTaskOnce) {
    ThreadPoolManager pool;
    auto stray = probe(false, false, [] { throw boost::thread_interrupted(); });
    pool.enqueue(stray);
    ASSERT_TRUE(stray->finished.waitPatiently());
    EXPECT_EQ(stray->events(), (Events{"run", "finished"}));
    core::String failure;
    EXPECT_FALSE(pool.getFirstFailure(failure));
    // The worker thread goes on.
    auto next = probe(false);
    pool.enqueue(next);
    ASSERT_TRUE(next->finished.waitPatiently());
    EXPECT_EQ(next->runThread(), stray->runThread());
    EXPECT_EQ(stray->events(), (Events{"run", "finished"}));
}

// ---- Thread creation failures ----

TEST(ThreadPoolManager, RefusedNewThreadCompletesTheTaskOnTheCallingThreadAndThrows) {
    ThreadFactoryProbe factory;
    Counter finishes;
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    auto refused = probe(true);
    refused->finishCounter = &finishes;
    ThreadFactoryProbe::s_refuse = true;
    EXPECT_THROW(pool.enqueue(refused), boost::thread_resource_error);
    EXPECT_THROW(pool.submit([] {}, false), boost::thread_resource_error);
    EXPECT_EQ(refused->events(), (Events{"finished"}));
    EXPECT_EQ(refused->finishThread(), std::this_thread::get_id());
    core::String failure;
    ASSERT_TRUE(pool.getFirstFailure(failure));
    EXPECT_EQ(failure.toStdString(), startFailureText());

    // Nothing stayed booked: the same task is accepted again, and the limit is whole.
    ThreadFactoryProbe::s_refuse = false;
    pool.enqueue(refused);
    ASSERT_TRUE(finishes.waitFor(2));
    EXPECT_EQ(refused->events(), (Events{"finished", "run", "finished"}));
    expectLimit(pool, 1);
}

TEST(ThreadPoolManager, RefusedThreadForAnIdleWorkerReturnsTheWorkerAndThrows) {
    ThreadFactoryProbe factory;
    MaxParallelJobs option(0);
    Counter finished;
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    // Ends the one worker's thread, leaving the worker idle without a thread.
    auto ending = probe(true, false, [] { throw 42; });
    pool.enqueue(ending);
    ASSERT_TRUE(ThreadFactoryProbe::s_ended.waitFor(1));
    {
        ThreadPoolManager::ParallelJobsScope scope(&pool);  // a fresh failure scope
        core::String failure;
        EXPECT_FALSE(pool.getFirstFailure(failure));

        auto refused = std::make_shared<ThreadPoolManager::SimpleTask>([] { ADD_FAILURE() << "a refused task ran"; },
                                                                       [&finished] { finished.add(); }, true);
        ThreadFactoryProbe::s_refuse = true;
        EXPECT_THROW(pool.enqueue(refused), boost::thread_resource_error);
        EXPECT_EQ(finished.value(), 1);
        ASSERT_TRUE(pool.getFirstFailure(failure));
        EXPECT_EQ(failure.toStdString(), startFailureText());

        ThreadFactoryProbe::s_refuse = false;
        auto next = probe(true);
        pool.enqueue(next);
        ASSERT_TRUE(next->finished.waitPatiently());
        EXPECT_EQ(next->events(), (Events{"run", "finished"}));
        EXPECT_EQ(finished.value(), 1);
    }
    // The refused task gave its slot back.
    expectLimit(pool, 1);
}

TEST(ThreadPoolManager, RefusedThreadForAWorkerWhoseThreadEndedWithATaskCompletesThatTask) {
    ThreadFactoryProbe factory;
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    // Its thread ends after the task, with the queued task already handed to its worker.
    auto ending = probe(true, true, [] { throw 42; });
    auto handed = probe(true);
    pool.enqueue(ending);
    ASSERT_TRUE(ending->started.waitPatiently());
    pool.enqueue(handed);
    ThreadFactoryProbe::s_refuse = true;
    ending->release.open();
    ASSERT_TRUE(handed->finished.waitPatiently());
    EXPECT_EQ(handed->events(), (Events{"finished"}));
    // Finished by the ending thread, since no other could be made for it.
    EXPECT_EQ(handed->finishThread(), ending->runThread());
    core::String failure;
    ASSERT_TRUE(pool.getFirstFailure(failure));
    EXPECT_EQ(failure.toStdString(), "Runtime exception caught while executing a task in a worker thread");

    {
        ThreadPoolManager::ParallelJobsScope scope(&pool);  // a fresh failure scope
        ThreadFactoryProbe::s_refuse = false;
        auto next = probe(true);
        pool.enqueue(next);
        ASSERT_TRUE(next->finished.waitPatiently());
        EXPECT_EQ(next->events(), (Events{"run", "finished"}));
    }
    expectLimit(pool, 1);
}

TEST(ThreadPoolManager, RefusedThreadForAWorkerWhoseThreadEndedRecordsTheRefusal) {
    ThreadFactoryProbe factory;
    ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    auto ending = probe(true, true, [] { throw 42; });
    auto handed = probe(true);
    pool.enqueue(ending);
    ASSERT_TRUE(ending->started.waitPatiently());
    pool.enqueue(handed);
    {
        // The refusal is the first failure of this scope; the ending task was queued before it.
        ThreadPoolManager::ParallelJobsScope scope(&pool);
        ThreadFactoryProbe::s_refuse = true;
        ending->release.open();
        ASSERT_TRUE(handed->finished.waitPatiently());
        core::String failure;
        ASSERT_TRUE(pool.getFirstFailure(failure));
        EXPECT_EQ(failure.toStdString(), startFailureText());
    }
}

// ---- Shutdown ----

// Takes the pool's one limited slot with a task that runs until the shutdown's interruption lets
// it end, so that the limited tasks handed over after it wait in the queue until the shutdown.
std::shared_ptr<ProbeTask> holdTheOnlySlotUntilShutdown(ThreadPoolManager& pool) {
    pool.setMaxLimitedTasks(1);
    auto running = probe(true, true);
    ProbeTask* const held = running.get();
    running->onInterruptHook = [held] { held->release.open(); };
    running->awaitsInterruption = true;
    pool.enqueue(running);
    EXPECT_TRUE(running->started.waitPatiently());
    return running;
}

TEST(ThreadPoolManager, ShutdownCancelsQueuedTasksAndWaitsForRunningOnes) {
    std::shared_ptr<ProbeTask> running;
    std::vector<std::shared_ptr<ProbeTask>> queued;
    {
        ThreadPoolManager pool;
        running = holdTheOnlySlotUntilShutdown(pool);
        ASSERT_TRUE(running->started.isOpen());
        for (int i = 0; i < 3; ++i) {
            queued.push_back(probe(true));
            pool.enqueue(queued.back());
        }
    }
    EXPECT_EQ(running->events(), (Events{"run", "interrupt", "threadInterrupted", "finished"}));
    EXPECT_NE(running->finishThread(), std::this_thread::get_id());
    for (auto& task : queued) {
        EXPECT_EQ(task->events(), (Events{"finished"}));
        EXPECT_EQ(task->finishThread(), std::this_thread::get_id());
    }
}

TEST(ThreadPoolManager, ShutdownTakesOverTasksQueuedWhileItRuns) {
    auto spawned = probe(false);
    auto queuedLate = probe(true);
    auto parent = probe(true, true);
    {
        ThreadPoolManager pool;
        pool.setMaxLimitedTasks(1);
        parent->onInterruptHook = [&parent] { parent->release.open(); };
        parent->awaitsInterruption = true;
        ThreadPoolManager* poolPointer = &pool;
        parent->onFinishedHook = [poolPointer, &spawned, &queuedLate] {
            poolPointer->enqueue(spawned);
            poolPointer->enqueue(queuedLate);
        };
        pool.enqueue(parent);
        ASSERT_TRUE(parent->started.waitPatiently());
    }
    EXPECT_EQ(parent->events(), (Events{"run", "interrupt", "threadInterrupted", "finished"}));
    EXPECT_EQ(spawned->count("finished"), 1);
    EXPECT_EQ(queuedLate->count("finished"), 1);
    EXPECT_EQ(spawned->events().back(), "finished");
    EXPECT_EQ(queuedLate->events().back(), "finished");
}

Gate* g_priorityGate = nullptr;

TEST(ThreadPoolManager, TaskMarkedBeforeItStartsNeverRunsAndIsFinished) {
    testing_support::LocatedLogCapture capture;
    Gate priorityGate;
    g_priorityGate = &priorityGate;
    // The new worker's thread waits in its first step until the shutdown marks the task.
    PriorityCall blocked([] {
        g_priorityGate->wait();
        return 0;
    });
    std::atomic<int> runs{0};
    std::atomic<int> finishes{0};
    auto task = std::make_shared<ThreadPoolManager::SimpleTask>([&runs] { ++runs; }, [&finishes] { ++finishes; }, true);
    task->interruptFunction = [&priorityGate] { priorityGate.open(); };
    {
        ThreadPoolManager pool;
        pool.enqueue(task);
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(task->interruptRequested);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::INFO);
    EXPECT_EQ(lines[0].text,
              engineLocation(kPoolSource, "support::ThreadPoolManager::SimpleTask::onThreadInterrupted") +
                  "Thread interrupted");
}

TEST(ThreadPoolManager, ShutdownWaitsForATaskSleepingInsideItsWork) {
    testing_support::LogCapture capture;
    using Clock = std::chrono::steady_clock;
    constexpr auto kSleep = std::chrono::milliseconds(200);
    Gate sleeping;
    Clock::time_point sleepStart;
    Clock::time_point sleepEnd;
    Clock::time_point finishedAt;
    bool finished = false;
    {
        ThreadPoolManager pool;
        auto task = std::make_shared<ThreadPoolManager::SimpleTask>(
            [&] {
                sleeping.open();
                // The shutdown's interruption is pending through the whole sleep: a Boost sleep is
                // an interruption point, but not while a task's work runs.
                awaitInterruptionRequest();
                sleepStart = Clock::now();
                boost::this_thread::sleep_for(boost::chrono::milliseconds(kSleep.count()));
                sleepEnd = Clock::now();
            },
            [&] {
                finishedAt = Clock::now();
                finished = true;
            },
            false);
        pool.enqueue(task);
        ASSERT_TRUE(sleeping.waitPatiently());
    }
    const Clock::time_point destroyed = Clock::now();
    ASSERT_TRUE(finished);
    EXPECT_GE(sleepEnd - sleepStart, kSleep);
    EXPECT_GE(finishedAt, sleepEnd);
    EXPECT_GE(destroyed, finishedAt);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Thread interrupted"}));
}

// What work that stopped leaves stays until the pool goes, and goes with it, after its threads:
// a worker that still holds a reference to it has let go of it by then.
TEST(ThreadPoolManager, WhatStoppedWorkLeavesGoesWithThePool) {
    std::weak_ptr<int> left;
    std::weak_ptr<int> alsoHeld;
    {
        ThreadPoolManager pool;
        auto remains = std::make_shared<int>(1);
        left = remains;
        pool.keepUntilShutdown(std::move(remains));
        auto held = std::make_shared<int>(2);
        alsoHeld = held;
        Gate started;
        pool.submit([held, &started] { started.open(); }, false);
        pool.keepUntilShutdown(std::move(held));
        ASSERT_TRUE(started.waitPatiently());
        EXPECT_FALSE(left.expired());
        EXPECT_FALSE(alsoHeld.expired());
    }
    EXPECT_TRUE(left.expired());
    EXPECT_TRUE(alsoHeld.expired());
}

// Work that polls for a stop ends as soon as it is asked for, by the server (requestStop) or by the
// shutdown; a later task sees it too, a new pool starts without it, and without a pool there is
// none. The polling work has a guard of its own so that a stop never asked for fails the test
// instead of hanging it.
TEST(ThreadPoolManager, AStopReachesTheWorkThatPollsForIt) {
    EXPECT_FALSE(ThreadPoolManager::stopRequested());
    struct Poller {
        Gate started;
        Gate ended;
        bool stopSeen = false;
        std::function<void()> work() {
            return [this] {
                started.open();
                const auto deadline = std::chrono::steady_clock::now() + kPatience;
                while (!ThreadPoolManager::stopRequested() && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                stopSeen = ThreadPoolManager::stopRequested();
                ended.open();
            };
        }
    };
    {
        ThreadPoolManager pool;
        Poller asked;
        pool.submit(asked.work(), false);
        ASSERT_TRUE(asked.started.waitPatiently());
        EXPECT_FALSE(ThreadPoolManager::stopRequested());
        pool.requestStop();
        ASSERT_TRUE(asked.ended.waitPatiently());
        EXPECT_TRUE(asked.stopSeen);
        // The pool still runs what it is handed.
        Poller later;
        pool.submit(later.work(), true);
        ASSERT_TRUE(later.ended.waitPatiently());
        EXPECT_TRUE(later.stopSeen);
    }
    EXPECT_FALSE(ThreadPoolManager::stopRequested());
    Poller atShutdown;
    {
        ThreadPoolManager pool;
        EXPECT_FALSE(ThreadPoolManager::stopRequested());
        pool.submit(atShutdown.work(), false);
        ASSERT_TRUE(atShutdown.started.waitPatiently());
        // The shutdown waits for the running task, which ends once it sees the stop.
    }
    EXPECT_TRUE(atShutdown.ended.isOpen());
    EXPECT_TRUE(atShutdown.stopSeen);
}

TEST(ThreadPoolManager, EveryTaskIsFinishedExactlyOnceWhateverTheShutdownMeets) {
    // Tasks of every kind, some still queued, some just handed over, some running, some ending
    // their thread, when the pool goes away.
    for (int round = 0; round < 25; ++round) {
        ThreadFactoryProbe factory;
        std::vector<std::shared_ptr<ProbeTask>> tasks;
        {
            ThreadPoolManager pool;
            pool.setMaxLimitedTasks(2);
            for (int i = 0; i < 16; ++i) {
                switch (i % 5) {
                case 0: tasks.push_back(probe(true)); break;
                case 1: tasks.push_back(probe(false)); break;
                case 2: tasks.push_back(probe(true, false, [] { throw std::runtime_error("x"); })); break;
                case 3: tasks.push_back(probe(true, false, [] { throw 7; })); break;
                default: tasks.push_back(probe(false, false, [] { boost::this_thread::yield(); })); break;
                }
                pool.enqueue(tasks.back());
            }
            if (round % 2 == 1) {
                ASSERT_TRUE(tasks.front()->finished.waitPatiently());
            }
        }
        for (size_t i = 0; i < tasks.size(); ++i) {
            const Events events = tasks[i]->events();
            SCOPED_TRACE("round " + std::to_string(round) + " task " + std::to_string(i));
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(tasks[i]->count("finished"), 1);
            EXPECT_EQ(events.back(), "finished");
            EXPECT_LE(tasks[i]->count("run"), 1);
            EXPECT_LE(tasks[i]->count("threadInterrupted"), 1);
            // A task that was handed over and marked before it ran is told so.
            if (tasks[i]->count("run") == 0 && tasks[i]->interruptRequested && tasks[i]->count("interrupt") == 1) {
                EXPECT_EQ(tasks[i]->count("threadInterrupted"), 1);
            }
        }
    }
}

TEST(ThreadPoolManager, EveryTaskIsFinishedOnceWhenSubmittersRaceTheShutdown) {
    for (int round = 0; round < 10; ++round) {
        std::vector<std::vector<std::shared_ptr<ProbeTask>>> tasks(3);
        Counter accepted;
        {
            ThreadPoolManager pool;
            pool.setMaxLimitedTasks(2);
            std::vector<std::thread> submitters;
            std::latch go(3);
            for (int t = 0; t < 3; ++t) {
                submitters.emplace_back([&, t] {
                    go.arrive_and_wait();
                    for (int i = 0; i < 40; ++i) {
                        auto task = probe(i % 2 == 0);
                        tasks[t].push_back(task);
                        pool.enqueue(task);
                    }
                    accepted.add();
                });
            }
            for (auto& submitter : submitters) submitter.join();
        }
        for (auto& list : tasks)
            for (auto& task : list) {
                EXPECT_EQ(task->count("finished"), 1);
                EXPECT_LE(task->count("run"), 1);
            }
    }
}

// ---- Worker threads ----

TEST(ThreadPoolManager, WorkerThreadsRunInTheBackground) {
    ThreadPoolManager pool;
    errno = 0;
    const int mainNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    ASSERT_EQ(errno, 0);
    std::atomic<int> workerNice{0};
    auto task = probe(false, false, [&workerNice] {
        workerNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    });
    pool.enqueue(task);
    ASSERT_TRUE(task->finished.waitPatiently());
    EXPECT_EQ(workerNice, std::min(mainNice + 10, 19));
    // The main thread keeps its priority.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))), mainNice);
}

TEST(ThreadPoolManager, RefusedBackgroundPriorityIsLoggedAndTheWorkerWorksOn) {
    testing_support::LocatedLogCapture capture;
    PriorityCall refused([] { return EACCES; });
    ThreadPoolManager pool;
    auto task = probe(false);
    pool.enqueue(task);
    ASSERT_TRUE(task->finished.waitPatiently());
    EXPECT_EQ(task->events(), (Events{"run", "finished"}));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::WARNING);
    EXPECT_EQ(lines[0].text, engineLocation(kPoolSource, "support::ThreadPoolManager::setWorkerThreadPriority") +
                                 "Failed to set thread pool mnanager thread to background priority. Error code = " +
                                 std::to_string(EACCES));
}

TEST(ThreadPoolManager, WorkerThreadsHaveALargeStackAndAFaultStack) {
    ThreadPoolManager pool;
    std::atomic<size_t> stackSize{0};
    std::atomic<bool> faultStack{false};
    auto task = probe(false, false, [&] {
        pthread_attr_t attributes;
        if (::pthread_getattr_np(::pthread_self(), &attributes) == 0) {
            size_t size = 0;
            ::pthread_attr_getstacksize(&attributes, &size);
            stackSize = size;
            ::pthread_attr_destroy(&attributes);
        }
        stack_t current{};
        faultStack = ::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0;
    });
    pool.enqueue(task);
    ASSERT_TRUE(task->finished.waitPatiently());
    EXPECT_GE(stackSize, 16u * 1024u * 1024u);
    EXPECT_TRUE(faultStack);
    EXPECT_FALSE(task->interruptionEnabledInWork);
}

// ---- Tasks ----

TEST(ThreadPoolManagerTask, ExecuteDisablesInterruptionOnlyWhileTheWorkRuns) {
    std::atomic<bool> enabledBefore{false};
    std::atomic<bool> enabledAfterReturn{false};
    std::atomic<bool> enabledAfterThrow{false};
    auto returning = probe(false);
    auto throwing = probe(false, false, [] { throw std::runtime_error("thrown"); });
    boost::thread thread([&] {
        enabledBefore = boost::this_thread::interruption_enabled();
        returning->execute();
        enabledAfterReturn = boost::this_thread::interruption_enabled();
        try {
            throwing->execute();
        } catch (const std::runtime_error&) {
        }
        enabledAfterThrow = boost::this_thread::interruption_enabled();
    });
    thread.join();
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(returning->interruptionEnabledInWork);
    EXPECT_TRUE(enabledAfterReturn);
    EXPECT_TRUE(enabledAfterThrow);
}

struct ExecuteCase {
    bool marked;
    bool workRuns;
};

class ThreadPoolTaskExecute : public ::testing::TestWithParam<ExecuteCase> {};

TEST_P(ThreadPoolTaskExecute, StartsTheWorkUnlessThePoolMarkedTheTask) {
    const ExecuteCase& c = GetParam();
    auto task = probe(false);
    task->interruptRequested = c.marked;
    std::latch interrupted(1);
    std::atomic<bool> threw{false};
    std::atomic<bool> stillRequested{false};
    boost::thread thread([&] {
        interrupted.wait();  // not an interruption point
        try {
            task->execute();
        } catch (const boost::thread_interrupted&) {
            threw = true;
        }
        stillRequested = boost::this_thread::interruption_requested();
    });
    thread.interrupt();
    interrupted.count_down();
    thread.join();
    EXPECT_EQ(threw, !c.workRuns);
    EXPECT_EQ(task->count("run"), c.workRuns ? 1 : 0);
    // Either way the request is left for the worker's own check.
    EXPECT_TRUE(stillRequested);
}

INSTANTIATE_TEST_SUITE_P(Table, ThreadPoolTaskExecute,
                         ::testing::Values(ExecuteCase{true, false}, ExecuteCase{false, true}),
                         testing_support::NameBy(testing_support::Flag(&ExecuteCase::marked, "marked", "unmarked")));

TEST(ThreadPoolManagerTask, SimpleTaskCallsItsFunctionsWhenSet) {
    int runs = 0;
    int interrupts = 0;
    int finishes = 0;
    ThreadPoolManager::SimpleTask full([&runs] { ++runs; }, [&finishes] { ++finishes; }, true);
    full.interruptFunction = [&interrupts] { ++interrupts; };
    EXPECT_TRUE(full.limited);
    full();
    full.onInterrupt();
    full.onFinished();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(interrupts, 1);
    EXPECT_EQ(finishes, 1);

    ThreadPoolManager::SimpleTask empty({}, {}, false);
    EXPECT_FALSE(empty.limited);
    EXPECT_NO_THROW(empty.onInterrupt());
    EXPECT_NO_THROW(empty.onFinished());
    EXPECT_THROW(empty(), std::bad_function_call);
}

// Each way a simple task reaches its end: its function and interrupt function, with what they
// captured, are gone when its finished function runs, so that whoever that function tells may
// free what the work used at once.
struct CompletionPath {
    const char* name;
    bool runs;
    // Hands the task to a pool of its own and returns once the task's finished function has run.
    void (*complete)(const std::shared_ptr<ThreadPoolManager::SimpleTask>& task, Gate& finished);
};

const CompletionPath kCompletionPaths[] = {
    {"ran_on_a_worker", true,
     [](const std::shared_ptr<ThreadPoolManager::SimpleTask>& task, Gate& finished) {
         ThreadPoolManager pool;
         pool.enqueue(task);
         EXPECT_TRUE(finished.waitPatiently());
     }},
    {"queued_when_the_pool_shut_down", false,
     [](const std::shared_ptr<ThreadPoolManager::SimpleTask>& task, Gate&) {
         ThreadPoolManager pool;
         ASSERT_TRUE(holdTheOnlySlotUntilShutdown(pool)->started.isOpen());
         pool.enqueue(task);
     }},
    {"refused_a_thread", false,
     [](const std::shared_ptr<ThreadPoolManager::SimpleTask>& task, Gate&) {
         ThreadFactoryProbe factory;
         ThreadPoolManager pool;
         ThreadFactoryProbe::s_refuse = true;
         EXPECT_THROW(pool.enqueue(task), boost::thread_resource_error);
     }},
};

class ThreadPoolCompletion : public ::testing::TestWithParam<CompletionPath> {};

TEST_P(ThreadPoolCompletion, LetsGoOfTheWorkBeforeTheFinishedFunction) {
    const CompletionPath& path = GetParam();
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = held;
    std::atomic<bool> ran{false};
    std::optional<bool> goneAtFinish;
    int finishes = 0;
    Gate finished;
    auto task = std::make_shared<ThreadPoolManager::SimpleTask>(
        [held, &ran] { ran = true; },
        [&] {
            goneAtFinish = watched.expired();
            ++finishes;
            finished.open();
        },
        true);
    task->interruptFunction = [held] {};
    held.reset();
    path.complete(task, finished);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(ran.load(), path.runs);
    ASSERT_TRUE(goneAtFinish.has_value());
    EXPECT_TRUE(*goneAtFinish) << "the work's captures outlived the task's completion";
    EXPECT_FALSE(task->function);
    EXPECT_FALSE(task->interruptFunction);
}

INSTANTIATE_TEST_SUITE_P(Paths, ThreadPoolCompletion, ::testing::ValuesIn(kCompletionPaths),
                         testing_support::NameBy(&CompletionPath::name));

TEST(ThreadPoolManagerTask, SimpleTaskLogsInterruptionAndExceptions) {
    testing_support::LocatedLogCapture capture;
    FatalExitRecorder exitRecorder;
    ThreadPoolManager::SimpleTask task({}, {}, false);
    task.onThreadInterrupted(boost::thread_interrupted());
    task.onException(std::runtime_error("Parse of 'a.k' failed"));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, core::Log::INFO);
    EXPECT_EQ(lines[0].text,
              engineLocation(kPoolSource, "support::ThreadPoolManager::SimpleTask::onThreadInterrupted") +
                  "Thread interrupted");
    EXPECT_EQ(lines[1].level, core::Log::CRITICAL);
    const std::string expected =
        engineLocation(kPoolSource, "support::ThreadPoolManager::SimpleTask::onException") + "Parse of 'a.k' failed";
    EXPECT_EQ(lines[1].text.substr(0, expected.size()), expected);
    EXPECT_EQ(exitRecorder.exitCode(), 5);
}

TEST(ThreadPoolManagerTask, SimpleTaskWithoutFunctionReportsBadFunctionCall) {
    testing_support::LogCapture capture;
    FatalExitRecorder exitRecorder;
    ThreadPoolManager pool;
    Gate finished;
    auto task = std::make_shared<ThreadPoolManager::SimpleTask>(
        std::function<void()>(), [&finished] { finished.open(); }, false);
    pool.enqueue(task);
    ASSERT_TRUE(finished.waitPatiently());
    const std::string message = std::bad_function_call().what();
    core::String failure;
    ASSERT_TRUE(pool.getFirstFailure(failure));
    EXPECT_EQ(failure.toStdString(), "Runtime exception caught while executing a task in a worker thread '" + message +
                                         "' (std::bad_function_call)");
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::CRITICAL);
    EXPECT_EQ(lines[0].text.substr(0, message.size()), message);
    EXPECT_EQ(exitRecorder.exitCode(), 5);
}

TEST(ThreadPoolManagerDeathTest, SimpleTaskWithoutFunctionEndsTheProcess) {
    EXPECT_EXIT(
        {
            ThreadPoolManager pool;
            pool.submit(std::function<void()>(), false);
            std::latch never(1);
            never.wait();
        },
        ::testing::ExitedWithCode(5), "bad_function_call");
}

}  // namespace
