// The thread pool: workers, the queue of limited tasks, completion booking, shutdown and the
// failure record; and the two task classes.
//
// Locks, in the order in which they nest: the pool's `mutex`, then a worker's `mutex`, then a
// task's `mutex`. The shutdown takes a worker's and a task's lock without the pool's.
// `failureMutex` is always taken alone.
//
// Every task the pool accepts is completed exactly once, and its releaseWork and then its
// onFinished run once:
// - on its worker thread after it ran (or was refused by execute because the shutdown had
//   marked it, or was taken up by a stopping worker);
// - on the thread that shuts down, when it was still queued (cancelled: those two only), or
//   when its worker lost its thread before taking it up (onThreadInterrupted, then those two);
// - on the calling thread when no thread could be created for it (those two only).
// Who completes a task that has been handed to a worker but not taken up is settled under the
// worker's lock through `currentTask`: the one that finds it there (and empties it, or takes it
// up) owns the completion.
//
// A run on each worker (runOnEachWorker) is no task: each worker with a thread gets it in its
// `chores`, under its lock, and its thread runs the chores before it takes up a task or waits, or
// inside a task that runs them while it waits (runChoresWhileWaiting); a thread that ends drops
// the chores it has left. Either way each chore is settled once, and the last settlement lets go
// of the run's function and then calls its `finished`.
#include "core/log_source.h"
#include "support/threadpool_manager.h"

#include <boost/chrono.hpp>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/exceptions.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/thread.hpp>

#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/err.h"
#include "core/log.h"
#include "core/memory_management.h"
#include "support/impl/thread_priority.h"

namespace support {

namespace {

KESTRO_LOG_SOURCE(kSource);

// Reserved, not committed: the system maps a thread's stack pages as they are first touched.
constexpr uint64_t kWorkerStackSize = 16u * 1024u * 1024u;
// How often the shutdown looks again at a worker it waits for, in case a notification is missed.
constexpr boost::chrono::milliseconds kShutdownRecheck(5);

constexpr const char* kTaskFailure = "Runtime exception caught while executing a task in a worker thread '%1' (%2)";
constexpr const char* kInfrastructureFailure =
    "Runtime exception caught while executing the thread pool manager infrastructure '%1' (%2)";
constexpr const char* kUnknownFailure = "Runtime exception caught while executing a task in a worker thread";
constexpr const char* kThreadStartFailure = "Failed to start a worker thread: %1";
constexpr const char* kPriorityFailure =
    "Failed to set thread pool mnanager thread to background priority. Error code = %1";
constexpr const char* kChoreFailure = "Exception caught while running a function on each worker thread: %1";

std::atomic<ThreadPoolManager*> g_instance{nullptr};
std::atomic<ThreadPoolManager::ThreadFactory> g_threadFactory{&ThreadPoolManager::createWorkerThread};
std::atomic<uint32_t> g_maxParallelJobs{0};

using RecursiveLock = boost::unique_lock<boost::recursive_mutex>;

// A failure text with the exception's message and the readable name of its dynamic type.
core::String failureText(const char* templateText, const std::exception& exception) {
    return core::String(templateText).arg(exception.what()).arg(core::demangle(typeid(exception).name())).toString();
}

uint64_t hardwareLimit() { return static_cast<uint64_t>(boost::thread::hardware_concurrency()) + 1; }

}  // namespace

// Limited tasks waiting for a slot: arrival order, and a unique index on the task's address so
// that a task is never queued twice.
struct ThreadPoolManager::PendingTasks {
    struct Arrival {};
    struct Address {};
    using Container = boost::multi_index_container<
        TaskPtr, boost::multi_index::indexed_by<
                     boost::multi_index::sequenced<boost::multi_index::tag<Arrival>>,
                     boost::multi_index::hashed_unique<boost::multi_index::tag<Address>,
                                                       boost::multi_index::identity<TaskPtr>, std::hash<TaskPtr>>>>;
    Container tasks;

