// compiler::Server: construction, the singleton pointer, the registry of providers by state, the
// semantic-token legend, and the run with its event loop.
#include "compiler/server/server.h"
#include "core/log_source.h"

#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <typeinfo>

#include "compiler/object_model/object_model.h"
#include "compiler/server/connection_stream.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/provider/lifecycle.h"
#include "compiler/server/provider/messaging.h"
#include "compiler/server/provider/registry.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/type_library/stdlib_file.h"
#include "compiler/type_library/type_library.h"
#include "core/err.h"
#include "core/log.h"
#include "core/log_sinks.h"
#include "core/memory_management.h"
#include "kestro_program_options.h"
#include "support/json/lsp_formatting.h"
#include "support/json/messages.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

std::atomic<Server*> g_instance{nullptr};

// The states that take messages, with the error that answers a request for a method the state
// does not serve; which methods each one serves is the providers' table (provider/registry.h).
struct DefaultError {
    uint32_t state;
    int32_t code;
    const char* message;
};
constexpr DefaultError kDefaultErrors[] = {
    {Server::New, -32002, "Server is not initialized yet"},
    {Server::Initialising, -32002, "Server is not initialized yet"},
    {Server::Running, -32601, "Not supported"},
    {Server::ShutDown, -32600, "Shutting down"},
};

constexpr const char* kTokenTypes[] = {"class",    "comment", "enumMember", "function", "keyword",
                                       "macro",    "number",  "operator",   "parameter", "property",
                                       "string",   "type",    "variable",   "constant", "disabled"};
constexpr const char* kTokenModifiers[] = {
    "declaration",     "defaultLibrary",     "block",  "line",   "floatingPoint", "integralBinary",
    "integralOctal",   "integralDecimal",    "integralHexadecimal", "single", "double", "backtick",
    "primitive",       "utility",            "virtual", "local", "global"};

// Highlight kind of a token -> token type index and modifier mask.
struct KindEntry {
    uint16_t kind;
    uint32_t type;
    uint64_t modifiers;
};
constexpr KindEntry kKinds[] = {
    {2, 1, 4},       {3, 1, 8},      {4, 13, 2},     {5, 6, 16},     {6, 6, 32},      {7, 6, 64},
    {8, 6, 128},     {9, 6, 256},    {10, 13, 0},    {11, 0, 0},     {12, 3, 1},      {13, 3, 16385},
    {14, 4, 0},      {15, 7, 0},     {16, 10, 512},  {17, 10, 1024}, {18, 10, 2048},  {19, 14, 0},
    {20, 5, 0},      {21, 11, 4098}, {22, 11, 8194}, {23, 3, 0},     {24, 3, 16384},  {25, 12, 32768},
    {26, 12, 65536}, {27, 9, 0},     {28, 8, 0},
};

// The log records forwarded to the editor arrive here from the logger's client sink.
void forwardLogRecord(uint32_t level, const char* text) {
    if (Server* server = Server::instance()) server->logToClient(static_cast<int32_t>(level), core::String(text));
}

}  // namespace

// The server as the record layer's output: whole frames to the editor, reply handlers into the
// table of the server's own requests. Installed for the server's life, like the log forwarder.
class Server::ClientOutput final : public support::JSON::MessageOutput {
public:
    explicit ClientOutput(Server& server) : m_server(server), m_previous(support::JSON::setMessageOutput(this)) {}
    ~ClientOutput() override { support::JSON::resetMessageOutput(this, m_previous); }
    ClientOutput(const ClientOutput&) = delete;
    ClientOutput& operator=(const ClientOutput&) = delete;

    // Once the shutdown is answered the editor takes nothing but the answers to its requests: no
    // notification, and no request of the server's, which nobody would answer.
    void send(const core::String& text) override {
        if (m_server.state.load() < ShutDown) m_server.send(text);
    }
    void sendAnswer(const core::String& text) override { m_server.send(text); }
    void registerServerRequest(const RequestId& id, std::shared_ptr<support::JSON::ReplyHandler> handler,
                               ReplyExpected mode) override {
        m_server.registerServerRequest(id, std::move(handler), mode);
    }

private:
    Server& m_server;
    support::JSON::MessageOutput* m_previous;
};

