// compiler::Server: the language server. It connects to the editor (standard streams or a TCP
// client connection), reads framed JSON-RPC messages on a pool thread, dispatches them on the
// main thread through the registry of providers by server state, writes whole messages from any
// thread, records the conversation on request, and keeps the work-done progress tokens.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <list>
#include <map>
#include <set>
#include <string>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/event_queue.h"
#include "compiler/server/message_channel.h"
#include "compiler/server/progress_tokens.h"
#include "compiler/server/report_store.h"
#include "compiler/server/server_context.h"
#include "compiler/server/server_ids.h"
#include "compiler/server/session.h"
#include "core/owner_thread.h"
#include "core/string.h"
#include "core/var.h"

namespace support {
class ThreadPoolManager;
namespace JSON {
class Exchange;
namespace LSP {
struct FormattingOptions;
}  // namespace LSP
}  // namespace JSON
}  // namespace support

namespace type_library {
class TypeLibraryImpl;
}

namespace compiler {

namespace server {
class Connection;
}  // namespace server

class Token;
class Analysis;
class ObjectModel;

namespace provider {
class MessageProcessor;
class Provider;
class Messaging;
class Window_WorkDoneProgress_Create;
}  // namespace provider

class Server {
public:
    // One unit of work for the main thread; returns true to end the event loop.
    using Event = EventQueue::Event;
    using ReplyExpected = support::JSON::ReplyExpected;

    // Server states, how a request for a progress token ended, how long it waits for the answer:
    // the providers' vocabulary (provider/context.h).
    using State = provider::Context::State;
    using enum provider::Context::State;
    using ProgressCallbacks = compiler::ProgressCallbacks;
    static constexpr uint64_t progressAnswerWait = provider::Progress::progressAnswerWait;  // milliseconds
    // How long the server waits after the end of a reparse before it hands the memory that the
    // reparses freed back to the system (milliseconds): a series of edits with the requests that
    // follow each releases once, after the last, and the next reparse in such a series still finds
    // the freed memory at hand; well within five seconds of the last edit an idle server is back
    // to about the size of its analysis.
    static constexpr uint64_t memoryReleaseQuiet = 3000;
    // How long an idle server waits between two checks of the files it read from disk, when it
    // watches them itself for a client that watches none (milliseconds): with the cooldown of the
    // reparse, a checkout shows within about two seconds. One stat per file: 2,000 files take a few
    // milliseconds of a pool thread.
    static constexpr uint64_t diskCheckQuiet = 1000;

    // One state's methods: those that move the server to another state (provider may be empty),
    // the others, and the error that answers a request for any method in neither map.
    struct StateRecord {
        struct Transition {
            std::shared_ptr<provider::Provider> provider;
            uint32_t nextState = 0;
        };
        std::unordered_map<core::String, Transition, StringHash> stateChanging;
        std::unordered_map<core::String, std::shared_ptr<provider::Provider>, StringHash> others;
        int32_t defaultErrorCode = 0;
        core::String defaultErrorMessage;
    };
    using Registry = std::unordered_map<uint32_t, StateRecord>;

    struct ServerRequest {
        std::shared_ptr<support::JSON::ReplyHandler> handler;
        ReplyExpected mode = ReplyExpected::Once;
    };

    // One change of a document's text (provider/context.h).
    using DocumentChange = Project::DocumentChange;

    // Throws std::runtime_error "Multiple instances of a singleton created" when a server exists.
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The one server, null before construction and after destruction.
    static Server* instance();

    // Waits until the background task of the constructor has rendered the standard library and
    // written "stdlib.k" beside the executable (or logged why not). Main thread.
    void waitForStandardLibraryFile();

    // Ends the process with the run's result once the loop is over, without stopping the pool:
    // what still runs (the free of an old analysis) and what the server holds go with the process.
    using ProcessEnd = void (*)(int32_t result);
    // Start-up, event loop and shutdown; 0, or 1 after a failure. Main thread only, once. With
    // `endProcess`, the end of the loop ends the process there (once "stdlib.k" is written);
    // without it, the pool's tasks are stopped and waited for and run returns.
    int32_t run(ProcessEnd endProcess = nullptr);
    // Appends an event to the queue and wakes the loop. Any thread.
    void postEvent(Event event);

