// Tests of reading colours from text: the hexadecimal forms, the named constants of the colour
// type (through an installed provider), the separator warning and the suggestions of near names.
#include "core/color_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/var.h"

using core::Color;
using core::String;

namespace {

// Runs on across the tests of one process, so a test must compare it with a value read at its own
// start, not with an absolute number.
std::atomic<int> g_providerCalls{0};

core::ColorConstants fixtureConstants() {
    ++g_providerCalls;
    core::ColorConstants constants;
    const std::pair<const char*, uint32_t> entries[] = {
        {"black", 0x000000FFu}, {"blue", 0x0000FFFFu}, {"red", 0xFF0000FFu},
        {"sky", 0x87CEEBFFu},   {"tan", 0xD2B48CFFu},  {"white", 0xFFFFFFFFu},
    };
    // Values are packed with alpha in the lowest byte, so these named colours end in FF to be
    // opaque.
    for (const auto& [name, value] : entries) constants[name] = std::make_shared<const core::Var>(value);
    // A constant whose value is no number reads as 0.
    constants["broken"] = std::make_shared<const core::Var>(core::Vec2(1, 2));
    return constants;
}

// Installs the fixture's constants for the test and puts the previous provider back afterwards.
class ColorText : public testing::Test {
protected:
    // The setter hands back the provider it replaces. Keeping that value lets TearDown restore it,
    // so no fixture data stays behind for tests that expect other constants.
    void SetUp() override { m_previous = core::setColorConstantProvider(&fixtureConstants); }
    void TearDown() override { core::setColorConstantProvider(m_previous); }

private:
    core::ColorConstantProvider m_previous = nullptr;
};

// Prefix that LocatedLogCapture shows before a warning raised by the colour reader itself. Tables
// hold the bare message, and the test joins the two.
const std::string kLocation = "src/core/color|core::Color::Color|0|SCRIPT|\t";

struct ColorCase {
    const char* text;
    uint32_t packed;
    const char* warning;  // the whole logged text, or null for none
};

// Deriving from the fixture as well as the parameter interface runs SetUp for each row, so the
// named constants are installed for the hexadecimal rows too.
class ColorFromText : public ColorText, public testing::WithParamInterface<ColorCase> {};

TEST_P(ColorFromText, GivesThePackedValueAndAtMostOneWarning) {
    const ColorCase& c = GetParam();
    testing_support::LocatedLogCapture capture;
    const Color color = core::colorFromText(String(c.text));
    EXPECT_EQ(color.toUInt32(), c.packed) << c.text;
    const std::vector<std::string> texts = capture.texts();
    if (c.warning == nullptr) {
        EXPECT_TRUE(texts.empty()) << c.text << ": " << (texts.empty() ? "" : texts[0]);
    } else {
        // Must be an ASSERT: the lines below index the first record, which does not exist if
        // nothing was logged.
        ASSERT_EQ(texts.size(), 1u) << c.text;
        EXPECT_EQ(texts[0], kLocation + c.warning);
        EXPECT_EQ(capture.lines()[0].level, core::Log::WARNING);
    }
}

// Digits fill the number from its low end and are not widened: "#ff0000" is 0x00FF0000, which is
// green with alpha 0, and "#fff" is 0x00000FFF. Values too large for 32 bits, and the negative
// ones here, give 0xFFFFFFFF. A bare "#" or "0x" is a silent 0, but "#0x" and "#-" warn, as does
// any trailing character, even a space. Text without a known prefix, such as "0X10" or "white",
// gives 0 with no warning.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ColorFromText,
    testing::Values(ColorCase{"#ffffffff", 0xFFFFFFFFu, nullptr}, ColorCase{"0xFFFFFFFF", 0xFFFFFFFFu, nullptr},
                    ColorCase{"#ff0000ff", 0xFF0000FFu, nullptr}, ColorCase{"#ff0000", 0x00FF0000u, nullptr},
                    ColorCase{"#fff", 0x00000FFFu, nullptr}, ColorCase{"#ff", 0x000000FFu, nullptr},
                    ColorCase{"#123456789", 0xFFFFFFFFu, nullptr}, ColorCase{"#-1", 0xFFFFFFFFu, nullptr},
                    ColorCase{"#-ffffffff1", 0xFFFFFFFFu, nullptr}, ColorCase{"#+10", 0x10u, nullptr},
                    ColorCase{"# 1f", 0x1Fu, nullptr}, ColorCase{"#0x10", 0x10u, nullptr},
                    ColorCase{"#0X10", 0x10u, nullptr}, ColorCase{"#", 0u, nullptr}, ColorCase{"0x", 0u, nullptr},
                    ColorCase{"#zz", 0u, "Failed to parse '#zz' as a color."},
                    ColorCase{"#12 ", 0u, "Failed to parse '#12 ' as a color."},
                    ColorCase{"#0x", 0u, "Failed to parse '#0x' as a color."},
                    ColorCase{"#-", 0u, "Failed to parse '#-' as a color."},
                    ColorCase{"0X10", 0u, nullptr}, ColorCase{"white", 0u, nullptr}, ColorCase{"", 0u, nullptr}),
    testing_support::NameBy(&ColorCase::text));

