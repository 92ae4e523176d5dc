// compiler::provider::Context: what the providers, their processors, the quick fixes and the
// formatter see of the language server: the editor's session (session.h), the project
// (project_facade.h), the progress of the server's own work and the main loop's events. The server owns
// the one implementation (ServerContext, server_context.h). Nothing here includes the server core.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "compiler/server/progress_tokens.h"
#include "compiler/server/project_facade.h"
#include "compiler/server/server_ids.h"
#include "compiler/server/session.h"
#include "core/string.h"

namespace compiler::provider {

// The work-done progress of the server's own work (the workspace commands): a token asked of the
// client, and the "$/progress" notifications of an accepted one. Main thread, but for the
// notifications, which any thread may send.
class Progress {
public:
    using ProgressCallbacks = compiler::ProgressCallbacks;
    // How long a request for a progress token waits for the client's answer before the work it
    // was made for runs without progress.
    static constexpr uint64_t progressAnswerWait = 5000;  // milliseconds

    virtual ~Progress() = default;
    // Asks the client for `token` (a client without work-done progress gets no request: false);
    // the callbacks learn how it ended, within `answerWait` milliseconds.
    virtual bool requestProgress(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks,
                                 RequestId* requestId = nullptr, uint64_t answerWait = progressAnswerWait) = 0;
    // The client's answer to the create request `requestId`.
    virtual void progressAnswered(const RequestId& requestId, bool accepted) = 0;
    // The "begin", "report" and "end" notifications of an accepted token; false for a token that
    // is not active.
    virtual bool beginProgress(const ProgressToken& token, const core::String& title, const core::String& message,
                               uint32_t percentage, bool cancellable) = 0;
    virtual bool reportProgress(const ProgressToken& token, const core::String& message, uint32_t percentage,
                                bool cancellable) = 0;
    virtual bool endProgress(const ProgressToken& token, const core::String& message) = 0;
    // The client cancelled the work of `token`.
    virtual void progressCancelled(const ProgressToken& token) = 0;
    // Empties a token once its work is over.
    virtual void resetProgressToken(ProgressToken& token) const = 0;
};

class Context {
public:
    // One unit of work for the main thread; returns true to end the event loop.
    using Event = std::function<bool()>;

    // The server's states, in the order a session passes them.
    enum State : uint32_t { New = 0, Initialising = 1, Running = 2, ShutDown = 3, Exited = 4 };

    virtual ~Context() = default;

    // The editor's session: the client's facts, the legend, the formatting options, the document
    // watches, the progress tokens, the provider that asks the user. Main thread.
    virtual Session& session() = 0;
    // The project: the documents, the analysis and its reports, the settings, the reparse and the
    // requests that wait for it. Main thread.
    virtual Project& project() = 0;
    // The work-done progress of the server's own work.
    virtual Progress& progress() = 0;
    // Appends an event to the main loop's queue and wakes it. Any thread.
    virtual void postEvent(Event event) = 0;
    // Posts `event` once `milliseconds` have passed; the function returned ends a wait that has
    // not ended yet (and is empty when the server runs no pool, where nothing is ever posted).
    // Main thread.
    virtual std::function<void()> postLater(uint64_t milliseconds, Event event) = 0;
    // While long work holds the main thread, the messages the editor writes meanwhile are read
    // on and posted (behind what is posted already) from `on` to the matching end, as during a
    // reparse. Main thread.
    virtual void readAhead(bool on) = 0;
    // Whether events wait behind the one that runs now: messages read, timers that ended. Main
    // thread.
    virtual bool eventsWaiting() = 0;
};

// Reads ahead (Context::readAhead) for as long as it lives, also when the work throws.
class ReadingAhead {
public:
    explicit ReadingAhead(Context& context) : m_context(context) { m_context.readAhead(true); }
    ~ReadingAhead() { m_context.readAhead(false); }
    ReadingAhead(const ReadingAhead&) = delete;
    ReadingAhead& operator=(const ReadingAhead&) = delete;

private:
    Context& m_context;
};

}  // namespace compiler::provider
