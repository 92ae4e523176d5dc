// The connection streams over a loopback socket pair: one reader and several locked writers at
// once on each end, the end of the input, writing to a peer that has gone, the wake of a reader
// that waits, and Nagle's algorithm off on a TCP socket.
#include "compiler/server/connection_stream.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/gate.h"
#include "compiler/server/message_stream.h"

namespace {

using compiler::server::Connection;
using compiler::server::ReadResult;
using boost::asio::ip::tcp;

// The descriptors of two connected sockets on 127.0.0.1: the accepted end, then the end that
// connected (the server's, with --lsp-redirect).
std::pair<int, int> loopbackDescriptors() {
    boost::asio::io_context context;
    tcp::acceptor acceptor(context, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    tcp::socket client(context);
    client.connect(acceptor.local_endpoint());
    tcp::socket accepted(context);
    acceptor.accept(accepted);
    return {accepted.release(), client.release()};
}

// The same sockets, each as a connection of its own.
std::pair<std::unique_ptr<Connection>, std::unique_ptr<Connection>> loopbackPair() {
    const auto [accepted, connected] = loopbackDescriptors();
    return {Connection::overSocket(accepted), Connection::overSocket(connected)};
}

// Bodies of mixed sizes (some far beyond a socket buffer and a read step) that name their writer
// and their place, so that a torn or reordered frame shows.
std::string bodyOf(int writer, int index) {
    static constexpr size_t kPadding[] = {0, 3000, 70000, 200000};
    const std::string head = "{\"w\":" + std::to_string(writer) + ",\"n\":" + std::to_string(index) + ",\"p\":\"";
    return head + std::string(kPadding[index % 4], static_cast<char>('a' + writer)) + "\"}";
}

// Reads `count` messages; their bodies, or fewer when a frame was not a whole message.
std::vector<std::string> readBodies(std::istream& input, int count) {
    std::vector<std::string> bodies;
    for (int i = 0; i < count; ++i) {
        ReadResult result = compiler::server::readMessage(input);
        if (result.status != ReadResult::Message) break;
        bodies.push_back(std::move(result.body));
    }
    return bodies;
}

// Each end reads on one thread while several threads write whole frames under one lock, as the
// server's reader task and its writers do; all start together. Every frame must arrive whole, each
// writer's frames in their order.
TEST(ConnectionStream, ReadsWhileSeveralThreadsWrite) {
    constexpr int kWriters = 4;
    constexpr int kPerWriter = 24;
    auto [server, peer] = loopbackPair();
    std::latch start(2 + 2 * kWriters);
    std::mutex serverWriteLock;
    std::mutex peerWriteLock;
    std::vector<std::string> serverRead;
    std::vector<std::string> peerRead;
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        start.arrive_and_wait();
        serverRead = readBodies(server->input(), kWriters * kPerWriter);
    });
    threads.emplace_back([&] {
        start.arrive_and_wait();
        peerRead = readBodies(peer->input(), kWriters * kPerWriter);
    });
    for (int writer = 0; writer < kWriters; ++writer) {
        threads.emplace_back([&, writer] {
            start.arrive_and_wait();
            for (int i = 0; i < kPerWriter; ++i) {
                std::lock_guard<std::mutex> guard(serverWriteLock);
                ASSERT_TRUE(compiler::server::writeMessage(server->output(), core::String(bodyOf(writer, i))));
            }
        });
        threads.emplace_back([&, writer] {
            start.arrive_and_wait();
            for (int i = 0; i < kPerWriter; ++i) {
                std::lock_guard<std::mutex> guard(peerWriteLock);
                ASSERT_TRUE(compiler::server::writeMessage(peer->output(), core::String(bodyOf(writer, i))));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (const auto* received : {&serverRead, &peerRead}) {
        ASSERT_EQ(received->size(), size_t(kWriters * kPerWriter));
        std::vector<int> next(kWriters, 0);
        for (const std::string& body : *received) {
            const int writer = body[5] - '0';
            ASSERT_GE(writer, 0);
            ASSERT_LT(writer, kWriters);
            EXPECT_EQ(body, bodyOf(writer, next[writer]));
            ++next[writer];
        }
        EXPECT_EQ(next, std::vector<int>(kWriters, kPerWriter));
    }
}

// Each frame leaves at once: a small write that follows one not yet acknowledged does not wait for
// the peer's delayed acknowledgement, on the end that connects (the server's, with
// --lsp-redirect) and on the end that accepts.
TEST(ConnectionStream, ATcpSocketSendsWithoutDelay) {
    const auto [accepted, connected] = loopbackDescriptors();
    for (const int descriptor : {connected, accepted}) {
        const std::unique_ptr<Connection> connection = Connection::overSocket(descriptor);
        int noDelay = 0;
        socklen_t size = sizeof noDelay;
        ASSERT_EQ(::getsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
        EXPECT_NE(noDelay, 0);
    }
}

// A peer that closes ends the other side's input between messages, and writing to it fails
// instead of raising SIGPIPE (which would end the process).
TEST(ConnectionStream, PeerThatClosesEndsInputAndWrites) {
    auto [server, peer] = loopbackPair();
    ASSERT_TRUE(compiler::server::writeMessage(peer->output(), core::String("{}")));
    peer.reset();
    EXPECT_EQ(readBodies(server->input(), 2), std::vector<std::string>{"{}"});
    EXPECT_EQ(compiler::server::readMessage(server->input()).status, ReadResult::EndOfHeader);
    // The first writes may still be taken before the reset of the connection comes back.
    bool failed = false;
    for (int i = 0; i < 100 && !failed; ++i)
        failed = !compiler::server::writeMessage(server->output(), core::String(std::string(4096, 'x')));
    EXPECT_TRUE(failed);
}

// A wake reaches the reader while it waits for a message: its thread runs the wake handler and
// waits on, and the message then arrives whole. A wake before the reader waits is kept for its
// wait.
TEST(ConnectionStream, AWakeRunsTheHandlerOnTheWaitingReader) {
    auto [server, peer] = loopbackPair();
    std::mutex mutex;
    std::vector<std::thread::id> wokenOn;
    testing_support::Gate woken[2];
    server->setWakeHandler([&] {
        std::lock_guard<std::mutex> lock(mutex);
        wokenOn.push_back(std::this_thread::get_id());
        if (wokenOn.size() <= 2) woken[wokenOn.size() - 1].open();
    });
    server->wakeReader();
    std::thread::id readerThread;
    std::vector<std::string> read;
    std::thread reader([&] {
        readerThread = std::this_thread::get_id();
        read = readBodies(server->input(), 1);
    });
    ASSERT_TRUE(woken[0].waitPatiently());
    server->wakeReader();
    ASSERT_TRUE(woken[1].waitPatiently());
    ASSERT_TRUE(compiler::server::writeMessage(peer->output(), core::String("{\"n\":1}")));
    reader.join();
    EXPECT_EQ(read, std::vector<std::string>{"{\"n\":1}"});
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(wokenOn, (std::vector<std::thread::id>{readerThread, readerThread}));
}

}  // namespace
