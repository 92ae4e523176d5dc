// Tests of the math value types: the approximate comparison of reals, vector, quaternion and
// matrix arithmetic, the matrix of a transform and its decomposition, and vertex comparisons.
#include "core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "common/param_name.h"

using core::Mat4;
using core::Quat;
using core::Transform;
using core::Vec2;
using core::Vec3;
using core::Vec4;
using core::Vertex;

namespace {

// EXPECT_EQ compares with ==, under which a NaN differs from everything, itself included. Results
// that must be NaN are therefore checked with std::isnan, while infinities can be compared
// directly.
constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr float kNanF = std::numeric_limits<float>::quiet_NaN();
constexpr float kMaxF = std::numeric_limits<float>::max();
constexpr double kInfD = std::numeric_limits<double>::infinity();
constexpr double kNanD = std::numeric_limits<double>::quiet_NaN();

// ldexp yields exact powers of two, so a test value can sit precisely on a tolerance or one binary
// step beyond it. The exponent itself must stay in range: 2^128 is already infinite as a float, so
// the tolerance for kMaxF is requested as pow2f(128 - 21), which is the finite 2^107.
float pow2f(int e) { return std::ldexp(1.0f, e); }
double pow2(int e) { return std::ldexp(1.0, e); }

// ---- approximate comparison of reals ----

struct FloatApproxCase {
    float a, b;
    // Expected result of approxEqual for the pair in either order; notApproxEqual must give the
    // opposite.
    bool equal;
};

class FloatApprox : public ::testing::TestWithParam<FloatApproxCase> {};

// The tolerance depends on the larger exponent of the two values, so swapping the arguments must
// not change the answer. notApproxEqual has to be the exact complement for NaN too: there
// approxEqual is false and notApproxEqual is true.
TEST_P(FloatApprox, EqualityAndItsNegation) {
    const FloatApproxCase& c = GetParam();
    EXPECT_EQ(core::approxEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(core::approxEqual(c.b, c.a), c.equal) << "swapped";
    EXPECT_EQ(core::notApproxEqual(c.a, c.b), !c.equal);
    EXPECT_EQ(core::notApproxEqual(c.b, c.a), !c.equal);
}

// Exponents are counted as frexp does, with a mantissa in [0.5, 1): 1.0 is 0.5 * 2^1, which gives
// the tolerance 2^(1 - 21) = 2^-20. A difference equal to the tolerance passes, so 1 + 2^-20 is
// accepted and 1 + 2^-19 is refused. Equal infinities cannot be accepted through their difference,
// because inf - inf is NaN and fails any comparison with a tolerance.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatApprox,
    ::testing::Values(
        // Exponent 1 for 1.0: tolerance 2^-20.
        FloatApproxCase{1.0f, 1.0f + pow2f(-20), true}, FloatApproxCase{1.0f, 1.0f + pow2f(-19), false},
        FloatApproxCase{-1.0f, -1.0f - pow2f(-20), true},
        // Below 1 in magnitude the tolerance stays at 2^-21.
        FloatApproxCase{0.0f, pow2f(-22), true}, FloatApproxCase{0.0f, pow2f(-20), false},
        FloatApproxCase{0.5f, 0.5f + pow2f(-21), true}, FloatApproxCase{0.25f, 0.25f + pow2f(-20), false},
        FloatApproxCase{0.0f, -0.0f, true},
        // 1000 has the exponent 10: tolerance 2^-11, the limit itself included.
        FloatApproxCase{1000.0f, 1000.0f + pow2f(-12), true}, FloatApproxCase{1000.0f, 1000.0f + pow2f(-11), true},
        FloatApproxCase{1000.0f, 1000.0f + pow2f(-10), false},
        // Infinities and NaN.
        FloatApproxCase{kInfF, kInfF, true}, FloatApproxCase{-kInfF, -kInfF, true},
        FloatApproxCase{kInfF, -kInfF, false}, FloatApproxCase{kInfF, kMaxF, false},
        FloatApproxCase{kNanF, kNanF, false}, FloatApproxCase{kNanF, 1.0f, false}, FloatApproxCase{kNanF, kInfF, false},
        // The float difference of the two largest values overflows; they are far apart.
        FloatApproxCase{kMaxF, -kMaxF, false}, FloatApproxCase{kMaxF, kMaxF, true}),
    testing_support::NameBy(&FloatApproxCase::a, &FloatApproxCase::b));

struct DoubleApproxCase {
    // The double fields select the double overloads, whose base tolerance is 2^-50. Held as float,
    // 1 + 2^-50 would round to 1 and the row would compare two identical values.
    double a, b;
    bool equal;
};

class DoubleApprox : public ::testing::TestWithParam<DoubleApproxCase> {};

TEST_P(DoubleApprox, EqualityAndItsNegation) {
    const DoubleApproxCase& c = GetParam();
    EXPECT_EQ(core::approxEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(core::approxEqual(c.b, c.a), c.equal) << "swapped";
    EXPECT_EQ(core::notApproxEqual(c.a, c.b), !c.equal);
}

// At 1.0 the tolerance is 2^(1 - 50) = 2^-49, so a step of 2^-50 passes and one of 2^-48 does not.
// Near 1e20 neighbouring doubles are 2^14 = 16384 apart, so adding 1e5 really moves the value by
// 98304. That is below the tolerance of 131072, while 2^18 = 262144 is above it.
INSTANTIATE_TEST_SUITE_P(Values, DoubleApprox,
                         ::testing::Values(DoubleApproxCase{1.0, 1.0 + pow2(-50), true},
                                           DoubleApproxCase{1.0, 1.0 + pow2(-48), false},
                                           DoubleApproxCase{0.0, 1e-20, true},
                                           DoubleApproxCase{0.0, pow2(-49), false},
                                           // 1e20 has the exponent 67: tolerance 2^17.
                                           DoubleApproxCase{1e20, 1e20 + 1e5, true},
                                           DoubleApproxCase{1e20, 1e20 + pow2(18), false},
                                           DoubleApproxCase{kInfD, kInfD, true},
                                           DoubleApproxCase{kInfD, -kInfD, false},
                                           DoubleApproxCase{-kInfD, std::numeric_limits<double>::lowest(), false},
                                           DoubleApproxCase{kNanD, kNanD, false}),
                         testing_support::NameBy(&DoubleApproxCase::a, &DoubleApproxCase::b));

TEST(ApproxTolerance, GrowsWithTheLargerExponentAndNeverFallsBelowTheBase) {
    struct Row {
        float a, b;
        float tolerance;
    };
    // The expected value is 2^(e - 21), where e is the larger exponent of the pair but at least 0.
    // For 0.1 and -0.25 the exponents are -3 and -1, so e is 0; -3 is -0.75 * 2^2, so e is 2 and
    // the tolerance 2^-19. Infinity and NaN contribute no exponent: infinity paired with 1 gets
    // 2^-20 from the 1 alone.
    const Row rows[] = {
        {0.0f, 0.0f, pow2f(-21)},      {0.1f, -0.25f, pow2f(-21)}, {1.0f, 0.0f, pow2f(-20)},
        {-3.0f, 2.0f, pow2f(-19)},     {1.0f, 1000.0f, pow2f(-11)}, {kMaxF, 0.0f, pow2f(128 - 21)},
        {kInfF, 1.0f, pow2f(-20)},     {kNanF, 0.0f, pow2f(-21)},
    };
    for (const Row& row : rows) EXPECT_EQ(core::approxTolerance(row.a, row.b), row.tolerance) << row.a << ", " << row.b;

    // The double overload follows the same rule from the base 2^-50. Sign and argument position do
    // not matter: 1e20 decides against -1, and the negated maximum, with the exponent 1024,
    // decides against 1.
    EXPECT_EQ(core::approxTolerance(0.0, 0.0), pow2(-50));
    EXPECT_EQ(core::approxTolerance(1.0, 0.5), pow2(-49));
    EXPECT_EQ(core::approxTolerance(1e20, -1.0), pow2(17));
    EXPECT_EQ(core::approxTolerance(-std::numeric_limits<double>::max(), 1.0), pow2(1024 - 50));
    // 0.999 has the exponent 0, so the -1073 of the smallest denormal has no effect.
    EXPECT_EQ(core::approxTolerance(std::numeric_limits<double>::denorm_min(), 0.999), pow2(-50));
    // With no finite argument the base tolerance remains, not an infinite or NaN one.
    EXPECT_EQ(core::approxTolerance(kNanD, -kInfD), pow2(-50));
}

// ---- vectors ----

TEST(Vector, ExactEqualityComparesEveryComponent) {
    EXPECT_EQ(Vec2(1, 2), Vec2(1, 2));
    EXPECT_NE(Vec2(1, 2), Vec2(1, 3));
    EXPECT_NE(Vec3(1, 2, 3), Vec3(1, 2, 4));
    EXPECT_NE(Vec4(1, 2, 3, 4), Vec4(1, 2, 3, 5));
    // Equality must follow the float rules for each component; a bytewise comparison would call
    // these two vectors equal.
    EXPECT_FALSE(Vec3(kNanF, 0, 0) == Vec3(kNanF, 0, 0));
    EXPECT_EQ(Vec4(), Vec4(0, 0, 0, 0));
}

TEST(Vector, ApproximateEqualityNeedsEveryComponent) {
    // 2^-22 is half of the smallest float tolerance, 2^-21, so it is accepted at any magnitude.
    // 2^-10 is far above the tolerances for the values 1 to 4, the largest of which is 2^(3 - 21)
    // = 2^-18.
    const float tiny = pow2f(-22);
    const float big = pow2f(-10);
    EXPECT_TRUE(Vec2(1, 2).approxEqual(Vec2(1 + tiny, 2)));
    EXPECT_FALSE(Vec2(1, 2).approxEqual(Vec2(1, 2 + big)));
    EXPECT_TRUE(Vec2(1, 2).notApproxEqual(Vec2(1, 2 + big)));
    // One component is moved per pass, so a comparison that skipped x, y or z would fail in the
    // pass with that index.
    for (int i = 0; i < 3; ++i) {
        Vec3 off(1, 2, 3);
        (i == 0 ? off.x : i == 1 ? off.y : off.z) += big;
        EXPECT_FALSE(Vec3(1, 2, 3).approxEqual(off)) << i;
        EXPECT_TRUE(Vec3(1, 2, 3).notApproxEqual(off)) << i;
    }
    EXPECT_TRUE(Vec3(1, 2, 3).approxEqual(Vec3(1 + tiny, 2 - tiny, 3)));
    EXPECT_FALSE(Vec3(1, 2, 3).notApproxEqual(Vec3(1 + tiny, 2 - tiny, 3)));
    EXPECT_TRUE(Vec4(1, 2, 3, 4).approxEqual(Vec4(1, 2, 3, 4 + tiny)));
    EXPECT_TRUE(Vec4(1, 2, 3, 4).notApproxEqual(Vec4(1, 2, 3, 4 + big)));
    // A vector holding a NaN is not even approximately equal to an identical one, and the negated
    // method must agree.
    EXPECT_FALSE(Vec4(kNanF, 0, 0, 0).approxEqual(Vec4(kNanF, 0, 0, 0)));
    EXPECT_TRUE(Vec4(kNanF, 0, 0, 0).notApproxEqual(Vec4(kNanF, 0, 0, 0)));
}

TEST(Vector, ArithmeticWorksPerComponent) {
    // The operands and results in these checks are exactly representable, for example 3 / -8 =
    // -0.375, so exact equality can be used without a tolerance.
    EXPECT_EQ(Vec2(1, 2) * Vec2(3, 3), Vec2(3, 6));
    EXPECT_EQ(Vec2(1, 2) + Vec2(0.5f, -4), Vec2(1.5f, -2));
    EXPECT_EQ(Vec3(1, 2, 3) - Vec3(3, 2, 1), Vec3(-2, 0, 2));
    EXPECT_EQ(Vec3(1, 2, 3) / Vec3(2, 4, -8), Vec3(0.5f, 0.5f, -0.375f));
    EXPECT_EQ(Vec4(1, 2, 3, 4) * Vec4(2, 2, 2, 2), Vec4(2, 4, 6, 8));
    EXPECT_EQ(Vec4(1, 2, 3, 4) + Vec4(1, 1, 1, 1) - Vec4(2, 3, 4, 5), Vec4());
    // The remainder keeps the sign of the dividend.
    EXPECT_EQ(Vec2(-7.5f, 7.5f) % Vec2(2, 2), Vec2(-1.5f, 1.5f));
    // The sign of the divisor has no influence: 7.5 % -2 is 1.5, just as 7.5 % 2 is.
    EXPECT_EQ(Vec3(-7.5f, 7.5f, 5) % Vec3(2, -2, 5), Vec3(-1.5f, 1.5f, 0));
    EXPECT_EQ(Vec4(9, -9, 1, 0.5f) % Vec4(4, 4, 4, 0.25f), Vec4(1, -1, 1, 0));
    // Division by a zero component follows IEEE rules and does not trap.
    const Vec3 quotient = Vec3(1, -1, 0) / Vec3(0, 0, 0);
    EXPECT_EQ(quotient.x, kInfF);
    EXPECT_EQ(quotient.y, -kInfF);
    EXPECT_TRUE(std::isnan(quotient.z));
    // A remainder by zero is NaN, as with std::fmod, and affects just the component with the zero
    // divisor.
    EXPECT_TRUE(std::isnan((Vec2(1, 1) % Vec2(0, 1)).x));
}

TEST(Vector, ConvertsBetweenVectorsQuaternionsAndColours) {
    // Widening fills the missing components with 0, and that includes w: a Vec3 becomes (x, y, z,
    // 0), not a point with w = 1. Narrowing keeps the leading components and drops the rest.
    EXPECT_EQ(Vec4(Vec3(1, 2, 3)), Vec4(1, 2, 3, 0));
    EXPECT_EQ(Vec4(Vec2(1, 2)), Vec4(1, 2, 0, 0));
    EXPECT_EQ(Vec2(Vec4(1, 2, 3, 4)), Vec2(1, 2));
    EXPECT_EQ(Vec2(Vec3(1, 2, 3)), Vec2(1, 2));
    EXPECT_EQ(Vec3(Vec2(1, 2)), Vec3(1, 2, 0));
    EXPECT_EQ(Vec3(Vec4(1, 2, 3, 4)), Vec3(1, 2, 3));
    EXPECT_EQ(Vec4(Quat(1, 2, 3, 4)), Vec4(1, 2, 3, 4));

    core::Color color;
    color.fromUInt32(0x11223344u);  // the bytes 17, 34, 51, 68 in stored order
    // The most significant byte of the integer, 0x11 = 17, ends up in x. Bytes are divided by 255,
    // so 0 and 255 map exactly to 0 and 1; the Vec3 form drops the fourth byte.
    EXPECT_EQ(Vec4(color), Vec4(17 / 255.0f, 34 / 255.0f, 51 / 255.0f, 68 / 255.0f));
    EXPECT_EQ(Vec3(color), Vec3(17 / 255.0f, 34 / 255.0f, 51 / 255.0f));
    color.fromUInt32(0xFF00FF00u);
    EXPECT_EQ(Vec4(color), Vec4(1, 0, 1, 0));
}

// ---- quaternions ----

TEST(Quaternion, DefaultIsTheIdentityAndComponentsKeepTheirOrder) {
    // The real part w comes last, so the identity is (0, 0, 0, 1). An all-zero quaternion, by
    // analogy with the default Vec4, would not be a rotation.
    EXPECT_EQ(Quat(), Quat(0, 0, 0, 1));
    const Quat q(1, 2, 3, 4);
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 2);
    EXPECT_EQ(q.z, 3);
    EXPECT_EQ(q.w, 4);
    // The memory layout is part of what is checked: x must be the first float and w the fourth,
    // with nothing between the components, for code that reads a quaternion as four floats.
    const auto* floats = reinterpret_cast<const float*>(&q);
    EXPECT_EQ(floats[0], 1);
    EXPECT_EQ(floats[3], 4);
}

TEST(Quaternion, ExactEqualityIsFalseWithANanComponent) {
    EXPECT_TRUE(Quat(1, 2, 3, 4) == Quat(1, 2, 3, 4));
    EXPECT_FALSE(Quat(1, 2, 3, kNanF) == Quat(1, 2, 3, kNanF));
    EXPECT_TRUE(Quat(1, 2, 3, kNanF) != Quat(1, 2, 3, kNanF));
    EXPECT_FALSE(Quat(1, 2, 3, 4) == Quat(1, 2, 3, 5));
}

TEST(Quaternion, AdditionAndSubtractionArePerComponent) {
    EXPECT_EQ(Quat(1, 2, 3, 4) + Quat(0.5f, -2, 1, 1), Quat(1.5f, 0, 4, 5));
    EXPECT_EQ(Quat(1, 2, 3, 4) - Quat(0.5f, -2, 1, 1), Quat(0.5f, 4, 2, 3));
}

TEST(Quaternion, HamiltonProductOfTheBasis) {
    // The arguments are in the order x, y, z, w, so the real unit has its 1 in the last place.
    const Quat one(0, 0, 0, 1), i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0);
    struct Row {
        Quat left, right, product;
    };
    // Swapping two different basis elements flips the sign: i * j = k but j * i = -k. The rows
    // with one on either side show that it is neutral from both, and the last row mixes real and
    // imaginary parts in both factors.
    const Row rows[] = {
        {i, j, k},
        {j, k, i},
        {k, i, j},
        {j, i, Quat(0, 0, -1, 0)},
        {k, j, Quat(-1, 0, 0, 0)},
        {i, k, Quat(0, -1, 0, 0)},
        {i, i, Quat(0, 0, 0, -1)},
        {k, k, Quat(0, 0, 0, -1)},
        {one, Quat(1, 2, 3, 4), Quat(1, 2, 3, 4)},
        {Quat(1, 2, 3, 4), one, Quat(1, 2, 3, 4)},
        // (1 + i)(1 + j) = 1 + i + j + k
        {Quat(1, 0, 0, 1), Quat(0, 1, 0, 1), Quat(1, 1, 1, 1)},
    };
    for (size_t n = 0; n < std::size(rows); ++n) EXPECT_EQ(rows[n].left * rows[n].right, rows[n].product) << "row " << n;
}

