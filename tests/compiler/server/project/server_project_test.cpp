// The project's side made on a host of the test's own, without a server: what it asks of its host
// (events, timers, the progress, the record of the texts read, the read ahead, the release of the
// pool's memory) is what this host records, and the timers run when the test says so.
#include "compiler/server/project/server_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "common/temp_dir.h"
#include "compiler/object_model/include_table.h"
#include "compiler/object_model/object_model.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/parse_cache.h"
#include "compiler/server/analysis/parsed_file.h"
#include "compiler/compile_profiles.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/provider_test_support.h"
#include "compiler/server/session.h"
#include "support/json/messages.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::ProgressToken;
using compiler::ServerProject;

// A client without work-done progress: every request for a token fails at once, as the server's
// own progress fails it; the notifications are counted.
class RefusingProgress final : public compiler::provider::Progress {
public:
    bool requestProgress(const ProgressToken&, std::shared_ptr<ProgressCallbacks> callbacks, compiler::RequestId*,
                         uint64_t) override {
        ++requests;
        callbacks->requestFailed();
        return false;
    }
    void progressAnswered(const compiler::RequestId&, bool) override {}
    bool beginProgress(const ProgressToken&, const core::String&, const core::String&, uint32_t, bool) override {
        ++begins;
        return false;
    }
    bool reportProgress(const ProgressToken&, const core::String& message, uint32_t, bool) override {
        reports.push_back(message.toStdString());
        return false;
    }
    bool endProgress(const ProgressToken&, const core::String& message) override {
        ends.push_back(message.toStdString());
        return false;
    }
    void progressCancelled(const ProgressToken&) override {}
    void resetProgressToken(ProgressToken& token) const override { token = int32_t(0); }

    int requests = 0, begins = 0;
    std::vector<std::string> reports, ends;
};

// The host: a queue of events the test runs, timers the test fires, and what the project asked.
class TestHost final : public compiler::ProjectHost, public support::JSON::MessageOutput {
public:
    struct Timer {
        uint64_t milliseconds = 0;
        std::function<void()> due;
        bool stopped = false;
    };

    TestHost() : m_previous(support::JSON::setMessageOutput(this)) {}
    ~TestHost() override { support::JSON::resetMessageOutput(this, m_previous); }

    void postEvent(Event event) override { events.push_back(std::move(event)); }
    bool eventsWaiting() override { return !events.empty(); }
    std::function<void()> startTimer(uint64_t milliseconds, std::function<void()> due) override {
        if (!loop) return {};
        timers.push_back(std::make_shared<Timer>(Timer{milliseconds, std::move(due)}));
        return [timer = timers.back()] { timer->stopped = true; };
    }
    bool runsLoop() const override { return loop; }
    compiler::provider::Progress& progress() override { return m_progress; }
    void recordTextsRead(compiler::DocumentStore& documents, uint64_t since) override {
        documents.forEachTextReadSince(since, [&](const std::string& path, const std::string&) { recorded.push_back(path); });
    }
    void readAhead(bool on) override { readAheads += on ? 1 : -1; }
    void releasePoolMemory() override { ++releases; }

    void send(const core::String& text) override { sent.push_back(text.toStdString()); }
    void registerServerRequest(const compiler::RequestId&, std::shared_ptr<support::JSON::ReplyHandler>,
                               support::JSON::ReplyExpected) override {}

    // Runs the events posted so far, as the loop runs a batch.
    void runEvents() {
        std::vector<Event> batch;
        batch.swap(events);
        for (Event& event : batch) event();
    }
    // Fires the timers that sleep and were not stopped: the sleep of each is over.
    void fireTimers() {
        std::vector<std::shared_ptr<Timer>> due;
        due.swap(timers);
        for (const std::shared_ptr<Timer>& timer : due)
            if (!timer->stopped) timer->due();
    }
    size_t sentWith(const std::string& part) const {
        return size_t(std::count_if(sent.begin(), sent.end(), [&](const std::string& text) {
            return text.find(part) != std::string::npos;
        }));
    }

    bool loop = true;
    std::vector<Event> events;
    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::string> recorded, sent;
    int readAheads = 0, releases = 0;
    RefusingProgress m_progress;

private:
    support::JSON::MessageOutput* m_previous;
};

