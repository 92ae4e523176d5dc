// Tests of core::Uuid: layout, text form, reading and order.
#include "core/uuid.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "common/log_capture.h"
#include "common/param_name.h"

using core::String;
using core::Uuid;

namespace {

// The value is the 128-bit number in little-endian order: the low half first.
static_assert(sizeof(Uuid) == 16 && alignof(Uuid) == 8);
static_assert(std::is_standard_layout_v<Uuid> && std::is_trivially_copyable_v<Uuid>);
// Swapped members would pass the size check yet exchange the two halves in memory. The constructor
// takes the high half first all the same, so its argument order is the reverse of the layout.
static_assert(offsetof(Uuid, leastSignificantBits) == 0 && offsetof(Uuid, mostSignificantBits) == 8);

TEST(Uuid, DefaultIsZero) {
    const Uuid zero;
    EXPECT_EQ(zero, Uuid(0, 0));
    EXPECT_EQ(zero.toString().toStdString(), "00000000-0000-0000-0000-000000000000");
}

struct TextCase {
    uint64_t high;
    uint64_t low;
    std::string text;
};

class UuidText : public ::testing::TestWithParam<TextCase> {};

TEST_P(UuidText, WritesGroupsMostSignificantFirstAndReadsThemBack) {
    const TextCase& c = GetParam();
    const Uuid value(c.high, c.low);
    EXPECT_EQ(value.mostSignificantBits, c.high);
    EXPECT_EQ(value.leastSignificantBits, c.low);
    const String text = value.toString();
    EXPECT_EQ(text.toStdString(), c.text);
    EXPECT_EQ(text.size(), 36u);
    // The start value (7, 7) differs from every row, so a parse that returns true without storing
    // anything is caught.
    Uuid read(7, 7);
    EXPECT_TRUE(read.parse(text));
    EXPECT_EQ(read, value);
}

// The first 16 digits come from the high half. In the fourth row 0x0000000100020003 gives
// 00000001-0002-0003 and 0x0004000000000005 gives 0004-000000000005; each group has its own value,
// so groups in the wrong order would show.
INSTANTIATE_TEST_SUITE_P(
    Table, UuidText,
    ::testing::Values(TextCase{0x0123456789abcdefull, 0x0123456789abcdefull, "01234567-89ab-cdef-0123-456789abcdef"},
                      TextCase{0, 1, "00000000-0000-0000-0000-000000000001"},
                      TextCase{0, 42, "00000000-0000-0000-0000-00000000002a"},
                      TextCase{0x0000000100020003ull, 0x0004000000000005ull, "00000001-0002-0003-0004-000000000005"},
                      TextCase{~0ull, ~0ull, "ffffffff-ffff-ffff-ffff-ffffffffffff"},
                      TextCase{0xfedcba9876543210ull, 0x8000000000000000ull, "fedcba98-7654-3210-8000-000000000000"}),
    testing_support::NameBy(&TextCase::text));

TEST(Uuid, UpperCaseDigitsReadToTheSameValue) {
    const Uuid lower(String("01234567-89ab-cdef-0123-456789abcdef"));
    const Uuid upper(String("01234567-89AB-CDEF-0123-456789ABCDEF"));
    EXPECT_EQ(upper, lower);
    EXPECT_EQ(upper.toString().toStdString(), "01234567-89ab-cdef-0123-456789abcdef");
}

class UuidRejected : public ::testing::TestWithParam<std::string> {};

TEST_P(UuidRejected, FailsWithZeroValueAndNoMessage) {
    testing_support::LogCapture capture;
    Uuid value(0x1111, 0x2222);  // an earlier value must not survive a failed read
    EXPECT_FALSE(value.parse(String(GetParam())));
    EXPECT_EQ(value, Uuid());
    // The constructor returns no success flag, so the zero value is its only sign of failure, and
    // the text of the zero identifier gives the same value.
    EXPECT_EQ(Uuid(String(GetParam())), Uuid());
    EXPECT_EQ(capture.count(), 0u);
}

// The row with shifted groups has the full 36 characters and 4 hyphens, so neither count is enough
// to reject it; the place of each hyphen matters.
INSTANTIATE_TEST_SUITE_P(Table, UuidRejected,
                         ::testing::Values("{01234567-89ab-cdef-0123-456789abcdef}",  // braces
                                           "0123456789ab-cdef-0123-456789abcdef",     // missing hyphen
                                           "01234567-89ab-cdef-0123-456789abcde",     // short last group
                                           "012345678-9ab-cdef-0123-456789abcdef",    // groups shifted
                                           "01234567-89ab-cdeg-0123-456789abcdef",    // not hexadecimal
                                           " 01234567-89ab-cdef-0123-456789abcdef",   // leading blank
                                           "01234567-89ab-cdef-0123-456789abcdef ",   // trailing blank
                                           "0x01234567-89ab-cdef-0123-456789abcdef", ""),
                         testing_support::NameBy());

TEST(Uuid, ReadsTheFirstLineThatIsAnIdentifier) {
    Uuid value;
    // A line must be an identifier from end to end, since a blank at either edge is rejected
    // above, but other lines may surround it. Of the two lines that fit here, the first wins.
    EXPECT_TRUE(value.parse(String("not one\n01234567-89ab-cdef-0123-456789abcdef\n"
                                   "fedcba98-7654-3210-8000-000000000000\nnor this")));
    EXPECT_EQ(value, Uuid(0x0123456789abcdefull, 0x0123456789abcdefull));
}

TEST(Uuid, SearchFailureIsLoggedOnceAndGivesZero) {
    // An overlong form keeps the UTF-8 structure, so the String holds it, but the search refuses it.
    testing_support::LogCapture capture;
    Uuid value(1, 2);
    // The second line is a valid identifier, yet the ill-formed bytes before it make the search of
    // the whole text fail. This differs from text that merely does not match, which logs nothing.
    EXPECT_FALSE(value.parse(String("\xC0\x80\n01234567-89ab-cdef-0123-456789abcdef")));
    EXPECT_EQ(value, Uuid());
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::WARNING);
    EXPECT_EQ(lines[0].text.rfind("findRegex(\"", 0), 0u) << lines[0].text;
}