// Both spellings of the prefix work, and a dot is accepted at the price of a warning. Names are
// case-sensitive: "WHITE" is unregistered, while the prefix "Color::" is not recognised at all and
// gives a silent 0. A near miss such as "ten" brings one suggestion, "zz" brings none, and an
// empty name brings the three-letter names in alphabetical order.
INSTANTIATE_TEST_SUITE_P(
    Constants, ColorFromText,
    testing::Values(
        ColorCase{"color::white", 0xFFFFFFFFu, nullptr}, ColorCase{"colour::red", 0xFF0000FFu, nullptr},
        ColorCase{"color.white", 0xFFFFFFFFu,
                  "Usage of `.` as a constant separator is not recommended, use `::` instead."},
        ColorCase{"colour.blue", 0x0000FFFFu,
                  "Usage of `.` as a constant separator is not recommended, use `::` instead."},
        ColorCase{"color::whit", 0u, "Failed to parse 'color::whit' as a color: constant is not registered; did you "
                                     "mean `white`?."},
        ColorCase{"color::zz", 0u, "Failed to parse 'color::zz' as a color: constant is not registered."},
        ColorCase{"color::ten", 0u, "Failed to parse 'color::ten' as a color: constant is not registered; did you "
                                    "mean `tan`?."},
        ColorCase{"color::blak", 0u, "Failed to parse 'color::blak' as a color: constant is not registered; did you "
                                     "mean `black`?."},
        ColorCase{"color::", 0u, "Failed to parse 'color::' as a color: constant is not registered; did you mean "
                                 "`red`, `sky` or `tan`?."},
        ColorCase{"color::WHITE", 0u, "Failed to parse 'color::WHITE' as a color: constant is not registered."},
        ColorCase{"Color::white", 0u, nullptr}),
    testing_support::NameBy(&ColorCase::text));

TEST_F(ColorText, TheConstantsAreTakenOnceAndServeTheConversion) {
    const int before = g_providerCalls.load();
    EXPECT_EQ(core::colorFromText(String("color::sky")).toUInt32(), 0x87CEEBFFu);
    EXPECT_EQ(core::colorFromText(String("color::tan")).toUInt32(), 0xD2B48CFFu);
    // Converting a text variant takes the same route through the constants, so it must not cause
    // another provider call.
    EXPECT_EQ(core::cast::to<Color>(core::Var("color::black"), false).toUInt32(), 0x000000FFu);
    EXPECT_EQ(g_providerCalls.load() - before, 1);
    // Hexadecimal colours never reach the constants.
    core::setColorConstantProvider(&fixtureConstants);
    // The provider has just been installed again, so a lookup by name would have reason to call it
    // anew. The count staying at 1 shows that this text asked for no constants.
    EXPECT_EQ(core::colorFromText(String("#01020304")).toUInt32(), 0x01020304u);
    EXPECT_EQ(g_providerCalls.load() - before, 1);
}

TEST_F(ColorText, AConstantThatIsNoNumberGivesZeroAfterTheConversionWarning) {
    testing_support::LocatedLogCapture capture;
    // The constant "broken" is registered but holds a vector, so the name is found and the failure
    // comes from turning its value into a number.
    EXPECT_EQ(core::colorFromText(String("color::broken")).toUInt32(), 0u);
    const std::vector<std::string> texts = capture.texts();
    ASSERT_EQ(texts.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so npos means the
    // record does not begin with the reader's location.
    EXPECT_EQ(texts[0].rfind("src/core/color|", 0), std::string::npos) << texts[0];  // not the reader's own
}

// Uses no fixture, because it needs the opposite setup: a null provider. The same text "color::"
// that brings three suggestions with the fixture's constants must bring none here.
TEST(ColorTextWithoutConstants, EveryNameIsUnregisteredWithoutSuggestions) {
    const core::ColorConstantProvider previous = core::setColorConstantProvider(nullptr);
    testing_support::LogCapture capture;
    EXPECT_EQ(core::colorFromText(String("color::")).toUInt32(), 0u);
    EXPECT_EQ(capture.texts(),
              std::vector<std::string>{"Failed to parse 'color::' as a color: constant is not registered."});
    // The checks above are EXPECTs, which do not leave the function, so this restore is reached
    // even when one fails. An ASSERT before it could skip it.
    core::setColorConstantProvider(previous);
}

}  // namespace
