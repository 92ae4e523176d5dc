// compiler::Server: the language server's run loop and wiring. It connects to the editor (standard
// streams or a TCP client connection), reads framed JSON-RPC messages on a pool thread, dispatches
// them on the main thread through the registry of providers by server state, writes whole
// messages from any thread, records the conversation on request and asks for the work-done
// progress of its own work (work_done_progress.h). It owns the editor's session (session.h) and
// the project's side (project/server_project.h), whose host it is (project/project_host.h): the
// project sees the server only through that interface. The providers get a context over the two
// (server_context.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "compiler/server/event_queue.h"
#include "compiler/server/message_channel.h"
#include "compiler/server/progress_tokens.h"
#include "compiler/server/project/project_host.h"
#include "compiler/server/project/server_project.h"
#include "compiler/server/read_backlog.h"
#include "compiler/server/server_context.h"
#include "compiler/server/server_ids.h"
#include "compiler/server/session.h"
#include "compiler/server/work_done_progress.h"
#include "core/owner_thread.h"
#include "core/string.h"
#include "core/var.h"

namespace support {
class ThreadPoolManager;
namespace JSON {
class Exchange;
}  // namespace JSON
}  // namespace support

namespace compiler {

namespace server {
class Connection;
}  // namespace server

namespace provider {
class Provider;
class Window_WorkDoneProgress_Create;
}  // namespace provider

class Server final : private ProjectHost {
public:
    // One unit of work for the main thread; returns true to end the event loop.
    using Event = EventQueue::Event;
    using ReplyExpected = support::JSON::ReplyExpected;

    // Server states, how a request for a progress token ended, how long it waits for the answer:
    // the providers' vocabulary (provider/context.h).
    using State = provider::Context::State;
    using enum provider::Context::State;
    using ProgressCallbacks = compiler::ProgressCallbacks;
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
    ~Server() override;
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
    // The exit code of a run that a termination signal ended.
    static constexpr int32_t kSignalledExitCode = 5;
    // Start-up, event loop and shutdown; 0, or 1 after a failure, or kSignalledExitCode once a
    // termination signal came (SIGINT, SIGQUIT, SIGHUP, SIGTERM while the run lasts: the work
    // stops as for a shutdown, the signal's WARNING is logged from the loop, which then ends).
    // Main thread only, once. With `endProcess`, the end of the loop ends the process there (once
    // "stdlib.k" is written); without it, the pool's tasks are stopped and waited for and run
    // returns.
    int32_t run(ProcessEnd endProcess = nullptr);
    // Appends an event to the queue and wakes the loop. Any thread.
    void postEvent(Event event) override;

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
    // Dispatches the oldest message of the read backlog (nothing for one that a later whole text
    // replaced). True when the loop must end.
    bool processRead();
    // Remembers the reply handler of a request the server sent. An id already registered keeps
    // its entry.
    void registerServerRequest(const RequestId& id, std::shared_ptr<support::JSON::ReplyHandler> handler,
                               ReplyExpected mode);

    // ---- work-done progress (work_done_progress.h) ----
    WorkDoneProgress& progress() override { return m_progress; }

    // Posts `event` once `milliseconds` have passed (see startTimer).
    std::function<void()> postLater(uint64_t milliseconds, Event event);
    // The read ahead of long work on the main thread (`on`, from the start of a reparse or of a
    // workspace command's edits to its end; they may nest): meanwhile the reader reads on past
    // each message it posts. When no reader holds the input (the last one ended, and its last
    // message may still wait for its dispatch, as when a timer started the reparse) one is armed:
    // what it reads comes after what the one before posted.
    void readAhead(bool on) override;
    // Whether events wait behind the one that runs: in the batch the loop runs, or posted since.
    // Main thread.
    bool eventsWaiting() override;

    // ---- the project (server_project.h) ----
    // The documents, the settings, the analysis and its reports, the reparse and the requests
    // that wait for it. Main thread, but for what its own rules allow.
    ServerProject& project() { return m_project; }

