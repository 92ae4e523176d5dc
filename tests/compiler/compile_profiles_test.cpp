// The platform and compiler selections: which row a setting text selects, and whether a
// selection reports a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/param_name.h"
#include "compiler/compile_profiles.h"

namespace {

using compiler::CompilerProfile;
using compiler::PlatformProfile;

// The flags of a platform row in their declared order, for comparing whole rows.
std::vector<bool> flags(const PlatformProfile& p) {
    return {p.win32, p.osx, p.ios, p.android, p.linux, p.desktop, p.mobile, p.windowsOs, p.unixOs, p.appleOs, p.linuxOs};
}

struct PlatformRow {
    const char* setting;
    std::vector<bool> expected;  // win32 osx ios android linux desktop mobile windowsOs unixOs appleOs linuxOs
};

class SelectPlatformTest : public testing::TestWithParam<PlatformRow> {
protected:
    void TearDown() override { compiler::selectPlatform(""); }
};

TEST_P(SelectPlatformTest, SelectsTheRowOfTheExactText) {
    const PlatformRow& row = GetParam();
    compiler::selectPlatform(row.setting);
    EXPECT_EQ(flags(compiler::platformProfile()), row.expected) << row.setting;
}

constexpr bool T = true;
constexpr bool F = false;
// The row of no setting and of any unknown text: that of "win32".
const std::vector<bool> kDefaultRow{T, F, F, F, F, T, F, T, F, F, F};

INSTANTIATE_TEST_SUITE_P(Settings, SelectPlatformTest,
                         testing::Values(PlatformRow{"win32", kDefaultRow},
                                         PlatformRow{"osx", {F, T, F, F, F, T, F, F, T, T, F}},
                                         PlatformRow{"ios", {F, F, T, F, F, F, T, F, T, T, F}},
                                         PlatformRow{"android", {F, F, F, T, F, F, T, F, T, F, T}},
                                         PlatformRow{"linux", kDefaultRow}, PlatformRow{"Win32", kDefaultRow},
                                         PlatformRow{"win32 ", kDefaultRow}, PlatformRow{"OSX", kDefaultRow},
                                         PlatformRow{"", kDefaultRow}),
                         testing_support::NameBy(&PlatformRow::setting));

TEST(SelectPlatform, StartsOnTheDefaultRowAndReportsChanges) {
    // No test leaves another platform selected, so this is the start-up state.
    EXPECT_EQ(flags(compiler::platformProfile()), kDefaultRow);
    EXPECT_TRUE(compiler::selectPlatform("osx"));
    EXPECT_FALSE(compiler::selectPlatform("osx"));
    EXPECT_TRUE(compiler::selectPlatform("win32"));
    // "win32" and an unknown text have equal flags but are different rows.
    EXPECT_TRUE(compiler::selectPlatform("linux"));
    EXPECT_FALSE(compiler::selectPlatform("anything else"));
    EXPECT_EQ(flags(compiler::platformProfile()), kDefaultRow);
}

TEST(SelectCompiler, JitOnlyForTheExactTextAndReportsChanges) {
    EXPECT_TRUE(compiler::compilerProfile().jit);
    EXPECT_FALSE(compiler::compilerProfile().aot);
    EXPECT_FALSE(compiler::selectCompiler("JIT"));
    for (const char* other : {"jit", "AOT", "", " JIT"}) {
        compiler::selectCompiler("JIT");
        EXPECT_TRUE(compiler::selectCompiler(other)) << other;
        EXPECT_FALSE(compiler::compilerProfile().jit) << other;
        EXPECT_TRUE(compiler::compilerProfile().aot) << other;
        EXPECT_FALSE(compiler::selectCompiler("AOT")) << other;
    }
    EXPECT_TRUE(compiler::selectCompiler("JIT"));
    EXPECT_TRUE(compiler::compilerProfile().jit);
    EXPECT_FALSE(compiler::compilerProfile().aot);
}

}  // namespace
