// The server's own watch of the files it read from disk, for a client that watches none: the
// system's notification of changes in their folders (support::FileWatch) says which files to
// check, the files it does not cover are checked a slice at a time on the pool, and a file that
// changed has its text go and a reparse scheduled, as the client's report of it would. Everything
// here runs on the main thread, but for the timer's checks on the pool and the notification's own
// thread, which only posts.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compiler/server/project/server_project.h"
#include "compiler/server/session.h"
#include "support/json/messages.h"
#include "compiler/server/analysis/server_log.h"
#include "core/err.h"
#include "core/log_source.h"
#include "support/file_utils.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

}  // namespace

size_t ServerProject::watchLimitOfEnvironment() {
    const char* text = std::getenv(watchLimitVariable);
    if (text == nullptr || *text < '0' || *text > '9') return std::numeric_limits<size_t>::max();
    return static_cast<size_t>(std::strtoull(text, nullptr, 10));
}

void ServerProject::watchFilesInServer() {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::watchFilesInServer");
    const bool checking = schedule.checksDisk;
    schedule.checksUntilClientReports = false;
    if (checking) return;
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::watchFilesInServer",
                      "The client watches no files: the server checks those it read itself");
    schedule.checksDisk = true;
    armDiskCheck();
}

void ServerProject::watchFilesUntilClientReports() {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::watchFilesUntilClientReports");
    if (schedule.checksDisk) return;
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::watchFilesUntilClientReports",
                      "The server checks the files it read itself until the client reports one");
    schedule.checksDisk = true;
    schedule.checksUntilClientReports = true;
    armDiskCheck();
}

void ServerProject::clientReportedFile(const std::string& path) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::clientReportedFile");
    if (!schedule.checksUntilClientReports) return;
    const bool inProject = (!project.rootText.empty() && fs::IsPathInsideFolder(path, project.rootText)) ||
                           m_documents.isKnown(path);
    if (!inProject) return;
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::clientReportedFile",
                      "The client reports the files that change: the server no longer checks them itself");
    schedule.checksUntilClientReports = false;
    schedule.checksDisk = false;
    stopDiskCheck();
    stopFileWatch();
}

void ServerProject::stopFileWatch() {
    schedule.fileWatch.reset();
    schedule.watchFollowsBuild = true;
    schedule.unwatched.clear();
    schedule.unwatchedNext = 0;
    schedule.coveredUnchecked.clear();
}

void ServerProject::followStoreWithWatches() {
    constexpr const char* kFunction = "compiler::ServerProject::followStoreWithWatches";
    ReparseSchedule& s = schedule;
    if (!s.fileWatch) {
        // Only the running server watches: its loop takes what the watch posts.
        if (!m_host.runsLoop()) return;
        s.fileWatch = std::make_unique<support::FileWatch>(
            [this] {
                m_host.postEvent([this] {
                    fileWatchEvent();
                    return false;
                });
            },
            m_tuning.watchLimit);
        s.watchFollowsBuild = true;
        if (const int error = s.fileWatch->unavailable()) {
            KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, kFunction, [&] {
                return core::String("No notification of file changes (error %1: %2): the files are checked in turn")
                    .arg(std::to_string(error))
                    .arg(core::systemErrorText(static_cast<uint32_t>(error)));
            });
        }
    }
    const uint64_t reads = m_documents.diskReadCount();
    std::vector<std::string> fresh;
    if (s.watchFollowsBuild) {
        fresh = s.fileWatch->watch(m_documents.diskCheckPaths(), project.rootText);
        s.watchFollowsBuild = false;
        s.unwatched = s.fileWatch->uncovered();
        s.unwatchedNext = 0;
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, kFunction, [&] {
            const support::FileWatch::Counts counts = s.fileWatch->counts();
            return core::String("Folders watched for changes: %1; files checked in turn: %2 (folders out of "
                                "watches: %3, on file systems that hear of no change made elsewhere: %4, refused: %5)")
                .arg(std::to_string(counts.watched))
                .arg(std::to_string(s.unwatched.size()))
                .arg(std::to_string(counts.outOfWatches))
                .arg(std::to_string(counts.silent))
                .arg(std::to_string(counts.refused));
        });
    } else if (reads != s.readsWatched) {
        // Texts read outside a build (a document closed, a file formatted that is not open).
        std::vector<std::string> read;
        m_documents.forEachTextReadSince(s.readsWatched,
                                         [&read](const std::string& path, const std::string&) { read.push_back(path); });
        bool uncovered = false;
        for (const std::string& path : read) {
            std::vector<std::string> covered = s.fileWatch->add(path);
            uncovered = uncovered || covered.empty();
            fresh.insert(fresh.end(), covered.begin(), covered.end());
        }
        if (uncovered) s.unwatched = s.fileWatch->uncovered();
    }
    s.readsWatched = reads;
    s.coveredUnchecked.insert(s.coveredUnchecked.end(), fresh.begin(), fresh.end());
}