TEST(Quaternion, ApproximateEqualityUsesTheFloatRule) {
    const Quat q(0.5f, -0.5f, 0.25f, 1.0f);
    Quat near = q;
    // w is 1.0, with the tolerance 2^-20, so a step of 2^-21 stays inside it.
    near.w += pow2f(-21);
    EXPECT_TRUE(q.approxEqual(near));
    EXPECT_FALSE(q.notApproxEqual(near));
    Quat far = q;
    // y is -0.5, whose exponent is 0, so the tolerance is 2^-21 and a step of 2^-19 is four times
    // too large.
    far.y += pow2f(-19);
    EXPECT_FALSE(q.approxEqual(far));
    EXPECT_TRUE(q.notApproxEqual(far));
    const Quat nan(kNanF, 0, 0, 1);
    EXPECT_FALSE(nan.approxEqual(nan));
    EXPECT_TRUE(nan.notApproxEqual(nan));
}

TEST(Quaternion, IdentityWithTranslationGivesATranslationMatrix) {
    const Mat4 m = Quat().toMat4(Vec3(1, 2, 3));
    // A default Mat4 is the identity, so just the translation in elements 12 to 14 has to be
    // filled in.
    Mat4 expected;
    expected.M[12] = 1;
    expected.M[13] = 2;
    expected.M[14] = 3;
    EXPECT_EQ(m, expected);
}

