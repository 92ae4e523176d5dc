// compiler::ServerContext: the server's implementation of the providers' context
// (provider/context.h): the server's session and project, the progress of its own work and the
// main loop's events. The server holds one and hands it to every provider it builds; each call
// forwards to the server (server.cpp).
#pragma once

#include "compiler/server/provider/context.h"

namespace compiler {

class Server;

class ServerContext final : public provider::Context {
public:
    // The server outlives its context.
    explicit ServerContext(Server& server) : m_server(server) {}

    Session& session() override;
    Project& project() override;
    provider::Progress& progress() override;
    void postEvent(Event event) override;
    std::function<void()> postLater(uint64_t milliseconds, Event event) override;
    void readAhead(bool on) override;
    bool eventsWaiting() override;

private:
    Server& m_server;
};

}  // namespace compiler
