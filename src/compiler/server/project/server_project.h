// compiler::ServerProject: the project's side of the server (the facade of project_facade.h): the
// documents and their store, the settings that shape the project, the analysis and its reports,
// the reparse and its schedule, the requests that wait for it, and the document notifications
// made of them. Whoever runs it (the server, or a test) is its host (project_host.h): the project
// asks the host only for the main loop's events and timers, the progress of its reparses, the
// record of the texts read, the read ahead of the input and the release of the pool's memory. It
// sends through the record layer's output, and reads the session, the options' values and the pool
// it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/parse_cache.h"
#include "compiler/server/project_facade.h"
#include "compiler/server/project/disk_checks.h"
#include "compiler/server/project/document_notifications.h"
#include "compiler/server/project/project_host.h"
#include "compiler/server/project/waiting_requests.h"
#include "compiler/server/report_store.h"
#include "compiler/server/server_ids.h"
#include "core/owner_thread.h"
#include "core/string.h"
#include "core/var.h"
#include "kestro_program_options.h"

namespace support {
class ThreadPoolManager;
}  // namespace support

namespace support::JSON {
class Exchange;
}  // namespace support::JSON

namespace compiler {

class Session;
struct ProgressCallbacks;

// A new, empty analysis over the store's URI conversion.
std::shared_ptr<Analysis> newAnalysis(DocumentStore& documents);

class ServerProject final : public Project {
public:
    using Event = ProjectHost::Event;
    using ProgressCallbacks = compiler::ProgressCallbacks;
    // How long the server waits after the end of a reparse before it hands the memory that the
    // reparses freed back to the system (milliseconds): a series of edits with the requests that
    // follow each releases once, after the last, and the next reparse in such a series still finds
    // the freed memory at hand; well within five seconds of the last edit an idle server is back
    // to about the size of its analysis.
    static constexpr uint64_t memoryReleaseQuiet = 3000;
    // The quiet times and limits of the schedule (tests shorten them), with two hooks a test
    // waits on: the task that frees a previous analysis calls `oldStateFreed` once it has freed
    // it, and a release of the freed memory calls `memoryReleased` once it has run.
    struct Tuning {
        // The option "reparsing-cooldown": the quiet a change waits for before its reparse.
        uint64_t reparsingCooldown = 0;
        // The option "memory-budget" (MiB): the bound of the source a build analyses.
        uint32_t memoryBudget = ProgramOptions::kDefaultMemoryBudget;
        // The level of the option "diag-out-of-project-file" (AnalysisBuilder::Settings).
        int32_t outOfProjectFileLevel = 0;
        uint64_t memoryReleaseDelay = memoryReleaseQuiet;
        // The wait between two looks at the files no notification covers (disk_checks.h).
        uint64_t diskCheckDelay = DiskChecks::quiet;
        // The most folders the notification of changes watches (watchLimitVariable).
        size_t watchLimit = DiskChecks::watchLimitOfEnvironment();
        std::function<void()> oldStateFreed;
        std::function<void()> memoryReleased;
        // Given to each analysis for its preparations ahead of edits (Analysis::PreparationHold).
        std::function<void(const std::function<bool()>& untilAwaited)> preparationHold;
        // The pool the project's work runs on: the parse, the free of the previous analysis, the
        // preparations ahead of edits. The server gives its own while it runs, a test its own;
        // without one a reparse frees the previous analysis itself and then throws
        // std::runtime_error "No thread pool to parse files on".
        support::ThreadPoolManager* pool = nullptr;
    };

    // The host, the session and the main thread outlive the project; the project's main-thread
    // state is checked against `mainThread`. The project's report store is the installed
    // diagnostic collector for the project's life.
    ServerProject(ProjectHost& host, Session& session, core::OwnerThread& mainThread, Tuning tuning);
    ~ServerProject() override;
    ServerProject(const ServerProject&) = delete;
    ServerProject& operator=(const ServerProject&) = delete;

