// The descriptor buffers of the editor connection on POSIX systems: recv()/read() on the reading
// side after poll() on the descriptor and an eventfd that wakes the wait, send()/write() on the
// writing side, each retried after an interruption.
#include "compiler/server/connection_stream.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <streambuf>
#include <utility>
#include <vector>

namespace compiler::server {

namespace {

// Large enough that a big body arrives in few system calls, small enough to cost nothing idle.
constexpr size_t kReadBufferSize = 64 * 1024;

}  // namespace

// Reads through a buffer of its own. A read that ends the input or fails gives end of file; the
// stream then fails, which is how the framing sees the end of the connection. Without an eventfd
// (the system refused one) the read waits alone and no wake reaches it.
class DescriptorReadBuffer final : public std::streambuf {
public:
    DescriptorReadBuffer(int descriptor, bool socket)
        : m_descriptor(descriptor),
          m_socket(socket),
          m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          m_buffer(kReadBufferSize) {
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
    }
    ~DescriptorReadBuffer() override {
        if (m_wake >= 0) ::close(m_wake);
    }
    DescriptorReadBuffer(const DescriptorReadBuffer&) = delete;
    DescriptorReadBuffer& operator=(const DescriptorReadBuffer&) = delete;

    void setWakeHandler(std::function<void()> handler) { m_wakeHandler = std::move(handler); }
    void wake() {
        const uint64_t one = 1;
        if (m_wake >= 0) static_cast<void>(::write(m_wake, &one, sizeof one));
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        for (;;) {
            awaitInput();
            const ssize_t count = m_socket ? ::recv(m_descriptor, m_buffer.data(), m_buffer.size(), 0)
                                           : ::read(m_descriptor, m_buffer.data(), m_buffer.size());
            if (count > 0) {
                setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + count);
                return traits_type::to_int_type(*gptr());
            }
            if (count < 0 && errno == EINTR) continue;
            return traits_type::eof();
        }
    }

private:
    // Until the descriptor has bytes, an end or an error for the read to see; each wake
    // meanwhile runs the handler.
    void awaitInput() {
        if (m_wake < 0) return;
        for (;;) {
            pollfd entries[] = {{m_descriptor, POLLIN, 0}, {m_wake, POLLIN, 0}};
            if (::poll(entries, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;  // the read reports it
            }
            if ((entries[1].revents & POLLIN) != 0) {
                uint64_t wakes = 0;
                static_cast<void>(::read(m_wake, &wakes, sizeof wakes));
                runWakeHandler();
            }
            if (entries[0].revents != 0) return;
        }
    }
    void runWakeHandler() noexcept {
        if (!m_wakeHandler) return;
        try {
            m_wakeHandler();
        } catch (...) {
            // What the reader's thread does meanwhile never ends the input.
        }
    }

    int m_descriptor;
    bool m_socket;
    int m_wake;
    std::vector<char> m_buffer;
    std::function<void()> m_wakeHandler;
};

// Unbuffered: every write goes to the descriptor at once and completely, so a frame written in
// one call leaves in one piece and there is nothing to flush.
class DescriptorWriteBuffer final : public std::streambuf {
public:
    DescriptorWriteBuffer(int descriptor, bool socket) : m_descriptor(descriptor), m_socket(socket) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        std::streamsize written = 0;
        while (written < size) {
            const size_t rest = static_cast<size_t>(size - written);
            const ssize_t count = m_socket ? ::send(m_descriptor, data + written, rest, MSG_NOSIGNAL)
                                           : ::write(m_descriptor, data + written, rest);
            if (count > 0) {
                written += count;
                continue;
            }
            if (count < 0 && errno == EINTR) continue;
            break;
        }
        return written;
    }

    int_type overflow(int_type byte) override {
        if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
        const char c = traits_type::to_char_type(byte);
        return xsputn(&c, 1) == 1 ? byte : traits_type::eof();
    }

private:
    int m_descriptor;
    bool m_socket;
};

Connection::Connection(int inputDescriptor, int outputDescriptor, bool socket, int ownedDescriptor)
    : m_readBuffer(std::make_unique<DescriptorReadBuffer>(inputDescriptor, socket)),
      m_writeBuffer(std::make_unique<DescriptorWriteBuffer>(outputDescriptor, socket)),
      m_input(m_readBuffer.get()),
      m_output(m_writeBuffer.get()),
      m_ownedDescriptor(ownedDescriptor) {}

Connection::~Connection() {
    if (m_ownedDescriptor >= 0) ::close(m_ownedDescriptor);
}

void Connection::setWakeHandler(std::function<void()> handler) { m_readBuffer->setWakeHandler(std::move(handler)); }

void Connection::wakeReader() { m_readBuffer->wake(); }

std::unique_ptr<Connection> Connection::standardStreams() {
    return std::unique_ptr<Connection>(new Connection(STDIN_FILENO, STDOUT_FILENO, false, -1));
}

std::unique_ptr<Connection> Connection::overSocket(int descriptor) {
    // A socket that was used for asynchronous work may have been left non-blocking; the reader
    // must wait for bytes instead of seeing an error.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    // Every write is a whole frame that the peer waits for: with Nagle's algorithm on, a frame
    // written while the one before is not yet acknowledged would wait for the peer's delayed
    // acknowledgement, some 40 ms. A socket of another family refuses the option and needs none.
    const int noDelay = 1;
    static_cast<void>(::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay));
    return std::unique_ptr<Connection>(new Connection(descriptor, descriptor, true, descriptor));
}

}  // namespace compiler::server
