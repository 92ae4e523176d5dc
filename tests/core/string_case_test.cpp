// Tests of the process locale and the case services: lower-casing, case folding with the way
// back to unfolded positions, primary-strength collation and byte-wise lower-casing.
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <boost/locale/conversion.hpp>
#include <cstdlib>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/locale.h"
#include "core/string.h"

using core::String;

namespace {

constexpr const char* kProcessLocale = "en_US.UTF-8";

// Every test starts and ends with the locale that main installs.
class CaseTest : public ::testing::Test {
protected:
    void SetUp() override { core::string::setLocale(kProcessLocale); }
    void TearDown() override { core::string::setLocale(kProcessLocale); }
};

struct LocaleNameCase {
    std::string name;
    std::string stored;
    // The warning when no UTF-8 locale can be generated for the stored name (empty: none).
    std::string warning;
};

class SetLocaleNames : public CaseTest, public ::testing::WithParamInterface<LocaleNameCase> {};

TEST_P(SetLocaleNames, StoresFullNameAndKeepsCaseServicesWorking) {
    const LocaleNameCase& c = GetParam();
    testing_support::LogCapture capture;
    const std::string& stored = core::string::setLocale(c.name);
    EXPECT_EQ(stored, c.stored);
    const auto lines = capture.lines();
    if (c.warning.empty()) {
        EXPECT_TRUE(lines.empty());
    } else {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, core::Log::WARNING);
        EXPECT_EQ(lines[0].text.rfind(c.warning, 0), 0u) << lines[0].text;
        EXPECT_NE(lines[0].text.find("; using C.UTF-8 instead"), std::string::npos) << lines[0].text;
    }
    // Whatever the name, the global locale carries the UTF-8 case services afterwards.
    EXPECT_TRUE(std::has_facet<boost::locale::converter<char>>(std::locale()));
    EXPECT_EQ(String("\xC3\x80" "BC").toLower().toStdString(), "\xC3\xA0" "bc");
    EXPECT_EQ(String("R\xC3\xA9sum\xC3\xA9").compare(String("resume"), false), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetLocaleNames,
    ::testing::Values(LocaleNameCase{"en_US", "en_US.UTF-8", ""},
                      LocaleNameCase{"en_US.UTF-8", "en_US.UTF-8", ""},
                      LocaleNameCase{"de_DE", "de_DE.UTF-8", ""},
                      // The test is for the exact bytes ".UTF-8", anywhere in the name; such
                      // names hold no encoding the generator knows, so C.UTF-8 stands in.
                      LocaleNameCase{"en_US.utf8", "en_US.utf8.UTF-8", "Cannot set locale en_US.utf8.UTF-8: "},
                      LocaleNameCase{"de_DE.UTF-8.x", "de_DE.UTF-8.x", "Cannot set locale de_DE.UTF-8.x: "},
                      // A real encoding, but not UTF-8: the texts are UTF-8, so C.UTF-8 stands in.
                      LocaleNameCase{"en_US.ISO-8859-1@.UTF-8", "en_US.ISO-8859-1@.UTF-8",
                                     "Cannot set locale en_US.ISO-8859-1@.UTF-8: not a UTF-8 locale"}),
    testing_support::NameBy(&LocaleNameCase::name));

TEST_F(CaseTest, SetLocaleSetsIcuDefaultLocale) {
    core::string::setLocale("de_DE");
    EXPECT_STREQ(icu::Locale::getDefault().getLanguage(), "de");
    EXPECT_STREQ(icu::Locale::getDefault().getCountry(), "DE");
    core::string::setLocale("fr_CA.UTF-8");
    EXPECT_STREQ(icu::Locale::getDefault().getLanguage(), "fr");
    EXPECT_STREQ(icu::Locale::getDefault().getCountry(), "CA");
}

// A name ICU cannot hold (here: a language of twelve or more letters) once crashed the locale
// generator; now C.UTF-8 stands in and ICU keeps its default locale.
class UnholdableLocaleName : public CaseTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnholdableLocaleName, IsReportedAndLeavesIcuDefault) {
    const std::string fullName = GetParam() + ".UTF-8";
    testing_support::LogCapture capture;
    EXPECT_EQ(core::string::setLocale(GetParam()), fullName);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, core::Log::WARNING);
    EXPECT_EQ(lines[0].text,
              "Cannot set locale " + fullName + ": ICU cannot hold the name; using C.UTF-8 instead");
    EXPECT_EQ(lines[1].level, core::Log::WARNING);
    EXPECT_EQ(lines[1].text, "Cannot set ICU locale: U_ILLEGAL_ARGUMENT_ERROR");
    EXPECT_STREQ(icu::Locale::getDefault().getLanguage(), "en");
    EXPECT_EQ(String("\xC3\x80" "BC").toLower().toStdString(), "\xC3\xA0" "bc");
}

