// Tests of the variant's converters: integers among themselves, reals to integers and back,
// truth tests, numbers and other values read from text, text forms, colours, vectors,
// identifiers, lists to maps, and matrices to transforms and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/impl/xml_node_props.h"
#include "core/map_key.h"
#include "core/var.h"

using core::String;
using core::Var;
namespace cast = core::cast;

namespace {

// NaN compares unequal to everything, itself included, so a case that expects it has to be checked
// with std::isnan, as RealFromText does. As an input it can sit in any table.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// --- integers among themselves, reals to integers ---

// A conversion to an integer target, the expected value written as the target's bits
// zero-extended to 64 bits.
struct IntegerCase {
    // The type held by source selects the conversion path as much as its value does: int8_t(-1) is
    // sign-extended on its way to a wider target, while uint32_t(4294967295u) is zero-extended.
    Var source;
    uint32_t target;
    // For a signed target this is the two's complement pattern at the target's own width, not the
    // signed value. Int8 holding -56 is written 200, and Int32 holding -2 is written 4294967294.
    uint64_t bits;
};

// Runs the conversion for a target type known only at run time and folds each result into one
// comparable type, so a single table can cover every width. IntegerConversion and IntegerFromText
// both go through it.
uint64_t convertedBits(const Var& source, uint32_t target) {
    switch (target) {
        case Var::UInt8:
            return cast::to<uint8_t>(source, true);
        case Var::Int8:
            // The cast to the unsigned type of the same width must come before the widening to 64
            // bits. Returning int8_t(-1) directly would sign-extend it to 0xFFFFFFFFFFFFFFFF,
            // while the tables expect 0xFF. The Int16 and Int32 cases do the same.
            return static_cast<uint8_t>(cast::to<int8_t>(source, true));
        case Var::UInt16:
            return cast::to<uint16_t>(source, true);
        case Var::Int16:
            return static_cast<uint16_t>(cast::to<int16_t>(source, true));
        case Var::UInt32:
            return cast::to<uint32_t>(source, true);
        case Var::Int32:
            return static_cast<uint32_t>(cast::to<int32_t>(source, true));
        case Var::UInt64:
            return cast::to<uint64_t>(source, true);
        // Int64 lands here, and so would any target without a case of its own. A table row with a
        // new target type therefore needs a new case, or it would silently be tested as int64_t.
        default:
            return static_cast<uint64_t>(cast::to<int64_t>(source, true));
    }
}

class IntegerConversion : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerConversion, GivesTheTargetBits) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(convertedBits(c.source, c.target), c.bits);
}

// Narrowing keeps the low bits and does not clamp: 70000 - 65536 = 4464 for Int16, and 300 - 256 =
// 44 for UInt8. Widening follows the sign of the source type, so int16_t(-2) fills the upper bits
// with ones. At equal width the bits stay the same, as with 200 read as Int8.
INSTANTIATE_TEST_SUITE_P(Integers, IntegerConversion,
                         testing::Values(IntegerCase{Var(int32_t(70000)), Var::Int16, 4464},
                                         IntegerCase{Var(int8_t(-1)), Var::UInt16, 65535},
                                         IntegerCase{Var(uint64_t(1) << 63), Var::Int64, uint64_t(1) << 63},
                                         IntegerCase{Var(int32_t(300)), Var::UInt8, 44},
                                         IntegerCase{Var(int8_t(-1)), Var::UInt64, 0xFFFFFFFFFFFFFFFFull},
                                         IntegerCase{Var(uint32_t(4294967295u)), Var::Int64, 4294967295u},
                                         IntegerCase{Var(int16_t(-2)), Var::Int64, 0xFFFFFFFFFFFFFFFEull},
                                         IntegerCase{Var(uint8_t(200)), Var::Int8, 200}),
                         testing_support::NameBy(&IntegerCase::source,
                                                 [](const IntegerCase& c) { return Var::typeName(c.target); }));