    // ---- workspace settings and project root ----
    // Applies the "kestro" settings section: "simulate" {"compiler", "platform"} and "root" (the
    // start file). When anything changed, asks the editor to refresh its semantic tokens and
    // schedules a reparse after one cooldown. A value that is not a map is ignored.
    void applySettings(const core::Var& settings) override;
    // Sets the start file from a URI or a path (relative to the workspace folder, else the working
    // directory, whatever start file came before); the project root becomes its directory. True
    // when the start file changed, and only then is the project file list emptied (the same file
    // keeps its project).
    bool setRoot(const std::string& text);
    // The workspace folder chosen by "initialize" (UTF-8 path text): the project root until the
    // first "root" setting. Touches neither the start file nor the file list.
    void setWorkspaceRoot(const core::String& root) override;
    // The project root directory's UTF-8 text (empty before any root), the base of relative
    // names. The start file (generic form, empty before the first "root") is the build's
    // (buildSettings).
    const std::string& projectRootText() const override { return project.rootText; }

    // ---- waiting requests ----
    // Runs the processor now when the project is parsed (the caller keeps both); otherwise the
    // exchange is moved into the waiting list with the processor, to run after the reparse. Once
    // the server is stopping its work (see reparseProjectNow) the request is answered -32803
    // "Shutting down" instead. Requests only.
    void whenParsed(support::JSON::Exchange& exchange, std::unique_ptr<MessageProcessor> processor) override;
    // Answers every waiting request whose id the client wrote as the JSON text `writtenId` -32800
    // "Cancelled by client"; others keep their places. An id that is not waiting changes nothing.
    void cancelWaitingRequest(const core::String& writtenId) override;

    // ---- reparse scheduling ----
    // Schedules a reparse after `cooldowns` times the option "reparsing-cooldown": clears the
    // parsed flag, drops the waiting requests and starts a timer task that posts the reparse
    // event. Main thread.
    void reparseProjectLater(uint64_t cooldowns);
    // Makes the analysis current at once (no cooldown, no progress request) unless it is; false
    // when the server is stopping its work (see reparseProjectNow) and the analysis is not current.
    bool ensureParsed() override;
    // Runs `change` under the project and report locks; schedules a reparse when it returns true.
    void changeProject(const std::function<bool()>& change) override;
    // The event that the end of a reparse arms (a timer posts it after memoryReleaseQuiet): once the
    // reparses have settled (no later one has ended or is due), the freed memory goes back to the
    // system: on the main thread here, after the events that wait, then on each pool thread as a
    // pool chore, the last of them with what all threads left empty. `reparse` is the count of
    // reparses ended when it was armed. Main thread.
    void memoryReleaseEvent(uint64_t reparse);
    // The client watches no files for the server (it declared no watcher, or refused the one the
    // server registered): from now on the server checks the stamps of the files it read from disk
    // (and whether those it could not read came back) itself, when the editor opens, closes or
    // saves a document and, while the server is idle, when the notification of their folders
    // reports a change (the files it does not cover a slice every DiskChecks::quiet), and schedules a
    // reparse when one changed. Main thread.
    void watchFilesInServer() override;
    // The same checks until the client's first report of a file in the project's folder (or of
    // one the store holds): then the client's watcher is trusted and the checks stop; a refusal
    // of the registration (watchFilesInServer) keeps them for good.
    void watchFilesUntilClientReports() override;
    void clientReportedFile(const std::string& path) override;
    // The notification of the files' changes ends (its thread and descriptors go): the server
    // stops. Main thread.
    void stopFileWatch() { m_diskChecks.end(); }

    // ---- project reparse (main thread) ----
    // Rebuilds the whole analysis: hands the previous one to a pool task that frees it beside the
    // rest, has the builder make the new one (the project from the start file and the open
    // documents outside it parsed on the pool, the object model, the indexed tokens, `___main()`
    // and the open documents resolved), publishes the documents' notifications, ends the progress
    // and runs the waiting requests. It arms the reader of the next message first: a "shutdown"
    // read meanwhile (or the end of the input) asks the pool's work to stop, and then the reparse
    // stops at the build's next check, publishes nothing, leaves the analysis not current and
    // answers the waiting requests -32803 "Shutting down"; once the work is to stop it does not
    // start.
    void reparseProjectNow();

    // The event a scheduled reparse posts when its timer ends: reparses now unless still cooling
    // down or waiting for a progress token.
    void reparseEvent();