    bool contains(const TaskPtr& task) const { return tasks.get<Address>().count(task) != 0; }
};

// One function to run once on each of several workers, with the count of those that have yet to
// run or drop it (and one more for the caller while it hands the function out).
struct ThreadPoolManager::EachWorkerRun {
    std::function<void()> function;
    std::function<void()> finished;
    std::atomic<size_t> left{1};

    // Runs the function on the calling worker thread, then settles.
    void run() {
        guarded([this] { function(); });
        settle();
    }
    // One worker (or the caller) is done with it; the last one lets go of the function, with what
    // it captured, and then calls `finished`, so that the caller it tells finds all of it gone.
    void settle() {
        if (left.fetch_sub(1) != 1) return;
        function = nullptr;
        if (finished) guarded(finished);
    }

private:
    static void guarded(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& exception) {
            logFailure(exception.what());
        } catch (...) {
            logFailure("unknown exception");
        }
    }
    static void logFailure(const char* what) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::ERROR, kSource, "support::ThreadPoolManager::runOnEachWorker",
                   core::String(kChoreFailure).arg(what));
    }
};

// One worker with its thread. The pool's containers own it (idleWorkers while idle,
// runningTasks while it has a task, the shutdown's map while it is being stopped); its own
// thread only points at it, so a worker is never destroyed on its own thread.
class ThreadPoolManager::Worker : public std::enable_shared_from_this<Worker> {
public:
    explicit Worker(ThreadPoolManager* owner);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // With the pool's mutex held: hands the task over, giving the worker a new thread when its
    // earlier one has ended. Throws boost::thread_resource_error when that thread cannot be created.
    void assign(const TaskPtr& task);
    // With `mutex` held: creates the thread and stores it in `thread`.
    void startThread();

    ThreadPoolManager* const pool;
    std::shared_ptr<boost::thread> thread;
    boost::recursive_mutex mutex;
    boost::condition_variable_any taskAvailable;
    TaskPtr currentTask;
    bool stopping = false;
    boost::condition_variable_any taskDone;
    // Threads of this worker that have ended on their own. They are joined when the worker gets a
    // new thread, or by the destructor, so that no thread still reads a worker that is gone.
    std::vector<std::shared_ptr<boost::thread>> endedThreads;
    // Runs on each worker handed to this one's thread, oldest first (see runOnEachWorker).
    std::vector<std::shared_ptr<EachWorkerRun>> chores;
    // The worker whose thread is the calling one, or null.
    static thread_local Worker* current;

    // Runs the chores handed over so far, with interruption disabled. Its own thread only.
    void runChores();

private:
    void threadMain();
    // Settles the chores left without running them.
    void dropChores();
    // Runs the held task and completes it; afterwards the held task is the next one, if any.
    void runHeld(TaskPtr& held);
    // Books the completion of the held task and calls its onFinished; the held task becomes the
    // next task that the pool handed over, if any.
    void completeHeld(TaskPtr& held);
    // The end of the thread: completes the held task, gives up the thread, and lets the pool
    // give the worker a new thread when it has been handed a task meanwhile.
    void finishThread(TaskPtr& held);
    bool isStopping();
};

thread_local ThreadPoolManager::Worker* ThreadPoolManager::Worker::current = nullptr;

// ---- Instance ----

ThreadPoolManager::InstanceSlot::InstanceSlot(ThreadPoolManager* pool) : owner(pool) {
    if (pool == nullptr) return;
    ThreadPoolManager* expected = nullptr;
    if (!g_instance.compare_exchange_strong(expected, pool))
        throw std::runtime_error("Multiple instances of a singleton created");
}

ThreadPoolManager::InstanceSlot::~InstanceSlot() {
    if (owner == nullptr) return;
    ThreadPoolManager* expected = owner;
    g_instance.compare_exchange_strong(expected, nullptr);
}

