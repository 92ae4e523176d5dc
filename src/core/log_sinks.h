// The log outputs: stream sinks (standard error, standard log, the terminal, files) with their
// ANSI colours, the debugger sink, TCP sinks and the sink that forwards lines to the editor.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>

#include "core/log.h"

struct termios;

namespace core {

// Saves the terminal modes of standard input and output and puts them back when the last
// colouring sink lets go of it. At most one instance is alive; colouring sinks share it.
class ConsoleRestorer {
public:
    ConsoleRestorer();
    ~ConsoleRestorer();
    ConsoleRestorer(const ConsoleRestorer&) = delete;
    ConsoleRestorer& operator=(const ConsoleRestorer&) = delete;

    // The living instance, or a new one when none is alive.
    static std::shared_ptr<ConsoleRestorer> shared();

    // The descriptors whose modes were saved; -1 for one that is not a terminal.
    int inputDescriptor() const { return m_input; }
    int outputDescriptor() const { return m_output; }

private:
    int m_input = -1;
    int m_output = -1;
    std::unique_ptr<termios> m_inputMode;
    std::unique_ptr<termios> m_outputMode;
};

// Writes each line to a stream, optionally coloured by level, and flushes after every line.
class OutputStreamLogSink final : public Log::LogSink {
public:
    enum ColourMode : uint32_t { NO_COLOURS = 0, DARK_PALETTE = 1, LIGHT_PALETTE = 2 };

    // On a stream that the sink does not own (the standard streams).
    OutputStreamLogSink(std::ostream& stream, uint32_t colourMode);
    // On a stream that the sink owns and closes when it is destroyed.
    OutputStreamLogSink(std::shared_ptr<std::ostream> stream, uint32_t colourMode);

    void write(uint32_t level, const Log::LineBuffer& line) override;

    uint32_t colourMode() const { return m_colourMode; }
    const std::shared_ptr<ConsoleRestorer>& consoleRestorer() const { return m_restorer; }

    // The SGR colour code of a level in a palette (1 or 2); levels beyond CRITICAL take the
    // colour of "no level". Null for a mode without colours.
    static const char* colourCode(uint32_t colourMode, uint32_t level);

    // The colour mode of the standard error sinks made from now on, as the program options set
    // it before they configure the outputs; NO_COLOURS until then. Only a terminal gets colours.
    static void setStandardErrorColourMode(uint32_t colourMode);
    static uint32_t standardErrorColourMode();

private:
    std::shared_ptr<std::ostream> m_owner;
    std::ostream* m_stream;
    uint32_t m_colourMode;
    std::shared_ptr<ConsoleRestorer> m_restorer;
};

// Writes each line to standard error while a debugger was attached when the sink was made;
// writes nothing otherwise.
class VisualStudioDebuggerOutputLogSink final : public Log::LogSink {
public:
    VisualStudioDebuggerOutputLogSink();
    void write(uint32_t level, const Log::LineBuffer& line) override;

    bool debuggerPresent() const { return m_debuggerPresent; }
    // Whether a tracer (a debugger) is attached to the process now.
    static bool isDebuggerPresent();

private:
    bool m_debuggerPresent;
};

// Sends each line over a TCP connection made when the sink is made: framed by a 4-byte
// big-endian length, or as a stream of lines each ended by "\n".
class TcpLogSink final : public Log::LogSink {
public:
    static constexpr const char* kDefaultHost = "localhost";
    static constexpr const char* kDefaultPort = "47222";

    // Connects to the [host][:port] of the argument, blocking until done. On failure writes
    // "Cannot create TCP log sink (server = host:port): reason" to standard error and stays
    // without connection.
    TcpLogSink(const std::string& argument, bool framed);
    ~TcpLogSink() override;

    void write(uint32_t level, const Log::LineBuffer& line) override;

    bool isConnected() const;
    bool isFramed() const { return m_framed; }
    // The host and the port (service) that an argument names, defaults filled in.
    static std::pair<std::string, std::string> target(const std::string& argument);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
    bool m_framed;
};

// Hands each line to the language server, which forwards it to the editor. The server sets
// the forwarder while it exists; without one the line is dropped.
class LspLogSink final : public Log::LogSink {
public:
    using Forwarder = void (*)(uint32_t level, const char* text);

    void write(uint32_t level, const Log::LineBuffer& line) override;

    static void setForwarder(Forwarder forwarder);
    static Forwarder forwarder();
};

}  // namespace core
