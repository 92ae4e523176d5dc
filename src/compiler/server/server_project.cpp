// The project's side of the server: what it asks of the server that runs it, and the analysis it
// hands the providers.
#include "compiler/server/server_project.h"

#include <utility>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/server.h"
#include "support/json/messages.h"

namespace compiler {

ServerProject::ServerProject(Server& server)
    : m_server(server), mainThread(server.mainThread), m_session(server.m_session) {}

// The watch's thread posts to the server: it ends before anything else of the project goes.
ServerProject::~ServerProject() { stopFileWatch(); }

std::shared_ptr<Analysis> ServerProject::makeAnalysis() {
    return std::make_shared<Analysis>([this](const std::string& uri) -> const std::string& { return uriToPath(uri); });
}

const Analysis& ServerProject::analysis(Resolution resolution) {
    if (resolution == Resolution::EveryFile) resolvePassive();
    return *m_analysis;
}

void ServerProject::send(const core::String& text) { m_server.send(text); }
void ServerProject::postEvent(Event event) { m_server.postEvent(std::move(event)); }
std::function<void()> ServerProject::startTimer(uint64_t milliseconds, std::function<void()> due) {
    return m_server.startTimer(milliseconds, std::move(due));
}
provider::Progress& ServerProject::progress() { return m_server.dispatch.context; }

}  // namespace compiler
