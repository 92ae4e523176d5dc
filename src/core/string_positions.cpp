// Normalising signed byte positions and ranges onto code-point boundaries.
#include <algorithm>

#include "core/string.h"

namespace core {
namespace {

bool isContinuation(const std::string& text, int32_t pos) {
    return (static_cast<unsigned char>(text[static_cast<size_t>(pos)]) & 0xC0) == 0x80;
}

}  // namespace

int32_t clampPosition(const std::string& text, int32_t pos) {
    const int32_t s = static_cast<int32_t>(text.size());
    if (pos < 0) {
        const int64_t fromEnd = int64_t(s) + pos;
        pos = fromEnd < 1 ? 0 : static_cast<int32_t>(fromEnd);
    }
    if (pos >= s) return s;
    while (pos > 0 && isContinuation(text, pos)) --pos;
    return pos;
}

int32_t rangeLength(const std::string& text, int32_t start, int32_t end) {
    const int32_t s = static_cast<int32_t>(text.size());
    int64_t e;
    if (end == 0) e = s;
    else if (end < 0) e = std::max<int64_t>(int64_t(s) + end, 0);
    else e = end;
    if (e >= s) {
        e = s;
    } else {
        while (e < s && isContinuation(text, static_cast<int32_t>(e))) ++e;
    }
    return e > start ? static_cast<int32_t>(e - start) : 0;
}

ByteRange byteRange(const std::string& text, int32_t pos, int32_t end) {
    const int32_t begin = clampPosition(text, pos);
    return {begin, begin + rangeLength(text, begin, end)};
}

int32_t String::clampPosition(int32_t pos) const { return core::clampPosition(toStdString(), pos); }

int32_t String::rangeLength(int32_t start, int32_t end) const { return core::rangeLength(toStdString(), start, end); }

}  // namespace core
