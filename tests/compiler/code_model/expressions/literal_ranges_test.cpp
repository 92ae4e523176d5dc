// The range checks of numeric literals: every pair at both bounds and just past them, the
// special reals, the printed values and the error an applied misfit reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/param_name.h"
#include "compiler/code_model/expressions/literal_ranges.h"
#include "compiler/object_model/library_fixture.h"
#include "compiler/token.h"
#include "core/var.h"

namespace {

using compiler::Token;
using compiler::code_model::checkLiteralRange;
using compiler::code_model::literalRange;
using compiler::code_model::literalRangeValueText;
using core::Var;
namespace Kind = object_model::TypeKind;
namespace Cast = compiler::code_model::literal_range;

constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();
constexpr float kF32Max = std::numeric_limits<float>::max();
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values at a bound are written as their Var so the held kind is explicit: int64_t, uint64_t,
// float or double.
Var i64(int64_t v) { return Var(static_cast<long long>(v)); }
Var u64(uint64_t v) { return Var(static_cast<unsigned long long>(v)); }
Var r32(float v) { return Var(v); }
Var r64(double v) { return Var(v); }

struct FitRow {
    Var value;
    uint32_t target;
    uint32_t castKind;  // Incompatible: the value does not fit
};

std::ostream& operator<<(std::ostream& out, const FitRow& row) {
    return out << literalRangeValueText(row.value).toStdString() << " (type " << row.value.type() << ") -> kind "
               << row.target;
}

class LiteralRangeFit : public testing::TestWithParam<FitRow> {};

TEST_P(LiteralRangeFit, ValueDecidesTheCastKind) {
    const FitRow& row = GetParam();
    const auto range = literalRange(row.value, row.target);
    EXPECT_TRUE(range.applies);
    EXPECT_EQ(range.fits, row.castKind != Cast::Incompatible);
    EXPECT_EQ(range.castKind, row.castKind);
}

// Each pair: the lowest and highest value that fit, then the nearest values past them.
const FitRow kIntegralRows[] = {
    {i64(-128), Kind::Int8, Cast::Perfect}, {i64(127), Kind::Int8, Cast::Perfect},
    {i64(-129), Kind::Int8, Cast::Incompatible}, {i64(128), Kind::Int8, Cast::Incompatible},
    {i64(0), Kind::UInt8, Cast::Perfect}, {i64(255), Kind::UInt8, Cast::Perfect},
    {i64(-1), Kind::UInt8, Cast::Incompatible}, {i64(256), Kind::UInt8, Cast::Incompatible},
    {i64(-32768), Kind::Int16, Cast::Perfect}, {i64(32767), Kind::Int16, Cast::Perfect},
    {i64(-32769), Kind::Int16, Cast::Incompatible}, {i64(32768), Kind::Int16, Cast::Incompatible},
    {i64(0), Kind::UInt16, Cast::Perfect}, {i64(65535), Kind::UInt16, Cast::Perfect},
    {i64(-1), Kind::UInt16, Cast::Incompatible}, {i64(65536), Kind::UInt16, Cast::Incompatible},
    {i64(-2147483648LL), Kind::Int32, Cast::Perfect}, {i64(2147483647), Kind::Int32, Cast::Perfect},
    {i64(-2147483649LL), Kind::Int32, Cast::Incompatible}, {i64(2147483648LL), Kind::Int32, Cast::Incompatible},
    {i64(0), Kind::UInt32, Cast::Perfect}, {i64(4294967295LL), Kind::UInt32, Cast::Perfect},
    {i64(-1), Kind::UInt32, Cast::Incompatible}, {i64(4294967296LL), Kind::UInt32, Cast::Incompatible},
    {i64(0), Kind::UInt64, Cast::Perfect}, {i64(kI64Max), Kind::UInt64, Cast::Perfect},
    {i64(-1), Kind::UInt64, Cast::Incompatible}, {i64(kI64Min), Kind::UInt64, Cast::Incompatible},
    {i64(-16777216), Kind::Real32, Cast::Widening}, {i64(16777216), Kind::Real32, Cast::Widening},
    {i64(-16777217), Kind::Real32, Cast::Incompatible}, {i64(16777217), Kind::Real32, Cast::Incompatible},
    // 2^25 is held exactly by a real32, yet lies past the range of exact integers.
    {i64(33554432), Kind::Real32, Cast::Incompatible},
    {i64(-9007199254740992LL), Kind::Real64, Cast::Widening}, {i64(9007199254740992LL), Kind::Real64, Cast::Widening},
    {i64(-9007199254740993LL), Kind::Real64, Cast::Incompatible},
    {i64(9007199254740993LL), Kind::Real64, Cast::Incompatible},
    {i64(kI64Min), Kind::Real64, Cast::Incompatible},

    {u64(0), Kind::Int8, Cast::Perfect}, {u64(127), Kind::Int8, Cast::Perfect},
    {u64(128), Kind::Int8, Cast::Incompatible}, {u64(255), Kind::Int8, Cast::Incompatible},
    {u64(0), Kind::UInt8, Cast::Perfect}, {u64(255), Kind::UInt8, Cast::Perfect},
    {u64(256), Kind::UInt8, Cast::Incompatible},
    {u64(0), Kind::Int16, Cast::Perfect}, {u64(32767), Kind::Int16, Cast::Perfect},
    {u64(32768), Kind::Int16, Cast::Incompatible},
    {u64(0), Kind::UInt16, Cast::Perfect}, {u64(65535), Kind::UInt16, Cast::Perfect},
    {u64(65536), Kind::UInt16, Cast::Incompatible},
    {u64(0), Kind::Int32, Cast::Perfect}, {u64(2147483647), Kind::Int32, Cast::Perfect},
    {u64(2147483648ULL), Kind::Int32, Cast::Incompatible},
    {u64(0), Kind::UInt32, Cast::Perfect}, {u64(4294967295ULL), Kind::UInt32, Cast::Perfect},
    {u64(4294967296ULL), Kind::UInt32, Cast::Incompatible},
    {u64(0), Kind::Int64, Cast::Perfect}, {u64(uint64_t(kI64Max)), Kind::Int64, Cast::Perfect},
    {u64(uint64_t(kI64Max) + 1), Kind::Int64, Cast::Incompatible}, {u64(kU64Max), Kind::Int64, Cast::Incompatible},
    {u64(0), Kind::Real32, Cast::Widening}, {u64(16777216), Kind::Real32, Cast::Widening},
    {u64(16777217), Kind::Real32, Cast::Incompatible}, {u64(33554432), Kind::Real32, Cast::Incompatible},
    {u64(0), Kind::Real64, Cast::Widening}, {u64(9007199254740992ULL), Kind::Real64, Cast::Widening},
    {u64(9007199254740993ULL), Kind::Real64, Cast::Incompatible}, {u64(kU64Max), Kind::Real64, Cast::Incompatible},
};
INSTANTIATE_TEST_SUITE_P(Integral, LiteralRangeFit, testing::ValuesIn(kIntegralRows),
                         testing_support::NameBy(&FitRow::value,
                                                 [](const FitRow& row) { return Var::typeName(row.target); }));

// The real rows for both real kinds: where a bound cannot be held by a real32, the nearest
// real32 on either side stands for it (2^31 - 128 is the largest real32 below 2^31).
const FitRow kRealRows[] = {
    {r32(-128.0f), Kind::Int8, Cast::Narrowing}, {r32(127.0f), Kind::Int8, Cast::Narrowing},
    {r32(-128.5f), Kind::Int8, Cast::Incompatible}, {r32(127.5f), Kind::Int8, Cast::Incompatible},
    {r32(1.5f), Kind::Int8, Cast::Narrowing}, {r32(-1.5f), Kind::Int8, Cast::Narrowing},
    {r32(0.0f), Kind::UInt8, Cast::Narrowing}, {r32(255.0f), Kind::UInt8, Cast::Narrowing},
    {r32(-0.0f), Kind::UInt8, Cast::Narrowing}, {r32(-0.5f), Kind::UInt8, Cast::Incompatible},
    {r32(255.5f), Kind::UInt8, Cast::Incompatible},
    {r32(-32768.0f), Kind::Int16, Cast::Narrowing}, {r32(32767.0f), Kind::Int16, Cast::Narrowing},
    {r32(-32768.5f), Kind::Int16, Cast::Incompatible}, {r32(32767.5f), Kind::Int16, Cast::Incompatible},
    {r32(0.0f), Kind::UInt16, Cast::Narrowing}, {r32(65535.0f), Kind::UInt16, Cast::Narrowing},
    {r32(-0.5f), Kind::UInt16, Cast::Incompatible}, {r32(65535.5f), Kind::UInt16, Cast::Incompatible},
    {r32(-2147483648.0f), Kind::Int32, Cast::Narrowing}, {r32(2147483520.0f), Kind::Int32, Cast::Narrowing},
    {r32(-2147483904.0f), Kind::Int32, Cast::Incompatible}, {r32(2147483648.0f), Kind::Int32, Cast::Incompatible},
    {r32(0.0f), Kind::UInt32, Cast::Narrowing}, {r32(4294967040.0f), Kind::UInt32, Cast::Narrowing},
    {r32(-1.0f), Kind::UInt32, Cast::Incompatible}, {r32(4294967296.0f), Kind::UInt32, Cast::Incompatible},
    {r32(-9223372036854775808.0f), Kind::Int64, Cast::Narrowing},
    {r32(9223371487098961920.0f), Kind::Int64, Cast::Narrowing},
    {r32(-9223373136366403584.0f), Kind::Int64, Cast::Incompatible},
    {r32(9223372036854775808.0f), Kind::Int64, Cast::Incompatible},
    {r32(0.0f), Kind::UInt64, Cast::Narrowing}, {r32(18446742974197923840.0f), Kind::UInt64, Cast::Narrowing},
    {r32(-0.0f), Kind::UInt64, Cast::Narrowing}, {r32(-1.0f), Kind::UInt64, Cast::Incompatible},
    {r32(18446744073709551616.0f), Kind::UInt64, Cast::Incompatible},
    {r32(-kF32Max), Kind::Real64, Cast::Perfect}, {r32(kF32Max), Kind::Real64, Cast::Perfect},
    {r32(-float(kInf)), Kind::Real64, Cast::Perfect}, {r32(float(kInf)), Kind::Real64, Cast::Perfect},
    {r32(float(kNaN)), Kind::Real64, Cast::Incompatible}, {r32(-float(kNaN)), Kind::Real64, Cast::Incompatible},

    {r64(-128.0), Kind::Int8, Cast::Narrowing}, {r64(127.0), Kind::Int8, Cast::Narrowing},
    {r64(std::nextafter(-128.0, -kInf)), Kind::Int8, Cast::Incompatible},
    {r64(std::nextafter(127.0, kInf)), Kind::Int8, Cast::Incompatible},
    {r64(0.0), Kind::UInt8, Cast::Narrowing}, {r64(255.0), Kind::UInt8, Cast::Narrowing},
    {r64(-0.0), Kind::UInt8, Cast::Narrowing}, {r64(-1e-300), Kind::UInt8, Cast::Incompatible},
    {r64(std::nextafter(255.0, kInf)), Kind::UInt8, Cast::Incompatible},
    {r64(-32768.0), Kind::Int16, Cast::Narrowing}, {r64(32767.0), Kind::Int16, Cast::Narrowing},
    {r64(-32768.5), Kind::Int16, Cast::Incompatible}, {r64(32767.5), Kind::Int16, Cast::Incompatible},
    {r64(0.0), Kind::UInt16, Cast::Narrowing}, {r64(65535.0), Kind::UInt16, Cast::Narrowing},
    {r64(-0.5), Kind::UInt16, Cast::Incompatible}, {r64(65535.5), Kind::UInt16, Cast::Incompatible},
    {r64(-2147483648.0), Kind::Int32, Cast::Narrowing}, {r64(2147483647.0), Kind::Int32, Cast::Narrowing},
    {r64(-2147483648.5), Kind::Int32, Cast::Incompatible}, {r64(2147483647.5), Kind::Int32, Cast::Incompatible},
    {r64(2147483648.0), Kind::Int32, Cast::Incompatible},
    {r64(0.0), Kind::UInt32, Cast::Narrowing}, {r64(4294967295.0), Kind::UInt32, Cast::Narrowing},
    {r64(-0.5), Kind::UInt32, Cast::Incompatible}, {r64(4294967295.5), Kind::UInt32, Cast::Incompatible},
    {r64(4294967296.0), Kind::UInt32, Cast::Incompatible},
    {r64(-9223372036854775808.0), Kind::Int64, Cast::Narrowing},
    {r64(9223372036854774784.0), Kind::Int64, Cast::Narrowing},  // 2^63 - 1024
    {r64(-9223372036854777856.0), Kind::Int64, Cast::Incompatible},
    {r64(9223372036854775808.0), Kind::Int64, Cast::Incompatible},  // 2^63
    {r64(0.0), Kind::UInt64, Cast::Narrowing}, {r64(18446744073709549568.0), Kind::UInt64, Cast::Narrowing},
    {r64(-0.0), Kind::UInt64, Cast::Narrowing}, {r64(-1e-300), Kind::UInt64, Cast::Incompatible},
    {r64(18446744073709551616.0), Kind::UInt64, Cast::Incompatible},  // 2^64
    {r64(-double(kF32Max)), Kind::Real32, Cast::Perfect}, {r64(double(kF32Max)), Kind::Real32, Cast::Perfect},
    {r64(std::nextafter(-double(kF32Max), -kInf)), Kind::Real32, Cast::Incompatible},
    {r64(std::nextafter(double(kF32Max), kInf)), Kind::Real32, Cast::Incompatible},
    {r64(0.1234567891), Kind::Real32, Cast::Perfect}, {r64(1e39), Kind::Real32, Cast::Incompatible},
    {r64(kInf), Kind::Real32, Cast::Incompatible}, {r64(-kInf), Kind::Real32, Cast::Incompatible},
    {r64(kNaN), Kind::Real32, Cast::Incompatible},
};
INSTANTIATE_TEST_SUITE_P(Real, LiteralRangeFit, testing::ValuesIn(kRealRows),
                         testing_support::NameBy(&FitRow::value,
                                                 [](const FitRow& row) { return Var::typeName(row.target); }));

// Special reals fit no integral type, whatever their sign.
TEST(LiteralRanges, SpecialRealsFitNoIntegralType) {
    const std::vector<Var> specials = {r32(float(kNaN)), r32(-float(kNaN)), r32(float(kInf)), r32(-float(kInf)),
                                       r64(kNaN),        r64(-kNaN),        r64(kInf),        r64(-kInf)};
    for (const Var& value : specials) {
        for (uint32_t target = Kind::UInt8; target <= Kind::Int64; ++target) {
            const auto range = literalRange(value, target);
            EXPECT_TRUE(range.applies) << literalRangeValueText(value).toStdString() << " -> " << target;
            EXPECT_FALSE(range.fits) << literalRangeValueText(value).toStdString() << " -> " << target;
        }
    }
}

// Exactly 36 pairs have a check: each 64-bit or real value kind against every other numeric
// kind; its own kind, bool, the other value types and narrower integral values take other paths.
TEST(LiteralRanges, ChecksExistForTheThirtySixPairsOnly) {
    const std::vector<Var> values = {Var(true),         Var(uint8_t(1)),  Var(int8_t(1)),   Var(uint16_t(1)),
                                     Var(int16_t(1)),   Var(uint32_t(1)), Var(int32_t(1)),  u64(1),
                                     i64(1),            r32(1.0f),        r64(1.0),         Var("1")};
    int applying = 0;
    for (const Var& value : values) {
        for (uint32_t target = 0; target < Kind::Count; ++target) {
            const bool expected = value.type() >= Var::UInt64 && value.type() <= Var::Real64 &&
                                  target >= Kind::UInt8 && target <= Kind::Real64 && target != value.type();
            const auto range = literalRange(value, target);
            EXPECT_EQ(range.applies, expected) << "value type " << value.type() << " -> kind " << target;
            if (!range.applies) {
                EXPECT_FALSE(range.fits);
                EXPECT_EQ(range.castKind, Cast::Incompatible);
            }
            applying += range.applies ? 1 : 0;
        }
    }
    EXPECT_EQ(applying, 36);
}

struct TextRow {
    Var value;
    std::string text;
};

class LiteralRangeText : public testing::TestWithParam<TextRow> {};

TEST_P(LiteralRangeText, PrintsTheValueAsTheErrorShowsIt) {
    EXPECT_EQ(literalRangeValueText(GetParam().value).toStdString(), GetParam().text);
}

const TextRow kTextRows[] = {
    {i64(-129), "-129"},
    {i64(kI64Min), "-9223372036854775808"},
    {u64(255), "255"},
    {u64(kU64Max), "18446744073709551615"},
    {u64(0x10), "16"},  // no base prefix, whatever the literal was written in
    {r32(127.5f), "127.5"},
    {r32(300.5f), "300.5"},
    {r32(1e10f), "1e+10"},
    {r32(2147483648.0f), "2.14748e+09"},  // 6 significant digits
    {r32(0.1f), "0.1"},
    {r64(2147483648.0), "2147483648"},
    {r64(1e39), "1e+39"},
    {r64(0.1234567891), "0.1234567891"},
    {r64(1.0 / 3.0), "0.333333333333333"},  // 15 significant digits
    {r64(-0.0), "-0"},
    {r32(float(kNaN)), "NaN"},
    {r32(-float(kNaN)), "-NaN"},
    {r64(kNaN), "NaN"},
    {r64(-kNaN), "-NaN"},
    {r32(float(kInf)), "Inf"},
    {r64(-kInf), "-Inf"},
};
INSTANTIATE_TEST_SUITE_P(Values, LiteralRangeText, testing::ValuesIn(kTextRows),
                         testing_support::NameBy(&TextRow::value));

// The conversion as the literal node runs it, with the error of an applied misfit.
class LiteralRangeCheck : public testing::Test {
protected:
    LiteralRangeCheck() { file->appendChild(literal); }

