// object::parseJson: RapidJSON's reader drives a handler that builds the values directly. The
// reader runs in its iterative mode and the handler keeps the open arrays and objects on an
// explicit stack, so neither reading nor building recurses, however deep the text nests. Lone
// surrogate escapes are rewritten before the reader sees them (see withoutLoneSurrogates).
#include "core/log_source.h"
#include "objects/parse_json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/list.h"
#include "core/log.h"
#include "core/map.h"
#include "core/string.h"
#include "core/var.h"

namespace object {
namespace {

KESTRO_LOG_SOURCE(kSourceFile);
constexpr const char* kFunction = "object::parseJson";

// Comments, trailing commas and NaN/Inf literals relax the syntax for hand-written settings
// files. Full precision rounds every decimal number correctly instead of approximately.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag |
                                 rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag |
                                 rapidjson::kParseNanAndInfFlag;

// How many bytes of the text the failure message shows on each side of the fault.
constexpr uint32_t kWindowBytes = 16;

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

uint32_t byteOrderMarkLength(const std::string& bytes) {
    return bytes.size() >= sizeof kByteOrderMark &&
                   std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark),
                              reinterpret_cast<const unsigned char*>(bytes.data()))
               ? sizeof kByteOrderMark
               : 0;
}

// An integer in the narrowest of int32, uint32, int64 and uint64 that holds it.
core::Var integerValue(uint64_t value) {
    if (value <= static_cast<uint64_t>(INT32_MAX)) return core::Var(static_cast<int32_t>(value));
    if (value <= UINT32_MAX) return core::Var(static_cast<uint32_t>(value));
    if (value <= static_cast<uint64_t>(INT64_MAX)) return core::Var(static_cast<int64_t>(value));
    return core::Var(value);
}

core::Var integerValue(int64_t value) {
    if (value >= 0) return integerValue(static_cast<uint64_t>(value));
    if (value >= INT32_MIN) return core::Var(static_cast<int32_t>(value));
    return core::Var(value);
}

