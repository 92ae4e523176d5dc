// compiler::MessageChannel: the connection's streams, the locked writer of whole messages and the
// record file (see message_channel.h).
#include "compiler/server/message_channel.h"

#include <istream>
#include <ostream>
#include <utility>

#include "compiler/server/connection_stream.h"
#include "compiler/server/message_stream.h"
#include "core/string.h"

namespace compiler {

MessageChannel::MessageChannel() = default;
MessageChannel::~MessageChannel() = default;

void MessageChannel::useConnection(std::unique_ptr<server::Connection> connection) {
    m_connection = std::move(connection);
    connect(&m_connection->input(), &m_connection->output());
}

void MessageChannel::connect(std::istream* input, std::ostream* output) {
    m_input = input;
    m_output = output;
    m_notConnected.store(0);
}

void MessageChannel::setReaderWakeHandler(std::function<void()> handler) {
    if (m_connection) m_connection->setWakeHandler(std::move(handler));
}

void MessageChannel::wakeReader() {
    if (m_connection) m_connection->wakeReader();
}

void MessageChannel::write(const core::String& text) {
    if (m_record) {
        // The line of a large message takes a while to encode: a message read meanwhile is
        // recorded after it, as it was read after the write began.
        std::lock_guard<std::mutex> guard(m_recordMutex);
        appendRecord(core::String("<\t") + text.cEncode(true) + core::String("\n"));
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_output != nullptr) server::writeMessage(*m_output, text);
}

void MessageChannel::startRecording(std::unique_ptr<std::ostream> stream) { m_record = std::move(stream); }

void MessageChannel::record(const core::String& lines) {
    if (!m_record) return;
    std::lock_guard<std::mutex> guard(m_recordMutex);
    appendRecord(lines);
}

void MessageChannel::appendRecord(const core::String& lines) {
    m_record->write(lines.data(), lines.size());
    m_record->flush();
}

}  // namespace compiler