// Reals are truncated towards zero, and one that doesn't fit gives the pattern with only the top
// bit set. Narrow targets take the low bits of a wider result: 300.7f becomes 300, then 44 as
// Int8. 1e10 overflows 32 bits to 0x80000000, whose low 16 bits are 0, where its own low 16 bits
// would be 58368. UInt32 goes through 64 bits in the same way, so 3e9 fits, -1.0 wraps to
// 4294967295 and 1e19 ends as 0. Only UInt64 keeps 1e19, which lies above the signed range.
INSTANTIATE_TEST_SUITE_P(
    Reals, IntegerConversion,
    testing::Values(IntegerCase{Var(2.9), Var::Int32, 2}, IntegerCase{Var(-2.9), Var::Int32, static_cast<uint32_t>(-2)},
                    IntegerCase{Var(3e9), Var::Int32, 0x80000000u}, IntegerCase{Var(3e9), Var::UInt32, 3000000000u},
                    IntegerCase{Var(-1.0), Var::UInt32, 4294967295u}, IntegerCase{Var(300.7f), Var::Int8, 44},
                    IntegerCase{Var(1e10), Var::Int16, 0}, IntegerCase{Var(1e19), Var::UInt64, 10000000000000000000ull},
                    IntegerCase{Var(kNaN), Var::UInt64, uint64_t(1) << 63},
                    IntegerCase{Var(-1.5), Var::UInt64, 0xFFFFFFFFFFFFFFFFull},
                    IntegerCase{Var(18446744073709551616.0), Var::UInt64, uint64_t(1) << 63},
                    IntegerCase{Var(-1e19), Var::UInt64, uint64_t(1) << 63},
                    IntegerCase{Var(kNaN), Var::Int32, 0x80000000u},
                    IntegerCase{Var(kInf), Var::Int64, uint64_t(1) << 63},
                    IntegerCase{Var(-9223372036854775808.0), Var::Int64, uint64_t(1) << 63},
                    IntegerCase{Var(1e19), Var::UInt32, 0}, IntegerCase{Var(4294967296.5), Var::UInt32, 0},
                    IntegerCase{Var(-2147483648.9), Var::Int32, 0x80000000u},
                    IntegerCase{Var(2147483647.9), Var::Int32, 0x7FFFFFFFu}, IntegerCase{Var(-0.5f), Var::UInt8, 0}),
    testing_support::NameBy(&IntegerCase::source, [](const IntegerCase& c) { return Var::typeName(c.target); }));

// The sources sit where the target runs out of digits. A float has 24 significant bits, so
// 16777217 (2^24 + 1) falls back to 16777216, and the largest uint64_t rounds up to 2^64. A double
// has 53, so 2^53 + 1 lies halfway between two neighbours.
TEST(RealConversion, RoundsToTheNearestValue) {
    EXPECT_EQ(cast::to<float>(Var(uint64_t(0xFFFFFFFFFFFFFFFFull)), true), 18446744073709551616.0f);
    EXPECT_EQ(cast::to<double>(Var(int64_t((1ll << 53) + 1)), true), 9007199254740992.0);  // ties to even
    EXPECT_EQ(cast::to<float>(Var(int32_t(16777217)), true), 16777216.0f);
    EXPECT_EQ(cast::to<float>(Var(1e300), true), std::numeric_limits<float>::infinity());
    EXPECT_EQ(cast::to<float>(Var(0.1), true), 0.1f);
    // Widening keeps the float's rounding error. The result is the double equal to 0.1f, about
    // 0.10000000149, and not the double nearest to 0.1.
    EXPECT_EQ(cast::to<double>(Var(0.1f), true), static_cast<double>(0.1f));
    EXPECT_EQ(cast::to<double>(Var(int8_t(-5)), true), -5.0);
}

// --- truth tests ---

class Named : public object::BASEOBJ {
public:
    String& toString(String& text) const override {
        text = String("`named` 'first'");
        return text;
    }
};

// Builds a node for <a> that stays usable after this function returns. A pugixml node is only a
// handle into its document's memory, so the shared pointer to the document has to be stored in the
// node's properties beside it.
core::XMLNode documentNode() {
    auto document = std::make_shared<pugi::xml_document>();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can be used
    // only in functions returning void. After a failed parse, first_child() gives a null node and
    // the tests using it fail on their own checks.
    EXPECT_TRUE(document->load_string("<a><b>t</b></a>"));
    core::XMLNode node;
    node.props().document = document;
    node.props().node = document->first_child();
    return node;
}

// Appends in the given order, which ListToMap relies on for its keys. An empty Var counts as an
// element too: listOf({Var()}) has one entry and is therefore true in the truth table.
core::List listOf(std::initializer_list<Var> values) {
    core::List list;
    for (const Var& value : values) list.append(value);
    return list;
}

struct TruthCase {
    Var source;
    bool expected;
};

class TruthTest : public testing::TestWithParam<TruthCase> {};

TEST_P(TruthTest, DecidesByTheValue) {
    // The capture has to exist before the conversion runs, or messages logged by it would be
    // missed. A false result must come without a message, for odd text as well as for empty
    // containers.
    testing_support::LogCapture capture;
    EXPECT_EQ(cast::to<bool>(GetParam().source, true), GetParam().expected);
    EXPECT_EQ(capture.count(), 0u);
}