class ProjectOnATestHost : public ::testing::Test {
protected:
    ProjectOnATestHost()
        : folder("kestro_host"),
          session(compiler::SemanticLegend()),
          project(host, session, mainThread, tuning(threads)) {}

    static ServerProject::Tuning tuning(support::ThreadPoolManager& pool) {
        ServerProject::Tuning tuning;
        tuning.pool = &pool;
        tuning.reparsingCooldown = 40;
        tuning.memoryReleaseDelay = 7;
        tuning.watchLimit = 0;
        return tuning;
    }

    support::ThreadPoolManager threads;  // the parse tasks and the free of the old analysis
    testing_support::TempDir folder;
    TestHost host;
    core::OwnerThread mainThread;
    compiler::Session session;
    ServerProject project;
};

TEST_F(ProjectOnATestHost, ReparsesItsStartFileAndTellsItsHost) {
    folder.write("lib.k", "int32 y = 2\n");
    folder.write("main.k", "#include \"lib.k\"\nint32 x = y\n");
    ASSERT_TRUE(project.setRoot(folder.file("main.k")));
    project.reparseProjectNow();

    EXPECT_TRUE(project.status().parsed);
    const compiler::PathList& files = project.analysis()->projectFileList();
    EXPECT_EQ(files.count(folder.file("main.k")), 1u);
    EXPECT_EQ(files.count(folder.file("lib.k")), 1u);
    // The input is read on for the reparse's length only.
    EXPECT_EQ(host.readAheads, 0);
    // Both texts went to the record, once each.
    std::vector<std::string> recorded = host.recorded;
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(recorded, (std::vector<std::string>{folder.file("lib.k"), folder.file("main.k")}));
    // The progress began, reported its steps and ended parsed.
    EXPECT_EQ(host.m_progress.begins, 1);
    EXPECT_FALSE(host.m_progress.reports.empty());
    EXPECT_EQ(host.m_progress.ends, std::vector<std::string>{"Project parsed"});
    // The editor is told the project's file list through the record layer's output.
    EXPECT_EQ(host.sentWith("workspace/filelistChanged"), 1u);
    // The end of the reparse arms the release of freed memory.
    ASSERT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.timers.front()->milliseconds, 7u);
}

// A change schedules a reparse after its cooldown: the host's timer posts the event, the event asks
// for a token (refused here), and the reparse runs; once the events have settled the freed memory
// goes back, on the main thread and then through the host's pool.
TEST_F(ProjectOnATestHost, AScheduledReparseRunsThroughTheHostsTimersAndEvents) {
    folder.write("main.k", "int32 x = 1\n");
    project.setRoot(folder.file("main.k"));
    int released = 0;
    project.tuning().memoryReleased = [&] { ++released; };

    // No cooldown: the event the timer posts finds the reparse due whatever the clock says.
    project.tuning().reparsingCooldown = 0;
    project.reparseProjectLater(1);
    EXPECT_FALSE(project.status().parsed);
    EXPECT_EQ(project.status().reparseRequests, 1u);
    ASSERT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.timers.front()->milliseconds, 1u);  // the cooldown, and the millisecond past it
    EXPECT_TRUE(host.events.empty());

    host.fireTimers();
    ASSERT_EQ(host.events.size(), 1u);
    host.runEvents();
    EXPECT_TRUE(project.status().parsed);
    EXPECT_EQ(host.m_progress.requests, 1);
    EXPECT_EQ(project.status().reparsesEnded, 1u);

    // The release: its timer posts it, and with no event waiting it runs.
    host.fireTimers();
    ASSERT_EQ(host.events.size(), 1u);
    host.runEvents();
    EXPECT_EQ(host.releases, 1);
    EXPECT_EQ(released, 1);
}

