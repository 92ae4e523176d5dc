// When the project is reparsed: a change waits for the project to be quiet for a cooldown, then
// the editor is asked for a progress token once, and whatever it answers (or when it does not
// answer in time) the reparse runs on the main thread. And when the memory that the reparses freed
// goes back to the system: once they have settled. With them, the project's operations on the
// requests that wait for the reparse and on the server's own checks of the disk. Everything here
// runs on the main thread; the timers sleep on the host's pool.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "compiler/server/project/server_project.h"
#include "compiler/server/provider/context.h"
#include "support/json/messages.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/timing_scope.h"
#include "core/log_source.h"
#include "support/memory_release.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

// The log clock in milliseconds.
double nowMilliseconds() { return double(core::Log::currentTime()) / 1000.0; }

// Default notation with 15 significant digits.
std::string decimal15(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Numbers the reparse tokens of the process.
uint64_t reparseTokenCounter = 0;


}  // namespace

struct ServerProject::ReparsingProgressCallbacks final : ProgressCallbacks {
    explicit ReparsingProgressCallbacks(ServerProject* owner) : server(owner) {}

    void requestFailed() override { finish("Requesting progress token for reparsing: failed", true); }
    void requestDenied() override { finish("Requesting progress token for reparsing: denied", true); }
    void requestAccepted() override { finish("Requesting progress token for reparsing: accepted", false); }
    void requestUnanswered() override { finish("Requesting progress token for reparsing: no answer", true); }

    ServerProject* server;

private:
    // Whatever the answer, the reparse runs; only an accepted token shows its progress.
    void finish(const char* text, bool resetToken) {
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::ReparsingProgressCallbacks", text);
        if (resetToken) server->m_host.progress().resetProgressToken(server->schedule.reparseToken);
        server->schedule.reparseRequestPending = false;
        server->reparseProjectNow();
    }
};

void ServerProject::reparseProjectLater(uint64_t cooldowns) {
    // The reparse to come arms a release of its own, and the next check of the files on disk.
    stopMemoryReleaseTimer();
    m_diskChecks.stop();
    ++schedule.reparseRequests;
    const uint64_t delay = cooldowns * m_tuning.reparsingCooldown;
    schedule.reparseDue = nowMilliseconds() + double(delay);
    schedule.parsed = false;
    m_waiting.dropAll();
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::ServerProject::reparseProjectLater", [&] {
        return core::String("Reparsing project in %1 at %2")
            .arg(std::to_string(delay))
            .arg(decimal15(schedule.reparseDue));
    });
    // Without the running server's pool no timer runs; ensureParsed still reparses.
    m_host.startTimer(delay + 1, [this] {
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::reparseProjectLater", "Waking up to reparse");
        m_host.postEvent([this] {
            reparseEvent();
            return false;
        });
    });
}

const char* reparseRefusal(const ServerProject::ReparseState& state, double now, bool stopping) {
    // Nothing will read an analysis once the server is to stop. A change while the token is
    // awaited asks for none of its own: the answer, or the end of its wait, runs the reparse,
    // which reads the project as it is by then.
    if (stopping) return "Shutting down";
    if (state.reparseDue > now) return "Still cooling down";
    if (state.reparseRequestPending) return "About to reparse";
    if (state.parsed) return "Already reparsed";
    return nullptr;
}

void ServerProject::reparseEvent() {
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::reparseEvent", "Reparsing project now?");
    const char* reason = reparseRefusal(schedule, nowMilliseconds(), support::ThreadPoolManager::stopRequested());
    if (reason == nullptr) {
        // The reparse runs once the client answers or the wait for the answer is over.
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::reparseEvent",
                          "Requesting progress token for reparsing");
        ++reparseTokenCounter;
        schedule.reparseToken = core::String("parsing_" + std::to_string(reparseTokenCounter));
        schedule.reparseRequestPending = true;
        m_host.progress().requestProgress(schedule.reparseToken, std::make_shared<ReparsingProgressCallbacks>(this));
        return;
    }
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::ServerProject::reparseEvent",
                           [&] { return core::String("Not reparsing project now: %1").arg(reason); });
}

