// compiler::ServerProject: the project reparse. The previous analysis goes to a pool task that frees it;
// the builder then makes the new one (the files parsed in parallel from the start file and the
// open documents outside the project, then the object model, the position tables, the root scope,
// the declaration links and the resolution of the open documents), while the reparse has its host
// record the texts read, tells the editor the file list and reports the progress between its steps; every
// document's notifications, the end of the progress and the waiting requests follow, then the
// preparation of the open documents' tables for edits on the pool.
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/thread/exceptions.hpp>

#include "compiler/server/analysis/analysis.h"
#include "compiler/compiler_errors.h"
#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/messaging.h"
#include "compiler/server/analysis/parallel_parts.h"
#include "compiler/server/project/server_project.h"
#include "compiler/server/session.h"
#include "compiler/server/provider/context.h"
#include "support/json/messages.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/timing_scope.h"
#include "compiler/token.h"
#include "compiler/token_arena.h"
#include "compiler/type_library/type_library.h"
#include "core/log_source.h"
#include "support/json/lsp_core.h"
#include "support/memory_release.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kFunction = "compiler::ServerProject::reparseProjectNow";
// How often a wait for the free of an old analysis looks whether the work is to stop.
constexpr std::chrono::milliseconds kStopRecheck(20);

TimingScope timing(const char* name, uint64_t line, const char* function = kFunction) {
    return TimingScope(core::String(name), core::Log::ENGINE, core::Log::INFO, core::SourceInfo(kSource, line, function));
}

// Freeing the previous analysis (token trees, object model, code-model nodes, link tables) takes
// long, so a pool task drops the server's last reference to it while the new one is parsed. The
// parse takes the old trees' chunks as the free stores them (TokenArena::ChunkReuse): while the
// task's ChunkSupply is open, an arena that finds no chunk of its size waits for the free to store
// one (beyond a small share of the heap) instead of taking fresh pages, so the process holds both
// parses' tokens only within that share, and the parse does not fault the new ones in page by
// page. What holds tokens beside the trees (the reports, the bodies, the library's old maps, then
// the analysis's model and links) goes first, so that the trees, each after its file's position
// tables, are their tokens' last owners when their turn comes. Whatever else still holds the old
// analysis (a provider's token, a request that runs over it) keeps it alive: shared ownership
// decides when it goes, and the supply closes at the end of the task all the same.
// Everything else the old analysis held (its trees' lists and roles, its position tables, its
// bodies and links) lies in the pages of the threads that made it, and the allocator gives a
// freed block back only to the thread that made it, keeping its freed pages committed for the
// next allocations there: the threads that parse, index and resolve beside the free or after it
// take fresh pages meanwhile, and back-to-back reparses would pile up what each free left in
// pages that no thread reuses. So once the free is over, every pool thread hands its heap over
// between its tasks, as the release of freed memory does: its freed pages go back to the system
// and its segments serve whichever thread needs room next.
//
// The parse's values may go elsewhere: a file's value that the parse cache held beside the old
// analysis goes when its new parse takes the entry out or the build keeps other paths only, and
// when the old analysis was let go of before, that free is the last. So the hand-over waits for
// both, the free of the old analysis and the build's own (PoolHandOver), whichever ends last: a
// block freed after it would stay in the pages of the thread that made it until the timed release.
struct PoolHandOver {
    explicit PoolHandOver(support::ThreadPoolManager* threads) : pool(threads) {}
    // One of the frees is over: the old analysis's, the build's, and the early free of the model
    // before when the build makes a new one.
    void arrive() {
        if (pending.fetch_sub(1, std::memory_order_acq_rel) != 1 || !pool) return;
        try {
            support::releasePoolMemory(*pool, false);
        } catch (const std::exception& error) {
            core::logMessage(core::Log::ENGINE, core::Log::ERROR,
                             core::SourceInfo(kSource, __LINE__, "compiler::ServerProject::reparseProjectNow::Old"),
                             core::SourceInfo(), core::String(error.what()), false);
        }
    }

    support::ThreadPoolManager* const pool;
    std::atomic<int> pending{2};
};