// Numbers are false only when they compare equal to zero: both signed zeros are false, while NaN
// and 0.5 are true, so a fraction isn't truncated first. 1 << 40 guards against a test of the low
// 32 bits alone. Containers go by their size, whatever the elements hold, and identifiers are true
// if either half is set. Text is judged by what it says, so "false" and "0x0" are false although
// they aren't empty.
INSTANTIATE_TEST_SUITE_P(
    Table, TruthTest,
    testing::Values(TruthCase{Var(kNaN), true}, TruthCase{Var(-0.0), false}, TruthCase{Var(-0.0f), false},
                    TruthCase{Var(0.5f), true}, TruthCase{Var(uint8_t(0)), false}, TruthCase{Var(int64_t(-1)), true},
                    TruthCase{Var(uint64_t(1) << 40), true}, TruthCase{Var(core::List()), false},
                    TruthCase{Var(listOf({Var()})), true}, TruthCase{Var(core::Map()), false},
                    TruthCase{Var(core::Uuid()), false}, TruthCase{Var(core::Uuid(1, 0)), true},
                    TruthCase{Var(core::Uuid(0, 1)), true}, TruthCase{Var(core::Data()), false},
                    TruthCase{Var(core::Data(String(""))), false}, TruthCase{Var(core::Data(String("a"))), true},
                    TruthCase{Var(core::DateTime()), false}, TruthCase{Var(core::DateTime(String("UTC"))), true},
                    TruthCase{Var(core::XMLNode()), false}, TruthCase{Var(documentNode()), true},
                    TruthCase{Var(Var::ObjectRef()), false},
                    TruthCase{Var(Var::ObjectRef(object::make_shared<Named>())), true},
                    TruthCase{Var(String("false")), false}, TruthCase{Var(String("0x0")), false},
                    TruthCase{Var(String("true")), true}, TruthCase{Var(String("")), false}),
    testing_support::RepeatsNumbered(testing_support::NameBy([](const TruthCase& c) {
        // A date and time, an object or data would be named by the clock, an address or nothing:
        // their type and truth stand in, numbered where they repeat.
        switch (c.source.type()) {
            case Var::DateTimeType:
            case Var::Object:
            case Var::DataType:
            case Var::XmlNodeType:
                // The expected truth is part of the name because several of these types occur once
                // as true and once as false. GoogleTest requires distinct names within a suite.
                return Var::typeName(c.source.type()).toStdString() + (c.expected ? " true" : " false");
            default:
                return testing_support::textOf(c.source);
        }
    })));

TEST(TruthTestOfMaps, AMapWithAnEntryIsTrue) {
    core::Map map;
    map.set("a", Var(int32_t(1)));
    EXPECT_TRUE(cast::to<bool>(Var(map), true));
}

// --- numbers from text ---

struct TextIntegerCase {
    const char* text;
    uint32_t target;
    // Bits at the target's width, zero-extended as in IntegerCase, because the result also comes
    // from convertedBits.
    uint64_t bits;
};

class IntegerFromText : public testing::TestWithParam<TextIntegerCase> {};

TEST_P(IntegerFromText, ReadsByTheStandardRules) {
    const TextIntegerCase& c = GetParam();
    testing_support::LogCapture capture;
    // The text is printed in quotes so that leading and trailing blanks, which change the result,
    // can be seen in a failure message.
    EXPECT_EQ(convertedBits(Var(String(c.text)), c.target), c.bits) << '"' << c.text << '"';
    // Text that is no number gives 0 quietly; the caller gets no log message to tell "abc" from
    // "0".
    EXPECT_EQ(capture.count(), 0u);
}

// Writes a negative expected value as bits. neg32(-17) is 4294967279; without the narrowing cast
// the upper 32 bits would be ones and never match what convertedBits returns. neg8 does this for
// Int8, so neg8(-5) is 251.
constexpr uint64_t neg32(int64_t v) { return static_cast<uint32_t>(v); }
constexpr uint64_t neg8(int64_t v) { return static_cast<uint8_t>(v); }

