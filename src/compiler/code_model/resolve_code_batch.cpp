// The code resolution batch and its tasks.
#include "compiler/code_model/resolve_code_batch.h"

#include <boost/thread/exceptions.hpp>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/method.h"
#include "core/log.h"
#include "core/log_source.h"

namespace compiler {
namespace {

// The source name of the batch's log records, as the log's readers know it: the records keep
// it wherever the batch's code lives.
KESTRO_LOG_SOURCE(kSource);

std::string signatureOf(const object_model::MethodPtr& method) {
    return method ? method->signature() : std::string("<no method>");
}

void logFailedBody(const object_model::MethodPtr& method, const core::String& what, uint64_t line) {
    core::logMessage(core::Log::ENGINE, core::Log::ERROR, core::SourceInfo(kSource, line, "compiler::ResolveCodeTask::run"),
                     core::SourceInfo(),
                     core::String("Resolving the body of %1 failed: %2").arg(signatureOf(method)).arg(what).toString(),
                     false);
}

}  // namespace

void resolveMethodBody(const ObjectModel* model, const object_model::MethodPtr& method,
                       const std::shared_ptr<void>& context) {
    if (method) method->resolveBody(model, context, 0);
}

// ---- The task ----

ResolveCodeTask::ResolveCodeTask(const ObjectModel* objectModel, object_model::MethodPtr resolved,
                                 std::shared_ptr<void> shared, ResolveCodeBatch* owner)
    : BaseTask(true), model(objectModel), method(std::move(resolved)), context(std::move(shared)), batch(owner) {}

void ResolveCodeTask::operator()() { run(); }

void ResolveCodeTask::run() {
    // Nothing will read the body: the resolution only ends sooner (the task has not succeeded).
    if (support::ThreadPoolManager::stopRequested()) return;
    // The body's reports wait in the task: the batch files them in the order of its bodies once
    // all have run, so that a file's diagnostics do not follow which thread ended first.
    CaptureReportsScope capture;
    struct Keep {
        ReportEvents& into;
        CaptureReportsScope& from;
        ~Keep() { into = std::move(from.captured()); }
    } keep{reports, capture};
    try {
        const MethodBodyScope ofBody;
        batch->resolver(model, method, context);
        success = true;
    } catch (const CompilerError&) {
        // Reported where it was raised; the task has failed.
    } catch (const CompilerLineError&) {
        // An argument that hides a visible name: reported, and the body is not built. It must
        // not reach the pool, which would take it for a fault of the server.
    } catch (const boost::thread_interrupted&) {
        // Not a fault of the body: the pool's own handling applies.
        throw;
    } catch (const std::exception& exception) {
        logFailedBody(method, core::String(exception.what()), __LINE__);
    } catch (...) {
        // A statement's or a constant's error that its own handler should have taken.
        logFailedBody(method, core::String("unknown exception"), __LINE__);
    }
}

void ResolveCodeTask::onThreadInterrupted(const boost::thread_interrupted&) {
    core::logMessage(core::Log::ENGINE, core::Log::CRITICAL,
                     core::SourceInfo(kSource, __LINE__, "compiler::ResolveCodeTask::onThreadInterrupted"),
                     core::SourceInfo(), "Thread interrupted", false);
}

void ResolveCodeTask::onException(const std::exception& exception) {
    core::logMessage(core::Log::ENGINE, core::Log::CRITICAL,
                     core::SourceInfo(kSource, __LINE__, "compiler::ResolveCodeTask::onException"), core::SourceInfo(),
                     core::String(exception.what()), false);
}

void ResolveCodeTask::releaseWork() noexcept {
    method.reset();
    context.reset();
}

void ResolveCodeTask::onFinished() {
    std::lock_guard<std::mutex> lock(batch->mutex);
    batch->succeeded = batch->succeeded && success;
    --batch->outstanding;
    // Signalled under the lock: the waiting thread may destroy the batch as soon as it sees the
    // count reach 0, which it can only read once this lock is released.
    batch->finished.notify_one();
}

// ---- The batch ----

ResolveCodeBatch::ResolveCodeBatch() : ResolveCodeBatch(resolveMethodBody) {}

ResolveCodeBatch::ResolveCodeBatch(BodyResolver bodyResolver) : resolver(std::move(bodyResolver)) {}

void ResolveCodeBatch::add(const ObjectModel* model, const object_model::MethodPtr& method,
                           const std::shared_ptr<void>& context) {
    tasks.push_front(std::make_shared<ResolveCodeTask>(model, method, context, this));
    ++outstanding;
}

bool ResolveCodeBatch::submitAndWait() {
    if (tasks.empty()) return succeeded;
    support::ThreadPoolManager* const pool = support::ThreadPoolManager::instance();
    if (pool == nullptr) throw std::logic_error("Method bodies resolved without a thread pool");
    // The whole count is in place before the first task goes, so it reaches 0 only after the
    // last task has finished, however early the first ones finish.
    std::exception_ptr refused;
    uint64_t handedOver = 0;
    const uint64_t total = static_cast<uint64_t>(std::distance(tasks.begin(), tasks.end()));
    // Handed over one by one, a body a few microseconds: once the work is to stop, the rest of a
    // batch of tens of thousands of bodies is not handed over at all, as the tasks would only
    // end at once, and the reparse sees the stop without waiting for them.
    bool stopped = false;
    for (const std::shared_ptr<ResolveCodeTask>& task : tasks) {
        if (!refused && !stopped) stopped = support::ThreadPoolManager::stopRequested();
        if (refused || stopped) {
            // Never handed over: nothing of the program stays with it.
            task->releaseWork();
            continue;
        }
        try {
            pool->enqueue(task);
            ++handedOver;
        } catch (const boost::thread_resource_error&) {
            // The refused task has been finished by the pool; the later ones never run.
            refused = std::current_exception();
            ++handedOver;
        }
    }
    std::unique_lock<std::mutex> lock(mutex);
    if (refused || stopped) {
        outstanding -= total - handedOver;
        succeeded = false;
    }
    finished.wait(lock, [this] { return outstanding == 0; });
    lock.unlock();
    // The tasks stand the last added first: the reports go in the order the bodies were added.
    std::vector<ResolveCodeTask*> added;
    added.reserve(total);
    for (const std::shared_ptr<ResolveCodeTask>& task : tasks) added.push_back(task.get());
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        (*it)->reports.replay();
        (*it)->reports.events.clear();
    }
    if (refused) std::rethrow_exception(refused);
    return succeeded;
}

}  // namespace compiler
