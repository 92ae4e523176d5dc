// Backslash escapes of texts (writing and reading) and percent decoding of texts.
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/data.h"
#include "core/log.h"
#include "core/log_source.h"
#include "core/string.h"

namespace core {
namespace {

KESTRO_LOG_SOURCE(kSourceFile, "src/core/string");
constexpr char kLowerHex[] = "0123456789abcdef";

// For each byte: the letter of the escape the encoder writes for it, or 0 when it is copied.
struct EncodeTable {
    char letter[256] = {};
    constexpr EncodeTable() {
        letter[0x00] = '0';
        letter[0x07] = 'a';
        letter[0x08] = 'b';
        letter[0x09] = 't';
        letter[0x0A] = 'n';
        letter[0x0B] = 'v';
        letter[0x0C] = 'f';
        letter[0x0D] = 'r';
        letter[size_t('"')] = '"';
        letter[size_t('\\')] = '\\';
    }
};
constexpr EncodeTable kEncode;

// For each character after a backslash: the byte of the simple escape, or 0 when it is none.
struct SimpleEscapeTable {
    unsigned char byte[256] = {};
    constexpr SimpleEscapeTable() {
        constexpr struct {
            char letter;
            unsigned char value;
        } kEscapes[] = {{'"', 0x22}, {'\'', 0x27}, {'?', 0x3F}, {'\\', 0x5C}, {'`', 0x60}, {'a', 0x07},
                        {'b', 0x08}, {'f', 0x0C}, {'n', 0x0A}, {'r', 0x0D}, {'t', 0x09}, {'v', 0x0B}};
        for (const auto& escape : kEscapes) byte[static_cast<unsigned char>(escape.letter)] = escape.value;
    }
};
constexpr SimpleEscapeTable kSimple;

bool isOctal(unsigned char c) { return c >= '0' && c <= '7'; }

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes the escape letter; a NUL right before an octal digit is written with all three digits,
// so that the digit cannot join the escape and turn into another character.
void appendEncodedByte(std::string& out, char letter, bool octalDigitFollows) {
    out += '\\';
    out += letter;
    if (letter == '0' && octalDigitFollows) out += "00";
}

void appendHex(std::string& out, uint32_t value, int digits) {
    out += '\\';
    out += digits == 4 ? 'u' : 'U';
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kLowerHex[(value >> shift) & 0x0F];
}

void encodeBytes(const std::string& text, std::string& out) {
    const size_t n = text.size();
    out.reserve(n);
    size_t runStart = 0;
    for (size_t i = 0; i < n; ++i) {
        const char letter = kEncode.letter[static_cast<unsigned char>(text[i])];
        if (letter == 0) continue;
        out.append(text, runStart, i - runStart);
        appendEncodedByte(out, letter, i + 1 < n && isOctal(static_cast<unsigned char>(text[i + 1])));
        runStart = i + 1;
    }
    out.append(text, runStart, n - runStart);
}

// The code point that starts at byte p. A lead byte whose sequence is cut short by the end of
// the text, and a stray continuation byte, read as U+FFFD rather than vanish.
uint32_t codePointAtByte(const std::string& text, size_t p) {
    const size_t s = text.size();
    const auto at = [&text](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
    const uint32_t lead = at(p);
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0 && p + 1 < s) return ((lead & 0x1F) << 6) | (at(p + 1) & 0x3F);
    if ((lead & 0xF0) == 0xE0 && p + 2 < s)
        return ((lead & 0x0F) << 12) | ((at(p + 1) & 0x3F) << 6) | (at(p + 2) & 0x3F);
    if ((lead & 0xF8) == 0xF0 && p + 3 < s)
        return ((lead & 0x07) << 18) | ((at(p + 1) & 0x3F) << 12) | ((at(p + 2) & 0x3F) << 6) | (at(p + 3) & 0x3F);
    return 0xFFFD;
}

void encodeCodePoints(const std::string& text, std::string& out) {
    const size_t n = text.size();
    out.reserve(n);
    size_t p = 0;
    while (p < n) {
        const uint32_t cp = codePointAtByte(text, p);
        do {
            ++p;
        } while (p < n && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80);
        const char letter = cp < 0x80 ? kEncode.letter[cp] : 0;
        if (letter != 0) {
            appendEncodedByte(out, letter, p < n && isOctal(static_cast<unsigned char>(text[p])));
        } else if (cp < 0x20) {
            appendHex(out, cp, 4);
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            appendHex(out, cp, cp <= 0xFFFF ? 4 : 8);
        }
    }
}

// Number of UTF-8 bytes the decoder writes for a code point (0 writes nothing; above U+10FFFF
// the replacement character U+FFFD is written).
size_t encodedLength(uint32_t cp) {
    if (cp == 0) return 0;
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    if (cp <= 0x10FFFF) return 4;
    return 3;
}

struct DecodeMeasure {
    size_t length = 0;
    void bytes(const char*, size_t count) { length += count; }
    void byte(unsigned char) { ++length; }
    void codePoint(uint32_t cp) { length += encodedLength(cp); }
};

// Writes into storage already sized by the measuring walk.
struct DecodeWrite {
    char* out;
    void bytes(const char* text, size_t count) {
        std::memcpy(out, text, count);
        out += count;
    }
    void byte(unsigned char b) { *out++ = static_cast<char>(b); }
    // Surrogate values are written in their three-byte form like any other code point.
    void codePoint(uint32_t cp) {
        if (cp > 0x10FFFF) cp = 0xFFFD;
        if (cp == 0) {
            return;
        } else if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0 | (cp >> 6));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (cp >> 12));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (cp >> 18));
            *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
};

