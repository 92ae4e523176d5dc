// Tests of core::String positions, substrings, comparison and searching.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/locale.h"
#include "core/string.h"

using core::String;

namespace {

// The positions in these tests are bytes: h is 0, é takes 1 and 2, the two l are 3 and 4, and o is
// 5. Position 2 is therefore the one inside a character.
const std::string kHello = "h\xC3\xA9llo";  // h, two-byte é, l, l, o: 6 bytes

// Base of the suites whose rows can ignore case, so that the rows beyond ASCII run under a known
// UTF-8 locale.
class SearchTest : public ::testing::Test {
protected:
    // gtest calls this once before the first test of each derived suite, not before every row.
    static void SetUpTestSuite() { core::string::setLocale("en_US.UTF-8"); }
};

// A position inside a character moves back and a range end moves forward, so a range never cuts é.
// rangeLength(1, 2) becomes 1 to 3, which is 2 bytes. With (3, 2) the end also moves to 3, and the
// range is empty. Positions beyond either end stop at 0 or 6.
TEST(StringPositions, ClampAndRangeOnHello) {
    const String s(kHello);
    EXPECT_EQ(s.clampPosition(2), 1);
    EXPECT_EQ(s.clampPosition(-1), 5);
    EXPECT_EQ(s.clampPosition(-10), 0);
    EXPECT_EQ(s.clampPosition(99), 6);
    EXPECT_EQ(s.rangeLength(1, 2), 2);  // the end moves forward past é
    EXPECT_EQ(s.rangeLength(0, 0), 6);
    EXPECT_EQ(s.rangeLength(3, 2), 0);
}

// Unlike clampPosition, get does not move back to the start of a character: position 2 gives the
// replacement character U+FFFD, and this is not logged. Negative positions count from the end, so
// -6 is the h.
TEST(StringGet, CodePointsAtBytePositions) {
    const String s(kHello);
    testing_support::LogCapture capture;
    EXPECT_EQ(s.get(0), uint32_t('h'));
    EXPECT_EQ(s.get(1), 0xE9u);
    EXPECT_EQ(s.get(2), 0xFFFDu);  // a continuation byte
    EXPECT_EQ(s.get(-1), uint32_t('o'));
    EXPECT_EQ(s.get(-6), uint32_t('h'));
    EXPECT_EQ(capture.count(), 0u);
}

// The bounds are -6 to 5 for this text, so 6 and -7 are the nearest positions outside. The message
// repeats the position as it was passed, before any counting from the end. INT32_MIN is included
// because its negation does not fit into an int32_t.
TEST(StringGet, OutOfBoundsLogsAndGivesZero) {
    testing_support::LogCapture capture;
    EXPECT_EQ(String(kHello).get(6), 0u);
    EXPECT_EQ(String(kHello).get(-7), 0u);
    EXPECT_EQ(String().get(0), 0u);
    EXPECT_EQ(String("x").get(INT32_MIN), 0u);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) EXPECT_EQ(line.level, core::Log::WARNING);
    EXPECT_EQ(lines[0].text, "String position 6 is out of bounds");
    EXPECT_EQ(lines[1].text, "String position -7 is out of bounds");
    EXPECT_EQ(lines[2].text, "String position 0 is out of bounds");
    EXPECT_EQ(lines[3].text, "String position -2147483648 is out of bounds");
}

struct SubstringCase {
    const char* name;
    // Holds the call itself, so one table can cover methods with different arguments.
    std::function<String(const String&)> operation;
    std::string text;
    std::string expected;
    // Whether the result must hold the same content as the source, which the rows expect when a
    // non-empty text is selected whole.
    bool shares;
};

class Substrings : public ::testing::TestWithParam<SubstringCase> {};

// An empty result must have null content. The row "left of empty" goes further: it expects no
// sharing there, so a String built from an empty std::string does have content of its own.
TEST_P(Substrings, TakeBytes) {
    const SubstringCase& c = GetParam();
    const String text(c.text);
    const String result = c.operation(text);
    EXPECT_EQ(result.toStdString(), c.expected) << c.name;
    EXPECT_EQ(result.content() == text.content(), c.shares) << c.name;
    if (c.expected.empty()) {
        EXPECT_EQ(result.content(), nullptr) << c.name;
    }
    EXPECT_EQ(result.length(), String(c.expected).length()) << c.name;
}

