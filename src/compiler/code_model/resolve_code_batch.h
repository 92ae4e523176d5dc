// The code resolution batch: after the object model of a reparse is built, every method body is
// resolved by a pool task of its own (ResolveCodeTask). The batch collects those tasks, hands
// them to the pool together, waits on the calling thread until each has finished and gives one
// verdict for all of them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <forward_list>
#include <functional>
#include <memory>
#include <mutex>

#include "compiler/diagnostics.h"
#include "compiler/object_model/items.h"
#include "support/threadpool_manager.h"

namespace compiler {

class ObjectModel;
class ResolveCodeBatch;

// Resolves one method's body with the two contexts of the resolution, which the batch passes on
// unchanged. Raises CompilerError after reporting a body that cannot be resolved.
using BodyResolver = std::function<void(const ObjectModel* model, const object_model::MethodPtr& method,
                                        const std::shared_ptr<void>& context)>;

// The body resolution of the server: Method::resolveBody with flag 0 (nothing for an empty method).
void resolveMethodBody(const ObjectModel* model, const object_model::MethodPtr& method,
                       const std::shared_ptr<void>& context);

// The resolution of one method body on a pool thread; always a limited task. Created by
// ResolveCodeBatch::add, which counts it.
class ResolveCodeTask final : public support::ThreadPoolManager::BaseTask {
public:
    ResolveCodeTask(const ObjectModel* objectModel, object_model::MethodPtr resolved, std::shared_ptr<void> shared,
                    ResolveCodeBatch* owner);

    // The pool's entry point: run().
    void operator()() override;
    // Resolves the body; `success` becomes true when that raised nothing. A CompilerError, or the
    // CompilerLineError of arguments that hide visible names, has been reported where it was
    // raised and is dropped here. Anything else that a body throws
    // is a fault of this server, but one body's fault must not end it: it is logged at ERROR
    // with the method's qualified signature and the task counts as failed.
    void run();
    // Logs "Thread interrupted" at CRITICAL.
    void onThreadInterrupted(const boost::thread_interrupted& interrupted) override;
    // Logs the exception's text at CRITICAL; run() lets nothing of a body's through, so only a
    // failure of the pool itself can get here.
    void onException(const std::exception& exception) override;
    // Lets go of the method and the context before onFinished, so that a finished batch holds
    // nothing of the program: its caller may free the bodies as soon as the wait is over.
    void releaseWork() noexcept override;
    // Books the task's verdict in its batch and wakes the batch's waiting thread. After it the
    // task no longer touches the batch.
    void onFinished() override;

    const ObjectModel* const model;
    // Empty once the task has completed.
    object_model::MethodPtr method;
    std::shared_ptr<void> context;
    // Written and read on the worker thread only; the batch reads it in onFinished.
    bool success = false;
    // What the body reported, kept while it ran; the batch files it once every task has finished.
    ReportEvents reports;
    // The batch outlives the task's work; the task never owns it.
    ResolveCodeBatch* const batch;
};

// One resolution's batch, created on the owner's stack. add and submitAndWait run on the
// owner's thread, add before submitAndWait, which runs once.
class ResolveCodeBatch {
public:
    // Resolves bodies with resolveMethodBody.
    ResolveCodeBatch();
    // Resolves bodies with `resolver` instead (tests give bodies that fail in chosen ways).
    explicit ResolveCodeBatch(BodyResolver resolver);
    ResolveCodeBatch(const ResolveCodeBatch&) = delete;
    ResolveCodeBatch& operator=(const ResolveCodeBatch&) = delete;

    // Counts a new task for `method` and puts it in front of the earlier ones. Takes no lock.
    void add(const ObjectModel* model, const object_model::MethodPtr& method, const std::shared_ptr<void>& context);
    // Hands the tasks to the pool, the last added first, waits until every one has finished
    // and let go of its method and context, and then files what the bodies reported, body by body
    // in the order they were added (whichever ended first); true when no body failed (at once for an
    // empty batch, without the pool). When the pool cannot start a task
    // (boost::thread_resource_error), the tasks not yet handed over are dropped (they let go of
    // theirs at once), the ones handed over are waited for, and the pool's exception is raised
    // again, so the batch never goes while a task of it may still book its verdict. Raises
    // std::logic_error, submitting nothing, when there is no pool.
    bool submitAndWait();

    // The tasks, the most recently added first.
    const std::forward_list<std::shared_ptr<ResolveCodeTask>>& queuedTasks() const { return tasks; }

private:
    friend class ResolveCodeTask;

    // Members in this order, so that the list (and with it the batch's hold on each task) goes
    // last, after the condition variable and the mutex.
    std::forward_list<std::shared_ptr<ResolveCodeTask>> tasks;
    // Guards outstanding and succeeded while tasks run.
    std::mutex mutex;
    // Signalled, under `mutex`, each time a task finishes.
    std::condition_variable finished;
    uint64_t outstanding = 0;
    bool succeeded = true;
    const BodyResolver resolver;
};

}  // namespace compiler
