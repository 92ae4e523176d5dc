// Tests of the arithmetic operators of core::Var: results and result types per common type,
// wrap-around, concatenation, the math types, the failure messages and division by zero.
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

using Operator = Var (Var::*)(const Var&, bool) const;

// The operator's name in the names of the cases.
const char* operatorName(Operator op) {
    // Pointers to member functions can be compared for equality but not ordered, so they cannot
    // serve as keys of a sorted map or as labels of a switch; a linear search over the pairs is
    // enough.
    const std::pair<Operator, const char*> names[] = {
        {&Var::add, "add"}, {&Var::subtract, "subtract"}, {&Var::multiply, "multiply"}, {&Var::divide, "divide"},
        {&Var::modulo, "modulo"}};
    for (const auto& [candidate, name] : names) {
        if (candidate == op) return name;
    }
    return "other";
}

constexpr double kInf = std::numeric_limits<double>::infinity();
// Var takes its type code from the C++ type of its argument, so the fixed-width types of these
// constants decide which common type a row tests.
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

core::List listOf(std::initializer_list<Var> values) {
    core::List list;
    for (const Var& value : values) list.append(value);
    return list;
}

core::Data bytes(std::initializer_list<uint8_t> values) {
    const std::vector<uint8_t> data(values);
    return core::Data(data.data(), static_cast<uint32_t>(data.size()));
}

// Builds the text expected in the log, where the location precedes the message; a thrown exception
// carries the message alone.
std::string located(const char* function, const std::string& text) {
    return testing_support::engineLocation("src/core/var", function) + text;
}

// Same type code and equal value.
void expectSameVar(const Var& actual, const Var& expected) {
    // Names are compared rather than codes so that a failed check prints words.
    EXPECT_EQ(Var::typeName(actual.type()), Var::typeName(expected.type()));
    EXPECT_TRUE(actual == expected) << actual.toString().toStdString() << " vs " << expected.toString().toStdString();
}

// --- results ---

struct ResultCase {
    Var a;
    Operator op;
    Var b;
    // The type of this value is part of the expectation. An unsigned difference goes to the next
    // wider signed type, so uint8_t 3 - 5 expects int16_t(-2). uint64_t has no wider type, so its
    // difference is an int64_t and 2^63 - 0 comes out as kInt64Min.
    Var expected;
};

// Vectors of different sizes meet in the larger one, with missing components set to zero: (1, 2,
// 0, 0) + (1, 1, 1, 1) gives (2, 3, 1, 1). A float stays a float beside an int32_t but becomes a
// double beside a double. Quat takes its real part last, so (1, 0, 0, 0) is i and not the
// identity.
class VarArithmeticResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(VarArithmeticResult, GivesTheValueInTheResultType) {
    testing_support::LogCapture capture;
    const ResultCase& row = GetParam();
    // The second argument chooses throwing over logging on failure. These rows succeed, so both
    // settings must agree and nothing may be logged. The parentheses around row.a.*row.op are
    // needed because a call binds more tightly than .*.
    expectSameVar((row.a.*row.op)(row.b, false), row.expected);
    expectSameVar((row.a.*row.op)(row.b, true), row.expected);
    EXPECT_EQ(capture.count(), 0u);
}

