// compiler::Server: the connection to the editor (standard streams or a TCP client connection),
// the input reader task, the locked writer of whole messages, and log records forwarded to the
// editor. The framing itself is in message_stream.
#include "compiler/server/server.h"
#include "core/log_source.h"

#include <stdexcept>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "compiler/server/connection_stream.h"
#include "compiler/server/message_stream.h"
#include "compiler/server/messaging.h"
#include "compiler/server/analysis/server_log.h"
#include "kestro_program_options.h"
#include "core/data.h"
#include "core/map.h"
#include "objects/parse_json.h"
#include "objects/baseobj.h"
#include "support/json/messages.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

// The method after which no request needs an analysis any more.
constexpr const char* kShutdown = "shutdown";

struct Target {
    std::string host;
    std::string port;
};

// "host", ":port", "host:port" (the port may be empty or hold further colons).
Target redirectTarget(const std::string& text, const std::string& defaultHost, const std::string& defaultPort) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return {text, defaultPort};
    if (colon == 0) return {defaultHost, text.substr(1)};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// Whether the dispatch may write an id of the message as the client wrote it: a message with an
// id (a request, or a refused one), or the cancel of one.
bool mayNameAnId(const core::Var& message) {
    if (!message.isMap()) return false;
    const core::Map fields = core::cast::to<core::Map>(message, false);
    if (fields.get("id").isValid()) return true;
    const core::Var method = fields.get("method");
    return method.isString() && method.toString() == core::String("$/cancelRequest");
}

// Asks the pool's work to stop: the pool of the running server, which waits for this reader before
// it goes. Any thread.
void stopPoolWork() {
    if (support::ThreadPoolManager* const threads = support::ThreadPoolManager::instance()) threads->requestStop();
}

}  // namespace

bool Server::selectStream() {
    const ProgramOptions& options = *ProgramOptions::instance();
    if (options.lspRedirect.empty()) {
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::selectStream", "Connected to console");
        // fd 0 and fd 1 directly, not std::cin and std::cout: those are tied to each other (and
        // std::cerr to std::cout), so a read or a log record would flush the writers' stream from
        // another thread.
        m_channel.useConnection(server::Connection::standardStreams());
        setupStdioStream();
        return true;
    }

    const Target target =
        redirectTarget(options.lspRedirect, options.lspRedirectDefaultHost, options.lspRedirectDefaultPort);
    boost::asio::io_context context;
    boost::asio::ip::tcp::socket socket(context);
    boost::system::error_code error;
    const auto endpoints = boost::asio::ip::tcp::resolver(context).resolve(target.host, target.port, error);
    if (!error) boost::asio::connect(socket, endpoints, error);
    if (error) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::Server::selectStream",
                   core::String("Cannot connect to %1:%2").arg(target.host).arg(target.port));
        return false;
    }
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Server::selectStream", [&] {
        // A peer that closed at once has no remote endpoint left to show.
        boost::system::error_code endpointError;
        const auto endpoint = socket.remote_endpoint(endpointError);
        if (endpointError) return core::String("Connected to %1:%2").arg(target.host).arg(target.port);
        return core::String("Connected to %1:%2").arg(endpoint.address().to_string()).arg(uint32_t(endpoint.port()));
    });
    // The socket leaves Asio here: reading and writing go through two separate buffers over its
    // descriptor, so the reader task and the writers share no stream state.
    const int descriptor = socket.release(error);
    if (error) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::Server::selectStream",
                   core::String("Cannot use the connection to %1:%2: %3")
                       .arg(target.host)
                       .arg(target.port)
                       .arg(error.message()));
        return false;
    }
    m_channel.useConnection(server::Connection::overSocket(descriptor));
    return true;
}

void Server::connectStreams(std::istream* input, std::ostream* output) {
    m_channel.connect(input, output);
}