// A host that runs no loop is given no timer: a scheduled reparse then waits for ensureParsed.
TEST_F(ProjectOnATestHost, WithoutTheHostsLoopOnlyEnsureParsedReparses) {
    host.loop = false;
    folder.write("main.k", "int32 x = 1\n");
    project.setRoot(folder.file("main.k"));
    project.reparseProjectLater(0);
    EXPECT_TRUE(host.timers.empty());
    EXPECT_TRUE(host.events.empty());
    EXPECT_FALSE(project.status().parsed);
    EXPECT_TRUE(project.ensureParsed());
    EXPECT_TRUE(project.status().parsed);
    EXPECT_EQ(host.m_progress.requests, 0);  // at once: no token asked for
}

// Once the work is to stop nothing may be made from the analysis, current as it is: what a
// caller would make of it would reach the editor after the shutdown's answer.
TEST_F(ProjectOnATestHost, EnsureParsedIsFalseOnceTheWorkIsToStop) {
    folder.write("main.k", "int32 x = 1\n");
    ASSERT_TRUE(project.setRoot(folder.file("main.k")));
    ASSERT_TRUE(project.ensureParsed());
    threads.requestStop();
    EXPECT_FALSE(project.ensureParsed());
    EXPECT_TRUE(project.status().parsed);
}

// With no folder watched (the limit 0), the idle project looks at the files it read in turn: a
// timer of the host takes a slice, its look runs where the timer runs, and a file that changed has
// a reparse scheduled; a file that did not change schedules none.
TEST_F(ProjectOnATestHost, FilesNoWatchCoversAreLookedAtInTurnOnTheHostsTimer) {
    folder.write("lib.k", "int32 y = 2\n");
    folder.write("main.k", "#include \"lib.k\"\nint32 x = y\n");
    project.setRoot(folder.file("main.k"));
    project.tuning().diskCheckDelay = 5;
    project.reparseProjectNow();
    host.timers.clear();  // the release of freed memory

    project.watchFilesInServer();
    EXPECT_TRUE(project.status().checksDisk);
    ASSERT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.timers.front()->milliseconds, 5u);
    EXPECT_TRUE(project.status().diskCheckSleeps);

    // Nothing changed: the look finds nothing and the next one is armed.
    const uint64_t scheduled = project.status().reparseRequests;
    host.fireTimers();
    ASSERT_EQ(host.events.size(), 1u);
    host.runEvents();
    EXPECT_EQ(project.status().reparseRequests, scheduled);
    ASSERT_EQ(host.timers.size(), 1u);

    // The library changes (a later time, which a write close to the first may not get).
    const auto modified = std::filesystem::last_write_time(folder.file("lib.k"));
    folder.write("lib.k", "int64 y = 2\n");
    std::filesystem::last_write_time(folder.file("lib.k"), modified + std::chrono::seconds(1));
    host.fireTimers();
    ASSERT_EQ(host.events.size(), 1u);
    host.runEvents();
    EXPECT_EQ(project.status().reparseRequests, scheduled + 1);
    EXPECT_FALSE(project.status().parsed);
    // A reparse is due: the checks wait for its end.
    EXPECT_FALSE(project.status().diskCheckSleeps);
}

// A project given a pool of the test's own, with no process pool at all: the reparse parses on it,
// frees the previous analysis on its threads and prepares the open document ahead of edits there,
// and the build takes the memory budget the project was given (one too small for any source
// leaves the start file out). No process pool is needed, and none appears.
class ProjectOnItsOwnPool : public ::testing::Test {
protected:
    ProjectOnItsOwnPool()
        : own(support::ThreadPoolManager::Scope::Owner),
          folder("kestro_own_pool"),
          session(compiler::SemanticLegend()),
          project(host, session, mainThread, tuning()) {}
    // The free of the last analysis writes into the fixture (oldStateFreed): it is over before the
    // fixture goes.
    ~ProjectOnItsOwnPool() override { project.waitForOldStateFree(); }

    ServerProject::Tuning tuning() {
        ServerProject::Tuning tuning;
        tuning.pool = &own;
        tuning.watchLimit = 0;
        tuning.oldStateFreed = [this] { noteThread(freedOn); };
        tuning.preparationHold = [this](const std::function<bool()>&) { noteThread(preparedOn); };
        return tuning;
    }
    void noteThread(std::set<std::thread::id>& threads) {
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
    }
    // The threads of the given pool's workers, each as it runs a function handed to it.
    std::set<std::thread::id> ownThreads() {
        std::set<std::thread::id> threads;
        std::promise<void> over;
        own.runOnEachWorker([&] { noteThread(threads); }, [&] { over.set_value(); });
        over.get_future().wait();
        std::lock_guard<std::mutex> lock(mutex);
        return threads;
    }

