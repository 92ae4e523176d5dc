// The comparisons of core::Var (exact ordering and the approximate forms), the bitwise
// operators and the shifts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>

#include "core/impl/var_operator_failure.h"
#include "core/var.h"

namespace core {
namespace {

using var_operator::reportFailure;

// Most operators bring both operands to Var::commonType and work there; where that type lacks the
// operation, they call reportFailure and then return false or a null Var. The exact orderings rest
// on lessImpl, with operands swapped or the result negated, except that >= and <= on reals compare
// directly. The approximate orderings go through approxOrder, which applies a tolerance to reals,
// compares strings by their text and hands the remaining types to lessImpl. Shifts stand apart:
// the left operand alone sets the width and result type, and the right one is just a count.
constexpr const char* kComparisonTemplate =
    "Comparison operator cannot be applied to vars of type \"%1\" and \"%2\", common type: \"%3\"";
constexpr const char* kLessFunction = "core::Var::less";

// --- exact ordering ---

template <typename T>
bool lessAs(const Var& a, const Var& b) {
    return cast::to<T>(a, false) < cast::to<T>(b, false);
}

// int64 is the common type of uint64 and every signed integer, but not every uint64 fits in it:
// such a pair is compared by its mathematical values.
bool lessAsInt64(const Var& a, const Var& b) {
    const bool leftUnsigned = a.type() == Var::UInt64;
    // Equal flags mean that neither side is uint64 here, since two uint64 operands have UInt64 as
    // their common type and do not reach this function. A plain int64 comparison is then exact.
    if (leftUnsigned == (b.type() == Var::UInt64)) return lessAs<int64_t>(a, b);
    if (leftUnsigned) {
        const uint64_t u = cast::to<uint64_t>(a, false);
        const int64_t s = cast::to<int64_t>(b, false);
        // The sign test must come before the cast. For u = 5 and s = -1 the answer is false, but
        // -1 cast to uint64 is 18446744073709551615, and 5 would pass as smaller.
        return s >= 0 && u < static_cast<uint64_t>(s);
    }
    const int64_t s = cast::to<int64_t>(a, false);
    const uint64_t u = cast::to<uint64_t>(b, false);
    // The mirror case: a negative left side is below every uint64, so the cast is reached with s
    // >= 0 and keeps its value.
    return s < 0 || static_cast<uint64_t>(s) < u;
}

// Objects have no order of their own; identity gives a fixed one, with no object first.
bool lessAsObject(const Var& a, const Var& b) {
    const object::BASEOBJ* x = cast::to<Var::ObjectRef>(a, false).get();
    const object::BASEOBJ* y = cast::to<Var::ObjectRef>(b, false).get();
    // Two null references are not less than each other, which keeps the ordering strict.
    if (x == nullptr || y == nullptr) return x == nullptr && y != nullptr;
    // std::less gives a total order even for pointers into unrelated objects, which the built-in <
    // does not promise. The pointers serve as addresses here and are not dereferenced.
    return std::less<const object::BASEOBJ*>()(x, y);
}

// Byte order of the UTF-8 texts, which is also the order of their code points.
bool lessAsText(const Var& a, const Var& b) {
    const String x = cast::to<String>(a, false);
    const String y = cast::to<String>(b, false);
    const size_t common = std::min<size_t>(x.size(), y.size());
    // The shared prefix decides first, and an empty one skips memcmp, so the data pointer of an
    // empty string is not handed to it. With equal prefixes the shorter text comes first: "ab" is
    // less than "abc" because 2 < 3.
    const int order = common == 0 ? 0 : std::memcmp(x.data(), y.data(), common);
    return order < 0 || (order == 0 && x.size() < y.size());
}

// The base of the exact orderings, and of the approximate ones for types without a tolerance.
// Lists, maps, colors, data, vectors, matrices, quaternions, vertices, XML nodes and transforms
// have no order and end in reportFailure, as does a pair without a common type.
bool lessImpl(const Var& a, const Var& b, bool throwOnError) {
    const uint32_t ct = Var::commonType(a.type(), b.type());
    switch (ct) {
        // True just for false against true. A number paired with a bool also lands here, since
        // their common type is Bool, so it is compared by its truth value and not by its size.
        case Var::Bool: return !cast::to<bool>(a, false) && cast::to<bool>(b, false);
        case Var::UInt8: return lessAs<uint8_t>(a, b);
        case Var::Int8: return lessAs<int8_t>(a, b);
        case Var::UInt16: return lessAs<uint16_t>(a, b);
        case Var::Int16: return lessAs<int16_t>(a, b);
        case Var::UInt32: return lessAs<uint32_t>(a, b);
        case Var::Int32: return lessAs<int32_t>(a, b);
        case Var::UInt64: return lessAs<uint64_t>(a, b);
        case Var::Int64: return lessAsInt64(a, b);
        case Var::Real32: return lessAs<float>(a, b);
        case Var::Real64: return lessAs<double>(a, b);
        case Var::Object: return lessAsObject(a, b);
        case Var::StringType: return lessAsText(a, b);
        case Var::DateTimeType: return lessAs<DateTime>(a, b);
        case Var::UuidType: return lessAs<Uuid>(a, b);
        default: break;
    }
    reportFailure(kComparisonTemplate, kLessFunction, a, b, ct, throwOnError);
    return false;
}

// --- approximate comparisons ---

// Which width reals compare in: a real32 operand brings a real64 comparison down to real32
// precision, since its value carries no more than that.
enum class RealWidth { None, Float, Double };

// The common type alone is not enough: real32 with real64 gives Real64, yet must compare as Float.
// An int32 with a real64 stays Double, and an int32 with a real32 is Float through the first test.
RealWidth realWidth(const Var& a, const Var& b, uint32_t ct) {
    if (ct == Var::Real32) return RealWidth::Float;
    if (ct != Var::Real64) return RealWidth::None;
    return a.type() == Var::Real32 || b.type() == Var::Real32 ? RealWidth::Float : RealWidth::Double;
}

// Callers use just the sign of the result, or whether it is zero. This goes through
// String::compare, not through the byte comparison of lessAsText.
int32_t compareTexts(const Var& a, const Var& b) {
    return cast::to<String>(a, false).compare(cast::to<String>(b, false), false);
}

template <typename T>
bool approxEqualAs(const Var& a, const Var& b) {
    return cast::to<T>(a, false).approxEqual(cast::to<T>(b, false));
}

enum class ApproxOrder { Less, Greater, LessOrEqual, GreaterOrEqual };

// The approximate orderings of two reals. Infinities are ordered exactly; finite values must
// differ by more than the tolerance to be strictly ordered.
template <typename R>
bool approxOrderReals(ApproxOrder order, R a, R b) {
    // A NaN makes all four orderings false, so none of them may be rewritten as the negation of
    // another.
    if (std::isnan(a) || std::isnan(b)) return false;
    constexpr R inf = std::numeric_limits<R>::infinity();
    switch (order) {
        case ApproxOrder::Less:
            // Infinities are settled before the subtraction, because inf - inf is NaN and would
            // fail the tolerance test whatever the order. Negative infinity is less than
            // everything but itself.
            if (a == -inf) return b != -inf;
            if (a == inf) return false;
            if (b == inf) return true;
            // The gap must exceed the tolerance. With a tolerance of 0.01, 1.0 is less than 1.5
            // (gap 0.5) but not less than 1.001 (gap 0.001).
            return b - a > approxTolerance(a, b);
        case ApproxOrder::Greater:
            if (a == inf) return b != inf;
            if (a == -inf) return false;
            if (b == -inf) return true;
            return a - b > approxTolerance(a, b);
        case ApproxOrder::GreaterOrEqual:
            // Two infinities must be handled before the single tests, which would otherwise reject
            // -inf >= -inf at the a == -inf line. The one failing pair is -inf against +inf.
            if (std::isinf(a) && std::isinf(b)) return !(a == -inf && b == inf);
            if (a == inf) return true;
            if (a == -inf) return false;
            if (b == -inf) return true;
            // A larger a makes the difference negative, which is below any positive tolerance. A
            // slightly smaller a still passes: with a tolerance of 0.01, a = 1.0 and b = 1.001
            // give 0.001 < 0.01.
            return b - a < approxTolerance(a, b);
        case ApproxOrder::LessOrEqual:
            // Mirrors the case above: among infinite pairs just +inf against -inf fails, and +inf
            // <= +inf must be accepted before the a == inf line returns false.
            if (std::isinf(a) && std::isinf(b)) return !(a == inf && b == -inf);
            if (a == -inf) return true;
            if (a == inf) return false;
            if (b == inf) return true;
            return a - b < approxTolerance(a, b);
    }
    return false;
}

// Chooses the comparison in three stages: reals with a tolerance, then strings through
// compareTexts, then the exact order. throwOnError matters in the last stage alone, since the
// casts in the first two are made with it off.
bool approxOrder(ApproxOrder order, const Var& a, const Var& b, bool throwOnError) {
    const uint32_t ct = Var::commonType(a.type(), b.type());
    // An integer paired with a real is also compared with a tolerance, because their common type
    // is a real one.
    switch (realWidth(a, b, ct)) {
        case RealWidth::Float:
            return approxOrderReals(order, cast::to<float>(a, false), cast::to<float>(b, false));
        case RealWidth::Double:
            return approxOrderReals(order, cast::to<double>(a, false), cast::to<double>(b, false));
        case RealWidth::None:
            break;
    }
    if (ct == Var::StringType) {
        const int32_t c = compareTexts(a, b);
        switch (order) {
            case ApproxOrder::Less: return c < 0;
            case ApproxOrder::Greater: return c > 0;
            case ApproxOrder::LessOrEqual: return c <= 0;
            case ApproxOrder::GreaterOrEqual: return c >= 0;
        }
    }
    // The four orderings come from one "less": swapping the operands gives greater, and negating
    // gives the inclusive forms. For 3 and 3, less is false both ways, so both inclusive forms are
    // true.
    switch (order) {
        case ApproxOrder::Less: return lessImpl(a, b, throwOnError);
        case ApproxOrder::Greater: return lessImpl(b, a, throwOnError);
        case ApproxOrder::LessOrEqual: return !lessImpl(b, a, throwOnError);
        case ApproxOrder::GreaterOrEqual: return !lessImpl(a, b, throwOnError);
    }
    return false;
}

// --- bitwise operators and shifts ---

enum Bitwise : uint32_t { And, Or, Xor };

struct OperatorText {
    const char* messageTemplate;
    const char* function;
};

// Indexed by Bitwise.
constexpr OperatorText kBitwise[] = {
    {"Operator & cannot be applied to vars of type \"%1\" and \"%2\", common type: \"%3\"", "core::Var::bitwiseAnd"},
    {"Operator | cannot be applied to vars of type \"%1\" and \"%2\", common type: \"%3\"", "core::Var::bitwiseOr"},
    {"Operator ^ cannot be applied to vars of type \"%1\" and \"%2\", common type: \"%3\"", "core::Var::bitwiseXor"},
};
constexpr OperatorText kNot = {"Operator ~ cannot be applied to var of type \"%1\"", "core::Var::bitwiseNot"};
// Index 0 is the left shift and index 1 the right; shift() relies on this order.
constexpr OperatorText kShifts[] = {
    {"Operator << cannot be applied to vars of type \"%1\" and \"%2\"", "core::Var::shiftLeft"},
    {"Operator >> cannot be applied to vars of type \"%1\" and \"%2\"", "core::Var::shiftRight"},
};

// The operands are promoted to int when T is narrower, so the cast back to T is what gives the
// result Var the common type instead of int32.
template <typename T>
Var bitwiseAs(Bitwise operation, const Var& a, const Var& b) {
    const T x = cast::to<T>(a, false);
    const T y = cast::to<T>(b, false);
    switch (operation) {
        case And: return Var(static_cast<T>(x & y));
        case Or: return Var(static_cast<T>(x | y));
        case Xor: return Var(static_cast<T>(x ^ y));
    }
    return Var();
}

// Defined for the eight integer types. A uint8 combined with a uint32 is computed and returned as
// uint32, and a uint16 with an int8 as int16. Bool, real and string common types take the failure
// path.
Var bitwise(Bitwise operation, const Var& a, const Var& b, bool throwOnError) {
    const uint32_t ct = Var::commonType(a.type(), b.type());
    switch (ct) {
        case Var::UInt8: return bitwiseAs<uint8_t>(operation, a, b);
        case Var::Int8: return bitwiseAs<int8_t>(operation, a, b);
        case Var::UInt16: return bitwiseAs<uint16_t>(operation, a, b);
        case Var::Int16: return bitwiseAs<int16_t>(operation, a, b);
        case Var::UInt32: return bitwiseAs<uint32_t>(operation, a, b);
        case Var::Int32: return bitwiseAs<int32_t>(operation, a, b);
        case Var::UInt64: return bitwiseAs<uint64_t>(operation, a, b);
        case Var::Int64: return bitwiseAs<int64_t>(operation, a, b);
        default: break;
    }
    reportFailure(kBitwise[operation].messageTemplate, kBitwise[operation].function, a, b, ct, throwOnError);
    return Var();
}

// Values of 32 bits or less shift as 32-bit words, so a count of 8 to 31 moves bits out of an
// 8- or 16-bit value entirely; the count wraps at the word width. Left shifts are taken on the
// unsigned word (no overflow), right shifts of signed values on the signed word, which copies
// the sign bit.
template <typename T>
Var shiftAs(bool left, const Var& a, uint64_t count) {
    using Word = std::conditional_t<(sizeof(T) < sizeof(uint64_t)), uint32_t, uint64_t>;
    using SignedWord = std::make_signed_t<Word>;
    // C++ leaves a shift by the word's width or more undefined, so the count is reduced first. A
    // count of 33 moves a 32-bit value by 1 but a 64-bit value by 33.
    const unsigned n = static_cast<unsigned>(count % (sizeof(Word) * 8));
    const T x = cast::to<T>(a, false);
    // Bits pushed above T's width are dropped by the outer cast: uint8 0x81 shifted left by 1 is
    // 0x102 in the word and 0x02 in the result.
    if (left) return Var(static_cast<T>(static_cast<Word>(x) << n));
    if constexpr (std::is_signed_v<T>) {
        // The value is sign-extended into the word before the shift, so int8 -8 shifted right by 1
        // gives -4, and a negative value shifted by 31 or more places within its word ends at -1.
        return Var(static_cast<T>(static_cast<SignedWord>(x) >> n));
    } else {
        // Zeros enter from the top: uint8 0x81 shifted right by 1 gives 0x40.
        return Var(static_cast<T>(static_cast<Word>(x) >> n));
    }
}

// No common type is taken, so a uint8 shifted by an int64 count stays a uint8. The count's
// convertibility is tested first, which keeps the cast below from meeting a missing conversion.
Var shift(bool left, const Var& a, const Var& b, bool throwOnError) {
    if (b.canConvertTo(Var::UInt64)) {
        const uint64_t count = cast::to<uint64_t>(b, false);
        switch (a.type()) {
            case Var::UInt8: return shiftAs<uint8_t>(left, a, count);
            case Var::Int8: return shiftAs<int8_t>(left, a, count);
            case Var::UInt16: return shiftAs<uint16_t>(left, a, count);
            case Var::Int16: return shiftAs<int16_t>(left, a, count);
            case Var::UInt32: return shiftAs<uint32_t>(left, a, count);
            case Var::Int32: return shiftAs<int32_t>(left, a, count);
            case Var::UInt64: return shiftAs<uint64_t>(left, a, count);
            case Var::Int64: return shiftAs<int64_t>(left, a, count);
            default: break;
        }
    }
    // Reached both when the right operand cannot serve as a count and when the left one is not an
    // integer. Null is passed as the common type, for which the shift templates have no
    // placeholder.
    const OperatorText& text = kShifts[left ? 0 : 1];
    reportFailure(text.messageTemplate, text.function, a, b, Var::Null, throwOnError);
    return Var();
}

}  // namespace

bool Var::less(const Var& b, bool throwOnError) const { return lessImpl(*this, b, throwOnError); }

// a > b is asked as b < a, which also holds for reals: with a NaN operand the answer is false, as
// it is for less.
bool Var::greater(const Var& b, bool throwOnError) const { return lessImpl(b, *this, throwOnError); }

// The real cases are not the negation of less: with a NaN operand both orders are false.
bool Var::greaterOrEqual(const Var& b, bool throwOnError) const {
    switch (commonType(type(), b.type())) {
        case Real32: return cast::to<float>(*this, false) >= cast::to<float>(b, false);
        case Real64: return cast::to<double>(*this, false) >= cast::to<double>(b, false);
        default: return !lessImpl(*this, b, throwOnError);
    }
}

bool Var::lessOrEqual(const Var& b, bool throwOnError) const {
    switch (commonType(type(), b.type())) {
        // b >= a stands for a <= b, so a NaN operand gives false here too, where negating lessImpl
        // would give true.
        case Real32: return cast::to<float>(b, false) >= cast::to<float>(*this, false);
        case Real64: return cast::to<double>(b, false) >= cast::to<double>(*this, false);
        default: return !lessImpl(b, *this, throwOnError);
    }
}

// Takes no throwOnError, because a type without an approximate form falls back to operator==
// instead of failing. Mixed pairs compare in their common type: a number with a vec2 as Vec2, a
// mat4 with a transform as Mat4.
bool Var::approxEqual(const Var& b) const {
    const uint32_t ct = commonType(type(), b.type());
    switch (realWidth(*this, b, ct)) {
        // The core:: prefix is needed, since inside this member the plain name would find
        // Var::approxEqual and hide the free function.
        case RealWidth::Float: return core::approxEqual(cast::to<float>(*this, false), cast::to<float>(b, false));
        case RealWidth::Double: return core::approxEqual(cast::to<double>(*this, false), cast::to<double>(b, false));
        case RealWidth::None: break;
    }
    switch (ct) {
        case StringType: return compareTexts(*this, b) == 0;
        case ListType: return approxEqualAs<List>(*this, b);
        case MapType: return approxEqualAs<Map>(*this, b);
        case Mat4Type: return approxEqualAs<Mat4>(*this, b);
        case QuatType: return approxEqualAs<Quat>(*this, b);
        case VertexType: return approxEqualAs<Vertex>(*this, b);
        case TransformType: return approxEqualAs<Transform>(*this, b);
        case Vec2Type: return approxEqualAs<Vec2>(*this, b);
        case Vec3Type: return approxEqualAs<Vec3>(*this, b);
        case Vec4Type: return approxEqualAs<Vec4>(*this, b);
        default: return *this == b;
    }
}

// The exact negation in every case, so a NaN operand makes it true.
bool Var::notApproxEqual(const Var& b) const { return !approxEqual(b); }

bool Var::approxLess(const Var& b, bool throwOnError) const {
    return approxOrder(ApproxOrder::Less, *this, b, throwOnError);
}

bool Var::approxGreater(const Var& b, bool throwOnError) const {
    return approxOrder(ApproxOrder::Greater, *this, b, throwOnError);
}

bool Var::lessOrApproxEqual(const Var& b, bool throwOnError) const {
    return approxOrder(ApproxOrder::LessOrEqual, *this, b, throwOnError);
}

bool Var::greaterOrApproxEqual(const Var& b, bool throwOnError) const {
    return approxOrder(ApproxOrder::GreaterOrEqual, *this, b, throwOnError);
}

Var Var::bitwiseAnd(const Var& b, bool throwOnError) const { return bitwise(And, *this, b, throwOnError); }
Var Var::bitwiseOr(const Var& b, bool throwOnError) const { return bitwise(Or, *this, b, throwOnError); }
Var Var::bitwiseXor(const Var& b, bool throwOnError) const { return bitwise(Xor, *this, b, throwOnError); }

// Works in the operand's own type: 8- and 16-bit values are widened to 32 bits (with zeros or
// with their sign) and complemented there, so the result is an int32.
Var Var::bitwiseNot(bool throwOnError) const {
    switch (type()) {
        // For uint8 255 the widened word is 0x000000FF, its complement 0xFFFFFF00, and the result
        // -256. The same byte held as int8 is -1, which widens to all ones and gives 0.
        case UInt8: return Var(static_cast<int32_t>(~static_cast<uint32_t>(cast::to<uint8_t>(*this, false))));
        case Int8: return Var(static_cast<int32_t>(~static_cast<int32_t>(cast::to<int8_t>(*this, false))));
        case UInt16: return Var(static_cast<int32_t>(~static_cast<uint32_t>(cast::to<uint16_t>(*this, false))));
        case Int16: return Var(static_cast<int32_t>(~static_cast<int32_t>(cast::to<int16_t>(*this, false))));
        // From 32 bits up the result keeps the operand's own type, so the complement of uint32 0
        // is 4294967295 and not -1.
        case UInt32: return Var(static_cast<uint32_t>(~cast::to<uint32_t>(*this, false)));
        case Int32: return Var(static_cast<int32_t>(~cast::to<int32_t>(*this, false)));
        case UInt64: return Var(static_cast<uint64_t>(~cast::to<uint64_t>(*this, false)));
        case Int64: return Var(static_cast<int64_t>(~cast::to<int64_t>(*this, false)));
        default: break;
    }
    // The operand is passed twice because reportFailure takes two; the template for ~ shows just
    // the first.
    reportFailure(kNot.messageTemplate, kNot.function, *this, *this, Null, throwOnError);
    return Var();
}

Var Var::shiftLeft(const Var& b, bool throwOnError) const { return shift(true, *this, b, throwOnError); }
Var Var::shiftRight(const Var& b, bool throwOnError) const { return shift(false, *this, b, throwOnError); }

}  // namespace core
