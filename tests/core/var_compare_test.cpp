// Tests of the comparisons of core::Var (exact and approximate), the bitwise operators and the
// shifts: results per common type, NaN and infinities, the tolerance, the failure messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/var.h"

using core::String;
using core::Var;
namespace cast = core::cast;

namespace {

using Comparison = bool (Var::*)(const Var&, bool) const;
using Operator = Var (Var::*)(const Var&, bool) const;

// The operator's name in the names of the cases.
const char* operatorName(Operator op) {
    // bitwiseNot takes no operand and so does not fit the Operator type. The tables write it as a
    // null pointer, which is named here before the search.
    if (op == nullptr) return "bitwiseNot";
    // Pointers to members can be compared for equality but not ordered, so the name is found by a
    // linear search.
    const std::pair<Operator, const char*> names[] = {
        {&Var::bitwiseAnd, "bitwiseAnd"}, {&Var::bitwiseOr, "bitwiseOr"}, {&Var::bitwiseXor, "bitwiseXor"},
        {&Var::shiftLeft, "shiftLeft"}, {&Var::shiftRight, "shiftRight"}};
    for (const auto& [candidate, name] : names) {
        if (candidate == op) return name;
    }
    return "other";
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr uint64_t kUInt64Max = std::numeric_limits<uint64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

core::List listOf(std::initializer_list<Var> values) {
    core::List list;
    for (const Var& value : values) list.append(value);
    return list;
}

// The form of a logged failure: the location prefix followed by the message. A thrown failure
// carries the message alone, so the tests use the bare text for exceptions.
std::string located(const char* function, const std::string& text) {
    return testing_support::engineLocation("src/core/var", function) + text;
}

// common is the empty string when the operands have no common type, as the type name of null is
// empty.
std::string comparisonMessage(const char* a, const char* b, const char* common) {
    return std::string("Comparison operator cannot be applied to vars of type \"") + a + "\" and \"" + b +
           "\", common type: \"" + common + "\"";
}

// --- exact ordering ---

struct OrderCase {
    Var a;
    Var b;
    // The four answers are stored separately because none follows from the others: with NaN on
    // either side they are all false, so greaterOrEqual is not simply the opposite of less.
    bool less;
    bool greater;
    bool greaterOrEqual;
    bool lessOrEqual;
};

class VarOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VarOrder, ComparesInTheCommonType) {
    testing_support::LogCapture capture;
    const OrderCase& row = GetParam();
    EXPECT_EQ(row.a.less(row.b, true), row.less);
    EXPECT_EQ(row.a.greater(row.b, true), row.greater);
    EXPECT_EQ(row.a.greaterOrEqual(row.b, true), row.greaterOrEqual);
    EXPECT_EQ(row.a.lessOrEqual(row.b, true), row.lessOrEqual);
    EXPECT_EQ(capture.count(), 0u);
}

// Mixed signs depend on the width. For uint64 against a signed type the rows expect the order of
// the values: 2^63 is greater than 0, though read as int64 it would be the lowest number. Narrower
// pairs are converted first, so uint8 200 becomes the int8 -56 and is less than 1. A bool pair
// compares truth values, so true is greater than int32 0. A uuid is ordered by its first part: (1,
// 0) follows (0, kUInt64Max).
INSTANTIATE_TEST_SUITE_P(
    Rows, VarOrder,
    ::testing::Values(
        OrderCase{Var(int32_t(1)), Var(1.5), true, false, false, true},
        // text against number compares the texts' bytes: "10" before "9"
        OrderCase{Var("10"), Var(int32_t(9)), true, false, false, true},
        OrderCase{Var("ab"), Var("abc"), true, false, false, true},
        OrderCase{Var("z"), Var("\xc3\xa9"), true, false, false, true},  // bytes are unsigned
        OrderCase{Var("b"), Var("B"), false, true, true, false},
        OrderCase{Var(uint64_t(1) << 63), Var(int32_t(0)), false, true, true, false},
        OrderCase{Var(int32_t(-1)), Var(uint64_t(0)), true, false, false, true},
        OrderCase{Var(int64_t(-1)), Var(kUInt64Max), true, false, false, true},
        OrderCase{Var(kUInt64Max), Var(int64_t(-1)), false, true, true, false},
        OrderCase{Var(int64_t(5)), Var(uint64_t(5)), false, false, true, true},
        OrderCase{Var(kInt64Min), Var(int64_t(0)), true, false, false, true},
        OrderCase{Var(uint8_t(200)), Var(int8_t(1)), true, false, false, true},  // as int8, 200 is -56
        OrderCase{Var(uint32_t(4000000000u)), Var(uint32_t(1)), false, true, true, false},
        OrderCase{Var(false), Var(true), true, false, false, true},
        OrderCase{Var(true), Var(int32_t(0)), false, true, true, false},
        OrderCase{Var(), Var(int32_t(-3)), false, true, true, false},  // null reads as 0
        OrderCase{Var(kNaN), Var(int32_t(1)), false, false, false, false},
        OrderCase{Var(1.0f), Var(std::nanf("")), false, false, false, false},
        OrderCase{Var(-kInf), Var(kInf), true, false, false, true},
        OrderCase{Var(core::Uuid(1, 0)), Var(core::Uuid(0, kUInt64Max)), false, true, true, false},
        OrderCase{Var(core::Uuid(0, 1)), Var(core::Uuid(0, 2)), true, false, false, true}),
    testing_support::NameBy(&OrderCase::a, &OrderCase::b));

TEST(VarOrder, ObjectsHaveAFixedOrderWithNoObjectFirst) {
    const Var none{Var::ObjectRef()};
    const Var first{Var::ObjectRef(object::make_shared<object::BASEOBJ>())};
    const Var second{Var::ObjectRef(object::make_shared<object::BASEOBJ>())};
    EXPECT_TRUE(none.less(first, true));
    EXPECT_FALSE(first.less(none, true));
    EXPECT_FALSE(none.less(none, true));
    EXPECT_FALSE(first.less(first, true));
    // Which of two objects comes first is not predicted, only that exactly one of the two
    // directions is true.
    EXPECT_NE(first.less(second, true), second.less(first, true));
}

TEST(VarOrder, DateTimesCompareByInstant) {
    const core::DateTime earlier(String("UTC"));
    // Starting from a copy makes the two times differ by exactly the five seconds added, not by
    // the time between two readings of a clock.
    core::DateTime later = earlier;
    later.addSeconds(5);
    EXPECT_TRUE(Var(earlier).less(Var(later), true));
    EXPECT_FALSE(Var(later).less(Var(earlier), true));
    EXPECT_TRUE(Var(later).greaterOrEqual(Var(earlier), true));
}

struct OrderFailureCase {
    Var a;
    Var b;
    std::string lessMessage;  // the message of a.less(b); greater and lessOrEqual swap the names
    std::string swappedMessage;
};

class VarOrderFailure : public ::testing::TestWithParam<OrderFailureCase> {};

TEST_P(VarOrderFailure, ReportsThroughLess) {
    const OrderFailureCase& row = GetParam();
    {
        testing_support::LocatedLogCapture capture;
        EXPECT_FALSE(row.a.less(row.b, false));
        EXPECT_FALSE(row.a.greater(row.b, false));
        // After a failed comparison less and greater give false, while the two or-equal forms give
        // true. Code that does not throw can therefore get true for operands that have no order at
        // all.
        EXPECT_TRUE(row.a.greaterOrEqual(row.b, false));
        EXPECT_TRUE(row.a.lessOrEqual(row.b, false));
        const std::string forward = located("core::Var::less", row.lessMessage);
        const std::string swapped = located("core::Var::less", row.swappedMessage);
        // The expected lines follow the order of the four calls above. Those that swap their
        // operands, greater and lessOrEqual, name the types in reverse; a reordered call needs a
        // reordered list.
        EXPECT_EQ(capture.texts(), (std::vector<std::string>{forward, swapped, forward, swapped}));
    }
    testing_support::LogCapture capture;
    // The approximate orderings are included because for these operands they report the same text
    // as the exact ones.
    const std::vector<std::pair<Comparison, std::string>> thrown = {{&Var::less, row.lessMessage},
                                                                    {&Var::greater, row.swappedMessage},
                                                                    {&Var::greaterOrEqual, row.lessMessage},
                                                                    {&Var::lessOrEqual, row.swappedMessage},
                                                                    {&Var::approxLess, row.lessMessage},
                                                                    {&Var::approxGreater, row.swappedMessage}};
    for (const auto& [comparison, message] : thrown) {
        try {
            (row.a.*comparison)(row.b, true);
            ADD_FAILURE() << "expected a throw: " << message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    EXPECT_EQ(capture.count(), 0u);
}

// The rows fail for different reasons. Two lists share the type list and vec2 with int32 shares
// vec2, yet neither type has an order; int32 and list share no type, so the message ends in an
// empty name. Two nulls have empty names throughout, although null against a number can be
// ordered.
INSTANTIATE_TEST_SUITE_P(
    Rows, VarOrderFailure,
    ::testing::Values(OrderFailureCase{Var(listOf({})), Var(listOf({})), comparisonMessage("list", "list", "list"),
                                       comparisonMessage("list", "list", "list")},
                      OrderFailureCase{Var(), Var(), comparisonMessage("", "", ""), comparisonMessage("", "", "")},
                      OrderFailureCase{Var(int32_t(1)), Var(listOf({})), comparisonMessage("int32", "list", ""),
                                       comparisonMessage("list", "int32", "")},
                      OrderFailureCase{Var(core::Vec2(1, 2)), Var(int32_t(1)), comparisonMessage("vec2", "int32", "vec2"),
                                       comparisonMessage("int32", "vec2", "vec2")}),
    testing_support::NameBy(&OrderFailureCase::a, &OrderFailureCase::b));

// --- approximate equality ---

struct ApproxEqualCase {
    Var a;
    Var b;
    bool equal;
};

class VarApproxEqual : public ::testing::TestWithParam<ApproxEqualCase> {};

TEST_P(VarApproxEqual, UsesTheToleranceOfTheOperandsWidth) {
    testing_support::LogCapture capture;
    const ApproxEqualCase& row = GetParam();
    EXPECT_EQ(row.a.approxEqual(row.b), row.equal);
    // Repeated with the operands swapped: the tolerance must not depend on which side holds the
    // larger or the more precise value.
    EXPECT_EQ(row.b.approxEqual(row.a), row.equal);
    EXPECT_EQ(row.a.notApproxEqual(row.b), !row.equal);
    EXPECT_EQ(capture.count(), 0u);
}

// The real64 rows fit a tolerance of 2^(e - 50), with e the exponent that frexp gives. For 1.0 e
// is 1, so 2^-50 lies within 2^-49 and 2^-48 does not. For 1e20 e is 67 and the tolerance is 2^17
// = 131072, more than the 1e5 added. Equal infinities match, but an infinity does not match even
// 1e308, and NaN does not match itself. Vectors and lists are compared by their elements, and a
// number against a vector is compared with each component.
INSTANTIATE_TEST_SUITE_P(
    Rows, VarApproxEqual,
    ::testing::Values(
        ApproxEqualCase{Var(1.0), Var(1.0 + std::ldexp(1.0, -50)), true},  // tolerance 2^-49 at exponent 1
        ApproxEqualCase{Var(1.0), Var(1.0 + std::ldexp(1.0, -48)), false},
        ApproxEqualCase{Var(0.0), Var(1e-20), true},  // the tolerance never falls below 2^-50
        ApproxEqualCase{Var(0.0), Var(1e-14), false},
        ApproxEqualCase{Var(1e20), Var(1e20 + 1e5), true},
        ApproxEqualCase{Var(0.1f), Var(0.1), true},  // a real32 operand compares at real32 precision
        ApproxEqualCase{Var(0.1), Var(0.1 + 1e-9), false},
        ApproxEqualCase{Var(1.0f), Var(1.0f + std::ldexp(1.0f, -21)), true},
        ApproxEqualCase{Var(1.0f), Var(1.0f + std::ldexp(1.0f, -18)), false},
        ApproxEqualCase{Var(int32_t(1)), Var(1.0 + std::ldexp(1.0, -51)), true},
        ApproxEqualCase{Var(kInf), Var(kInf), true},
        ApproxEqualCase{Var(kInf), Var(-kInf), false},
        ApproxEqualCase{Var(kInf), Var(1e308), false},
        ApproxEqualCase{Var(kNaN), Var(kNaN), false},
        ApproxEqualCase{Var(kNaN), Var(1.0), false},
        ApproxEqualCase{Var("abc"), Var("ABC"), true},  // primary strength: case ignored
        ApproxEqualCase{Var("abc"), Var("abd"), false},
        ApproxEqualCase{Var(int32_t(1)), Var(int32_t(1)), true},
        ApproxEqualCase{Var(int32_t(1)), Var(int32_t(2)), false},
        ApproxEqualCase{Var(core::Vec2(1, 2)), Var(core::Vec2(1, 2.0f + std::ldexp(1.0f, -22))), true},
        ApproxEqualCase{Var(core::Vec3(1, 2, 3)), Var(core::Vec3(1, 2, 3.01f)), false},
        ApproxEqualCase{Var(core::Vec4(1, 1, 1, 1)), Var(1.0), true},
        ApproxEqualCase{Var(core::Quat(0, 0, 0, 1)), Var(core::Quat(0, 0, std::ldexp(1.0f, -23), 1)), true},
        ApproxEqualCase{Var(core::Mat4()), Var(core::Transform()), true},
        ApproxEqualCase{Var(listOf({Var(1.0)})), Var(listOf({Var(1.0 + std::ldexp(1.0, -52))})), true},
        ApproxEqualCase{Var(listOf({Var(1.0)})), Var(listOf({Var(1.5)})), false},
        ApproxEqualCase{Var(), Var(), true},
        ApproxEqualCase{Var(true), Var(false), false}),
    testing_support::NameBy(&ApproxEqualCase::a, &ApproxEqualCase::b));

// --- approximate ordering ---

struct ApproxOrderCase {
    Var a;
    Var b;
    // Within the tolerance neither strict form holds and both or-equal forms do. With NaN all four
    // are false, so each answer needs its own column.
    bool approxLess;
    bool approxGreater;
    bool lessOrApproxEqual;
    bool greaterOrApproxEqual;
};

class VarApproxOrder : public ::testing::TestWithParam<ApproxOrderCase> {};

TEST_P(VarApproxOrder, OrdersBeyondTheTolerance) {
    testing_support::LogCapture capture;
    const ApproxOrderCase& row = GetParam();
    EXPECT_EQ(row.a.approxLess(row.b, true), row.approxLess);
    EXPECT_EQ(row.a.approxGreater(row.b, true), row.approxGreater);
    EXPECT_EQ(row.a.lessOrApproxEqual(row.b, true), row.lessOrApproxEqual);
    EXPECT_EQ(row.a.greaterOrApproxEqual(row.b, true), row.greaterOrApproxEqual);
    EXPECT_EQ(capture.count(), 0u);
}

// Equal infinities have to be recognised as equal, since their difference is NaN and no tolerance
// test on it would succeed. Text follows the comparison that ignores case: "abc" comes before
// "ABD", where a comparison of bytes would put the capitals first. The 2^-30 added to 1.0 vanishes
// because the real32 operand sets the precision.
INSTANTIATE_TEST_SUITE_P(
    Rows, VarApproxOrder,
    ::testing::Values(
        ApproxOrderCase{Var(1.0), Var(1.1), true, false, true, false},
        ApproxOrderCase{Var(1.0), Var(1.0 + std::ldexp(1.0, -50)), false, false, true, true},
        ApproxOrderCase{Var(1.0f), Var(1.0 + std::ldexp(1.0, -30)), false, false, true, true},  // at real32
        ApproxOrderCase{Var(-kInf), Var(-kInf), false, false, true, true},
        ApproxOrderCase{Var(kInf), Var(kInf), false, false, true, true},
        ApproxOrderCase{Var(-kInf), Var(kInf), true, false, true, false},
        ApproxOrderCase{Var(kInf), Var(-kInf), false, true, false, true},
        ApproxOrderCase{Var(int32_t(1)), Var(kInf), true, false, true, false},
        ApproxOrderCase{Var(1.0), Var(-kInf), false, true, false, true},
        ApproxOrderCase{Var(kNaN), Var(1.0), false, false, false, false},
        ApproxOrderCase{Var(1.0), Var(kNaN), false, false, false, false},
        ApproxOrderCase{Var("abc"), Var("ABD"), true, false, true, false},
        ApproxOrderCase{Var("abc"), Var("ABC"), false, false, true, true},
        ApproxOrderCase{Var(int32_t(2)), Var(int32_t(3)), true, false, true, false},
        ApproxOrderCase{Var(int32_t(3)), Var(int32_t(3)), false, false, true, true}),
    testing_support::NameBy(&ApproxOrderCase::a, &ApproxOrderCase::b));

// --- bitwise operators and shifts ---

struct IntegerCase {
    Var a;
    Operator op;
    Var b;
    // Fixes the type of the result as well as its value, so the constants in the table need their
    // exact integer types.
    Var expected;
};

class VarIntegerOperator : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(VarIntegerOperator, GivesTheValueInTheResultType) {
    testing_support::LogCapture capture;
    const IntegerCase& row = GetParam();
    // The inner parentheses are required, because a call binds more tightly than the .* operator.
    const Var result = (row.a.*row.op)(row.b, true);
    // The type is checked apart from the value, so a right number in the wrong width or sign still
    // fails, and the report shows both type names.
    EXPECT_EQ(Var::typeName(result.type()), Var::typeName(row.expected.type()));
    EXPECT_TRUE(result == row.expected) << result.toString().toStdString();
    EXPECT_EQ(capture.count(), 0u);
}

// The bitwise rows work in the common type: uint64 max with int32 gives int64, where max reads as
// -1, and -1 ^ 1 = -2. Shift counts wrap by the width the shift is done in, not by that of a
// narrow operand: int32 33 becomes 1, but uint8 1 shifted by 9 gives 512, cut to 0. Right shifts
// of signed values fill with the sign, so int16 -1 stays -1. Of the count -1 the low five bits
// give 31; of -63 the low six bits give 1, so -8 becomes -4. The count 1.9 is cut to 1, and null
// counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, VarIntegerOperator,
    ::testing::Values(
        IntegerCase{Var(int8_t(-1)), &Var::bitwiseAnd, Var(uint8_t(255)), Var(int8_t(-1))},
        IntegerCase{Var(uint16_t(0xF0F0)), &Var::bitwiseOr, Var(uint8_t(0x0F)), Var(uint16_t(0xF0FF))},
        IntegerCase{Var(uint64_t(kUInt64Max)), &Var::bitwiseXor, Var(int32_t(1)), Var(int64_t(-2))},
        IntegerCase{Var(uint32_t(6)), &Var::bitwiseAnd, Var(uint32_t(3)), Var(uint32_t(2))},
        IntegerCase{Var(), &Var::bitwiseOr, Var(int16_t(-4)), Var(int16_t(-4))},
        // shifts keep the left type; the count wraps at 32 (64 for 64-bit values)
        IntegerCase{Var(int32_t(1)), &Var::shiftLeft, Var(int32_t(33)), Var(int32_t(2))},
        IntegerCase{Var(int64_t(1)), &Var::shiftLeft, Var(int32_t(63)), Var(kInt64Min)},
        IntegerCase{Var(uint64_t(1)), &Var::shiftLeft, Var(int32_t(64)), Var(uint64_t(1))},
        IntegerCase{Var(uint8_t(1)), &Var::shiftLeft, Var(int32_t(9)), Var(uint8_t(0))},
        IntegerCase{Var(int8_t(1)), &Var::shiftLeft, Var(int32_t(7)), Var(int8_t(-128))},
        IntegerCase{Var(int8_t(-128)), &Var::shiftRight, Var(int32_t(3)), Var(int8_t(-16))},
        IntegerCase{Var(uint8_t(128)), &Var::shiftRight, Var(int32_t(3)), Var(uint8_t(16))},
        IntegerCase{Var(int16_t(-1)), &Var::shiftRight, Var(int32_t(20)), Var(int16_t(-1))},
        IntegerCase{Var(uint16_t(0x8000)), &Var::shiftRight, Var(int32_t(20)), Var(uint16_t(0))},
        IntegerCase{Var(kInt32Min), &Var::shiftRight, Var(int32_t(31)), Var(int32_t(-1))},
        IntegerCase{Var(uint32_t(0x80000000u)), &Var::shiftRight, Var(int32_t(31)), Var(uint32_t(1))},
        IntegerCase{Var(int64_t(-1)), &Var::shiftLeft, Var(int32_t(63)), Var(kInt64Min)},
        // a negative count is read as uint64 (2^64 - 1), of which the low bits count
        IntegerCase{Var(int32_t(1)), &Var::shiftLeft, Var(int32_t(-1)), Var(kInt32Min)},
        IntegerCase{Var(int64_t(-8)), &Var::shiftRight, Var(int32_t(-63)), Var(int64_t(-4))},
        IntegerCase{Var(uint32_t(3)), &Var::shiftLeft, Var("2"), Var(uint32_t(12))},
        IntegerCase{Var(uint32_t(3)), &Var::shiftLeft, Var(1.9), Var(uint32_t(6))},
        IntegerCase{Var(uint32_t(3)), &Var::shiftLeft, Var(), Var(uint32_t(3))}),
    testing_support::NameBy(&IntegerCase::a, [](const IntegerCase& c) { return operatorName(c.op); },
                            &IntegerCase::b));

// The expected value also fixes the result type, which for a narrow operand is not the type of the
// operand.
struct NotCase {
    Var value;
    Var expected;
};

class VarBitwiseNot : public ::testing::TestWithParam<NotCase> {};

TEST_P(VarBitwiseNot, ComplementsInTheOperandsOwnType) {
    const NotCase& row = GetParam();
    const Var result = row.value.bitwiseNot(true);
    EXPECT_EQ(Var::typeName(result.type()), Var::typeName(row.expected.type()));
    EXPECT_TRUE(result == row.expected) << result.toString().toStdString();
}

// Operands of 8 and 16 bits are widened to int32 before the complement: uint16 0xFFFF is 65535,
// and its complement is -65536, not 0. The 32-bit and 64-bit types keep their own type, so uint32
// 0 gives 4294967295 while int32 0 gives -1.
INSTANTIATE_TEST_SUITE_P(Rows, VarBitwiseNot,
                         ::testing::Values(NotCase{Var(uint8_t(0)), Var(int32_t(-1))},
                                           NotCase{Var(uint16_t(0xFFFF)), Var(int32_t(-65536))},
                                           NotCase{Var(int8_t(5)), Var(int32_t(-6))},
                                           NotCase{Var(int16_t(-1)), Var(int32_t(0))},
                                           NotCase{Var(uint32_t(0)), Var(uint32_t(4294967295u))},
                                           NotCase{Var(int32_t(0)), Var(int32_t(-1))},
                                           NotCase{Var(uint64_t(1)), Var(kUInt64Max - 1)},
                                           NotCase{Var(kInt64Min), Var(std::numeric_limits<int64_t>::max())}),
                         testing_support::NameBy(&NotCase::value));

struct OperatorFailureCase {
    Var a;
    Operator op;  // null: bitwiseNot of a
    // Not read when op is null; such rows fill it with an empty Var.
    Var b;
    // The qualified name expected in the location prefix of the log line. The exception text does
    // not contain it.
    const char* function;
    std::string message;
};

class VarIntegerOperatorFailure : public ::testing::TestWithParam<OperatorFailureCase> {};

// Lets one test body run the binary operators and the unary complement. The null check must come
// first, since calling through a null member pointer is undefined.
Var apply(const OperatorFailureCase& row, bool throwOnError) {
    return row.op != nullptr ? (row.a.*row.op)(row.b, throwOnError) : row.a.bitwiseNot(throwOnError);
}

TEST_P(VarIntegerOperatorFailure, LogsOrThrowsTheMessage) {
    const OperatorFailureCase& row = GetParam();
    {
        testing_support::LocatedLogCapture capture;
        // Without throwing, a failed operator returns a null Var, and the line after this requires
        // exactly one log entry.
        EXPECT_EQ(apply(row, false).type(), Var::Null);
        EXPECT_EQ(capture.texts(), std::vector<std::string>{located(row.function, row.message)});
    }
    testing_support::LogCapture capture;
    try {
        apply(row, true);
        // Reached when apply returns normally. FAIL records the failure and leaves the test
        // without throwing, so the handler below does not see it.
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), row.message);
    }
    EXPECT_EQ(capture.count(), 0u);
}

