// compiler::WorkDoneProgress: the work-done progress that the server initiates (for its reparses
// and its workspace commands). The client is asked for each token; once accepted, the work
// reports "$/progress" values of kind begin, report and end. The server holds one; the providers
// and the project reach it as their provider::Progress.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "compiler/server/provider/context.h"

namespace support::JSON {
class ReplyHandler;
}  // namespace support::JSON

namespace compiler {

class ProjectHost;
class Session;

class WorkDoneProgress final : public provider::Progress {
public:
    // The session (the client's facts, the tokens) and the host (the timer of each wait for an
    // answer, and the event that ends it) outlive the progress.
    WorkDoneProgress(Session& session, ProjectHost& host);

    // The handler of the answers to the create requests (the providers' own).
    void setCreateHandler(std::shared_ptr<support::JSON::ReplyHandler> handler) { m_createHandler = std::move(handler); }

    // Asks the client for the token (its create request's id in `requestId` when given); false
    // when requestFailed ran instead. An answer that has not come after `answerWait` milliseconds
    // ends the request with requestUnanswered.
    bool requestProgress(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks,
                         RequestId* requestId = nullptr, uint64_t answerWait = progressAnswerWait) override;
    void progressAnswered(const RequestId& requestId, bool accepted) override;
    // Stops waiting for the answer to a create request: its callbacks' requestUnanswered runs, and
    // a later answer finds nothing. No effect for a request that is no longer awaited.
    void progressUnanswered(const RequestId& requestId);
    bool beginProgress(const ProgressToken& token, const core::String& title, const core::String& message,
                       uint32_t percentage, bool cancellable) override;
    bool reportProgress(const ProgressToken& token, const core::String& message, uint32_t percentage,
                        bool cancellable) override;
    bool endProgress(const ProgressToken& token, const core::String& message) override;
    void progressCancelled(const ProgressToken& token) override;
    void resetProgressToken(ProgressToken& token) const override { token = int32_t(0); }

private:
    // Takes a create request out of the awaited ones (logging that it is no longer awaited) and
    // returns its callbacks; empty when it was not awaited.
    std::shared_ptr<ProgressCallbacks> stopAwaitingProgress(const RequestId& requestId);

    Session& m_session;
    ProjectHost& m_host;
    std::shared_ptr<support::JSON::ReplyHandler> m_createHandler;
};

}  // namespace compiler
