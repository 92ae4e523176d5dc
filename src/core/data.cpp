// core::Data: the shared byte buffer, its writers, base64 and escaped text forms, and percent
// decoding.
#include "core/data.h"
#include "core/log_source.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/log.h"

namespace core {
namespace {

KESTRO_LOG_SOURCE(kSourceFile);
constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void warnEmpty(uint64_t line, const char* function) {
    logMessage(Log::ENGINE, Log::WARNING, SourceInfo(kSourceFile, line, function), SourceInfo(), "Data is empty",
               false);
}

// The smallest power of two not below n; above 2^30 the block grows to exactly n.
uint64_t grownCapacity(uint64_t n) {
    if (n > (uint64_t(1) << 30)) return n;
    uint64_t capacity = 1;
    while (capacity < n) capacity <<= 1;
    return capacity;
}

// Bytes that the escaped text form keeps as they are: tab, line feed, carriage return and
// printable ASCII other than the backslash.
struct KeepTable {
    bool keep[256] = {};
    constexpr KeepTable() {
        for (int b = 0x20; b < 0x7F; ++b) keep[b] = b != '\\';
        keep[size_t('\t')] = keep[size_t('\n')] = keep[size_t('\r')] = true;
    }
};
constexpr KeepTable kKeep;

// Continuation bytes expected after a lead byte; -1 for bytes that cannot start a sequence.
int expectedContinuations(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

// True when one of the eight bytes is not printable ASCII (below 0x20, 0x7F or above) or is
// the backslash; false lets a walk skip all eight at once.
bool hasSpecialByte(uint64_t v) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    const auto hasZero = [](uint64_t x) { return ((x - ones) & ~x & highs) != 0; };
    const bool below20 = ((v - 0x20 * ones) & ~v & highs) != 0;
    return (v & highs) != 0 || below20 || hasZero(v ^ (0x7F * ones)) || hasZero(v ^ ('\\' * ones));
}

// The offset of the first byte from i on that is not kept as it is (n when there is none):
// eight bytes at a time, then byte by byte inside the block of eight that holds it.
// (Tab, line feed and carriage return stop the fast step but are kept.)
size_t skipKept(const unsigned char* p, size_t i, size_t n) {
    for (;;) {
        uint64_t eight;
        while (i + 8 <= n && (std::memcpy(&eight, p + i, 8), !hasSpecialByte(eight))) i += 8;
        const size_t stop = std::min(n, i + 8);
        while (i < stop && kKeep.keep[p[i]]) ++i;
        if (i < stop || i == n) return i;
    }
}

// One walk over the bytes for the escaped text form, used twice: once to measure the text and
// once to write it. Runs of bytes kept as they are (including complete UTF-8 sequences) reach
// the sink in one piece; a sequence cut short by a byte that is not a continuation byte, or by
// the end, has each of its bytes escaped, and that byte is then read afresh.
template <typename Sink>
void walkEscaped(const unsigned char* p, size_t n, Sink& sink) {
    size_t runStart = 0;
    size_t i = 0;
    while (i < n) {
        i = skipKept(p, i, n);
        if (i == n) break;
        const unsigned char b = p[i];
        const int expected = b < 0x80 ? -1 : expectedContinuations(b);
        if (expected > 0) {
            size_t j = i + 1;
            while (j < n && j - i <= size_t(expected) && (p[j] & 0xC0) == 0x80) ++j;
            if (j - i == size_t(expected) + 1) {
                i = j;  // complete sequence: part of the run
                continue;
            }
            sink.plain(p + runStart, i - runStart);
            for (; i < j; ++i) sink.escape(p[i]);
            runStart = i;
            continue;
        }
        sink.plain(p + runStart, i - runStart);
        sink.escape(b);
        runStart = ++i;
    }
    sink.plain(p + runStart, n - runStart);
}

struct MeasureSink {
    size_t length = 0;
    void plain(const unsigned char*, size_t count) { length += count; }
    void escape(unsigned char) { length += 4; }
};

// Writes into storage already sized by the measuring walk.
struct WriteSink {
    char* out;
    void plain(const unsigned char* bytes, size_t count) {
        std::memcpy(out, bytes, count);
        out += count;
    }
    void escape(unsigned char b) {
        out[0] = '\\';
        out[1] = 'x';
        out[2] = kUpperHex[b >> 4];
        out[3] = kUpperHex[b & 0x0F];
        out += 4;
    }
};

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bytes the percent decoding writes: a well-formed escape "%HH" gives one byte, every other
// byte (a malformed escape stays as written) gives itself.
uint64_t percentDecodedSize(const std::string& text) {
    const size_t n = text.size();
    uint64_t size = 0;
    for (size_t i = 0; i < n; ++size) {
        if (text[i] == '%' && i + 2 < n && hexValue(static_cast<unsigned char>(text[i + 1])) >= 0 &&
            hexValue(static_cast<unsigned char>(text[i + 2])) >= 0) {
            i += 3;
        } else {
            ++i;
        }
    }
    return size;
}

}  // namespace

std::shared_ptr<Data::Buffer> Data::makeBuffer(const void* bytes, uint64_t length) {
    auto buffer = std::make_shared<Buffer>();
    if (length > 0 && bytes != nullptr) {
        buffer->reallocate(length);
        std::memcpy(buffer->bytes, bytes, length);
        buffer->size = length;
    }
    return buffer;
}

Data::Data(const String& text) : m_buffer(makeBuffer(text.data(), text.size())) {}

// A null pointer is read as no bytes, whatever the length.
Data::Data(const uint8_t* bytes, uint32_t length) : m_buffer(makeBuffer(bytes, bytes != nullptr ? length : 0)) {}

Data& Data::operator=(Data&& other) noexcept {
    if (this != &other) {
        m_buffer = std::move(other.m_buffer);
        m_position = other.m_position;
    }
    return *this;
}

bool Data::operator==(const Data& other) const {
    const uint32_t n = size();
    if (n != other.size()) return false;
    return n == 0 || std::memcmp(m_buffer->bytes, other.m_buffer->bytes, n) == 0;
}

const uint8_t* Data::constData() const {
    static const uint8_t zero = 0;
    if (isEmpty()) {
        warnEmpty(__LINE__, "core::Data::constData");
        return &zero;
    }
    return m_buffer->bytes;
}

uint8_t* Data::data() {
    if (isEmpty()) {
        warnEmpty(__LINE__, "core::Data::data");
        // Writable, so a careless write must not reach other callers: each call hands out this
        // thread's scratch byte freshly zeroed.
        static thread_local uint8_t scratch;
        scratch = 0;
        return &scratch;
    }
    detach();
    return m_buffer->bytes;
}

void Data::detach() {
    if (!m_buffer) {
        m_buffer = std::make_shared<Buffer>();
    } else if (m_buffer.use_count() != 1) {
        m_buffer = makeBuffer(m_buffer->bytes, m_buffer->size);
    }
}

void Data::append(const Data& other) {
    if (other.isEmpty()) return;
    // Holding the other buffer keeps its bytes alive and unchanged even when it is this very
    // buffer: the detach below then makes this Data's copy first.
    const std::shared_ptr<Buffer> appended = other.m_buffer;
    const uint64_t n = appended->size;
    detach();
    Buffer& buffer = *m_buffer;
    if (buffer.size + n > buffer.capacity) buffer.reallocate(buffer.capacity + n);
    std::memcpy(buffer.bytes + buffer.size, appended->bytes, n);
    buffer.size += n;
}

void Data::resize(uint32_t n) {
    if (n == 0) {
        clear();
        return;
    }
    detach();
    Buffer& buffer = *m_buffer;
    if (n > buffer.capacity) buffer.reallocate(grownCapacity(n));
    const uint64_t oldSize = buffer.size;
    buffer.size = n;
    if (m_position > n) m_position = n;
    if (oldSize < n) std::memset(buffer.bytes + oldSize, 0, n - oldSize);
}

void Data::clear() {
    if (m_buffer && m_buffer.use_count() == 1) {
        m_buffer->size = 0;
    } else {
        m_buffer = std::make_shared<Buffer>();
    }
    m_position = 0;
}

void Data::writeBigEndian(uint64_t value, uint32_t width) {
    const uint64_t end = uint64_t(m_position) + width;
    // The interface counts bytes in 32 bits; a write past that range could not be addressed.
    if (end > std::numeric_limits<uint32_t>::max()) throw std::length_error("core::Data is limited to 4 GiB");
    detach();
    if (end > m_buffer->size) resize(static_cast<uint32_t>(end));
    unsigned char* at = m_buffer->bytes + m_position;
    for (uint32_t i = 0; i < width; ++i) at[i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
    m_position = static_cast<uint32_t>(end);
}

void Data::writeUInt16(uint16_t value) { writeBigEndian(value, 2); }

void Data::writeUInt32(uint32_t value) { writeBigEndian(value, 4); }

Data Data::left(uint32_t n) const {
    // Built in the return statements: a move on the way out would drop the position.
    if (n >= size()) return Data(m_buffer, m_position);
    if (n == 0) return Data();
    return Data(makeBuffer(m_buffer->bytes, n), 0);
}

String Data::toBase64() const {
    const uint64_t n = size();
    if (n == 0) return String(std::string());
    const unsigned char* p = m_buffer->bytes;
    std::string out;
    out.reserve((n + 2) / 3 * 4);
    uint64_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t group = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        const char quad[4] = {kBase64Alphabet[group >> 18], kBase64Alphabet[(group >> 12) & 0x3F],
                              kBase64Alphabet[(group >> 6) & 0x3F], kBase64Alphabet[group & 0x3F]};
        out.append(quad, 4);
    }
    if (i < n) {
        const bool two = n - i == 2;
        const uint32_t group = (uint32_t(p[i]) << 16) | (two ? uint32_t(p[i + 1]) << 8 : 0);
        const char quad[4] = {kBase64Alphabet[group >> 18], kBase64Alphabet[(group >> 12) & 0x3F],
                              two ? kBase64Alphabet[(group >> 6) & 0x3F] : '=', '='};
        out.append(quad, 4);
    }
    return String(std::move(out));
}

String Data::toEscapedString() const {
    const size_t n = size();
    if (n == 0) return String(std::string());
    const unsigned char* p = m_buffer->bytes;
    MeasureSink measure;
    walkEscaped(p, n, measure);
    std::string out(measure.length, '\0');
    WriteSink write{out.data()};
    walkEscaped(p, n, write);
    return String(std::move(out));
}

Data Data::fromPercentEncoding(const String& text) {
    static constexpr const char* kFunction = "core::Data::fromPercentEncoding";
    const std::string& in = text.toStdString();
    const size_t n = in.size();

    // The exact decoded size is measured first, so the block is allocated once and can never be
    // sized below zero, whatever the text holds ("%", "%%", "%zz").
    Data result;
    result.m_buffer = std::make_shared<Buffer>();
    Buffer& buffer = *result.m_buffer;
    buffer.reallocate(percentDecodedSize(in));
    unsigned char* out = buffer.bytes;
    uint64_t written = 0;

    int state = 0;  // 0 plain, 2 expecting the first hexadecimal digit, 1 expecting the second
    int high = 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (state != 0) {
            const int value = hexValue(c);
            if (value >= 0) {
                if (state == 2) {
                    high = value * 16;
                    state = 1;
                } else {
                    out[written++] = static_cast<unsigned char>(high + value);
                    state = 0;
                }
                continue;
            }
            out[written++] = '%';
            if (state == 1) out[written++] = static_cast<unsigned char>(in[i - 1]);
            state = 0;
            KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, kFunction,
                       String("Decoding from percent encoding failed at position %1, expected a hexadecimal "
                              "character, found '%2'")
                           .arg(static_cast<int64_t>(i))
                           .arg(String(static_cast<char>(c), 1)));
            // The offending byte is read again as plain text, or starts a new escape.
        }
        if (c == '%') {
            state = 2;
        } else {
            out[written++] = c;
        }
    }
    if (state != 0) {
        out[written++] = '%';
        if (state == 1) out[written++] = static_cast<unsigned char>(in[n - 1]);
        logMessage(Log::ENGINE, Log::WARNING, SourceInfo(kSourceFile, __LINE__, kFunction), SourceInfo(),
                   "Decoding from percent encoding failed at the end: unfinished percent-encoding", false);
    }
    buffer.size = written;
    return result;
}

}  // namespace core
