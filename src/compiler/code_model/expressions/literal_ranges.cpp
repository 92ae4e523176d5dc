// The range checks of numeric literals: one table of (value kind, target kind) rows, one fit
// test per value kind, and the error of an applied conversion that cannot fit.
#include "compiler/code_model/expressions/literal_ranges.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "compiler/diagnostics.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "core/log_source.h"
#include "core/string.h"
#include "core/var.h"

namespace {
KESTRO_LOG_SOURCE(kSource, "src/compiler/code_model/expressions/literal_common");
}  // namespace

namespace compiler {
namespace code_model {
namespace {

using core::Var;
namespace Kind = object_model::TypeKind;
using namespace literal_range;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kReal32Max = std::numeric_limits<float>::max();
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// One pair. Integral values use `low`/`high` (an int64 value must satisfy both, a uint64 value
// only `high`); real values use `realLow`/`realHigh`, with `realHighOpen` for the 64-bit
// integral targets, whose upper limit (2^63 - 1 or 2^64 - 1) no real can hold: testing
// "v < 2^63" on the real itself is exact, where the limit rounded to a real (2^63) is not.
struct Row {
    uint32_t source;  // the Var type the literal holds its value in
    uint32_t target;  // the target type's kind
    int64_t low;
    uint64_t high;
    double realLow;
    double realHigh;
    bool realHighOpen;
    uint32_t castKind;
};

constexpr Row integral(uint32_t source, uint32_t target, int64_t low, uint64_t high, uint32_t castKind) {
    return {source, target, low, high, 0, 0, false, castKind};
}
constexpr Row real(uint32_t source, uint32_t target, double low, double high, uint32_t castKind,
                   bool highOpen = false) {
    return {source, target, 0, 0, low, high, highOpen, castKind};
}

constexpr int64_t kTwoTo24 = int64_t(1) << 24;  // every integer up to here is exact in a real32
constexpr int64_t kTwoTo53 = int64_t(1) << 53;  // and up to here in a real64
constexpr uint64_t kUInt64Max = std::numeric_limits<uint64_t>::max();
constexpr uint64_t kInt64Max = uint64_t(std::numeric_limits<int64_t>::max());

constexpr Row kRows[] = {
    integral(Var::Int64, Kind::Int8, -128, 127, Perfect),
    integral(Var::Int64, Kind::UInt8, 0, 255, Perfect),
    integral(Var::Int64, Kind::Int16, -32768, 32767, Perfect),
    integral(Var::Int64, Kind::UInt16, 0, 65535, Perfect),
    integral(Var::Int64, Kind::Int32, -2147483648LL, 2147483647, Perfect),
    integral(Var::Int64, Kind::UInt32, 0, 4294967295ULL, Perfect),
    integral(Var::Int64, Kind::UInt64, 0, kUInt64Max, Perfect),
    integral(Var::Int64, Kind::Real32, -kTwoTo24, kTwoTo24, Widening),
    integral(Var::Int64, Kind::Real64, -kTwoTo53, kTwoTo53, Widening),

    integral(Var::UInt64, Kind::Int8, 0, 127, Perfect),
    integral(Var::UInt64, Kind::UInt8, 0, 255, Perfect),
    integral(Var::UInt64, Kind::Int16, 0, 32767, Perfect),
    integral(Var::UInt64, Kind::UInt16, 0, 65535, Perfect),
    integral(Var::UInt64, Kind::Int32, 0, 2147483647, Perfect),
    integral(Var::UInt64, Kind::UInt32, 0, 4294967295ULL, Perfect),
    integral(Var::UInt64, Kind::Int64, 0, kInt64Max, Perfect),
    integral(Var::UInt64, Kind::Real32, 0, kTwoTo24, Widening),
    integral(Var::UInt64, Kind::Real64, 0, kTwoTo53, Widening),

    real(Var::Real32, Kind::Int8, -128, 127, Narrowing),
    real(Var::Real32, Kind::UInt8, 0, 255, Narrowing),
    real(Var::Real32, Kind::Int16, -32768, 32767, Narrowing),
    real(Var::Real32, Kind::UInt16, 0, 65535, Narrowing),
    real(Var::Real32, Kind::Int32, -2147483648.0, 2147483647.0, Narrowing),
    real(Var::Real32, Kind::UInt32, 0, 4294967295.0, Narrowing),
    real(Var::Real32, Kind::Int64, -kTwoTo63, kTwoTo63, Narrowing, true),
    real(Var::Real32, Kind::UInt64, 0, kTwoTo64, Narrowing, true),
    real(Var::Real32, Kind::Real64, -kInfinity, kInfinity, Perfect),

    real(Var::Real64, Kind::Int8, -128, 127, Narrowing),
    real(Var::Real64, Kind::UInt8, 0, 255, Narrowing),
    real(Var::Real64, Kind::Int16, -32768, 32767, Narrowing),
    real(Var::Real64, Kind::UInt16, 0, 65535, Narrowing),
    real(Var::Real64, Kind::Int32, -2147483648.0, 2147483647.0, Narrowing),
    real(Var::Real64, Kind::UInt32, 0, 4294967295.0, Narrowing),
    real(Var::Real64, Kind::Int64, -kTwoTo63, kTwoTo63, Narrowing, true),
    real(Var::Real64, Kind::UInt64, 0, kTwoTo64, Narrowing, true),
    real(Var::Real64, Kind::Real32, -kReal32Max, kReal32Max, Perfect),
};
static_assert(std::size(kRows) == 36, "one row per pair of 64-bit or real value and other numeric target");

const Row* findRow(uint32_t source, uint32_t target) {
    for (const Row& row : kRows) {
        if (row.source == source && row.target == target) return &row;
    }
    return nullptr;
}

bool fits(const Row& row, const Var& value) {
    switch (row.source) {
        case Var::Int64: {
            const int64_t v = core::cast::to<int64_t>(value, true);
            return v >= row.low && (v < 0 || static_cast<uint64_t>(v) <= row.high);
        }
        case Var::UInt64:
            return core::cast::to<uint64_t>(value, true) <= row.high;
        default: {
            // A real32 widens to a real64 exactly (NaN sign and infinities included), so both
            // real kinds are tested on the same double; every comparison with a NaN is false.
            const double v = row.source == Var::Real32 ? static_cast<double>(core::cast::to<float>(value, true))
                                                       : core::cast::to<double>(value, true);
            return v >= row.realLow && (row.realHighOpen ? v < row.realHigh : v <= row.realHigh);
        }
    }
}

}  // namespace

LiteralRange literalRange(const core::Var& value, uint32_t targetKind) {
    const Row* row = findRow(value.type(), targetKind);
    if (!row) return {};
    const bool valueFits = fits(*row, value);
    return {true, valueFits, valueFits ? row->castKind : Incompatible};
}

uint32_t checkLiteralRange(const core::Var& value, const object_model::TypePtr& target, bool apply, const Token& at) {
    if (!target) return Incompatible;
    const LiteralRange range = literalRange(value, target->kind);
    if (range.fits || !range.applies || !apply) return range.castKind;
    const bool integralValue = value.type() == Var::Int64 || value.type() == Var::UInt64;
    const core::SourceInfo checker(kSource, __LINE__,
                                   integralValue ? "CaseI" : "CaseR");
    reportError(5, checker, SourceLocation::fromToken(at, at.fileName()),
                core::String("Constant '%1' cannot fit into type `%2` without losing bits")
                    .arg(literalRangeValueText(value))
                    .arg(target->getName())
                    .str());
    return Incompatible;
}

core::String literalRangeValueText(const core::Var& value) {
    switch (value.type()) {
        case Var::Int64:
            return core::String::number(static_cast<long long>(core::cast::to<int64_t>(value, true)));
        case Var::UInt64:
            return core::String::number(static_cast<unsigned long long>(core::cast::to<uint64_t>(value, true)));
        case Var::Real32:
            return core::String::number(core::cast::to<float>(value, true), core::String::General, 6);
        case Var::Real64:
            return core::String::number(core::cast::to<double>(value, true), core::String::General, 15);
        default:
            return value.toString();
    }
}

}  // namespace code_model
}  // namespace compiler