    // ---- the schedule's state ----
    // Where the reparses stand: whether the analysis is current (set by the reparse at its start,
    // cleared when one is scheduled), when the scheduled reparse is due on the log clock
    // (milliseconds), whether its progress token is asked for (changes meanwhile wait for the
    // answer, or for the end of its wait) and which, and the reparses scheduled and ended (each end
    // arms a release of freed memory for its own count).
    struct ReparseState {
        bool parsed = false;
        double reparseDue = 0;
        bool reparseRequestPending = false;
        ProgressToken reparseToken;
        uint64_t reparseRequests = 0;
        uint64_t reparsesEnded = 0;
    };
    // What the schedule stands at, with the requests that wait and the server's own checks of the
    // disk (whether it checks, how many it armed, whether one sleeps). Main thread.
    struct Status : ReparseState {
        size_t waitingRequests = 0;
        bool checksDisk = false;
        uint64_t diskChecksArmed = 0;
        bool diskCheckSleeps = false;
    };
    Status status() const;
    // The quiet times and hooks, set before what they time. Main thread.
    Tuning& tuning() { return m_tuning; }
    // The analysis as it stands is current (or stale): for an analysis filled in place, as a test
    // or a tool fills one, without a reparse. Main thread.
    void markCurrent(bool current);
    // What a build of the analysis reads of the settings.
    AnalysisBuilder::Settings buildSettings() const;
    // Returns true once the free of the previous analysis is over, false once the pool's work is
    // to stop first (the free goes on without a waiter). Main thread.
    bool waitForOldStateFree();

    // ---- the analysis ----
    // The result of the last reparse (an empty one before the first). Main thread; a reparse
    // replaces it. Its lookups of tokens and editor links take a path (uriToPath of a URI).
    const std::shared_ptr<Analysis>& analysis() const { return m_analysis; }
    // The current analysis, every file resolved first when `resolution` asks for it.
    const Analysis& analysis(Resolution resolution) override;

    // The parses kept across reparses. Main thread, between reparses.
    const ParseCache& parseCache() const { return m_parseCache; }
    ParseCache& parseCache() { return m_parseCache; }

    // ---- compiler reports ----
    // The store of every compiler report, by document path. It is the installed diagnostic
    // collector while the server exists, so parse tasks on pool threads report straight into it.
    ReportStore& reports() { return reportStore; }
    const ReportStore& reports() const override { return reportStore; }

    // ---- documents ----
    // The path of a document URI, cached until the project root changes (the reference stays
    // valid until then; the root changes only on the main thread, while no other thread converts).
    // "file:" URIs lose scheme and authority and are percent-decoded; a text without a scheme is
    // a path, only made absolute; a text of another scheme names no file and is kept as it is.
    // Relative names are made absolute against the workspace root, else the working directory.
    // Any thread.
    const std::string& uriToPath(const std::string& uri);
    // The "file:" URI of a path by the record layer's rules: ":", "%", "#" and "?" are escaped,
    // everything else is written as it is, so uriToPath gives the path back. "stdlib.k" is the
    // standard library text beside the executable.
    static std::string pathToUri(const std::string& path);
    // The editor opened a document (under one more spelling of its URI, maybe) or changed it: the
    // text is stored (whole or by ranges, applied to the text of the spelling it comes under), with
    // the version the editor gave it, and the path counts as open; a text that differs from a
    // stored one makes the document unsaved. The document watches run once it is taken. An open
    // looks at the files on disk first when the server watches them itself.
    void openDocument(const std::string& uri, const std::string& text,
                      std::optional<int32_t> version = std::nullopt) override;
    void changeDocument(const std::string& uri, const std::vector<DocumentChange>& changes,
                        std::optional<int32_t> version = std::nullopt) override;
    // didClose: the closed spelling's diagnostics are cleared. While another spelling stays open,
    // its own text becomes the document's when the closed one had changed last; once none is, the
    // file on disk replaces the stored text (no entry stays when it cannot be read), and a reparse
    // is scheduled when the editor's text differed from it, else the file's own URI shows what the
    // analysis shows of a file that is not open. Then the files on disk are looked at when the
    // server watches them itself.
    void closeDocument(const std::string& uri) override;
    // didSave: the document's text is the file on disk again; the files on disk are looked at when
    // the server watches them itself.
    void documentSaved(const std::string& uri) override;
    // The document store (see document_store.h).
    DocumentStore& documents() override { return m_documents; }
private:
    // The tests see that a change holds the project lock (projectMutex); nothing else of the
    // project's own state is theirs.
    friend struct ServerTestAccess;