// left, mid and midBytes count bytes, and the first two rows show that a character cut in half is
// dropped: left(2) keeps only "h". midCodePoints also takes byte positions but widens the range,
// so (1, 2) gives the whole é, and (-3, -1) is 3 to 5, "ll". The rows with uint32_t(-1) guard the
// arithmetic: 1 + 4294967295 wraps to 0 in 32 bits, yet midBytes must still return "bc".
INSTANTIATE_TEST_SUITE_P(
    Table, Substrings,
    ::testing::Values(
        SubstringCase{"left(2) drops half of é", [](const String& s) { return s.left(2); }, kHello, "h", false},
        SubstringCase{"mid(2) drops a stray byte", [](const String& s) { return s.mid(2); }, kHello, "llo", false},
        SubstringCase{"left(0)", [](const String& s) { return s.left(0); }, "abc", "", false},
        SubstringCase{"left(100)", [](const String& s) { return s.left(100); }, "abc", "abc", true},
        SubstringCase{"left(3)", [](const String& s) { return s.left(3); }, "abc", "abc", true},
        SubstringCase{"right(2)", [](const String& s) { return s.right(2); }, "abc", "bc", false},
        SubstringCase{"right(9)", [](const String& s) { return s.right(9); }, "abc", "abc", true},
        SubstringCase{"right(0)", [](const String& s) { return s.right(0); }, "abc", "", false},
        SubstringCase{"chopped(1)", [](const String& s) { return s.chopped(1); }, "abc", "ab", false},
        SubstringCase{"chopped(3)", [](const String& s) { return s.chopped(3); }, "abc", "", false},
        SubstringCase{"chopped(0)", [](const String& s) { return s.chopped(0); }, "abc", "abc", true},
        SubstringCase{"mid(0)", [](const String& s) { return s.mid(0); }, "abc", "abc", true},
        SubstringCase{"mid(-1)", [](const String& s) { return s.mid(uint32_t(-1)); }, "abc", "", false},
        SubstringCase{"midBytes(1, 1000)", [](const String& s) { return s.midBytes(1, 1000); }, "abc", "bc", false},
        SubstringCase{"midBytes(5, 1)", [](const String& s) { return s.midBytes(5, 1); }, "abc", "", false},
        SubstringCase{"midBytes(0, 3)", [](const String& s) { return s.midBytes(0, 3); }, "abc", "abc", true},
        SubstringCase{"midBytes(1, 0)", [](const String& s) { return s.midBytes(1, 0); }, "abc", "", false},
        SubstringCase{"midBytes(1, -1)", [](const String& s) { return s.midBytes(1, uint32_t(-1)); }, "abc", "bc",
                      false},
        SubstringCase{"midCodePoints(1, 2)", [](const String& s) { return s.midCodePoints(1, 2); }, kHello,
                      "\xC3\xA9", false},
        SubstringCase{"midCodePoints(0, 0)", [](const String& s) { return s.midCodePoints(0, 0); }, kHello, kHello,
                      true},
        SubstringCase{"midCodePoints(-3, -1)", [](const String& s) { return s.midCodePoints(-3, -1); }, kHello, "ll",
                      false},
        SubstringCase{"midCodePoints(2, 1)", [](const String& s) { return s.midCodePoints(2, 1); }, kHello, "",
                      false},
        SubstringCase{"left of empty", [](const String& s) { return s.left(5); }, "", "", false}),
    testing_support::NameBy(&SubstringCase::name));

struct CompareCase {
    std::string a;
    std::string b;
    bool caseSensitive;
    // One window for each text, with the same rules as elsewhere: negative positions count from
    // the end, and an end of 0 leaves the window open.
    int32_t pos, end, otherPos, otherEnd;
    int32_t result;
};

// Uses WithParamInterface because SearchTest is already a gtest fixture; TestWithParam would add a
// second ::testing::Test base.
class Compare : public SearchTest, public ::testing::WithParamInterface<CompareCase> {};