struct OrderCase {
    std::string smaller;
    std::string larger;
};

class UuidOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(UuidOrder, FollowsTheNumbersAndTheirTexts) {
    const Uuid smaller{String(GetParam().smaller)};
    const Uuid larger{String(GetParam().larger)};
    EXPECT_LT(smaller, larger);
    EXPECT_GT(larger, smaller);
    EXPECT_NE(smaller, larger);
    // Text order equals number order because the texts have one width and lower-case hex digits,
    // and 0 to 9 sort before a to f.
    EXPECT_LT(smaller.toString().toStdString(), larger.toString().toStdString());
}

// The first pair shares its high half, so the low half decides. In the second the smaller value
// has the larger low half, so the high half must be compared first. The last two pairs cross the
// top bit of the high and of the low half, where a signed comparison would reverse the order.
INSTANTIATE_TEST_SUITE_P(
    Table, UuidOrder,
    ::testing::Values(OrderCase{"01234567-89ab-cdef-0000-000000000001", "01234567-89ab-cdef-0001-000000000000"},
                      OrderCase{"00000000-ffff-ffff-ffff-ffffffffffff", "00000001-0000-0000-0000-000000000000"},
                      OrderCase{"7fffffff-ffff-ffff-ffff-ffffffffffff", "80000000-0000-0000-0000-000000000000"},
                      OrderCase{"00000000-0000-0000-7fff-ffffffffffff", "00000000-0000-0000-8000-000000000000"}),
    testing_support::NameBy(&OrderCase::smaller, &OrderCase::larger));

}  // namespace
