// The providers' context: one forward to the server per operation.
#include "compiler/server/server_context.h"

#include <utility>

#include "compiler/server/server.h"

namespace compiler {

Session& ServerContext::session() { return m_server.session(); }
Project& ServerContext::project() { return m_server.project(); }
void ServerContext::postEvent(Event event) { m_server.postEvent(std::move(event)); }
void ServerContext::readAhead(bool on) { m_server.readAhead(on); }
bool ServerContext::eventsWaiting() { return m_server.eventsWaiting(); }
std::function<void()> ServerContext::postLater(uint64_t milliseconds, Event event) {
    return m_server.postLater(milliseconds, std::move(event));
}
bool ServerContext::requestProgress(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks,
                                    RequestId* requestId, uint64_t answerWait) {
    return m_server.requestProgress(token, std::move(callbacks), requestId, answerWait);
}
void ServerContext::progressAnswered(const RequestId& requestId, bool accepted) {
    m_server.progressAnswered(requestId, accepted);
}
bool ServerContext::beginProgress(const ProgressToken& token, const core::String& title, const core::String& message,
                                  uint32_t percentage, bool cancellable) {
    return m_server.beginProgress(token, title, message, percentage, cancellable);
}
bool ServerContext::reportProgress(const ProgressToken& token, const core::String& message, uint32_t percentage,
                                   bool cancellable) {
    return m_server.reportProgress(token, message, percentage, cancellable);
}
bool ServerContext::endProgress(const ProgressToken& token, const core::String& message) {
    return m_server.endProgress(token, message);
}
void ServerContext::progressCancelled(const ProgressToken& token) { m_server.progressCancelled(token); }
void ServerContext::resetProgressToken(ProgressToken& token) const { Server::resetProgressToken(token); }

}  // namespace compiler