TEST(Quaternion, QuarterTurnAboutZTurnsXIntoY) {
    // A quarter turn needs the half angle, 45 degrees, whose sine and cosine are both sqrt(0.5).
    // That value is rounded in float, so the axis images are compared approximately; elements 3
    // and 15 are not derived from it and must be exact.
    const float h = std::sqrt(0.5f);
    const Mat4 m = Quat(0, 0, h, h).toMat4(Vec3());
    // Column 0 is the image of the x axis, column 1 that of the y axis.
    EXPECT_TRUE(Vec3(m.M[0], m.M[1], m.M[2]).approxEqual(Vec3(0, 1, 0)));
    EXPECT_TRUE(Vec3(m.M[4], m.M[5], m.M[6]).approxEqual(Vec3(-1, 0, 0)));
    EXPECT_TRUE(Vec3(m.M[8], m.M[9], m.M[10]).approxEqual(Vec3(0, 0, 1)));
    EXPECT_EQ(m.M[3], 0);
    EXPECT_EQ(m.M[15], 1);
}

TEST(Quaternion, ProductMatchesTheProductOfTheMatrices) {
    const float h = std::sqrt(0.5f);
    const Quat a(h, 0, 0, h);  // quarter turn about x
    // 0.36 + 0.64 = 1, so this is a unit quaternion, a turn of about 74 degrees about y.
    const Quat b(0, 0.6f, 0, 0.8f);
    const Mat4 fromProduct = (a * b).toMat4(Vec3());
    // The quaternion product and the matrix product must use the same order: a * b turns by b
    // first and then by a.
    const Mat4 fromMatrices = a.toMat4(Vec3()) * b.toMat4(Vec3());
    EXPECT_TRUE(fromProduct.approxEqual(fromMatrices));
    // Turns about x and y do not commute, so the reversed product has to give a different matrix.
    // Without this check, a pair of commuting rotations would let a swapped order pass.
    EXPECT_FALSE(fromProduct.approxEqual((b * a).toMat4(Vec3())));
}