// Leading white space is skipped, but anything left over at the end makes the result 0: "42 ",
// "0x1g" and "0b102" don't yield the part that could be read. Whole numbers out of range clamp, so
// "99999999999" gives 2147483647. Text with a fraction or exponent follows the rules for reals
// instead: "1.9" truncates to 1, and "3e9" gives 0x80000000 rather than the clamped maximum. An
// unsigned leading zero is decimal, so "017" is 17, while "+017" is read as octal and gives 15.
INSTANTIATE_TEST_SUITE_P(
    Int32, IntegerFromText,
    testing::Values(TextIntegerCase{"42", Var::Int32, 42}, TextIntegerCase{" 42", Var::Int32, 42},
                    TextIntegerCase{"\t\n42", Var::Int32, 42}, TextIntegerCase{"42 ", Var::Int32, 0},
                    TextIntegerCase{"", Var::Int32, 0}, TextIntegerCase{"abc", Var::Int32, 0},
                    TextIntegerCase{"0x1F", Var::Int32, 31}, TextIntegerCase{"0X1f", Var::Int32, 31},
                    TextIntegerCase{"0b101", Var::Int32, 5}, TextIntegerCase{"0B101", Var::Int32, 5},
                    TextIntegerCase{"0o17", Var::Int32, 15}, TextIntegerCase{"0O17", Var::Int32, 15},
                    TextIntegerCase{"017", Var::Int32, 17}, TextIntegerCase{"+017", Var::Int32, 15},
                    TextIntegerCase{"-017", Var::Int32, neg32(-17)}, TextIntegerCase{"-0x10", Var::Int32, neg32(-16)},
                    TextIntegerCase{"0x", Var::Int32, 0}, TextIntegerCase{"1.9", Var::Int32, 1},
                    TextIntegerCase{"-1.9", Var::Int32, neg32(-1)}, TextIntegerCase{"1e3", Var::Int32, 1000},
                    TextIntegerCase{"99999999999", Var::Int32, 2147483647},
                    TextIntegerCase{"-99999999999", Var::Int32, 0x80000000u},
                    TextIntegerCase{"0xFFFFFFFF", Var::Int32, 2147483647},
                    TextIntegerCase{"-2147483648", Var::Int32, 0x80000000u}, TextIntegerCase{"0", Var::Int32, 0},
                    TextIntegerCase{"-0", Var::Int32, 0}, TextIntegerCase{"0b102", Var::Int32, 0},
                    TextIntegerCase{"0x1g", Var::Int32, 0}, TextIntegerCase{"0xg", Var::Int32, 0},
                    TextIntegerCase{"-", Var::Int32, 0}, TextIntegerCase{"08", Var::Int32, 8},
                    TextIntegerCase{"+08", Var::Int32, 8}, TextIntegerCase{"+0x10", Var::Int32, 16},
                    TextIntegerCase{"3e9", Var::Int32, 0x80000000u}, TextIntegerCase{"inf", Var::Int32, 0x80000000u},
                    TextIntegerCase{"99999999999999999999999", Var::Int32, 2147483647}),
    testing_support::NameBy(&TextIntegerCase::text));

// Clamping happens at 32 or 64 bits, and 8 and 16 bit targets then take the low bits: "300" gives
// 44 as Int8, and "4294967296" clamps to 0xFFFFFFFF, then 0xFFFF as UInt16. For unsigned targets a
// minus sign negates modulo the width, so "-4294967295" becomes 1, but a magnitude that overflows
// stays at the maximum, so "-4294967296" gives 4294967295. Test names include the target because
// some texts, such as "-1", occur with several.
INSTANTIATE_TEST_SUITE_P(
    OtherWidths, IntegerFromText,
    testing::Values(
        TextIntegerCase{"300", Var::Int8, 44}, TextIntegerCase{"-129", Var::Int8, 127},
        TextIntegerCase{"0xFF", Var::Int8, 0xFF}, TextIntegerCase{"-0x80", Var::Int8, 0x80},
        TextIntegerCase{"-1", Var::UInt8, 255}, TextIntegerCase{"1e3", Var::UInt8, 232},
        TextIntegerCase{"-1", Var::UInt32, 4294967295u}, TextIntegerCase{"-0x10", Var::UInt32, 0xFFFFFFF0u},
        TextIntegerCase{"4294967296", Var::UInt32, 4294967295u},
        TextIntegerCase{"-4294967296", Var::UInt32, 4294967295u}, TextIntegerCase{"-4294967295", Var::UInt32, 1},
        TextIntegerCase{"4294967296", Var::UInt16, 0xFFFF}, TextIntegerCase{"70000", Var::Int16, 4464},
        TextIntegerCase{"-1", Var::UInt64, 0xFFFFFFFFFFFFFFFFull},
        TextIntegerCase{"18446744073709551615", Var::UInt64, 0xFFFFFFFFFFFFFFFFull},
        TextIntegerCase{"18446744073709551616", Var::UInt64, 0xFFFFFFFFFFFFFFFFull},
        TextIntegerCase{"99999999999", Var::Int64, 99999999999ull},
        TextIntegerCase{"9223372036854775808", Var::Int64, 0x7FFFFFFFFFFFFFFFull},
        TextIntegerCase{"-9223372036854775809", Var::Int64, uint64_t(1) << 63},
        TextIntegerCase{"-0x8000000000000000", Var::Int64, 0x8000000000000001ull},  // clamped, then negated
        TextIntegerCase{"0xFFFFFFFFFFFFFFFF", Var::UInt64, 0xFFFFFFFFFFFFFFFFull},
        TextIntegerCase{"1e19", Var::UInt64, 10000000000000000000ull},
        TextIntegerCase{"-017", Var::Int64, static_cast<uint64_t>(-17)}, TextIntegerCase{"017", Var::UInt64, 17},
        TextIntegerCase{"+017", Var::UInt64, 15}, TextIntegerCase{"-0b11", Var::Int16, 0xFFFD},
        TextIntegerCase{"-1.5", Var::UInt64, 0xFFFFFFFFFFFFFFFFull}, TextIntegerCase{"0x-5", Var::Int8, neg8(-5)}),
    testing_support::NameBy(&TextIntegerCase::text,
                            [](const TextIntegerCase& c) { return Var::typeName(c.target); }));