// The value of the four hexadecimal digits at `at`, or -1 when there are not four.
int hexQuad(const std::string& text, size_t at) {
    if (at + 4 > text.size()) return -1;
    int value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The code unit of the \u escape at `at` (its backslash), or -1 when no such escape stands there.
int escapedUnit(const std::string& text, size_t at) {
    if (at + 1 >= text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    return hexQuad(text, at + 2);
}

bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether the backslash at `at` begins an escape rather than being the escaped second of a pair:
// the run of backslashes that ends there is odd. The runs before two candidates never overlap, so
// counting them costs one look at each byte at most.
bool beginsEscape(const std::string& text, size_t at) {
    size_t run = 1;
    while (run <= at && text[at - run] == '\\') ++run;
    return run % 2 == 1;
}

uint64_t eightBytes(const char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

constexpr uint64_t kEveryByte = 0x0101010101010101;
constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7F;

// The high bit of every byte of `word` that is zero; no carry crosses from one byte to the next,
// so the bits are exact.
uint64_t zeroBytes(uint64_t word) { return ~(((word & kLowSevenBits) + kLowSevenBits) | word | kLowSevenBits); }

// Where the next "\u" followed by "d" or "D" starts at or after `from` (a surrogate escape has that
// form), else the size of the text. Eight places are tested at once: most messages hold no such
// escape, while their other escapes (each line break of a document) are too many to stop at.
size_t nextSurrogateCandidate(const std::string& text, size_t from) {
    const char* bytes = text.data();
    const size_t size = text.size();
    for (; from + 2 + sizeof(uint64_t) <= size; from += sizeof(uint64_t)) {
        const uint64_t found = zeroBytes(eightBytes(bytes + from) ^ (kEveryByte * '\\')) &
                               zeroBytes(eightBytes(bytes + from + 1) ^ (kEveryByte * 'u')) &
                               zeroBytes((eightBytes(bytes + from + 2) | (kEveryByte * 0x20)) ^ (kEveryByte * 'd'));
        if (found != 0) break;  // one of these eight: the loop below finds which
    }
    for (; from + 2 < size; ++from)
        if (bytes[from] == '\\' && bytes[from + 1] == 'u' && (bytes[from + 2] | 0x20) == 'd') return from;
    return size;
}

constexpr char kReplacementEscape[] = "\\ufffd";
constexpr size_t kEscapeLength = sizeof kReplacementEscape - 1;
static_assert(kEscapeLength == 6, "an escape is replaced by one of the same length");

// The text with every lone surrogate escape (a high one not followed by a low escape, a low one
// not preceded by a high escape) replaced by the escape of U+FFFD; nothing when it holds none, so
// that the common text is read where it lies. JavaScript's JSON.stringify writes a string's lone
// surrogate as its escape; the reader would refuse a lone high one and write a lone low one as
// bytes that are no UTF-8, while the clients' own decoders read either as U+FFFD. Pairs stay as
// they are. The replacement has the escape's length, so a later fault keeps its offset. Outside
// strings only a comment or a fault holds a backslash, and neither becomes a value.
std::optional<std::string> withoutLoneSurrogates(const std::string& text) {
    std::optional<std::string> rewritten;
    for (size_t at = nextSurrogateCandidate(text, 0); at < text.size(); at = nextSurrogateCandidate(text, at)) {
        const int unit = escapedUnit(text, at);
        if (!(isHighSurrogate(unit) || isLowSurrogate(unit)) || !beginsEscape(text, at)) {
            ++at;  // an escaped backslash before "ud", a refused escape or one of U+D000 to U+D7FF
            continue;
        }
        if (isHighSurrogate(unit) && isLowSurrogate(escapedUnit(text, at + kEscapeLength))) {
            at += 2 * kEscapeLength;
            continue;
        }
        if (!rewritten) rewritten = text;
        std::memcpy(rewritten->data() + at, kReplacementEscape, kEscapeLength);
        at += kEscapeLength;
    }
    return rewritten;
}

// Walks a JSON text that the reader has read (or any text, without reading past its end): blanks
// and comments, strings, scalar tokens and whole values, by their syntax alone.
class TextScanner {
public:
    TextScanner(const char* begin, const char* end) : m_at(begin), m_end(end) {}

    const char* at() const { return m_at; }
    bool atEnd() const { return m_at >= m_end; }
    char peek() const { return m_at < m_end ? *m_at : '\0'; }
    void advance() { if (m_at < m_end) ++m_at; }
    void moveTo(const char* at) { m_at = at; }

    void skipBlanks() {
        while (m_at < m_end) {
            const char c = *m_at;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++m_at;
            } else if (c == '/' && m_at + 1 < m_end && m_at[1] == '/') {
                while (m_at < m_end && *m_at != '\n') ++m_at;
            } else if (c == '/' && m_at + 1 < m_end && m_at[1] == '*') {
                m_at += 2;
                while (m_at + 1 < m_end && !(m_at[0] == '*' && m_at[1] == '/')) ++m_at;
                m_at = std::min(m_at + 2, m_end);
            } else {
                return;
            }
        }
    }

    // From the opening quote to after the closing one.
    void skipString() {
        ++m_at;
        while (m_at < m_end) {
            const char c = *m_at++;
            if (c == '\\') {
                if (m_at < m_end) ++m_at;
            } else if (c == '"') {
                return;
            }
        }
    }

    // A string, an object or array with everything in it, or a scalar token (a number, a literal).
    void skipValue() {
        const char c = peek();
        if (c == '"') return skipString();
        if (c != '{' && c != '[') {
            while (m_at < m_end && !endsScalar(*m_at)) ++m_at;
            return;
        }
        size_t depth = 0;
        while (m_at < m_end) {
            const char d = *m_at;
            if (d == '"') {
                skipString();
            } else if (d == '/' && m_at + 1 < m_end && (m_at[1] == '/' || m_at[1] == '*')) {
                skipBlanks();
            } else {
                ++m_at;
                if (d == '{' || d == '[') {
                    ++depth;
                } else if ((d == '}' || d == ']') && --depth == 0) {
                    return;
                }
            }
        }
    }

private:
    static bool endsScalar(char c) {
        return c == ',' || c == '}' || c == ']' || c == ':' || c == '/' || c == ' ' || c == '\t' || c == '\n' ||
               c == '\r';
    }

    const char* m_at;
    const char* m_end;
};

// Takes the one string of a document that is a string token.
class StringTaker : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, StringTaker> {
public:
    bool String(const char* text, rapidjson::SizeType length, bool) {
        taken.assign(text, length);
        return true;
    }
    std::string taken;
};

// Whether the string token [begin, end) (with its quotes) reads as `key`. The key of a value that
// parseJson made is read the same way, lone surrogates and all.
bool tokenReadsAs(const char* begin, const char* end, std::string_view key) {
    const std::string_view inner(begin + 1, static_cast<size_t>(end - begin) - 2);
    if (inner.find('\\') == std::string_view::npos) return inner == key;
    std::string token(begin, end);
    if (std::optional<std::string> rewritten = withoutLoneSurrogates(token)) token = std::move(*rewritten);
    StringTaker taker;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(token.c_str());
    return !reader.Parse(stream, taker).IsError() && taker.taken == key;
}

// The value of the last member `key` of the object that `scanner` stands at, as [begin, end);
// false when it stands at no object or the object has no such member.
bool findMember(TextScanner& scanner, std::string_view key, const char*& begin, const char*& end) {
    scanner.skipBlanks();
    if (scanner.peek() != '{') return false;
    scanner.advance();
    bool found = false;
    for (;;) {
        scanner.skipBlanks();
        const char c = scanner.peek();
        if (scanner.atEnd() || c == '}') return found;
        if (c == ',') {
            scanner.advance();
            continue;
        }
        if (c != '"') return found;
        const char* const keyBegin = scanner.at();
        scanner.skipString();
        const char* const keyEnd = scanner.at();
        scanner.skipBlanks();
        if (scanner.peek() != ':') return found;
        scanner.advance();
        scanner.skipBlanks();
        const char* const valueBegin = scanner.at();
        scanner.skipValue();
        if (scanner.at() == valueBegin) return found;  // no value: the text was not read
        if (keyEnd - keyBegin >= 2 && keyEnd[-1] == '"' && tokenReadsAs(keyBegin, keyEnd, key)) {
            begin = valueBegin;
            end = scanner.at();
            found = true;
        }
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the reader refuses the number token as beyond real64.
bool refusedAsTooBig(const std::string& token) {
    rapidjson::BaseReaderHandler<> ignored;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(token.c_str());
    return reader.Parse<kParseFlags>(stream, ignored).Code() == rapidjson::kParseErrorNumberTooBig;
}

// A token that reads as the value of the number token `token`, which the reader refuses, and
// that is no longer than it: the infinity of its sign, or the real it is when it is one (a zero
// with a huge exponent, a long integer just below the largest real). Empty when there is none.
std::string hugeNumberStandIn(const std::string& token) {
    const bool negative = !token.empty() && token[0] == '-';
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    std::string standIn;
    if (error == std::errc::result_out_of_range || (error == std::errc() && std::isinf(value))) {
        standIn = negative ? "-Inf" : "Inf";
    } else if (error == std::errc() && end == token.data() + token.size()) {
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        standIn.assign(buffer, written.ptr);
        // It stays a real, as the token is one.
        if (standIn.find_first_of(".e") == std::string::npos) standIn += ".0";
    }
    return standIn.size() <= token.size() ? standIn : std::string();
}

// The text with every number from `from` on that the reader refuses as beyond real64 replaced by
// a stand-in of the same length (padded with blanks) that reads as its value. `from` is outside
// strings and comments: where the reader stopped at the first such number.
std::string withHugeNumbersReadable(const std::string& text, size_t from) {
    std::string out = text;
    TextScanner scanner(out.data() + from, out.data() + out.size());
    while (!scanner.atEnd()) {
        scanner.skipBlanks();
        const char c = scanner.peek();
        const char* const begin = scanner.at();
        if (c == '"') {
            scanner.skipString();
        } else if (c == '-' || isDigit(c)) {
            const char* end = begin + 1;
            while (end < out.data() + out.size() &&
                   (isDigit(*end) || *end == '.' || *end == 'e' || *end == 'E' || *end == '+' || *end == '-'))
                ++end;
            scanner.moveTo(end);
            const std::string token(begin, end);
            if (!refusedAsTooBig(token)) continue;
            const std::string standIn = hugeNumberStandIn(token);
            if (standIn.empty()) continue;
            char* const place = out.data() + (begin - out.data());
            std::memcpy(place, standIn.data(), standIn.size());
            std::memset(place + standIn.size(), ' ', token.size() - standIn.size());
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            while (!scanner.atEnd() && (std::isalnum(static_cast<unsigned char>(scanner.peek())) != 0))
                scanner.advance();
        } else {
            scanner.advance();
        }
    }
    return out;
}

// Receives the reader's events and assembles the value. Every array or object being read is
// an entry of `m_open`; when it closes, it becomes an element or member of the one below it,
// or the root.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
    explicit ValueBuilder(const core::Var& nullValue) : m_null(nullValue) {}

    bool Null() { return add(core::Var(m_null)); }
    bool Bool(bool value) { return add(core::Var(value)); }
    bool Int(int value) { return add(integerValue(static_cast<int64_t>(value))); }
    bool Uint(unsigned value) { return add(integerValue(static_cast<uint64_t>(value))); }
    bool Int64(int64_t value) { return add(integerValue(value)); }
    bool Uint64(uint64_t value) { return add(integerValue(value)); }
    bool Double(double value) { return add(core::Var(value)); }
    // The reader hands over the decoded bytes with their length, so an escaped zero stays in.
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return add(core::Var(core::String(std::string(text, length))));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        m_open.back().key = core::String(std::string(text, length));
        return true;
    }
    bool StartObject() { return open(true); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(false); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    bool tooDeep() const { return m_tooDeep; }
    core::Var takeRoot() { return std::move(m_root); }

private:
    struct Open {
        bool isObject;
        core::List list;
        core::Map map;
        core::String key;  // the name of the member whose value comes next
    };

    bool add(core::Var value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return true;
        }
        Open& top = m_open.back();
        if (top.isObject) {
            top.map.set(top.key, value);
        } else {
            top.list.append(value);
        }
        return true;
    }

    // Refusing the bracket stops the reader with its position as the error offset.
    bool open(bool isObject) {
        if (m_open.size() >= kJsonNestingLimit) {
            m_tooDeep = true;
            return false;
        }
        m_open.push_back(Open{isObject, {}, {}, {}});
        return true;
    }

    bool close() {
        Open& top = m_open.back();
        core::Var value = top.isObject ? core::Var(top.map) : core::Var(top.list);
        m_open.pop_back();
        return add(std::move(value));
    }

    const core::Var& m_null;
    std::vector<Open> m_open;
    core::Var m_root;
    bool m_tooDeep = false;
};

// The reason a failure message ends with. `fault` points at the byte where reading stopped.
core::String failureReason(const rapidjson::ParseResult& result, bool tooDeep, const char* fault) {
    if (tooDeep && result.Code() == rapidjson::kParseErrorTermination) {
        return core::String("Nesting deeper than %1 levels").arg(kJsonNestingLimit).toString();
    }
    rapidjson::ParseErrorCode code = result.Code();
    // The iterative reader calls a text that starts with ']', '}', ',' or ':' an empty document;
    // it is an invalid value, as the recursive reader says. A document is empty only where the
    // text ends.
    if (code == rapidjson::kParseErrorDocumentEmpty && *fault != '\0') code = rapidjson::kParseErrorValueInvalid;
    return core::String(rapidjson::GetParseError_En(code)).trimmed();
}

void reportFailure(const core::String& text, uint32_t skipped, const rapidjson::ParseResult& result,
                   bool tooDeep) {
    const uint64_t offset = result.Offset();
    // The offset counts from after the byte-order mark; the windows are cut from the whole text.
    const uint64_t position = skipped + offset;
    const uint64_t size = text.size();
    const uint64_t before = position > kWindowBytes ? position - kWindowBytes : 0;
    const uint64_t after = std::min<uint64_t>(position + kWindowBytes, size);
    const core::String reason = failureReason(result, tooDeep, text.toStdString().c_str() + position);
    KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSourceFile, kFunction,
               core::String("Failed to parse JSON string at offset %1 around (\"%{2}%3>|<%{4}%5\"): %6")
                   .arg(offset)
                   .arg(position > kWindowBytes ? "..." : "")
                   .arg(text.midBytes(static_cast<uint32_t>(before), static_cast<uint32_t>(position - before)))
                   .arg(text.midBytes(static_cast<uint32_t>(position), static_cast<uint32_t>(after - position)))
                   .arg(position + kWindowBytes < size ? "..." : "")
                   .arg(reason));
}

}  // namespace

