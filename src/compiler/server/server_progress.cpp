// compiler::Server: work-done progress that the server initiates. The client is asked for each
// token; once accepted, the work reports "$/progress" values of kind begin, report and end.
#include "compiler/server/server.h"
#include "core/log_source.h"

#include "compiler/server/messaging.h"
#include "compiler/server/provider/lifecycle.h"
#include "compiler/server/server_log.h"
#include "core/map.h"
#include "support/json/messages.h"

namespace compiler {

namespace {

// Takes each progress token through two tables guarded by progressMutex: pendingProgressRequests
// while the client's answer is awaited, then activeProgress once it has accepted. requestProgress
// fills the first; an answer, a timeout or stopAwaitingProgress empties it, and only an accepting
// answer moves the token on. beginProgress, reportProgress and endProgress send nothing for a
// token that is not active, so a caller starts them after requestAccepted. The callbacks run after
// the mutex is released, since it is not recursive and a callback may call straight back into
// these methods.
KESTRO_LOG_SOURCE(kSource);

// The largest percentage that is sent; callers without a percentage pass more.
constexpr uint32_t kMaxPercentage = 100;

// A null pointer leaves its key out, which differs from a false cancellable, which is sent. An
// empty message is left out too. A percentage of 100 is sent, while 101 drops the key and keeps
// the rest of the value.
core::Var progressValue(const char* kind, const core::String* title, const core::String& message,
                        const uint32_t* percentage, const bool* cancellable) {
    core::Map value;
    value.set("kind", core::Var(core::String(kind)));
    if (title != nullptr) value.set("title", core::Var(*title));
    if (cancellable != nullptr) value.set("cancellable", core::Var(*cancellable));
    if (!message.isEmpty()) value.set("message", core::Var(message));
    if (percentage != nullptr && *percentage <= kMaxPercentage) value.set("percentage", core::Var(*percentage));
    return core::Var(value);
}

}  // namespace

// True means that the request was sent, not that the client agreed; the outcome comes later
// through the callbacks. On false, requestFailed has already run, and requestId is left unwritten.
bool Server::requestProgress(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks,
                             RequestId* requestId, uint64_t answerWait) {
    if (!clientSupportsWorkDoneProgress) {
        callbacks->requestFailed();
        return false;
    }
    std::unique_lock<std::mutex> lock(progressMutex);
    if (activeProgress.count(token) != 0) {
        lock.unlock();
        callbacks->requestFailed();
        return false;
    }
    messages::ServerRequest request =
        messages::workDoneProgressCreate(token, progressCreateHandler, ReplyExpected::Once);
    // Entered before the request goes out, so that an answer finds its entry. The callbacks are
    // moved away here and must not be used below.
    pendingProgressRequests[request.id] = PendingProgress{token, std::move(callbacks), {}};
    support::JSON::sendRequest(request.text, request.id, request.handler, request.mode);
    lock.unlock();
    if (requestId != nullptr) *requestId = request.id;
    // A client that drops the request, or answers it very late, must not hold the work back. The
    // answer is dispatched on this thread too, so the request is still awaited here.
    const RequestId id = request.id;
    std::function<void()> stopWait = startTimer(answerWait, [this, id] {
        postEvent([this, id] {
            progressUnanswered(id);
            return false;
        });
    });
    // The timer was started without the lock, so the entry is looked up again instead of being
    // kept by reference. If it has gone, stopWait is dropped and a timer that still fires finds
    // nothing to do in progressUnanswered.
    lock.lock();
    const auto pending = pendingProgressRequests.find(id);
    if (pending != pendingProgressRequests.end()) pending->second.stopWait = std::move(stopWait);
    return true;
}

// Hands the callbacks to the caller without running any of them; null means that the request was
// already answered or given up. Whichever of this and progressAnswered erases the entry first gets
// the callbacks, so a request has one outcome.
std::shared_ptr<Server::ProgressCallbacks> Server::stopAwaitingProgress(const RequestId& requestId) {
    std::shared_ptr<ProgressCallbacks> callbacks;
    std::function<void()> stopWait;
    ProgressToken token;
    {
        std::lock_guard<std::mutex> guard(progressMutex);
        auto pending = pendingProgressRequests.find(requestId);
        if (pending == pendingProgressRequests.end()) return nullptr;
        token = pending->second.token;
        callbacks = std::move(pending->second.callbacks);
        stopWait = std::move(pending->second.stopWait);
        pendingProgressRequests.erase(pending);
    }
    if (stopWait) stopWait();
    // The registration of the reply stays, so that a late answer is taken without a warning; it
    // finds no awaited request and runs nothing.
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Server::stopAwaitingProgress", [&] {
        return core::String("Not waiting any longer for progress token %1").arg(idToText(token));
    });
    return callbacks;
}