// Calls the reader without a Var around the text, so the function template is covered for its own
// callers too. The values touch a prefix (7*64 + 7*8 + 7 = 511), wrapping at 16 bits and a leading
// blank before a sign.
TEST(IntegerFromTextDirect, AgreesWithTheConversion) {
    EXPECT_EQ(cast::integerFromText<int32_t>(String("0o777")), 511);
    EXPECT_EQ(cast::integerFromText<uint16_t>(String("-1")), 65535);
    EXPECT_EQ(cast::integerFromText<int64_t>(String(" -42")), -42);
}

struct TextRealCase {
    const char* text;
    double expected;
};

class RealFromText : public testing::TestWithParam<TextRealCase> {};

TEST_P(RealFromText, ReadsTheWholeTextOrGivesZero) {
    const TextRealCase& c = GetParam();
    const double read = cast::to<double>(Var(String(c.text)), true);
    // An equality check could never pass for the "nan" row, so it needs its own branch.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(read)) << c.text;
    } else {
        EXPECT_EQ(read, c.expected) << c.text;
    }
}

// As with integers, leading blanks are accepted and any remainder gives 0.0, so "1,5" is neither
// 1.5 nor 1. Being out of range isn't an error: "1e400" becomes infinity and "1e-400" becomes
// zero. Hexadecimal reals work as well, with "0x1p4" being 1 * 2^4 = 16.
INSTANTIATE_TEST_SUITE_P(Table, RealFromText,
                         testing::Values(TextRealCase{"1.5", 1.5}, TextRealCase{" 1.5", 1.5}, TextRealCase{"1.5 ", 0.0},
                                         TextRealCase{"", 0.0}, TextRealCase{"1e400", kInf},
                                         TextRealCase{"-1e400", -kInf}, TextRealCase{"1,5", 0.0},
                                         TextRealCase{"0x1p4", 16.0}, TextRealCase{"-inf", -kInf},
                                         TextRealCase{"nan", kNaN}, TextRealCase{"+.5", 0.5}, TextRealCase{"abc", 0.0},
                                         TextRealCase{"1e-400", 0.0}, TextRealCase{"42", 42.0}),
                         testing_support::NameBy(&TextRealCase::text));

TEST(RealFromTextDirect, Real32IsTheNearestFloat) {
    EXPECT_EQ(cast::to<float>(Var(String("0.1")), true), 0.1f);
    // 1e39 is an ordinary double but exceeds the largest float, about 3.4e38, so the limit that
    // applies is that of the requested type.
    EXPECT_EQ(cast::realFromText<float>(String("1e39")), std::numeric_limits<float>::infinity());
    EXPECT_EQ(cast::realFromText<double>(String("2.5e-3")), 2.5e-3);
}

TEST(RealFromTextDirect, EmbeddedZeroByteEndsTheNumber) {
    // The explicit length of 4 is needed: built from the literal alone, the std::string would stop
    // at the zero byte and hold just "1.5". With the byte included, the number ends before the
    // text does, so it counts as a remainder and both readers give 0.
    const String text(std::string("1.5\0", 4));
    EXPECT_EQ(cast::realFromText<double>(text), 0.0);
    EXPECT_EQ(cast::integerFromText<int32_t>(text), 0);
}

// --- other values from text ---

