// The byte streams of the connection to the editor: a reading buffer and a writing buffer over
// file descriptors (the standard input and output, or one connected socket). The reader task and
// the writers use different stream objects with different buffers, so that nothing of a stream's
// state (positions, error codes, tied streams) is shared between the two directions; only the
// descriptor of a socket is common, and the kernel serialises what happens on it.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <ostream>

namespace compiler::server {

class DescriptorReadBuffer;
class DescriptorWriteBuffer;

class Connection {
public:
    // The standard input (fd 0) and output (fd 1); they stay open when the connection ends.
    static std::unique_ptr<Connection> standardStreams();
    // A connected stream socket, owned from here on: switched to blocking mode, for TCP with
    // Nagle's algorithm off (TCP_NODELAY), written without SIGPIPE when the peer has gone, and
    // closed with the connection.
    static std::unique_ptr<Connection> overSocket(int descriptor);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Only the reader task reads here.
    std::istream& input() { return m_input; }
    // What the reading thread runs when its wait for input is woken; then it waits on. Set
    // before the reading starts.
    void setWakeHandler(std::function<void()> handler);
    // Any thread: wakes the reader's wait for input to run the wake handler. A wake while the
    // reader does not wait is kept for its next wait.
    void wakeReader();
    // Writers serialise their writes themselves (whole frames under one lock).
    std::ostream& output() { return m_output; }

private:
    Connection(int inputDescriptor, int outputDescriptor, bool socket, int ownedDescriptor);

    std::unique_ptr<DescriptorReadBuffer> m_readBuffer;
    std::unique_ptr<DescriptorWriteBuffer> m_writeBuffer;
    std::istream m_input;
    std::ostream m_output;
    // Closed by the destructor; -1 for the standard streams.
    int m_ownedDescriptor;
};

}  // namespace compiler::server
