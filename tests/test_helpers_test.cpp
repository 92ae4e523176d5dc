// Tests of the shared test helpers of tests/common/: golden files, temporary folders, the
// recorder of fatal exits, the names of table-driven cases, the report of a test that ends its
// process.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/fatal_exit_recorder.h"
#include "common/golden.h"
#include "common/param_name.h"
#include "common/running_test.h"
#include "common/temp_dir.h"
#include "core/log.h"
#include "core/math.h"
#include "core/var.h"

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

// ---- names of table-driven cases ----

bool isTestName(const std::string& name) { return std::regex_match(name, std::regex("[A-Za-z0-9_]+")); }

struct TextNameCase {
    std::string text;
    std::string name;
};

class NameOfText : public ::testing::TestWithParam<TextNameCase> {};

TEST_P(NameOfText, SpellsWhatANameCannotHold) {
    const std::string name = testing_support::nameOfText(GetParam().text);
    EXPECT_EQ(name, GetParam().name);
    EXPECT_TRUE(isTestName(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NameOfText,
    ::testing::Values(TextNameCase{"snake_case42", "snake_case42"}, TextNameCase{"", "empty"},
                      TextNameCase{"a + b * c", "a_plus_b_star_c"}, TextNameCase{"a+b", "a_plus_b"},
                      TextNameCase{"a-b", "a_minus_b"}, TextNameCase{"--help", "minus_minus_help"},
                      TextNameCase{"f(x[1], {})", "f_lparen_x_lbracket_1_rbracket_comma_lbrace_rbrace_rparen"},
                      // Line breaks, tabs and carriage returns are spelled; blanks only at either end.
                      TextNameCase{"if x\ny = 1\nend", "if_x_nl_y_eq_1_nl_end"}, TextNameCase{"a\tb\r", "a_tab_b_cr"},
                      TextNameCase{" x", "space_x"}, TextNameCase{"x  ", "x_space_space"},
                      TextNameCase{"a  b", "a_b"}, TextNameCase{"  ", "space_space"}, TextNameCase{"\n", "nl"},
                      // Other characters by their code point, bytes that are not UTF-8 by their value.
                      TextNameCase{"R\xC3\xA9sum\xC3\xA9", "R_U00E9_sum_U00E9"},
                      TextNameCase{"\xF0\x9F\x98\x80!", "U01F600_bang"}, TextNameCase{"ab\xFF", "ab_xFF"},
                      TextNameCase{"\xC0\x80", "xC0_x80"}, TextNameCase{"\xE2\x82", "xE2_x82"},
                      TextNameCase{"\xED\xA0\x80", "xED_xA0_x80"}, TextNameCase{std::string("\x01\0", 2), "x01_x00"}),
    testing_support::NameBy(&TextNameCase::text));

TEST(NameOfText, EveryPunctuationCharacterHasAWordOfItsOwn) {
    std::set<std::string> names;
    int punctuation = 0;
    for (char c = '!'; c <= '~'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') continue;
        ++punctuation;
        const std::string name = testing_support::nameOfText(std::string("a") + c + "b");
        EXPECT_TRUE(isTestName(name)) << c << ": " << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(punctuation));
}

// A long text is cut after a word and ends in a hash of the whole text: texts that differ only
// past the cut keep different names, and the same text always gets the same name.
TEST(NameOfText, LongTextsAreCutAndHashed) {
    const std::string head = "define baseobj Thing property int32 size equals one and more words after it ";
    const std::string first = testing_support::nameOfText(head + "first");
    const std::string second = testing_support::nameOfText(head + "second");
    EXPECT_EQ(first, "define_baseobj_Thing_property_int32_size_equals_one_and_CF8399FF");
    EXPECT_LE(first.size(), testing_support::kMaxNameLength);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(0, first.size() - 8), second.substr(0, second.size() - 8));
    EXPECT_EQ(testing_support::nameOfText(head + "first"), first);
    // One word longer than a name is cut inside the word.
    const std::string word = testing_support::nameOfText(std::string(300, 'x'));
    EXPECT_EQ(word.size(), testing_support::kMaxNameLength);
    EXPECT_EQ(word.substr(0, 55), std::string(55, 'x'));
    EXPECT_TRUE(isTestName(word));
}

TEST(JsonWords, DropsThePunctuationButKeepsEmptyContainers) {
    EXPECT_EQ(testing_support::jsonWords(R"({"query":"Win","filter":32})"), "query   Win   filter  32");
    EXPECT_EQ(testing_support::nameOfText(testing_support::jsonWords(R"({"id":{},"list":[ ]})")),
              "id_lbrace_rbrace_list_lbracket_rbracket");
    EXPECT_EQ(testing_support::jsonWords("[]"), "[]");
    EXPECT_EQ(testing_support::jsonWords(R"(["a"])"), "a");
    EXPECT_EQ(testing_support::jsonWords(" "), "");
}

struct Row {
    std::string text;
    int count;
    bool flag;
    const char* note;
};

template <typename Generator, typename Param>
std::string nameOf(const Generator& generator, const Param& param, size_t index = 0) {
    return generator(::testing::TestParamInfo<Param>(param, index));
}

TEST(NameBy, JoinsThePartsNames) {
    const Row row{"a b", -3, true, nullptr};
    EXPECT_EQ(nameOf(testing_support::NameBy(&Row::text, &Row::count), row), "a_b_minus_3");
    // An empty part keeps its place; a part of an OptionalPart without text is left out.
    EXPECT_EQ(nameOf(testing_support::NameBy(&Row::note, [](const Row&) { return ""; }, &Row::flag), row),
              "null_empty_true");
    EXPECT_EQ(nameOf(testing_support::NameBy(&Row::text, testing_support::Flag(&Row::flag, "", "unset")), row), "a_b");
    EXPECT_EQ(nameOf(testing_support::NameBy(&Row::text, testing_support::Flag(&Row::flag, "set")), row), "a_b_set");
    EXPECT_EQ(nameOf(testing_support::NameBy(testing_support::Flag(&Row::flag, "")), row), "empty");
    // A part cut to length keeps its hash; the joined name is cut again when too long.
    const Row longRow{std::string(100, 'y'), 1, false, "n"};
    const std::string name = nameOf(testing_support::NameBy(&Row::text, &Row::note), longRow);
    EXPECT_LE(name.size(), testing_support::kMaxNameLength);
    EXPECT_TRUE(isTestName(name)) << name;
}

TEST(NameBy, WithoutPartsNamesTheParameter) {
    EXPECT_EQ(nameOf(testing_support::NameBy(), std::string("x.y")), "x_dot_y");
    EXPECT_EQ(nameOf(testing_support::NameBy(), static_cast<const char*>("c:/")), "c_colon_slash");
    EXPECT_EQ(nameOf(testing_support::NameBy(), -12), "minus_12");
    EXPECT_EQ(nameOf(testing_support::NameBy(), false), "false");
    EXPECT_EQ(nameOf(testing_support::NameBy(), std::pair<const char*, int>{"a", 2}), "a_2");
    EXPECT_EQ(nameOf(testing_support::NameBy(), std::vector<std::string>{"a", "b"}), "a_b");
    // Floating-point values as the shortest text that reads back as the same value.
    EXPECT_EQ(nameOf(testing_support::NameBy(), 0.1), "0_dot_1");
    EXPECT_EQ(nameOf(testing_support::NameBy(), 1.0f + std::ldexp(1.0f, -20)), "1_dot_000001");
    EXPECT_EQ(nameOf(testing_support::NameBy(), 1e300), "1e_plus_300");
}

TEST(NameBy, NamesVariantValuesByTypeAndValue) {
    const testing_support::NameBy byValue{};
    EXPECT_EQ(nameOf(byValue, core::Var()), "null");
    EXPECT_EQ(nameOf(byValue, core::Var(int32_t(-5))), "int32_minus_5");
    EXPECT_EQ(nameOf(byValue, core::Var("a b")), "string_a_b");
    EXPECT_EQ(nameOf(byValue, core::Var(core::String())), "string_empty");
    EXPECT_EQ(nameOf(byValue, core::Var(core::Vec2(1, 2))), "vec2_1_2");
    EXPECT_EQ(nameOf(byValue, core::Var(core::List())), "list_lbracket_rbracket");
    // Reals in full: values that differ in the last bits keep different names.
    EXPECT_EQ(nameOf(byValue, core::Var(1.0 + std::ldexp(1.0, -50))), "real64_1_dot_0000000000000009");
    EXPECT_EQ(nameOf(byValue, core::Var(0.1f)), "real32_0_dot_1");
}

TEST(RepeatsNumbered, NumbersRepeatedNamesInTableOrderForEachInstantiation) {
    const testing_support::RepeatsNumbered numbered{testing_support::NameBy{}};
    const std::vector<std::string> table = {"x", "x", "y", "x"};
    std::vector<std::string> names;
    for (size_t i = 0; i < table.size(); ++i) names.push_back(nameOf(numbered, table[i], i));
    EXPECT_EQ(names, (std::vector<std::string>{"x", "x_2", "y", "x_3"}));
    // GoogleTest names every instantiation from index 0 again: the count starts over.
    EXPECT_EQ(nameOf(numbered, std::string("x"), 0), "x");
    EXPECT_EQ(nameOf(numbered, std::string("x"), 1), "x_2");
}

TEST(TypeName, IsTheTypesOwnNameWithoutNamespacesOrArguments) {
    EXPECT_EQ(testing_support::TypeName::GetName<std::vector<int>>(0), "vector");
    EXPECT_EQ(testing_support::TypeName::GetName<testing_support::OptionalPart>(0), "OptionalPart");
    EXPECT_EQ(testing_support::TypeName::GetName<int>(0), "int");
}

// The names GoogleTest registered for a table named by NameBy: what a run and a listing show.
class NamedRows : public ::testing::TestWithParam<Row> {};

TEST_P(NamedRows, Registered) { EXPECT_FALSE(GetParam().text.empty()); }

INSTANTIATE_TEST_SUITE_P(Table, NamedRows,
                         ::testing::Values(Row{"x = 1", 1, false, nullptr}, Row{"x = 1", 2, false, nullptr},
                                           Row{"\xC3\xA9", 1, true, nullptr}),
                         testing_support::NameBy(&Row::text, &Row::count,
                                                 testing_support::Flag(&Row::flag, "flagged")));

TEST(NamedRows, GoogleTestRegistersTheGeneratedNames) {
    std::vector<std::string> names;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        if (std::string(suite.name()) != "Table/NamedRows") continue;
        for (int j = 0; j < suite.total_test_count(); ++j) names.push_back(suite.GetTestInfo(j)->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Registered/x_eq_1_1", "Registered/x_eq_1_2",
                                               "Registered/U00E9_1_flagged"}));
}

