// The converters of the variant: for every pair of target type and source type code, whether a
// Var converts and how, laid down as one table of rule letters from which the 27 constant
// conversion tables are generated at compile time. Also the readers of numbers from text.
#include <array>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/color_text.h"
#include "core/impl/var_payload.h"
#include "core/impl/xml_node_props.h"
#include "core/var.h"

namespace core {
namespace cast {
namespace {

using var_payload::ValueOf;
using var_payload::value;

// One row per target type code 1 to 27, one letter per source type code 0 to 27:
//   .  no conversion                   d  from null: the target's default
//   =  the same type: a copy           i  integer to integer, modulo the target width
//   t  real to integer, truncated      r  number to real, rounded to nearest
//   n  truth test                      p  read from text
//   s  text form                       c  colour to or from its packed 32-bit value
//   v  number into every component     w  vector to vector, component by component
//   k  colour channels as fractions    q  quaternion to vec4
//   u  unsigned integer to identifier  l  list to map keyed by position
//   m  between mat4 and transform
// Source code:               0         1         2
//                            0123456789012345678901234567
constexpr const char kRules[Var::kTypeCount - 1][Var::kTypeCount + 1] = {
    "d=nnnnnnnnnnnpnn.nn..n....n.",  // bool
    "d.=iiiiiiitt.p..............",  // uint8
    "d.i=iiiiiitt.p..............",  // int8
    "d.ii=iiiiitt.p..............",  // uint16
    "d.iii=iiiitt.p..............",  // int16
    "d.iiii=iiitt.p..c...........",  // uint32
    "d.iiiii=iitt.p..............",  // int32
    "d.iiiiii=itt.p..c...........",  // uint64
    "d.iiiiiii=tt.p..c...........",  // int64
    "d.rrrrrrrr=r.p..............",  // real32
    "d.rrrrrrrrr=.p..............",  // real64
    "d...........=...............",  // object
    "dssssssssssss=sss.ssssssssss",  // string
    "d.............=.............",  // list
    "d.............l=............",  // map
    "d.cccccccc...p..=...........",  // color
    "d............p...=..........",  // data
    "d............p....=.........",  // datetime
    "d..................=.......m",  // mat4
    "d...................=.......",  // quat
    "d.u.u.u.u....p.......=......",  // uuid
    "d.vvvvvvvvvv.p........=ww...",  // vec2
    "d.vvvvvvvvvv.p..k.....w=w...",  // vec3
    "d.vvvvvvvvvv.p..k...q.ww=...",  // vec4
    "d........................=..",  // vertex
    "d.........................=.",  // xml_node
    "d..................m.......=",  // transform
};

constexpr bool rulesAreWellFormed() {
    for (uint32_t row = 0; row + 1 < Var::kTypeCount; ++row) {
        if (kRules[row][Var::kTypeCount] != '\0' || kRules[row][0] != 'd' || kRules[row][row + 1] != '=')
            return false;
    }
    return true;
}
static_assert(rulesAreWellFormed(), "every target converts from null and from its own type");

template <typename T>
constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;
template <typename T>
constexpr bool kIsNumber = kIsInteger<T> || std::is_floating_point_v<T>;
template <typename T>
constexpr bool kIsVector = std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>;

// --- numbers ---

// Truncation toward zero into 32 and 64 bits. A value outside the range, an infinity or NaN
// gives the most negative value, as the processor's own conversion does.
int32_t truncateToInt32(double v) {
    return (v > -2147483649.0 && v < 2147483648.0) ? static_cast<int32_t>(v) : std::numeric_limits<int32_t>::min();
}
int64_t truncateToInt64(double v) {
    constexpr double kTwo63 = 9223372036854775808.0;
    return (v >= -kTwo63 && v < kTwo63) ? static_cast<int64_t>(v) : std::numeric_limits<int64_t>::min();
}
// The upper half of the unsigned range is reached through an exact shift by 2^63; below it, the
// signed truncation is read as unsigned; everything else gives 2^63.
uint64_t truncateToUInt64(double v) {
    constexpr double kTwo63 = 9223372036854775808.0;
    constexpr double kTwo64 = 18446744073709551616.0;
    constexpr uint64_t kHigh = uint64_t(1) << 63;
    if (v >= kTwo63 && v < kTwo64) return kHigh + static_cast<uint64_t>(static_cast<int64_t>(v - kTwo63));
    if (v >= -kTwo63 && v < kTwo63) return static_cast<uint64_t>(static_cast<int64_t>(v));
    return kHigh;
}

// Real to integer: the targets up to 16 bits and int32 go through int32, uint32 through int64
// (so that 3e9 survives), the 64-bit ones through their own width.
template <typename T>
T truncateReal(double v) {
    if constexpr (std::is_same_v<T, uint64_t>) {
        return truncateToUInt64(v);
    } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint32_t>) {
        return static_cast<T>(truncateToInt64(v));
    } else {
        return static_cast<T>(truncateToInt32(v));
    }
}

// --- reading numbers from text ---

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

uint32_t digitValue(char c) {
    if (c >= '0' && c <= '9') return uint32_t(c - '0');
    if (c >= 'a' && c <= 'z') return uint32_t(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z') return uint32_t(c - 'A' + 10);
    return 99;
}

// What the standard integer readers see: white space, a sign, for base 16 or automatic base an
// optional "0x" (taken only when a hexadecimal digit follows it), then digits. `end` is the
// position after the last digit, or `start` when no digit was read.
struct ScannedInteger {
    uint64_t magnitude = 0;
    bool negative = false;
    bool overflow = false;
    size_t end = 0;
};

ScannedInteger scanInteger(std::string_view text, size_t start, uint32_t base) {
    ScannedInteger result;
    result.end = start;
    const size_t n = text.size();
    size_t i = start;
    while (i < n && isSpace(text[i])) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        result.negative = text[i] == '-';
        ++i;
    }
    if ((base == 0 || base == 16) && i + 2 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        digitValue(text[i + 2]) < 16) {
        i += 2;
        base = 16;
    } else if (base == 0) {
        base = (i < n && text[i] == '0') ? 8 : 10;
    }
    const size_t firstDigit = i;
    for (; i < n; ++i) {
        const uint32_t digit = digitValue(text[i]);
        if (digit >= base) break;
        if (result.magnitude > (std::numeric_limits<uint64_t>::max() - digit) / base) {
            result.overflow = true;
        } else {
            result.magnitude = result.magnitude * base + digit;
        }
    }
    if (i == firstDigit) return ScannedInteger{0, false, false, start};
    result.end = i;
    return result;
}

// The value that strtol (P signed) or strtoul (P unsigned) gives for a scan when long has the
// width of P: a signed parse clamps to its range; an unsigned one gives its maximum for a
// magnitude above it and negates modulo 2^width for a "-".
template <typename P>
P parsedValue(const ScannedInteger& scanned) {
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<P>::max());
    if constexpr (std::is_signed_v<P>) {
        const uint64_t limit = scanned.negative ? kMax + 1 : kMax;
        if (scanned.overflow || scanned.magnitude > limit) {
            return scanned.negative ? std::numeric_limits<P>::min() : std::numeric_limits<P>::max();
        }
    } else {
        if (scanned.overflow || scanned.magnitude > kMax) return std::numeric_limits<P>::max();
    }
    return static_cast<P>(scanned.negative ? uint64_t(0) - scanned.magnitude : scanned.magnitude);
}

// strtod with "." as the decimal point whatever the process locale says; true when the read
// used the whole text (an embedded zero byte ends the read early and so fails).
bool readWholeReal(const std::string& text, double& result) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = cLocale != locale_t(0) ? strtod_l(begin, &end, cLocale) : std::strtod(begin, &end);
    if (end != begin + text.size()) return false;
    result = value;
    return true;
}

