// compiler::ServerContext: the server's implementation of the providers' context
// (provider/context.h): the server's session and project, the progress of its own work and the
// main loop's events. The server holds one and hands it to every provider it builds; each call
// forwards to the server.
#pragma once

#include "compiler/server/provider/context.h"

namespace compiler {

class Server;

class ServerContext final : public provider::Context, public provider::Progress {
public:
    // The server outlives its context.
    explicit ServerContext(Server& server) : m_server(server) {}

    Session& session() override;
    Project& project() override;
    provider::Progress& progress() override { return *this; }
    void postEvent(Event event) override;
    std::function<void()> postLater(uint64_t milliseconds, Event event) override;
    void readAhead(bool on) override;
    bool eventsWaiting() override;

    bool requestProgress(const ProgressToken& token, std::shared_ptr<compiler::ProgressCallbacks> callbacks, RequestId* requestId,
                         uint64_t answerWait) override;
    void progressAnswered(const RequestId& requestId, bool accepted) override;
    bool beginProgress(const ProgressToken& token, const core::String& title, const core::String& message,
                       uint32_t percentage, bool cancellable) override;
    bool reportProgress(const ProgressToken& token, const core::String& message, uint32_t percentage,
                        bool cancellable) override;
    bool endProgress(const ProgressToken& token, const core::String& message) override;
    void progressCancelled(const ProgressToken& token) override;
    void resetProgressToken(ProgressToken& token) const override;

private:
    Server& m_server;
};

}  // namespace compiler