TEST(FromText, VectorsTakeOneNumberInEveryComponent) {
    EXPECT_EQ(cast::to<core::Vec3>(Var(String("1.5")), true), core::Vec3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(cast::to<core::Vec2>(Var(String("-2")), true), core::Vec2(-2.0f, -2.0f));
    EXPECT_EQ(cast::to<core::Vec4>(Var(String("0.25")), true), core::Vec4(0.25f, 0.25f, 0.25f, 0.25f));
    // The text is read as one number and not as a list of components. The comma makes it
    // unreadable as a number, so every component becomes 0, not 1, 2 and 3.
    EXPECT_EQ(cast::to<core::Vec3>(Var(String("1,2,3")), true), core::Vec3(0.0f, 0.0f, 0.0f));
}

TEST(FromText, IdentifiersDataAndColours) {
    testing_support::LogCapture capture;
    // The first 16 hex digits form the first constructor argument and the last 16 the second; the
    // dashes don't affect the halves. Text that isn't an identifier gives the default value
    // without a log message.
    EXPECT_EQ(cast::to<core::Uuid>(Var(String("01234567-89ab-cdef-0123-456789abcdef")), true),
              core::Uuid(0x0123456789abcdefull, 0x0123456789abcdefull));
    EXPECT_EQ(cast::to<core::Uuid>(Var(String("not an identifier")), true), core::Uuid());
    const core::Data data = cast::to<core::Data>(Var(String("h\xC3\xA9")), true);
    // Must be fatal, since the next check reads three bytes from the buffer. The size also shows
    // that the data holds the UTF-8 bytes alone, one for "h" and two for the accented letter, with
    // no terminating zero.
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.buffer()->bytes), 3), "h\xC3\xA9");
    EXPECT_EQ(cast::to<core::Color>(Var(String("#ff0000ff")), true).toUInt32(), 0xFF0000FFu);
    EXPECT_EQ(cast::to<core::Color>(Var(String("0x11223344")), true).toUInt32(), 0x11223344u);
    EXPECT_EQ(capture.count(), 0u);
}

// A round trip through the default format. The starting moment has milliseconds and falls on a
// leap day, so a field lost while writing or reading would show up. Comparing both the value and
// its text catches a time that is equal but would be written differently.
TEST(FromText, DateTimesReadTheDefaultPattern) {
    const core::DateTime moment = core::DateTime::parse(core::DateTime::defaultFormat(),
                                                        String("2024-02-29 13:14:15.678 +00:00 UTC"), String("UTC"));
    // If this parse failed, the comparisons below would only be checking invalid values against
    // each other, so the test stops here.
    ASSERT_TRUE(moment.isValid());
    const String text = moment.format(core::DateTime::defaultFormat());
    const core::DateTime read = cast::to<core::DateTime>(Var(text), true);
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read, moment);
    EXPECT_EQ(cast::to<String>(Var(read), true), text);
}

// --- text forms ---

struct TextCase {
    Var source;
    const char* text;
};

class TextForm : public testing::TestWithParam<TextCase> {};

TEST_P(TextForm, WritesTheValue) {
    EXPECT_EQ(cast::to<String>(GetParam().source, true).toStdString(), GetParam().text);
}

// Makes a colour from its packed form, with red in the highest byte and alpha in the lowest:
// 0x11223344 has red 0x11 and alpha 0x44.
core::Color colour(uint32_t packed) {
    core::Color c;
    c.fromUInt32(packed);
    return c;
}

// A double is written with up to 15 significant digits, which is why 1e15, needing 16 digits,
// switches to an exponent. A float gets fewer: with 15 digits 0.1f would read 0.100000001490116.
// Eight bit integers are written as numbers and not as characters. A null object gives "null",
// while an empty Var gives no text at all.
INSTANTIATE_TEST_SUITE_P(
    Table, TextForm,
    testing::Values(TextCase{Var(int32_t(-42)), "-42"}, TextCase{Var(0.1f), "0.1"},
                    TextCase{Var(1.0 / 3.0), "0.333333333333333"}, TextCase{Var(1e15), "1e+15"},
                    TextCase{Var(true), "true"}, TextCase{Var(false), "false"}, TextCase{Var(Var::ObjectRef()), "null"},
                    TextCase{Var(uint8_t(255)), "255"}, TextCase{Var(int8_t(-128)), "-128"},
                    TextCase{Var(int16_t(-32768)), "-32768"}, TextCase{Var(uint16_t(65535)), "65535"},
                    TextCase{Var(uint32_t(4294967295u)), "4294967295"},
                    TextCase{Var(uint64_t(0xFFFFFFFFFFFFFFFFull)), "18446744073709551615"},
                    TextCase{Var(int64_t(std::numeric_limits<int64_t>::min())), "-9223372036854775808"},
                    TextCase{Var(kNaN), "NaN"}, TextCase{Var(-kInf), "-Inf"},
                    TextCase{Var(colour(0x11223344u)), "0x11223344"},
                    TextCase{Var(core::Uuid(0, 42)), "00000000-0000-0000-0000-00000000002a"},
                    TextCase{Var(String("same")), "same"}, TextCase{Var(), ""}),
    testing_support::NameBy(&TextCase::source));

TEST(TextFormOf, ObjectsUseTheirOwnText) {
    const Var object(Var::ObjectRef(object::make_shared<Named>()));
    EXPECT_EQ(cast::to<String>(object, true), String("`named` 'first'"));
}