// The bitwise messages name the common type because the operation is done in it, and bool, real
// and string are refused there. The shift messages name just the two operands, as the result keeps
// the left type. A bool is refused as a count, in line with its lack of a conversion to numbers,
// whereas the table of valid cases accepts text, a real and null as counts.
INSTANTIATE_TEST_SUITE_P(
    Rows, VarIntegerOperatorFailure,
    ::testing::Values(
        OperatorFailureCase{Var(true), &Var::bitwiseAnd, Var(true), "core::Var::bitwiseAnd",
                            "Operator & cannot be applied to vars of type \"bool\" and \"bool\", common type: \"bool\""},
        OperatorFailureCase{Var(1.0), &Var::bitwiseOr, Var(int32_t(1)), "core::Var::bitwiseOr",
                            "Operator | cannot be applied to vars of type \"real64\" and \"int32\", common type: \"real64\""},
        OperatorFailureCase{Var("1"), &Var::bitwiseXor, Var(int32_t(1)), "core::Var::bitwiseXor",
                            "Operator ^ cannot be applied to vars of type \"string\" and \"int32\", common type: \"string\""},
        OperatorFailureCase{Var(1.0f), nullptr, Var(), "core::Var::bitwiseNot",
                            "Operator ~ cannot be applied to var of type \"real32\""},
        OperatorFailureCase{Var(), nullptr, Var(), "core::Var::bitwiseNot",
                            "Operator ~ cannot be applied to var of type \"\""},
        OperatorFailureCase{Var(int32_t(1)), &Var::shiftLeft, Var(true), "core::Var::shiftLeft",
                            "Operator << cannot be applied to vars of type \"int32\" and \"bool\""},
        OperatorFailureCase{Var(1.0), &Var::shiftLeft, Var(int32_t(1)), "core::Var::shiftLeft",
                            "Operator << cannot be applied to vars of type \"real64\" and \"int32\""},
        OperatorFailureCase{Var(true), &Var::shiftRight, Var(int32_t(1)), "core::Var::shiftRight",
                            "Operator >> cannot be applied to vars of type \"bool\" and \"int32\""},
        OperatorFailureCase{Var(int32_t(1)), &Var::shiftRight, Var(listOf({})), "core::Var::shiftRight",
                            "Operator >> cannot be applied to vars of type \"int32\" and \"list\""}),
    testing_support::NameBy(&OperatorFailureCase::a, [](const OperatorFailureCase& c) { return operatorName(c.op); },
                            &OperatorFailureCase::b));

}  // namespace