// ---- matrices ----

TEST(Matrix, DefaultIsTheIdentity) {
    const Mat4 m;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.M[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f) << i;
}

TEST(Matrix, AdditionAndSubtractionAreElementWise) {
    // The loop writes all 16 elements of both matrices, so the content after Mat4(false) does not
    // matter. In the product test below the same holds.
    Mat4 a(false), b(false);
    for (int i = 0; i < 16; ++i) {
        a.M[i] = float(i);
        b.M[i] = float(100 - 2 * i);
    }
    const Mat4 sum = a + b;
    const Mat4 difference = a - b;
    for (int i = 0; i < 16; ++i) {
        // Element i is i + (100 - 2i) = 100 - i in the sum and i - (100 - 2i) = 3i - 100 in the
        // difference. Small whole numbers are exact in float.
        EXPECT_EQ(sum.M[i], float(100 - i)) << i;
        EXPECT_EQ(difference.M[i], float(3 * i - 100)) << i;
    }
}

TEST(Matrix, ProductIsColumnMajor) {
    Mat4 translation;
    translation.M[12] = 5;
    Mat4 scaling;
    scaling.M[0] = 2;
    // Scaling first, then the translation: the translation is kept.
    EXPECT_EQ((translation * scaling).M[12], 5);
    EXPECT_EQ((translation * scaling).M[0], 2);
    // Translation first, then the scaling: the translation is scaled too.
    EXPECT_EQ((scaling * translation).M[12], 10);

    // A general product: result element (r, c) is the dot product of row r by column c.
    Mat4 a(false), b(false);
    for (int i = 0; i < 16; ++i) {
        a.M[i] = float(i + 1);
        b.M[i] = float(i % 3 - 1);
    }
    const Mat4 p = a * b;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float expected = 0;
            // Element (row, column) is stored at 4 * column + row. For r = 0 and c = 0, row 0 of a
            // is 1, 5, 9, 13 and column 0 of b is -1, 0, 1, -1, so the sum is -1 + 0 + 9 - 13 =
            // -5.
            for (int k = 0; k < 4; ++k) expected += float(4 * k + r + 1) * float((4 * c + k) % 3 - 1);
            EXPECT_EQ(p.M[4 * c + r], expected) << "row " << r << " column " << c;
        }
    }
    EXPECT_EQ(Mat4() * a, a);
    EXPECT_EQ(a * Mat4(), a);
}

