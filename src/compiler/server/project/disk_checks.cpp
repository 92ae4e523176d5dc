// The server's own checks of the files it read from disk (disk_checks.h). Everything here runs on
// the main thread, but for the timer's checks on the pool and the notification's own thread, which
// only posts.
#include "compiler/server/project/disk_checks.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/server/project/project_host.h"
#include "core/err.h"
#include "core/log_source.h"
#include "core/owner_thread.h"
#include "support/file_utils.h"
#include "support/file_watch.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

}  // namespace

DiskChecks::DiskChecks(ProjectHost& host, DocumentStore& documents, core::OwnerThread& mainThread, Owner owner)
    : m_host(host), m_documents(documents), m_mainThread(mainThread), m_owner(std::move(owner)) {}

// The watch's thread posts to the host: it ends before anything else of the checks goes.
DiskChecks::~DiskChecks() { end(); }

size_t DiskChecks::watchLimitOfEnvironment() {
    const char* text = std::getenv(watchLimitVariable);
    if (text == nullptr || *text < '0' || *text > '9') return std::numeric_limits<size_t>::max();
    return static_cast<size_t>(std::strtoull(text, nullptr, 10));
}

void DiskChecks::watchInServer() {
    KESTRO_ASSERT_OWNER_THREAD(m_mainThread, "compiler::DiskChecks::watchInServer");
    const bool checking = m_checks;
    m_untilClientReports = false;
    if (checking) return;
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::DiskChecks::watchInServer",
                      "The client watches no files: the server checks those it read itself");
    m_checks = true;
    arm();
}

void DiskChecks::watchUntilClientReports() {
    KESTRO_ASSERT_OWNER_THREAD(m_mainThread, "compiler::DiskChecks::watchUntilClientReports");
    if (m_checks) return;
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::DiskChecks::watchUntilClientReports",
                      "The server checks the files it read itself until the client reports one");
    m_checks = true;
    m_untilClientReports = true;
    arm();
}

void DiskChecks::clientReported(const std::string& path) {
    KESTRO_ASSERT_OWNER_THREAD(m_mainThread, "compiler::DiskChecks::clientReported");
    if (!m_untilClientReports) return;
    const bool inProject = (!m_owner.rootText.empty() && fs::IsPathInsideFolder(path, m_owner.rootText)) ||
                           m_documents.isKnown(path);
    if (!inProject) return;
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::DiskChecks::clientReported",
                      "The client reports the files that change: the server no longer checks them itself");
    m_untilClientReports = false;
    m_checks = false;
    stop();
    end();
    // Nothing follows the store's checked paths any more.
    m_documents.takeDiskCheckChanges(false);
}

void DiskChecks::end() {
    m_watch.reset();
    m_watchedTop.clear();
    m_followsBuild = true;
    m_unwatched.clear();
    m_unwatchedNext = 0;
    m_coveredUnchecked.clear();
}

void DiskChecks::followStore() {
    constexpr const char* kFunction = "compiler::DiskChecks::followStore";
    if (!m_watch) {
        // Only the running server watches: its loop takes what the watch posts.
        if (!m_host.runsLoop()) return;
        m_watch = std::make_unique<support::FileWatch>(
            [this] {
                m_host.postEvent([this] {
                    reported();
                    return false;
                });
            },
            m_owner.watchLimit);
        m_followsBuild = true;
        if (const int error = m_watch->unavailable()) {
            KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, kFunction, [&] {
                return core::String("No notification of file changes (error %1: %2): the files are checked in turn")
                    .arg(std::to_string(error))
                    .arg(core::systemErrorText(static_cast<uint32_t>(error)));
            });
        }
    }
    const uint64_t reads = m_documents.diskReadCount();
    std::vector<std::string> fresh;
    // After a build: the paths that came among those the store checks or left them since the
    // watches last followed a build.
    bool followed = false;
    if (m_followsBuild) {
        const std::vector<std::string> toggled = m_documents.takeDiskCheckChanges();
        // Every folder has its watch, under the same root: watching the same files again would
        // change nothing, so only the paths that came are added. A path that left stays watched
        // until the watches are made again (the root changed, a folder lost its watch): what is
        // reported of it the checks do not look at (DocumentStore::changedOnDisk).
        if (!m_watchedTop.empty() && m_watchedTop == m_owner.rootText && m_watch->everyFolderWatched()) {
            followed = true;
            m_followsBuild = false;
            bool uncovered = false;
            for (const std::string& path : toggled) {
                if (!m_documents.isDiskChecked(path) || m_watch->has(path)) continue;
                std::vector<std::string> covered = m_watch->add(path);
                uncovered = uncovered || covered.empty();
                fresh.insert(fresh.end(), covered.begin(), covered.end());
            }
            if (uncovered) m_unwatched = m_watch->uncovered();
        }
    }
    if (m_followsBuild) {
        fresh = m_watch->watch(m_documents.diskCheckPaths(), m_owner.rootText);
        m_watchedTop = m_owner.rootText;
        m_followsBuild = false;
        m_unwatched = m_watch->uncovered();
        m_unwatchedNext = 0;
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, kFunction, [&] {
            const support::FileWatch::Counts counts = m_watch->counts();
            return core::String("Folders watched for changes: %1; files checked in turn: %2 (folders out of "
                                "watches: %3, on file systems that hear of no change made elsewhere: %4, refused: %5)")
                .arg(std::to_string(counts.watched))
                .arg(std::to_string(m_unwatched.size()))
                .arg(std::to_string(counts.outOfWatches))
                .arg(std::to_string(counts.silent))
                .arg(std::to_string(counts.refused));
        });
    } else if (reads != m_readsWatched && !followed) {
        // Texts read outside a build (a document closed, a file formatted that is not open).
        std::vector<std::string> read;
        m_documents.forEachTextReadSince(m_readsWatched,
                                         [&read](const std::string& path, const std::string&) { read.push_back(path); });
        bool uncovered = false;
        for (const std::string& path : read) {
            std::vector<std::string> covered = m_watch->add(path);
            uncovered = uncovered || covered.empty();
            fresh.insert(fresh.end(), covered.begin(), covered.end());
        }
        if (uncovered) m_unwatched = m_watch->uncovered();
    }
    m_readsWatched = reads;
    m_coveredUnchecked.insert(m_coveredUnchecked.end(), fresh.begin(), fresh.end());
}

