// In-place edits of core::String (removing, surrounding, padding, replacing), repetition, and
// the text tests: trimming, the truth value of a text and the split into characters.
#include <cstdlib>
#include <locale.h>

#include <algorithm>
#include <boost/locale/boundary.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "core/locale.h"
#include "core/log.h"
#include "core/log_source.h"
#include "core/string.h"
#include "core/utf8.h"

namespace core {
namespace {

using Content = String::SharedStringContent;

KESTRO_LOG_SOURCE(kSourceFile, "src/core/string");
constexpr uint32_t kRepeatLimit = uint32_t(1) << 30;

constexpr uint32_t kWhiteSpace[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0x2028, 0x2029};
constexpr std::string_view kFalseWords[] = {"false", "off", "no"};

bool isWhiteSpace(uint32_t codePoint) {
    return std::find(std::begin(kWhiteSpace), std::end(kWhiteSpace), codePoint) != std::end(kWhiteSpace);
}

// Byte offset of the start of code point number `index` (the size for an index past the end).
size_t codePointOffset(const std::string& text, uint64_t index) {
    uint64_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isContinuationByte(text[i]) && seen++ == index) return i;
    }
    return text.size();
}

// Reads the digits of a number written with a 0b, 0o or 0x prefix; only digits of the base
// count, and there must be at least one (so "0x" alone is no number).
bool prefixedDigitsAreZero(std::string_view digits, int base, bool& zero) {
    if (digits.empty()) return false;
    zero = true;
    for (char c : digits) {
        int value;
        if (c >= '0' && c <= '9') value = c - '0';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'Z') value = c - 'A' + 10;
        else return false;
        if (value >= base) return false;
        zero = zero && value == 0;
    }
    return true;
}

// True when the whole text reads as the integer 0 (see String::toBool).
bool readsAsZeroInteger(const std::string& text) {
    const char* const begin = text.c_str();
    const char* const stop = begin + text.size();
    const char* p = begin + (text[0] == '-' ? 1 : 0);
    if (p[0] == '0' && p + 1 < stop) {
        int base = 0;
        switch (p[1]) {
            case 'b': case 'B': base = 2; break;
            case 'o': case 'O': base = 8; break;
            case 'x': case 'X': base = 16; break;
            default: base = 10; break;
        }
        if (base != 10) {
            bool zero = false;
            return prefixedDigitsAreZero(std::string_view(p + 2, size_t(stop - p - 2)), base, zero) && zero;
        }
        char* end = nullptr;
        const long long value = std::strtoll(p, &end, 10);
        return end == stop && value == 0;
    }
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 0);
    return end != begin && end == stop && value == 0;
}

// True when the whole text reads as the real 0 or -0, always with "." as the decimal point.
bool readsAsZeroReal(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const char* const begin = text.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, cLocale);
    return end != begin && end == begin + text.size() && value == 0.0;
}

}  // namespace

String& String::removeInplace(int32_t pos, uint32_t len) {
    detach();
    std::string& text = mutableText();
    const size_t start = static_cast<size_t>(core::clampPosition(text, pos));
    size_t stop = start + std::min<size_t>(len, text.size() - start);
    // A length that ends inside a code point takes the rest of it too: the text stays UTF-8.
    while (stop < text.size() && isContinuationByte(text[stop])) ++stop;
    text.erase(start, stop - start);
    return *this;
}

String& String::surroundInplace(const String& prefix, const String& suffix) {
    // Built apart first, so the prefix or the suffix may be this very String.
    std::string buffer;
    buffer.reserve(size_t(prefix.size()) + size() + suffix.size());
    buffer += prefix.toStdString();
    buffer += toStdString();
    buffer += suffix.toStdString();
    detachEmpty();
    mutableText() = std::move(buffer);
    return *this;
}

String& String::pad(int32_t width, const String& fill) {
    if (width == 0) return *this;
    const uint32_t w = width < 0 ? 0u - static_cast<uint32_t>(width) : static_cast<uint32_t>(width);
    const uint32_t count = length();
    if (count >= w) return *this;
    const uint32_t missing = w - count;

    String source;
    if (!fill.isEmpty()) {
        const uint64_t perFill = fill.length();
        source = fill.repeat(static_cast<uint32_t>((missing + perFill - 1) / perFill));
    } else {
        source = String(" ").repeat(missing);
    }
    if (source.isEmpty()) return *this;

    const std::string& bytes = source.toStdString();
    if (width > 0) {
        prepend(source.left(static_cast<uint32_t>(codePointOffset(bytes, missing))));
    } else {
        *this += source.mid(static_cast<uint32_t>(codePointOffset(bytes, uint64_t(source.length()) - missing)));
    }
    return *this;
}