    // ---- message stream ----
    // Connects to the editor: the TCP client connection of `lsp-redirect`, else the standard
    // streams. False when the TCP connection failed.
    bool selectStream();
    // Switches the standard streams to binary mode (a failure is CRITICAL).
    void setupStdioStream();
    // Uses the given streams for reading and writing (the standard streams, the TCP stream, or
    // any pair a host of the server provides) and marks the stream as selected.
    void connectStreams(std::istream* input, std::ostream* output);
    // Reads one framed message and posts it as an event, and goes on reading while a reparse
    // holds the main thread (readingAhead). Runs as a pool task.
    void input();
    // Records and writes one whole message. Any thread; messages never interleave.
    void send(const core::String& text);
    // Forwards one log record to the editor while the server runs (state 2). Any thread.
    void logToClient(int32_t level, const core::String& line);

    // ---- recording ----
    // Opens the record file of the option `record`; true when recording is off or ready.
    bool setupRecording();
    // Writes one record line under the channel's lock when recording is on.
    void recordLine(const core::String& line);

    // ---- dispatch ----
    // Dispatches one parsed message (null after unreadable JSON), read from the JSON text `text`,
    // which gives the ids of its answers as the client wrote them. True when the loop must end.
    // `lastOfItsReader`: the reader that read it has ended, so the next read may be armed.
    bool process(const core::Var& message, const core::String& text = core::String(), bool lastOfItsReader = true);
    // Remembers the reply handler of a request the server sent. An id already registered keeps
    // its entry.
    void registerServerRequest(const RequestId& id, std::shared_ptr<support::JSON::ReplyHandler> handler,
                               ReplyExpected mode);

    // ---- work-done progress ----
    // Asks the client for the token (its create request's id in `requestId` when given); false
    // when requestFailed ran instead. An answer that has not come after `answerWait` milliseconds
    // ends the request with requestUnanswered.
    bool requestProgress(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks,
                         RequestId* requestId = nullptr, uint64_t answerWait = progressAnswerWait);
    void progressAnswered(const RequestId& requestId, bool accepted);
    // Stops waiting for the answer to a create request: its callbacks' requestUnanswered runs, and
    // a later answer finds nothing. No effect for a request that is no longer awaited.
    void progressUnanswered(const RequestId& requestId);
    bool beginProgress(const ProgressToken& token, const core::String& title, const core::String& message,
                       uint32_t percentage, bool cancellable);
    bool reportProgress(const ProgressToken& token, const core::String& message, uint32_t percentage,
                        bool cancellable);
    bool endProgress(const ProgressToken& token, const core::String& message);
    void progressCancelled(const ProgressToken& token);
    static void resetProgressToken(ProgressToken& token);

    // ---- workspace settings and project root ----
    // Applies the "kestro" settings section: "simulate" {"compiler", "platform"} and "root" (the
    // start file). When anything changed, asks the editor to refresh its semantic tokens and
    // schedules a reparse after one cooldown. A value that is not a map is ignored.
    void applySettings(const core::Var& settings);
    // Select the compiler / platform row of the compile-time constants; log the name; true when
    // the selection changed.
    bool setCompiler(const std::string& name);
    bool setPlatform(const std::string& name);
    // Sets the start file from a URI or a path (relative to the workspace folder, else the working
    // directory, whatever start file came before); the project root becomes its directory. True
    // when the start file changed, and only then is the project file list emptied (the same file
    // keeps its project).
    bool setRoot(const std::string& text);
    // The workspace folder chosen by "initialize" (UTF-8 path text): the project root until the
    // first "root" setting. Touches neither the start file nor the file list.
    void setWorkspaceRoot(const core::String& root);
    // The project root directory's UTF-8 text (empty before any root), the base of relative
    // names; the start file (generic form, empty before the first "root").
    const std::string& projectRootText() const { return project.rootText; }
    const std::string& startFile() const { return project.startFile; }

    // ---- waiting requests ----
    // Runs the processor now when the project is parsed (the caller keeps both); otherwise the
    // exchange is moved into the waiting list with the processor, to run after the reparse. Once
    // the server is stopping its work (see reparseProjectNow) the request is answered -32803
    // "Shutting down" instead. Requests only.
    void whenParsed(support::JSON::Exchange& exchange, std::unique_ptr<provider::MessageProcessor> processor);
    // Runs the waiting requests in arrival order, each answered before the next runs. Called at
    // the end of a reparse.
    void processWaitingQueue();
    // Answers every waiting request -32801 "Content modified, project reparsing needed" without
    // running it. Called when a new reparse is scheduled.
    void dropWaitingQueue();
    // Answers every waiting request -32803 "Shutting down" without running it: the reparse they
    // wait for was stopped.
    void refuseWaitingQueue();
    // Answers every waiting request whose id the client wrote as the JSON text `writtenId` -32800
    // "Cancelled by client"; others keep their places. An id that is not waiting changes nothing.
    void cancelWaitingRequest(const core::String& writtenId);