ThreadPoolManager::ThreadPoolManager(Scope scope)
    : instanceSlot(scope == Scope::Process ? this : nullptr),
      mutex(std::make_unique<boost::recursive_mutex>()),
      pendingTasks(std::make_unique<PendingTasks>()),
      maxLimitedTasks(hardwareLimit()) {}

ThreadPoolManager::~ThreadPoolManager() {
    shutdown(true);
    // The idle workers stop and join their threads before any other member goes away.
    std::unordered_set<WorkerPtr> idle;
    {
        RecursiveLock lock(*mutex);
        idle.swap(idleWorkers);
    }
    idle.clear();
    std::vector<std::shared_ptr<void>> remains;
    {
        std::lock_guard<std::mutex> lock(keptMutex);
        remains.swap(kept);
    }
}

ThreadPoolManager* ThreadPoolManager::instance() { return g_instance.load(); }

// ---- Public operations ----

void ThreadPoolManager::submit(const std::function<void()>& function, bool limited) {
    enqueue(std::make_shared<SimpleTask>(function, std::function<void()>(), limited));
}

void ThreadPoolManager::enqueue(const TaskPtr& task) {
    if (!task) return;
    // The failure scope of the task is the one current when it is first queued.
    uint64_t unstamped = 0;
    task->failureScope.compare_exchange_strong(unstamped, failureScope.load());

    RecursiveLock lock(*mutex);
    if (runningTasks.count(task) != 0 || pendingTasks->contains(task)) return;
    if (!task->limited || runningLimitedTasks < maxLimitedTasks) {
        try {
            startTask(task);
        } catch (const boost::thread_resource_error& error) {
            // startTask has undone its bookkeeping; the task is finished here, outside the
            // pool's lock, and the caller learns of the refusal.
            lock.unlock();
            completeUnstarted(nullptr, task, error.what());
            throw;
        }
    } else {
        pendingTasks->tasks.push_back(task);
    }
}

void ThreadPoolManager::setMaxLimitedTasks(uint64_t limit) {
    RecursiveLock lock(*mutex);
    maxLimitedTasks = limit;
}

size_t ThreadPoolManager::runOnEachWorker(const std::function<void()>& function,
                                          const std::function<void()>& finished) {
    auto run = std::make_shared<EachWorkerRun>();
    run->function = function;
    run->finished = finished;
    size_t handed = 0;
    // The tasks of the busy workers that were handed the run.
    std::vector<TaskPtr> waiting;
    {
        RecursiveLock lock(*mutex);
        const auto handTo = [&](const WorkerPtr& worker) {
            {
                RecursiveLock workerLock(worker->mutex);
                // A worker without a thread has nothing of its own to run it for; a stopping one
                // is no longer in these lists.
                if (!worker->thread || !worker->thread->joinable()) return false;
                run->left.fetch_add(1);
                worker->chores.push_back(run);
            }
            worker->taskAvailable.notify_one();
            ++handed;
            return true;
        };
        for (const WorkerPtr& worker : idleWorkers) handTo(worker);
        // A worker runs one task at a time, so it appears here once at most.
        for (const auto& [task, worker] : runningTasks)
            if (handTo(worker)) waiting.push_back(task);
    }
    for (const TaskPtr& task : waiting) callGuarded(task.get(), [&] { task->onChoresWaiting(); });
    run->settle();
    return handed;
}

void ThreadPoolManager::runChoresWhileWaiting() {
    if (Worker::current != nullptr) Worker::current->runChores();
}

bool ThreadPoolManager::getFirstFailure(core::String& text) {
    std::lock_guard<std::mutex> lock(failureMutex);
    if (firstFailure.isEmpty()) return false;
    text = firstFailure;
    return true;
}

void ThreadPoolManager::requestStop() { stopping.store(true, std::memory_order_relaxed); }

void ThreadPoolManager::keepUntilShutdown(std::shared_ptr<void> remains) {
    std::lock_guard<std::mutex> lock(keptMutex);
    kept.push_back(std::move(remains));
}