void Server::input() {
    KESTRO_SERVER_LOG(core::Log::DEBUG, kSource, "compiler::Server::input", "Input reader starts");
    for (;;) {
        server::ReadResult read = server::readMessage(m_channel.input());
        // Nothing more will come that needs an analysis.
        if (read.status != server::ReadResult::Message) stopPoolWork();
        switch (read.status) {
            case server::ReadResult::EndOfHeader:
                postEvent([] {
                    KESTRO_SERVER_LOG(core::Log::WARNING, kSource, "compiler::Server::input", "Cannot read header");
                    return true;
                });
                return;
            case server::ReadResult::ShortBody:
            case server::ReadResult::TooLarge:
                // The stream cannot be trusted any more: the rest of a body, or a peer that demands
                // more memory than any message needs.
                postEvent([]() -> bool { throw std::runtime_error("Cannot read data"); });
                return;
            case server::ReadResult::Message:
                break;
        }
        if (m_channel.recording())
            recordLine(core::String(">\t") + core::Data(reinterpret_cast<const uint8_t*>(read.body.data()),
                                                        static_cast<uint32_t>(read.body.size()))
                                                  .toEscapedString() +
                       core::String("\n"));
        // A number beyond real64 still reads (as an infinity): the message is answered, its id as written.
        core::String text = server::bodyToText(read.body);
        core::Var message =
            object::parseJson(text, core::Var(core::Var::ObjectRef()), object::HugeNumbers::Infinite);
        stopWorkFor(message);
        // The text gives the ids of requests and the id a cancel names, as the client wrote them;
        // a notification's text (a whole document, maybe) goes at once.
        if (!mayNameAnId(message)) text = core::String();
        const ChangeOf change = changeOf(message);
        // While a reparse holds the main thread, the message waits for its end: the next one is
        // read meanwhile (a shutdown behind a hover stops the reparse). Otherwise the dispatch
        // arms the next read.
        // A reparse that begins meanwhile finds the input held, or this reader gone with its last
        // message posted.
        // What waits for the dispatch waits in the backlog, where a later whole text of a
        // document drops the changes of it that it replaces; each message posts one event, which
        // takes the oldest.
        std::lock_guard<std::mutex> lock(readerMutex);
        const bool readOn = readingAhead;
        const size_t dropped = m_backlog.add({std::move(message), std::move(text), !readOn}, change);
        if (dropped != 0)
            KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::Server::input", [&] {
                return core::String("Changes dropped, replaced by a whole text read after them: %1").arg(uint64_t(dropped));
            });
        postEvent([this] { return processRead(); });
        if (readOn) continue;
        readerHolds = false;
        return;
    }
}

void Server::stopWorkFor(const core::Var& message) {
    // Read while a reparse runs (it arms the reader), a shutdown stops the reparse, which nothing
    // will read, so that the shutdown is answered at once and the exit follows. The states in
    // which "shutdown" is accepted never go back, so the stop is never wrong.
    const uint32_t current = state.load();
    if ((current != Initialising && current != Running) || !message.isMap()) return;
    // Read in full only when it may be one: the dispatch reads every message again.
    const core::String shutdown(kShutdown);
    const core::Var method = core::cast::to<core::Map>(message, false).get("method");
    if (!method.isString() || !(method.toString() == shutdown)) return;
    if (support::JSON::dispatchedMethod(message) == shutdown) stopPoolWork();
}

void Server::send(const core::String& text) {
    m_channel.write(text);
}

void Server::logToClient(int32_t level, const core::String& line) {
    if (!m_channel.connected() || state.load() != Running) return;
    if (level <= 0) return;
    switch (level) {
        case core::Log::VERBOSE:
        case core::Log::DEBUG:
            messages::logMessage(line, messages::MessageLog);
            break;
        case core::Log::INFO:
            messages::logMessage(line, messages::MessageInfo);
            break;
        case core::Log::WARNING:
            messages::showMessage(line, messages::MessageWarning);
            break;
        case core::Log::ERROR:
        case core::Log::CRITICAL:
            messages::showMessage(line, messages::MessageError);
            break;
        default:
            messages::showMessage(line, messages::MessageLog);
            break;
    }
}

}  // namespace compiler
