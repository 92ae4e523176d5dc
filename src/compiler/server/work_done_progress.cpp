// compiler::WorkDoneProgress: the create requests of the tokens, the waits for their answers and
// the "$/progress" notifications of the accepted ones.
#include "compiler/server/work_done_progress.h"

#include <optional>
#include <utility>

#include "compiler/server/analysis/server_log.h"
#include "compiler/server/messaging.h"
#include "compiler/server/progress_tokens.h"
#include "compiler/server/project/project_host.h"
#include "compiler/server/session.h"
#include "core/log_source.h"
#include "core/map.h"
#include "support/json/messages.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

// The largest percentage that is sent; callers without a percentage pass more.
constexpr uint32_t kMaxPercentage = 100;

// Builds the value of one "$/progress" notification. A null pointer leaves its field out, which is
// how begin, report and end share this function: only begin has a title, and end passes neither
// percentage nor cancellable.
core::Var progressValue(const char* kind, const core::String* title, const core::String& message,
                        const uint32_t* percentage, const bool* cancellable) {
    core::Map value;
    value.set("kind", core::Var(core::String(kind)));
    if (title != nullptr) value.set("title", core::Var(*title));
    if (cancellable != nullptr) value.set("cancellable", core::Var(*cancellable));
    if (!message.isEmpty()) value.set("message", core::Var(message));
    // The pointer says whether this kind has a percentage, the value whether the caller knows one:
    // 0 and 100 are sent, 101 or more drops the field and the notification still goes out.
    if (percentage != nullptr && *percentage <= kMaxPercentage) value.set("percentage", core::Var(*percentage));
    return core::Var(value);
}

}  // namespace

WorkDoneProgress::WorkDoneProgress(Session& session, ProjectHost& host) : m_session(session), m_host(host) {}

// Returns true once the create request is sent and awaited; the outcome then comes later through
// one of the callbacks. On false, requestFailed has already run inside this call, so the caller
// must not handle the failure a second time. `callbacks` must not be null. `requestId` may be
// null, and is left untouched on failure.
bool WorkDoneProgress::requestProgress(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks,
                                       RequestId* requestId, uint64_t answerWait) {
    if (!m_session.clientFacts().clientSupportsWorkDoneProgress) {
        callbacks->requestFailed();
        return false;
    }
    RequestId id;
    // The request is sent from inside await, and the id it returns ties the later answer to this
    // token and its callbacks. The same id is kept outside the lambda for the caller and for the
    // timer below.
    const bool awaited = m_session.progressTokens().await(token, callbacks, [&] {
        messages::ServerRequest request =
            messages::workDoneProgressCreate(token, m_createHandler, support::JSON::ReplyExpected::Once);
        support::JSON::sendRequest(request.text, request.id, request.handler, request.mode);
        id = request.id;
        return request.id;
    });
    if (!awaited) {
        callbacks->requestFailed();
        return false;
    }
    if (requestId != nullptr) *requestId = id;
    // A client that drops the request, or answers it very late, must not hold the work back. The
    // answer is dispatched on this thread too, so the request is still awaited here.
    m_session.progressTokens().setStopWait(id, m_host.startTimer(answerWait, [this, id] {
                                   // The timer's function runs on a pool thread, so it only posts;
                                   // the wait is given up in the event. Both lambdas copy the id,
                                   // because they outlive this call.
                                   m_host.postEvent([this, id] {
                                       progressUnanswered(id);
                                       return false;
                                   });
                               }));
    return true;
}

// Gives up the wait for an answer and hands the callbacks to the caller without running any of
// them. Null means the request is no longer awaited, for example because its answer came first.
std::shared_ptr<ProgressCallbacks> WorkDoneProgress::stopAwaitingProgress(const RequestId& requestId) {
    std::optional<ProgressTokens::PendingProgress> pending = m_session.progressTokens().takeAwaited(requestId, false);
    if (!pending) return nullptr;
    // Empty when no timer was started, as Server::startTimer returns without a pool. When the
    // timer itself led here, its sleep is already over and the call changes nothing.
    if (pending->stopWait) pending->stopWait();
    // The registration of the reply stays, so that a late answer is taken without a warning; it
    // finds no awaited request and runs nothing.
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::WorkDoneProgress::stopAwaitingProgress", [&] {
        return core::String("Not waiting any longer for progress token %1").arg(idToText(pending->token));
    });
    return std::move(pending->callbacks);
}

// If the answer is handled after the timer has posted this event but before the event runs,
// progressAnswered has taken the request, so this gets null and requestUnanswered is not run on
// top of the answer.
void WorkDoneProgress::progressUnanswered(const RequestId& requestId) {
    if (const std::shared_ptr<ProgressCallbacks> callbacks = stopAwaitingProgress(requestId))
        callbacks->requestUnanswered();
}

// Taking the request comes before the callback, so the first of answer and timeout settles it and
// the other returns early.
void WorkDoneProgress::progressAnswered(const RequestId& requestId, bool accepted) {
    std::optional<ProgressTokens::PendingProgress> pending = m_session.progressTokens().takeAwaited(requestId, accepted);
    if (!pending) return;
    if (pending->stopWait) pending->stopWait();
    if (accepted)
        pending->callbacks->requestAccepted();
    else
        pending->callbacks->requestDenied();
}

// False when the client declared no support or the token is unset; otherwise the result is that of
// whileActive, which is given the sending as a function.
bool WorkDoneProgress::beginProgress(const ProgressToken& token, const core::String& title,
                                     const core::String& message, uint32_t percentage, bool cancellable) {
    if (!m_session.clientFacts().clientSupportsWorkDoneProgress || !isProgressTokenSet(token)) return false;
    return m_session.progressTokens().whileActive(token, false, [&] {
        support::JSON::send(messages::progress(token, progressValue("begin", &title, message, &percentage, &cancellable)));
    });
}

bool WorkDoneProgress::reportProgress(const ProgressToken& token, const core::String& message,
                                      uint32_t percentage, bool cancellable) {
    if (!m_session.clientFacts().clientSupportsWorkDoneProgress || !isProgressTokenSet(token)) return false;
    return m_session.progressTokens().whileActive(token, false, [&] {
        support::JSON::send(messages::progress(token, progressValue("report", nullptr, message, &percentage, &cancellable)));
    });
}

// Sends the closing notification, which carries the message only if it is not empty. This is the
// one call that passes true to whileActive.
bool WorkDoneProgress::endProgress(const ProgressToken& token, const core::String& message) {
    if (!m_session.clientFacts().clientSupportsWorkDoneProgress || !isProgressTokenSet(token)) return false;
    return m_session.progressTokens().whileActive(token, true, [&] {
        support::JSON::send(messages::progress(token, progressValue("end", nullptr, message, nullptr, nullptr)));
    });
}

// Sends nothing to the client itself: what follows a cancel is up to the callback. A token with no
// active callbacks is only logged.
void WorkDoneProgress::progressCancelled(const ProgressToken& token) {
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::WorkDoneProgress::progressCancelled",
                           [&] { return core::String("Progress %1 cancelled").arg(idToText(token)); });
    if (const std::shared_ptr<ProgressCallbacks> callbacks = m_session.progressTokens().takeActive(token)) callbacks->cancelled();
}

}  // namespace compiler
