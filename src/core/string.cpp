// core::String content, construction, counting, appending and joining.
#include "core/log_source.h"
#include "core/string.h"

#include <boost/locale/encoding_utf.hpp>
#include <cstring>

#include "core/log.h"

namespace core {
namespace {

using Content = String::SharedStringContent;

KESTRO_LOG_SOURCE(kSourceFile);

// Structure check of the construction rule: lead bytes and continuation bytes only.
// Returns the code-point count, or kUnsetCount when the structure is broken.
uint32_t checkedCount(const std::string& text) {
    uint32_t count = 0;
    // Continuation bytes still owed to the current sequence. While it is above zero a byte must
    // look like 10xxxxxx, and it adds nothing to the count.
    int expected = 0;
    for (unsigned char byte : text) {
        if (expected > 0) {
            if ((byte & 0xC0) != 0x80) return Content::kUnsetCount;
            --expected;
            continue;
        }
        ++count;
        if (byte < 0x80) continue;
        // The high bits of the lead byte give the sequence length: 0xE2 & 0xF0 is 0xE0, so two
        // continuation bytes must follow.
        if ((byte & 0xE0) == 0xC0) expected = 1;
        else if ((byte & 0xF0) == 0xE0) expected = 2;
        else if ((byte & 0xF8) == 0xF0) expected = 3;
        else return Content::kUnsetCount;
    }
    // A text that stops inside a sequence is broken too: E2 82 ends with one byte still owed.
    return expected == 0 ? count : Content::kUnsetCount;
}

// Counts the bytes that are not continuation bytes, without decoding: 61 E2 82 AC gives 2. Unlike
// checkedCount it never reports a fault, so it suits text that was checked when the content was
// built.
uint32_t countCodePoints(const std::string& text) {
    uint32_t count = 0;
    for (unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Goes to UTF-32 and back. With skip, malformed sequences are dropped rather than replaced, so the
// result can be shorter than the input, even empty.
std::string repairUtf8(const std::string& text) {
    namespace conv = boost::locale::conv;
    std::u32string wide = conv::utf_to_utf<char32_t>(text.data(), text.data() + text.size(), conv::skip);
    return conv::utf_to_utf<char>(wide.data(), wide.data() + wide.size(), conv::skip);
}

// Takes both arguments on trust: a count given here must match the text, because length() returns
// it without counting again. Pass kUnsetCount when it is not known.
std::shared_ptr<Content> makeUncheckedContent(std::string text, uint32_t count) {
    return std::make_shared<Content>(std::move(text), count);
}

// toStdString returns a reference, so a String without content needs an object that outlives the
// call.
const std::string& emptyStdString() {
    static const std::string empty;
    return empty;
}

template <typename Unit>
std::shared_ptr<Content> fromWide(const Unit* text, int length) {
    // A null pointer gives an empty content, whatever the length.
    if (text == nullptr) return makeUncheckedContent({}, 0);
    size_t n = 0;
    if (length < 0) {
        while (text[n] != 0) ++n;
    } else {
        // The length is in units of the source type, and zeros within it are converted like other
        // units.
        n = static_cast<size_t>(length);
    }
    namespace conv = boost::locale::conv;
    std::string utf8 = conv::utf_to_utf<char>(text, text + n, conv::skip);
    // The number of units read is no code-point count: a surrogate pair is two char16_t units but
    // one code point, and skip may drop some. The count is left for length() to find.
    const uint32_t count = utf8.empty() ? 0 : Content::kUnsetCount;
    return makeUncheckedContent(std::move(utf8), count);
}

}  // namespace

std::shared_ptr<Content> makeCheckedContent(std::string bytes) {
    const uint32_t count = checkedCount(bytes);
    if (count != Content::kUnsetCount) return makeUncheckedContent(std::move(bytes), count);
    // Repair may have removed code points, so the count stays unset until length() is asked.
    return makeUncheckedContent(repairUtf8(bytes), Content::kUnsetCount);
}

// The position is a byte offset, not a code-point index. The result 0 stands for a position out of
// range or a sequence cut off by the end, and equally for a real zero byte.
uint32_t Content::codePointAt(int position) const {
    const size_t s = text.size();
    if (position < 0 || static_cast<size_t>(position) >= s) return 0;
    const size_t p = static_cast<size_t>(position);
    const auto at = [this](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
    const uint32_t lead = at(p);
    if (lead < 0x80) return lead;
    // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) return p + 1 < s ? ((lead & 0x1F) << 6) | (at(p + 1) & 0x3F) : 0;
    if ((lead & 0xF0) == 0xE0)
        return p + 2 < s ? ((lead & 0x0F) << 12) | ((at(p + 1) & 0x3F) << 6) | (at(p + 2) & 0x3F) : 0;
    if ((lead & 0xF8) == 0xF0)
        return p + 3 < s ? ((lead & 0x07) << 18) | ((at(p + 1) & 0x3F) << 12) | ((at(p + 2) & 0x3F) << 6) |
                               (at(p + 3) & 0x3F)
                         : 0;
    // Reached on a continuation byte, when the position lies inside a sequence, or on a byte from
    // 0xF8 up.
    return 0xFFFD;
}

String::String(const char* text, int length) {
    if (text == nullptr) {
        m_content = makeUncheckedContent({}, 0);
        return;
    }
    // A length of zero or more is used as given, so the text may hold zero bytes but must have
    // that many readable bytes.
    const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    m_content = makeCheckedContent(std::string(text, n));
}

String::String(const unsigned char* text, int length) : String(reinterpret_cast<const char*>(text), length) {}

String::String(const char16_t* text, int length) : m_content(fromWide(text, length)) {}

// wchar_t is UTF-16 or UTF-32 depending on the platform; the converter picks by its size.
String::String(const wchar_t* text, int length) : m_content(fromWide(text, length)) {}

String::String(const std::string& text) : m_content(makeCheckedContent(text)) {}

String::String(std::string&& text) : m_content(makeCheckedContent(std::move(text))) {}

String::String(bool value) {
    // Strings made from a bool share these two contents. The static pointer is an owner as well,
    // so detach sees at least two and copies before a change in place.
    static const std::shared_ptr<Content> trueContent = makeUncheckedContent("true", 4);
    static const std::shared_ptr<Content> falseContent = makeUncheckedContent("false", 5);
    m_content = value ? trueContent : falseContent;
}

String::String(char c, uint64_t count) {
    std::string text;
    // The zero character gives an empty text for any count. A byte from 0x80 up, repeated, is not
    // well-formed UTF-8, and the check below drops it.
    if (c != 0) text.assign(count, c);
    m_content = makeCheckedContent(std::move(text));
}

String::String(uint32_t codePoint, uint64_t count) {
    std::string text;
    if (codePoint >= 1 && codePoint <= 127) {
        text.assign(count, static_cast<char>(codePoint));
    } else if (codePoint >= 128 && count > 0) {
        namespace conv = boost::locale::conv;
        const char32_t cp = codePoint;
        // A value with no UTF-8 form, such as a surrogate or one above 0x10FFFF, encodes to
        // nothing, and the String stays empty without a warning.
        const std::string encoded = conv::utf_to_utf<char>(&cp, &cp + 1, conv::skip);
        const uint64_t unit = encoded.size();
        if (unit > 0) {
            // The product is taken in 128 bits so that overflow shows: 2^63 repeats of 2 bytes
            // would wrap to 0 in 64 bits and pass the size test below.
            unsigned __int128 product = static_cast<unsigned __int128>(count) * unit;
            const uint64_t total = static_cast<uint64_t>(product);
            if (product >> 64) {
                Log::logFormatted(Log::ENGINE, Log::WARNING, SourceInfo(kSourceFile, __LINE__, "core::String::String"),
                                  SourceInfo(),
                                  String("Cannot allocate %1 x %2 bytes: Not enough memory").arg(count).arg(unit),
                                  false);
            } else if (total >= (uint64_t(1) << 30)) {
                // From 2^30 bytes up the text stays empty. With a three-byte code point, 357913941
                // repeats (1073741823 bytes) are still built and one more is refused.
                Log::logFormatted(Log::ENGINE, Log::WARNING, SourceInfo(kSourceFile, __LINE__, "core::String::String"),
                                  SourceInfo(), String("Cannot allocate %1 bytes: Not enough memory").arg(total),
                                  false);
            } else {
                text.reserve(total);
                for (uint64_t i = 0; i < count; ++i) text += encoded;
            }
        }
    }
    m_content = makeCheckedContent(std::move(text));
}

String& String::operator=(const String& other) {
    if (this != &other) m_content = other.m_content;
    return *this;
}

String& String::operator=(String&& other) noexcept {
    // The source is left without content, which reads as the empty text.
    if (this != &other) m_content = std::move(other.m_content);
    return *this;
}

String& String::operator=(const std::string& text) {
    m_content = makeCheckedContent(text);
    return *this;
}

String& String::operator=(std::string&& text) {
    m_content = makeCheckedContent(std::move(text));
    return *this;
}

const std::string& String::toStdString() const { return m_content ? m_content->text : emptyStdString(); }

const char* String::data() const { return m_content ? m_content->text.c_str() : ""; }

uint32_t String::size() const { return m_content ? static_cast<uint32_t>(m_content->text.size()) : 0; }

bool String::isEmpty() const { return !m_content || m_content->text.empty(); }

uint32_t String::length() const {
    if (!m_content) return 0;
    uint32_t count = m_content->count.load(std::memory_order_relaxed);
    if (count == Content::kUnsetCount) {
        count = countCodePoints(m_content->text);
        // Several threads may get here for one shared content. Each stores the same number, so
        // relaxed order is enough.
        m_content->count.store(count, std::memory_order_relaxed);
    }
    return count;
}

void String::clear() { m_content.reset(); }

// Afterwards the content exists, belongs to this String alone and has no count. A caller that
// wants to keep the count must read it before the call.
void String::detach() {
    if (!m_content) {
        m_content = makeUncheckedContent({}, Content::kUnsetCount);
    } else if (m_content.use_count() >= 2) {
        m_content = makeUncheckedContent(m_content->text, Content::kUnsetCount);
    }
    m_content->count.store(Content::kUnsetCount, std::memory_order_relaxed);
}

void String::detachEmpty() {
    // A sole owner keeps its content object; a shared text is left to its other owners without
    // being copied first.
    if (m_content && m_content.use_count() < 2) {
        m_content->text.clear();
        m_content->count.store(Content::kUnsetCount, std::memory_order_relaxed);
    } else {
        m_content = makeUncheckedContent({}, Content::kUnsetCount);
    }
}

void String::reserve(uint32_t n) {
    detach();
    m_content->text.reserve(n);
}

String& String::operator+=(const String& other) {
    if (other.isEmpty()) return *this;
    if (!m_content) {
        // With no content of its own, this String shares the other's instead of copying the bytes.
        m_content = other.m_content;
        return *this;
    }
    // Both counts are read before detach, which clears this String's.
    const uint32_t mine = m_content->count.load(std::memory_order_relaxed);
    const uint32_t theirs = other.m_content->count.load(std::memory_order_relaxed);
    // Holding the other content keeps it alive and unchanged even when it is this very content.
    const std::shared_ptr<Content> appended = other.m_content;
    detach();
    m_content->text += appended->text;
    // The sum is formed in 64 bits so it cannot wrap, and must stay below kUnsetCount, which would
    // read as unknown. Known counts of 3 and 4 store 7; otherwise length() counts later.
    if (mine != Content::kUnsetCount && theirs != Content::kUnsetCount &&
        uint64_t(mine) + theirs < Content::kUnsetCount) {
        m_content->count.store(mine + theirs, std::memory_order_relaxed);
    }
    return *this;
}

String& String::prepend(const String& other) {
    if (other.isEmpty()) return *this;
    if (!m_content) {
        m_content = other.m_content;
        return *this;
    }
    const uint32_t mine = m_content->count.load(std::memory_order_relaxed);
    const uint32_t theirs = other.m_content->count.load(std::memory_order_relaxed);
    // Prepending a String to itself works through this second owner: detach then copies, and
    // insert reads from the old content.
    const std::shared_ptr<Content> inserted = other.m_content;
    detach();
    m_content->text.insert(0, inserted->text);
    if (mine != Content::kUnsetCount && theirs != Content::kUnsetCount &&
        uint64_t(mine) + theirs < Content::kUnsetCount) {
        m_content->count.store(mine + theirs, std::memory_order_relaxed);
    }
    return *this;
}

String String::operator+(const String& other) const {
    // The copy shares this String's content; += detaches it before writing, so the left operand
    // keeps its text.
    String result(*this);
    result += other;
    return result;
}

String String::operator+(const char* text) const {
    String result(*this);
    result += String(text, -1);
    return result;
}

bool String::operator==(const String& other) const {
    const std::string& a = toStdString();
    const std::string& b = other.toStdString();
    // Compares bytes with no Unicode normalisation: a precomposed letter differs from its
    // decomposed form. No content and empty content are equal.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

String String::concat(const std::list<String>& parts) { return join(parts, String()); }

String String::join(const std::list<String>& parts, const String& separator) {
    if (parts.empty()) return String();
    uint32_t total = 0;
    for (const String& part : parts) total += part.size();
    // The early return for an empty list keeps size() - 1 from wrapping. Three parts of 4 bytes
    // with a 2-byte separator give 12 + 4 = 16.
    total += separator.size() * static_cast<uint32_t>(parts.size() - 1);
    if (total == 0) return String();
    String result;
    // Besides the capacity, this gives the result a content of its own, so the first += appends
    // into the reserved buffer instead of sharing that part's content.
    result.reserve(total);
    bool first = true;
    for (const String& part : parts) {
        // A flag, not a test for an empty result, so an empty first part still gets its separator:
        // "" and "a" joined by "," give ",a".
        if (!first) result += separator;
        first = false;
        result += part;
    }
    return result;
}

}  // namespace core
