// compiler::ServerProject: construction, the analysis it hands the providers, and the state of its
// schedule as its host and its tests read it.
#include "compiler/server/project/server_project.h"

#include <utility>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/session.h"
#include "support/json/messages.h"

namespace compiler {

ServerProject::ServerProject(ProjectHost& host, Session& session, core::OwnerThread& mainThread, Tuning tuning)
    : m_host(host), mainThread(mainThread), m_session(session), m_tuning(std::move(tuning)) {
    m_analysis = makeAnalysis();
    // Parse tasks on pool threads report straight into the store while the project exists.
    reportStore.install();
}

// The watch's thread posts to the host: it ends before anything else of the project goes.
ServerProject::~ServerProject() {
    stopFileWatch();
    reportStore.uninstall();
}

std::shared_ptr<Analysis> ServerProject::makeAnalysis() {
    return std::make_shared<Analysis>([this](const std::string& uri) -> const std::string& { return uriToPath(uri); });
}

const Analysis& ServerProject::analysis(Resolution resolution) {
    if (resolution == Resolution::EveryFile) m_analysis->resolvePassive();
    return *m_analysis;
}

ServerProject::Status ServerProject::status() const {
    return Status{.parsed = schedule.parsed,
                  .reparseDue = schedule.reparseDue,
                  .reparseRequestPending = schedule.reparseRequestPending,
                  .reparseToken = schedule.reparseToken,
                  .reparseRequests = schedule.reparseRequestCount,
                  .reparsesEnded = schedule.reparsesEnded,
                  .waitingRequests = schedule.waitingRequests.size(),
                  .checksDisk = schedule.checksDisk,
                  .diskChecksArmed = schedule.diskChecksArmed,
                  .diskCheckSleeps = bool(schedule.stopDiskCheck)};
}

void ServerProject::markCurrent(bool current) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::markCurrent");
    schedule.parsed = current;
}

}  // namespace compiler
