// The arithmetic operators of core::Var: add, subtract, multiply, divide and modulo, each
// carried out in the common type of its two operands.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "core/impl/var_operator_failure.h"
#include "core/log.h"
#include "core/var.h"

namespace core {
namespace {

using var_operator::kSourceFile;
using var_operator::reportFailure;

enum Operation : uint32_t { Add, Subtract, Multiply, Divide, Modulo };

struct OperationText {
    const char* messageTemplate;
    const char* function;
};

// Indexed by Operation. "%%" renders as one percent sign.
constexpr OperationText kOperations[] = {
    {"Operator + cannot be applied to vars of type \"%1\" and \"%2\", common type: \"%3\"", "core::Var::add"},
    {"Operator - cannot be applied to vars of type \"%1\" and \"%2\", common type: \"%3\"", "core::Var::subtract"},
    {"Operator * cannot be applied to vars of type \"%1\" and \"%2\", common type: \"%3\"", "core::Var::multiply"},
    {"Operator / cannot be applied to vars of type \"%1\" and \"%2\", common type: \"%3\"", "core::Var::divide"},
    {"Operator %% cannot be applied to vars of type \"%1\" and \"%2\", common type: \"%3\"", "core::Var::modulo"},
};

constexpr const char* kDivisionByZero = "Division by zero";

bool dividing(Operation operation) { return operation == Divide || operation == Modulo; }

// Thrown when the caller asked for it; otherwise logged, since an integer quotient without a
// value must still leave the caller (the constant folding) with a null result rather than a trap.
void reportDivisionByZero(Operation operation, bool throwOnError) {
    if (throwOnError) throw std::runtime_error(kDivisionByZero);
    KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, kOperations[operation].function, string::Formatter(String(kDivisionByZero)));
}

// Sums, differences and products are taken in an unsigned type of at least 32 bits, where they
// wrap around without overflow (and without the promotion of 16-bit operands to int, whose
// product can overflow), and then cut back to T's width.
template <typename T>
using WrapType = std::conditional_t<(sizeof(T) < sizeof(uint64_t)), uint32_t, uint64_t>;

template <typename T>
bool quotientExists(T dividend, T divisor) {
    if (divisor == 0) return false;
    // 8- and 16-bit operands are divided as int (int8 -128 / -1 is 128, cut back to -128);
    // only the 32- and 64-bit types have a quotient that cannot be represented.
    if constexpr (std::is_signed_v<T> && sizeof(T) >= sizeof(int32_t)) {
        return !(dividend == std::numeric_limits<T>::min() && divisor == -1);
    }
    return true;
}

template <typename T>
Var integerArithmetic(Operation operation, const Var& a, const Var& b, bool throwOnError) {
    using W = WrapType<T>;
    const T x = cast::to<T>(a, false);
    const T y = cast::to<T>(b, false);
    switch (operation) {
        case Add: return Var(static_cast<T>(static_cast<W>(x) + static_cast<W>(y)));
        case Subtract: return Var(static_cast<T>(static_cast<W>(x) - static_cast<W>(y)));
        case Multiply: return Var(static_cast<T>(static_cast<W>(x) * static_cast<W>(y)));
        case Divide:
        case Modulo:
            break;
    }
    if (!quotientExists(x, y)) {
        reportDivisionByZero(operation, throwOnError);
        return Var();
    }
    return Var(static_cast<T>(operation == Divide ? x / y : x % y));
}

template <typename R>
Var realArithmetic(Operation operation, const Var& a, const Var& b, bool throwOnError) {
    const R x = cast::to<R>(a, false);
    const R y = cast::to<R>(b, false);
    switch (operation) {
        case Add: return Var(x + y);
        case Subtract: return Var(x - y);
        case Multiply: return Var(x * y);
        case Divide:
        case Modulo:
            break;
    }
    // Reals divide by zero into infinities and NaN; only a caller that asks for errors gets one.
    if (throwOnError && y == R(0)) throw std::runtime_error(kDivisionByZero);
    return Var(operation == Divide ? x / y : static_cast<R>(std::fmod(x, y)));
}

bool hasZeroComponent(const Vec2& v) { return v.x == 0.0f || v.y == 0.0f; }
bool hasZeroComponent(const Vec3& v) { return v.x == 0.0f || v.y == 0.0f || v.z == 0.0f; }
bool hasZeroComponent(const Vec4& v) { return v.x == 0.0f || v.y == 0.0f || v.z == 0.0f || v.w == 0.0f; }

template <typename V>
Var vectorArithmetic(Operation operation, const Var& a, const Var& b, bool throwOnError) {
    const V x = cast::to<V>(a, false);
    const V y = cast::to<V>(b, false);
    if (throwOnError && dividing(operation) && hasZeroComponent(y)) throw std::runtime_error(kDivisionByZero);
    switch (operation) {
        case Add: return Var(x + y);
        case Subtract: return Var(x - y);
        case Multiply: return Var(x * y);
        case Divide: return Var(x / y);
        case Modulo: return Var(x % y);
    }
    return Var();
}

// mat4 and quat know sums, differences and products only.
template <typename M>
Var algebraArithmetic(Operation operation, const Var& a, const Var& b) {
    const M x = cast::to<M>(a, false);
    const M y = cast::to<M>(b, false);
    switch (operation) {
        case Add: return Var(x + y);
        case Subtract: return Var(x - y);
        case Multiply: return Var(x * y);
        default: return Var();
    }
}

Data concatenated(const Data& left, const Data& right) {
    Data result;
    result.append(left);
    result.append(right);
    return result;
}

Var arithmetic(Operation operation, const Var& a, const Var& b, bool throwOnError) {
    const uint32_t ct = Var::commonType(a.type(), b.type());
    const bool subtracting = operation == Subtract;
    switch (ct) {
        // Differences of unsigned integers are signed and one width larger (uint64: int64).
        case Var::UInt8:
            return subtracting ? integerArithmetic<int16_t>(operation, a, b, throwOnError)
                               : integerArithmetic<uint8_t>(operation, a, b, throwOnError);
        case Var::Int8: return integerArithmetic<int8_t>(operation, a, b, throwOnError);
        case Var::UInt16:
            return subtracting ? integerArithmetic<int32_t>(operation, a, b, throwOnError)
                               : integerArithmetic<uint16_t>(operation, a, b, throwOnError);
        case Var::Int16: return integerArithmetic<int16_t>(operation, a, b, throwOnError);
        case Var::UInt32:
            return subtracting ? integerArithmetic<int64_t>(operation, a, b, throwOnError)
                               : integerArithmetic<uint32_t>(operation, a, b, throwOnError);
        case Var::Int32: return integerArithmetic<int32_t>(operation, a, b, throwOnError);
        case Var::UInt64:
            return subtracting ? integerArithmetic<int64_t>(operation, a, b, throwOnError)
                               : integerArithmetic<uint64_t>(operation, a, b, throwOnError);
        case Var::Int64: return integerArithmetic<int64_t>(operation, a, b, throwOnError);
        case Var::Real32: return realArithmetic<float>(operation, a, b, throwOnError);
        case Var::Real64: return realArithmetic<double>(operation, a, b, throwOnError);
        case Var::Vec2Type: return vectorArithmetic<Vec2>(operation, a, b, throwOnError);
        case Var::Vec3Type: return vectorArithmetic<Vec3>(operation, a, b, throwOnError);
        case Var::Vec4Type: return vectorArithmetic<Vec4>(operation, a, b, throwOnError);
        case Var::Mat4Type:
            if (!dividing(operation)) return algebraArithmetic<Mat4>(operation, a, b);
            break;
        case Var::QuatType:
            if (!dividing(operation)) return algebraArithmetic<Quat>(operation, a, b);
            break;
        case Var::StringType:
            if (operation == Add) return Var(cast::to<String>(a, false) + cast::to<String>(b, false));
            // Texts subtract as the numbers they spell.
            if (subtracting) return Var(cast::to<double>(a, false) - cast::to<double>(b, false));
            break;
        case Var::ListType:
            if (operation == Add) return Var(cast::to<List>(a, false) + cast::to<List>(b, false));
            break;
        case Var::DataType:
            if (operation == Add) return Var(concatenated(cast::to<Data>(a, false), cast::to<Data>(b, false)));
            break;
        default:
            break;
    }
    reportFailure(kOperations[operation].messageTemplate, kOperations[operation].function, a, b, ct, throwOnError);
    return Var();
}

}  // namespace

Var Var::add(const Var& b, bool throwOnError) const { return arithmetic(Add, *this, b, throwOnError); }
Var Var::subtract(const Var& b, bool throwOnError) const { return arithmetic(Subtract, *this, b, throwOnError); }
Var Var::multiply(const Var& b, bool throwOnError) const { return arithmetic(Multiply, *this, b, throwOnError); }
Var Var::divide(const Var& b, bool throwOnError) const { return arithmetic(Divide, *this, b, throwOnError); }
Var Var::modulo(const Var& b, bool throwOnError) const { return arithmetic(Modulo, *this, b, throwOnError); }

}  // namespace core