    std::shared_ptr<Token> file = std::make_shared<Token>(Token::FileTag{}, "dir/script.k");
    std::string text = "    x = 300;";  // the literal starts at column 9 of line 4
    std::shared_ptr<Token> literal = std::make_shared<Token>(
        compiler::TokenKind::IntegralLiteral, text.data(), text.data() + 8, text.data() + 11, 4, 8, 40, 0,
        "dir/script.k");
    om_testing::FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
};

struct ReportRow {
    Var value;
    uint32_t target;
    std::string message;  // empty: the value fits and nothing is reported
    uint32_t castKind;
};

TEST_F(LiteralRangeCheck, AppliedMisfitsReportAtTheLiteral) {
    const ReportRow rows[] = {
        {i64(-129), Kind::Int8, "Constant '-129' cannot fit into type `int8` without losing bits", Cast::Incompatible},
        {i64(-128), Kind::Int8, "", Cast::Perfect},
        {u64(255), Kind::Int8, "Constant '255' cannot fit into type `int8` without losing bits", Cast::Incompatible},
        {u64(255), Kind::UInt16, "", Cast::Perfect},
        {u64(16777216), Kind::Real32, "", Cast::Widening},
        {u64(16777217), Kind::Real32, "Constant '16777217' cannot fit into type `real32` without losing bits",
         Cast::Incompatible},
        {i64(-1), Kind::UInt64, "Constant '-1' cannot fit into type `uint64` without losing bits", Cast::Incompatible},
        {i64(0), Kind::UInt64, "", Cast::Perfect},
        {r64(2147483647.0), Kind::Int32, "", Cast::Narrowing},
        {r64(2147483648.0), Kind::Int32, "Constant '2147483648' cannot fit into type `int32` without losing bits",
         Cast::Incompatible},
        {r32(127.5f), Kind::Int8, "Constant '127.5' cannot fit into type `int8` without losing bits",
         Cast::Incompatible},
        {r32(1.5f), Kind::Int8, "", Cast::Narrowing},
        {r64(0.1234567891), Kind::Real32, "", Cast::Perfect},
        {r64(1e39), Kind::Real32, "Constant '1e+39' cannot fit into type `real32` without losing bits",
         Cast::Incompatible},
        {r32(float(kNaN)), Kind::Real64, "Constant 'NaN' cannot fit into type `real64` without losing bits",
         Cast::Incompatible},
        {r32(-float(kNaN)), Kind::Real64, "Constant '-NaN' cannot fit into type `real64` without losing bits",
         Cast::Incompatible},
    };
    for (const ReportRow& row : rows) {
        SCOPED_TRACE(row.message.empty() ? literalRangeValueText(row.value).toStdString() : row.message);
        capture.clear();
        // A probe answers the same cast kind and never reports.
        EXPECT_EQ(checkLiteralRange(row.value, library.builtin(row.target), false, *literal), row.castKind);
        EXPECT_EQ(capture.count(), 0u);

        EXPECT_EQ(checkLiteralRange(row.value, library.builtin(row.target), true, *literal), row.castKind);
        const auto diagnostics = capture.diagnostics();
        if (row.message.empty()) {
            EXPECT_TRUE(diagnostics.empty());
            continue;
        }
        ASSERT_EQ(diagnostics.size(), 1u);
        const compiler::Diagnostic& reported = diagnostics[0];
        EXPECT_EQ(reported.level, 5u);
        EXPECT_EQ(reported.message.toStdString(), row.message);
        EXPECT_TRUE(reported.related.empty());
        EXPECT_TRUE(reported.code.isEmpty());
        EXPECT_STREQ(reported.location.file.c_str(), "dir/script.k");
        EXPECT_EQ(reported.location.line, 4u);
        EXPECT_EQ(reported.location.column, 9u);
        EXPECT_STREQ(reported.checker.file.c_str(), "src/compiler/code_model/expressions/literal_common");
        const bool integral = row.value.type() == Var::Int64 || row.value.type() == Var::UInt64;
        EXPECT_STREQ(reported.checker.function.c_str(), integral ? "CaseI" : "CaseR");
    }
}

// A pair without a check neither reports nor claims a fit; the caller takes another path.
TEST_F(LiteralRangeCheck, PairsWithoutACheckStaySilent) {
    EXPECT_EQ(checkLiteralRange(i64(300), library.builtin(Kind::Int64), true, *literal), Cast::Incompatible);
    EXPECT_EQ(checkLiteralRange(i64(300), library.builtin(Kind::Bool), true, *literal), Cast::Incompatible);
    EXPECT_EQ(checkLiteralRange(Var(int32_t(300)), library.builtin(Kind::UInt8), true, *literal),
              Cast::Incompatible);
    EXPECT_EQ(checkLiteralRange(i64(300), object_model::TypePtr(), true, *literal), Cast::Incompatible);
    EXPECT_EQ(capture.count(), 0u);
}

}  // namespace
