// Tests of the log outputs: specifications, stream sinks and their colours, files, TCP servers
// on the loopback address, the debugger sink, the editor sink and the terminal restorer.
#include "core/log_sinks.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "common/temp_dir.h"

using core::Log;
using core::OutputStreamLogSink;
using core::String;

namespace {

// Logs one line through the shared logger and passes on its result. The empty location is static,
// so the pointers in the entry stay valid for as long as the logger may use them.
bool logText(const char* text, uint32_t level = Log::INFO) {
    static const core::SourceInfo none;
    Log::Entry entry;
    entry.level = level;
    entry.engine = &none;
    entry.script = &none;
    return Log::instance().log(entry, text, false);
}

// Makes a line for tests that call a sink's write directly, without the logger and its decorators.
std::unique_ptr<Log::LineBuffer> lineBuffer(const std::string& text) {
    auto line = std::make_unique<Log::LineBuffer>();
    line->append(text);
    return line;
}

using testing_support::readFile;

// Every test leaves the logger as the others expect it: standard error, no decorators.
class LogSinkTest : public ::testing::Test {
protected:
    void SetUp() override { Log::instance().setFormat(String()); }
    // The logger is shared by the whole process. Outputs set by a test may refer to a file or
    // server that no longer exists afterwards, so they are replaced here even if the test stopped
    // early.
    void TearDown() override {
        Log::instance().removeSink("capture");
        Log::instance().setOutputs({"stderr"});
    }
};

// A TCP server on 127.0.0.1 with an ephemeral port; every wait is bounded.
class LoopbackServer {
public:
    // The port in the zeroed address is 0, which lets the system choose a free one; getsockname
    // then writes the chosen port back into the address.
    LoopbackServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The order matters: only a bound socket can listen and has a port to report. Once it
        // listens, the system completes connections by itself and queues them. That is why a test
        // can connect through setOutputs and call accept later on the same thread.
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            // A constructor cannot use the ASSERT macros, which return from the function, so the
            // failure is recorded and the constructor goes on.
            ADD_FAILURE() << "cannot listen on 127.0.0.1: " << std::strerror(errno);
        }
        // The address holds the port in network byte order.
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackServer() {
        if (m_connection >= 0) ::close(m_connection);
        if (m_listener >= 0) ::close(m_listener);
    }

    std::string port() const { return std::to_string(m_port); }

    // Accepts one connection within the time; false when none arrives.
    bool accept(int milliseconds = 2000) {
        // Waiting in poll first keeps accept4 from blocking forever when nobody connects.
        pollfd poller{m_listener, POLLIN, 0};
        if (::poll(&poller, 1, milliseconds) != 1) return false;
        // The server keeps one connection at a time; a newly accepted one replaces the one before.
        if (m_connection >= 0) ::close(m_connection);
        m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_connection >= 0;
    }

    // Reads exactly n bytes, or what arrived before the time ran out.
    std::string read(size_t n, int milliseconds = 2000) {
        std::string bytes;
        while (bytes.size() < n) {
            pollfd poller{m_connection, POLLIN, 0};
            if (::poll(&poller, 1, milliseconds) != 1) break;
            char chunk[512];
            // Never asks for more than is still missing, so the bytes of the next message stay in
            // the socket for the next call. Tests rely on this when they read a length first and
            // the text after it.
            const ssize_t got = ::recv(m_connection, chunk, std::min(sizeof chunk, n - bytes.size()), 0);
            // Zero means that the peer closed the connection, a negative value an error; in both
            // cases the caller gets what has arrived so far.
            if (got <= 0) break;
            bytes.append(chunk, static_cast<size_t>(got));
        }
        return bytes;
    }

    void closeConnection() {
        ::close(m_connection);
        // Marks the descriptor as gone, so that the destructor does not close the same number a
        // second time.
        m_connection = -1;
    }

private:
    int m_listener = -1;
    int m_connection = -1;
    uint16_t m_port = 0;
};

// A port on 127.0.0.1 on which nobody listens.
std::string closedPort() {
    // The socket is bound to get a free port from the system but never listens, and it is closed
    // before the port is returned. A connection to that port is therefore refused at once instead
    // of waiting for an answer.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return std::to_string(ntohs(address.sin_port));
}

