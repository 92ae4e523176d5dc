// compiler::Server: the timers of the running server's pool, and the release of the memory that
// the pool threads freed. A timer sleeps on a pool thread and runs its function once its time has
// passed; the pool's shutdown, or the function it returned, wakes it early and then nothing runs.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "compiler/server/server.h"
#include "support/memory_release.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

// The sleep of one timer; the pool's shutdown wakes it early and then nothing is posted.
struct TimerSleep {
    std::mutex mutex;
    std::condition_variable wake;
    bool interrupted = false;

    // True when the full time has passed.
    bool sleepFor(std::chrono::milliseconds delay) {
        const auto until = std::chrono::steady_clock::now() + delay;
        std::unique_lock<std::mutex> lock(mutex);
        return !wake.wait_until(lock, until, [this] { return interrupted; });
    }
    void interrupt() {
        {
            std::lock_guard<std::mutex> guard(mutex);
            interrupted = true;
        }
        wake.notify_all();
    }
};

}  // namespace

std::function<void()> Server::startTimer(uint64_t milliseconds, std::function<void()> due) {
    // Only the running server's own pool may hold a timer: it ends before the server does, so no
    // timer posts to a server that is gone.
    if (pool == nullptr) return {};
    auto sleep = std::make_shared<TimerSleep>();
    auto task = std::make_shared<support::ThreadPoolManager::SimpleTask>(
        [sleep, milliseconds, due = std::move(due)] {
            if (sleep->sleepFor(std::chrono::milliseconds(milliseconds))) due();
        },
        std::function<void()>(), false);
    task->interruptFunction = [sleep] { sleep->interrupt(); };
    pool->enqueue(task);
    return [sleep] { sleep->interrupt(); };
}

std::function<void()> Server::postLater(uint64_t milliseconds, Event event) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::postLater");
    return startTimer(milliseconds, [this, event = std::move(event)] { postEvent(event); });
}

void Server::releasePoolMemory() {
    if (pool) support::releasePoolMemory(*pool, true);
}

}  // namespace compiler