// Integers wrap modulo the width of the result type. uint8_t 200 + 100 is 300 - 256 = 44, and
// uint8_t 200 + int8_t 0 works in int8_t, giving 200 - 256 = -56. kInt32Max squared is 2^62 - 2^32
// + 1, whose low 32 bits are 1. For uint16_t, 65535 squared is 4294836225, too large for the int
// that C++ promotes both factors to, so the product needs an unsigned type. int8_t -128 / -1 is
// 128, which wraps back to -128.
INSTANTIATE_TEST_SUITE_P(
    Rows, VarArithmeticResult,
    ::testing::Values(
        // null converts to the other operand's type
        ResultCase{Var(), &Var::add, Var(int32_t(5)), Var(int32_t(5))},
        ResultCase{Var(), &Var::add, Var("abc"), Var("abc")},
        // text concatenates in either order, and subtracts as numbers
        ResultCase{Var("a"), &Var::add, Var(int32_t(1)), Var("a1")},
        ResultCase{Var(int32_t(1)), &Var::add, Var("a"), Var("1a")},
        ResultCase{Var("5"), &Var::subtract, Var(int32_t(2)), Var(3.0)},
        // unsigned differences are signed and wider
        ResultCase{Var(uint8_t(3)), &Var::subtract, Var(uint8_t(5)), Var(int16_t(-2))},
        ResultCase{Var(uint16_t(3)), &Var::subtract, Var(uint16_t(5)), Var(int32_t(-2))},
        ResultCase{Var(uint32_t(0)), &Var::subtract, Var(uint32_t(1)), Var(int64_t(-1))},
        ResultCase{Var(uint64_t(1) << 63), &Var::subtract, Var(uint64_t(0)), Var(kInt64Min)},
        // wrap-around in the result type
        ResultCase{Var(int8_t(-128)), &Var::subtract, Var(int8_t(1)), Var(int8_t(127))},
        ResultCase{Var(uint8_t(200)), &Var::add, Var(int8_t(0)), Var(int8_t(-56))},
        ResultCase{Var(uint8_t(200)), &Var::add, Var(uint8_t(100)), Var(uint8_t(44))},
        ResultCase{Var(kInt32Max), &Var::add, Var(int32_t(1)), Var(kInt32Min)},
        ResultCase{Var(kInt64Max), &Var::add, Var(int64_t(1)), Var(kInt64Min)},
        ResultCase{Var(kInt64Min), &Var::subtract, Var(int64_t(1)), Var(kInt64Max)},
        ResultCase{Var(kInt64Min), &Var::multiply, Var(int64_t(-1)), Var(kInt64Min)},
        ResultCase{Var(kInt32Max), &Var::multiply, Var(kInt32Max), Var(int32_t(1))},
        ResultCase{Var(uint16_t(65535)), &Var::multiply, Var(uint16_t(65535)), Var(uint16_t(1))},
        ResultCase{Var(int16_t(-32768)), &Var::multiply, Var(int16_t(-1)), Var(int16_t(-32768))},
        ResultCase{Var(uint64_t(0)), &Var::add, Var(~uint64_t(0)), Var(~uint64_t(0))},
        // division truncates towards zero, the remainder follows the dividend
        ResultCase{Var(int32_t(7)), &Var::divide, Var(int32_t(-2)), Var(int32_t(-3))},
        ResultCase{Var(int32_t(-7)), &Var::modulo, Var(int32_t(2)), Var(int32_t(-1))},
        ResultCase{Var(uint8_t(250)), &Var::divide, Var(uint8_t(7)), Var(uint8_t(35))},
        ResultCase{Var(int8_t(-128)), &Var::divide, Var(int8_t(-1)), Var(int8_t(-128))},
        ResultCase{Var(int16_t(-32768)), &Var::modulo, Var(int16_t(-1)), Var(int16_t(0))},
        ResultCase{Var(~uint64_t(0)), &Var::divide, Var(uint64_t(2)), Var(uint64_t(0x7FFFFFFFFFFFFFFFull))},
        // reals
        ResultCase{Var(-7.5), &Var::modulo, Var(2.0), Var(-1.5)},
        ResultCase{Var(-7.5f), &Var::modulo, Var(int32_t(2)), Var(-1.5f)},
        ResultCase{Var(1.5f), &Var::add, Var(int32_t(1)), Var(2.5f)},
        ResultCase{Var(1.5f), &Var::multiply, Var(2.0), Var(3.0)},
        // vectors: a number spreads over every component
        ResultCase{Var(core::Vec2(1, 2)), &Var::multiply, Var(int32_t(3)), Var(core::Vec2(3, 6))},
        ResultCase{Var(core::Vec2(1, 2)), &Var::add, Var(core::Vec4(1, 1, 1, 1)), Var(core::Vec4(2, 3, 1, 1))},
        ResultCase{Var(core::Vec3(7, -7, 9)), &Var::modulo, Var(core::Vec3(2, 2, 4)), Var(core::Vec3(1, -1, 1))},
        ResultCase{Var(core::Vec3(6, 8, 9)), &Var::divide, Var(core::Vec3(2, 4, 3)), Var(core::Vec3(3, 2, 3))},
        ResultCase{Var(core::Vec4(5, 5, 5, 5)), &Var::subtract, Var(1.0), Var(core::Vec4(4, 4, 4, 4))},
        // containers
        ResultCase{Var(listOf({Var(int32_t(1))})), &Var::add, Var(), Var(listOf({Var(int32_t(1))}))},
        ResultCase{Var(listOf({Var(int32_t(1))})), &Var::add, Var(listOf({Var("x")})),
                   Var(listOf({Var(int32_t(1)), Var("x")}))},
        ResultCase{Var(bytes({1, 2})), &Var::add, Var(bytes({3})), Var(bytes({1, 2, 3}))},
        // quaternions: i * j = k
        ResultCase{Var(core::Quat(1, 0, 0, 0)), &Var::multiply, Var(core::Quat(0, 1, 0, 0)),
                   Var(core::Quat(0, 0, 1, 0))},
        ResultCase{Var(core::Quat(1, 2, 3, 4)), &Var::subtract, Var(core::Quat(1, 1, 1, 1)),
                   Var(core::Quat(0, 1, 2, 3))}),
    testing_support::NameBy(&ResultCase::a, [](const ResultCase& c) { return operatorName(c.op); },
                            &ResultCase::b));