String String::repeat(uint32_t n) const {
    if (n == 0) return String();
    if (n == 1) return *this;
    if (isEmpty()) return String();
    const std::string& text = toStdString();
    String result;
    if (text.size() == 1) {
        result.m_content = std::make_shared<Content>(std::string(n, text[0]));
        return result;
    }
    const uint32_t s = static_cast<uint32_t>(text.size());
    const uint32_t total = n * s;  // modulo 2^32: a wrapped product is caught below
    if (total >= kRepeatLimit) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::String::repeat",
                   String("Cannot allocate %1 bytes: Not enough memory").arg(total));
        return String(std::string());
    }
    std::string bytes;
    bytes.reserve(total);
    if (bytes.capacity() / n < s) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::String::repeat",
                   String("Cannot allocate %1 x %2 bytes: Not enough memory").arg(n).arg(s));
        return String(std::string());
    }
    for (uint32_t i = 0; i < n; ++i) bytes += text;
    result.m_content = std::make_shared<Content>(std::move(bytes));
    return result;
}

String& String::replaceInplace(const String& before, const String& after, int32_t pos, int32_t end,
                               bool caseSensitive) {
    const std::string& text = toStdString();
    if (before.isEmpty() || text.empty()) return *this;
    const ByteRange range = byteRange(text, pos, end);
    const size_t start = static_cast<size_t>(range.begin);
    const size_t stop = static_cast<size_t>(range.end);

    // The matches as byte ranges of this text, left to right, never overlapping.
    std::vector<std::pair<size_t, size_t>> matches;
    if (caseSensitive) {
        const std::string_view needle(before.toStdString());
        const std::string_view range(text.data(), stop);
        for (size_t at = range.find(needle, start); at != std::string_view::npos;
             at = range.find(needle, at + needle.size())) {
            matches.emplace_back(at, at + needle.size());
        }
    } else {
        // Matches are found in the folded range and taken back to this text's own positions,
        // so a fold that changes byte lengths ("ß" to "ss") cannot shift or overrun them.
        const string::FoldedText folded(std::string_view(text).substr(start, stop - start));
        const string::FoldedText needle(before.toStdString());
        size_t cursor = 0, begin = 0, finish = 0;
        while (folded.find(needle.text(), cursor, begin, finish)) matches.emplace_back(start + begin, start + finish);
    }
    if (matches.empty()) return *this;

    size_t total = text.size();
    for (const auto& [begin, finish] : matches) total = total - (finish - begin) + after.size();
    std::string buffer;
    buffer.reserve(total);
    size_t prev = 0;
    for (const auto& [begin, finish] : matches) {
        buffer.append(text, prev, begin - prev);
        buffer += after.toStdString();
        prev = finish;
    }
    buffer.append(text, prev, std::string::npos);
    m_content = makeCheckedContent(std::move(buffer));
    return *this;
}

String String::trimmed() const {
    if (isEmpty()) return String();
    const std::string& text = toStdString();
    const size_t s = text.size();
    size_t i = 0;
    while (i < s && isWhiteSpace(m_content->codePointAt(static_cast<int>(i)))) {
        ++i;
        while (i < s && isContinuationByte(text[i])) ++i;
    }
    if (i == s) return String();
    size_t j = s;
    while (j > 0) {
        size_t p = j - 1;
        while (p > 0 && isContinuationByte(text[p])) --p;
        if (!isWhiteSpace(m_content->codePointAt(static_cast<int>(p)))) break;
        j = p;
    }
    if (i >= j) return String();
    if (i == 0 && j == s) return *this;
    return String(text.substr(i, j - i));
}

bool String::toBool() const {
    if (isEmpty()) return false;
    const std::string& text = toStdString();
    if (text == "false") return false;
    if (text == "true") return true;
    const std::string lowered = string::lowerBytes(text);
    if (std::find(std::begin(kFalseWords), std::end(kFalseWords), lowered) != std::end(kFalseWords)) return false;
    return !readsAsZeroInteger(text) && !readsAsZeroReal(text);
}

std::list<String> String::splitCharacters() const {
    std::list<String> pieces;
    if (isEmpty()) return pieces;
    namespace boundary = boost::locale::boundary;
    const std::string& text = toStdString();
    const std::locale locale = string::textLocale();
    const boundary::boundary_point_index<std::string::const_iterator> points(boundary::character, text.begin(),
                                                                             text.end(), locale);
    size_t prev = 0;
    for (const auto& point : points) {
        const size_t at = static_cast<size_t>(point.iterator() - text.begin());
        if (at <= prev) continue;
        pieces.emplace_back(text.substr(prev, at - prev));
        prev = at;
    }
    if (prev < text.size()) pieces.emplace_back(text.substr(prev));
    return pieces;
}

}  // namespace core
