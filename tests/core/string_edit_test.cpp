// Tests of core::String in-place edits, repetition, trimming, truth values and the split into
// user-perceived characters.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/locale.h"
#include "core/string.h"

using core::String;

namespace {

// Six bytes but five code points: h is byte 0, é is bytes 1 and 2, and l, l, o are bytes 3 to 5.
// Rows that use it show whether an argument counts bytes or code points. A hex escape takes every
// hex digit that follows it, so other literals in this file are split where the next letter could
// be a digit, as in "\x80" "b".
const std::string kHello = "h\xC3\xA9llo";  // h, two-byte é, l, l, o

// Base for the tests whose results may depend on the locale: replacing without regard to case,
// truth values and character splitting. SetUpTestSuite runs once per suite, before its first test,
// so each suite built on this fixture sets the locale itself.
class EditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { core::string::setLocale("en_US.UTF-8"); }
};

// Well-formed UTF-8 by the construction check: building a String from it changes nothing.
bool wellFormed(const String& s) { return String(s.toStdString()).toStdString() == s.toStdString(); }

struct RemoveCase {
    std::string text;
    // Byte offset. A negative value counts from the end, so -1 in "abcd" is byte 3, and one that
    // reaches before the start is taken as 0. An offset past the end removes nothing.
    int32_t pos;
    // Byte count, cut off at the end of the text, so 0xFFFFFFFF means everything from pos on.
    uint32_t len;
    std::string expected;
};

class RemoveInplace : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveInplace, RemovesBytesKeepingWholeCodePoints) {
    const RemoveCase& c = GetParam();
    const String original(c.text);
    // The copy is made before the edit so that both Strings start from the same content. The
    // checks on original below then show whether the edit wrote into shared memory.
    String s = original;
    // The method returns the String it was called on, not a copy, so calls can be chained.
    EXPECT_EQ(&s.removeInplace(c.pos, c.len), &s);
    EXPECT_EQ(s.toStdString(), c.expected);
    EXPECT_TRUE(wellFormed(s));
    EXPECT_EQ(s.length(), String(c.expected).length());  // recounted after the change
    EXPECT_EQ(original.toStdString(), c.text);            // the shared content is untouched
    // This holds for the rows that remove nothing as well, such as position 9 in "abcd": the edit
    // leaves s with content of its own in every row.
    EXPECT_NE(s.content(), original.content());
}

// In the row "abcd", -1, 5 the start becomes 4 - 1 = 3 and only one byte is left to take, which
// gives "abc". The emoji fills bytes 1 to 4; a removal of two bytes from 1 would end at 3, inside
// it, so the end moves on to 5 and "ab" remains. With length 0 at byte 2 nothing goes, although
// the start lies inside the emoji.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoveInplace,
    ::testing::Values(RemoveCase{"abcd", 1, 2, "ad"}, RemoveCase{"abcd", -1, 5, "abc"},
                      RemoveCase{"abcd", 0, 0, "abcd"}, RemoveCase{"abcd", 9, 1, "abcd"},
                      RemoveCase{"abcd", 0, 0xFFFFFFFF, ""}, RemoveCase{"abcd", INT32_MIN, 1, "bcd"},
                      RemoveCase{kHello, 2, 1, "hllo"},  // starts at 1, the start of é
                      // A length ending inside a code point takes the whole code point.
                      RemoveCase{kHello, 0, 2, "llo"}, RemoveCase{kHello, 1, 1, "hllo"},
                      RemoveCase{"a\xF0\x9F\x98\x80" "b", 1, 2, "ab"},
                      RemoveCase{"a\xF0\x9F\x98\x80" "b", 2, 0, "a\xF0\x9F\x98\x80" "b"}, RemoveCase{"", 0, 3, ""}),
    testing_support::NameBy(&RemoveCase::text, &RemoveCase::pos, &RemoveCase::len));

TEST(StringRemoveInplace, LeavesCountUnsetEvenWhenNothingIsRemoved) {
    String s("abc");
    // Calling length() stores the count in the content. Without this call the count would still be
    // unset and the check after the removal would prove nothing.
    ASSERT_EQ(s.length(), 3u);
    s.removeInplace(0, 0);
    // The stored count has to be read before the next length() call, which counts again and fills
    // it in.
    EXPECT_EQ(s.content()->count.load(), String::SharedStringContent::kUnsetCount);
    EXPECT_EQ(s.length(), 3u);
}