TEST(VarArithmetic, LeavesOperandsUnchanged) {
    const Var left(listOf({Var(int32_t(1))}));
    const Var right(listOf({Var(int32_t(2))}));
    // If the sum were built by appending to storage shared with left, left would also report two
    // elements. The Data part below checks the same for joined bytes.
    const Var sum = left.add(right, false);
    EXPECT_EQ(cast::to<core::List>(left, false).size(), 1u);
    EXPECT_EQ(cast::to<core::List>(right, false).size(), 1u);
    EXPECT_EQ(cast::to<core::List>(sum, false).size(), 2u);

    const Var data(bytes({1}));
    const Var joined = data.add(Var(bytes({2})), false);
    EXPECT_TRUE(cast::to<core::Data>(data, false) == bytes({1}));
    EXPECT_TRUE(cast::to<core::Data>(joined, false) == bytes({1, 2}));
}

TEST(VarArithmetic, Mat4WithTransformWorksInMatrices) {
    // The arguments are translation, rotation and scale. With no rotation and a scale of 1, the
    // matrix of this transform is the identity with the translation added.
    const core::Transform move(core::Vec3(1, 2, 3), core::Quat(), core::Vec3(1, 1, 1));
    const Var sum = Var(core::Mat4()).add(Var(move), false);
    ASSERT_EQ(sum.type(), Var::Mat4Type);
    const core::Mat4 m = cast::to<core::Mat4>(sum, false);
    for (int i = 0; i < 16; ++i) {
        // The sum is taken element by element. Indices 0, 5, 10 and 15 are the diagonal, where 1 +
        // 1 = 2; indices 12, 13 and 14 hold the translation 1, 2, 3 against zeros in the identity.
        // The other elements stay 0.
        const float expected = i == 12 ? 1.0f : i == 13 ? 2.0f : i == 14 ? 3.0f : (i % 5 == 0 ? 2.0f : 0.0f);
        EXPECT_FLOAT_EQ(m.M[i], expected) << "element " << i;
    }
    // The product applies the right matrix first: translating twice adds the translations.
    const Var matrixProduct = Var(core::Mat4()).multiply(Var(move), false).multiply(Var(move), false);
    ASSERT_EQ(matrixProduct.type(), Var::Mat4Type);
    const core::Mat4 p = cast::to<core::Mat4>(matrixProduct, false);
    // The identity times two moves by (1, 2, 3) gives (2, 4, 6), in the same three elements as in
    // the sum.
    EXPECT_FLOAT_EQ(p.M[12], 2.0f);
    EXPECT_FLOAT_EQ(p.M[13], 4.0f);
    EXPECT_FLOAT_EQ(p.M[14], 6.0f);
}