void Server::progressUnanswered(const RequestId& requestId) {
    if (const std::shared_ptr<ProgressCallbacks> callbacks = stopAwaitingProgress(requestId))
        callbacks->requestUnanswered();
}

void Server::progressAnswered(const RequestId& requestId, bool accepted) {
    std::shared_ptr<ProgressCallbacks> callbacks;
    std::function<void()> stopWait;
    {
        std::lock_guard<std::mutex> guard(progressMutex);
        auto pending = pendingProgressRequests.find(requestId);
        if (pending == pendingProgressRequests.end()) return;
        // Copies the shared pointer, so it must come before the move below. The token is active
        // before requestAccepted runs, which lets that callback begin the progress at once.
        if (accepted) activeProgress.emplace(pending->second.token, pending->second.callbacks);
        callbacks = std::move(pending->second.callbacks);
        stopWait = std::move(pending->second.stopWait);
        pendingProgressRequests.erase(pending);
    }
    if (stopWait) stopWait();
    if (accepted)
        callbacks->requestAccepted();
    else
        callbacks->requestDenied();
}

bool Server::beginProgress(const ProgressToken& token, const core::String& title, const core::String& message,
                           uint32_t percentage, bool cancellable) {
    if (!clientSupportsWorkDoneProgress || !isProgressTokenSet(token)) return false;
    std::lock_guard<std::mutex> guard(progressMutex);
    if (activeProgress.count(token) == 0) return false;
    // Sent under the lock, as are report and end, so that no report can follow the end of its
    // token.
    send(messages::progress(token, progressValue("begin", &title, message, &percentage, &cancellable)));
    return true;
}

bool Server::reportProgress(const ProgressToken& token, const core::String& message, uint32_t percentage,
                            bool cancellable) {
    if (!clientSupportsWorkDoneProgress || !isProgressTokenSet(token)) return false;
    std::lock_guard<std::mutex> guard(progressMutex);
    if (activeProgress.count(token) == 0) return false;
    send(messages::progress(token, progressValue("report", nullptr, message, &percentage, &cancellable)));
    return true;
}

bool Server::endProgress(const ProgressToken& token, const core::String& message) {
    if (!clientSupportsWorkDoneProgress || !isProgressTokenSet(token)) return false;
    std::lock_guard<std::mutex> guard(progressMutex);
    // Erasing is also the check: a second end for the token finds nothing, returns false and sends
    // nothing.
    if (activeProgress.erase(token) == 0) return false;
    send(messages::progress(token, progressValue("end", nullptr, message, nullptr, nullptr)));
    return true;
}

// An unknown or finished token is only logged. For an active one the entry goes before cancelled
// runs, so later reports and an end for it return false.
void Server::progressCancelled(const ProgressToken& token) {
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Server::progressCancelled",
                           [&] { return core::String("Progress %1 cancelled").arg(idToText(token)); });
    std::shared_ptr<ProgressCallbacks> callbacks;
    {
        std::lock_guard<std::mutex> guard(progressMutex);
        auto active = activeProgress.find(token);
        if (active != activeProgress.end()) {
            callbacks = std::move(active->second);
            activeProgress.erase(active);
        }
    }
    if (callbacks) callbacks->cancelled();
}

// Changes the caller's variable only; a progress active under the old token stays in
// activeProgress.
void Server::resetProgressToken(ProgressToken& token) { token = int32_t(0); }

}  // namespace compiler