bool ThreadPoolManager::stopRequested() {
    const ThreadPoolManager* const pool = g_instance.load(std::memory_order_acquire);
    return pool != nullptr && pool->stopping.load(std::memory_order_relaxed);
}

void ThreadPoolManager::setMaxParallelJobs(uint32_t jobs) { g_maxParallelJobs.store(jobs); }

uint32_t ThreadPoolManager::maxParallelJobs() { return g_maxParallelJobs.load(); }

size_t ThreadPoolManager::parallelParts(size_t wanted) {
    const uint32_t jobs = maxParallelJobs();
    return jobs != 0 && jobs < wanted ? jobs : wanted;
}

ThreadPoolManager::ThreadFactory ThreadPoolManager::setThreadFactory(ThreadFactory factory) {
    return g_threadFactory.exchange(factory != nullptr ? factory : &createWorkerThread);
}

std::shared_ptr<boost::thread> ThreadPoolManager::createWorkerThread(const std::function<void()>& body) {
    boost::thread::attributes attributes;
    attributes.set_stack_size(kWorkerStackSize);
    return std::make_shared<boost::thread>(attributes, body);
}

// ---- Scheduling ----

void ThreadPoolManager::startTask(const TaskPtr& task) {
    // Design choice: any idle worker will do; the first in the set is taken.
    WorkerPtr worker;
    if (!idleWorkers.empty()) {
        auto first = idleWorkers.begin();
        worker = *first;
        idleWorkers.erase(first);
    } else {
        // Nothing is booked yet when the new worker's thread cannot be created.
        worker = std::make_shared<Worker>(this);
    }
    if (task->limited) ++runningLimitedTasks;
    runningTasks.emplace(task, worker);
    try {
        worker->assign(task);
    } catch (const boost::thread_resource_error&) {
        abandonStart(*worker, task);
        throw;
    }
}

ThreadPoolManager::TaskPtr ThreadPoolManager::taskCompleted(Worker& worker, const TaskPtr& task, bool takeNext) {
    RecursiveLock lock(*mutex);
    auto found = runningTasks.find(task);
    // An entry of another worker belongs to a later acceptance of the same task.
    if (found == runningTasks.end() || found->second.get() != &worker) {
        // The shutdown has taken the task over; its completion still frees its slot.
        if (task->limited) --runningLimitedTasks;
        RecursiveLock workerLock(worker.mutex);
        if (worker.currentTask && worker.currentTask != task) return worker.currentTask;
        worker.currentTask.reset();
        return {};
    }
    const WorkerPtr owner = found->second;
    if (task->limited) --runningLimitedTasks;
    TaskPtr next;
    if (takeNext && runningLimitedTasks < maxLimitedTasks && !pendingTasks->tasks.empty()) {
        next = pendingTasks->tasks.front();
        pendingTasks->tasks.pop_front();
    }
    runningTasks.erase(found);
    if (next) {
        runningTasks.emplace(next, owner);
        if (next->limited) ++runningLimitedTasks;
    } else {
        idleWorkers.insert(owner);
    }
    RecursiveLock workerLock(owner->mutex);
    owner->currentTask = next;
    return next;
}

bool ThreadPoolManager::abandonStart(Worker& worker, const TaskPtr& task) {
    {
        RecursiveLock workerLock(worker.mutex);
        if (worker.currentTask != task) return false;
        worker.currentTask.reset();
    }
    auto found = runningTasks.find(task);
    if (found != runningTasks.end() && found->second.get() == &worker) {
        // The worker keeps no thread; it gets one with its next task.
        WorkerPtr owner = found->second;
        runningTasks.erase(found);
        idleWorkers.insert(std::move(owner));
    }
    // Otherwise the shutdown has taken the entry over and releases the worker itself.
    if (task->limited) --runningLimitedTasks;
    return true;
}