// The result is checked as exactly -1, 0 or 1, not just by its sign.
TEST_P(Compare, Ranges) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(String(c.a).compare(String(c.b), c.caseSensitive, c.pos, c.end, c.otherPos, c.otherEnd), c.result);
}

// An empty text sorts before a non-empty one even when the window of the other selects nothing, as
// in the second row. Ignoring case also ignores accents: "résumé" equals "RESUME". With positions
// 1 to 2 and 0 to 1, "abc" and "bcd" both come down to "b" and are equal.
INSTANTIATE_TEST_SUITE_P(
    Table, Compare,
    ::testing::Values(CompareCase{"", "x", true, 0, 0, 0, 0, -1}, CompareCase{"", "x", false, 5, -1, 3, 1, -1},
                      CompareCase{"x", "", true, 0, 0, 0, 0, 1}, CompareCase{"", "", false, 0, 0, 0, 0, 0},
                      CompareCase{"abc", "abd", true, 0, 0, 0, 0, -1}, CompareCase{"ab", "abc", true, 0, 0, 0, 0, -1},
                      CompareCase{"abc", "ab", true, 0, 0, 0, 0, 1}, CompareCase{"abc", "ABC", true, 0, 0, 0, 0, 1},
                      CompareCase{"abc", "ABC", false, 0, 0, 0, 0, 0},
                      CompareCase{"r\xC3\xA9sum\xC3\xA9", "RESUME", false, 0, 0, 0, 0, 0},
                      CompareCase{"R\xC3\xA9sum\xC3\xA9", "resume", false, 0, 0, 0, 0, 0},
                      CompareCase{"a", "b", false, 0, 0, 0, 0, -1},
                      CompareCase{"abc", "bcd", true, 1, 2, 0, 1, 0},
                      // Bytes compare unsigned: é (0xC3...) sorts after z.
                      CompareCase{"\xC3\xA9", "z", true, 0, 0, 0, 0, 1},
                      // Ranges that select nothing of non-empty texts are equal.
                      CompareCase{"abc", "xyz", true, 3, 0, 3, 0, 0}, CompareCase{"abc", "xyz", true, 3, 0, 0, 0, -1}),
    testing_support::NameBy(&CompareCase::a, &CompareCase::b, &CompareCase::pos, &CompareCase::end,
                            &CompareCase::otherPos, &CompareCase::otherEnd,
                            testing_support::Flag(&CompareCase::caseSensitive, "", "ignoring case")));

struct ContainsCase {
    std::string text;
    std::string needle;
    bool caseSensitive;
    bool contains;
    bool startsWith;
};

class ContainsAndStartsWith : public SearchTest, public ::testing::WithParamInterface<ContainsCase> {};

TEST_P(ContainsAndStartsWith, Table) {
    const ContainsCase& c = GetParam();
    EXPECT_EQ(String(c.text).contains(String(c.needle), c.caseSensitive), c.contains);
    EXPECT_EQ(String(c.text).startsWith(String(c.needle), c.caseSensitive), c.startsWith);
}

// Without case the texts are compared in folded form: ß becomes ss and the ligature ﬁ becomes fi,
// so a needle longer than the text in characters can still match. An empty needle is contained in
// every text, the empty one included, whereas indexOf reports -1 for it.
INSTANTIATE_TEST_SUITE_P(Table, ContainsAndStartsWith,
                         ::testing::Values(ContainsCase{"", "", true, true, true},
                                           ContainsCase{"", "", false, true, true},
                                           ContainsCase{"", "x", true, false, false},
                                           ContainsCase{"", "x", false, false, false},
                                           ContainsCase{"hello", "LL", true, false, false},
                                           ContainsCase{"hello", "LL", false, true, false},
                                           ContainsCase{"hello", "He", true, false, false},
                                           ContainsCase{"hello", "He", false, true, true},
                                           ContainsCase{"stra\xC3\x9F" "e", "STRASSE", false, true, true},
                                           ContainsCase{"stra\xC3\x9F" "e", "STRASSE", true, false, false},
                                           ContainsCase{"\xEF\xAC\x81" "le", "FILE", false, true, true},
                                           ContainsCase{"abc", "abcd", true, false, false}),
                         testing_support::NameBy(
                             &ContainsCase::text, &ContainsCase::needle,
                             testing_support::Flag(&ContainsCase::caseSensitive, "", "ignoring case")));