namespace {

// Queues the release armed at the end of reparse number `reparse` behind the events that wait.
void postMemoryRelease(ProjectHost& host, ServerProject& server, uint64_t reparse) {
    host.postEvent([&server, reparse] {
        server.memoryReleaseEvent(reparse);
        return false;
    });
}

}  // namespace

void ServerProject::armMemoryRelease() {
    const uint64_t reparse = ++schedule.reparsesEnded;
    stopMemoryReleaseTimer();
    schedule.stopMemoryRelease =
        m_host.startTimer(m_tuning.memoryReleaseDelay, [this, reparse] { postMemoryRelease(m_host, *this, reparse); });
}

void ServerProject::stopMemoryReleaseTimer() {
    if (const auto stop = std::exchange(schedule.stopMemoryRelease, {})) stop();
}

void ServerProject::memoryReleaseEvent(uint64_t reparse) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::memoryReleaseEvent");
    // A later reparse has ended (its own release follows) or one is due (it will end): not settled.
    if (reparse != schedule.reparsesEnded || !schedule.parsed) return;
    // What waits for the main thread goes first; the release comes behind it.
    if (m_host.eventsWaiting()) {
        postMemoryRelease(m_host, *this, reparse);
        return;
    }
    schedule.stopMemoryRelease = {};
    // The free of the previous analysis first (as a rule it is long over): what it freed later
    // would stay with the allocator. Nothing is worth a release once the work is to stop.
    if (!waitForOldStateFree()) return;
    // The main thread's share first, so that the pool's last share finds its empty segments too;
    // then the pool threads hand their heaps over (the next parse's tasks take the segments up
    // again), and the main thread does not wait for them.
    {
        TimingScope scope(core::String("Freed memory released"), core::Log::ENGINE, core::Log::INFO,
                          core::SourceInfo(kSource, __LINE__, "compiler::ServerProject::memoryReleaseEvent"));
        support::releaseFreedMemory(support::ThreadHeap::Emptied);
    }
    m_host.releasePoolMemory();
    if (m_tuning.memoryReleased) m_tuning.memoryReleased();
}

bool ServerProject::ensureParsed() {
    // Nothing may be made from the analysis once the work is to stop, current or not: what a
    // caller would make of it (a workspace command's edits) would reach the editor after the
    // shutdown's answer.
    if (support::ThreadPoolManager::stopRequested()) return false;
    if (schedule.parsed) {
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::ensureParsed",
                          "No need to reparse, all is up-to-date");
        return true;
    }
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::ensureParsed", "Ensure parsed");
    reparseProjectNow();
    return schedule.parsed;
}

void ServerProject::changeProject(const std::function<bool()>& change) {
    std::lock_guard<std::mutex> projectLock(projectMutex);
    std::unique_lock<std::mutex> reportLock = reportStore.lock();
    if (change()) reparseProjectLater(1);
}

void ServerProject::whenParsed(support::JSON::Exchange& exchange, std::unique_ptr<MessageProcessor> processor) {
    if (support::ThreadPoolManager::stopRequested()) {
        exchange.setError(RequestFailed, core::String(WaitingRequests::shuttingDown));
        return;
    }
    if (schedule.parsed) {
        KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::ServerProject::whenParsed", [&] {
            return core::String("Processing request id=%1 \"%2\" now").arg(idToText(exchange.requestId())).arg(exchange.method());
        });
        processor->run(exchange);
        return;
    }
    // Nothing has asked for a reparse yet (no start file and no document opened or changed since
    // the start): the request would wait for ever, so it asks for one, which answers it from what
    // the server holds (at least the library). Asked before it is stored, so the drop that comes
    // with scheduling cannot answer it.
    if (schedule.reparseRequests == 0 && !schedule.reparseRequestPending) reparseProjectLater(0);
    m_waiting.add(exchange, std::move(processor));
}

void ServerProject::cancelWaitingRequest(const core::String& writtenId) { m_waiting.cancel(writtenId); }

void ServerProject::watchFilesInServer() { m_diskChecks.watchInServer(); }
void ServerProject::watchFilesUntilClientReports() { m_diskChecks.watchUntilClientReports(); }
void ServerProject::clientReportedFile(const std::string& path) { m_diskChecks.clientReported(path); }

}  // namespace compiler