    // ---- reparse scheduling ----
    // Schedules a reparse after `cooldowns` times the option "reparsing-cooldown": clears the
    // parsed flag, drops the waiting requests and starts a timer task that posts the reparse
    // event. Main thread.
    void reparseProjectLater(uint64_t cooldowns);
    // Makes the analysis current at once (no cooldown, no progress request) unless it is; false
    // when the server is stopping its work (see reparseProjectNow) and the analysis is not current.
    bool ensureParsed();
    // Runs `change` under the project and report locks; schedules a reparse when it returns true.
    void changeProject(const std::function<bool()>& change);
    // The event that the end of a reparse arms (a timer posts it after memoryReleaseQuiet): once the
    // reparses have settled (no later one has ended or is due), the freed memory goes back to the
    // system: on the main thread here, after the events that wait, then on each pool thread as a
    // pool chore, the last of them with what all threads left empty. `reparse` is the count of
    // reparses ended when it was armed. Main thread.
    void memoryReleaseEvent(uint64_t reparse);
    // The client watches no files for the server (it declared no watcher, or refused the one the
    // server registered): from now on the server checks the stamps of the files it read from disk
    // (and whether those it could not read came back) itself, when the editor opens, closes or
    // saves a document and every diskCheckQuiet while the server is idle, and schedules a reparse
    // when one changed. Main thread.
    void watchFilesInServer();
    // The event that an idle check of the files posts once it has looked (`changed`: whether a
    // file differed); `check` numbers the check armed. A check that was stopped or replaced, or
    // one that finds a reparse due, does nothing; otherwise the files that changed are read again
    // by a reparse, or the next check is armed. Main thread.
    void diskCheckEvent(uint64_t check, bool changed);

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

private:
    struct ReparseObserver;
    // The end of the free of the previous analysis (a task that never runs ends it too).
    struct OldStateFree;
    // Returns once the free of the previous analysis is over. Main thread.
    void waitForOldStateFree();
    // What a build of the analysis reads of the settings.
    AnalysisBuilder::Settings buildSettings() const;
    // A new, empty analysis over the server's URI conversion.
    std::shared_ptr<Analysis> makeAnalysis();
public:
    // The event a scheduled reparse posts when its timer ends: reparses now unless still cooling
    // down or waiting for a progress token.
    void reparseEvent();

    // ---- the analysis ----
    // The result of the last reparse (an empty one before the first). Main thread; a reparse
    // replaces it. Its lookups of tokens and editor links take a path (uriToPath of a URI).
    const std::shared_ptr<Analysis>& analysis() const { return m_analysis; }

    // ---- code resolution (forwards to the analysis) ----
    // Resolves the method bodies of one file not yet resolved, then collects its editor links.
    void resolveOne(const std::string& path);
    // Resolves every file not yet resolved, once per reparse (references and highlights need
    // every link).
    void resolvePassive();

    // ---- compiler reports ----
    // The store of every compiler report, by document path. It is the installed diagnostic
    // collector while the server exists, so parse tasks on pool threads report straight into it.
    ReportStore& reports() { return reportStore; }
    const ReportStore& reports() const { return reportStore; }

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
    void openDocument(const std::string& uri, const std::string& text, std::optional<int32_t> version = std::nullopt);
    void changeDocument(const std::string& uri, const std::vector<DocumentChange>& changes,
                        std::optional<int32_t> version = std::nullopt);
    // didClose: the closed spelling's diagnostics are cleared. While another spelling stays open,
    // its own text becomes the document's when the closed one had changed last; once none is, the
    // file on disk replaces the stored text (no entry stays when it cannot be read), and a reparse
    // is scheduled when the editor's text differed from it, else the file's own URI shows what the
    // analysis shows of a file that is not open. Then the files on disk are looked at when the
    // server watches them itself.
    void closeDocument(const std::string& uri);
    // didSave: the document's text is the file on disk again; the files on disk are looked at when
    // the server watches them itself.
    void documentSaved(const std::string& uri);
    // The document store (see document_store.h).
    DocumentStore& documents() { return m_documents; }
    // Posts `event` once `milliseconds` have passed (see startTimer).
    std::function<void()> postLater(uint64_t milliseconds, Event event);
    // The file token of a document of the last parse (the complete tree, else the partial one of a
    // failed parse), or empty.
    std::shared_ptr<Token> findFile(const std::string& uri);
    // ---- document notifications ----
    // Publishes the reports of one path whose level is at least `minimumLevel` (an empty list
    // for a path without reports); of a path that is not open, none that its method bodies'
    // resolution made (what a fresh analysis shows of a file nothing opened).
    void sendDocumentDiagnostics(const std::string& path, int32_t minimumLevel);
    // Sends the semantic highlighting of one document (no lines when it is not parsed).
    void sendSemanticHighlighting(const std::string& path);
    // The notifications of one open document: its diagnostics (when asked for) and, when the
    // client enabled it, its semantic highlighting.
    void sendDocumentNotifications(const std::string& path, bool withDiagnostics);
    // The notifications of every open document and, with diagnostics, the errors (level 5 only)
    // of every other file that has an entry in the report store.
    void sendAllDocumentsNotifications(bool withDiagnostics);
    // The diagnostic that a publication carries for a report: its range spans the token at the
    // report's position. Quick fixes get exactly what the editor was sent. Main thread.
    support::JSON::LSP::Diagnostic toDiagnostic(const Report& report);

