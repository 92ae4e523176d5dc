// compiler::ServerProject: construction, the analysis it hands the providers, and the state of its
// schedule as its host and its tests read it.
#include "compiler/server/project/server_project.h"

#include <utility>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/session.h"
#include "support/json/messages.h"

namespace compiler {

// The lookup captures the store by reference, so `documents` must outlive the analysis. The
// spelled-out return type keeps the path a reference; a plain lambda would return a copy.
std::shared_ptr<Analysis> newAnalysis(DocumentStore& documents) {
    return std::make_shared<Analysis>(
        [&documents](const std::string& uri) -> const std::string& { return documents.uriToPath(uri); },
        &DocumentStore::isOwnPath);
}

// The disk checks count the project as idle only when it is parsed and no progress token is
// awaited. Their changes go through changeProject, which takes both locks and schedules a reparse
// if the change returns true. Their settings come from `m_tuning`, as `tuning` has been moved
// from, so `m_tuning` must be declared before `m_diskChecks`.
ServerProject::ServerProject(ProjectHost& host, Session& session, core::OwnerThread& mainThread, Tuning tuning)
    : m_host(host),
      mainThread(mainThread),
      m_session(session),
      m_tuning(std::move(tuning)),
      m_diskChecks(host, m_documents, mainThread,
                   DiskChecks::Owner{.idle = [this] { return schedule.parsed && !schedule.reparseRequestPending; },
                                     .change = [this](const std::function<bool()>& change) { changeProject(change); },
                                     .rootText = project.rootText,
                                     .delay = m_tuning.diskCheckDelay,
                                     .watchLimit = m_tuning.watchLimit}) {
    m_analysis = newAnalysis(m_documents);
    // Parse tasks on pool threads report straight into the store while the project exists.
    reportStore.install();
}

// Runs before any member is destroyed, so the store is still whole when it is uninstalled.
ServerProject::~ServerProject() { reportStore.uninstall(); }

// The reference shares no ownership: it holds only as long as the analysis it names.
const Analysis& ServerProject::analysis(Resolution resolution) {
    if (resolution == Resolution::EveryFile) m_analysis->resolvePassive();
    return *m_analysis;
}

ServerProject::Status ServerProject::status() const {
    Status status;
    // Copies just the ReparseState part of the schedule; the fields below are read from their
    // owners.
    static_cast<ReparseState&>(status) = schedule;
    status.waitingRequests = m_waiting.size();
    status.checksDisk = m_diskChecks.checks();
    status.diskChecksArmed = m_diskChecks.armed();
    status.diskCheckSleeps = m_diskChecks.sleeps();
    return status;
}

DocumentNotifications ServerProject::notifications() {
    return DocumentNotifications{m_documents, reportStore, *m_analysis, m_session.clientFacts()};
}

// With true, ensureParsed returns at once and a timer's wake-up is refused; false arms no timer
// itself.
void ServerProject::markCurrent(bool current) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::markCurrent");
    schedule.parsed = current;
}

}  // namespace compiler
