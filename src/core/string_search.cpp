// Code points at positions, byte and ranged substrings, comparison and the substring, prefix
// and code-point searches of core::String.
#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/locale/encoding_utf.hpp>
#include <cstring>
#include <string_view>

#include "core/locale.h"
#include "core/log.h"
#include "core/log_source.h"
#include "core/string.h"

namespace core {
namespace {

// Cuts byte pieces out of a UTF-8 text and searches it for text or single code points. Substring
// calls bring their arguments within the size, return the String itself when nothing is cut off
// and otherwise copy through piece. The index searches turn from and to into a ByteRange, look
// only inside it and give a byte offset from the start of the whole text, or kNotFound. Calls that
// ignore case work on folded text, except compare, which uses collation.
KESTRO_LOG_SOURCE(kSourceFile, "src/core/string");
constexpr int32_t kNotFound = -1;

// A substring as a new String; nothing at all for an empty piece.
String piece(const std::string& text, size_t pos, size_t n) {
    if (n == 0) return String();
    return String(text.substr(pos, n));
}


// The view ends at range.end, so a match has to fit wholly before it. With text "abcabc" and range
// 1 to 5 the view is "abcab", and "abc" is not found from 1 on.
int32_t findBytes(const std::string& text, std::string_view needle, ByteRange range) {
    const size_t at = std::string_view(text.data(), size_t(range.end)).find(needle, size_t(range.begin));
    return at == std::string_view::npos ? kNotFound : static_cast<int32_t>(at);
}

// UTF-8 of one code point; nothing for a surrogate or a value above U+10FFFF.
std::string encodeCodePoint(uint32_t codePoint) {
    const char32_t cp = codePoint;
    return boost::locale::conv::utf_to_utf<char>(&cp, &cp + 1, boost::locale::conv::skip);
}

}  // namespace

uint32_t String::get(int32_t pos) const {
    const int64_t s = size();
    // A negative pos counts from the end: with size 5, -1 reads position 4 and -6 is out of
    // bounds. The size is an int64_t so that -s is truly negative. With size 0 the test fails for
    // every pos, so m_content is not touched.
    if (pos >= -s && pos < s) return m_content->codePointAt(static_cast<int>(pos < 0 ? pos + s : pos));
    KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::String::get",
               String("String position %1 is out of bounds").arg(pos));
    return 0;
}

String String::left(uint32_t n) const {
    if (n == 0 || isEmpty()) return String();
    if (n < size()) return piece(toStdString(), 0, n);
    return *this;
}

String String::right(uint32_t n) const {
    if (n == 0 || isEmpty()) return String();
    const uint32_t s = size();
    if (n < s) return piece(toStdString(), s - n, n);
    return *this;
}

String String::mid(uint32_t pos) const {
    const uint32_t s = size();
    if (isEmpty() || pos >= s) return String();
    if (pos == 0) return *this;
    return piece(toStdString(), pos, s - pos);
}

String String::midBytes(uint32_t pos, uint32_t len) const {
    const uint32_t s = size();
    const uint32_t p = std::min(pos, s);
    if (isEmpty() || p == s) return String();
    if (p == 0 && len >= s) return *this;
    // A huge len just means "to the end", and comparing it with s - p avoids a sum that could
    // overflow: size 10, pos 7 and len 0xFFFFFFFF give 3 bytes.
    return piece(toStdString(), p, std::min(len, s - p));
}

String String::chopped(uint32_t n) const {
    const uint32_t s = size();
    // Must come before the subtraction below: with n above s, the unsigned s - n would wrap to a
    // huge length.
    if (isEmpty() || n >= s) return String();
    if (n == 0) return *this;
    return piece(toStdString(), 0, s - n);
}

String String::midCodePoints(int32_t pos, int32_t end) const {
    const int32_t start = clampPosition(pos);
    return midBytes(static_cast<uint32_t>(start), static_cast<uint32_t>(rangeLength(start, end)));
}

