// The log outputs: the specifications that name them, their factories, and the sinks that
// write lines to streams, the debugger, TCP servers and the editor.
#include "core/log_sinks.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "core/impl/console.h"

namespace core {
namespace {

using SinkPointer = std::unique_ptr<Log::LogSink>;

// Messages about the outputs themselves bypass the logger, which is busy making them.
void writeToStandardError(const std::string& text) {
    // A single call may take only part of the bytes, so the loop moves on by what was accepted: of
    // 100 bytes with 60 taken, p advances by 60 and 40 are left. A result of zero or below ends
    // the loop and drops the rest.
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// strerror_r comes in two flavours; each overload reads one of them.
[[maybe_unused]] const char* chooseErrorText(int result, const char* buffer) {
    // The flavour that returns an int fills the buffer and gives 0 on success, so the buffer is
    // read only then.
    return result == 0 ? buffer : "Unknown error";
}
// The flavour that returns a pointer may point to a static text and leave the buffer untouched, so
// the pointer is what counts.
[[maybe_unused]] const char* chooseErrorText(const char* result, const char*) { return result; }

std::string errorText(int code) {
    char buffer[256] = {};
    // The return type of strerror_r picks the overload at compile time, so no platform check is
    // needed here.
    return chooseErrorText(::strerror_r(code, buffer, sizeof buffer), buffer);
}

// Read when a standard error sink is made; a sink that exists already keeps the mode it was built
// with.
std::atomic<uint32_t> g_standardErrorColourMode{OutputStreamLogSink::NO_COLOURS};

SinkPointer makeStandardErrorSink(const std::string&) {
    // Standard error never translates line ends here, so there is no binary mode to switch on.
    // Colour codes only go to a terminal.
    const uint32_t mode = console::isTerminal(STDERR_FILENO) ? OutputStreamLogSink::standardErrorColourMode()
                                                             : OutputStreamLogSink::NO_COLOURS;
    return std::make_unique<OutputStreamLogSink>(std::cerr, mode);
}

SinkPointer makeStandardLogSink(const std::string&) {
    return std::make_unique<OutputStreamLogSink>(std::clog, OutputStreamLogSink::NO_COLOURS);
}

SinkPointer makeConsoleSink(const std::string&) {
    // A failed attach is only reported. The sink is still returned, and if the device did not
    // open, its stream is in a failed state and discards what is written.
    if (!console::attachParentConsole()) writeToStandardError("Cannot attach to console\n");
    auto stream = std::make_shared<std::ofstream>(console::deviceName(),
                                                  std::ios::out | std::ios::binary | std::ios::trunc);
    return std::make_unique<OutputStreamLogSink>(std::move(stream), OutputStreamLogSink::NO_COLOURS);
}

// These lengths must match the prefix texts in kOutputForms, since the factories cut the argument
// off by them: "file:app.log" leaves "app.log".
constexpr size_t kFilePrefixLength = 5;       // "file:"
constexpr size_t kTcpPrefixLength = 4;        // "tcp:"
constexpr size_t kTcpStreamPrefixLength = 10; // "tcpstream:"

// A log file that cannot be opened is reported, so that configuring it fails instead of
// sending every line nowhere.
SinkPointer makeFileSink(const std::string& specification) {
    const std::string name = specification.substr(kFilePrefixLength);
    // Cleared first so that a value left by an earlier call is not reported as the reason for this
    // failure; if opening sets none, ENOENT stands in.
    errno = 0;
    // Opening truncates, so the content of an existing file is lost as soon as the output is set,
    // before a line is written.
    auto stream = std::make_shared<std::ofstream>(name, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!stream->is_open()) {
        const int error = errno != 0 ? errno : ENOENT;
        writeToStandardError("Cannot open log file \"" + name + "\": " + errorText(error) + "\n");
        return nullptr;
    }
    return std::make_unique<OutputStreamLogSink>(std::move(stream), OutputStreamLogSink::NO_COLOURS);
}

SinkPointer makeDebuggerSink(const std::string&) { return std::make_unique<VisualStudioDebuggerOutputLogSink>(); }

// A TCP sink without connection is reported by its constructor and not used.
SinkPointer makeTcpSink(const std::string& argument, bool framed) {
    // The constructor resolves and connects synchronously, so the caller waits here until the
    // server answers or the attempt fails.
    auto sink = std::make_unique<TcpLogSink>(argument, framed);
    if (!sink->isConnected()) return nullptr;
    return sink;
}

SinkPointer makeFramedTcpSink(const std::string& specification) {
    return makeTcpSink(specification.substr(kTcpPrefixLength), true);
}

SinkPointer makeStreamTcpSink(const std::string& specification) {
    return makeTcpSink(specification.substr(kTcpStreamPrefixLength), false);
}

SinkPointer makeLspSink(const std::string&) { return std::make_unique<LspLogSink>(); }

// One accepted form of specification and how its sink is made. The factory receives the whole
// specification, prefix included.
struct OutputForm {
    const char* text;
    bool isPrefix;     // the rest of the specification is the argument
    bool opensTarget;  // opened when the outputs are set, so that failing to reach it is seen
    SinkPointer (*make)(const std::string& specification);
};

// No entry is the start of another ("tcp:" and "tcpstream:" differ at the fourth character), so
// the order of the rows does not affect which one matches.
constexpr OutputForm kOutputForms[] = {
    {"stderr", false, false, &makeStandardErrorSink},
    {"stdlog", false, false, &makeStandardLogSink},
    {"console", false, false, &makeConsoleSink},
    {"file:", true, true, &makeFileSink},
    {"vsdebugger", false, false, &makeDebuggerSink},
    {"tcp:", true, true, &makeFramedTcpSink},
    {"tcpstream:", true, true, &makeStreamTcpSink},
    {"lsp", false, false, &makeLspSink},
};

const OutputForm* findOutputForm(const std::string& specification) {
    for (const OutputForm& form : kOutputForms) {
        // Matching is case-sensitive. A specification shorter than the prefix compares unequal, so
        // "fil" does not match "file:"; a form without argument must match entirely, so "stderr2"
        // is refused.
        if (form.isPrefix ? specification.compare(0, std::strlen(form.text), form.text) == 0
                          : specification == form.text)
            return &form;
    }
    return nullptr;
}

std::atomic<LspLogSink::Forwarder> g_lspForwarder{nullptr};

}  // namespace

// ---- Outputs of the logger ----

bool Log::resolveOutput(const std::string& specification, const OutputCallback& callback) {
    const OutputForm* form = findOutputForm(specification);
    if (form == nullptr) return false;
    // The callback may be empty, as isValidOutput passes it; the specification is then only
    // checked and no file or connection is opened.
    if (callback) callback(specification, SinkFactory(form->make));
    return true;
}

bool Log::isValidOutput(const std::string& specification) { return resolveOutput(specification, {}); }

bool Log::setOutputs(const std::vector<std::string>& specifications) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The old sinks go before new ones are made: a file named in both the old and the new list is
    // thus closed before it is truncated and opened again.
    m_sinks.clear();
    m_openedSinks.clear();
    m_pendingOutputs.clear();
    bool allAccepted = true;
    for (const std::string& specification : specifications) {
        const OutputForm* form = findOutputForm(specification);
        if (form == nullptr) {
            allAccepted = false;
            continue;
        }
        // A target listed twice is opened once, because a second open would truncate the file
        // again or make a second connection. Forms that open no target are only checked here and
        // recorded as pending.
        if (form->opensTarget && m_openedSinks.count(specification) == 0) {
            SinkPointer sink = form->make(specification);
            // An unreachable target is left out of the pending outputs and turns the result to
            // false, while the loop goes on with the remaining specifications.
            if (!sink) {
                allAccepted = false;
                continue;
            }
            m_openedSinks.emplace(specification, std::move(sink));
        }
        m_pendingOutputs.push_back(specification);
    }
    return allAccepted;
}

// ---- OutputStreamLogSink ----

OutputStreamLogSink::OutputStreamLogSink(std::ostream& stream, uint32_t colourMode)
    : m_stream(&stream), m_colourMode(colourMode) {
    // The stream is borrowed here and must outlive the sink; the restorer is held only when colour
    // codes will be written.
    if (m_colourMode != NO_COLOURS) m_restorer = ConsoleRestorer::shared();
}

// Shares ownership of the stream. m_stream is read from m_owner, so m_owner has to be declared
// before it in the class, as members are initialised in declaration order.
OutputStreamLogSink::OutputStreamLogSink(std::shared_ptr<std::ostream> stream, uint32_t colourMode)
    : m_owner(std::move(stream)), m_stream(m_owner.get()), m_colourMode(colourMode) {
    if (m_colourMode != NO_COLOURS) m_restorer = ConsoleRestorer::shared();
}

void OutputStreamLogSink::setStandardErrorColourMode(uint32_t colourMode) { g_standardErrorColourMode.store(colourMode); }

uint32_t OutputStreamLogSink::standardErrorColourMode() { return g_standardErrorColourMode.load(); }

const char* OutputStreamLogSink::colourCode(uint32_t colourMode, uint32_t level) {
    // Rows are chosen by colour mode minus one, columns by level; column 0 serves levels outside
    // the known range.
    static const char* const kPalettes[2][7] = {
        {"90", "36", "32", "37", "93", "91", "95"},
        {"37", "36", "32", "90", "33", "31", "35"},
    };
    if (colourMode != DARK_PALETTE && colourMode != LIGHT_PALETTE) return nullptr;
    // Level 5 (ERROR) gives "91" in the first row and "31" in the second; level 7 is above
    // CRITICAL and falls back to column 0 instead of reading past the row.
    return kPalettes[colourMode - 1][level <= Log::CRITICAL ? level : 0];
}

void OutputStreamLogSink::write(uint32_t level, const Log::LineBuffer& line) {
    if (m_stream == nullptr) return;
    if (const char* code = colourCode(m_colourMode, level)) {
        // The whole line, stack trace included, is in the level's colour.
        *m_stream << "\033[" << code << 'm';
        // Written by length, so a zero byte inside the line does not cut it short.
        m_stream->write(line.c_str(), static_cast<std::streamsize>(line.length()));
        *m_stream << "\033[0m\n";
    } else {
        m_stream->write(line.c_str(), static_cast<std::streamsize>(line.length()));
        m_stream->put('\n');
    }
    // Flushed after each line so that it does not stay in the stream's buffer if the process ends
    // abruptly.
    m_stream->flush();
}

// ---- VisualStudioDebuggerOutputLogSink ----

VisualStudioDebuggerOutputLogSink::VisualStudioDebuggerOutputLogSink() : m_debuggerPresent(isDebuggerPresent()) {}

void VisualStudioDebuggerOutputLogSink::write(uint32_t, const Log::LineBuffer& line) {
    // The flag is taken at construction, so a debugger attached later does not start the output.
    if (!m_debuggerPresent) return;
    writeToStandardError(std::string(line.c_str(), line.length()));
    writeToStandardError("\n");
}

// ---- TcpLogSink ----

struct TcpLogSink::Connection {
    // The socket refers to the context, so the context must be declared first: it is then built
    // before the socket and destroyed after it.
    boost::asio::io_context context;
    boost::asio::ip::tcp::socket socket{context};
};

std::pair<std::string, std::string> TcpLogSink::target(const std::string& argument) {
    // Starts from the defaults and replaces what the argument gives: "logs" sets only the host,
    // ":9000" only the port, and "logs:9000" both.
    std::pair<std::string, std::string> result(kDefaultHost, kDefaultPort);
    if (argument.empty()) return result;
    const size_t colon = argument.find(':');
    if (colon == std::string::npos) {
        result.first = argument;
    } else {
        result.second = argument.substr(colon + 1);
        if (colon > 0) result.first = argument.substr(0, colon);
    }
    return result;
}

TcpLogSink::TcpLogSink(const std::string& argument, bool framed)
    : m_connection(std::make_unique<Connection>()), m_framed(framed) {
    using boost::asio::ip::tcp;
    const auto [host, port] = target(argument);
    boost::system::error_code error;
    tcp::resolver resolver(m_connection->context);
    const tcp::resolver::results_type endpoints = resolver.resolve(host, port, tcp::resolver::address_configured, error);
    // Tries the resolved endpoints in turn until one accepts; skipped when resolving failed, so
    // that the first error is the one reported.
    if (!error) boost::asio::connect(m_connection->socket, endpoints, error);
    if (error) {
        boost::system::error_code ignored;
        // A failed connect can leave the socket open, and isConnected judges by that alone, so it
        // is closed explicitly.
        m_connection->socket.close(ignored);
        writeToStandardError("Cannot create TCP log sink (server = " + host + ":" + port + "): " + error.message() +
                             "\n");
    }
}

TcpLogSink::~TcpLogSink() {
    // The overloads that take an error code do not throw, which matters in a destructor and when
    // the socket was never connected.
    boost::system::error_code ignored;
    m_connection->socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    m_connection->socket.close(ignored);
}

// Tells whether the socket is open on this side; a peer that has gone away does not change the
// answer.
bool TcpLogSink::isConnected() const { return m_connection->socket.is_open(); }

void TcpLogSink::write(uint32_t, const Log::LineBuffer& line) {
    if (!m_connection->socket.is_open()) return;
    // A failed send is dropped; the connection is not made again.
    boost::system::error_code ignored;
    if (m_framed) {
        // The frame is a four-byte length, highest byte first, then the text without a line end.
        // The length leaves out the header itself: a line of 300 bytes is preceded by 0, 0, 1, 44.
        const uint32_t length = static_cast<uint32_t>(line.length());
        const unsigned char header[4] = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                                         static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
        const std::array<boost::asio::const_buffer, 2> parts = {boost::asio::buffer(header),
                                                                boost::asio::buffer(line.c_str(), line.length())};
        boost::asio::write(m_connection->socket, parts, ignored);
    } else {
        // Without a length header, the line feed is the only mark between records, so a receiver
        // sees a record that itself contains line feeds as several lines.
        const std::array<boost::asio::const_buffer, 2> parts = {boost::asio::buffer(line.c_str(), line.length()),
                                                                boost::asio::buffer("\n", 1)};
        boost::asio::write(m_connection->socket, parts, ignored);
    }
}

// ---- LspLogSink ----

void LspLogSink::setForwarder(Forwarder forwarder) { g_lspForwarder.store(forwarder); }

LspLogSink::Forwarder LspLogSink::forwarder() { return g_lspForwarder.load(); }

void LspLogSink::write(uint32_t level, const Log::LineBuffer& line) {
    // The pointer is loaded once into a local, so a change from another thread between the test
    // and the call cannot make it null. The text points into the line buffer, so a forwarder that
    // keeps it must copy it.
    if (Forwarder forward = forwarder()) forward(level, line.c_str());
}

}  // namespace core