// ---- a test that ends its process ----

// In a death test's child, which runs without the reporter: the reporter installed and told that
// this test runs, as the test entry point does for every test. What it reports outlives it.
void reportThisTest() {
    const std::unique_ptr<::testing::TestEventListener> reporter(testing_support::newRunningTestReporter());
    reporter->OnTestStart(*::testing::UnitTest::GetInstance()->current_test_info());
}

TEST(RunningTestReporterDeathTest, NamesTheTestThatAborts) {
    EXPECT_DEATH(
        {
            reportThisTest();
            std::abort();
        },
        "\\[  ENDED   \\] RunningTestReporterDeathTest\\.NamesTheTestThatAborts ended the process \\(signal 6\\)");
}

TEST(RunningTestReporterDeathTest, NamesTheTestThatExitsAndKeepsTheExitCode) {
    EXPECT_EXIT(
        {
            reportThisTest();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3),
        "\\[  ENDED   \\] RunningTestReporterDeathTest\\.NamesTheTestThatExitsAndKeepsTheExitCode ended the "
        "process \\(exit\\)");
}

// exit(0) inside a test would pass the process with the tests after it never run.
TEST(RunningTestReporterDeathTest, ExitWithZeroInsideATestFails) {
    EXPECT_EXIT(
        {
            reportThisTest();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "ExitWithZeroInsideATestFails ended the process \\(exit 0, made 1\\)");
}

// Between tests nothing is reported: the process's own end is not a test's.
TEST(RunningTestReporterDeathTest, IsSilentOnceTheTestHasEnded) {
    EXPECT_EXIT(
        {
            const std::unique_ptr<::testing::TestEventListener> reporter(testing_support::newRunningTestReporter());
            const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
            reporter->OnTestStart(info);
            reporter->OnTestEnd(info);
            std::fputs("after the test\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^after the test\n$");
}

}  // namespace