// --- truth tests ---

template <typename S>
bool isTrue(const S& v) {
    if constexpr (kIsNumber<S>) {
        return v != 0;  // NaN compares unequal, so it is true; -0.0 is false
    } else if constexpr (std::is_same_v<S, Var::ObjectRef>) {
        return static_cast<bool>(v);
    } else if constexpr (std::is_same_v<S, List> || std::is_same_v<S, Map> || std::is_same_v<S, Data>) {
        return !v.isEmpty();
    } else if constexpr (std::is_same_v<S, DateTime>) {
        return v.isValid();
    } else if constexpr (std::is_same_v<S, Uuid>) {
        return v.leastSignificantBits != 0 || v.mostSignificantBits != 0;
    } else {
        static_assert(std::is_same_v<S, XMLNode>, "no truth test for this type");
        return v.props().document != nullptr;
    }
}

// --- text forms ---

template <uint32_t S>
String textOf(const ValueOf<S>& v) {
    using Source = ValueOf<S>;
    if constexpr (std::is_same_v<Source, bool>) {
        static const String kTrue("true");
        static const String kFalse("false");
        return v ? kTrue : kFalse;
    } else if constexpr (kIsInteger<Source>) {
        // Up to 32 bits through the 32-bit forms, with the value's own signedness.
        if constexpr (sizeof(Source) <= 4) {
            using Wide = std::conditional_t<std::is_signed_v<Source>, int, unsigned>;
            return String::number(static_cast<Wide>(v));
        } else {
            return String::number(v);
        }
    } else if constexpr (std::is_same_v<Source, float>) {
        return String::number(v, String::General, 6);
    } else if constexpr (std::is_same_v<Source, double>) {
        return String::number(v, String::General, 15);
    } else if constexpr (std::is_same_v<Source, Var::ObjectRef>) {
        static const String kNull("null");
        if (!v) return kNull;
        String text;
        return v->toString(text);
    } else if constexpr (std::is_same_v<Source, List> || std::is_same_v<Source, Map>) {
        // The single-line form with a space after each colon and comma, keys that are not text
        // kept as they are.
        return Var(v).toJson(0, 2, 0, 2, 6);
    } else if constexpr (std::is_same_v<Source, Mat4> || std::is_same_v<Source, Quat> ||
                         std::is_same_v<Source, Vertex> || std::is_same_v<Source, Transform> ||
                         kIsVector<Source>) {
        return Var(v).toJson(0, 2, 0, 0, 6);
    } else if constexpr (std::is_same_v<Source, Color>) {
        return Color::toString(v);
    } else if constexpr (std::is_same_v<Source, DateTime>) {
        return v.format(DateTime::defaultFormat());
    } else if constexpr (std::is_same_v<Source, Uuid>) {
        return v.toString();
    } else {
        static_assert(std::is_same_v<Source, XMLNode>, "no text form for this type");
        static const String kTab("\t");
        constexpr uint32_t kIndentWithoutDeclaration = 9;
        return v.toString(kTab, kIndentWithoutDeclaration);
    }
}