// Calls one of a task's own operations on behalf of the pool; what it throws is recorded as a
// failure of that task and goes no further.
void ThreadPoolManager::callGuarded(const BaseTask* task, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& exception) {
        recordFailure(failureText(kInfrastructureFailure, exception), task);
    } catch (...) {
        recordFailure(core::String(kUnknownFailure), task);
    }
}

void ThreadPoolManager::finishGuarded(const TaskPtr& task) {
    task->releaseWork();
    callGuarded(task.get(), [&] { task->onFinished(); });
}

void ThreadPoolManager::completeUnstarted(Worker* worker, const TaskPtr& task, const char* reason) {
    recordFailure(core::String(kThreadStartFailure).arg(reason).toString());
    finishGuarded(task);
    if (worker != nullptr) worker->taskDone.notify_all();
}

void ThreadPoolManager::resumeWorker(Worker& worker) {
    TaskPtr abandoned;
    std::string reason;
    {
        RecursiveLock lock(*mutex);
        {
            RecursiveLock workerLock(worker.mutex);
            if (worker.stopping || !worker.currentTask || worker.thread) return;
            try {
                worker.startThread();
            } catch (const boost::thread_resource_error& error) {
                abandoned = worker.currentTask;
                reason = error.what();
            }
        }
        if (!abandoned) {
            worker.taskAvailable.notify_one();
            return;
        }
        if (!abandonStart(worker, abandoned)) return;
    }
    completeUnstarted(&worker, abandoned, reason.c_str());
}

// ---- Failures ----

void ThreadPoolManager::recordFailure(const core::String& text) { recordFailure(text, nullptr); }

void ThreadPoolManager::recordFailure(const core::String& text, const BaseTask* task) {
    std::lock_guard<std::mutex> lock(failureMutex);
    if (task != nullptr) {
        const uint64_t scope = task->failureScope.load();
        if (scope != 0 && scope != failureScope.load()) return;
    }
    if (firstFailure.isEmpty()) firstFailure = text;
}

void ThreadPoolManager::openFailureScope() {
    std::lock_guard<std::mutex> lock(failureMutex);
    failureScope.fetch_add(1);
    firstFailure.clear();
}

void ThreadPoolManager::setWorkerThreadPriority() {
    const int error = impl::enterBackgroundPriority();
    if (error != 0) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource,
                   "support::ThreadPoolManager::setWorkerThreadPriority",
                   core::String(kPriorityFailure).arg(static_cast<int32_t>(error)));
    }
}

// ---- Shutdown ----

void ThreadPoolManager::shutdown(bool wait) {
    // Work that polls for it ends early rather than be waited for to its end.
    requestStop();
    // Running tasks may queue further tasks (a parse task finds more files); each pass takes
    // over what the previous one left behind.
    for (;;) {
        std::vector<TaskPtr> cancelled;
        std::unordered_map<TaskPtr, WorkerPtr> taken;
        {
            RecursiveLock lock(*mutex);
            cancelled.assign(pendingTasks->tasks.begin(), pendingTasks->tasks.end());
            pendingTasks->tasks.clear();
            taken.swap(runningTasks);
            // runningLimitedTasks stays: the completions of the taken-over tasks bring it down.
        }
        // Queued tasks never run, but they are finished, so that whoever waits for them is released.
        for (const TaskPtr& task : cancelled) {
            finishGuarded(task);
        }
        if (taken.empty() && cancelled.empty()) return;
        cancelled.clear();
        // Releasing the last reference to a worker stops and joins its thread.
        for (auto entry = taken.begin(); entry != taken.end(); entry = taken.erase(entry))
            shutdownTask(entry->first, entry->second, wait);
    }
}