// Looks at one byte and not at a character, so '\xC3' matches the first half of é. An empty text
// starts with nothing, not even '\0', so its terminator must not be taken for content.
TEST(StringStartsWithChar, FirstByte) {
    EXPECT_FALSE(String().startsWith('a'));
    EXPECT_FALSE(String("").startsWith('\0'));
    EXPECT_TRUE(String("abc").startsWith('a'));
    EXPECT_FALSE(String("abc").startsWith('b'));
    EXPECT_TRUE(String("\xC3\xA9").startsWith('\xC3'));
}

struct CodePointCase {
    std::string text;
    uint32_t codePoint;
    // The window for both directions. For lastIndexOf too, from is the lower bound and not the
    // place where a backward search begins.
    int32_t from, to;
    int32_t first;
    int32_t last;
};

class CodePointSearch : public ::testing::TestWithParam<CodePointCase> {};

TEST_P(CodePointSearch, FirstAndLast) {
    const CodePointCase& c = GetParam();
    EXPECT_EQ(String(c.text).indexOf(c.codePoint, c.from, c.to), c.first);
    EXPECT_EQ(String(c.text).lastIndexOf(c.codePoint, c.from, c.to), c.last);
}

// The x of "c:/x" lies at 3, so a window ending at 3 does not include it. In "éxé" the end 4 falls
// inside the second é and moves to 5, which brings that é into the window. 0xD800 is a surrogate
// and 0x110000 lies past the last code point, so neither can occur in UTF-8 text and both give -1.
INSTANTIATE_TEST_SUITE_P(
    Table, CodePointSearch,
    ::testing::Values(CodePointCase{"c:/x", ':', 0, 0, 1, 1}, CodePointCase{"c:/x", 'x', 0, 3, -1, -1},
                      CodePointCase{"abab", 'a', 2, 0, 2, 2}, CodePointCase{"a.b.c", '.', 0, 0, 1, 3},
                      CodePointCase{"a.b.c", '.', 0, 3, 1, 1}, CodePointCase{"a.bc", '.', 2, 0, -1, -1},
                      CodePointCase{kHello, 0xE9, 0, 0, 1, 1}, CodePointCase{kHello, 0xD800, 0, 0, -1, -1},
                      CodePointCase{kHello, 0x110000, 0, 0, -1, -1},
                      CodePointCase{"\xC3\xA9x\xC3\xA9", 0xE9, 0, 0, 0, 3},
                      // A start inside é moves back to its first byte; an end inside it moves on.
                      CodePointCase{"\xC3\xA9x\xC3\xA9", 0xE9, 1, 4, 0, 3},
                      CodePointCase{"\xC3\xA9x\xC3\xA9", 0xE9, 2, -1, 3, 3},
                      CodePointCase{"a\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x80", 0x1F600, 0, 0, 1, 6},
                      CodePointCase{"", 'a', 0, 0, -1, -1}, CodePointCase{"abc", 'a', -1, 0, -1, -1}),
    testing_support::NameBy(&CodePointCase::text, &CodePointCase::codePoint, &CodePointCase::from,
                            &CodePointCase::to));

// The length is passed explicitly because construction from a bare literal would stop at the first
// zero byte. Zero is then a code point like any other.
TEST(StringCodePointSearch, ZeroByteInsideText) {
    const String s("a\0b\0", 4);
    EXPECT_EQ(s.indexOf(0u, 0, 0), 1);
    EXPECT_EQ(s.lastIndexOf(0u, 0, 0), 3);
}

struct IndexOfCase {
    std::string text;
    std::string needle;
    int32_t from, to;
    bool caseSensitive;
    int32_t result;
};

class IndexOf : public SearchTest, public ::testing::WithParamInterface<IndexOfCase> {};