TEST(Matrix, ScaleTouchesOnlyTheUpperThreeByThree) {
    Mat4 m;
    m.M[12] = 7;
    m.M[13] = 8;
    m.M[14] = 9;
    m.M[3] = 0.5f;
    // Element 1 is in column 0, row 1. It must grow by the x factor to 2, which shows that whole
    // columns are scaled, as in m * S; scaling rows would give 3.
    m.M[1] = 1;
    m.scale(Vec3(2, 3, 4));
    EXPECT_EQ(m.M[0], 2);
    EXPECT_EQ(m.M[1], 2);
    EXPECT_EQ(m.M[5], 3);
    EXPECT_EQ(m.M[10], 4);
    EXPECT_EQ(m.M[15], 1);
    EXPECT_EQ(m.M[3], 0.5f);
    EXPECT_EQ(m.M[12], 7);
    EXPECT_EQ(m.M[13], 8);
    EXPECT_EQ(m.M[14], 9);
}

TEST(Matrix, EqualityAndApproximateEqualityCoverAllSixteenElements) {
    for (int i = 0; i < 16; ++i) {
        // The three matrices start as identities and differ from it in element i alone, so leaving
        // one element out of a comparison fails at its index.
        Mat4 near, far, nan;
        near.M[i] += pow2f(-22);
        far.M[i] += pow2f(-10);
        nan.M[i] = kNanF;
        EXPECT_FALSE(Mat4() == near) << i;
        EXPECT_TRUE(Mat4().approxEqual(near)) << i;
        EXPECT_FALSE(Mat4().notApproxEqual(near)) << i;
        EXPECT_FALSE(Mat4().approxEqual(far)) << i;
        EXPECT_TRUE(Mat4().notApproxEqual(far)) << i;
        // Both operands are the same object, so a shortcut that compares addresses first would
        // wrongly report equality here.
        EXPECT_FALSE(nan == nan) << i;
        EXPECT_TRUE(nan.notApproxEqual(nan)) << i;
    }
    EXPECT_TRUE(Mat4() == Mat4());
}

