// compiler::MessageChannel: the server's side of the conversation with the editor. It holds the
// connection (the standard streams, a TCP socket, or any pair of streams a host hands it), writes
// whole messages from any thread so that they never interleave, and keeps the record file of the
// conversation when one is asked for.
//
// Thread rule: the channel's lock guards the writing stream, the record lock the record file; a
// write records its line and then writes the message, taking one lock and then the other, never
// both. A message's record line is made under the record lock, so that the record holds it before
// any message read after the write began (and a reader's record line never waits for a message
// that a slow editor takes long to read). The reading stream belongs to the one reader task. The
// streams are connected before any read or write.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>

namespace core {
class String;
}  // namespace core

namespace compiler {

namespace server {
class Connection;
}  // namespace server

class MessageChannel {
public:
    MessageChannel();
    ~MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // Takes over a connection and reads and writes through its streams.
    void useConnection(std::unique_ptr<server::Connection> connection);
    // Reads from and writes to the given streams (the channel does not own them).
    void connect(std::istream* input, std::ostream* output);
    // False until streams are connected.
    bool connected() const { return m_notConnected.load() == 0; }
    std::istream& input() const { return *m_input; }
    // Over a connection: what the reading thread runs when its wait for input is woken, and the
    // wake (any thread; see Connection). Other streams do not wait that way, and both do nothing.
    void setReaderWakeHandler(std::function<void()> handler);
    void wakeReader();

    // Records ("<" line) and writes one whole message. Any thread.
    void write(const core::String& text);

    // ---- the record ----
    // From now on every record line goes to `stream`.
    void startRecording(std::unique_ptr<std::ostream> stream);
    bool recording() const { return m_record != nullptr; }
    // Writes and flushes record lines under the record lock when recording is on.
    void record(const core::String& lines);

private:
    // Writes and flushes record lines; the caller holds the record lock.
    void appendRecord(const core::String& lines);

    std::atomic<uint64_t> m_notConnected{1};
    std::unique_ptr<server::Connection> m_connection;
    std::istream* m_input = nullptr;
    std::ostream* m_output = nullptr;
    std::mutex m_mutex;
    std::mutex m_recordMutex;
    std::unique_ptr<std::ostream> m_record;
};

}  // namespace compiler
