// The server's run: the event loop and its batches, failures that end it, the TCP client
// connection, the record file, and the exit codes of the built server on broken input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/filesystem.hpp>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "common/temp_dir.h"
#include "compiler/server/server.h"
#include "compiler/server/message_stream.h"
#include "kestro_program_options.h"

namespace {

namespace bfs = boost::filesystem;
using boost::asio::ip::tcp;

std::vector<std::string> messagesOf(const testing_support::LogCapture& capture) { return capture.texts(); }

size_t countOf(const std::vector<std::string>& texts, const std::string& wanted) {
    size_t count = 0;
    for (const std::string& text : texts) count += text == wanted ? 1 : 0;
    return count;
}

bool contains(const std::vector<std::string>& texts, const std::string& wanted) { return countOf(texts, wanted) > 0; }

// Sets options of the settings singleton for one test and puts the old values back.
class OptionScope {
public:
    OptionScope() : m_redirect(options().lspRedirect), m_record(options().record) {}
    ~OptionScope() {
        options().lspRedirect = m_redirect;
        options().record = m_record;
    }
    static ProgramOptions& options() { return *ProgramOptions::instance(); }

private:
    std::string m_redirect;
    std::string m_record;
};

// A listener on the loopback interface that accepts one client and closes the connection when
// told to.
class Peer {
public:
    Peer() : m_acceptor(m_io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)) {
        m_thread = std::thread([this] {
            tcp::socket socket(m_io);
            boost::system::error_code error;
            m_acceptor.accept(socket, error);
            m_close.get_future().wait();
            socket.close(error);
        });
    }
    ~Peer() {
        close();
        m_thread.join();
    }
    uint16_t port() const { return m_acceptor.local_endpoint().port(); }
    void close() {
        if (!m_closed.exchange(true)) m_close.set_value();
    }

private:
    boost::asio::io_context m_io;
    tcp::acceptor m_acceptor;
    std::promise<void> m_close;
    std::atomic<bool> m_closed{false};
    std::thread m_thread;
};