int32_t String::compare(const String& other, bool caseSensitive, int32_t pos, int32_t end, int32_t otherPos,
                        int32_t otherEnd) const {
    const bool mineEmpty = isEmpty();
    const bool theirsEmpty = other.isEmpty();
    // An empty String sorts before any other and equals another empty one, whatever the ranges; an
    // empty range in a non-empty String is left to the comparison below.
    if (mineEmpty || theirsEmpty) return mineEmpty == theirsEmpty ? 0 : (mineEmpty ? -1 : 1);

    const std::string& a = toStdString();
    const std::string& b = other.toStdString();
    const ByteRange ra = byteRange(a, pos, end);
    const ByteRange rb = byteRange(b, otherPos, otherEnd);
    const std::string_view va(a.data() + ra.begin, size_t(ra.end - ra.begin));
    const std::string_view vb(b.data() + rb.begin, size_t(rb.end - rb.begin));
    if (!caseSensitive) return string::collatePrimary(va, vb);
    // char_traits<char> compares as unsigned bytes, then the shorter range first.
    const int result = va.compare(vb);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool String::contains(const String& needle, bool caseSensitive) const {
    // Tested before the text, so even an empty String contains an empty needle, whereas indexOf
    // answers kNotFound for one.
    if (needle.isEmpty()) return true;
    if (isEmpty()) return false;
    if (caseSensitive) return boost::algorithm::contains(toStdString(), needle.toStdString());
    return boost::algorithm::contains(string::foldCase(toStdString()), string::foldCase(needle.toStdString()));
}

bool String::startsWith(const String& prefix, bool caseSensitive) const {
    if (prefix.isEmpty()) return true;
    if (isEmpty()) return false;
    if (caseSensitive) return boost::algorithm::starts_with(toStdString(), prefix.toStdString());
    return boost::algorithm::starts_with(string::foldCase(toStdString()), string::foldCase(prefix.toStdString()));
}

bool String::startsWith(char c) const { return !isEmpty() && toStdString().front() == c; }

int32_t String::indexOf(const String& needle, int32_t from, int32_t to, bool caseSensitive) const {
    const std::string& text = toStdString();
    if (needle.isEmpty() || text.empty()) return kNotFound;
    const ByteRange range = byteRange(text, from, to);
    // Also keeps range.end - range.begin positive below, where a negative difference would become
    // a huge size_t.
    if (range.begin >= range.end) return kNotFound;
    if (caseSensitive) return findBytes(text, needle.toStdString(), range);

    // Only the range is folded: folding goes code point by code point, so the fold of a range
    // is the same piece of the fold of the whole text, and its offsets lead back to this text.
    const std::string_view ranged = std::string_view(text).substr(size_t(range.begin), size_t(range.end - range.begin));
    const string::FoldedText folded(ranged);
    const string::FoldedText foldedNeedle(needle.toStdString());
    size_t cursor = 0, begin = 0, end = 0;
    if (!folded.find(foldedNeedle.text(), cursor, begin, end)) return kNotFound;
    // begin counts from the start of the range: for "xxABC" searched from 2 for "bc" it is 1, and
    // the result is 3.
    return range.begin + static_cast<int32_t>(begin);
}

int32_t String::indexOf(uint32_t codePoint, int32_t from, int32_t to) const {
    const std::string& text = toStdString();
    const ByteRange range = byteRange(text, from, to);
    if (range.begin >= range.end) return kNotFound;
    if (codePoint < 0x80) {
        // In UTF-8 a byte below 0x80 is never part of a longer character, so a search for one byte
        // is enough.
        const void* at = std::memchr(text.data() + range.begin, int(codePoint), size_t(range.end - range.begin));
        return at == nullptr ? kNotFound : static_cast<int32_t>(static_cast<const char*>(at) - text.data());
    }
    const std::string encoded = encodeCodePoint(codePoint);
    // An empty search text would match at once at range.begin, so a surrogate such as 0xD800 has
    // to stop here.
    if (encoded.empty()) return kNotFound;
    return findBytes(text, encoded, range);
}

int32_t String::lastIndexOf(uint32_t codePoint, int32_t from, int32_t to) const {
    const std::string& text = toStdString();
    const ByteRange range = byteRange(text, from, to);
    if (range.begin >= range.end) return kNotFound;
    // The view starts at range.begin, so rfind cannot go before it, and the offset is added back
    // at the end. In "a,b,c" from 2 the view is "b,c": the comma is at 1 and the result is 3.
    const std::string_view view(text.data() + range.begin, size_t(range.end - range.begin));
    size_t at;
    if (codePoint < 0x80) {
        at = view.rfind(static_cast<char>(codePoint));
    } else {
        const std::string encoded = encodeCodePoint(codePoint);
        if (encoded.empty()) return kNotFound;
        at = view.rfind(encoded);
    }
    return at == std::string_view::npos ? kNotFound : range.begin + static_cast<int32_t>(at);
}

}  // namespace core