    support::ThreadPoolManager own;
    testing_support::TempDir folder;
    TestHost host;
    core::OwnerThread mainThread;
    compiler::Session session;
    std::mutex mutex;
    std::set<std::thread::id> freedOn, preparedOn;
    ServerProject project;
};

TEST_F(ProjectOnItsOwnPool, ReparsesFreesAndPreparesOnTheGivenPool) {
    ASSERT_EQ(support::ThreadPoolManager::instance(), nullptr);
    const std::string text = "int32 x = 1\n";
    folder.write("main.k", text);
    ASSERT_TRUE(project.setRoot(folder.file("main.k")));
    project.openDocument(ServerProject::pathToUri(folder.file("main.k")), text);
    // The second reparse frees an analysis that holds the first one's tree.
    for (int reparse = 0; reparse < 2; ++reparse) {
        project.reparseProjectNow();
        ASSERT_TRUE(project.status().parsed);
        ASSERT_TRUE(project.waitForOldStateFree());
    }
    project.analysis()->awaitPreparationsAhead();
    EXPECT_EQ(project.analysis()->projectFileList(), compiler::PathList{folder.file("main.k")});
    EXPECT_TRUE(project.analysis()->leftOutByBudget().empty());

    const std::set<std::thread::id> threads = ownThreads();
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    std::lock_guard<std::mutex> lock(mutex);
    // Each reparse freed the analysis before it (the first one's was empty).
    ASSERT_FALSE(freedOn.empty());
    for (const std::thread::id& thread : freedOn) EXPECT_EQ(threads.count(thread), 1u);
    ASSERT_FALSE(preparedOn.empty());
    for (const std::thread::id& thread : preparedOn) EXPECT_EQ(threads.count(thread), 1u);
    EXPECT_EQ(support::ThreadPoolManager::instance(), nullptr);
}

TEST_F(ProjectOnItsOwnPool, TheBuildTakesTheBudgetTheProjectIsGiven) {
    folder.write("main.k", "int32 x = 1\n");
    ASSERT_TRUE(project.setRoot(folder.file("main.k")));
    project.tuning().memoryBudget = 1;
    project.reparseProjectNow();
    ASSERT_TRUE(project.status().parsed);
    EXPECT_EQ(project.analysis()->leftOutByBudget(), std::vector<std::string>{folder.file("main.k")});
    EXPECT_EQ(support::ThreadPoolManager::instance(), nullptr);
}

// ---- the parses kept across reparses ----

// The reports a project holds, by path (the paths' order in the store is the order their parses
// ended), each path's in the order they were filed: what each document's publication carries.
using ReportsByPath = std::map<std::string, std::vector<std::string>>;
ReportsByPath reportsOf(const ServerProject& project) {
    ReportsByPath all;
    project.reports().forEachReport({}, [&](const std::string& path, const compiler::Report& report) {
        all[path].push_back(std::to_string(report.location.line) + ":" + std::to_string(report.location.column) + " " +
                            std::to_string(report.level) + " " + report.message.toStdString());
    });
    return all;
}

// A second project on the same folder, made when the test's own project has done its work (the
// store of the one made last is the installed collector), reparsed once: what `show` tells of a
// fresh server.
template <class Show>
auto freshly(support::ThreadPoolManager& threads, const std::string& startFile,
             const std::vector<std::pair<std::string, std::string>>& open, const Show& show) {
    TestHost host;
    core::OwnerThread mainThread;
    compiler::Session session(compiler::SemanticLegend{});
    ServerProject::Tuning tuning;
    tuning.pool = &threads;
    tuning.watchLimit = 0;
    ServerProject fresh(host, session, mainThread, tuning);
    fresh.setRoot(startFile);
    for (const auto& [path, text] : open) fresh.openDocument(ServerProject::pathToUri(path), text);
    fresh.reparseProjectNow();
    EXPECT_TRUE(fresh.waitForOldStateFree());
    return show(fresh);
}