void ThreadPoolManager::shutdownTask(const TaskPtr& task, const WorkerPtr& worker, bool wait) {
    bool interruptCalled = false;
    for (;;) {
        RecursiveLock workerLock(worker->mutex);
        // Design choice: a task whose completion has been booked meanwhile is left alone; there
        // is nothing left to interrupt.
        if (worker->currentTask != task) return;
        RecursiveLock taskLock(*task->mutex);
        task->interruptRequested = true;
        const std::shared_ptr<boost::thread> thread = worker->thread;
        if (!thread || !thread->joinable()) {
            // The worker's thread has ended before taking the task up, and nothing will take it
            // up any more: it is completed here.
            worker->currentTask.reset();
            taskLock.unlock();
            workerLock.unlock();
            completeOrphan(*worker, task);
            return;
        }
        if (!interruptCalled) {
            interruptCalled = true;
            callGuarded(task.get(), [&] { task->onInterrupt(); });
        }
        thread->interrupt();
        taskLock.unlock();
        workerLock.unlock();
        worker->taskAvailable.notify_one();
        if (!wait) return;
        workerLock.lock();
        // The thread may end without taking the task up, or a new thread may take its place;
        // either way the next round looks again.
        while (worker->currentTask == task && worker->thread == thread && thread->joinable())
            worker->taskDone.wait_for(workerLock, kShutdownRecheck);
    }
}

void ThreadPoolManager::completeOrphan(Worker& worker, const TaskPtr& task) {
    callGuarded(task.get(), [&] { task->onThreadInterrupted(boost::thread_interrupted()); });
    taskCompleted(worker, task, false);
    finishGuarded(task);
    worker.taskDone.notify_all();
}

// ---- Worker ----

ThreadPoolManager::Worker::Worker(ThreadPoolManager* owner) : pool(owner) {
    RecursiveLock lock(mutex);
    startThread();
}

ThreadPoolManager::Worker::~Worker() {
    std::shared_ptr<boost::thread> running;
    {
        RecursiveLock lock(mutex);
        stopping = true;
        running = thread;
        if (running) running->interrupt();
    }
    taskAvailable.notify_one();
    if (running && running->joinable()) running->join();
    std::vector<std::shared_ptr<boost::thread>> ended;
    {
        RecursiveLock lock(mutex);
        ended.swap(endedThreads);
    }
    for (const auto& endedThread : ended)
        if (endedThread->joinable()) endedThread->join();
    dropChores();
}

void ThreadPoolManager::Worker::startThread() {
    // Ended threads that are done by now are joined, so that their stacks go back to the system.
    // Without waiting: one may still be in its last steps, which need the locks held here (it may
    // even be the calling thread). The join's wait is no place for an interruption meant for the
    // calling worker thread.
    {
        boost::this_thread::disable_interruption keepRequests;
        const boost::thread::id self = boost::this_thread::get_id();
        std::erase_if(endedThreads, [self](const std::shared_ptr<boost::thread>& ended) {
            if (!ended->joinable()) return true;
            return ended->get_id() != self && ended->try_join_for(boost::chrono::milliseconds(0));
        });
    }
    thread = g_threadFactory.load()([this] {
        // A processor fault inside a task is reported from this thread's own fault stack.
        core::installStructuredExceptionTranslator();
        threadMain();
    });
}

void ThreadPoolManager::Worker::assign(const TaskPtr& task) {
    {
        RecursiveLock lock(mutex);
        currentTask = task;
        if (!thread || !thread->joinable()) startThread();
    }
    taskAvailable.notify_one();
}

bool ThreadPoolManager::Worker::isStopping() {
    RecursiveLock lock(mutex);
    return stopping;
}

