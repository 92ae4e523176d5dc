// core::String::number: integers in bases 2/8/10/16 and reals in printf notation, locale-free.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/string.h"

namespace core {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

template <typename Unsigned>
String formatInteger(bool negative, Unsigned magnitude, String::Base base, uint64_t minDigits, bool prefix) {
    char digits[72];
    size_t count = 0;
    const uint64_t wanted = minDigits == 0 ? 1 : minDigits;
    const Unsigned divisor = static_cast<Unsigned>(base);
    do {
        digits[count++] = kDigits[magnitude % divisor];
        magnitude = static_cast<Unsigned>(magnitude / divisor);
    } while (magnitude != 0 && count < sizeof digits);

    std::string text;
    const uint64_t zeros = wanted > count ? wanted - count : 0;
    text.reserve(static_cast<size_t>(zeros) + count + 3);
    if (negative) text += '-';
    if (prefix) {
        if (base == String::Binary) text += "0b";
        else if (base == String::Octal) text += "0o";
        else if (base == String::Hexadecimal) text += "0x";
    }
    text.append(static_cast<size_t>(zeros), '0');
    while (count > 0) text += digits[--count];
    return String(std::move(text));
}

template <typename Signed>
String formatSigned(Signed value, String::Base base, uint64_t minDigits, bool prefix) {
    using Unsigned = std::make_unsigned_t<Signed>;
    const bool negative = value < 0;
    // Negating in the unsigned type keeps the full magnitude of the most negative value.
    const Unsigned magnitude = negative ? static_cast<Unsigned>(Unsigned(0) - static_cast<Unsigned>(value))
                                        : static_cast<Unsigned>(value);
    return formatInteger<Unsigned>(negative, magnitude, base, minDigits, prefix);
}

struct SpecialTexts {
    String nan{"NaN"};
    String negativeNan{"-NaN"};
    String inf{"Inf"};
    String negativeInf{"-Inf"};
};

String formatReal(double value, String::FloatFormat mode, uint64_t precision, const SpecialTexts& special) {
    if (std::isinf(value)) return std::signbit(value) ? special.negativeInf : special.inf;
    if (std::isnan(value)) return std::signbit(value) ? special.negativeNan : special.nan;
    // std::to_chars never consults the locale, so "." is always the decimal point.
    const std::chars_format format = mode == String::Fixed        ? std::chars_format::fixed
                                     : mode == String::Scientific ? std::chars_format::scientific
                                                                  : std::chars_format::general;
    const int digits = static_cast<int>(precision > 1000 ? 1000 : precision);
    // Nearly every number fits the stack buffer; only long fixed or high-precision forms (up to
    // about 1,330 characters) take the heap.
    char buffer[128];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, digits);
    if (result.ec != std::errc::value_too_large) return String(buffer, static_cast<int>(result.ptr - buffer));
    std::string text(2 * sizeof buffer, '\0');
    do {
        text.resize(text.size() * 2);
        result = std::to_chars(text.data(), text.data() + text.size(), value, format, digits);
    } while (result.ec == std::errc::value_too_large);
    text.resize(static_cast<size_t>(result.ptr - text.data()));
    return String(std::move(text));
}

}  // namespace

String String::number(short value, Base base, uint64_t minDigits, bool prefix) {
    return formatSigned(value, base, minDigits, prefix);
}
String String::number(unsigned short value, Base base, uint64_t minDigits, bool prefix) {
    return formatInteger<unsigned short>(false, value, base, minDigits, prefix);
}
String String::number(int value, Base base, uint64_t minDigits, bool prefix) {
    return formatSigned(value, base, minDigits, prefix);
}
String String::number(unsigned value, Base base, uint64_t minDigits, bool prefix) {
    return formatInteger<unsigned>(false, value, base, minDigits, prefix);
}
String String::number(long value, Base base, uint64_t minDigits, bool prefix) {
    return formatSigned(value, base, minDigits, prefix);
}
String String::number(unsigned long value, Base base, uint64_t minDigits, bool prefix) {
    return formatInteger<unsigned long>(false, value, base, minDigits, prefix);
}
String String::number(long long value, Base base, uint64_t minDigits, bool prefix) {
    return formatSigned(value, base, minDigits, prefix);
}
String String::number(unsigned long long value, Base base, uint64_t minDigits, bool prefix) {
    return formatInteger<unsigned long long>(false, value, base, minDigits, prefix);
}

String String::number(float value, FloatFormat mode, uint64_t precision) {
    static const SpecialTexts special;
    return formatReal(static_cast<double>(value), mode, precision, special);
}

String String::number(double value, FloatFormat mode, uint64_t precision) {
    static const SpecialTexts special;
    return formatReal(value, mode, precision, special);
}

}  // namespace core