// ---- Specifications ----

struct SpecificationCase {
    const char* specification;
    bool valid;
};

class LogOutputSpecification : public ::testing::TestWithParam<SpecificationCase> {};

TEST_P(LogOutputSpecification, KnownForms) {
    const SpecificationCase& c = GetParam();
    EXPECT_EQ(Log::isValidOutput(c.specification), c.valid) << c.specification;
    // Stays empty unless resolveOutput calls back, which it must do for valid specifications only.
    std::string called;
    EXPECT_EQ(Log::resolveOutput(c.specification,
                                 [&](const std::string& specification, const Log::SinkFactory& factory) {
                                     // The callback has to receive the specification unchanged,
                                     // including the part after the colon.
                                     called = specification;
                                     // The factory is only checked for being set and is not run,
                                     // so no file is opened and no connection is made.
                                     EXPECT_TRUE(static_cast<bool>(factory));
                                 }),
              c.valid);
    EXPECT_EQ(called, c.valid ? c.specification : "");
}

// Plain names must match exactly, including case and trailing spaces. The forms with an argument
// need their colon, but what follows it is not checked: "file:" counts as valid here and fails
// only when the file is opened.
INSTANTIATE_TEST_SUITE_P(
    Table, LogOutputSpecification,
    ::testing::Values(SpecificationCase{"stderr", true}, SpecificationCase{"stdlog", true},
                      SpecificationCase{"console", true}, SpecificationCase{"file:x.log", true},
                      SpecificationCase{"file:", true}, SpecificationCase{"vsdebugger", true},
                      SpecificationCase{"tcp:", true}, SpecificationCase{"tcp:host:1", true},
                      SpecificationCase{"tcpstream:", true}, SpecificationCase{"lsp", true},
                      SpecificationCase{"STDERR", false}, SpecificationCase{"none", false},
                      SpecificationCase{"", false}, SpecificationCase{"file", false},
                      SpecificationCase{"tcp", false}, SpecificationCase{"stderr ", false},
                      SpecificationCase{"lsp:", false}, SpecificationCase{"File:x", false},
                      SpecificationCase{"tcpstream", false}),
    testing_support::NameBy(&SpecificationCase::specification));

struct TargetCase {
    const char* argument;
    const char* host;
    const char* port;
};

class LogTcpTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(LogTcpTarget, HostAndPortWithDefaults) {
    const auto [host, port] = core::TcpLogSink::target(GetParam().argument);
    EXPECT_EQ(host, GetParam().host);
    EXPECT_EQ(port, GetParam().port);
}

// The split is at the first colon, so "h:1:2" gives the port "1:2". An empty host becomes
// localhost. The default port is used only when there is no colon at all: "example" gets 47222,
// while "example:" keeps an empty port.
INSTANTIATE_TEST_SUITE_P(Table, LogTcpTarget,
                         ::testing::Values(TargetCase{"", "localhost", "47222"},
                                           TargetCase{":9000", "localhost", "9000"},
                                           TargetCase{"example", "example", "47222"},
                                           TargetCase{"example:", "example", ""},
                                           TargetCase{"10.0.0.1:80", "10.0.0.1", "80"},
                                           TargetCase{"h:1:2", "h", "1:2"}, TargetCase{":", "localhost", ""}),
                         testing_support::NameBy(&TargetCase::argument));

// ---- Stream sinks ----

struct ColourCase {
    uint32_t mode;
    uint32_t level;
    const char* written;
};

class LogStreamColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(LogStreamColour, WholeLineInTheLevelsColour) {
    const ColourCase& c = GetParam();
    // The stream is declared outside the inner block, so it is read after the sink has been
    // destroyed and anything the sink might add at its end would show up.
    std::ostringstream stream;
    {
        OutputStreamLogSink sink(stream, c.mode);
        // The text has a tab, an empty line and a second paragraph, to show that the colour is set
        // once around the whole text and not for each line in it.
        sink.write(c.level, *lineBuffer("a\tline\n\nstack"));
    }
    EXPECT_EQ(stream.str(), c.written);
}