template <typename T>
T splat(float f) {
    if constexpr (std::is_same_v<T, Vec2>) {
        return Vec2(f, f);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return Vec3(f, f, f);
    } else {
        return Vec4(f, f, f, f);
    }
}

// --- reading other values from text ---

template <typename T>
T fromText(const String& text) {
    if constexpr (std::is_same_v<T, bool>) {
        return text.toBool();
    } else if constexpr (kIsInteger<T>) {
        return integerFromText<T>(text);
    } else if constexpr (std::is_floating_point_v<T>) {
        return realFromText<T>(text);
    } else if constexpr (std::is_same_v<T, Color>) {
        return colorFromText(text);
    } else if constexpr (std::is_same_v<T, Data>) {
        return Data(text);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return DateTime::parse(DateTime::defaultFormat(), text, DateTime::defaultTimeZone());
    } else if constexpr (std::is_same_v<T, Uuid>) {
        Uuid id;
        id.parse(text);  // a text that is no identifier leaves the zero value
        return id;
    } else {
        static_assert(kIsVector<T>, "no reading from text for this type");
        return splat<T>(realFromText<float>(text));
    }
}

// --- the converters, one template per rule ---

template <typename T, uint32_t S>
T fromNull(const unsigned char*) {
    return T();
}

template <typename T, uint32_t S>
T copyOf(const unsigned char* payload) {
    static_assert(std::is_same_v<T, ValueOf<S>>);
    return value<S>(payload);
}

template <typename T, uint32_t S>
T integerToInteger(const unsigned char* payload) {
    static_assert(kIsInteger<T> && kIsInteger<ValueOf<S>>);
    return static_cast<T>(value<S>(payload));
}

template <typename T, uint32_t S>
T realToInteger(const unsigned char* payload) {
    static_assert(kIsInteger<T> && std::is_floating_point_v<ValueOf<S>>);
    return truncateReal<T>(static_cast<double>(value<S>(payload)));
}