    // ---- the editor's session (session.h) ----
    // The client's facts, the legend, the formatting options, the document watches, the progress
    // tokens and the provider that asks the user. Main thread, but for the progress tokens.
    Session& session() { return m_session; }
    const Session& session() const { return m_session; }

private:
    struct ReparsingProgressCallbacks;
    // Asks for the reparse's token; the reparse runs once the client answers or the wait for the
    // answer (progressAnswerWait) is over.
    void requestProgressTokenForReparsing();
    // At the end of a reparse: counts it and starts the timer of its memory release.
    void armMemoryRelease();
    // Stops the armed memory release's timer, if it still sleeps.
    void stopMemoryReleaseTimer();
    // When the server checks the files on disk: while it is idle (the analysis current, no
    // reparse due or waiting for its token), a timer checks them on the pool after
    // diskCheckDelay, unless one sleeps already; stopped when a reparse is scheduled or starts.
    void armDiskCheck();
    void stopDiskCheck();
    // The check of the files on disk at an open, close or save of a document: at once, on the
    // main thread, unless a reparse is due (it reads what changed anyway).
    void checkDiskFiles();
    // An empty "textDocument/publishDiagnostics" under `uri`: the editor's document of that URI
    // shows no diagnostics any more.
    void publishNoDiagnostics(const std::string& uri);
    // Takes a create request out of the awaited ones (logging that it is no longer awaited) and
    // returns its callbacks; empty when it was not awaited.
    std::shared_ptr<ProgressCallbacks> stopAwaitingProgress(const RequestId& requestId);
    // Sets the project root (its native form and text); a different root empties the URI cache.
    void changeProjectRoot(std::string root);
    // Runs `due` on a pool thread once `milliseconds` have passed; a timer still sleeping when the
    // pool shuts down, or when the function returned is called, ends without running it. Only
    // with the running server's pool (else nothing runs, and the function returned is empty).
    std::function<void()> startTimer(uint64_t milliseconds, std::function<void()> due);
    // The work of openDocument (`opening`) and of changeDocument.
    void takeDocumentText(const std::string& uri, const std::vector<DocumentChange>& changes,
                          std::optional<int32_t> version, bool opening);
    void buildRegistry();
    void installStandardLibrary();
    // Arms the reader of the next message unless one is armed or its message is not dispatched
    // yet (readerArmed): at most one message is read ahead of the dispatch.
    void submitInput();
    void runEventLoop();
    void answerWaitingQueue(int32_t code, const char* message);
    // The stop of the pool's work that a message read means: a "shutdown" request that the
    // server will accept, after which nothing needs an analysis any more. Reader task.
    void stopWorkFor(const core::Var& message);
    // Asks the pool's work to stop (support::ThreadPoolManager::requestStop). Any thread.
    static void stopPoolWork();
    bool dispatchResponse(support::JSON::Exchange& exchange);

    // The tests' one way to the server's state (tests/compiler/server/server_test_access.h).
    friend struct ServerTestAccess;

