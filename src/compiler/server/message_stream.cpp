// Reading and writing framed JSON-RPC messages.
#include "compiler/server/message_stream.h"
#include "core/log_source.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/data.h"
#include "core/log.h"

namespace compiler::server {

namespace {

// Turns a byte stream into whole messages and messages back into bytes. readMessage collects
// header lines until an empty one ends the block, takes the length through parseContentLength,
// then reads that many body bytes and reports the outcome as a status. bodyToText is a separate
// step for the caller. On the way out, writeMessage sends the buffer that frameMessage builds. No
// state is kept between calls, so the position of the stream is all that links one message to the
// next.
constexpr std::string_view kContentLength = "Content-Length: ";
constexpr std::string_view kContentType = "Content-Type: ";
KESTRO_LOG_SOURCE(kSource);
// The most body bytes one read asks for.
constexpr size_t kBodyReadStep = 64 * 1024;

// The match is exact and case-sensitive: "content-length: 5" or "Content-Length:5" is no length
// header and ends up logged as invalid.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

core::String escaped(std::string_view text) { return core::String(std::string(text)).cEncode(true); }

}  // namespace

uint32_t parseContentLength(std::string_view text) {
    size_t position = 0;
    while (position < text.size() && (text[position] == ' ' || (text[position] >= '\t' && text[position] <= '\r')))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    uint64_t value = 0;
    bool saturated = false;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        value = value * 10 + static_cast<uint64_t>(text[position] - '0');
        // Clamping at each digit keeps the 64-bit value from overflowing however many digits
        // follow: the largest next step is 4294967295 * 10 + 9.
        if (value > 0xFFFFFFFFull) {
            saturated = true;
            value = 0xFFFFFFFFull;
        }
    }
    // Saturation wins over the sign, so "-4294967296" gives 4294967295 too.
    if (saturated) return 0xFFFFFFFFu;
    const uint32_t magnitude = static_cast<uint32_t>(value);
    // "-5" becomes 4294967291, which readMessage then turns down as too large.
    return negative ? static_cast<uint32_t>(0u - magnitude) : magnitude;
}

ReadResult readMessage(std::istream& input) {
    ReadResult result;
    std::string line;
    line.reserve(128);
    uint32_t announced = 0;
    for (;;) {
        const int byte = input.get();
        // A partly read line or a length already parsed is dropped here, and announcedLength stays
        // 0.
        if (byte == std::char_traits<char>::eof() || !input) {
            result.status = ReadResult::EndOfHeader;
            return result;
        }
        if (byte != '\n') {
            line.push_back(static_cast<char>(byte));
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            // With no length yet, blank lines are skipped, so a block with "Content-Length: 0"
            // yields no message and reading goes on with the next header.
            if (announced != 0) break;
            continue;
        }
        if (startsWith(line, kContentLength)) {
            // The last length header wins, even when it sets the length back to 0.
            announced = parseContentLength(std::string_view(line).substr(kContentLength.size()));
        } else if (startsWith(line, kContentType)) {
            const std::string_view value = std::string_view(line).substr(kContentType.size());
            if (!startsWith(value, kExpectedContentType))
                KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::server::readMessage",
                           core::String("Invalid content type \"%1\"").arg(escaped(value)));
        } else {
            KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::server::readMessage",
                       core::String("Invalid header \"%1\"").arg(escaped(line)));
        }
        line.clear();
    }

    // Stored before the checks below, so that the caller also sees the length of a rejected or
    // cut-off message.
    result.announcedLength = announced;
    if (announced > kMaxMessageBodySize) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::ERROR, kSource, "compiler::server::readMessage",
                   core::String("Content-Length %1 exceeds the limit of %2 bytes").arg(announced).arg(kMaxMessageBodySize));
        result.status = ReadResult::TooLarge;
        return result;
    }
    // The body grows with the bytes that arrive: the announced length alone never allocates, so
    // a peer that announces much and sends little costs only what it sent.
    result.body.reserve(std::min<size_t>(announced, kBodyReadStep));
    while (result.body.size() < announced) {
        const size_t offset = result.body.size();
        // A body of 150000 bytes is read in steps of 65536, 65536 and 18928.
        const size_t step = std::min<size_t>(announced - offset, kBodyReadStep);
        result.body.resize(offset + step);
        input.read(result.body.data() + offset, static_cast<std::streamsize>(step));
        if (!input || static_cast<size_t>(input.gcount()) != step) {
            result.body.clear();
            result.body.shrink_to_fit();
            result.status = ReadResult::ShortBody;
            return result;
        }
    }
    result.status = ReadResult::Message;
    return result;
}

core::String bodyToText(std::string_view body) {
    const core::Data bytes(reinterpret_cast<const uint8_t*>(body.data()), static_cast<uint32_t>(body.size()));
    return bytes.toEscapedString().cDecode();
}

// The length counts the same bytes that are appended: the body "{}" gives "Content-Length: 2", the
// four line-end bytes and the body, 23 bytes in all.
std::string frameMessage(const core::String& body) {
    const std::string length = std::to_string(body.size());
    std::string frame;
    frame.reserve(kContentLength.size() + length.size() + 4 + body.size());
    frame.append(kContentLength).append(length).append("\r\n\r\n").append(body.data(), body.size());
    return frame;
}

// Takes no lock: callers that share a stream must serialize their calls, as MessageChannel::write
// does.
bool writeMessage(std::ostream& output, const core::String& body) {
    if (!output) return false;
    const std::string frame = frameMessage(body);
    output.write(frame.data(), static_cast<std::streamsize>(frame.size()));
    output.flush();
    return static_cast<bool>(output);
}

}  // namespace compiler::server
