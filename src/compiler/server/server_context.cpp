// The providers' context: one forward to the server per operation.
#include "compiler/server/server_context.h"

#include <utility>

#include "compiler/object_model/editor_links.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/server.h"
#include "compiler/token.h"
#include "support/json/lsp_core.h"

namespace compiler {

const std::string& ServerContext::projectRootText() const { return m_server.projectRootText(); }
void ServerContext::openDocument(const std::string& uri, const std::string& text, std::optional<int32_t> version) {
    m_server.openDocument(uri, text, version);
}
void ServerContext::changeDocument(const std::string& uri, const std::vector<DocumentChange>& changes,
                                   std::optional<int32_t> version) {
    m_server.changeDocument(uri, changes, version);
}
void ServerContext::closeDocument(const std::string& uri) { m_server.closeDocument(uri); }
void ServerContext::documentSaved(const std::string& uri) { m_server.documentSaved(uri); }
void ServerContext::applySettings(const core::Var& settings) { m_server.applySettings(settings); }
void ServerContext::setWorkspaceRoot(const core::String& root) { m_server.setWorkspaceRoot(root); }
const ReportStore& ServerContext::reports() const { return m_server.reports(); }
void ServerContext::whenParsed(support::JSON::Exchange& exchange,
                               std::unique_ptr<provider::MessageProcessor> processor) {
    m_server.whenParsed(exchange, std::move(processor));
}
bool ServerContext::ensureParsed() { return m_server.ensureParsed(); }
void ServerContext::changeProject(const std::function<bool()>& change) { m_server.changeProject(change); }
void ServerContext::cancelWaitingRequest(const core::String& writtenId) {
    m_server.cancelWaitingRequest(writtenId);
}
void ServerContext::postEvent(Event event) { m_server.postEvent(std::move(event)); }
std::function<void()> ServerContext::postLater(uint64_t milliseconds, Event event) {
    return m_server.postLater(milliseconds, std::move(event));
}
void ServerContext::watchFilesInServer() { m_server.watchFilesInServer(); }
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
DocumentStore& ServerContext::documents() { return m_server.documents(); }
const Analysis& ServerContext::analysis(Resolution resolution) {
    if (resolution == Resolution::EveryFile) m_server.resolvePassive();
    return *m_server.analysis();
}
void ServerContext::resetProgressToken(ProgressToken& token) const { Server::resetProgressToken(token); }

Session& ServerContext::session() { return m_server.session(); }

}  // namespace compiler