// The result is the byte position in the original text even when the comparison runs on folded
// text, or -1 when nothing matches.
TEST_P(IndexOf, Table) {
    const IndexOfCase& c = GetParam();
    EXPECT_EQ(String(c.text).indexOf(String(c.needle), c.from, c.to, c.caseSensitive), c.result);
}

// İ is 2 bytes but folds to 3, so the x after it is at 3 in folded text and must be reported as 2.
// The Kelvin signs start at 0 and 3 and the K at 6: for "kk" the start 1 moves back to 0 and the
// end 5 moves on to 6, so both signs fit and the result is 0. In "ẞab" the b is at 4, so an end of
// 4 leaves it out and 5 takes it in.
INSTANTIATE_TEST_SUITE_P(
    Table, IndexOf,
    ::testing::Values(
        IndexOfCase{"hello", "", 0, 0, true, -1}, IndexOfCase{"", "", 0, 0, false, -1},
        IndexOfCase{"hello", "l", 0, 0, true, 2}, IndexOfCase{"hello", "l", 3, 0, true, 3},
        IndexOfCase{"hello", "lo", 0, 4, true, -1},  // must lie wholly inside the range
        IndexOfCase{"hello", "lo", 0, 5, true, 3}, IndexOfCase{"hello", "l", 5, 0, true, -1},
        IndexOfCase{"hello", "L", 0, 0, true, -1}, IndexOfCase{"hello", "L", 0, 0, false, 2},
        IndexOfCase{"hello", "LO", -2, 0, false, 3}, IndexOfCase{"hello", "H", 1, 0, false, -1},
        IndexOfCase{"abc", "abc", 0, 0, false, 0}, IndexOfCase{"abc", "ABCD", 0, 0, false, -1},
        // Folds that change byte lengths: positions are those of the text itself, in and out.
        IndexOfCase{"\xC4\xB0x", "X", 0, 0, false, 2},                // İ folds to 3 bytes
        IndexOfCase{"\xC4\xB0\xC4\xB0x", "X", 0, 0, false, 4},
        IndexOfCase{"\xEF\xAC\x81x", "X", 0, 0, false, 3},            // ﬁ folds to 2 bytes
        IndexOfCase{"a\xEF\xAC\x81" "le", "FILE", 0, 0, false, 1},
        // Kelvin signs (3 bytes each) fold to k; a start inside one moves back to its first byte.
        IndexOfCase{"\xE2\x84\xAA\xE2\x84\xAA" "K", "k", 1, 0, false, 0},
        IndexOfCase{"\xE2\x84\xAA\xE2\x84\xAA" "K", "k", 4, 0, false, 3},
        IndexOfCase{"\xE2\x84\xAA\xE2\x84\xAA" "K", "k", 6, 0, false, 6},
        IndexOfCase{"\xE2\x84\xAA\xE2\x84\xAA" "K", "k", 0, 5, false, 0},
        IndexOfCase{"\xE2\x84\xAA\xE2\x84\xAA" "K", "kk", 1, 5, false, 0},
        IndexOfCase{"\xE1\xBA\x9E" "ab", "B", 0, 4, false, -1},       // ẞ folds to ss; b at 4 is outside
        IndexOfCase{"\xE1\xBA\x9E" "ab", "B", 0, 5, false, 4},
        IndexOfCase{"stra\xC3\x9F" "e ABC", "abc", 0, 0, false, 8},
        IndexOfCase{"stra\xC3\x9F" "e", "SS", 0, 0, false, 4},
        IndexOfCase{"\xC4\xB0", "i\xCC\x87", 0, 0, false, 0},
        IndexOfCase{"i\xCC\x87", "\xC4\xB0", 0, 0, false, 0},
        // A match must cover whole characters of the text: no s inside ß, no i inside İ.
        IndexOfCase{"\xC3\x9F", "s", 0, 0, false, -1}, IndexOfCase{"\xC3\x9Fs", "s", 0, 0, false, 2},
        IndexOfCase{"\xC4\xB0", "i", 0, 0, false, -1}),
    testing_support::NameBy(&IndexOfCase::text, &IndexOfCase::needle, &IndexOfCase::from, &IndexOfCase::to,
                            testing_support::Flag(&IndexOfCase::caseSensitive, "", "ignoring case")));

}  // namespace
