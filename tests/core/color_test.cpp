// Tests of colour values: the packed form, equality and the text form.
#include "core/color.h"

#include <gtest/gtest.h>

#include "common/param_name.h"

using core::Color;

namespace {

// One row pairs a packed number with the four channels it must unpack to and its text, so the same
// row checks both directions. Red is the top byte and alpha the lowest: 0x12345678 gives 0x12,
// 0x34, 0x56 and 0x78.
struct PackedCase {
    uint32_t packed;
    uint8_t red, green, blue, alpha;
    const char* text;
};

class ColorPacked : public ::testing::TestWithParam<PackedCase> {};

TEST_P(ColorPacked, ChannelsRoundTripAndText) {
    const PackedCase& c = GetParam();
    Color color;
    color.fromUInt32(c.packed);
    EXPECT_EQ(color.red, c.red);
    EXPECT_EQ(color.green, c.green);
    EXPECT_EQ(color.blue, c.blue);
    EXPECT_EQ(color.alpha, c.alpha);
    EXPECT_EQ(color.toUInt32(), c.packed);
    EXPECT_EQ(Color::toString(color).toStdString(), c.text);
    // The channels stand in memory from the most significant byte of the packed form down.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&color);
    // Reading the object instead of the packed number keeps this check independent of the host's
    // byte order.
    EXPECT_EQ(bytes[0], c.red);
    EXPECT_EQ(bytes[3], c.alpha);
}

// The row 0x0000000A guards the leading zeros: the text has eight lower-case digits however small
// the number is.
INSTANTIATE_TEST_SUITE_P(Values, ColorPacked,
                         ::testing::Values(PackedCase{0xFF0000FFu, 255, 0, 0, 255, "0xff0000ff"},
                                           PackedCase{0x00FF8000u, 0, 255, 128, 0, "0x00ff8000"},
                                           PackedCase{0xFFFFFFFFu, 255, 255, 255, 255, "0xffffffff"},
                                           PackedCase{0x00000000u, 0, 0, 0, 0, "0x00000000"},
                                           PackedCase{0x0000000Au, 0, 0, 0, 10, "0x0000000a"},
                                           PackedCase{0x12345678u, 0x12, 0x34, 0x56, 0x78, "0x12345678"}),
                         testing_support::NameBy(&PackedCase::text));

TEST(Color, DefaultIsTransparentBlack) {
    const Color color;
    EXPECT_EQ(color.toUInt32(), 0u);
    EXPECT_EQ(Color::toString(color).toStdString(), "0x00000000");
}

TEST(Color, FromUInt32ReplacesEveryChannel) {
    Color color;
    color.fromUInt32(0xFFFFFFFFu);
    // Starting from all bits set makes a channel that was not overwritten show up as 0xFF. The
    // chained call also relies on fromUInt32 returning the updated colour.
    EXPECT_EQ(color.fromUInt32(0x01020304u).toUInt32(), 0x01020304u);
}

TEST(Color, EqualityComparesEveryChannel) {
    const uint32_t base = 0x10203040u;
    Color a;
    a.fromUInt32(base);
    Color same;
    same.fromUInt32(base);
    EXPECT_TRUE(a == same);
    EXPECT_FALSE(a != same);
    // A difference in any one channel, alpha included, makes the colours differ.
    for (uint32_t shift : {24u, 16u, 8u, 0u}) {
        Color other;
        // Flips the lowest bit of one channel: with shift 24, 0x10203040 becomes 0x11203040, so
        // red alone differs.
        other.fromUInt32(base ^ (1u << shift));
        EXPECT_FALSE(a == other) << "shift " << shift;
        EXPECT_TRUE(a != other) << "shift " << shift;
    }
}

}  // namespace
