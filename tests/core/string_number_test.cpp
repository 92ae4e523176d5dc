// Tests of integers and reals written as text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/string.h"

using core::String;

namespace {

// Turns results into std::string so that a failed comparison prints readable text.
std::string s(const String& v) { return v.toStdString(); }

// The third argument is the least number of digits, without sign or prefix: 5 with four digits is
// 0x0005, and 0x12345 is not cut to two. Decimal has no prefix even when one is asked for.
// Negative numbers are written as a sign and a magnitude, so -1 is -0x1 and not a row of f. The
// smallest values matter because their magnitude does not fit the signed type.
TEST(StringNumber, Integers) {
    EXPECT_EQ(s(String::number(0)), "0");
    EXPECT_EQ(s(String::number(0u, String::Hexadecimal, 0, true)), "0x0");
    EXPECT_EQ(s(String::number(0, String::Decimal, 3)), "000");
    EXPECT_EQ(s(String::number(5u, String::Hexadecimal, 4, true)), "0x0005");
    EXPECT_EQ(s(String::number(74565u, String::Hexadecimal, 2, true)), "0x12345");
    EXPECT_EQ(s(String::number(42, String::Decimal, 0, true)), "42");
    EXPECT_EQ(s(String::number(short(-42))), "-42");
    EXPECT_EQ(s(String::number(short(-32768))), "-32768");
    EXPECT_EQ(s(String::number((unsigned short)65535, String::Binary, 0, true)), "0b1111111111111111");
    EXPECT_EQ(s(String::number(-1, String::Hexadecimal, 0, true)), "-0x1");
    EXPECT_EQ(s(String::number(-255, String::Hexadecimal, 0, true)), "-0xff");
    EXPECT_EQ(s(String::number(8, String::Octal, 0, true)), "0o10");
    EXPECT_EQ(s(String::number(std::numeric_limits<int32_t>::min())), "-2147483648");
    EXPECT_EQ(s(String::number(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(s(String::number(std::numeric_limits<uint64_t>::max())), "18446744073709551615");
    EXPECT_EQ(s(String::number(uint64_t(0xdeadbeef), String::Hexadecimal, 16, true)), "0x00000000deadbeef");
}

TEST(StringNumber, Reals) {
    EXPECT_EQ(s(String::number(0.5f, String::General, 6)), "0.5");
    EXPECT_EQ(s(String::number(1000000.0f, String::General, 6)), "1e+06");
    EXPECT_EQ(s(String::number(0.1, String::General, 15)), "0.1");
    EXPECT_EQ(s(String::number(1.0 / 3.0, String::General, 15)), "0.333333333333333");
    EXPECT_EQ(s(String::number(2.5, String::Fixed, 4)), "2.5000");
    EXPECT_EQ(s(String::number(-0.0f, String::General, 6)), "-0");
    EXPECT_EQ(s(String::number(1e15, String::General, 15)), "1e+15");
    EXPECT_EQ(s(String::number(std::ldexp(1.0, 60), String::General, 15)), "1.15292150460685e+18");
    EXPECT_EQ(s(String::number(12345.678, String::Scientific, 2)), "1.23e+04");
    EXPECT_EQ(s(String::number(0.0001, String::General, 6)), "0.0001");
    EXPECT_EQ(s(String::number(0.00001, String::General, 6)), "1e-05");
}

// Texts longer than the usual few dozen characters (long fixed forms, high precisions) read the
// same as the C library writes them.
TEST(StringNumber, LongReals) {
    struct Row {
        double value;
        String::FloatFormat format;
        int precision;
        // The star takes the precision from the argument list, so one format serves rows of
        // different precision.
        const char* printfFormat;
    };
    const Row rows[] = {
        {1e300, String::Fixed, 2, "%.*f"},         {-1.5e200, String::Fixed, 40, "%.*f"},
        {1.0 / 3.0, String::Fixed, 1000, "%.*f"},  {1e308, String::Fixed, 1000, "%.*f"},
        {1.0 / 7.0, String::Scientific, 300, "%.*e"}, {0.1, String::Fixed, 120, "%.*f"},
    };
    for (const Row& row : rows) {
        // Room for the longest row: 1e308 with 1000 decimals takes 309 digits, a point and 1000
        // more, 1310 characters in all.
        std::vector<char> expected(4096);
        const int length = std::snprintf(expected.data(), expected.size(), row.printfFormat, row.precision, row.value);
        // Makes sure each row really is a long text; the shortest, 0.1 with 120 decimals, has 122
        // characters.
        ASSERT_GT(length, 100);
        EXPECT_EQ(s(String::number(row.value, row.format, static_cast<uint64_t>(row.precision))),
                  std::string(expected.data(), static_cast<size_t>(length)))
            << row.value << " at " << row.precision;
    }
}

TEST(StringNumber, SpecialReals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(s(String::number(nan)), "NaN");
    // The sign of a NaN is kept. No comparison with zero can find it, since those are all false
    // for NaN, so it has to come from the sign bit.
    EXPECT_EQ(s(String::number(-nan)), "-NaN");
    // Format and precision have no effect on infinities, which are written as words.
    EXPECT_EQ(s(String::number(-std::numeric_limits<float>::infinity(), String::Fixed, 2)), "-Inf");
    EXPECT_EQ(s(String::number(std::numeric_limits<float>::infinity())), "Inf");
    EXPECT_EQ(s(String::number(-std::numeric_limits<float>::quiet_NaN())), "-NaN");
}

}  // namespace