std::vector<std::string> ServerProject::takeReportedFiles() {
    ReparseSchedule& s = schedule;
    if (!s.fileWatch) return {};
    support::FileWatch::Changes changes = s.fileWatch->take();
    if (changes.coverageChanged) {
        s.unwatched = s.fileWatch->uncovered();
        if (s.unwatchedNext >= s.unwatched.size()) s.unwatchedNext = 0;
    }
    // Events were lost: every covered file is looked at once.
    if (changes.everything) s.coveredUnchecked = s.fileWatch->covered();
    return std::move(changes.files);
}

void ServerProject::forgetChangedOnDisk(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const std::vector<std::string> changed = m_documents.changedOnDisk(paths);
    if (changed.empty()) return;
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::diskCheckEvent", "Files changed on disk");
    // What changed is looked at again: only the texts still as checked go, and the reparse that
    // their going schedules arms the next check at its end.
    changeProject([this, &changed] { return m_documents.forgetChangedFiles(changed); });
}

void ServerProject::armDiskCheck() {
    // Nothing to look for while a reparse is due or runs (it reads every file that changed), and
    // nothing needs an analysis once the work is to stop.
    if (!schedule.checksDisk || !idleForDiskChecks() || support::ThreadPoolManager::stopRequested()) return;
    followStoreWithWatches();
    forgetChangedOnDisk(takeReportedFiles());
    if (!idleForDiskChecks() || schedule.stopDiskCheck) return;
    // The files covered anew at once, a slice of those not covered after the quiet.
    std::vector<std::string> paths = std::exchange(schedule.coveredUnchecked, {});
    const uint64_t delay = paths.empty() ? m_tuning.diskCheckDelay : 0;
    const std::vector<std::string>& unwatched = schedule.unwatched;
    const size_t slice = std::min(diskCheckSlice, unwatched.size());
    for (size_t taken = 0; taken < slice; ++taken) {
        paths.push_back(unwatched[schedule.unwatchedNext]);
        schedule.unwatchedNext = (schedule.unwatchedNext + 1) % unwatched.size();
    }
    if (paths.empty()) return;
    const uint64_t check = ++schedule.diskChecksArmed;
    // The stats run on the pool thread of the timer; the main thread only hears what they found.
    schedule.stopDiskCheck = m_host.startTimer(delay, [this, check, paths = std::move(paths)] {
        if (support::ThreadPoolManager::stopRequested()) return;
        std::vector<std::string> changed = m_documents.changedOnDisk(paths);
        m_host.postEvent([this, check, changed = std::move(changed)] {
            diskCheckEvent(check, changed);
            return false;
        });
    });
}

void ServerProject::stopDiskCheck() {
    ++schedule.diskChecksArmed;
    if (const auto stop = std::exchange(schedule.stopDiskCheck, {})) stop();
}

void ServerProject::diskCheckEvent(uint64_t check, const std::vector<std::string>& changed) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::diskCheckEvent");
    // A check stopped (a reparse was scheduled since) or replaced by a later one, or one that
    // comes after the shutdown: nothing needs an analysis any more.
    if (check != schedule.diskChecksArmed || support::ThreadPoolManager::stopRequested()) return;
    schedule.stopDiskCheck = {};
    if (idleForDiskChecks()) forgetChangedOnDisk(changed);
    armDiskCheck();
}

void ServerProject::fileWatchEvent() {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::fileWatchEvent");
    // While a reparse is due the reports wait in the watch: the end of the reparse takes them.
    if (!schedule.fileWatch || !schedule.checksDisk || support::ThreadPoolManager::stopRequested() ||
        !idleForDiskChecks())
        return;
    armDiskCheck();
}

void ServerProject::checkDiskFiles() {
    if (!schedule.checksDisk || !idleForDiskChecks() || support::ThreadPoolManager::stopRequested()) return;
    followStoreWithWatches();
    if (!schedule.fileWatch) {
        // No running server, no watch: every file is looked at.
        changeProject([this] { return m_documents.forgetChangedFiles(); });
        return;
    }
    std::vector<std::string> paths = takeReportedFiles();
    const std::vector<std::string> fresh = std::exchange(schedule.coveredUnchecked, {});
    paths.insert(paths.end(), fresh.begin(), fresh.end());
    paths.insert(paths.end(), schedule.unwatched.begin(), schedule.unwatched.end());
    changeProject([this, &paths] { return m_documents.forgetChangedFiles(paths); });
}

}  // namespace compiler
