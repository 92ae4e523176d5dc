// compiler::ProgressTokens: the awaited and the active work-done progress tokens (see
// progress_tokens.h).
#include "compiler/server/progress_tokens.h"

#include <utility>

namespace compiler {

// Moves progress tokens between two tables under one lock: awaited, keyed by request id, and
// active, keyed by token. The create request runs with the lock held, so an answer on another
// thread cannot look for its id before the entry is stored. Callbacks are handed back instead of
// being run here. Functions passed in to run under the lock must not call back into this object,
// as the mutex is not recursive.
bool ProgressTokens::await(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks,
                           const std::function<RequestId()>& request) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_active.count(token) != 0) return false;
    const RequestId id = request();
    m_awaited[id] = PendingProgress{token, std::move(callbacks), {}};
    return true;
}

void ProgressTokens::setStopWait(const RequestId& requestId, std::function<void()> stopWait) {
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto pending = m_awaited.find(requestId);
    // If the answer was taken first, the function is dropped.
    if (pending != m_awaited.end()) pending->second.stopWait = std::move(stopWait);
}

std::optional<ProgressTokens::PendingProgress> ProgressTokens::takeAwaited(const RequestId& requestId, bool accept) {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto pending = m_awaited.find(requestId);
    if (pending == m_awaited.end()) return std::nullopt;
    // The callbacks are copied because the returned entry needs them too; emplace keeps the
    // existing entry if the token is already active.
    if (accept) m_active.emplace(pending->second.token, pending->second.callbacks);
    PendingProgress taken = std::move(pending->second);
    m_awaited.erase(pending);
    return taken;
}

bool ProgressTokens::whileActive(const ProgressToken& token, bool end, const std::function<void()>& notify) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // Erasing before notifying, under one lock, means no later report can follow the end.
    if (end ? m_active.erase(token) == 0 : m_active.count(token) == 0) return false;
    notify();
    return true;
}

std::shared_ptr<ProgressCallbacks> ProgressTokens::takeActive(const ProgressToken& token) {
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto active = m_active.find(token);
    if (active == m_active.end()) return nullptr;
    std::shared_ptr<ProgressCallbacks> callbacks = std::move(active->second);
    m_active.erase(active);
    return callbacks;
}

void ProgressTokens::activate(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // Unlike the emplace in takeAwaited, this replaces the callbacks of an active token.
    m_active[token] = std::move(callbacks);
}

}  // namespace compiler
