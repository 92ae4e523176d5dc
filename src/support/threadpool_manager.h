// support::ThreadPoolManager: the one thread pool of the process. Background work runs as tasks
// (BaseTask, SimpleTask) on reusable worker threads; limited tasks (the per-file parse tasks,
// the code-resolution tasks) are capped at maxLimitedTasks at a time and otherwise queue up,
// first in first out. The pool also keeps the first failure caught on a worker thread, scoped
// to the reparse that is running (ParallelJobsScope). A function can be run once on each worker
// thread (runOnEachWorker), for work that belongs to a thread rather than to a task.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <unordered_map>
#include <unordered_set>

#include <boost/noncopyable.hpp>

#include "core/string.h"

// The Boost.Thread types appear here only by reference; the pool's source file includes them.
namespace boost {
class thread;
class thread_interrupted;
class recursive_mutex;
}  // namespace boost

namespace support {

class ThreadPoolManager {
public:
    class BaseTask;
    class SimpleTask;
    class ParallelJobsScope;
    using TaskPtr = std::shared_ptr<BaseTask>;

    // Creates the thread of a worker, running `body`. The pool uses createWorkerThread; tests
    // put another one in place to see what the pool does when the system refuses a thread
    // (boost::thread_resource_error) or when a worker thread ends.
    using ThreadFactory = std::shared_ptr<boost::thread> (*)(const std::function<void()>& body);

    // Whose pool it is: the process's one (instance(), whose stop stopRequested() reports), or
    // one that only those it is handed to use (a test's, beside the process's or without one).
    enum class Scope { Process, Owner };

    // For the process's pool, throws std::runtime_error "Multiple instances of a singleton
    // created" while another process pool exists. Starts no thread.
    explicit ThreadPoolManager(Scope scope = Scope::Process);
    // Shuts down: the tasks' work is asked to stop (requestStop), queued tasks are cancelled
    // (only their onFinished is called), running tasks are interrupted and waited for, and every
    // worker thread is joined.
    ~ThreadPoolManager();
    ThreadPoolManager(const ThreadPoolManager&) = delete;
    ThreadPoolManager& operator=(const ThreadPoolManager&) = delete;

    // The one pool, or null while there is none.
    static ThreadPoolManager* instance();

    // Runs `function` as a SimpleTask without a finished function. Throws
    // boost::thread_resource_error when a needed thread cannot be created.
    void submit(const std::function<void()>& function, bool limited);
    // Hands a task to the pool: an empty pointer, or a task that is already running or queued,
    // is ignored. Throws boost::thread_resource_error when a needed thread cannot be created;
    // the task has then been completed (its onFinished has run) on the calling thread.
    void enqueue(const TaskPtr& task);
    // A raised limit takes effect as running tasks complete; no queued task starts here.
    void setMaxLimitedTasks(uint64_t limit);
    // Runs `function` once on each worker that has a thread now, without waiting and without
    // making a thread: an idle worker runs it at once, a busy one once its task is over, before
    // it takes up another (queued or limited tasks included). No task slot is taken. `finished`,
    // when set, is called once when every one of those workers has run the function or has
    // ended without running it (the pool shut down); on the last of those worker threads, or on
    // the calling thread when there was none or all were done before this returns; the pool's
    // copy of `function`, with what it captured, is gone by then. What either throws is logged
    // and goes no further. Returns the number of workers that run it. A busy worker's task hears
    // of it (BaseTask::onChoresWaiting), so that a task that waits for long can have its thread
    // run it meanwhile (runChoresWhileWaiting).
    size_t runOnEachWorker(const std::function<void()>& function, const std::function<void()>& finished = {});
    // Inside a task on a worker thread: runs the functions handed to the worker by
    // runOnEachWorker so far, as the worker would once the task is over. Elsewhere nothing.
    static void runChoresWhileWaiting();
    // The first failure of the current failure scope (see ParallelJobsScope); false, with `text`
    // unchanged, when there is none. The failure stays recorded.
    bool getFirstFailure(core::String& text);
    // Asks the work of every task, running or to come, to end early because nothing will need
    // its result (the server was asked to shut down, or its input ended): work that takes long
    // polls stopRequested() and gives up (a parse at its next chunk of tokens). The pool runs
    // whatever it is handed as before; the shutdown asks for the stop too. Never undone for this
    // pool. Any thread.
    void requestStop();
    // Whether the pool has been asked to stop its tasks' work; false without a pool. One atomic
    // load, cheap enough for a check per chunk of work. Any thread.
    static bool stopRequested();
    // Holds what work that stopped leaves (a parse's trees) until the pool goes, which lets go of
    // it once its threads are joined: nothing will read it, the stop is for good, and its free
    // (seconds for a large file, beside the end of the process) would only hold that end back;
    // the process ends before the pool. Any thread.
    void keepUntilShutdown(std::shared_ptr<void> remains);