namespace {

// The semantic-token legend of the tables above.
SemanticLegend makeLegend() {
    SemanticLegend legend;
    uint32_t index = 0;
    for (const char* name : kTokenTypes) legend.semanticTokenTypes.emplace(index++, core::String(name));
    index = 0;
    for (const char* name : kTokenModifiers) legend.semanticTokenModifiers.emplace(index++, core::String(name));
    for (const KindEntry& entry : kKinds) {
        legend.kindToTokenType.emplace(entry.kind, entry.type);
        legend.kindToTokenModifiers.emplace(entry.kind, entry.modifiers);
    }
    return legend;
}

// Writes "stdlib.k" beside the executable when it is missing or stale.
void installStandardLibrary() {
    // The editor opens the standard library from beside the executable; it is written there when
    // missing or stale (for example after an update of the server alone). A failure, also of the
    // rendering, is only reported: the thread must not end the process.
    std::string error;
    try {
        if (type_library::installStdLib(ProgramOptions::executableDirectory(), type_library::TypeLibraryImpl::processLibrary().stdLibText(), error))
            return;
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    KESTRO_SERVER_LOG_LAZY(core::Log::WARNING, kSource, "compiler::Server::Server",
                           [&] {
                               return core::String(
                                          "Standard library text not written: %1; install the stdlib.k built with "
                                          "this server beside it")
                                   .arg(error);
                           });
}

// The providers by state, each state with a provider object of its own for each method it serves.
Server::Registry buildRegistry(provider::Context& context) {
    Server::Registry registry;
    for (const DefaultError& error : kDefaultErrors) {
        Server::StateRecord& record = registry[error.state];
        record.defaultErrorCode = error.code;
        record.defaultErrorMessage = core::String(error.message);
        for (const provider::MethodRow& row : provider::methodTable()) {
            if (!row.servedIn(error.state)) continue;
            const core::String method(row.method.data(), int(row.method.size()));
            // Every state has a provider object of its own.
            std::shared_ptr<provider::Provider> provider = row.create ? row.create(&context) : nullptr;
            if (row.nextState != provider::kStays)
                record.stateChanging[method] = Server::StateRecord::Transition{std::move(provider), row.nextState};
            else
                record.others[method] = std::move(provider);
        }
    }
    return registry;
}

}  // namespace

// The providers' context: one forward to the server per operation.
Session& ServerContext::session() { return m_server.session(); }
Project& ServerContext::project() { return m_server.project(); }
provider::Progress& ServerContext::progress() { return m_server.progress(); }
void ServerContext::postEvent(Event event) { m_server.postEvent(std::move(event)); }
void ServerContext::readAhead(bool on) { m_server.readAhead(on); }
bool ServerContext::eventsWaiting() { return m_server.eventsWaiting(); }
std::function<void()> ServerContext::postLater(uint64_t milliseconds, Event event) {
    return m_server.postLater(milliseconds, std::move(event));
}

Server::Dispatch::Dispatch(Server& server) : context(server) {}
Server::Dispatch::~Dispatch() = default;

namespace {

// The project's quiet times and what it reads of the options: the cooldown, the memory budget and
// the level of out-of-project includes; the rest as they are by default. Its pool is given while
// the server runs.
ServerProject::Tuning projectTuning() {
    const ProgramOptions& options = *ProgramOptions::instance();
    ServerProject::Tuning tuning;
    tuning.reparsingCooldown = options.reparsingCooldown;
    tuning.memoryBudget = options.memoryBudget;
    tuning.outOfProjectFileLevel = options.diagOutOfProjectFile().level;
    return tuning;
}

}  // namespace

Server::Server() : m_session(makeLegend()), m_project(*this, m_session, mainThread, projectTuning()) {
    Server* expected = nullptr;
    if (!g_instance.compare_exchange_strong(expected, this))
        throw std::runtime_error("Multiple instances of a singleton created");
    // The type library is built before any message is read, so initialize is answered only once
    // it exists. It is the process's one library: the engine's class objects are process-wide.
    // Its standard library text is rendered and written in the background (see the end).
    type_library::TypeLibraryImpl::processLibrary();
    dispatch.registry = buildRegistry(dispatch.context);
    m_session.setMessaging(std::make_shared<provider::Messaging>(&dispatch.context));
    dispatch.progressCreateHandler = std::make_shared<provider::Window_WorkDoneProgress_Create>(&dispatch.context);
    m_progress.setCreateHandler(dispatch.progressCreateHandler);
    const ProgramOptions& options = *ProgramOptions::instance();
    // The pool below the server does not read the options; it gets its setting here.
    support::ThreadPoolManager::setMaxParallelJobs(options.maxParallelJobs);
    core::LspLogSink::setForwarder(&forwardLogRecord);
    dispatch.clientOutput = std::make_unique<ClientOutput>(*this);
    // Rendering the standard library costs more than building the library, and initialize needs
    // neither the text nor the file; every later message waits for the rendering (see process()).
    standardLibraryWriter = std::thread(installStandardLibrary);
}

Server::~Server() {
    waitForStandardLibraryFile();
    dispatch.clientOutput.reset();
    core::LspLogSink::setForwarder(nullptr);
    // The streams close with their owners; the pointer goes last.
    g_instance.store(nullptr);
}

Server* Server::instance() { return g_instance.load(); }


void Server::waitForStandardLibraryFile() {
    if (standardLibraryWriter.joinable()) standardLibraryWriter.join();
}

void Server::postEvent(Event event) {
    m_events.post(std::move(event));
}

void Server::submitInput() {
    if (pool == nullptr || !readingInput || readersPending != 0) return;
    {
        std::lock_guard<std::mutex> lock(readerMutex);
        readerHolds = true;
    }
    armReader();
}

void Server::readAhead(bool on) {
    if (on)
        ++readAheads;
    else if (readAheads > 0)
        --readAheads;
    on = readAheads > 0;
    bool arm = false;
    {
        std::lock_guard<std::mutex> lock(readerMutex);
        readingAhead = on;
        arm = on && !readerHolds && pool != nullptr && readingInput;
        if (arm) readerHolds = true;
    }
    if (arm) armReader();
}

bool Server::eventsWaiting() { return batchLeft != 0 || !m_events.empty(); }

void Server::armReader() {
    ++readersPending;
    // The reader spends most of its time waiting for the next message: a function handed to its
    // worker (a release of freed memory) wakes that wait and runs there, not at the next message.
    auto reader = std::make_shared<support::ThreadPoolManager::SimpleTask>([this] { input(); },
                                                                           std::function<void()>(), false);
    reader->choresWaitingFunction = [this] { m_channel.wakeReader(); };
    pool->enqueue(reader);
}

void Server::stopSignalled(uint32_t signalNumber) {
    Server* const server = instance();
    uint32_t none = 0;
    if (server == nullptr || !server->m_stopSignal.compare_exchange_strong(none, signalNumber)) return;
    // As for a shutdown read: nothing will need an analysis any more, so the work in flight ends
    // at its next look at the stop, and the main thread comes back to the loop, which ends.
    if (support::ThreadPoolManager* const threads = support::ThreadPoolManager::instance()) threads->requestStop();
    server->postEvent([signalNumber] {
        core::logConsoleSignal(signalNumber);
        return true;
    });
}

int32_t Server::run(ProcessEnd endProcess) {
    // The thread that runs the event loop owns the server's main-thread state.
    mainThread.claim();
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::run", "Starting server...");
    // Pool threads exist only while the server runs.
    std::optional<support::ThreadPoolManager> threadPool(std::in_place);
    if (!setupRecording() || !selectStream()) return 1;
    m_channel.setReaderWakeHandler(&support::ThreadPoolManager::runChoresWhileWaiting);
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::run", "Server started");

    pool = &*threadPool;
    m_project.tuning().pool = pool;
    readingInput = true;
    int32_t result = 0;
    // A termination signal while the loop runs ends it as "exit" does (an editor sends one to a
    // server that does not end in time): the process ends from there, not under the work that
    // still runs. Before and after the loop one ends the process at once.
    core::setConsoleStopReceiver(&Server::stopSignalled);
    try {
        submitInput();
        while (!runBatch(m_events.wait())) {}
    } catch (const std::exception& error) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::ERROR, kSource, "compiler::Server::run",
                   core::String("Uncaught exception (%1): %2")
                       .arg(core::demangle(typeid(error).name()))
                       .arg(error.what()));
        result = 1;
    } catch (...) {
        KESTRO_SERVER_LOG(core::Log::ERROR, kSource, "compiler::Server::run", "Uncaught exception");
        result = 1;
    }

    core::setConsoleStopReceiver(nullptr);
    // Ended by a termination signal: its exit code, whatever else ended the loop meanwhile.
    if (m_stopSignal.load() != 0) result = kSignalledExitCode;
    // Nothing is watched for an analysis any more: the watch's thread and descriptors go.
    m_project.stopFileWatch();
    if (endProcess) {
        // The editor waits for the process to end: nothing that still runs or is held is worth a
        // wait any more (the free of a large analysis takes seconds, even cut short at its next
        // step), and every output has its lines already. Only "stdlib.k" must not be left half
        // written.
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::run", "Server stopped");
        waitForStandardLibraryFile();
        endProcess(result);
    }
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::run", "Destroying threads");
    pool = nullptr;
    m_project.tuning().pool = nullptr;
    threadPool.reset();
    readingInput = false;
    readersPending = 0;
    {
        std::lock_guard<std::mutex> lock(readerMutex);
        readerHolds = false;
    }
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::run", "Server stopped");
    return result;
}

bool Server::runBatch(const EventQueue::Batch& batch) {
    bool stop = false;
    batchLeft = batch.size();
    for (const std::shared_ptr<Event>& event : batch) {
        --batchLeft;
        if ((*event)()) {
            if (!stop) KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::run", "Should exit");
            stop = true;
        }
    }
    return stop;
}

}  // namespace compiler