// The colour code comes first and the reset just before the final line end, so no colour runs into
// the next line. The palettes give one level different codes: a warning is bright yellow (93) in
// mode 1 and normal yellow (33) in mode 2. Level 0 and INFO swap their greys between the two.
INSTANTIATE_TEST_SUITE_P(
    Table, LogStreamColour,
    ::testing::Values(ColourCase{0, Log::WARNING, "a\tline\n\nstack\n"},
                      ColourCase{1, Log::WARNING, "\033[93ma\tline\n\nstack\033[0m\n"},
                      ColourCase{2, Log::WARNING, "\033[33ma\tline\n\nstack\033[0m\n"},
                      ColourCase{1, 0, "\033[90ma\tline\n\nstack\033[0m\n"},
                      ColourCase{2, 0, "\033[37ma\tline\n\nstack\033[0m\n"},
                      ColourCase{1, Log::VERBOSE, "\033[36ma\tline\n\nstack\033[0m\n"},
                      ColourCase{2, Log::DEBUG, "\033[32ma\tline\n\nstack\033[0m\n"},
                      ColourCase{1, Log::INFO, "\033[37ma\tline\n\nstack\033[0m\n"},
                      ColourCase{2, Log::INFO, "\033[90ma\tline\n\nstack\033[0m\n"},
                      ColourCase{1, Log::ERROR, "\033[91ma\tline\n\nstack\033[0m\n"},
                      ColourCase{2, Log::CRITICAL, "\033[35ma\tline\n\nstack\033[0m\n"},
                      // A level beyond the palette takes the colour of "no level".
                      ColourCase{1, 9, "\033[90ma\tline\n\nstack\033[0m\n"},
                      // Only the two palettes colour.
                      ColourCase{3, Log::ERROR, "a\tline\n\nstack\n"}),
    testing_support::NameBy(&ColourCase::mode, &ColourCase::level));

TEST_F(LogSinkTest, StandardErrorGetsEachLineWithALineEnd) {
    // The sink exists before the capture begins. The capture redirects the descriptor beneath the
    // stream, so lines from a sink made earlier are still caught.
    ASSERT_TRUE(Log::instance().setOutputs({"stderr"}));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(logText("first"));
    EXPECT_TRUE(logText("second", Log::WARNING));
    // Not a terminal here, so no colour codes.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "first\nsecond\n");
}