    // The option "max-parallel-jobs" as the server passes it at start-up: the limit a
    // ParallelJobsScope sets while it is open. It only ever lowers the hardware's limit; 0 (the
    // default) leaves that.
    static void setMaxParallelJobs(uint32_t jobs);
    static uint32_t maxParallelJobs();
    // How many parts a job split into `wanted` parallel pool tasks may have: the option caps it.
    static size_t parallelParts(size_t wanted);

    // Replaces the thread factory; null puts createWorkerThread back. Returns the previous one.
    static ThreadFactory setThreadFactory(ThreadFactory factory);
    // A boost::thread with the workers' 16 MiB stack.
    static std::shared_ptr<boost::thread> createWorkerThread(const std::function<void()>& body);

private:
    class Worker;
    struct PendingTasks;
    struct EachWorkerRun;
    using WorkerPtr = std::shared_ptr<Worker>;

    // Owns the process-wide instance pointer for the process pool's life, also when a later
    // member's constructor throws; holds nothing for an owner's pool (null).
    struct InstanceSlot {
        explicit InstanceSlot(ThreadPoolManager* pool);
        ~InstanceSlot();
        InstanceSlot(const InstanceSlot&) = delete;
        InstanceSlot& operator=(const InstanceSlot&) = delete;
        ThreadPoolManager* owner;
    };

    void startTask(const TaskPtr& task);
    TaskPtr taskCompleted(Worker& worker, const TaskPtr& task, bool takeNext);
    void shutdown(bool wait);
    void shutdownTask(const TaskPtr& task, const WorkerPtr& worker, bool wait);
    void recordFailure(const core::String& text);
    // A failure that belongs to `task` counts only in the failure scope the task was queued in.
    void recordFailure(const core::String& text, const BaseTask* task);
    static void setWorkerThreadPriority();

    // Starts a new failure scope: a new generation with no failure.
    void openFailureScope();
    // With `mutex` held: undoes the start of `task` on `worker` after the worker's thread could
    // not be created. False when the shutdown has completed the task instead.
    bool abandonStart(Worker& worker, const TaskPtr& task);
    // Runs `call` (an operation of `task`), recording what it throws as that task's failure.
    void callGuarded(const BaseTask* task, const std::function<void()>& call);
    // The end of a task off its worker thread: its work let go of, then its onFinished, guarded.
    void finishGuarded(const TaskPtr& task);
    // Completes a task that never reached a worker thread because none could be created.
    void completeUnstarted(Worker* worker, const TaskPtr& task, const char* reason);
    // Completes, on the calling (shutting-down) thread, a task whose worker has no thread left.
    void completeOrphan(Worker& worker, const TaskPtr& task);
    // Called by a worker thread that is ending: when the worker has been handed a task in the
    // meantime, it gets a new thread.
    void resumeWorker(Worker& worker);

    InstanceSlot instanceSlot;
    // Guards everything from here up to and including maxLimitedTasks.
    std::unique_ptr<boost::recursive_mutex> mutex;
    // Tasks handed to a worker whose completion is not yet booked, with that worker. Design
    // choice: tasks and workers are hashed by std::hash of their shared pointers, which hashes
    // the address.
    std::unordered_map<TaskPtr, WorkerPtr> runningTasks;
    uint64_t runningLimitedTasks = 0;
    std::unordered_set<WorkerPtr> idleWorkers;
    // Limited tasks waiting for a free slot, oldest first.
    std::unique_ptr<PendingTasks> pendingTasks;
    uint64_t maxLimitedTasks;
    // Guards firstFailure and the changes of failureScope.
    std::mutex failureMutex;
    core::String firstFailure;
    // The generation of the current failure scope; tasks carry the generation they were queued in.
    std::atomic<uint64_t> failureScope{1};
    // Set by requestStop and by the shutdown.
    std::atomic<bool> stopping{false};
    // What stopped work left (keepUntilShutdown), let go of last.
    std::mutex keptMutex;
    std::vector<std::shared_ptr<void>> kept;
};

// The base of every task. The pool holds tasks by shared pointer; each task it accepts gets
// exactly one onFinished call.
class ThreadPoolManager::BaseTask : private boost::noncopyable {
public:
    explicit BaseTask(bool limited);
    virtual ~BaseTask();

