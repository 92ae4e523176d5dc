// Benchmark of the thread pool's hot path: submitting many tiny tasks and waiting for them all
// to complete, unlimited (each starts at once on an idle or new worker) and limited (most wait
// in the queue and are taken by the worker that completes a task).
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "support/threadpool_manager.h"

namespace {

using support::ThreadPoolManager;

// Counts completions down and wakes the submitter after the last one.
class Countdown {
public:
    void reset(int64_t count) { m_left.store(count); }
    void done() {
        if (m_left.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
            m_changed.notify_all();
        }
    }
    void wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished; });
        m_finished = false;
    }

private:
    std::atomic<int64_t> m_left{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_finished = false;
};

void runTinyTasks(benchmark::State& state, bool limited) {
    const int64_t tasks = state.range(0);
    Countdown countdown;
    std::atomic<uint64_t> work{0};
    ThreadPoolManager pool;
    for (auto _ : state) {
        countdown.reset(tasks);
        for (int64_t i = 0; i < tasks; ++i) {
            pool.enqueue(std::make_shared<ThreadPoolManager::SimpleTask>(
                [&work] { work.fetch_add(1, std::memory_order_relaxed); }, [&countdown] { countdown.done(); },
                limited));
        }
        countdown.wait();
    }
    state.SetItemsProcessed(state.iterations() * tasks);
    benchmark::DoNotOptimize(work.load());
}

void BM_ThreadPoolUnlimitedTinyTasks(benchmark::State& state) { runTinyTasks(state, false); }
void BM_ThreadPoolLimitedTinyTasks(benchmark::State& state) { runTinyTasks(state, true); }

BENCHMARK(BM_ThreadPoolUnlimitedTinyTasks)->Arg(1000)->UseRealTime();
BENCHMARK(BM_ThreadPoolLimitedTinyTasks)->Arg(1000)->UseRealTime();

}  // namespace