// The build's side of the hand-over, on the main thread: handed on to the free of the values the
// build let go of, which arrives once they are freed (a task dropped unrun at the pool's end
// arrives never); a reparse that ends before arrives as it goes, unless the work is to stop.
struct BuildHandOver {
    std::shared_ptr<PoolHandOver> handOver;
    ~BuildHandOver() {
        if (handOver && !support::ThreadPoolManager::stopRequested()) handOver->arrive();
    }
};

struct FreeTask final : support::ThreadPoolManager::BaseTask {
    FreeTask(support::ThreadPoolManager* threads, std::shared_ptr<PoolHandOver> handOver)
        : BaseTask(false), handOver(std::move(handOver)), pool(threads) {
        if (this->handOver) supply.emplace();
    }

    void operator()() override {
        freeAll();
        // The old trees are gone, or live on elsewhere: an arena that still waits takes the heap's.
        supply.reset();
        if (const auto taken = std::exchange(handOver, nullptr)) taken->arrive();
        freed.set_value();
    }

    void freeAll() {
        try {
            auto scope = timing("Memory freed", __LINE__, "compiler::ServerProject::reparseProjectNow::Old");
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::reparseProjectNow::Old", "Freeing memory...");
            reports.clear();
            // The method bodies, which the library's reset would have freed, and its old maps, in
            // parts; then the analysis, which frees its own in parts.
            library.bodies.push_back(std::move(library.maps));
            runInParts(pool, library.bodies, kFreeingParts, [](std::vector<std::shared_ptr<void>>&) {});
            analysis.reset();
            if (afterFree) afterFree();
        } catch (const std::exception& error) {
            // Freeing is housekeeping: a failure here must neither end the process nor count as a
            // failed parse of the reparse that is running.
            logFailure(error.what());
        } catch (...) {
            logFailure("Unknown exception while freeing memory");
        }
    }
    // The pool's shutdown asked for it, which is no fault: not an error, whose record would also
    // read the stack's symbols from the debug information while the shutdown waits.
    void onThreadInterrupted(const boost::thread_interrupted&) override {
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::reparseProjectNow::Old::onThreadInterrupted",
                          "Thread interrupted");
    }
    void onException(const std::exception& exception) override { logFailure(exception.what()); }

    static void logFailure(const std::string& text) {
        core::logMessage(core::Log::ENGINE, core::Log::ERROR,
                         core::SourceInfo(kSource, __LINE__, "compiler::ServerProject::reparseProjectNow::Old"),
                         core::SourceInfo(), core::String(text), false);
    }

    // Declared first, so that a task dropped unrun frees what it holds, then closes the supply,
    // and only then tells the waiter.
    std::promise<void> freed;
    // Open from the hand-over to the end of the free, when the old analysis has trees.
    std::optional<TokenArena::ChunkSupply> supply;
    std::function<void()> afterFree;
    // Set when the old analysis has trees: the pool's heaps are handed over after the free.
    std::shared_ptr<PoolHandOver> handOver;
    std::shared_ptr<Analysis> analysis;
    type_library::TypeLibraryImpl::ProjectRemains library;
    ReportStore::Reports reports;
    // The pool the task runs on, whose threads share the free and hand their heaps over (null: the
    // task never runs, and what it holds goes with it).
    support::ThreadPoolManager* const pool;
};

}  // namespace

struct ServerProject::OldStateFree {
    std::future<void> over;
    // The ends of the tasks that free what the build let go of: the model before, as soon as the
    // build knows it makes a new one, and the parses the cache no longer keeps.
    std::vector<std::future<void>> dropped = {};
};

// What the reparse does between the steps of its build: the texts read for it go to the record in
// one piece, the editor gets the project's file list (not Visual Studio Code) and the documents'
// notifications without diagnostics once the files are parsed, and the progress follows the model.
struct ServerProject::ReparseObserver final : AnalysisBuilder::Observer {
    ReparseObserver(ServerProject& owner, PathList previous, std::optional<TokenArena::ChunkReuse>& reuse)
        : server(owner),
          previousFileList(std::move(previous)),
          chunkReuse(reuse),
          readsBefore(server.m_documents.diskReadCount()) {}

    void filesRead() override {
        // The parse is over: the old trees' chunks that no new arena took go back to the heap.
        chunkReuse.reset();
        // The texts read for this reparse (the files read for the first time, and those read
        // again since they changed).
        server.m_host.recordTextsRead(server.m_documents, readsBefore);
    }