TEST_F(LogSinkTest, UnknownSpecificationLeavesTheOthersWorking) {
    // The result is false as soon as one specification fails, yet the good one is installed and
    // keeps working.
    EXPECT_FALSE(Log::instance().setOutputs({"stderr", "STDERR", "none"}));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(logText("still here"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "still here\n");
}

TEST_F(LogSinkTest, StandardLogStream) {
    std::ostringstream stream;
    // The sink writes to std::clog, so exchanging its buffer is enough to catch the lines.
    std::streambuf* saved = std::clog.rdbuf(stream.rdbuf());
    EXPECT_TRUE(Log::instance().setOutputs({"stdlog"}));
    EXPECT_TRUE(logText("to clog", Log::ERROR));
    // Removes the sink before the buffer under std::clog is changed back.
    Log::instance().setOutputs({});
    // Has to happen before the test returns, or std::clog would keep pointing to the buffer of a
    // destroyed stream.
    std::clog.rdbuf(saved);
    EXPECT_EQ(stream.str(), "to clog\n");
}

TEST_F(LogSinkTest, FileIsTruncatedAndGetsEveryLine) {
    const testing_support::TempDir dir("kestro_log");
    const std::string path = dir.file("sink.log");
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the sink opens the file.
    std::ofstream(path) << "old content that must go\n";
    // Two equal specifications give one sink: every line is in the file once.
    ASSERT_TRUE(Log::instance().setOutputs({"file:" + path, "file:" + path}));
    EXPECT_TRUE(logText("one"));
    EXPECT_TRUE(logText("two"));
    // Each line is flushed as it is written.
    EXPECT_EQ(readFile(path), "one\ntwo\n");
    // Dropping the sink closes the file while its directory still exists; the second read shows
    // that closing adds nothing.
    Log::instance().setOutputs({});
    EXPECT_EQ(readFile(path), "one\ntwo\n");
}

struct FileFailureCase {
    const char* specification;
    const char* message;
};

// Takes the clean-up from LogSinkTest and only the parameter from WithParamInterface.
// TestWithParam would bring in a second Test base.
class LogFileFailure : public LogSinkTest, public ::testing::WithParamInterface<FileFailureCase> {};

// A file that cannot be opened makes setting the outputs fail with a message, instead of
// succeeding and writing nowhere; the other outputs of the list still work.
TEST_P(LogFileFailure, SettingTheOutputsFails) {
    ::testing::internal::CaptureStderr();
    // The failing output comes first, so the list must be worked through to the end for "stderr"
    // to be installed.
    EXPECT_FALSE(Log::instance().setOutputs({GetParam().specification, "stderr"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().message);
    ::testing::internal::CaptureStderr();
    // With a new capture the exact match also shows that the error is not reported again for later
    // lines.
    EXPECT_TRUE(logText("goes on"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "goes on\n");
}

// The end of each message is the system's text for the error. An empty path and a missing
// directory both give "No such file or directory", while opening "/" for writing gives "Is a
// directory".
INSTANTIATE_TEST_SUITE_P(
    Table, LogFileFailure,
    ::testing::Values(
        FileFailureCase{"file:", "Cannot open log file \"\": No such file or directory\n"},
        FileFailureCase{"file:/nonexistent-kestro-dir/x.log",
                        "Cannot open log file \"/nonexistent-kestro-dir/x.log\": No such file or directory\n"},
        FileFailureCase{"file:/", "Cannot open log file \"/\": Is a directory\n"}),
    testing_support::NameBy(&FileFailureCase::specification));

// Without a terminal to attach to, the console sink says so and writes nowhere.
TEST(LogConsoleDeathTest, WithoutTerminalSaysSo) {
    // The block runs in a child process, so leaving the terminal and exiting do not touch the test
    // runner. The exit code is 0 only if logging still reports success with nowhere to write. The
    // pattern is anchored at both ends, so the message must appear exactly once although two lines
    // are logged.
    EXPECT_EXIT(
        {
            ::setsid();  // leaves the controlling terminal behind
            Log::instance().setFormat(String());
            Log::instance().setOutputs({"console"});
            logText("lost");
            std::exit(logText("lost again") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^Cannot attach to console\n$");
}

// ---- TCP ----

TEST_F(LogSinkTest, FramedTcpSendsBigEndianLengthThenBytes) {
    LoopbackServer server;
    ASSERT_TRUE(Log::instance().setOutputs({"tcp:127.0.0.1:" + server.port()}));
    ASSERT_TRUE(server.accept());
    EXPECT_TRUE(logText("hello"));
    // The length is passed to the string because the zero bytes would end it early. Four bytes
    // carry the length 5, most significant byte first, and the five characters follow without a
    // line end.
    EXPECT_EQ(server.read(9), std::string("\0\0\0\5hello", 9));
    EXPECT_TRUE(logText(""));
    // An empty line is still sent, as a length of zero with nothing after it.
    EXPECT_EQ(server.read(4), std::string("\0\0\0\0", 4));
    // 5000 is 0x1388, so the length needs two bytes and shows their order: 13 before 88.
    const std::string longer(5000, 'z');
    EXPECT_TRUE(logText(longer.c_str()));
    EXPECT_EQ(server.read(4), std::string("\0\0\x13\x88", 4));
    EXPECT_EQ(server.read(longer.size()), longer);
}

TEST_F(LogSinkTest, StreamTcpSendsLinesWithNewlines) {
    LoopbackServer server;
    ASSERT_TRUE(Log::instance().setOutputs({"tcpstream:127.0.0.1:" + server.port()}));
    ASSERT_TRUE(server.accept());
    EXPECT_TRUE(logText("hello"));
    EXPECT_TRUE(logText("x\ty"));
    // Ten bytes in all, six for "hello" and four for the second text, each with its newline. No
    // length is sent in this form.
    EXPECT_EQ(server.read(10), "hello\nx\ty\n");
}

TEST_F(LogSinkTest, TcpWithoutHostConnectsToTheLocalMachine) {
    LoopbackServer server;
    ASSERT_TRUE(Log::instance().setOutputs({"tcpstream::" + server.port()}));
    ASSERT_TRUE(server.accept());
    EXPECT_TRUE(logText("local"));
    EXPECT_EQ(server.read(6), "local\n");
}

TEST_F(LogSinkTest, EqualTcpSpecificationsMakeOneConnection) {
    LoopbackServer server;
    const std::string specification = "tcpstream:127.0.0.1:" + server.port();
    ASSERT_TRUE(Log::instance().setOutputs({specification, specification}));
    // The line is sent before the server accepts; it waits in the queued connection until it is
    // read.
    EXPECT_TRUE(logText("once"));
    ASSERT_TRUE(server.accept());
    EXPECT_EQ(server.read(5), "once\n");
    // A second connection would already be queued by now, so a short wait is enough to show that
    // there is none.
    EXPECT_FALSE(server.accept(200));
}

// A server that cannot be reached makes setting the outputs fail with the reason; the other
// outputs still get every line.
TEST_F(LogSinkTest, UnreachableTcpServerIsReported) {
    const std::string port = closedPort();
    ::testing::internal::CaptureStderr();
    // "stderr" stands before the failing server here, the reverse of the file test, so position in
    // the list does not decide whether the good output survives.
    EXPECT_FALSE(Log::instance().setOutputs({"stderr", "tcp:127.0.0.1:" + port}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Cannot create TCP log sink (server = 127.0.0.1:" + port + "): Connection refused\n");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(logText("after"));
    EXPECT_TRUE(logText("again"));
    // Neither line brings a second error message, so the failed sink is not tried again for each
    // line.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\nagain\n");
}

TEST_F(LogSinkTest, UnresolvableHostAndEmptyPortAreReported) {
    // One port is empty and the other is a service name that does not resolve, so both sinks fail
    // before there is a server to refuse them.
    for (const char* specification : {"tcp:127.0.0.1:", "tcpstream:127.0.0.1:no-such-service-kestro"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Log::instance().setOutputs({specification}));
        const std::string message = ::testing::internal::GetCapturedStderr();
        // Only the beginning is compared, because the reason that follows comes from the system
        // and can differ between machines. rfind with position 0 tests just the start of the text.
        EXPECT_EQ(message.rfind("Cannot create TCP log sink (server = 127.0.0.1:", 0), 0u) << message;
        EXPECT_EQ(message.back(), '\n');
    }
}

TEST_F(LogSinkTest, BrokenConnectionDropsLinesQuietly) {
    LoopbackServer server;
    ASSERT_TRUE(Log::instance().setOutputs({"tcp:127.0.0.1:" + server.port()}));
    ASSERT_TRUE(server.accept());
    // The first send after this can still succeed, since the system learns of the closed peer only
    // from its answer. Later sends are the ones that fail, so a single line would not test the
    // case.
    server.closeConnection();
    // Sending to a closed peer must neither raise SIGPIPE nor stop the logger.
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(logText("into the void"));
    // Added after the failures, so the captured line shows that the logger still delivers to its
    // other sinks.
    testing_support::LogCapture capture;
    EXPECT_TRUE(logText("still logging"));
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"still logging"});
}

// ---- Debugger ----

// The debugger sink decides once, when it is made, whether a debugger is there: a tracer that
// attaches later sees nothing from it, and a sink made while traced writes to standard error.
TEST(LogDebuggerSink, PresenceIsDecidedWhenMade) {
    // Holds only while the test process itself is not being traced, so this test cannot pass under
    // a debugger.
    EXPECT_FALSE(core::VisualStudioDebuggerOutputLogSink::isDebuggerPresent());
    // Carries the child's standard error to the parent, where it can be compared after the child
    // has ended.
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on each path, so it runs no exit handlers and does not
    // continue with the parent's tests. The exit code tells the parent where it stopped: 2 when
    // tracing was refused, 3 when the tracer was not noticed, 4 when a sink holds the wrong
    // answer.
    if (child == 0) {
        ::dup2(output[1], STDERR_FILENO);
        // Made before the tracer exists, so it must remember "no debugger" for its whole life.
        core::VisualStudioDebuggerOutputLogSink before;
        // The parent becomes this process's tracer, as a debugger would.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(2);
        // The static query looks again at each call: it said no in the parent and must say yes
        // now.
        if (!core::VisualStudioDebuggerOutputLogSink::isDebuggerPresent()) ::_exit(3);
        core::VisualStudioDebuggerOutputLogSink after;
        // The process is already traced at this point, so only the answer stored at construction
        // can keep this line back.
        before.write(Log::INFO, *lineBuffer("unseen"));
        after.write(Log::INFO, *lineBuffer("seen"));
        ::_exit(before.debuggerPresent() || !after.debuggerPresent() ? 4 : 0);
    }
    ::close(output[1]);
    int status = 0;
    // The child can finish before anything is read, because its few bytes fit into the pipe.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::string written;
    char chunk[64];
    // The loop ends when read returns 0. That needs every write end closed: the parent has closed
    // its own, and the child's went when it ended.
    for (ssize_t n; (n = ::read(output[0], chunk, sizeof chunk)) > 0;) written.append(chunk, static_cast<size_t>(n));
    ::close(output[0]);
    // The exit code means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    // A system may forbid tracing, for example in a restricted container; that says nothing about
    // the sink, so the test is skipped.
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "tracing is not permitted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(written, "seen\n");
}

TEST_F(LogSinkTest, DebuggerSinkWithoutDebuggerWritesNothing) {
    // Setting this output succeeds without a debugger, unlike a file that cannot be opened; its
    // lines are simply dropped.
    ASSERT_TRUE(Log::instance().setOutputs({"vsdebugger"}));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(logText("nobody listens"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// ---- Editor ----

struct Forwarded {
    uint32_t level;
    // A copy of the text, so it stays readable after the forwarder has returned.
    std::string text;
};
// The forwarding function captures nothing, so what it receives has to be kept outside the
// fixture.
std::vector<Forwarded> g_forwarded;

class LspSinkTest : public LogSinkTest {
protected:
    void SetUp() override {
        LogSinkTest::SetUp();
        // Drops what an earlier test left in the global, since the fixture is made anew for each
        // test but this vector is not.
        g_forwarded.clear();
        core::LspLogSink::setForwarder([](uint32_t level, const char* text) { g_forwarded.push_back({level, text}); });
    }
    void TearDown() override {
        // Removed before the base class sets the outputs again, so nothing is forwarded after the
        // test.
        core::LspLogSink::setForwarder(nullptr);
        LogSinkTest::TearDown();
    }
};

TEST_F(LspSinkTest, LinesGoToTheForwarderWithTheirLevels) {
    ASSERT_TRUE(Log::instance().setOutputs({"lsp"}));
    // The level then arrives twice, as a word in the text and as a number beside it, and both can
    // be compared.
    Log::instance().setFormat(String("ll"));
    EXPECT_TRUE(logText("hello editor", Log::WARNING));
    EXPECT_TRUE(logText("details", Log::VERBOSE));
    Log::instance().setFormat(String());
    ASSERT_EQ(g_forwarded.size(), 2u);
    EXPECT_EQ(g_forwarded[0].level, uint32_t(Log::WARNING));
    // The sink passes on the decorated line, and without a line end, unlike the stream sinks.
    EXPECT_EQ(g_forwarded[0].text, "WARNING\thello editor");
    EXPECT_EQ(g_forwarded[1].level, uint32_t(Log::VERBOSE));
    EXPECT_EQ(g_forwarded[1].text, "VERBOSE\tdetails");
}

TEST_F(LspSinkTest, WithoutServerLinesAreDropped) {
    ASSERT_TRUE(Log::instance().setOutputs({"lsp"}));
    // The forwarder is taken away after the sink was made. The line is dropped all the same, so
    // the sink must look the forwarder up when it writes and not keep the one it started with.
    core::LspLogSink::setForwarder(nullptr);
    EXPECT_TRUE(logText("dropped"));
    EXPECT_TRUE(g_forwarded.empty());
    EXPECT_EQ(core::LspLogSink::forwarder(), nullptr);
}

// ---- Terminal modes ----

TEST(LogConsoleRestorer, ColouringSinksShareOneInstance) {
    std::ostringstream stream;
    // A weak pointer watches the shared instance without becoming an owner that would keep it
    // alive.
    std::weak_ptr<core::ConsoleRestorer> shared;
    {
        // Held by pointers so that the sinks can be destroyed one at a time and in a chosen order.
        auto first = std::make_unique<OutputStreamLogSink>(stream, OutputStreamLogSink::DARK_PALETTE);
        auto second = std::make_unique<OutputStreamLogSink>(stream, OutputStreamLogSink::LIGHT_PALETTE);
        OutputStreamLogSink plain(stream, OutputStreamLogSink::NO_COLOURS);
        ASSERT_NE(first->consoleRestorer(), nullptr);
        EXPECT_EQ(first->consoleRestorer(), second->consoleRestorer());
        // A sink without colours takes no part in the sharing, so the instance can go below
        // although plain is still alive.
        EXPECT_EQ(plain.consoleRestorer(), nullptr);
        shared = first->consoleRestorer();
        first.reset();
        // The second sink is still an owner, so the instance has to survive the first.
        EXPECT_FALSE(shared.expired());
        second.reset();
        EXPECT_TRUE(shared.expired());
    }
    // A later colouring sink gets a fresh instance.
    OutputStreamLogSink again(stream, OutputStreamLogSink::DARK_PALETTE);
    // The instance is made again on demand: the earlier one expired with its last sink and must
    // not block a new one.
    EXPECT_NE(again.consoleRestorer(), nullptr);
}

// With standard output on a terminal, its mode is put back when the last colouring sink goes.
TEST(LogConsoleRestorerDeathTest, RestoresTheTerminalModeAfterTheLastSink) {
    // The child puts a pseudo-terminal in place of its standard output, makes two colouring sinks
    // and then flips the echo flag. After the first sink goes the flag must still be flipped;
    // after the second it must be back as it was. The exit codes name the step: 2 for a failed
    // set-up, 3 for a wrong descriptor, 4 for restoring too early, 5 for not restoring.
    EXPECT_EXIT(
        {
            const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) std::exit(2);
            const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
            if (terminal < 0 || ::dup2(terminal, STDOUT_FILENO) < 0) std::exit(2);
            termios mode{};
            ::tcgetattr(STDOUT_FILENO, &mode);
            const bool echoing = (mode.c_lflag & ECHO) != 0;
            std::ostringstream stream;
            auto first = std::make_unique<OutputStreamLogSink>(stream, 1);
            auto second = std::make_unique<OutputStreamLogSink>(stream, 2);
            if (first->consoleRestorer()->outputDescriptor() != STDOUT_FILENO) std::exit(3);
            mode.c_lflag ^= ECHO;  // somebody changes the mode meanwhile
            ::tcsetattr(STDOUT_FILENO, TCSANOW, &mode);
            first.reset();
            ::tcgetattr(STDOUT_FILENO, &mode);
            if (((mode.c_lflag & ECHO) != 0) == echoing) std::exit(4);  // not yet restored
            second.reset();
            ::tcgetattr(STDOUT_FILENO, &mode);
            std::exit(((mode.c_lflag & ECHO) != 0) == echoing ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// Outputs receive a line in the byte order of their specifications: "lsp" before "stderr".
TEST_F(LspSinkTest, OutputsReceiveLinesInSpecificationOrder) {
    // Replaces the forwarder from SetUp with one that writes to standard error, so both outputs
    // end up in one captured text and their order can be seen.
    core::LspLogSink::setForwarder([](uint32_t, const char* text) {
        const std::string marked = std::string("lsp:") + text + "\n";
        (void)!::write(STDERR_FILENO, marked.data(), marked.size());
    });
    // Given in the opposite order on purpose of the check: "lsp" sorts before "stderr", so the
    // order of this list must not decide.
    ASSERT_TRUE(Log::instance().setOutputs({"stderr", "lsp"}));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(logText("ordered"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lsp:ordered\nordered\n");
}

}  // namespace
