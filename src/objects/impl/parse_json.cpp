// object::parseJson: RapidJSON's reader drives a handler that builds the values directly. The
// reader runs in its iterative mode and the handler keeps the open arrays and objects on an
// explicit stack, so neither reading nor building recurses, however deep the text nests. Lone
// surrogate escapes are rewritten before the reader sees them (see withoutLoneSurrogates).
#include "core/log_source.h"
#include "objects/parse_json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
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
    const std::string& bytes = text.toStdString();
    const uint32_t skipped =
        bytes.size() >= sizeof kByteOrderMark && std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark),
                                                            reinterpret_cast<const unsigned char*>(bytes.data()))
            ? sizeof kByteOrderMark
            : 0;
    const std::optional<std::string> rewritten = withoutLoneSurrogates(bytes);
    const std::string& read = rewritten ? *rewritten : bytes;
    ValueBuilder builder(nullValue);
    rapidjson::Reader reader;
    // Reading stops at the first zero byte, the terminator of the text at the latest.
    rapidjson::StringStream stream(read.c_str() + skipped);
    const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, builder);
    if (!result.IsError()) return builder.takeRoot();
    reportFailure(text, skipped, result, builder.tooDeep());
    return core::Var();
}

}  // namespace object