TEST(VarArithmetic, RealDivisionByZeroFollowsIeeeUnlessErrorsAreWanted) {
    testing_support::LogCapture capture;
    const Var quotient = Var(1.0).divide(Var(0.0), false);
    ASSERT_EQ(quotient.type(), Var::Real64);
    EXPECT_EQ(cast::to<double>(quotient, false), kInf);
    // The remainder of a division by zero has no limit to tend to, so it is NaN where the quotient
    // is infinite.
    EXPECT_TRUE(std::isnan(cast::to<float>(Var(1.0f).modulo(Var(0.0f), false), false)));
    EXPECT_EQ(capture.count(), 0u);  // no message for reals

    EXPECT_THROW(Var(1.0).divide(Var(0.0), true), std::runtime_error);
    // Negative zero compares equal to zero, so it counts as a zero divisor too.
    EXPECT_THROW(Var(1.0).divide(Var(-0.0), true), std::runtime_error);
    EXPECT_THROW(Var(1.0f).modulo(Var(0.0f), true), std::runtime_error);
    // A NaN divisor is not zero.
    EXPECT_TRUE(std::isnan(cast::to<double>(Var(1.0).divide(Var(std::nan("")), true), false)));

    // One zero component is enough: only y is divided by 0 and becomes infinite when errors are
    // off, while with errors on the same divisor makes the whole operation throw.
    const Var vector = Var(core::Vec3(1, 1, 1)).divide(Var(core::Vec3(1, 0, 1)), false);
    ASSERT_EQ(vector.type(), Var::Vec3Type);
    EXPECT_EQ(cast::to<core::Vec3>(vector, false).y, std::numeric_limits<float>::infinity());
    // EXPECT_THROW checks only the type, so the message needs a try block. FAIL() returns from the
    // test without throwing, so the handler does not see it.
    try {
        Var(core::Vec3(1, 1, 1)).divide(Var(core::Vec3(1, 0, 1)), true);
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Division by zero");
    }
    // Both divisors are nonzero, so asking for errors must not by itself cause a throw.
    EXPECT_NO_THROW(Var(core::Vec2(1, 1)).modulo(Var(core::Vec2(2, 3)), true));
}

// --- integer quotients without a value ---

struct NoQuotientCase {
    Var a;
    Operator op;
    Var b;
    // Qualified name of the operator as it stands in the log location; each operator reports under
    // its own name.
    const char* function;
};

class VarArithmeticNoQuotient : public ::testing::TestWithParam<NoQuotientCase> {};

// Each row runs twice, once for each way of reporting: a null result with exactly one log entry,
// then an exception with no log entry.
TEST_P(VarArithmeticNoQuotient, ReportsDivisionByZeroWithoutTrapping) {
    const NoQuotientCase& row = GetParam();
    {
        // The inner block ends this capture before the next one starts, so the later count covers
        // the throwing call alone.
        testing_support::LocatedLogCapture capture;
        const Var result = (row.a.*row.op)(row.b, false);
        EXPECT_EQ(result.type(), Var::Null);
        EXPECT_EQ(capture.texts(), std::vector<std::string>{located(row.function, "Division by zero")});
    }
    testing_support::LogCapture capture;
    try {
        (row.a.*row.op)(row.b, true);
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Division by zero");
    }
    EXPECT_EQ(capture.count(), 0u);
}

// A null divisor converts to int8_t 0 and so counts as zero. The rows with -1 have no zero
// divisor: kInt32Min / -1 is 2^31, one more than int32_t can hold, and C++ leaves both / and %
// undefined there, so both are reported with the same message. The divisor may be narrower, such
// as int8_t(-1), so the test has to come after conversion to the common type. The 8-bit and 16-bit
// minimums are not in this table because they give a value in the table of results.
INSTANTIATE_TEST_SUITE_P(
    Rows, VarArithmeticNoQuotient,
    ::testing::Values(NoQuotientCase{Var(int32_t(1)), &Var::divide, Var(int32_t(0)), "core::Var::divide"},
                      NoQuotientCase{Var(uint8_t(5)), &Var::modulo, Var(uint8_t(0)), "core::Var::modulo"},
                      NoQuotientCase{Var(int8_t(5)), &Var::divide, Var(), "core::Var::divide"},
                      NoQuotientCase{Var(uint64_t(5)), &Var::modulo, Var(uint64_t(0)), "core::Var::modulo"},
                      NoQuotientCase{Var(kInt32Min), &Var::divide, Var(int32_t(-1)), "core::Var::divide"},
                      NoQuotientCase{Var(kInt32Min), &Var::modulo, Var(int8_t(-1)), "core::Var::modulo"},
                      NoQuotientCase{Var(kInt64Min), &Var::divide, Var(int64_t(-1)), "core::Var::divide"},
                      NoQuotientCase{Var(kInt64Min), &Var::modulo, Var(int32_t(-1)), "core::Var::modulo"}),
    testing_support::NameBy(&NoQuotientCase::a, [](const NoQuotientCase& c) { return operatorName(c.op); },
                            &NoQuotientCase::b));

