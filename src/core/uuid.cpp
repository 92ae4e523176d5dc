// core::Uuid text form: reading with the regular-expression search, writing with the formatter.
#include "core/uuid.h"

#include <charconv>

namespace core {
namespace {

// Reads exactly sixteen hexadecimal digits; the pattern has already checked them.
uint64_t readHalf(const std::string& digits) {
    uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

String hexDigits(uint64_t value, uint64_t width) { return String::number(value, String::Hexadecimal, width, false); }

}  // namespace

bool Uuid::parse(const String& text) {
    leastSignificantBits = 0;
    mostSignificantBits = 0;
    // The pattern admits both letter cases itself, so the search is case-sensitive.
    static const String pattern(
        "^([0-9a-fA-F]{8})-([0-9a-fA-F]{4})-([0-9a-fA-F]{4})-([0-9a-fA-F]{4})-([0-9a-fA-F]{12})$");
    const auto ranges = text.findRegex(pattern, 0, 0, true);
    if (ranges.size() != 6) return false;

    // The groups are ASCII digits, so byte offsets and code-point offsets agree.
    const std::string& bytes = text.toStdString();
    const auto group = [&](size_t i) {
        return bytes.substr(ranges[i].first, ranges[i].second - ranges[i].first);
    };
    mostSignificantBits = readHalf(group(1) + group(2) + group(3));
    leastSignificantBits = readHalf(group(4) + group(5));
    return true;
}

String Uuid::toString() const {
    return String("%1-%2-%3-%4-%5")
        .arg(mostSignificantBits >> 32, String::Hexadecimal, 8, false)
        .arg(hexDigits((mostSignificantBits >> 16) & 0xFFFFu, 4))
        .arg(hexDigits(mostSignificantBits & 0xFFFFu, 4))
        .arg(hexDigits(leastSignificantBits >> 48, 4))
        .arg(hexDigits(leastSignificantBits & 0xFFFFFFFFFFFFull, 12))
        .toString();
}

}  // namespace core