    void filesParsed(const AnalysisBuilder::FileMap& parsed, const AnalysisBuilder::FileMap& outside) override {
        const Analysis& analysis = *server.m_analysis;
        if (server.m_session.clientFacts().clientIsVisualStudioCode == 0) sendFileList(analysis.projectFileList());
        const size_t failedCount = analysis.failedFileCount();
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, kFunction, [&] {
            return core::String("Files in project: %1, out of project: %2, failed parsing: %3")
                .arg(static_cast<unsigned long>(parsed.size() - outside.size()))
                .arg(static_cast<unsigned long>(outside.size()))
                .arg(static_cast<unsigned long>(failedCount));
        });
        server.notifications().all(false);
    }

    void progress(const char* message, uint32_t percentage) override {
        server.m_host.progress().reportProgress(server.schedule.reparseToken, core::String(message), percentage, false);
    }

    void sendFileList(const PathList& projectFileList) const {
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, kFunction, "Updating project file list...");
        if (previousFileList == projectFileList) {
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, kFunction, "Project file list did not change");
            return;
        }
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, kFunction, "Project file list changed");
        support::JSON::LSP::FilelistChangedParams params;
        params.rootUri = core::String(pathToUri(server.project.startFile));
        for (const std::string_view path : projectFileList)
            params.filelist.push_back(core::String(pathToUri(std::string(path))));
        support::JSON::send(messages::filelistChanged(params));
    }

    ServerProject& server;
    // The project file list of the previous analysis, to tell whether the client's changed.
    const PathList previousFileList;
    // Open from the hand-over of the old analysis to the end of the parse.
    std::optional<TokenArena::ChunkReuse>& chunkReuse;
    // The number of texts read from disk before the parse.
    const uint64_t readsBefore;
};

namespace {

// The files the budget left out of an analysis, for the reports of the files analysed: each named
// by its path under the project's root, or in full outside it, with the names they may declare.
ReportStore::LeftOut leftOutOf(const Analysis& analysis, const std::string& root, uint32_t memoryBudget) {
    ReportStore::LeftOut leftOut;
    leftOut.memoryMiB = memoryBudget;
    leftOut.declared = analysis.leftOutNames();
    for (const std::string& path : analysis.leftOutByBudget()) {
        leftOut.paths.insert(path);
        const std::filesystem::path relative = std::filesystem::path(path).lexically_relative(root);
        const bool inside = !relative.empty() && *relative.begin() != "..";
        leftOut.names.push_back(inside ? relative.generic_string() : path);
    }
    return leftOut;
}

}  // namespace

AnalysisBuilder::Settings ServerProject::buildSettings() const {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::buildSettings");
    AnalysisBuilder::Settings settings;
    settings.project = project;
    settings.keepCarriageReturns = m_session.clientFacts().clientIsVisualStudioCode != 0;
    const uint32_t memoryBudget = m_tuning.memoryBudget;
    settings.budget = AnalysisBuilder::Settings::Budget{SourceBudget::sourceBytesFor(memoryBudget), memoryBudget};
    settings.outOfProjectFileLevel = m_tuning.outOfProjectFileLevel;
    return settings;
}