ReportsByPath freshReports(support::ThreadPoolManager& threads, const std::string& startFile,
                           const std::vector<std::pair<std::string, std::string>>& open = {}) {
    return freshly(threads, startFile, open, reportsOf);
}

class KeptParsesOfAProject : public ProjectOnATestHost {
protected:
    void writeProject() {
        folder.write("main.k", "#include \"a.k\"\n#include \"b.k\"\nint32 x = y + z\nmethod f() returns int32\n"
                               "    return x + missing\nend\n");
        folder.write("a.k", "int32 y = 2\ndefine baseobj Ball\n    int32 size = 1\nend\nBall ball\n");
        folder.write("b.k", "int32 z = 3\nint32 w = (\n");
        ASSERT_TRUE(project.setRoot(folder.file("main.k")));
    }
    void reparse() {
        project.reparseProjectNow();
        ASSERT_TRUE(project.status().parsed);
        ASSERT_TRUE(project.waitForOldStateFree());
    }
    const compiler::ParsedFile* valueOf(const compiler::Analysis& analysis, const char* name) {
        return analysis.parsedFile(folder.file(name)).get();
    }
    compiler::ParseCache::Counts since(const compiler::ParseCache::Counts& before) const {
        const compiler::ParseCache::Counts now = project.parseCache().counts();
        return {now.hits - before.hits, now.misses - before.misses};
    }
};

// A reparse after a change of one file parses that file alone; the old and the new analysis share
// the other files' values, and the reports are a fresh server's.
TEST_F(KeptParsesOfAProject, AReparseAfterAOneFileChangeParsesThatFileAlone) {
    writeProject();
    reparse();
    EXPECT_EQ(project.parseCache().counts().misses, 3u);
    // What the analysis holds before (the new one takes its maps over).
    const std::shared_ptr<const compiler::ParsedFile> mainBefore = project.analysis()->parsedFile(folder.file("main.k"));
    const std::shared_ptr<const compiler::ParsedFile> aBefore = project.analysis()->parsedFile(folder.file("a.k"));
    const std::shared_ptr<compiler::Token> bBefore = project.analysis()->findFile(folder.file("b.k"));
    ASSERT_TRUE(mainBefore && aBefore && bBefore);

    const std::string changed = "int32 y = 2\ndefine baseobj Ball\n    int32 size = 1\nend\nBall ball\nint32 v = y\n";
    project.openDocument(ServerProject::pathToUri(folder.file("a.k")), changed);
    const compiler::ParseCache::Counts counts = project.parseCache().counts();
    reparse();
    EXPECT_EQ(since(counts).misses, 1u);
    EXPECT_EQ(since(counts).hits, 2u);
    const compiler::Analysis& after = *project.analysis();
    EXPECT_EQ(valueOf(after, "main.k"), mainBefore.get());
    EXPECT_EQ(after.findFile(folder.file("b.k")), bBefore);
    EXPECT_NE(valueOf(after, "a.k"), aBefore.get());
    // One value per path the new analysis holds.
    EXPECT_EQ(project.parseCache().size(), 3u);

    const ReportsByPath reports = reportsOf(project);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports, freshReports(threads, folder.file("main.k"), {{folder.file("a.k"), changed}}));
}

// The settings' "simulate" platform is read by the parse: every file is parsed again.
TEST_F(KeptParsesOfAProject, ASettingTheParseReadsParsesEveryFileAgain) {
    writeProject();
    folder.write("b.k", "int32 z = 3\n#if #osx\nQ q\n#else\nR r\n#end\n");
    reparse();
    const compiler::ParseCache::Counts counts = project.parseCache().counts();
    // The platform is the process's: the default row comes back whatever the test finds.
    const std::unique_ptr<const char, void (*)(const char*)> restore("",
                                                                     [](const char*) { compiler::selectPlatform(""); });
    project.applySettings(testing_support::json(R"({"simulate": {"platform": "osx"}})"));
    reparse();
    EXPECT_EQ(since(counts).misses, 3u);
    EXPECT_EQ(since(counts).hits, 0u);
    const ReportsByPath reports = reportsOf(project);
    EXPECT_EQ(reports, freshReports(threads, folder.file("main.k")));
    EXPECT_NE(reports.count(folder.file("b.k")), 0u);
}