template <typename T, uint32_t S>
T numberToReal(const unsigned char* payload) {
    static_assert(std::is_floating_point_v<T> && kIsNumber<ValueOf<S>>);
    return static_cast<T>(value<S>(payload));
}

template <typename T, uint32_t S>
T truthOf(const unsigned char* payload) {
    static_assert(std::is_same_v<T, bool>);
    return isTrue(value<S>(payload));
}

template <typename T, uint32_t S>
T readText(const unsigned char* payload) {
    static_assert(std::is_same_v<ValueOf<S>, String>);
    return fromText<T>(value<S>(payload));
}

template <typename T, uint32_t S>
T textForm(const unsigned char* payload) {
    static_assert(std::is_same_v<T, String>);
    return textOf<S>(value<S>(payload));
}

template <typename T, uint32_t S>
T colourValue(const unsigned char* payload) {
    if constexpr (std::is_same_v<T, Color>) {
        static_assert(kIsInteger<ValueOf<S>>);
        // Narrow values extend with their own signedness; wide ones keep their low 32 bits.
        Color color;
        color.fromUInt32(static_cast<uint32_t>(value<S>(payload)));
        return color;
    } else {
        static_assert(kIsInteger<T> && std::is_same_v<ValueOf<S>, Color>);
        return static_cast<T>(value<S>(payload).toUInt32());
    }
}

template <typename T, uint32_t S>
T numberToVector(const unsigned char* payload) {
    static_assert(kIsVector<T> && kIsNumber<ValueOf<S>>);
    return splat<T>(static_cast<float>(value<S>(payload)));
}

template <typename T, uint32_t S>
T vectorToVector(const unsigned char* payload) {
    static_assert(kIsVector<T> && kIsVector<ValueOf<S>>);
    return T(value<S>(payload));
}

template <typename T, uint32_t S>
T colourToVector(const unsigned char* payload) {
    static_assert((std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) && std::is_same_v<ValueOf<S>, Color>);
    return T(value<S>(payload));
}

template <typename T, uint32_t S>
T quatToVector(const unsigned char* payload) {
    static_assert(std::is_same_v<T, Vec4> && std::is_same_v<ValueOf<S>, Quat>);
    return Vec4(value<S>(payload));
}

template <typename T, uint32_t S>
T unsignedToUuid(const unsigned char* payload) {
    static_assert(std::is_same_v<T, Uuid> && kIsInteger<ValueOf<S>> && std::is_unsigned_v<ValueOf<S>>);
    return Uuid(0, static_cast<uint64_t>(value<S>(payload)));
}

template <typename T, uint32_t S>
T listToMap(const unsigned char* payload) {
    static_assert(std::is_same_v<T, Map> && std::is_same_v<ValueOf<S>, List>);
    return Map(value<S>(payload));
}

template <typename T, uint32_t S>
T matrixOrTransform(const unsigned char* payload) {
    if constexpr (std::is_same_v<T, Mat4>) {
        static_assert(std::is_same_v<ValueOf<S>, Transform>);
        return value<S>(payload).toMat4();
    } else {
        static_assert(std::is_same_v<T, Transform> && std::is_same_v<ValueOf<S>, Mat4>);
        return Transform(value<S>(payload));
    }
}

// --- the tables ---

template <typename T, uint32_t S>
constexpr Converter<T> converterFor() {
    constexpr char rule = kRules[targetCode<T>() - 1][S];
    if constexpr (rule == '.') {
        return nullptr;
    } else if constexpr (rule == 'd') {
        return &fromNull<T, S>;
    } else if constexpr (rule == '=') {
        return &copyOf<T, S>;
    } else if constexpr (rule == 'i') {
        return &integerToInteger<T, S>;
    } else if constexpr (rule == 't') {
        return &realToInteger<T, S>;
    } else if constexpr (rule == 'r') {
        return &numberToReal<T, S>;
    } else if constexpr (rule == 'n') {
        return &truthOf<T, S>;
    } else if constexpr (rule == 'p') {
        return &readText<T, S>;
    } else if constexpr (rule == 's') {
        return &textForm<T, S>;
    } else if constexpr (rule == 'c') {
        return &colourValue<T, S>;
    } else if constexpr (rule == 'v') {
        return &numberToVector<T, S>;
    } else if constexpr (rule == 'w') {
        return &vectorToVector<T, S>;
    } else if constexpr (rule == 'k') {
        return &colourToVector<T, S>;
    } else if constexpr (rule == 'q') {
        return &quatToVector<T, S>;
    } else if constexpr (rule == 'u') {
        return &unsignedToUuid<T, S>;
    } else if constexpr (rule == 'l') {
        return &listToMap<T, S>;
    } else {
        static_assert(rule == 'm', "unknown conversion rule");
        return &matrixOrTransform<T, S>;
    }
}