std::vector<std::string> DiskChecks::takeReported() {
    if (!m_watch) return {};
    support::FileWatch::Changes changes = m_watch->take();
    if (changes.coverageChanged) {
        m_unwatched = m_watch->uncovered();
        if (m_unwatchedNext >= m_unwatched.size()) m_unwatchedNext = 0;
    }
    // Events were lost: every covered file is looked at once.
    if (changes.everything) m_coveredUnchecked = m_watch->covered();
    return std::move(changes.files);
}

void DiskChecks::forgetChanged(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const std::vector<std::string> changed = m_documents.changedOnDisk(paths);
    if (changed.empty()) return;
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::DiskChecks::forgetChanged", "Files changed on disk");
    // What changed is looked at again: only the texts still as checked go, and the reparse that
    // their going schedules arms the next check at its end.
    m_owner.change([this, &changed] { return m_documents.forgetChangedFiles(changed); });
}

void DiskChecks::arm() {
    // Nothing to look for while a reparse is due or runs (it reads every file that changed), and
    // nothing needs an analysis once the work is to stop.
    if (!m_checks || !m_owner.idle() || support::ThreadPoolManager::stopRequested()) return;
    followStore();
    forgetChanged(takeReported());
    if (!m_owner.idle() || m_stop) return;
    // The files covered anew at once, a slice of those not covered after the quiet.
    std::vector<std::string> paths = std::exchange(m_coveredUnchecked, {});
    const uint64_t delay = paths.empty() ? m_owner.delay : 0;
    const std::vector<std::string>& unwatched = m_unwatched;
    const size_t taking = std::min(slice, unwatched.size());
    for (size_t taken = 0; taken < taking; ++taken) {
        paths.push_back(unwatched[m_unwatchedNext]);
        m_unwatchedNext = (m_unwatchedNext + 1) % unwatched.size();
    }
    if (paths.empty()) return;
    const uint64_t check = ++m_armed;
    // The stats run on the pool thread of the timer; the main thread only hears what they found.
    m_stop = m_host.startTimer(delay, [this, check, paths = std::move(paths)] {
        if (support::ThreadPoolManager::stopRequested()) return;
        std::vector<std::string> changed = m_documents.changedOnDisk(paths);
        m_host.postEvent([this, check, changed = std::move(changed)] {
            checked(check, changed);
            return false;
        });
    });
}

void DiskChecks::stop() {
    ++m_armed;
    if (const auto stop = std::exchange(m_stop, {})) stop();
}

void DiskChecks::checked(uint64_t check, const std::vector<std::string>& changed) {
    KESTRO_ASSERT_OWNER_THREAD(m_mainThread, "compiler::DiskChecks::checked");
    // A check stopped (a reparse was scheduled since) or replaced by a later one, or one that
    // comes after the shutdown: nothing needs an analysis any more.
    if (check != m_armed || support::ThreadPoolManager::stopRequested()) return;
    m_stop = {};
    if (m_owner.idle()) forgetChanged(changed);
    arm();
}

void DiskChecks::reported() {
    KESTRO_ASSERT_OWNER_THREAD(m_mainThread, "compiler::DiskChecks::reported");
    // While a reparse is due the reports wait in the watch: the end of the reparse takes them.
    if (!m_watch || !m_checks || support::ThreadPoolManager::stopRequested() ||
        !m_owner.idle())
        return;
    arm();
}

void DiskChecks::checkNow() {
    if (!m_checks || !m_owner.idle() || support::ThreadPoolManager::stopRequested()) return;
    followStore();
    if (!m_watch) {
        // No running server, no watch: every file is looked at.
        m_owner.change([this] { return m_documents.forgetChangedFiles(); });
        return;
    }
    std::vector<std::string> paths = takeReported();
    const std::vector<std::string> fresh = std::exchange(m_coveredUnchecked, {});
    paths.insert(paths.end(), fresh.begin(), fresh.end());
    paths.insert(paths.end(), m_unwatched.begin(), m_unwatched.end());
    m_owner.change([this, &paths] { return m_documents.forgetChangedFiles(paths); });
}

}  // namespace compiler
