// compiler::ProgressTokens: the work-done progress tokens the server asked the client for. A token
// is awaited from its create request until the client answers (or the wait ends), then active
// until its work ends or the client cancels it.
//
// Thread rule: the tokens' lock guards both tables. What a caller runs under it (the create
// request, a "$/progress" notification) may take only the locks that come after it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "compiler/server/server_ids.h"

namespace compiler {

// How a request for a progress token ended; owned by shared pointers.
struct ProgressCallbacks {
    virtual ~ProgressCallbacks() = default;
    // The request was not made (no client support, or the token is already active).
    virtual void requestFailed() {}
    // The client answered the create request with an error.
    virtual void requestDenied() {}
    // The client answered the create request with a result.
    virtual void requestAccepted() {}
    // The client cancelled the active token.
    virtual void cancelled() {}
    // The client has not answered the create request in time: the work goes on without
    // progress, and the answer, should it still come, finds nothing to run.
    virtual void requestUnanswered() { requestDenied(); }
};

class ProgressTokens {
public:
    struct PendingProgress {
        ProgressToken token;
        std::shared_ptr<ProgressCallbacks> callbacks;
        // Ends the timer of the wait for the answer early (empty without a timer).
        std::function<void()> stopWait;
    };

    // Unless `token` is active: runs `request` under the lock (it sends the create request and
    // gives its id) and awaits the answer to that id. False, without running it, for an active token.
    bool await(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks,
               const std::function<RequestId()>& request);
    // The timer of the wait for the answer to `requestId`, while it is awaited.
    void setStopWait(const RequestId& requestId, std::function<void()> stopWait);
    // Takes the request out of the awaited ones; with `accept`, its token becomes active with its
    // callbacks. Empty when it was not awaited.
    std::optional<PendingProgress> takeAwaited(const RequestId& requestId, bool accept);
    // Runs `notify` under the lock when `token` is active (and with `end`, makes it inactive
    // first); false when it is not.
    bool whileActive(const ProgressToken& token, bool end, const std::function<void()>& notify);
    // Makes an active token inactive and returns its callbacks (empty when it was not active).
    std::shared_ptr<ProgressCallbacks> takeActive(const ProgressToken& token);
    // Makes a token active without a request (tests of what follows from an accepted token).
    void activate(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks);

private:
    std::mutex m_mutex;
    std::unordered_map<RequestId, PendingProgress, RequestIdHash> m_awaited;
    std::unordered_map<ProgressToken, std::shared_ptr<ProgressCallbacks>, RequestIdHash> m_active;
};

}  // namespace compiler