void ThreadPoolManager::Worker::threadMain() {
    current = this;
    setWorkerThreadPriority();
    TaskPtr held;
    // Set when a failure of the pool's own steps leaves a held task to be completed unrun.
    bool completeUnrun = false;
    for (;;) {
        // Set when the wait is interrupted after a task was handed over but before it was taken up.
        bool interruptedBeforeStart = false;
        try {
            if (completeUnrun) {
                completeUnrun = false;
                completeHeld(held);
                continue;
            }
            runChores();
            if (!held) {
                RecursiveLock lock(mutex);
                try {
                    while (!stopping && !currentTask && chores.empty()) taskAvailable.wait(lock);
                } catch (const boost::thread_interrupted&) {
                    // The handed task is still this worker's to complete.
                    held = currentTask;
                    interruptedBeforeStart = true;
                    throw;
                }
                held = currentTask;
                // A stopping worker completes the task it was handed without running it.
                if (stopping) break;
                // Woken for chores alone: they run first, at the top.
                if (!held) continue;
            }
            runHeld(held);
        } catch (const boost::thread_interrupted& interrupted) {
            if (interruptedBeforeStart && held && held->interruptRequested) {
                try {
                    held->onThreadInterrupted(interrupted);
                } catch (const std::exception& exception) {
                    pool->recordFailure(failureText(kInfrastructureFailure, exception), held.get());
                } catch (...) {
                    pool->recordFailure(core::String(kUnknownFailure), held.get());
                }
            }
            break;
        } catch (const std::exception& exception) {
            pool->recordFailure(failureText(kInfrastructureFailure, exception), held.get());
            completeUnrun = static_cast<bool>(held);
        } catch (...) {
            pool->recordFailure(core::String(kUnknownFailure), held.get());
            break;
        }
    }
    finishThread(held);
}

void ThreadPoolManager::Worker::runChores() {
    std::vector<std::shared_ptr<EachWorkerRun>> due;
    {
        RecursiveLock lock(mutex);
        due.swap(chores);
    }
    if (due.empty()) return;
    boost::this_thread::disable_interruption noInterruption;
    for (const auto& chore : due) chore->run();
}

void ThreadPoolManager::Worker::dropChores() {
    std::vector<std::shared_ptr<EachWorkerRun>> dropped;
    {
        RecursiveLock lock(mutex);
        dropped.swap(chores);
    }
    for (const auto& chore : dropped) chore->settle();
}

void ThreadPoolManager::Worker::runHeld(TaskPtr& held) {
    try {
        held->execute();
        boost::this_thread::interruption_point();
    } catch (const boost::thread_interrupted& interrupted) {
        if (held->interruptRequested) {
            held->onThreadInterrupted(interrupted);
        } else if (isStopping()) {
            completeHeld(held);
            return;
        }
        // Design choice: an interruption that neither the shutdown nor the worker asked for
        // (the task's own code raised it) ends nothing; the work has run, so the task is
        // completed like any other instead of being run again.
    } catch (const std::exception& exception) {
        pool->recordFailure(failureText(kTaskFailure, exception), held.get());
        held->onException(exception);
        // A failed task frees its slot like any other, so queued tasks still start.
        completeHeld(held);
        return;
    }
    completeHeld(held);
}

void ThreadPoolManager::Worker::completeHeld(TaskPtr& held) {
    TaskPtr next = pool->taskCompleted(*this, held, true);
    // The completed task leaves `held` before its onFinished runs, so that a throwing onFinished
    // never gets the same task booked twice.
    const TaskPtr completed = std::move(held);
    held = std::move(next);
    // The booking has ended every call of the shutdown into the task (onInterrupt), so what the
    // work holds can go, before the waiter hears of the completion.
    completed->releaseWork();
    completed->onFinished();
    taskDone.notify_all();
}

void ThreadPoolManager::Worker::finishThread(TaskPtr& held) {
    if (held) {
        try {
            completeHeld(held);
        } catch (const boost::thread_interrupted&) {
            // The thread ends anyway.
        } catch (const std::exception& exception) {
            pool->recordFailure(failureText(kInfrastructureFailure, exception), held.get());
        } catch (...) {
            pool->recordFailure(core::String(kUnknownFailure), held.get());
        }
        // A next task handed over by that completion stays with the worker: resumeWorker gives
        // it a new thread.
        held.reset();
    }
    // Chores belong to the thread that was handed them: they go with it, and a later thread of
    // this worker starts without them.
    std::vector<std::shared_ptr<EachWorkerRun>> dropped;
    {
        RecursiveLock lock(mutex);
        if (thread && thread->get_id() == boost::this_thread::get_id()) {
            endedThreads.push_back(std::move(thread));
            thread.reset();
            dropped.swap(chores);
        }
    }
    for (const auto& chore : dropped) chore->settle();
    pool->resumeWorker(*this);
}