    // The task's work, on a worker thread, with interruption disabled.
    virtual void operator()() = 0;
    // On the thread that destroys the pool, with the worker's and the task's locks held, just
    // before the worker thread is interrupted.
    virtual void onInterrupt();
    // On the worker thread, when the task ended through an interruption that the pool asked for.
    virtual void onThreadInterrupted(const boost::thread_interrupted& interrupted) = 0;
    // On the worker thread, when starting or running the task threw a std::exception.
    virtual void onException(const std::exception& exception) = 0;
    // Lets go of what only the work needs: its callables with everything they captured. The pool
    // calls it on every completion (the work ran, was refused or will never run), on the thread
    // that completes the task, just before onFinished, so that whoever onFinished releases finds
    // all of it gone. The base holds nothing.
    virtual void releaseWork() noexcept;
    // Once the pool has booked the task's completion (or cancelled it); once per acceptance.
    virtual void onFinished();
    // On the thread that calls runOnEachWorker, with no lock held, when the task's worker has been
    // handed a function while the task runs (or was just over). A task whose work waits for long
    // (the server's input reader) wakes that wait here, and the wait calls runChoresWhileWaiting
    // before it waits on. Does nothing by default.
    virtual void onChoresWaiting();

    // Runs the task once on the calling thread: throws boost::thread_interrupted without
    // starting the work when the thread has a pending interruption and the pool has marked the
    // task; otherwise runs operator() with interruption disabled, letting its exceptions pass.
    void execute();

    // Held while the work is being started and while the pool marks the task.
    const std::unique_ptr<boost::recursive_mutex> mutex;
    const bool limited;
    // Set by the pool's shutdown when it interrupts the task; never cleared.
    std::atomic<bool> interruptRequested{false};

private:
    friend class ThreadPoolManager;
    // The failure scope the task was first queued in (0: never queued).
    std::atomic<uint64_t> failureScope{0};
};

// A task made of callables; submit wraps any callable into one. It runs once: its completion
// lets go of `function` and `interruptFunction` (the finished function stays, for it is what
// tells the waiter), so a task handed to the pool again has nothing to run.
class ThreadPoolManager::SimpleTask : public BaseTask {
public:
    SimpleTask(const std::function<void()>& function, const std::function<void()>& finishedFunction, bool limited);

    // Calls `function`; std::bad_function_call when it is empty.
    void operator()() override;
    void onInterrupt() override;
    // Logs "Thread interrupted" at INFO.
    void onThreadInterrupted(const boost::thread_interrupted& interrupted) override;
    // Logs the exception's message at CRITICAL, which ends the process once the logger has an output.
    void onException(const std::exception& exception) override;
    // Empties `function` and `interruptFunction`.
    void releaseWork() noexcept override;
    void onFinished() override;
    // Calls choresWaitingFunction when set.
    void onChoresWaiting() override;

    std::function<void()> function;
    std::function<void()> interruptFunction;
    std::function<void()> finishedFunction;
    std::function<void()> choresWaitingFunction;
};

// Held by a reparse for its whole duration: lowers the limit of limited tasks of `pool` to the
// option max-parallel-jobs (when set and lower than the hardware's) and opens a failure scope of
// its own, so that failures of an earlier reparse never fail this one. The destructor restores
// the limit and opens a fresh scope again. Without a pool (null) it does nothing.
class ThreadPoolManager::ParallelJobsScope {
public:
    explicit ParallelJobsScope(ThreadPoolManager* pool);
    ~ParallelJobsScope();
    ParallelJobsScope(const ParallelJobsScope&) = delete;
    ParallelJobsScope& operator=(const ParallelJobsScope&) = delete;

private:
    ThreadPoolManager* pool;
    uint64_t rememberedLimit = 0;
};

}  // namespace support
