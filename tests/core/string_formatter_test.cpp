// Tests of the "%1" message formatter and the formatted log call.
#include <gtest/gtest.h>

#include "common/param_name.h"

#include "common/log_capture.h"
#include "core/string.h"

using core::String;

namespace {

struct FormatCase {
    const char* templateText;
    // In the order of the arg() calls: the first fills %1, the second %2. Too many or too few are
    // both allowed.
    std::vector<const char*> arguments;
    const char* expected;
};

class FormatterTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatterTable, Renders) {
    const FormatCase& c = GetParam();
    core::string::Formatter formatter{String(c.templateText)};
    for (const char* a : c.arguments) formatter.arg(a);
    EXPECT_EQ(formatter.toString().toStdString(), c.expected) << "template: " << c.templateText;
}

// A number takes all the digits after the percent sign, so "%10" asks for a tenth argument and
// renders nothing; braces end it early, as in "%{1}0". A placeholder without an argument gives
// empty text. One malformed placeholder, such as %0 or an unclosed brace, makes the whole template
// literal: in "a %1 %0" the %1 is not filled, and in "50%% %{" the doubled sign stays doubled.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatterTable,
    ::testing::Values(FormatCase{"Hello %1!", {"X"}, "Hello X!"}, FormatCase{"%1%2", {"a", "b"}, "ab"},
                      FormatCase{"%1 and %1", {"x"}, "x and x"}, FormatCase{"%2 %1", {"a", "b"}, "b a"},
                      FormatCase{"%3", {"a", "b"}, ""}, FormatCase{"%10", {"a"}, ""},
                      FormatCase{"%{1}0", {"x"}, "x0"}, FormatCase{"%01", {"y"}, "y"},
                      FormatCase{"100%%", {}, "100%"}, FormatCase{"%%1", {"a"}, "%1"},
                      FormatCase{"100%", {}, "100%"}, FormatCase{"%a", {}, "%a"},
                      FormatCase{"%0", {"a"}, "%0"}, FormatCase{"a %1 %0", {"a"}, "a %1 %0"},
                      FormatCase{"%00", {"a"}, "%00"}, FormatCase{"%{}", {"a"}, "%{}"},
                      FormatCase{"%{x} %1", {"a"}, "%{x} %1"}, FormatCase{"%{1", {"a"}, "%{1"},
                      FormatCase{"%1 %{2", {"a", "b"}, "%1 %{2"}, FormatCase{"50%% %{", {}, "50%% %{"},
                      FormatCase{"%{2abc}", {"a", "b"}, "b"}, FormatCase{"", {"a"}, ""},
                      FormatCase{"%1", {}, ""}, FormatCase{"x%", {}, "x%"},
                      FormatCase{"caf\xC3\xA9 %1", {"\xC3\xA9"}, "caf\xC3\xA9 \xC3\xA9"}),
    testing_support::NameBy(&FormatCase::templateText, &FormatCase::arguments));

TEST(Formatter, IntegerArguments) {
    EXPECT_EQ(String("n=%1").arg(uint32_t(42)).toString().toStdString(), "n=42");
    EXPECT_EQ(String("n=%1").arg(int64_t(-5)).toString().toStdString(), "n=-5");
    // The extra parameters are the base, the least number of digits and whether to write the
    // prefix: 255 is ff, filled up to 00ff without 0x.
    EXPECT_EQ(String("%1").arg(uint64_t(255), String::Hexadecimal, 4, false).toString().toStdString(), "00ff");
    // uint8_t is a character type in C++, but it must be written as a number here, not as the
    // character with that code.
    EXPECT_EQ(String("%1 %2").arg(uint8_t(7)).arg(uint8_t(200)).toString().toStdString(), "7 200");
}

TEST(Formatter, RenderTwiceAndExtend) {
    core::string::Formatter f = String("%1-%2").arg("a");
    EXPECT_EQ(f.toString().toStdString(), "a-");
    // Rendering uses up nothing, so a second call gives the same text, and an argument added
    // afterwards fills the placeholder that was empty before.
    EXPECT_EQ(f.toString().toStdString(), "a-");
    f.arg("b");
    EXPECT_EQ(f.str().toStdString(), "a-b");
}

TEST(Formatter, MoveLeavesSourceEmpty) {
    core::string::Formatter f = String("%1").arg("a");
    core::string::Formatter g(std::move(f));
    EXPECT_EQ(g.toString().toStdString(), "a");
    // The segments must have moved out, not been copied. The source can still be rendered and then
    // gives an empty text.
    EXPECT_TRUE(f.segments().empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(f.toString().toStdString(), "");
}

TEST(Formatter, LogFormattedBelowMinimumIsDropped) {
    testing_support::LogCapture capture;
    core::Log& log = core::Log::instance();
    // The level belongs to the shared log instance, which the static logFormatted obeys. A warning
    // ranks below error, so it must not reach the capture.
    log.setLevel(String("error"));
    core::Log::logFormatted(core::Log::ENGINE, core::Log::WARNING, core::SourceInfo(), core::SourceInfo(),
                            String("dropped %1").arg("x"), false);
    EXPECT_EQ(capture.count(), 0u);
    // Lowering the minimum lets the same kind of call through. The single line found afterwards
    // also shows that the dropped message was not kept back and delivered late.
    log.setLevel(String("verbose"));
    core::Log::logFormatted(core::Log::ENGINE, core::Log::WARNING, core::SourceInfo(), core::SourceInfo(),
                            String("kept %1").arg("x"), false);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.texts()[0], "kept x");
}

}  // namespace