TEST(Matrix, AssignmentFromATransformAndFromItself) {
    const Transform t(Vec3(1, 2, 3), Quat(0, 0.6f, 0, 0.8f), Vec3(2, 3, 4));
    Mat4 m;
    m = t;
    EXPECT_EQ(m, t.toMat4());
    const Mat4 before = m;
    // self refers to m, so source and destination share storage; the assignment must leave the
    // elements unchanged.
    Mat4& self = m;
    m = self;
    EXPECT_EQ(m, before);
}

// ---- transforms ----

TEST(TransformMatrix, TranslationAndUniformScaleRoundTrip) {
    // With no rotation and a scale of 2 the arithmetic is exact, so the decomposed transform can
    // be compared with == instead of a tolerance.
    const Transform t(Vec3(1, 2, 3), Quat(), Vec3(2, 2, 2));
    const Mat4 m = t.toMat4();
    for (int i = 0; i < 16; ++i) {
        float expected = 0;
        if (i == 0 || i == 5 || i == 10) expected = 2;
        if (i == 12) expected = 1;
        if (i == 13) expected = 2;
        if (i == 14) expected = 3;
        if (i == 15) expected = 1;
        EXPECT_EQ(m.M[i], expected) << i;
    }
    EXPECT_EQ(Transform(m), t);
}

TEST(TransformMatrix, DefaultIsTheIdentity) {
    const Transform t;
    EXPECT_EQ(t.translation, Vec3(0, 0, 0));
    EXPECT_EQ(t.rotation, Quat(0, 0, 0, 1));
    EXPECT_EQ(t.scale, Vec3(1, 1, 1));
    EXPECT_EQ(t.toMat4(), Mat4());
    EXPECT_EQ(Transform(Mat4()), t);
}

TEST(TransformMatrix, HalfTurnAboutXDecomposesThroughTheXBranch) {
    const Mat4 m = Quat(1, 0, 0, 0).toMat4(Vec3());
    // The trace of a rotation matrix is 4w^2 - 1, so -1 means w = 0. Formulas that divide by w
    // cannot be used for such a matrix; x has to be recovered from the diagonal instead.
    EXPECT_EQ(m.M[0] + m.M[5] + m.M[10], -1);
    const Transform t(m);
    EXPECT_EQ(t.rotation, Quat(1, 0, 0, 0));
    EXPECT_EQ(t.scale, Vec3(1, 1, 1));
}

// Rotations that reach each branch of the decomposition, with a positive largest component so
// that the recovered quaternion has the same sign.
struct DecomposeCase {
    Quat rotation;
    Vec3 scale;
};

class TransformDecompose : public ::testing::TestWithParam<DecomposeCase> {};