TEST(TextFormOf, NullObjectsShareOneText) {
    const String first = cast::to<String>(Var(Var::ObjectRef()), true);
    const String second = cast::to<String>(Var(Var::ObjectRef()), true);
    EXPECT_EQ(first.content(), second.content());
}

TEST(TextFormOf, XmlNodesAreIndentedWithTabsWithoutDeclaration) {
    EXPECT_EQ(cast::to<String>(Var(documentNode()), true).toStdString(), "<a>\n\t<b>t</b>\n</a>\n");
    EXPECT_EQ(cast::to<String>(Var(core::XMLNode()), true).toStdString(), "");
}

TEST(TextFormOf, ContainersAndMathValuesUseTheirSingleLineJson) {
    core::Map map;
    map.set("a", Var(int32_t(1)));
    const Var list(listOf({Var(int32_t(1)), Var(String("b"))}));
    // Containers and math values differ in the fourth toJson argument: 2 here and 0 in the loop
    // below. Expecting toJson's own output ties the text form to those arguments without repeating
    // the JSON layout in this test.
    EXPECT_EQ(cast::to<String>(list, true), list.toJson(0, 2, 0, 2, 6));
    EXPECT_EQ(cast::to<String>(Var(map), true), Var(map).toJson(0, 2, 0, 2, 6));
    const Var math[] = {Var(core::Mat4()),          Var(core::Quat()),     Var(core::Vertex()),
                        Var(core::Transform()),     Var(core::Vec2(1, 2)), Var(core::Vec3(1, 2, 3)),
                        Var(core::Vec4(1, 2, 3, 4))};
    for (const Var& value : math) EXPECT_EQ(cast::to<String>(value, true), value.toJson(0, 2, 0, 0, 6));
}

// --- colours ---

TEST(ColourConversion, IntegersArePackedValues) {
    // Signed sources are sign-extended to 32 bits before they are unpacked, so int8_t(-1) sets
    // every channel to 255. An unsigned byte is zero-extended and reaches only the lowest channel,
    // alpha, leaving red at 0.
    EXPECT_EQ(cast::to<core::Color>(Var(int8_t(-1)), true).toUInt32(), 0xFFFFFFFFu);
    const core::Color fromByte = cast::to<core::Color>(Var(uint8_t(255)), true);
    EXPECT_EQ(fromByte.toUInt32(), 255u);
    EXPECT_EQ(fromByte.alpha, 255);
    EXPECT_EQ(fromByte.red, 0);
    EXPECT_EQ(cast::to<core::Color>(Var(int16_t(-2)), true).toUInt32(), 0xFFFFFFFEu);
    // Only the low 32 bits make up the colour: 0x1FFEEDDCC loses its leading 1 and leaves
    // 0xFFEEDDCC.
    EXPECT_EQ(cast::to<core::Color>(Var(uint64_t(0x1FFEEDDCCull)), true).toUInt32(), 0xFFEEDDCCu);
    EXPECT_EQ(cast::to<core::Color>(Var(int64_t(-1)), true).toUInt32(), 0xFFFFFFFFu);
    const Var packed(colour(0xFFEEDDCCu));
    EXPECT_EQ(cast::to<uint32_t>(packed, true), 0xFFEEDDCCu);
    // The packed value is widened as unsigned. Going through int32_t would turn 0xFFEEDDCC, whose
    // top bit is set, into a negative number.
    EXPECT_EQ(cast::to<int64_t>(packed, true), int64_t(0xFFEEDDCCu));
    EXPECT_EQ(cast::to<uint64_t>(packed, true), uint64_t(0xFFEEDDCCu));
}

TEST(ColourConversion, ChannelsBecomeFractions) {
    const Var c(colour(0x11223344u));
    EXPECT_EQ(cast::to<core::Vec4>(c, true),
              core::Vec4(float(17 / 255.0), float(34 / 255.0), float(51 / 255.0), float(68 / 255.0)));
    EXPECT_EQ(cast::to<core::Vec3>(c, true), core::Vec3(float(17 / 255.0), float(34 / 255.0), float(51 / 255.0)));
}

// --- vectors, quaternions, identifiers ---