// ---- ParallelJobsScope ----

ThreadPoolManager::ParallelJobsScope::ParallelJobsScope(ThreadPoolManager* threads) : pool(threads) {
    if (pool == nullptr) return;
    {
        RecursiveLock lock(*pool->mutex);
        rememberedLimit = pool->maxLimitedTasks;
    }
    pool->openFailureScope();
    const uint64_t jobs = maxParallelJobs();
    // The option only ever lowers the limit; 0 leaves the hardware's.
    if (jobs != 0 && jobs < hardwareLimit()) pool->setMaxLimitedTasks(jobs);
}

ThreadPoolManager::ParallelJobsScope::~ParallelJobsScope() {
    if (pool == nullptr) return;
    pool->setMaxLimitedTasks(rememberedLimit);
    pool->openFailureScope();
}

// ---- Tasks ----

ThreadPoolManager::BaseTask::BaseTask(bool limitedTask)
    : mutex(std::make_unique<boost::recursive_mutex>()), limited(limitedTask) {}

ThreadPoolManager::BaseTask::~BaseTask() = default;

void ThreadPoolManager::BaseTask::onInterrupt() {}

void ThreadPoolManager::BaseTask::releaseWork() noexcept {}

void ThreadPoolManager::BaseTask::onFinished() {}

void ThreadPoolManager::BaseTask::onChoresWaiting() {}

void ThreadPoolManager::BaseTask::execute() {
    RecursiveLock lock(*mutex);
    // Marked by the shutdown before its work began: the work does not start, and the thread's
    // interruption request stays pending for the worker's wait.
    if (boost::this_thread::interruption_requested() && interruptRequested) throw boost::thread_interrupted();
    // The work is never cut short: Boost sleeps and waits inside it do not throw, and a request
    // made meanwhile waits for the worker's check after the work.
    boost::this_thread::disable_interruption noInterruption;
    lock.unlock();
    (*this)();
}

ThreadPoolManager::SimpleTask::SimpleTask(const std::function<void()>& work, const std::function<void()>& finished,
                                          bool limitedTask)
    : BaseTask(limitedTask), function(work), finishedFunction(finished) {}

void ThreadPoolManager::SimpleTask::operator()() {
    if (!function) throw std::bad_function_call();
    function();
}

void ThreadPoolManager::SimpleTask::onInterrupt() {
    if (interruptFunction) interruptFunction();
}

void ThreadPoolManager::SimpleTask::onThreadInterrupted(const boost::thread_interrupted&) {
    core::logMessage(core::Log::ENGINE, core::Log::INFO,
                     core::SourceInfo(kSource, __LINE__, "support::ThreadPoolManager::SimpleTask::onThreadInterrupted"),
                     core::SourceInfo(), "Thread interrupted", false);
}

void ThreadPoolManager::SimpleTask::onException(const std::exception& exception) {
    core::logMessage(core::Log::ENGINE, core::Log::CRITICAL,
                     core::SourceInfo(kSource, __LINE__, "support::ThreadPoolManager::SimpleTask::onException"),
                     core::SourceInfo(), core::String(exception.what()), false);
}

void ThreadPoolManager::SimpleTask::releaseWork() noexcept {
    function = nullptr;
    interruptFunction = nullptr;
}

void ThreadPoolManager::SimpleTask::onFinished() {
    if (finishedFunction) finishedFunction();
}

void ThreadPoolManager::SimpleTask::onChoresWaiting() {
    if (choresWaitingFunction) choresWaitingFunction();
}

}  // namespace support