TEST_P(TransformDecompose, RecoversTranslationRotationAndScale) {
    const DecomposeCase& c = GetParam();
    const Quat& r = c.rotation;
    // The case values are not unit length: (0.1, 0.2, 0.3, 0.9) has the squared length 0.95. They
    // are normalised first because the decomposition returns a unit quaternion, which is compared
    // with this one component by component.
    const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    const Quat unit(r.x / length, r.y / length, r.z / length, r.w / length);
    const Transform original(Vec3(4, -5, 6), unit, c.scale);
    const Mat4 m = original.toMat4();
    const Transform back(m);
    EXPECT_EQ(back.translation, original.translation);
    EXPECT_TRUE(back.scale.approxEqual(original.scale));
    // Rebuilt rotations agree to a few float roundings, well inside 2^-16.
    for (auto [got, want] : {std::pair{back.rotation.x, unit.x}, {back.rotation.y, unit.y},
                             {back.rotation.z, unit.z}, {back.rotation.w, unit.w}}) {
        // A quaternion and its negation describe the same rotation, but this comparison tells them
        // apart, so new cases need a positive largest component.
        EXPECT_NEAR(got, want, pow2f(-16));
    }
    // The elements are the rotation multiplied by scales of up to 4, which magnifies rounding
    // errors by the same factor; 2^-14 is 4 * 2^-16.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.toMat4().M[i], m.M[i], pow2f(-14)) << i;
}

// The cases make w, x, y and z the largest component in turn. The last one has all four equal at
// 0.5, which gives a trace of 4 * 0.25 - 1 = 0, the border between a positive and a negative
// trace.
INSTANTIATE_TEST_SUITE_P(Values, TransformDecompose,
                         ::testing::Values(DecomposeCase{Quat(0.1f, 0.2f, 0.3f, 0.9f), Vec3(1, 2, 3)},
                                           DecomposeCase{Quat(0.9f, 0.2f, -0.3f, 0.1f), Vec3(1, 2, 3)},
                                           DecomposeCase{Quat(0.2f, 0.9f, 0.3f, -0.1f), Vec3(0.5f, 1, 4)},
                                           DecomposeCase{Quat(-0.2f, 0.1f, 0.9f, 0.3f), Vec3(3, 3, 0.25f)},
                                           DecomposeCase{Quat(0, 1, 0, 0), Vec3(1, 1, 1)},
                                           DecomposeCase{Quat(0, 0, 1, 0), Vec3(2, 1, 1)},
                                           DecomposeCase{Quat(0.5f, 0.5f, 0.5f, 0.5f), Vec3(1, 1, 1)}),
                         testing_support::NameBy([](const DecomposeCase& c) {
                             return std::array{c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w};
                         }));

TEST(TransformMatrix, CollapsedAxisGivesTheIdentityRotation) {
    struct Row {
        int column;
        float value;
    };
    // A column with a length of at most 5e-7 has no usable direction, so the rotation falls back
    // to the identity while scale and translation are still reported.
    for (const Row& row : {Row{0, 0.0f}, Row{1, 0.0f}, Row{2, 5e-7f}, Row{0, -5e-7f}}) {
        Mat4 m = Quat(0, 0.6f, 0, 0.8f).toMat4(Vec3(1, 2, 3));
        for (int r = 0; r < 3; ++r) m.M[4 * row.column + r] = 0;
        // This is the x element of the cleared column: for column 2 it is M[8], and the column
        // becomes (5e-7, 0, 0). Its length is the scale, so -5e-7 comes back as +5e-7.
        m.M[4 * row.column] = row.value;
        const Transform t(m);
        EXPECT_EQ(t.rotation, Quat()) << "column " << row.column;
        const float scale = row.column == 0 ? t.scale.x : row.column == 1 ? t.scale.y : t.scale.z;
        EXPECT_EQ(scale, std::fabs(row.value)) << "column " << row.column;
        EXPECT_EQ(t.translation, Vec3(1, 2, 3));
    }
}

TEST(TransformMatrix, HugeScalesKeepTheirLengthAndRotation) {
    // The squares of these elements exceed the float range; the length must not.
    const Transform original(Vec3(), Quat(), Vec3(1e20f, 3e19f, 1e-3f));
    const Transform back(original.toMat4());
    EXPECT_EQ(back.scale, original.scale);
    EXPECT_EQ(back.rotation, Quat());

    const float h = std::sqrt(0.5f);
    const Transform turned(Vec3(), Quat(0, 0, h, h), Vec3(1e20f, 1e20f, 1e20f));
    const Transform turnedBack(turned.toMat4());
    // 1e20 has the exponent 67, so the tolerance is 2^46, about 7e13, which is tiny next to the
    // scale itself.
    EXPECT_TRUE(turnedBack.scale.approxEqual(turned.scale));
    EXPECT_NEAR(turnedBack.rotation.z, h, pow2f(-16));
    EXPECT_NEAR(turnedBack.rotation.w, h, pow2f(-16));
}