    // ---- the editor's session (session.h) ----
    // The client's facts, the legend, the formatting options, the document watches, the progress
    // tokens and the provider that asks the user. Main thread, but for the progress tokens.
    Session& session() { return m_session; }

private:
    // ---- the project's host (project/project_host.h) ----
    // Runs `due` on a pool thread once `milliseconds` have passed; a timer still sleeping when the
    // pool shuts down, or when the function returned is called, ends without running it. Only
    // with the running server's pool (else nothing runs, and the function returned is empty).
    std::function<void()> startTimer(uint64_t milliseconds, std::function<void()> due) override;
    bool runsLoop() const override { return pool != nullptr; }
    // The texts read go to the record as lines of their own ("^", path, text escaped).
    void recordTextsRead(DocumentStore& documents, uint64_t since) override;
    void releasePoolMemory() override;

    // Arms the reader of the next message unless one is armed or the last message of one is not
    // dispatched yet (readersPending): at most one message is read ahead of the dispatch while the
    // main thread is free.
    void submitInput();
    // Hands the reader task to the pool (the input is its own already).
    void armReader();
    // Runs the events of one batch in order (what is left of it counts as waiting, see
    // eventsWaiting); true once one of them ended the loop.
    bool runBatch(const EventQueue::Batch& batch);
    // The stop of the pool's work that a message read means: a "shutdown" request that the
    // server will accept, after which nothing needs an analysis any more. Reader task.
    void stopWorkFor(const core::Var& message);
    bool dispatchResponse(support::JSON::Exchange& exchange);
    // The receiver of the termination signals while the loop runs (core::setConsoleStopReceiver):
    // records the first one, asks the pool's work to stop and posts the event that ends the loop.
    // The signals' watcher thread.
    static void stopSignalled(uint32_t signalNumber);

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
private:
    std::atomic<uint32_t> state{New};
    // The termination signal that ends the run, 0 before one comes.
    std::atomic<uint32_t> m_stopSignal{0};
    // The editor's session (its legend is filled once by the constructor).
    Session m_session;
    // The work-done progress of the server's own work (its reparses, its commands).
    WorkDoneProgress m_progress{m_session, *this};
    // The project's side: its documents, analysis, reports and schedule.
    ServerProject m_project;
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
    // The connection of selectStream (separate reading and writing streams over fd 0 and 1 or
    // one socket) and the record.
    MessageChannel m_channel;
    // The pool of the running server; null outside run(), when no read is armed.
    support::ThreadPoolManager* pool = nullptr;
    // The loop of run() reads the input, and the readers armed whose last message is not
    // dispatched yet (main thread only).
    bool readingInput = false;
    uint32_t readersPending = 0;
    // Whether a reader holds the input (armed, or reading), and whether a reparse holds the main
    // thread (readingAhead): then the reader reads on past the message it posted, so that a
    // shutdown behind other requests still stops the reparse. Under readerMutex a reader looks at
    // readingAhead, posts its message (saying whether it is its last) and, when it is, lets go of
    // the input, all at once; a reparse sets readingAhead and, when no reader holds the input,
    // arms one under the same lock. So one reader reads at a time, each posts after the one
    // before it, and the messages keep their order. A reader that ends for good (the input ended
    // or cannot be read) keeps the input, so that none follows. The event queue's lock is taken
    // inside readerMutex.
    std::mutex readerMutex;
    // The messages read that wait for their dispatch, added under readerMutex with the event that
    // takes each (its own lock inside).
    ReadBacklog m_backlog;
    bool readerHolds = false;
    bool readingAhead = false;
    // The read aheads begun and not ended yet (a reparse inside a workspace command's): the
    // reader reads ahead while there is one. Main thread.
    uint32_t readAheads = 0;
    // The events of the batch that the loop runs, after the one that runs now. Main thread.
    size_t batchLeft = 0;
    // Renders the standard library and writes "stdlib.k" while initialize is answered; started
    // last in the constructor, joined first in the destructor.
    std::thread standardLibraryWriter;
};

}  // namespace compiler