TEST(StringSurroundInplace, PutsPrefixAndSuffixAround) {
    String s("abc");
    EXPECT_EQ(s.surroundInplace(String("\""), String("\"")).toStdString(), "\"abc\"");
    EXPECT_EQ(s.length(), 5u);
    String t("x");
    // The prefix and the suffix are the String being changed. Both must still read as the old "x"
    // while the result is built; a suffix read after the prefix was written would give more than
    // three letters.
    EXPECT_EQ(t.surroundInplace(t, t).toStdString(), "xxx");  // the String round itself
    String u;
    EXPECT_EQ(u.surroundInplace(String("["), String("]")).toStdString(), "[]");
}

TEST(StringSurroundInplace, EmptyPartsStillGivePrivateContent) {
    const String original("abc");
    // Counting here gives the shared content a known count of 3, so the unset count found in s
    // later can only belong to new content.
    ASSERT_EQ(original.length(), 3u);
    String s = original;
    s.surroundInplace(String(), String());
    EXPECT_EQ(s.toStdString(), "abc");
    ASSERT_NE(s.content(), nullptr);
    EXPECT_NE(s.content(), original.content());
    EXPECT_EQ(s.content()->count.load(), String::SharedStringContent::kUnsetCount);
    String none;
    none.surroundInplace(String(), String());
    // A String without content gets an empty one from the call, even though there was nothing to
    // put around it.
    EXPECT_NE(none.content(), nullptr);
    EXPECT_TRUE(none.isEmpty());
}

struct PadCase {
    std::string text;
    // The size is the wanted length in code points and the sign picks the side: positive pads on
    // the left, negative on the right. A text that is already long enough stays as it is, so
    // nothing is ever cut.
    int32_t width;
    // Repeated as often as needed. An empty fill stands for a space.
    std::string fill;
    std::string expected;
};

class Pad : public ::testing::TestWithParam<PadCase> {};

TEST_P(Pad, ToWidthInCodePoints) {
    const PadCase& c = GetParam();
    String s(c.text);
    EXPECT_EQ(&s.pad(c.width, String(c.fill)), &s);
    EXPECT_EQ(s.toStdString(), c.expected);
    EXPECT_EQ(s.length(), String(c.expected).length());
}

// A fill that does not divide evenly is cut on the side next to the text. "a" to width 4 needs
// three code points of "xyxy": on the left the first three are kept, giving "xyx" + "a", and on
// the right the last three, giving "a" + "yxy". The cut counts code points too, so é is never
// split.
INSTANTIATE_TEST_SUITE_P(
    Table, Pad,
    ::testing::Values(PadCase{"ab", 5, "", "   ab"}, PadCase{"ab", -5, "", "ab   "}, PadCase{"abc", 2, "x", "abc"},
                      PadCase{"abc", 0, "x", "abc"}, PadCase{"abc", -3, "x", "abc"},
                      PadCase{"a", 4, "xy", "xyxa"}, PadCase{"a", -4, "xy", "ayxy"},
                      PadCase{"a", 4, "\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9" "a"},
                      PadCase{"", 3, " ", "   "}, PadCase{"", -2, "ab", "ab"},
                      PadCase{kHello, 7, "-", "--" + kHello},  // counts code points, not bytes
                      PadCase{"a", 3, "\xC3\xA9x", "\xC3\xA9x" "a"}, PadCase{"a", -3, "\xC3\xA9x", "a\xC3\xA9x"}),
    testing_support::NameBy(&PadCase::text, &PadCase::width, &PadCase::fill));

TEST(StringPad, EmptyStringTakesPaddingAsWholeText) {
    // This String has no content at all, unlike the row with "" in the table, which is built from
    // an empty text.
    String s;
    s.pad(3, String(" "));
    EXPECT_EQ(s.toStdString(), "   ");
}

TEST(StringPad, FailedRepetitionAddsNothing) {
    testing_support::LogCapture capture;
    String s("a");
    // The size of INT32_MIN is 2^31, which does not fit in int32_t, so the width cannot simply be
    // negated in that type. Filling 2^31 - 1 code points takes 2^30 copies of "xy", which is the
    // 2147483648 bytes named in the warning.
    s.pad(INT32_MIN, String("xy"));  // 2^31 - 1 code points of "xy": beyond the repetition limit
    // The failed repetition yields an empty text, and pad must then leave the String unchanged
    // rather than cut or clear it.
    EXPECT_EQ(s.toStdString(), "a");
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.texts()[0], "Cannot allocate 2147483648 bytes: Not enough memory");
}