INSTANTIATE_TEST_SUITE_P(Table, UnholdableLocaleName,
                         ::testing::Values(std::string(12, 'x'), std::string(300, 'x')),
                         testing_support::NameBy());

// Runs in a process of its own in which setLocale has never run.
TEST(CaseServicesBeforeSetLocale, UseBuiltInLocaleAndLeaveGlobalLocaleAlone) {
    EXPECT_EXIT(
        {
            const bool untouched = !std::has_facet<boost::locale::converter<char>>(std::locale());
            const bool lower = String("\xC3\x80" "BC").toLower().toStdString() == "\xC3\xA0" "bc";
            const bool folded = String("stra\xC3\x9F" "e").contains(String("STRASSE"), false);
            const bool collated = String("R\xC3\xA9sum\xC3\xA9").compare(String("resume"), false) == 0;
            const bool split = String("e\xCC\x81" "x").splitCharacters().size() == 2;
            const bool stillUntouched = !std::has_facet<boost::locale::converter<char>>(std::locale());
            std::exit(untouched && lower && folded && collated && split && stillUntouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Runs in a process of its own, as main does: the locale installed on the one thread, then the
// first numbers formatted under it on several threads at once (the positions of the first parse
// errors of parallel parse tasks). Under ThreadSanitizer a report ends the child with its own
// exit code.
TEST(ProcessLocale, FirstNumbersFormattedOnThreadsAtOnce) {
    EXPECT_EXIT(
        {
            core::string::setLocale(kProcessLocale);
            constexpr int kThreads = 4;
            std::latch together(kThreads);
            std::vector<std::string> texts(kThreads);
            std::vector<std::thread> threads;
            for (int at = 0; at < kThreads; ++at) {
                threads.emplace_back([&together, &texts, at] {
                    together.arrive_and_wait();
                    std::ostringstream position;
                    position << "dir/e.k:" << at + 1 << ":" << 1234567;
                    texts[at] = position.str();
                });
            }
            bool right = true;
            for (int at = 0; at < kThreads; ++at) {
                threads[at].join();
                right = right && texts[at] == "dir/e.k:" + std::to_string(at + 1) + ":1234567";
            }
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

struct LowerCase {
    std::string text;
    std::string lowered;
};

class ToLower : public CaseTest, public ::testing::WithParamInterface<LowerCase> {};

TEST_P(ToLower, FullUnicodeMapping) {
    const LowerCase& c = GetParam();
    const String lowered = String(c.text).toLower();
    EXPECT_EQ(lowered.toStdString(), c.lowered);
    EXPECT_EQ(lowered.length(), String(c.lowered).length());
}

INSTANTIATE_TEST_SUITE_P(Table, ToLower,
                         ::testing::Values(LowerCase{"\xC3\x80" "BC", "\xC3\xA0" "bc"},  // ÀBC
                                           LowerCase{"\xC4\xB0", "i\xCC\x87"},           // İ: longer result
                                           LowerCase{"Stra\xC3\x9F" "E", "stra\xC3\x9F" "e"},  // ß stays
                                           // ΣΑΣ: the last sigma takes its final form
                                           LowerCase{"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82"},
                                           LowerCase{"MiXeD 123", "mixed 123"}),
                         testing_support::NameBy(&LowerCase::text));

TEST_F(CaseTest, ToLowerOfEmptyHasNoContent) {
    EXPECT_EQ(String().toLower().content(), nullptr);
    EXPECT_EQ(String("").toLower().content(), nullptr);
}

TEST_F(CaseTest, ToLowerFollowsProcessLocale) {
    core::string::setLocale("tr_TR");
    EXPECT_EQ(String("I\xC4\xB0").toLower().toStdString(), "\xC4\xB1i");  // dotless ı, then i
}

TEST_F(CaseTest, FoldCaseFoldsBothSidesAlike) {
    EXPECT_EQ(core::string::foldCase("STRASSE"), "strasse");
    EXPECT_EQ(core::string::foldCase("stra\xC3\x9F" "e"), "strasse");
    EXPECT_EQ(core::string::foldCase("\xEF\xAC\x81"), "fi");  // ligature ﬁ
    EXPECT_EQ(core::string::foldCase(""), "");
}

struct CollateCase {
    std::string a;
    std::string b;
    int32_t result;
};

class CollatePrimary : public CaseTest, public ::testing::WithParamInterface<CollateCase> {};

TEST_P(CollatePrimary, IgnoresCaseAndAccents) {
    const CollateCase& c = GetParam();
    EXPECT_EQ(core::string::collatePrimary(c.a, c.b), c.result);
    EXPECT_EQ(core::string::collatePrimary(c.b, c.a), -c.result);
}

INSTANTIATE_TEST_SUITE_P(Table, CollatePrimary,
                         ::testing::Values(CollateCase{"R\xC3\xA9sum\xC3\xA9", "resume", 0},
                                           CollateCase{"a", "b", -1}, CollateCase{"ABC", "abc", 0},
                                           CollateCase{"", "a", -1}, CollateCase{"", "", 0},
                                           CollateCase{"abc", "abd", -1}),
                         testing_support::NameBy(&CollateCase::a, &CollateCase::b));

TEST_F(CaseTest, LowerBytesChangesAsciiLettersOnly) {
    EXPECT_EQ(core::string::lowerBytes("OFF"), "off");
    EXPECT_EQ(core::string::lowerBytes("\xC3\x89"), "\xC3\x89");  // É: both bytes unchanged
    EXPECT_EQ(core::string::lowerBytes("No \xC3\x89T\xC3\x89"), "no \xC3\x89t\xC3\x89");
    EXPECT_EQ(core::string::lowerBytes(""), "");
}

struct OffsetCase {
    std::string text;
    std::string folded;
    // The unfolded offset of every folded offset from 0 to the folded size (-1: none).
    std::vector<int64_t> offsets;
};

class FoldedOffsets : public CaseTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(FoldedOffsets, LeadBackToUnfoldedText) {
    const OffsetCase& c = GetParam();
    const core::string::FoldedText folded(c.text);
    EXPECT_EQ(folded.text(), c.folded);
    ASSERT_EQ(c.offsets.size(), c.folded.size() + 1);
    for (size_t i = 0; i < c.offsets.size(); ++i) EXPECT_EQ(folded.originalOffset(i), c.offsets[i]) << "at " << i;
    EXPECT_EQ(folded.originalOffset(c.folded.size() + 1), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FoldedOffsets,
    ::testing::Values(OffsetCase{"", "", {0}},
                      OffsetCase{"AbC", "abc", {0, 1, 2, 3}},
                      // ß (2 bytes) folds to ss (2 bytes), but no offset lies between the two s.
                      OffsetCase{"Stra\xC3\x9F" "e", "strasse", {0, 1, 2, 3, 4, -1, 6, 7}},
                      // İ (2 bytes) folds to i + U+0307 (3 bytes): later offsets shift back by one.
                      OffsetCase{"\xC4\xB0x", "i\xCC\x87x", {0, -1, -1, 2, 3}},
                      // ﬁ (3 bytes) folds to fi (2 bytes): later offsets shift forward by one.
                      OffsetCase{"a\xEF\xAC\x81" "B", "afib", {0, 1, -1, 4, 5}},
                      // The Kelvin sign (3 bytes) folds to k.
                      OffsetCase{"\xE2\x84\xAA\xE2\x84\xAA", "kk", {0, 3, 6}}),
    testing_support::NameBy(&OffsetCase::text));

TEST_F(CaseTest, FoldedTextIsTheFoldOfFoldCase) {
    for (const std::string text :
         {"STRASSE", "stra\xC3\x9F" "e", "\xC4\xB0stanbul", "\xEF\xAC\x81" "le", "\xE1\xBA\x9E", "\xCE\xA3\xCE\xA3",
          "\xE2\x84\xAA" "elvin", "\xC7\xB0", "\xD5\x87", "\xF0\x90\x90\x80", "plain ascii", "\xE1\xBE\x88"}) {
        EXPECT_EQ(core::string::FoldedText(text).text(), core::string::foldCase(text)) << text;
    }
}

TEST_F(CaseTest, FoldedFindCoversWholeCodePoints) {
    const core::string::FoldedText folded("x\xC3\x9F" "ss\xC3\x9F");  // xßssß, folded xssssss
    size_t from = 0, begin = 0, end = 0;
    // "s" lies inside the folds of both ß; only the two plain s are whole code points.
    ASSERT_TRUE(folded.find("s", from, begin, end));
    EXPECT_EQ(begin, 3u);
    EXPECT_EQ(end, 4u);
    ASSERT_TRUE(folded.find("s", from, begin, end));
    EXPECT_EQ(begin, 4u);
    EXPECT_EQ(end, 5u);
    EXPECT_FALSE(folded.find("s", from, begin, end));
    from = 0;
    ASSERT_TRUE(folded.find("ssss", from, begin, end));  // ß and s s: starts at ß
    EXPECT_EQ(begin, 1u);
    EXPECT_EQ(end, 5u);
    from = 0;
    EXPECT_FALSE(folded.find("", from, begin, end));
}

}  // namespace