// A name respelt in place and back again: the edit takes the file's value out of the cache first
// (it is the analysis's own then), so the reparse after the undo parses the file afresh rather than
// taking a value the edits changed, and shows what a fresh server shows.
TEST_F(KeptParsesOfAProject, AnEditInPlaceMakesTheValuePrivateAndAnUndoParsesAfresh) {
    writeProject();
    const std::string uri = ServerProject::pathToUri(folder.file("a.k"));
    const std::string text = "int32 y = 2\ndefine baseobj Ball\n    int32 size = 1\nend\nBall ball\n";
    project.openDocument(uri, text);
    reparse();
    // The value is watched, not held: a holder of it would share it.
    const std::weak_ptr<const compiler::ParsedFile> watched = project.analysis()->parsedFile(folder.file("a.k"));
    const compiler::ParsedFile* const value = watched.lock().get();
    ASSERT_TRUE(value);
    EXPECT_EQ(project.parseCache().size(), 3u);
    const uint64_t moved = project.analysis()->placesMoved();
    // "size" becomes "sizes", then "size" again: both taken in place.
    ServerProject::DocumentChange respell{.ranged = true, .startLine = 2, .startCharacter = 14, .endLine = 2,
                                          .endCharacter = 14, .text = "s"};
    project.changeDocument(uri, {respell}, 2);
    EXPECT_EQ(project.analysis()->placesMoved(), moved + 1);
    EXPECT_TRUE(value->edited());
    EXPECT_EQ(project.parseCache().size(), 2u);
    ServerProject::DocumentChange undo{.ranged = true, .startLine = 2, .startCharacter = 14, .endLine = 2,
                                       .endCharacter = 15, .text = ""};
    project.changeDocument(uri, {undo}, 3);
    EXPECT_EQ(project.analysis()->placesMoved(), moved + 2);

    const compiler::ParseCache::Counts counts = project.parseCache().counts();
    reparse();
    EXPECT_EQ(since(counts).misses, 1u);
    EXPECT_EQ(since(counts).hits, 2u);
    // The edited value went with its reparse (the new analysis took the maps over, and the parse
    // let go of it): the file's value is another one.
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(project.analysis()->parsedFile(folder.file("a.k"))->edited());
    EXPECT_EQ(reportsOf(project), freshReports(threads, folder.file("main.k"), {{folder.file("a.k"), text}}));
}

// While the previous analysis still holds the document's value (here the test holds it, as the
// free on the pool would), an edit is declined and waits for the reparse.
TEST_F(KeptParsesOfAProject, AnEditOfAValueAnotherAnalysisSharesIsDeclined) {
    writeProject();
    const std::string uri = ServerProject::pathToUri(folder.file("a.k"));
    project.openDocument(uri, "int32 y = 2\ndefine baseobj Ball\n    int32 size = 1\nend\nBall ball\n");
    reparse();
    reparse();
    const std::shared_ptr<const compiler::ParsedFile> shared = project.analysis()->parsedFile(folder.file("a.k"));
    const uint64_t moved = project.analysis()->placesMoved();
    project.changeDocument(uri, {ServerProject::DocumentChange{.ranged = true, .startLine = 2, .startCharacter = 14,
                                                               .endLine = 2, .endCharacter = 14, .text = "s"}},
                           2);
    EXPECT_EQ(project.analysis()->placesMoved(), moved);
    EXPECT_FALSE(shared->edited());
    EXPECT_FALSE(project.analysis()->followsText(folder.file("a.k")));
    EXPECT_FALSE(project.status().parsed);
}

}  // namespace

