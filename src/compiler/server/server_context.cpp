// The providers' context: one forward to the server per operation.
#include "compiler/server/server_context.h"

#include <utility>

#include "compiler/server/server.h"

namespace compiler {

// The references returned here and below are to members of the server, so none may be kept past
// its destruction.
Session& ServerContext::session() { return m_server.session(); }
// The server returns its ServerProject, which providers see only as the base Project.
Project& ServerContext::project() { return m_server.project(); }
provider::Progress& ServerContext::progress() { return m_server.progress(); }
void ServerContext::postEvent(Event event) { m_server.postEvent(std::move(event)); }
void ServerContext::readAhead(bool on) { m_server.readAhead(on); }
bool ServerContext::eventsWaiting() { return m_server.eventsWaiting(); }
// Calling an empty std::function throws, so a caller tests the result before cancelling with it.
std::function<void()> ServerContext::postLater(uint64_t milliseconds, Event event) {
    return m_server.postLater(milliseconds, std::move(event));
}

}  // namespace compiler