struct RepeatCase {
    std::string text;
    uint32_t n;
    std::string expected;
};

class Repeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(Repeat, Table) {
    const RepeatCase& c = GetParam();
    // The capture has to exist before the call to see what the call logs. Results within the
    // limit, empty ones included, must not warn.
    testing_support::LogCapture capture;
    const String result = String(c.text).repeat(c.n);
    EXPECT_EQ(result.toStdString(), c.expected);
    EXPECT_EQ(result.length(), String(c.expected).length());
    EXPECT_EQ(capture.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, Repeat,
                         ::testing::Values(RepeatCase{"ab", 0, ""}, RepeatCase{"ab", 3, "ababab"},
                                           RepeatCase{"", 3, ""}, RepeatCase{"a", 5, "aaaaa"},
                                           RepeatCase{"\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"}),
                         testing_support::NameBy(&RepeatCase::text, &RepeatCase::n));

// One repetition hands back the same content instead of copying it. Zero repetitions, or any
// repetition of an empty text, give a String whose content is null, even when the source had an
// empty content.
TEST(StringRepetition, SharesForOneAndHasNoContentForNothing) {
    const String ab("ab");
    EXPECT_EQ(ab.repeat(1).content(), ab.content());
    EXPECT_EQ(ab.repeat(0).content(), nullptr);
    EXPECT_EQ(String().repeat(1).content(), nullptr);
    EXPECT_EQ(String("").repeat(4).content(), nullptr);
    const String r = ab.repeat(2);
    // The count is not worked out from the source, and stays unset until length() is called.
    EXPECT_EQ(r.content()->count.load(), String::SharedStringContent::kUnsetCount);
}

struct RepeatLimitCase {
    std::string text;
    uint32_t n;
    // The wording depends on the product. If it fits in 32 bits the warning gives the product, as
    // 536870912 x 2 = 1073741824; if it wraps, the warning gives both factors, since the wrapped
    // number would mislead.
    std::string warning;
};

class RepeatLimit : public ::testing::TestWithParam<RepeatLimitCase> {};

TEST_P(RepeatLimit, WarnsAndGivesEmptyText) {
    const RepeatLimitCase& c = GetParam();
    testing_support::LogCapture capture;
    const String result = String(c.text).repeat(c.n);
    EXPECT_TRUE(result.isEmpty());
    // Failure can be told from repeating zero times by this pointer: here it is set, there it is
    // null.
    EXPECT_NE(result.content(), nullptr);  // an empty text, not the String without content
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::WARNING);
    EXPECT_EQ(lines[0].text, c.warning);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepeatLimit,
    ::testing::Values(RepeatLimitCase{"ab", 536870912, "Cannot allocate 1073741824 bytes: Not enough memory"},
                      // 2^30 x 4 wraps to 0.
                      RepeatLimitCase{"abcd", 0x40000000, "Cannot allocate 1073741824 x 4 bytes: Not enough memory"},
                      // The product wraps modulo 2^32 to 2: caught by the reservation test.
                      RepeatLimitCase{"ab", 2147483649u, "Cannot allocate 2147483649 x 2 bytes: Not enough memory"}),
    testing_support::NameBy(&RepeatLimitCase::text, &RepeatLimitCase::n));

struct ReplaceCase {
    std::string text;
    std::string before;
    std::string after;
    // Byte offsets into the text. A negative pos counts from the end; end is exclusive, and 0
    // means up to the end of the text.
    int32_t pos, end;
    bool caseSensitive;
    std::string expected;
};

// EditTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in Test a second time.
class ReplaceInplace : public EditTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceInplace, Table) {
    const ReplaceCase& c = GetParam();
    const String original(c.text);
    String s = original;
    EXPECT_EQ(&s.replaceInplace(String(c.before), String(c.after), c.pos, c.end, c.caseSensitive), &s);
    EXPECT_EQ(s.toStdString(), c.expected);
    EXPECT_EQ(s.length(), String(c.expected).length());
    EXPECT_EQ(original.toStdString(), c.text);
    // Nothing replaced: nothing copied either.
    if (c.expected == c.text) {
        // Equal texts are used as the sign that nothing matched. A row that replaces a match with
        // the same text would also land here, so the table must not hold one.
        EXPECT_EQ(s.content(), original.content());
    }
}