void ServerProject::reparseProjectNow() {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::reparseProjectNow");
    // Nothing will read an analysis once the server is to stop, and no request waits for one.
    if (support::ThreadPoolManager::stopRequested()) {
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, kFunction, "Not parsing project: shutting down");
        m_waiting.refuseAll();
        return;
    }
    // The next messages are read meanwhile, so that a shutdown stops this reparse, even behind
    // other requests: it may take minutes for a large document, and the editor waits for the
    // shutdown's answer. Whatever started it (a message, a timer, the end of a wait for a
    // progress token), messages read before may still wait for their dispatch: a reader is
    // armed all the same.
    m_host.readAhead(true);
    const std::unique_ptr<ProjectHost, void (*)(ProjectHost*)> readAheadEnds(&m_host,
                                                                             [](ProjectHost* host) { host->readAhead(false); });
    auto whole = timing("Project reparsed", __LINE__);
    // A shutdown came (or the input ended): the analysis stays unfinished and unpublished, and
    // nothing is answered from it.
    const auto stopped = [&] {
        whole.setSilent(true);
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, kFunction, "Parsing project stopped: shutting down");
        schedule.parsed = false;
        m_host.progress().endProgress(schedule.reparseToken, core::String());
        m_waiting.refuseAll();
    };
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, kFunction, "Parsing project...");
    schedule.parsed = true;
    // The release armed by the previous reparse's end would come too early; this one arms its own,
    // and the next check of the files on disk: this one reads what changed.
    stopMemoryReleaseTimer();
    // The build's side of the pool's hand-over after the free of the old analysis.
    BuildHandOver buildHandOver;
    m_diskChecks.stop();
    // Lowers the pool's limit to max-parallel-jobs and scopes the pool's failures to this reparse.
    support::ThreadPoolManager* const threads = m_tuning.pool;
    support::ThreadPoolManager::ParallelJobsScope parallelJobs(threads);
    m_host.progress().beginProgress(schedule.reparseToken, core::String("Parsing project"), core::String("Reading files"), 5, false);

    // The project file list of the previous analysis, to tell whether the client's changed.
    PathList previousFileList;
    // The old trees' chunks wait for the new parse's arenas, from their free to the parse's end.
    std::optional<TokenArena::ChunkReuse> chunkReuse(std::in_place);
    // The model of the analysis that goes, which the build carries over when no declaration
    // changed; a build that makes a new one frees it at once (freeOnPool), and what a carry
    // lets go of is freed with the parses the build drops.
    std::optional<Analysis::ModelKeep> kept;
    {
        auto scope = timing("Old state cleared", __LINE__);
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, kFunction, "Clearing old state...");
        // What the pool prepares ahead of edits in the analysis that goes is not needed.
        m_analysis->stopPreparingAhead();
        // The free of the analysis before is over by now as a rule; were it not, a third one
        // would be held beside this parse. A reparse that comes right after another (the disk
        // check that the end of one arms) may wait for it, until the work is to stop.
        if (!waitForOldStateFree()) {
            scope.setSilent(true);
            stopped();
            return;
        }
        const bool withTrees = !m_analysis->parsedFiles().empty() || m_analysis->failedFileCount() != 0;
        if (withTrees) buildHandOver.handOver = std::make_shared<PoolHandOver>(threads);
        auto old = std::make_shared<FreeTask>(threads, buildHandOver.handOver);
        {
            std::lock_guard<std::mutex> project(projectMutex);
            old->reports = reportStore.takeAll();
            kept = m_analysis->takeModelKeep();
            type_library::TypeLibraryImpl::processLibrary().reset(&old->library);
            if (kept) {
                kept->libraryMaps = std::move(old->library.maps);
                kept->libraryEngineState = std::move(old->library.engineState);
                kept->libraryBuiltNames = old->library.builtNames;
            }
            previousFileList.swap(m_analysis->projectFileList());
            old->analysis = std::exchange(m_analysis, newAnalysis(m_documents));
            // The new analysis files its results into the old one's maps of the files.
            m_analysis->adoptFileMaps(old->analysis->takeFileMaps());
            old->afterFree = m_tuning.oldStateFreed;
        }
        if (threads) {
            schedule.oldStateFree = std::make_shared<OldStateFree>(OldStateFree{old->freed.get_future()});
            // The parse starts at once, beside the free. A task that never runs (the pool shut
            // down or made no thread) is dropped there with its promise unset, which ends a wait
            // for it too.
            threads->enqueue(old);
        }
        // The pool holds the task now; without a pool the old analysis goes here, before the parse.
        old.reset();
    }

    ReparseObserver observer(*this, std::move(previousFileList), chunkReuse);
    // The files this build cannot read mark themselves again; the others are no longer the project's concern.
    m_documents.forgetUnreadFiles();
    // So do the names its includes reach through links.
    m_documents.forgetLinkedNames();
    if (!threads) throw std::runtime_error("No thread pool to parse files on");
    try {
        AnalysisBuilder::build({.settings = buildSettings(),
                                .documents = m_documents,
                                .target = *m_analysis,
                                .pool = *threads,
                                .openPaths = m_documents.openPaths(),
                                .cache = &m_parseCache,
                                .kept = kept ? &*kept : nullptr,
                                .freeOnPool =
                                    [this, threads, handOver = buildHandOver.handOver](std::shared_ptr<void> dropped) {
                                        // One more free that the pool's hand-over waits for.
                                        if (handOver) handOver->pending.fetch_add(1, std::memory_order_acq_rel);
                                        freeOnPool(threads, [dropped = std::make_shared<std::shared_ptr<void>>(
                                                                 std::move(dropped)),
                                                             handOver] {
                                            dropped->reset();
                                            if (handOver) handOver->arrive();
                                        });
                                    }},
                               observer);
    } catch (const ParseStopped&) {
        stopped();
        return;
    }
    // After the editor has what the analysis found (or a failure to tell it): the cache's walk
    // over every path.
    const auto keepParsesHeld = [&] {
        keepOnlyParsesHeld(
            threads,
            [handOver = std::exchange(buildHandOver.handOver, nullptr)] {
                if (handOver) handOver->arrive();
            },
            kept ? std::make_shared<Analysis::ModelKeep>(std::move(*kept)) : nullptr);
    };
    try {
        reportStore.setLeftOut(leftOutOf(*m_analysis, project.root, m_tuning.memoryBudget));
        notifications().all(true);
        m_host.progress().endProgress(schedule.reparseToken, core::String("Project parsed"));
    } catch (...) {
        keepParsesHeld();
        throw;
    }
    keepParsesHeld();
    m_waiting.runAll();
    // The open documents' tables are prepared for edits on the pool from now on, so that the
    // first keystroke finds them ready.
    m_analysis->setPreparationHold(m_tuning.preparationHold);
    m_analysis->prepareForEditsAhead(threads, m_documents.openPaths());
    // The new analysis is complete: what the allocators keep of the old one goes back to the
    // system once no later reparse comes (and its free is over).
    armMemoryRelease();
    // What the store holds of the disk changed with the build: the watches follow it.
    m_diskChecks.followBuild();
    m_diskChecks.arm();
}