TEST(TransformMatrix, NanElementsGiveNanRotationWithoutTrapping) {
    Mat4 m;
    m.M[5] = kNanF;
    const Transform t(m);
    // The length of column 1 is NaN. It must not be treated as a collapsed axis, which would hide
    // the NaN behind an identity rotation.
    EXPECT_TRUE(std::isnan(t.scale.y));
    // Which component carries the NaN depends on the branch taken, so either one is enough.
    EXPECT_TRUE(std::isnan(t.rotation.x) || std::isnan(t.rotation.w));
}

TEST(TransformMatrix, EqualityAndApproximateEqualityCoverEveryMember) {
    const Transform base(Vec3(1, 2, 3), Quat(0.1f, 0.2f, 0.3f, 0.9f), Vec3(1, 1, 2));
    const std::function<void(Transform&, float)> changes[] = {
        [](Transform& t, float d) { t.translation.y += d; },
        [](Transform& t, float d) { t.rotation.z += d; },
        [](Transform& t, float d) { t.rotation.w += d; },
        [](Transform& t, float d) { t.scale.z += d; },
    };
    for (size_t n = 0; n < std::size(changes); ++n) {
        Transform near = base, far = base;
        // The rotation components 0.3 and 0.9 have the tolerance 2^-21, the same as this step, so
        // the case relies on the limit being included. For the translation 2 and the scale 2 the
        // tolerance is 2^-19.
        changes[n](near, pow2f(-21));
        changes[n](far, pow2f(-8));
        EXPECT_FALSE(base == near) << n;
        EXPECT_TRUE(base.approxEqual(near)) << n;
        EXPECT_FALSE(base.notApproxEqual(near)) << n;
        EXPECT_FALSE(base.approxEqual(far)) << n;
        EXPECT_TRUE(base.notApproxEqual(far)) << n;
    }
    EXPECT_TRUE(base == Transform(base));
}

// ---- vertices ----

TEST(VertexValue, DefaultVertex) {
    const Vertex v;
    EXPECT_EQ(v.position, Vec3(0, 0, 0));
    EXPECT_EQ(v.color.toUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(v.texcoord0, Vec2(0, 0));
    EXPECT_EQ(v.normal, Vec3(0, 0, 1));
    EXPECT_EQ(v.tangent, Vec3(1, 0, 0));
    // The binormal is tangent x normal: (1, 0, 0) x (0, 0, 1) = (0, -1, 0). The opposite order
    // would give +1 in y.
    EXPECT_EQ(v.binormal, Vec3(0, -1, 0));
    // The whole weight of 255 lies in the first slot, and the remaining slots are zero.
    EXPECT_EQ(v.bone_weights, (std::array<uint8_t, 4>{255, 0, 0, 0}));
    EXPECT_EQ(v.bone_indices, (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(VertexValue, RealComponentsCompareApproximatelyAndBytesExactly) {
    struct Change {
        std::function<void(Vertex&)> apply;
        bool approxEqual;  // still approximately equal after the change
    };
    // 2^-23 is a quarter of the smallest tolerance, yet still representable next to 0, 1 and -1,
    // so == sees the change while approxEqual does not. The lambdas capture tiny and big by
    // reference, so both must outlive the array.
    const float tiny = pow2f(-23);
    const float big = pow2f(-8);
    const Change changes[] = {
        {[&](Vertex& v) { v.position.x += tiny; }, true},
        {[&](Vertex& v) { v.position.z += big; }, false},
        {[&](Vertex& v) { v.texcoord0.y += tiny; }, true},
        {[&](Vertex& v) { v.texcoord0.x += big; }, false},
        {[&](Vertex& v) { v.normal.z -= tiny; }, true},
        {[&](Vertex& v) { v.normal.y += big; }, false},
        {[&](Vertex& v) { v.tangent.x += big; }, false},
        {[&](Vertex& v) { v.binormal.y += tiny; }, true},
        {[&](Vertex& v) { v.binormal.z += big; }, false},
        {[](Vertex& v) { v.color.alpha = 254; }, false},
        {[](Vertex& v) { v.bone_weights[3] = 1; }, false},
        {[](Vertex& v) { v.bone_indices[0] = 2; }, false},
    };
    const Vertex base;
    for (size_t n = 0; n < std::size(changes); ++n) {
        Vertex changed;
        changes[n].apply(changed);
        // Exact equality must notice every row, including those that approxEqual accepts. A byte
        // that differs by one, such as alpha 254 instead of 255, already fails both comparisons.
        EXPECT_FALSE(base == changed) << n;
        EXPECT_EQ(base.approxEqual(changed), changes[n].approxEqual) << n;
        EXPECT_EQ(base.notApproxEqual(changed), !changes[n].approxEqual) << n;
    }
    EXPECT_TRUE(base == Vertex());
    EXPECT_TRUE(base.approxEqual(Vertex()));
}

}  // namespace