    struct ReparseObserver;
    // The end of the free of the previous analysis (a task that never runs ends it too).
    struct OldStateFree;
    struct ReparsingProgressCallbacks;
    // After a build: the cache keeps only the parses of the paths the new analysis holds; the
    // values it lets go of are freed on the pool, and `thenFreed` runs once they are (at once,
    // here, when there are none); `alsoDropped` (what the build left of the model before) goes
    // on the same task, first.
    void keepOnlyParsesHeld(support::ThreadPoolManager* threads, std::function<void()> thenFreed,
                            std::shared_ptr<void> alsoDropped = nullptr);
    // Runs `free` on a task of the pool, whose end the next reparse waits for as for the free of
    // the old analysis; a task dropped unrun frees what `free` holds where it is dropped.
    void freeOnPool(support::ThreadPoolManager* threads, std::function<void()> free);
    // At the end of a reparse: counts it and starts the timer of its memory release.
    void armMemoryRelease();
    // Stops the armed memory release's timer, if it still sleeps.
    void stopMemoryReleaseTimer();
    // What the documents show, sent to the editor: their diagnostics and highlighting.
    DocumentNotifications notifications();
    // Sets the project root (its native form and text); a different root empties the URI cache.
    void changeProjectRoot(std::string root);
    // The work of openDocument (`opening`) and of changeDocument.
    void takeDocumentText(const std::string& uri, const std::vector<DocumentChange>& changes,
                          std::optional<int32_t> version, bool opening);

    // The state of the reparse scheduling; main thread only.
    struct ReparseSchedule : ReparseState {
        // The free of the previous analysis, which runs beside the reparse that replaced it: the
        // next reparse and the release of freed memory wait for its end.
        std::shared_ptr<OldStateFree> oldStateFree;
        // What stops the armed timer of the release of freed memory.
        std::function<void()> stopMemoryRelease;
    };


    ProjectHost& m_host;
    // The host's main thread, whose state here is its only (the checks of the thread rules), and
    // the editor's session, which the project reads (the client's facts) and whose document
    // watches it runs.
    core::OwnerThread& mainThread;
    Session& m_session;
    // Project root (native form; the same bytes as its UTF-8 text here), start file and name.
    AnalysisBuilder::ProjectRoot project;
    // The workspace folder of "initialize" (UTF-8 text; empty: none), against which the "root"
    // setting resolves (main thread).
    std::string workspaceFolder;
    // The project lock: held by whoever changes the parsed project in place (the change analysis
    // while it edits the parsed tokens, a command's change) and by a reparse while it swaps the
    // analysis.
    std::mutex projectMutex;
    // The analysed project (see analysis.h): replaced whole at every reparse.
    std::shared_ptr<Analysis> m_analysis;
    // The parses kept across reparses (parse_cache.h): each reparse's build takes the values of
    // the files whose parse would read the same; after it only the new analysis's paths stay.
    ParseCache m_parseCache;
    ReparseSchedule schedule;
    Tuning m_tuning;
    // Requests that wait for the parsed project, in arrival order.
    WaitingRequests m_waiting;
    ReportStore reportStore;
    // The documents' texts, marks and URIs (its own lock).
    DocumentStore m_documents;
    // The server's own checks of the files on disk, declared last so that they go first: the
    // notification's thread, which posts to the host, ends before anything else of the project.
    DiskChecks m_diskChecks;
};

// Why the reparse event does not reparse now, with the schedule in `state` at `now` (the log clock,
// milliseconds) and the pool's work to stop or not: "Shutting down", "Still cooling down", "About
// to reparse" (its token is asked for) or "Already reparsed"; null when it reparses.
const char* reparseRefusal(const ServerProject::ReparseState& state, double now, bool stopping);

}  // namespace compiler