    // Members in construction order.
    //
    // Thread rules. Every structure has one: a lock that guards it wherever it is touched, or
    // "main thread only" (the thread that runs the event loop; entry points check it with
    // KESTRO_ASSERT_OWNER_THREAD in builds with thread checks). Main thread only: the state
    // registry and the server requests, the waiting requests and the parsed flag, the settings
    // (root, start file; the root's text is also handed to the document store for uriToPath), the
    // project file list, the pointer to the current analysis (whose own rules analysis.h gives)
    // and the reparse scheduling, the session (but for its progress tokens). projectMutex: see
    // below. The report store, the document store, the progress tokens, the event queue and the
    // message channel lock themselves, in the lock order of docs/ARCHITECTURE.md ("Threads and
    // locks").
    core::OwnerThread mainThread;
    EventQueue m_events;
    // A request that waits for the parsed project.
    struct WaitingRequest {
        // The processor goes before the exchange, whose destruction writes the answer.
        std::unique_ptr<support::JSON::Exchange> exchange;
        std::unique_ptr<provider::MessageProcessor> processor;
    };

public:
    // The state of the reparse scheduling and the requests that wait for it; main thread only.
    struct ReparseSchedule {
        // The analysis is current: set by the reparse at its start, cleared when one is scheduled.
        bool parsed = false;
        // When the scheduled reparse is due, on the log clock (milliseconds).
        double reparseDue = 0;
        // A progress-token request is on its way (changes meanwhile wait for its answer, or for
        // the end of its wait); the reparse's token.
        bool reparseRequestPending = false;
        ProgressToken reparseToken;
        // How many reparses have been scheduled, and the option "reparsing-cooldown".
        uint64_t reparseRequestCount = 0;
        uint64_t reparsingCooldown = 0;
        // Requests that wait for the parsed project, in arrival order.
        std::list<WaitingRequest> waitingRequests;
        // Called by the task that frees a previous analysis once it has freed it (a test hook).
        std::function<void()> oldStateFreed;
        // The free of the previous analysis, which runs beside the reparse that replaced it: the
        // next reparse and the release of freed memory wait for its end.
        std::shared_ptr<OldStateFree> oldStateFree;
        // The release of freed memory once the reparses have settled: the count of reparses ended
        // (each arms a release for its own count), the quiet it waits for (memoryReleaseQuiet;
        // tests set 0), what stops the armed timer, and a test hook called when a release runs.
        uint64_t reparsesEnded = 0;
        uint64_t memoryReleaseDelay = memoryReleaseQuiet;
        std::function<void()> stopMemoryRelease;
        std::function<void()> memoryReleased;
        // The server's own checks of the files on disk, for a client that watches none: whether it
        // checks, the wait between two checks (diskCheckQuiet; tests set less), the number of the
        // last check armed and what stops its timer (empty while none sleeps).
        bool checksDisk = false;
        uint64_t diskCheckDelay = diskCheckQuiet;
        uint64_t diskChecksArmed = 0;
        std::function<void()> stopDiskCheck;
    };

private:
    std::atomic<uint32_t> state{New};
    // The editor's session (its legend is filled once by the constructor).
    Session m_session;
    class ClientOutput;
    // Dispatch: the providers by state, the replies awaited for the server's own requests, the
    // reply handler of the progress tokens' create requests, the providers' view of the server
    // (handed to every provider it builds) and the record layer's output. Main thread
    // only, but for the output, which forwards to the channel and the reply table.
    struct Dispatch {
        explicit Dispatch(Server& server);
        ~Dispatch();
        Registry registry;
        std::unordered_map<RequestId, ServerRequest, RequestIdHash> serverRequests;
        std::shared_ptr<provider::Window_WorkDoneProgress_Create> progressCreateHandler;
        ServerContext context;
        // The record layer's message output while the server exists: writes and reply
        // registrations come here.
        std::unique_ptr<ClientOutput> clientOutput;
    };
    Dispatch dispatch{*this};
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
    ReparseSchedule schedule;
    ReportStore reportStore;
    // The documents' texts, marks and URIs (its own lock).
    DocumentStore m_documents;
    // The connection of selectStream (separate reading and writing streams over fd 0 and 1 or
    // one socket) and the record.
    MessageChannel m_channel;
    // The pool of the running server; null outside run(), when no read is armed.
    support::ThreadPoolManager* pool = nullptr;
    // The loop of run() reads the input, and a reader is armed or the message it read waits for
    // its dispatch (main thread only).
    bool readingInput = false;
    bool readerArmed = false;
    // Set while a reparse holds the main thread: the armed reader reads on past the message it
    // posted, so that a shutdown behind other requests still stops the reparse. Each message it
    // posts says whether the reader ended with it, so that one reader reads at a time and the
    // messages keep their order. Set and cleared on the main thread, read by the reader.
    std::atomic<bool> readingAhead{false};
    // Renders the standard library and writes "stdlib.k" while initialize is answered; started
    // last in the constructor, joined first in the destructor.
    std::thread standardLibraryWriter;
};

}  // namespace compiler