// --- unsupported common types ---

struct FailureCase {
    Var a;
    Operator op;
    Var b;
    const char* function;
    // The exact text without a location; the exception must match it as it stands, and the log
    // entry after the location is put in front.
    std::string message;
};

class VarArithmeticFailure : public ::testing::TestWithParam<FailureCase> {};

// An unsupported type follows the same two paths as a zero divisor, but the message names the
// operator, both operand types and their common type.
TEST_P(VarArithmeticFailure, LogsOrThrowsTheMessage) {
    const FailureCase& row = GetParam();
    {
        testing_support::LocatedLogCapture capture;
        EXPECT_EQ((row.a.*row.op)(row.b, false).type(), Var::Null);
        EXPECT_EQ(capture.texts(), std::vector<std::string>{located(row.function, row.message)});
    }
    testing_support::LogCapture capture;
    try {
        (row.a.*row.op)(row.b, true);
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), row.message);
    }
    EXPECT_EQ(capture.count(), 0u);
}

// The operator is looked up for the common type, not for the operands. "5" * 2 meets in string,
// which has no product, although the same pair can be subtracted as numbers. A list and a map meet
// in map, which has no sum. An int32 and a uuid have no common type, so that name is empty, as is
// the name of a null Var. An empty ObjectRef is named "null" as an operand, while the common type
// is still "object".
INSTANTIATE_TEST_SUITE_P(
    Rows, VarArithmeticFailure,
    ::testing::Values(
        FailureCase{Var(), &Var::add, Var(), "core::Var::add",
                    "Operator + cannot be applied to vars of type \"\" and \"\", common type: \"\""},
        FailureCase{Var(true), &Var::add, Var(true), "core::Var::add",
                    "Operator + cannot be applied to vars of type \"bool\" and \"bool\", common type: \"bool\""},
        FailureCase{Var("5"), &Var::multiply, Var(int32_t(2)), "core::Var::multiply",
                    "Operator * cannot be applied to vars of type \"string\" and \"int32\", common type: \"string\""},
        FailureCase{Var(listOf({})), &Var::add, Var(core::Map()), "core::Var::add",
                    "Operator + cannot be applied to vars of type \"list\" and \"map\", common type: \"map\""},
        FailureCase{Var(core::Mat4()), &Var::divide, Var(core::Mat4()), "core::Var::divide",
                    "Operator / cannot be applied to vars of type \"mat4\" and \"mat4\", common type: \"mat4\""},
        FailureCase{Var(listOf({})), &Var::subtract, Var(listOf({})), "core::Var::subtract",
                    "Operator - cannot be applied to vars of type \"list\" and \"list\", common type: \"list\""},
        FailureCase{Var(int32_t(1)), &Var::modulo, Var(core::Uuid()), "core::Var::modulo",
                    "Operator % cannot be applied to vars of type \"int32\" and \"uuid\", common type: \"\""},
        FailureCase{Var(core::Quat()), &Var::divide, Var(core::Quat()), "core::Var::divide",
                    "Operator / cannot be applied to vars of type \"quat\" and \"quat\", common type: \"quat\""},
        FailureCase{Var(Var::ObjectRef()), &Var::add, Var(Var::ObjectRef()), "core::Var::add",
                    "Operator + cannot be applied to vars of type \"null\" and \"null\", common type: \"object\""}),
    testing_support::NameBy(&FailureCase::a, [](const FailureCase& c) { return operatorName(c.op); },
                            &FailureCase::b));

}  // namespace