void ServerProject::keepOnlyParsesHeld(support::ThreadPoolManager* threads, std::function<void()> thenFreed,
                                       std::shared_ptr<void> alsoDropped) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::keepOnlyParsesHeld");
    // The analysis's paths, which stay in its maps while the cache looks them up in parts.
    Analysis& analysis = *m_analysis;
    std::vector<const std::string*> held;
    held.reserve(analysis.parsedFiles().size() + analysis.failedFiles().size());
    for (const auto& [path, tree] : analysis.parsedFiles()) held.push_back(&path);
    for (const auto& [path, tree] : analysis.failedFiles()) held.push_back(&path);
    auto dropped = std::make_shared<std::vector<ParseCache::Value>>(m_parseCache.retainHeld(held, threads));
    if (dropped->empty() && !alsoDropped) {
        thenFreed();
        return;
    }
    // Freed on the pool, as the old analysis is (what the build left of the model before goes
    // first): the main thread frees no tree; `thenFreed` runs there after. Without a thread for
    // the task (its onFinished runs here), what it held goes here and `thenFreed` does not run.
    freeOnPool(threads, [dropped, alsoDropped = std::make_shared<std::shared_ptr<void>>(std::move(alsoDropped)),
                         thenFreed = std::move(thenFreed)] {
        alsoDropped->reset();
        dropped->clear();
        thenFreed();
    });
}

void ServerProject::freeOnPool(support::ThreadPoolManager* threads, std::function<void()> free) {
    // The next reparse waits for its end as for the free of the old analysis.
    auto over = std::make_shared<std::promise<void>>();
    if (schedule.oldStateFree) schedule.oldStateFree->dropped.push_back(over->get_future());
    try {
        threads->enqueue(std::make_shared<support::ThreadPoolManager::SimpleTask>(
            [free = std::move(free), over] {
                free();
                over->set_value();
            },
            nullptr, false));
    } catch (const std::exception&) {
    }
}

bool ServerProject::waitForOldStateFree() {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::waitForOldStateFree");
    if (!schedule.oldStateFree) return true;
    // The free does not look at the stop (it ends with the process or the pool); its waiter does.
    std::vector<std::future<void>*> frees{&schedule.oldStateFree->over};
    for (std::future<void>& dropped : schedule.oldStateFree->dropped) frees.push_back(&dropped);
    for (std::future<void>* free : frees) {
        if (!free->valid()) continue;
        while (free->wait_for(kStopRecheck) != std::future_status::ready) {
            if (support::ThreadPoolManager::stopRequested()) return false;
        }
    }
    return true;
}

}  // namespace compiler