TEST(ServerRun, EveryEventOfTheStoppingBatchRuns) {
    OptionScope scope;
    Peer peer;
    OptionScope::options().lspRedirect = "127.0.0.1:" + std::to_string(peer.port());
    testing_support::LogCapture capture;
    std::vector<std::string> order;
    int32_t result = -1;
    {
        compiler::Server server;
        server.postEvent([&] {
            order.push_back("first");
            return true;
        });
        server.postEvent([&] {
            order.push_back("second");
            peer.close();
            return false;
        });
        result = server.run();
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    const auto texts = messagesOf(capture);
    EXPECT_EQ(countOf(texts, "Should exit"), 1u);
    EXPECT_TRUE(contains(texts, "Starting server..."));
    EXPECT_TRUE(contains(texts, "Connected to 127.0.0.1:" + std::to_string(peer.port())));
    EXPECT_TRUE(contains(texts, "Server started"));
    EXPECT_TRUE(contains(texts, "Destroying threads"));
    EXPECT_TRUE(contains(texts, "Server stopped"));
}

TEST(ServerRun, EventPostedDuringABatchRunsInTheNextPass) {
    OptionScope scope;
    Peer peer;
    OptionScope::options().lspRedirect = "127.0.0.1:" + std::to_string(peer.port());
    testing_support::LogCapture capture;
    std::vector<std::string> order;
    {
        compiler::Server server;
        server.postEvent([&] {
            order.push_back("a");
            server.postEvent([&] {
                order.push_back("c");
                peer.close();
                return true;
            });
            return false;
        });
        server.postEvent([&] {
            order.push_back("b");
            return false;
        });
        EXPECT_EQ(server.run(), 0);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ServerRun, ExceptionEndsTheLoopWithResultOne) {
    OptionScope scope;
    Peer peer;
    OptionScope::options().lspRedirect = "127.0.0.1:" + std::to_string(peer.port());
    testing_support::LogCapture capture;
    bool laterRan = false;
    {
        compiler::Server server;
        server.postEvent([&]() -> bool {
            peer.close();
            throw std::runtime_error("boom");
        });
        server.postEvent([&] {
            laterRan = true;
            return false;
        });
        EXPECT_EQ(server.run(), 1);
    }
    EXPECT_FALSE(laterRan);
    const auto lines = capture.lines();
    bool logged = false;
    for (const auto& line : lines)
        if (line.text == "Uncaught exception (std::runtime_error): boom") {
            EXPECT_EQ(line.level, core::Log::ERROR);
            logged = true;
        }
    EXPECT_TRUE(logged);
    EXPECT_TRUE(contains(messagesOf(capture), "Destroying threads"));
    EXPECT_TRUE(contains(messagesOf(capture), "Server stopped"));
}

TEST(ServerRun, ClosedConnectionEndsTheRunNormally) {
    OptionScope scope;
    Peer peer;
    peer.close();
    // Without a host the default host is used.
    OptionScope::options().lspRedirect = ":" + std::to_string(peer.port());
    testing_support::LogCapture capture;
    {
        compiler::Server server;
        EXPECT_EQ(server.run(), 0);
    }
    EXPECT_TRUE(contains(messagesOf(capture), "Cannot read header"));
}

TEST(ServerRun, FailedConnectionEndsBeforeTheLoop) {
    OptionScope scope;
    uint16_t port = 0;
    {
        // A port that was free a moment ago and has no listener now.
        boost::asio::io_context io;
        tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
        port = acceptor.local_endpoint().port();
    }
    for (const std::string& redirect : {"127.0.0.1:" + std::to_string(port), std::string("127.0.0.1:")}) {
        OptionScope::options().lspRedirect = redirect;
        testing_support::LogCapture capture;
        {
            compiler::Server server;
            EXPECT_EQ(server.run(), 1) << redirect;
        }
        const auto texts = messagesOf(capture);
        EXPECT_TRUE(contains(texts, "Cannot connect to " + redirect)) << redirect;
        EXPECT_FALSE(contains(texts, "Server started"));
        EXPECT_FALSE(contains(texts, "Server stopped"));
    }
}

// ---- the record file ----

class RecordTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return m_dir.file(name); }
    static std::string read(const std::string& file) { return testing_support::readFile(file); }
    static void touch(const std::string& file, std::time_t time) {
        std::ofstream(file) << "old";
        bfs::last_write_time(file, time);
    }
    bool setup(const std::string& name) {
        OptionScope::options().record = name;
        compiler::Server server;
        return server.setupRecording();
    }

    OptionScope m_scope;
    testing_support::TempDir m_dir{"kestro_record"};
};

TEST_F(RecordTest, PlainNameStartsWithTheVersionLine) {
    touch(path("plain.log"), 1000);
    ASSERT_TRUE(setup(path("plain.log")));
    const std::string content = read(path("plain.log"));
    EXPECT_EQ(content.rfind("v\t2\t6.14.0.22053-dev 'Tamsvik' ", 0), 0u) << content;
    EXPECT_EQ(content.back(), '\n');
    EXPECT_EQ(content.find('\n'), content.size() - 1);
}

TEST_F(RecordTest, OnlyTheOwnerMayReadTheRecord) {
    // Also an older record that others could read loses that access when it is reused.
    touch(path("shared.log"), 1000);
    bfs::permissions(path("shared.log"), bfs::perms(0644));
    ASSERT_TRUE(setup(path("shared.log")));
    EXPECT_EQ(bfs::status(path("shared.log")).permissions() & bfs::all_all, bfs::perms(0600));
    ASSERT_TRUE(setup(path("fresh.log")));
    EXPECT_EQ(bfs::status(path("fresh.log")).permissions() & bfs::all_all, bfs::perms(0600));
}