// Matches do not overlap: in "aaa" the first "aa" is taken at 0, the search goes on at 2, and the
// last a stays, giving "ba". An empty search text matches nothing. In the rows with ẞ and a, ẞ is
// three bytes, so the letters a are at bytes 3 and 7: a start of 4 reaches only the second, and an
// end of 4 only the first.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceInplace,
    ::testing::Values(
        ReplaceCase{"c:\\x\\y", "\\", "/", 0, 0, true, "c:/x/y"}, ReplaceCase{"aaaa", "aa", "b", 0, 0, true, "bb"},
        ReplaceCase{"aaa", "aa", "b", 0, 0, true, "ba"}, ReplaceCase{"abc", "", "x", 0, 0, true, "abc"},
        ReplaceCase{"aXa", "A", "b", 0, 0, false, "bXb"}, ReplaceCase{"aaa", "a", "b", 1, 0, true, "abb"},
        ReplaceCase{"aaa", "a", "b", 0, 2, true, "bba"}, ReplaceCase{"aaa", "a", "b", -1, 0, true, "aab"},
        ReplaceCase{"abc", "x", "y", 0, 0, true, "abc"}, ReplaceCase{"", "a", "b", 0, 0, true, ""},
        ReplaceCase{"abab", "ab", "", 0, 0, true, ""}, ReplaceCase{"ab", "b", "\xC3\xA9\xC3\xA9", 0, 0, true,
                                                                   "a\xC3\xA9\xC3\xA9"},
        ReplaceCase{kHello, "\xC3\xA9", "e", 2, 0, true, "hello"},  // a start inside é moves back to it
        // Folds that change byte lengths: matches are taken in this text's own positions.
        ReplaceCase{"x\xC4\xB0y\xC4\xB0z", "\xC4\xB0", "i", 0, 0, false, "xiyiz"},        // İ: 2 bytes, fold 3
        ReplaceCase{"\xC4\xB0\xC4\xB0\xC4\xB0\xC4\xB0", "\xC4\xB0", "", 0, 0, false, ""},  // once out of range
        ReplaceCase{"\xEF\xAC\x81le \xEF\xAC\x81le", "FI", "f-i", 0, 0, false, "f-ile f-ile"},  // ﬁ: 3 bytes, fold 2
        ReplaceCase{"\xE2\x84\xAA\xE2\x84\xAA\xE2\x84\xAA", "k", "x", 0, 0, false, "xxx"},  // Kelvin: 3 bytes, fold 1
        ReplaceCase{"\xE1\xBA\x9E" "a\xE1\xBA\x9E" "a", "A", "b", 4, 0, false, "\xE1\xBA\x9E" "a\xE1\xBA\x9E" "b"},
        ReplaceCase{"\xE1\xBA\x9E" "a\xE1\xBA\x9E" "a", "A", "b", 0, 4, false, "\xE1\xBA\x9E" "b\xE1\xBA\x9E" "a"},
        ReplaceCase{"stra\xC3\x9F" "e", "SS", "ss", 0, 0, false, "strasse"},
        // Never half of a character: the s inside ß stay.
        ReplaceCase{"stra\xC3\x9F" "e", "s", "z", 0, 0, false, "ztra\xC3\x9F" "e"},
        ReplaceCase{"\xC4\xB0", "i", "x", 0, 0, false, "\xC4\xB0"}),
    testing_support::NameBy(&ReplaceCase::text, &ReplaceCase::before, &ReplaceCase::after, &ReplaceCase::pos,
                            &ReplaceCase::end));

TEST_F(EditTest, ReplaceWithItself) {
    String s("ab");
    // The replacement is the String being changed, so its old text must stay readable until the
    // result is complete: "a" followed by the old "ab" gives "aab".
    s.replaceInplace(String("b"), s, 0, 0, true);
    EXPECT_EQ(s.toStdString(), "aab");
    String t("ab");
    // Here the search text is the String itself, matched as a whole.
    t.replaceInplace(t, String("x"), 0, 0, false);
    EXPECT_EQ(t.toStdString(), "x");
}

struct TrimCase {
    std::string text;
    std::string expected;
};

class Trimmed : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trimmed, DropsWhiteSpaceAtBothEnds) {
    const TrimCase& c = GetParam();
    EXPECT_EQ(String(c.text).trimmed().toStdString(), c.expected);
}