namespace {

// The files an analysis holds, of those of `paths`: each complete tree with whether the value
// the tables answer from is its own, each failed one, the listed ones; and the reports.
std::string filesOf(const ServerProject& project, const std::vector<std::string>& paths) {
    compiler::Analysis& analysis = *project.analysis();
    std::string all;
    for (const std::string& path : paths) {
        const auto tree = analysis.parsedFiles().find(path);
        const std::shared_ptr<const compiler::ParsedFile> value = analysis.parsedFile(path);
        if (tree != analysis.parsedFiles().end())
            all += "parsed " + path + (tree->second && value && value->tree() == tree->second ? "" : " (not its value)") + "\n";
        else if (value)
            all += "a value without a tree " + path + "\n";
        if (analysis.failedFiles().count(path) != 0) all += "failed " + path + "\n";
        if (analysis.projectFileList().count(path) != 0) all += "listed " + path + "\n";
    }
    // Where each directive of the files leads, and the table's size: it holds nothing beside them.
    if (const std::shared_ptr<const compiler::IncludeTable>& table = analysis.includes()) {
        size_t followed = 0;
        for (const auto& [path, tree] : analysis.parsedFiles()) {
            if (!tree) continue;
            for (const compiler::TokenPtr& child : tree->children) {
                const std::string* included = child ? compiler::includedPath(*table, *child) : nullptr;
                if (!included) continue;
                all += path + " includes " + *included + "\n";
                ++followed;
            }
        }
        all += "directives followed " + std::to_string(table->size()) + (followed == table->size() ? "" : " (others)") + "\n";
    }
    for (const auto& [path, reports] : reportsOf(project)) {
        for (const std::string& report : reports) all += path + " " + report + "\n";
    }
    return all;
}

// A file of the test's folder as a step has it: its text, or a link to the folder after "@link:".
void putOnDisk(const testing_support::TempDir& folder, const std::string& name, const std::string& text) {
    static const std::string link = "@link:";
    std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
    if (text.rfind(link, 0) != 0) return folder.write(name, text);
    std::filesystem::remove(folder.file(name));
    std::filesystem::create_directory_symlink(folder.file(text.substr(link.size())), folder.file(name));
}

// The new analysis takes the old one's maps of the files over: whatever files come, go, fail or
// leave the project between two reparses, or wherever a directive's name leads now, it holds what
// a fresh server's holds.
TEST_F(KeptParsesOfAProject, TheFilesTakenOverAreAFreshServersAfterEachChange) {
    struct Step {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        // An open document outside the project or in it, with its text.
        std::vector<std::pair<const char*, const char*>> open;
    };
    // A partial tree is kept of a file whose expressions nest too deep; none of one that stops at
    // an #error.
    const std::string tooDeep = "int32 y = 1\nq = " + std::string(300, '(') + "\n";
    const Step steps[] = {
        {"a first build",
         {{"main.k", "#include \"a.k\"\n#include \"b.k\"\n"}, {"a.k", "int32 y = 2\n"}, {"b.k", "int32 w = 1\n/* open\n"}},
         {}},
        {"a file no longer included", {{"main.k", "#include \"a.k\"\n"}}, {}},
        {"a file that came before the others", {{"main.k", "#include \"0.k\"\n#include \"a.k\"\n"}, {"0.k", "int32 z = 1\n"}}, {}},
        {"the failed file back and mended", {{"main.k", "#include \"a.k\"\n#include \"b.k\"\n"}, {"b.k", "int32 w = 1\n"}}, {}},
        {"a file failing with a partial tree", {{"a.k", tooDeep.c_str()}}, {}},
        {"a file after the start file", {{"main.k", "#include \"a.k\"\n#include \"b.k\"\n#include \"x.k\"\n"}, {"x.k", "int32 v = 1\n"}}, {}},
        {"the file after the start file failing", {{"x.k", "int32 v = 1\n#error \"stop\"\n"}}, {}},
        {"the file after the start file no longer included", {{"main.k", "#include \"a.k\"\n#include \"b.k\"\n"}}, {}},
        {"an open document outside", {{"d.k", "int32 d = 1\n"}}, {{"d.k", "int32 d = 2\n"}}},
        {"the open document included", {{"main.k", "#include \"a.k\"\n#include \"d.k\"\n"}}, {{"d.k", "int32 d = 3\n"}}},
        {"the open document outside again", {{"main.k", "#include \"b.k\"\n"}}, {{"d.k", "int32 d = 4\n"}}},
        {"a file reached through a folder link",
         {{"main.k", "#include \"b.k\"\n#include \"sub/s.k\"\n"}, {"one/s.k", "int32 s = 1\n"},
          {"two/s.k", "#include \"b.k\"\nint32 s = 2\n"}, {"sub", "@link:one"}},
         {}},
        {"a body changed beside the same directives", {{"one/s.k", "int32 s = 3\n"}}, {}},
        {"the folder link led elsewhere", {{"sub", "@link:two"}}, {}},
        {"a file changed beside the directives of another", {{"b.k", "int32 w = 2\n"}}, {}},
    };
    std::vector<std::string> paths;
    for (const char* name : {"main.k", "0.k", "a.k", "b.k", "d.k", "x.k", "one/s.k", "two/s.k"})
        paths.push_back(folder.file(name));
    // Each step's files on disk, open documents and what the long-lived project held after it.
    struct Seen {
        std::map<std::string, std::string> disk;
        std::map<std::string, std::string> open;
        std::string files;
    };
    std::vector<Seen> seen;
    std::map<std::string, std::string> disk, open;
    int32_t version = 1;
    for (const Step& step : steps) {
        for (const auto& [name, text] : step.files) {
            putOnDisk(folder, name, text);
            disk[name] = text;
        }
        for (const auto& [name, text] : step.open) {
            const std::string uri = ServerProject::pathToUri(folder.file(name));
            if (open.count(folder.file(name)) != 0) {
                project.changeDocument(uri, {ServerProject::DocumentChange{.text = text}}, ++version);
            } else {
                project.openDocument(uri, text);
            }
            open[folder.file(name)] = text;
        }
        for (const auto& [name, text] : step.files) project.clientReportedFile(folder.file(name));
        if (seen.empty()) {
            ASSERT_TRUE(project.setRoot(folder.file("main.k")));
        }
        reparse();
        seen.push_back({disk, open, filesOf(project, paths)});
        EXPECT_NE(seen.back().files.find("parsed " + paths[0]), std::string::npos) << step.name;
    }
    // The steps make what they say: files that fail, with and without a partial tree.
    const auto holds = [&seen](size_t at, const std::string& line) { return seen[at].files.find(line + "\n") != std::string::npos; };
    EXPECT_FALSE(holds(1, "parsed " + paths[3]));
    EXPECT_TRUE(holds(3, "parsed " + paths[3]));
    EXPECT_TRUE(holds(4, "failed " + paths[2]));
    EXPECT_TRUE(holds(5, "parsed " + paths[5]));
    EXPECT_NE(seen[6].files.find(paths[5] + " 2:1 5 Custom script error"), std::string::npos);
    EXPECT_FALSE(holds(7, "parsed " + paths[5]) || holds(7, "failed " + paths[5]) || holds(7, "listed " + paths[5]));
    EXPECT_TRUE(holds(8, "parsed " + paths[4]));
    EXPECT_FALSE(holds(8, "listed " + paths[4]));
    EXPECT_TRUE(holds(9, "listed " + paths[4]));
    EXPECT_TRUE(holds(11, paths[0] + " includes " + paths[6]));
    EXPECT_TRUE(holds(12, paths[0] + " includes " + paths[6]));
    EXPECT_TRUE(holds(13, paths[0] + " includes " + paths[7]));
    EXPECT_TRUE(holds(13, paths[7] + " includes " + paths[3]));
    EXPECT_TRUE(holds(14, paths[7] + " includes " + paths[3]));
    // The fresh servers come after: every server of the process builds into the one registry, so
    // none may build between two reparses of the long-lived one.
    for (size_t at = 0; at < seen.size(); ++at) {
        for (const auto& [name, text] : disk) {
            const auto now = seen[at].disk.find(name);
            if (now != seen[at].disk.end()) {
                putOnDisk(folder, name, now->second);
            } else {
                std::filesystem::remove(folder.file(name));
            }
        }
        const std::vector<std::pair<std::string, std::string>> opened(seen[at].open.begin(), seen[at].open.end());
        EXPECT_EQ(seen[at].files, freshly(threads, folder.file("main.k"), opened,
                                          [&paths](const ServerProject& fresh) { return filesOf(fresh, paths); }))
            << steps[at].name;
    }
}

}  // namespace