TEST(VectorConversion, ComponentsInOrder) {
    // Components missing in the source become 0 and surplus ones are dropped from the end. The
    // fourth component isn't set to 1, so the result doesn't become a homogeneous point.
    EXPECT_EQ(cast::to<core::Vec4>(Var(core::Vec3(1, 2, 3)), true), core::Vec4(1, 2, 3, 0));
    EXPECT_EQ(cast::to<core::Vec4>(Var(core::Vec2(1, 2)), true), core::Vec4(1, 2, 0, 0));
    EXPECT_EQ(cast::to<core::Vec2>(Var(core::Vec4(1, 2, 3, 4)), true), core::Vec2(1, 2));
    EXPECT_EQ(cast::to<core::Vec3>(Var(core::Vec2(1, 2)), true), core::Vec3(1, 2, 0));
    EXPECT_EQ(cast::to<core::Vec3>(Var(int32_t(2)), true), core::Vec3(2, 2, 2));
    // A single number fills every component and is rounded to float on the way: 16777217 needs 25
    // bits, so the even neighbour 16777216 is stored.
    EXPECT_EQ(cast::to<core::Vec2>(Var(uint64_t(16777217)), true), core::Vec2(16777216.0f, 16777216.0f));
    EXPECT_EQ(cast::to<core::Vec4>(Var(core::Quat(1, 2, 3, 4)), true), core::Vec4(1, 2, 3, 4));
}

// The integer goes into the second half, whose last digits end the text form: 42 is 0x2a, hence
// the trailing "2a". The first half stays 0 even for the largest uint64_t.
TEST(UuidConversion, UnsignedIntegersAreTheLowHalf) {
    EXPECT_EQ(cast::to<String>(Var(cast::to<core::Uuid>(Var(uint8_t(42)), true)), true),
              String("00000000-0000-0000-0000-00000000002a"));
    EXPECT_EQ(cast::to<core::Uuid>(Var(uint64_t(0xFFFFFFFFFFFFFFFFull)), true), core::Uuid(0, 0xFFFFFFFFFFFFFFFFull));
    EXPECT_EQ(cast::to<core::Uuid>(Var(uint16_t(7)), true), core::Uuid(0, 7));
}

// --- lists to maps ---

TEST(ListToMap, KeysArePositionsAsUnsignedIntegers) {
    const Var list(listOf({Var(String("a")), Var(String("b"))}));
    const core::Map map = cast::to<core::Map>(list, true);
    EXPECT_TRUE(map.sorted);
    ASSERT_EQ(map.size(), 2u);
    // Gathering the pairs in visiting order lets one comparison check keys, values and order
    // together. Positions count from 0.
    std::vector<std::pair<uint64_t, std::string>> entries;
    map.forEach([&](const core::Map::Key& key, const Var& value) {
        EXPECT_EQ(key.kind(), core::Map::Key::Integer);
        entries.emplace_back(key.toUInt64(), cast::to<String>(value, true).toStdString());
        return true;
    });
    EXPECT_EQ(entries, (std::vector<std::pair<uint64_t, std::string>>{{0, "a"}, {1, "b"}}));
}

// --- matrices and transforms ---

TEST(MatrixConversion, TransformsBecomeTheirMatrixAndBack) {
    // The quaternion has unit length (0.36 + 0.64 = 1), so it is a pure rotation, and the three
    // scales differ, so mixing up axes would be noticed.
    const core::Transform transform(core::Vec3(1, 2, 3), core::Quat(0, 0.6f, 0, 0.8f), core::Vec3(2, 3, 4));
    const core::Mat4 matrix = cast::to<core::Mat4>(Var(transform), true);
    EXPECT_EQ(matrix, transform.toMat4());
    // The translation sits in elements 12 to 14 of the flat array, which fixes the storage order
    // that code reading M directly depends on.
    EXPECT_EQ(matrix.M[12], 1.0f);
    EXPECT_EQ(matrix.M[13], 2.0f);
    EXPECT_EQ(matrix.M[14], 3.0f);
    const core::Transform back = cast::to<core::Transform>(Var(matrix), true);
    EXPECT_EQ(back, core::Transform(matrix));
    // Splitting a matrix back into translation, rotation and scale rounds, so the original is
    // compared only approximately. The check before it can be exact because both sides start from
    // the same matrix.
    EXPECT_TRUE(back.approxEqual(transform));
}

// Moving out of a Var that holds a transform leaves its type in place but takes the value away.
// Conversions from such a source, to its own type or onward to a matrix, must still work and give
// default values, and the new owner must hold the original.
TEST(BlockValues, AMovedFromValueReadsAsTheDefault) {
    Var source(core::Transform(core::Vec3(1, 2, 3), core::Quat(), core::Vec3(1, 1, 1)));
    const Var taken(std::move(source));
    EXPECT_EQ(source.type(), Var::TransformType);
    EXPECT_EQ(cast::to<core::Transform>(source, true), core::Transform());
    EXPECT_EQ(cast::to<core::Mat4>(source, true), core::Mat4());
    EXPECT_EQ(cast::to<core::Transform>(taken, true).translation, core::Vec3(1, 2, 3));
}

}  // namespace