// The set is narrower than Unicode white space. Tab, line feed, vertical tab, form feed, carriage
// return, U+0085, U+2028 and U+2029 are dropped along with the space, while the no-break space
// U+00A0 and the ideographic space U+3000 stay.
INSTANTIATE_TEST_SUITE_P(Table, Trimmed,
                         ::testing::Values(TrimCase{"  \tabc\n", "abc"}, TrimCase{"\xC2\xA0" "abc", "\xC2\xA0" "abc"},
                                           TrimCase{"\xE2\x80\xA8  ", ""}, TrimCase{"a b", "a b"},
                                           TrimCase{"", ""}, TrimCase{"\x0B\x0C\r\xC2\x85x\xE2\x80\xA9", "x"},
                                           TrimCase{"\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80"},
                                           TrimCase{" \xC3\xA9 ", "\xC3\xA9"}),
                         testing_support::NameBy(&TrimCase::text));

TEST(StringTrimmed, SharesWhenNothingIsTrimmedAndHasNoContentWhenAllIs) {
    const String s("abc");
    // With nothing to drop the result shares the source's content; with nothing left over it has
    // none.
    EXPECT_EQ(s.trimmed().content(), s.content());
    EXPECT_EQ(String(" \t ").trimmed().content(), nullptr);
}

struct BoolCase {
    std::string text;
    bool value;
};

class ToBool : public EditTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(ToBool, Table) {
    const BoolCase& c = GetParam();
    EXPECT_EQ(String(c.text).toBool(), c.value) << '"' << c.text << '"';
}

// False needs an empty text, one of the words "false", "off" or "no" in any case, or a number
// equal to zero that runs to the end of the text. So " 0" is false but "0 " is true, and "0b2" is
// true because 2 is no binary digit. Anything else counts as true, even a number too large for 64
// bits.
INSTANTIATE_TEST_SUITE_P(
    Table, ToBool,
    ::testing::Values(BoolCase{"", false}, BoolCase{"false", false}, BoolCase{"FALSE", false},
                      BoolCase{"Off", false}, BoolCase{"no", false}, BoolCase{"0", false}, BoolCase{"00", false},
                      BoolCase{"0x0", false}, BoolCase{"0b0", false}, BoolCase{"0O00", false},
                      BoolCase{"-0", false}, BoolCase{"0.0", false}, BoolCase{"0e5", false}, BoolCase{"-0.0", false},
                      BoolCase{" 0", false}, BoolCase{"-0x0", false}, BoolCase{"0X000", false},
                      BoolCase{"true", true}, BoolCase{"TRUE", true}, BoolCase{"yes", true}, BoolCase{"1", true},
                      BoolCase{"0 ", true}, BoolCase{"0.1", true}, BoolCase{"abc", true}, BoolCase{"nan", true},
                      BoolCase{" ", true}, BoolCase{"0x1", true}, BoolCase{"0b2", true}, BoolCase{"-", true},
                      BoolCase{"99999999999999999999", true}, BoolCase{"N\xC3\x95", true},
                      // A prefix with no digits is no number.
                      BoolCase{"0x", true}, BoolCase{"-0b", true}),
    testing_support::NameBy(&BoolCase::text));

class SplitCharacters : public EditTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(SplitCharacters, UserPerceivedCharacters) {
    // The pieces serve as input and as expectation: joined they form the text, and the split must
    // find the same borders again.
    const std::vector<std::string>& pieces = GetParam();
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    const std::list<String> split = String(text).splitCharacters();
    std::vector<std::string> got;
    for (const String& piece : split) got.push_back(piece.toStdString());
    EXPECT_EQ(got, pieces);
}

// A piece can hold several code points: the flag is two regional indicators of four bytes each,
// and "\r\n" stays together. The row without pieces checks that an empty text gives an empty list,
// not a list with one empty String.
INSTANTIATE_TEST_SUITE_P(Table, SplitCharacters,
                         ::testing::Values(std::vector<std::string>{"a", "b", "c"},
                                           std::vector<std::string>{"e\xCC\x81"},  // e + combining acute
                                           std::vector<std::string>{},
                                           std::vector<std::string>{"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "x"},  // flag
                                           std::vector<std::string>{"\r\n", "\xC3\xA9"}),
                         testing_support::NameBy());

}  // namespace