[[noreturn]] void fail(const char* what, size_t position) {
    throw std::range_error(what + String::number(static_cast<unsigned long long>(position)).toStdString());
}

// One walk over the text, used twice: to measure the decoded text and to write it. Plain text
// between backslashes reaches the sink in one piece. An octal escape ends after three digits or
// at the first byte that is no octal digit (that byte is then plain text again); a hexadecimal
// escape needs all its digits. An escape left open by the end of the text writes nothing, except
// an octal one, which is complete with any number of its digits.
template <typename Sink>
void walkEscapes(const std::string& text, Sink& sink) {
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const void* hit = std::memchr(p + i, '\\', n - i);
        const size_t backslash = hit != nullptr ? static_cast<size_t>(static_cast<const char*>(hit) - p) : n;
        sink.bytes(p + i, backslash - i);
        if (backslash + 1 >= n) return;  // no escape, or a lone backslash at the end
        i = backslash + 1;
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (const unsigned char simple = kSimple.byte[c]) {
            sink.byte(simple);
            ++i;
        } else if (c == 'x' || c == 'u' || c == 'U') {
            uint32_t cp = 0;
            ++i;
            for (int digits = c == 'x' ? 2 : c == 'u' ? 4 : 8; digits > 0; --digits, ++i) {
                if (i == n) return;
                const int value = hexValue(static_cast<unsigned char>(p[i]));
                if (value < 0) fail("Expecting hexadecimal digit at position ", i);
                cp |= static_cast<uint32_t>(value) << (4 * (digits - 1));
            }
            sink.codePoint(cp);
        } else if (isOctal(c)) {
            uint32_t cp = c - '0';
            ++i;
            for (int more = 2; more > 0 && i < n && isOctal(static_cast<unsigned char>(p[i])); --more, ++i)
                cp = cp * 8 + (static_cast<unsigned char>(p[i]) - '0');
            sink.codePoint(cp);
        } else {
            fail("Unexpected escape sequence at position ", i);
        }
    }
}

}  // namespace

String String::cEncode(bool codePoints) const {
    const std::string& text = toStdString();
    std::string out;
    if (codePoints) {
        encodeCodePoints(text, out);
    } else {
        encodeBytes(text, out);
    }
    return String(std::move(out));
}

String String::cDecode() const {
    const std::string& text = toStdString();
    if (text.empty()) return String(std::string());
    // Nothing to decode: the result is this very text, so it shares the content.
    if (std::memchr(text.data(), '\\', text.size()) == nullptr) return *this;
    try {
        // Measuring first means a malformed escape fails before anything is written, and the
        // output is allocated once at its exact size.
        DecodeMeasure measure;
        walkEscapes(text, measure);
        String result;
        result.detachEmpty();
        std::string& out = result.mutableText();
        out.resize(measure.length);
        DecodeWrite write{out.data()};
        walkEscapes(text, write);
        return result;
    } catch (const std::exception& error) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::String::cDecode",
                   String("Cannot decode C-encoded string: %1").arg(error.what()));
        return String();
    }
}

String String::fromPercentEncoding() const {
    const std::string& text = toStdString();
    String spaced;
    if (text.find('+') == std::string::npos) {
        spaced = *this;
    } else {
        std::string replaced;
        replaced.reserve(text.size() + 8);
        for (const char c : text) {
            if (c == '+') {
                replaced += "%20";
            } else {
                replaced += c;
            }
        }
        spaced = String(std::move(replaced));
    }
    return Data::fromPercentEncoding(spaced).toEscapedString().cDecode();
}

}  // namespace core