TEST_F(RecordTest, RotationPicksTheDigitAfterTheNewestFile) {
    ASSERT_TRUE(setup(path("rec#.log")));
    EXPECT_TRUE(bfs::exists(path("rec0.log")));
    bfs::last_write_time(path("rec0.log"), 2000);
    touch(path("rec3.log"), 1000);
    ASSERT_TRUE(setup(path("rec#.log")));
    EXPECT_TRUE(bfs::exists(path("rec1.log")));

    // After 9 comes 0 again, and the file is emptied.
    touch(path("rec9.log"), 5000);
    touch(path("rec0.log"), 1000);
    bfs::last_write_time(path("rec1.log"), 1000);
    ASSERT_TRUE(setup(path("rec#.log")));
    EXPECT_EQ(read(path("rec0.log")).rfind("v\t2\t", 0), 0u);
}

TEST_F(RecordTest, RotationIgnoresOtherNames) {
    touch(path("recx.log"), 9000);
    touch(path("rec12.log"), 9000);
    touch(path("rec5.txt"), 9000);
    ASSERT_TRUE(setup(path("rec#.log")));
    EXPECT_TRUE(bfs::exists(path("rec0.log")));
}

TEST_F(RecordTest, OnlyTheFirstHashRotates) {
    ASSERT_TRUE(setup(path("a#b#.log")));
    EXPECT_TRUE(bfs::exists(path("a0b#.log")));
}

TEST_F(RecordTest, MissingDirectoryFails) {
    testing_support::LogCapture capture;
    const std::string name = path("missing/rec.log");
    EXPECT_FALSE(setup(name));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::ERROR);
    EXPECT_EQ(lines[0].text, "Cannot open file \"" + name + "\" to record LSP messages.");

    testing_support::LogCapture rotating;
    EXPECT_FALSE(setup(path("missing/rec#.log")));
    ASSERT_EQ(rotating.lines().size(), 1u);
    EXPECT_EQ(rotating.lines()[0].level, core::Log::ERROR);
}

TEST_F(RecordTest, MessagesAreRecordedEscaped) {
    OptionScope::options().record = path("io.log");
    {
        compiler::Server server;
        ASSERT_TRUE(server.setupRecording());
        std::istringstream input(compiler::server::frameMessage(core::String("{\"a\":\"\\\\\"}")));
        std::ostringstream output;
        server.connectStreams(&input, &output);
        server.input();
        server.send(core::String("{\"b\":\"x\"}"));
    }
    const std::string content = read(path("io.log"));
    EXPECT_NE(content.find(">\t{\"a\":\"\\x5C\\x5C\"}\n"), std::string::npos) << content;
    EXPECT_NE(content.find("<\t{\\\"b\\\":\\\"x\\\"}\n"), std::string::npos) << content;
}

// ---- exit codes of the built server on broken input ----

struct ExitCase {
    std::string input;
    int exitCode;
    std::string logged;
};

class ExitCodeTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodeTest, InputDecidesTheExitCode) {
    const testing_support::TempDir dir("kestro_exit");
    const std::string in = dir.file("in");
    const std::string err = dir.file("err");
    std::ofstream(in, std::ios::binary) << GetParam().input;
    const std::string command =
        std::string("'") + KESTROLS_EXECUTABLE + "' < '" + in + "' > /dev/null 2> '" + err + "'";
    const int status = std::system(command.c_str());
    std::ifstream errors(err);
    std::stringstream logged;
    logged << errors.rdbuf();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GetParam().exitCode) << logged.str();
    EXPECT_NE(logged.str().find(GetParam().logged), std::string::npos) << logged.str();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ExitCodeTest,
    ::testing::Values(ExitCase{"", 0, "Cannot read header"},
                      ExitCase{"Content-Length: 20\r\n\r\n0123456789", 1, "Cannot read data"},
                      ExitCase{"Content-Length: 4294967295\r\n\r\n", 1, "exceeds the limit"},
                      // Unreadable JSON is dropped and the next message is read.
                      ExitCase{"Content-Length: 3\r\n\r\n{x}", 0, "Cannot read header"}),
    testing_support::NameBy(&ExitCase::input));

}  // namespace