core::Var parseJson(const core::String& text, const core::Var& nullValue) {
    return parseJson(text, nullValue, HugeNumbers::Refused);
}

core::Var parseJson(const core::String& text, const core::Var& nullValue, HugeNumbers hugeNumbers) {
    const std::string& bytes = text.toStdString();
    const uint32_t skipped = byteOrderMarkLength(bytes);
    std::optional<std::string> rewritten = withoutLoneSurrogates(bytes);
    const auto read = [&](ValueBuilder& builder) {
        rapidjson::Reader reader;
        // Reading stops at the first zero byte, the terminator of the text at the latest.
        rapidjson::StringStream stream((rewritten ? *rewritten : bytes).c_str() + skipped);
        return reader.Parse<kParseFlags>(stream, builder);
    };
    ValueBuilder builder(nullValue);
    rapidjson::ParseResult result = read(builder);
    if (result.Code() == rapidjson::kParseErrorNumberTooBig && hugeNumbers == HugeNumbers::Infinite) {
        // Read once more with that number and every later one the reader refuses rewritten in
        // place: two readings at most, however many such numbers the text holds.
        rewritten = withHugeNumbersReadable(rewritten ? *rewritten : bytes, skipped + result.Offset());
        ValueBuilder again(nullValue);
        result = read(again);
        if (!result.IsError()) return again.takeRoot();
        reportFailure(text, skipped, result, again.tooDeep());
        return core::Var();
    }
    if (!result.IsError()) return builder.takeRoot();
    reportFailure(text, skipped, result, builder.tooDeep());
    return core::Var();
}

core::String jsonValueText(const core::String& text, std::initializer_list<const char*> path) {
    const std::string& bytes = text.toStdString();
    const char* begin = bytes.data() + byteOrderMarkLength(bytes);
    const char* end = bytes.data() + bytes.size();
    for (const char* key : path) {
        TextScanner scanner(begin, end);
        if (!findMember(scanner, key, begin, end)) return core::String();
    }
    return core::String(std::string(begin, end));
}

}  // namespace object