template <typename T, uint32_t... S>
constexpr std::array<Converter<T>, Var::kTypeCount> makeTable(std::integer_sequence<uint32_t, S...>) {
    return {converterFor<T, S>()...};
}

// Constant data: complete before any code runs, whatever the order of static initialisation.
template <typename T>
constexpr std::array<Converter<T>, Var::kTypeCount> kTable =
    makeTable<T>(std::make_integer_sequence<uint32_t, Var::kTypeCount>());

}  // namespace

template <typename T>
const Converter<T>* conversionTable() {
    return kTable<T>.data();
}

// Integer from text: base prefixes 0b, 0o and 0x of either case are read before the standard
// reader sees the text, a "0" before anything else means decimal (not octal), and a text that
// is no integer but reads wholly as a real gives that real truncated.
template <typename T>
T integerFromText(const String& text) {
    static_assert(kIsInteger<T>);
    // The standard readers' widths where long has 32 bits: strtol and strtoul up to 32-bit
    // targets, strtoll and strtoull for the 64-bit ones.
    using Parse = std::conditional_t<sizeof(T) == 8, T, std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>>;
    const std::string& bytes = text.toStdString();
    const std::string_view view(bytes);

    bool minus = false;
    size_t rest = 0;
    if constexpr (std::is_signed_v<T>) {
        if (!view.empty() && view[0] == '-') {
            minus = true;
            rest = 1;
        }
    }
    uint32_t base = 0;  // automatic, as the standard reader decides it
    size_t digits = rest;
    if (rest < view.size() && view[rest] == '0') {
        const char marker = rest + 1 < view.size() ? view[rest + 1] : '\0';
        switch (marker) {
            case 'b': case 'B': base = 2; digits += 2; break;
            case 'o': case 'O': base = 8; digits += 2; break;
            case 'x': case 'X': base = 16; digits += 2; break;
            default: base = 10; break;
        }
    }

    ScannedInteger scanned;
    T result;
    if (minus && (base == 0 || base == 10)) {
        scanned = scanInteger(view, 0, base);
        result = static_cast<T>(parsedValue<Parse>(scanned));
    } else {
        scanned = scanInteger(view, digits, base);
        result = static_cast<T>(parsedValue<Parse>(scanned));
        if (minus) result = static_cast<T>(uint64_t(0) - static_cast<uint64_t>(result));
    }
    if (scanned.end == view.size()) return result;

    double real = 0.0;
    if (readWholeReal(bytes, real)) return truncateReal<T>(real);
    return 0;
}

template <typename T>
T realFromText(const String& text) {
    static_assert(std::is_floating_point_v<T>);
    double real = 0.0;
    if (!readWholeReal(text.toStdString(), real)) return 0;
    return static_cast<T>(real);
}

#define KESTRO_INSTANTIATE_TABLE(T) template const Converter<T>* conversionTable<T>();
KESTRO_VAR_TARGET_TYPES(KESTRO_INSTANTIATE_TABLE)
#undef KESTRO_INSTANTIATE_TABLE

template uint8_t integerFromText<uint8_t>(const String&);
template int8_t integerFromText<int8_t>(const String&);
template uint16_t integerFromText<uint16_t>(const String&);
template int16_t integerFromText<int16_t>(const String&);
template uint32_t integerFromText<uint32_t>(const String&);
template int32_t integerFromText<int32_t>(const String&);
template uint64_t integerFromText<uint64_t>(const String&);
template int64_t integerFromText<int64_t>(const String&);
template float realFromText<float>(const String&);
template double realFromText<double>(const String&);

}  // namespace cast
}  // namespace core
