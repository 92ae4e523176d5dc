// Tests of the shared test helpers of tests/common/: golden files, temporary folders, the
// recorder of fatal exits.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/fatal_exit_recorder.h"
#include "common/golden.h"
#include "common/temp_dir.h"
#include "core/log.h"

namespace {

using testing_support::caseText;
using testing_support::lineDiff;

TEST(GoldenHelpers, LineDiffMarksRemovedAndAddedLines) {
    EXPECT_EQ(lineDiff("a\nb\nc\n", "a\nx\nc\n"), "  a\n- b\n+ x\n  c\n");
    EXPECT_EQ(lineDiff("a\n", "a\nb\n"), "  a\n+ b\n");
    EXPECT_EQ(lineDiff("a\nb\n", ""), "- a\n- b\n");
    EXPECT_EQ(lineDiff("same\n", "same\n"), "  same\n");
}

TEST(GoldenHelpers, CaseTextQuotesTheSourceAndIndentsTheReports) {
    EXPECT_EQ(caseText("if x\n\tend\r", "keyword \"if\"\n", {"4 1:1 Presumed"}),
              "> if x\n> \tend\\x0d\nkeyword \"if\"\nreports:\n  4 1:1 Presumed\n");
    EXPECT_EQ(caseText("x", "identifier \"x\"", {}), "> x\nidentifier \"x\"\n");
}

// The section of this test in its golden file, compared as every golden test compares.
TEST(GoldenHelpers, ComparesWithItsSection) {
    testing_support::expectGolden("common/test_helpers.golden", "first line\n  second line\n\n");
    const auto sections = testing_support::readGoldenFile("common/test_helpers.golden");
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.front().first, "GoldenHelpers.ComparesWithItsSection");
    EXPECT_EQ(sections.front().second, "first line\n  second line\n");
}

// Outside update mode a difference, a missing section and a missing file each fail, naming the
// command that regenerates the files.
TEST(GoldenHelpers, DifferenceOrAbsenceFails) {
    if (testing_support::updatingGolden()) GTEST_SKIP() << "update mode writes instead of comparing";
    EXPECT_NONFATAL_FAILURE(testing_support::expectGoldenSection("common/test_helpers.golden",
                                                                 "GoldenHelpers.ComparesWithItsSection",
                                                                 "first line\n  other line\n"),
                            "- " "  second line\n+   other line\n");
    EXPECT_NONFATAL_FAILURE(
        testing_support::expectGoldenSection("common/test_helpers.golden", "No.SuchSection", "x"),
        "scripts/update-golden");
    EXPECT_NONFATAL_FAILURE(testing_support::expectGolden("common/no_such_file.golden", "x"), "is missing");
}

TEST(TempDir, ItsFolderAndContentGoAtTheEndOfTheScope) {
    std::string path;
    {
        const testing_support::TempDir dir("kestro_helper");
        path = dir.path();
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("kestro_helper_", 0), 0u);
        dir.write("a.txt", "text\n");
        EXPECT_EQ(testing_support::readFile(dir.file("a.txt")), "text\n");
        const std::string nested = dir.make("b/c");
        EXPECT_TRUE(std::filesystem::is_directory(nested));
        dir.write("b/c/d.txt", "deep");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(testing_support::readFile(path + "/a.txt"), "");
}

// The test process keeps its temporary files in a root folder of its own, removed at its end.
TEST(TempDir, TheProcessTemporaryFolderIsItsOwnRoot) {
    const char* root = std::getenv("KESTRO_TEST_TMPDIR");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::filesystem::temp_directory_path().string().rfind(root, 0), 0u);
    const testing_support::TempDir dir;
    EXPECT_EQ(dir.path().rfind(root, 0), 0u);
}

void previousExit(int) {}

TEST(FatalExitRecorder, RecordsTheCodeAndPutsBackThePreviousExit) {
    const core::Log::FatalExit original = core::Log::setFatalExit(&previousExit);
    {
        testing_support::FatalExitRecorder recorder;
        EXPECT_EQ(recorder.exitCode(), -1);
        core::Log::FatalExit recording = core::Log::setFatalExit(&previousExit);
        core::Log::setFatalExit(recording);
        recording(7);
        EXPECT_EQ(recorder.exitCode(), 7);
    }
    EXPECT_EQ(core::Log::setFatalExit(original), &previousExit);
}

}  // namespace
