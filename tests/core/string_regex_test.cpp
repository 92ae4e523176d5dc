// Tests of the regular-expression operations on core::String and the pattern builders.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/log.h"
#include "core/string.h"

using core::String;
using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
using Parts = std::vector<std::string>;

namespace {

// Copies the parts in their order, empty ones included, into plain byte strings, so that a result
// can be compared with a braced list in a table and gtest can print both sides when they differ.
Parts texts(const std::list<String>& parts) {
    Parts result;
    for (const String& part : parts) result.push_back(part.toStdString());
    return result;
}

// With 0 as the last position to try, rfind can only match at index 0, so the rest of a long log
// line is not scanned. An empty prefix gives true.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// ---------------------------------------------------------------------------------------------
// findRegex

struct FindCase {
    std::string text;
    std::string pattern;
    // Byte position where the window begins. A negative one counts back from the end: -3 on the
    // six bytes of "abcabc" is 3, so the search skips the first a and finds the one at {3, 4}.
    int32_t start;
    // Byte position just past the window. Zero and negative values count back from the end of the
    // text, so 0 leaves the window open to the end, and -3 on "abcabc" stops it at byte 3.
    int32_t end;
    bool caseSensitive;
    // Begin and end bytes, the end exclusive, with the whole match first and one range for each
    // group after it. An empty list means no match, which is not the same as an empty match such
    // as {{3, 3}}.
    Ranges expected;
};

class StringFindRegex : public ::testing::TestWithParam<FindCase> {};

TEST_P(StringFindRegex, GivesMatchAndGroupsAsBytesOfTheWholeText) {
    const FindCase& c = GetParam();
    // A search that finds nothing and a search that fails both give an empty list. Only the log
    // count tells them apart, so the capture has to exist before the call.
    testing_support::LogCapture capture;
    EXPECT_EQ(String(c.text).findRegex(String(c.pattern), c.start, c.end, c.caseSensitive), c.expected);
    EXPECT_EQ(capture.count(), 0u);
}

// In the first row the a at byte 2 matches the class, so the match is {2, 4} and the group holds
// the t at {3, 4}. A start of 10 in "abc" moves to 3: x* can match nothing there and gives {3, 3},
// while a needs a character and gives no match. gtest wants distinct names within a suite, and the
// fields handed to NameBy are the inputs that tell the rows apart.
INSTANTIATE_TEST_SUITE_P(
    Table, StringFindRegex,
    ::testing::Values(
        FindCase{"Whats up doc", "[aeiou](.)", 0, 0, true, {{2, 4}, {3, 4}}},
        FindCase{"\xC3\xA9" "ab", "b", 0, 0, true, {{3, 4}}},
        FindCase{"\xC3\xA9" "ab", "b", 2, 0, true, {{3, 4}}},             // not relative to the window
        FindCase{"\xC3\xA9" "ab", ".", 1, 0, true, {{0, 2}}},             // start moves back to the code point
        FindCase{"\xC3\xA9" "ab", "^.$", 0, 1, true, {{0, 2}}},           // end moves forward to the next one
        FindCase{"ab", "a(x)?", 0, 0, true, {{0, 1}, {2, 2}}},            // group without part: window end
        FindCase{"abab", "a(x)?", 0, 3, true, {{0, 1}, {3, 3}}},
        FindCase{"abc", "x*", 10, 0, true, {{3, 3}}},                     // beyond the end: empty window
        FindCase{"abc", "a", 10, 0, true, {}},
        FindCase{"abcabc", "a", -3, 0, true, {{3, 4}}},
        FindCase{"abcabc", "c$", 0, -3, true, {{2, 3}}},                  // $ at the window end
        FindCase{"abcabc", "b", 4, 2, true, {}},                          // end before start: empty window
        FindCase{"ab", "(?<=a)b", 1, 0, true, {}},                        // lookbehind sees nothing before
        FindCase{"ab", "(?<=a)b", 0, 0, true, {{1, 2}}},
        FindCase{"ab", "\\bb", 1, 0, true, {{1, 2}}},                     // word boundary at the window start
        FindCase{"ab", "\\bb", 0, 0, true, {}},
        FindCase{"ABC", "b", 0, 0, false, {{1, 2}}},
        FindCase{"ABC", "b", 0, 0, true, {}},
        FindCase{"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", 0, 0, false, {{0, 5}}},  // case beyond ASCII
        FindCase{"x\nab", "^a", 0, 0, true, {{2, 3}}},                    // ^ after a line break
        FindCase{"a\nb", "a.b", 0, 0, true, {{0, 3}}},                    // . takes a line break
        FindCase{"", "^$", 0, 0, true, {{0, 0}}}),
    testing_support::NameBy(&FindCase::text, &FindCase::pattern, &FindCase::start, &FindCase::end,
                            testing_support::Flag(&FindCase::caseSensitive, "", "ignoring case")));

// ---------------------------------------------------------------------------------------------
// containsRegex and matchRegex

struct ContainsCase {
    std::string text;
    std::string pattern;
    int32_t start;
    bool caseSensitive;
    bool expected;
};

class StringContainsRegex : public ::testing::TestWithParam<ContainsCase> {};

// The end is fixed at 0, so the window runs from the start position to the end of the text.
TEST_P(StringContainsRegex, SearchesTheWindow) {
    const ContainsCase& c = GetParam();
    EXPECT_EQ(String(c.text).containsRegex(String(c.pattern), c.start, 0, c.caseSensitive), c.expected);
}

// "^b" fails from 0 but holds from 1, because ^ anchors at the start of the window even though an
// a stands before it. A start of 7 in "abc" moves to 3 and leaves an empty window, where "^$"
// matches and "a" does not.
INSTANTIATE_TEST_SUITE_P(Table, StringContainsRegex,
                         ::testing::Values(ContainsCase{"abc", "^b", 0, true, false},
                                           ContainsCase{"abc", "^b", 1, true, true},
                                           ContainsCase{"ABC", "b", 0, false, true},
                                           ContainsCase{"ABC", "b", 0, true, false},
                                           ContainsCase{"abc", "a", 7, true, false},
                                           ContainsCase{"abc", "^$", 7, true, true}),
                         testing_support::NameBy(
                             &ContainsCase::text, &ContainsCase::pattern, &ContainsCase::start,
                             testing_support::Flag(&ContainsCase::caseSensitive, "", "ignoring case")));

struct MatchCase {
    std::string text;
    std::string pattern;
    bool caseSensitive;
    bool expected;
};

class StringMatchRegex : public ::testing::TestWithParam<MatchCase> {};

// The patterns carry no anchors; matchRegex itself demands that the match cover everything. "b"
// occurs in "abc" but leaves a and c uncovered, so the result is false, while "a.c" covers all
// three characters.
TEST_P(StringMatchRegex, WholeTextMustMatch) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(String(c.text).matchRegex(String(c.pattern), c.caseSensitive), c.expected);
}

// In the last row x* matches by taking no characters, so an empty text is a match for any pattern
// that can be empty.
INSTANTIATE_TEST_SUITE_P(Table, StringMatchRegex,
                         ::testing::Values(MatchCase{"abc", "b", true, false}, MatchCase{"abc", "a.c", true, true},
                                           MatchCase{"ABC", "abc", true, false}, MatchCase{"ABC", "abc", false, true},
                                           MatchCase{"\xC3\xA9", ".", true, true},  // one code point, two bytes
                                           MatchCase{"", "x*", true, true}),
                         testing_support::NameBy(
                             &MatchCase::text, &MatchCase::pattern,
                             testing_support::Flag(&MatchCase::caseSensitive, "", "ignoring case")));

// ---------------------------------------------------------------------------------------------
// Replacing

struct ReplaceCase {
    std::string text;
    std::string pattern;
    // A format and not plain text: $1 and $2 insert groups, $&, $0 and ${0} insert the whole
    // match, and $$ gives one dollar sign.
    std::string replacement;
    int32_t start;
    int32_t end;
    // Chooses the method under test: true replaces the first match in the window, false replaces
    // each match in it.
    bool firstOnly;
    std::string expected;
};

class StringReplaceRegex : public ::testing::TestWithParam<ReplaceCase> {};

// Text outside the window stays in the result, so the expected value is always the whole text and
// not just the window.
TEST_P(StringReplaceRegex, ReplacesInTheWindow) {
    const ReplaceCase& c = GetParam();
    String s(c.text);
    // Copied before the replacement, so both objects start from the same content. If the in-place
    // method wrote into that content instead of giving s a new one, the last check would see the
    // changed bytes here.
    const String copy = s;
    // Bound by reference, because the address comparison below proves that the method returns the
    // object itself, ready for chaining. A copy would have an address of its own.
    String& result = c.firstOnly ? s.replaceFirstRegexInplace(String(c.pattern), String(c.replacement), c.start, c.end)
                                 : s.replaceRegexInplace(String(c.pattern), String(c.replacement), c.start, c.end);
    EXPECT_EQ(&result, &s);
    EXPECT_EQ(s.toStdString(), c.expected);
    // The length is compared with that of a String built afresh from the expected text, so a
    // length that was not renewed together with the bytes shows up even when the bytes are right.
    EXPECT_EQ(s.length(), String(c.expected).length());
    EXPECT_EQ(copy.toStdString(), c.text);  // the shared content is not touched
}

// In "ab" the b is replaced by "[", three times the match, "]" and a dollar, which gives
// "a[bbb]$". With "^a" from 1 in "aaa" only the middle a stands at the window start, so the result
// is "axa" and the third a stays. A start of -1 in the four bytes of "éé" is byte 3, inside the
// second é, and moves back to 2, so that whole character is replaced. The last row shows that an
// empty match in an empty text still inserts.
INSTANTIATE_TEST_SUITE_P(
    Table, StringReplaceRegex,
    ::testing::Values(ReplaceCase{"a-b-c", "-", "+", 0, 0, false, "a+b+c"},
                      ReplaceCase{"a-b-c", "-", "+", 0, 0, true, "a+b-c"},
                      ReplaceCase{"a-b-c", "-", "+", 2, 0, false, "a-b+c"},
                      ReplaceCase{"2024-01", "(\\d+)-(\\d+)", "$2/$1", 0, 0, false, "01/2024"},
                      ReplaceCase{"ab", "b", "[$&$0${0}]$$", 0, 0, false, "a[bbb]$"},
                      ReplaceCase{"aaa", "^a", "x", 1, 0, false, "axa"},   // ^ only at the window start
                      ReplaceCase{"aaa", "a$", "x", 0, 2, false, "axa"},   // $ only at the window end
                      ReplaceCase{"\xC3\xA9" "a\xC3\xA9", "a", "\xC3\xBC\xC3\xBC", 0, 0, false,
                                  "\xC3\xA9\xC3\xBC\xC3\xBC\xC3\xA9"},
                      ReplaceCase{"\xC3\xA9\xC3\xA9", ".", "x", -1, 0, true, "\xC3\xA9x"},  // start inside a code point
                      ReplaceCase{"abc", "x", "y", 0, 0, false, "abc"},
                      ReplaceCase{"", "^", "x", 0, 0, false, "x"}),
    testing_support::NameBy(&ReplaceCase::text, &ReplaceCase::pattern, &ReplaceCase::replacement,
                            &ReplaceCase::start, &ReplaceCase::end,
                            testing_support::Flag(&ReplaceCase::firstOnly, "first only")));

// ---------------------------------------------------------------------------------------------
// Splitting on a pattern and on a literal separator

struct SplitCase {
    std::string text;
    // A pattern for splitRegex and plain text for splitLiteral, since both suites below use this
    // struct. "." therefore means different things in the two tables.
    std::string separator;
    // Whether empty parts between, before or after separators are reported. "a," gives "a" and ""
    // when true, and only "a" when false.
    bool keepEmpty;
    bool caseSensitive;
    // True leaves the separators out of the result. False adds the text of each match as a part of
    // its own, between the parts it separates.
    bool skipSeparators;
    Parts expected;
};

class StringSplitRegex : public ::testing::TestWithParam<SplitCase> {};

// The whole list is compared, so the order and number of parts count as well as their text.
TEST_P(StringSplitRegex, SplitsAtEveryMatch) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(texts(String(c.text).splitRegex(String(c.separator), c.keepEmpty, c.caseSensitive, c.skipSeparators)),
              c.expected);
}

// Dropping empty parts does not drop separators: "a,b,,c" loses the empty part between its two
// last commas but reports both commas. An empty pattern leaves the text whole, while "x*", which
// can also match nothing, splits between code points and never inside é. "^a" on "aaa" gives no
// parts, because ^ matches again where the previous match ended, so every a is a separator. For
// "abab" the lookahead is true at 1 and 3, which cuts the text into "a", "ba" and "b".
INSTANTIATE_TEST_SUITE_P(
    Table, StringSplitRegex,
    ::testing::Values(SplitCase{"a,b,,c", ",", false, true, true, {"a", "b", "c"}},
                      SplitCase{"a,b,,c", ",", true, true, true, {"a", "b", "", "c"}},
                      SplitCase{"a,b,,c", ",", false, true, false, {"a", ",", "b", ",", ",", "c"}},
                      SplitCase{"a,", ",", false, true, true, {"a"}},
                      SplitCase{"a,", ",", true, true, true, {"a", ""}},
                      SplitCase{",a", ",", false, true, true, {"a"}},
                      SplitCase{",a", ",", true, true, true, {"", "a"}},
                      SplitCase{"", ",", false, true, true, {}},
                      SplitCase{"", ",", true, true, true, {""}},
                      SplitCase{"a,b", "", false, true, true, {"a,b"}},
                      SplitCase{"ab", "x*", false, true, true, {"a", "b"}},
                      SplitCase{"\xC3\xA9\xC3\xBC", "x*", false, true, true, {"\xC3\xA9", "\xC3\xBC"}},
                      SplitCase{"aaa", "^a", false, true, true, {}},
                      SplitCase{"aXbxc", "x", false, false, true, {"a", "b", "c"}},
                      SplitCase{"aXbxc", "x", false, true, true, {"aXb", "c"}},
                      SplitCase{"a1b22c", "\\d+", true, true, false, {"a", "1", "b", "22", "c"}},
                      // An empty match reached from an earlier search start is one split point,
                      // reported once.
                      SplitCase{"ab", "(?=b)", true, true, false, {"a", "", "b"}},
                      SplitCase{"abab", "(?=b)", false, true, true, {"a", "ba", "b"}}),
    testing_support::NameBy(
        &SplitCase::text, &SplitCase::separator, testing_support::Flag(&SplitCase::keepEmpty, "keeping empty"),
        testing_support::Flag(&SplitCase::caseSensitive, "", "ignoring case"),
        testing_support::Flag(&SplitCase::skipSeparators, "", "keeping separators")));

// A separate fixture with the same parameter type. gtest binds a table to its fixture, so the
// literal rows run through splitLiteral only.
class StringSplit : public ::testing::TestWithParam<SplitCase> {};

// The log must stay empty because separators such as "(" do not compile as patterns by themselves.
// A separator that reached the regex engine unescaped would leave a warning here.
TEST_P(StringSplit, TakesTheSeparatorLiterally) {
    const SplitCase& c = GetParam();
    testing_support::LogCapture capture;
    EXPECT_EQ(texts(String(c.text).splitLiteral(String(c.separator), c.keepEmpty, c.caseSensitive, c.skipSeparators)),
              c.expected);
    EXPECT_EQ(capture.count(), 0u);
}

// Taken as a pattern, "." would match every character of "a.b.c"; taken literally it leaves a, b
// and c, and "aXb" stays whole because it holds no dot. The separator written "\\*" is two
// characters, a backslash and a star, and both must be present in the text. In "/a//b/" the
// slashes at both ends and the doubled one each give an empty part, five parts in all.
INSTANTIATE_TEST_SUITE_P(Table, StringSplit,
                         ::testing::Values(SplitCase{"a.b.c", ".", true, true, true, {"a", "b", "c"}},
                                           SplitCase{"a,,b", ",", true, true, true, {"a", "", "b"}},
                                           SplitCase{"a.b", ".", true, true, false, {"a", ".", "b"}},
                                           SplitCase{"aXbxc", "x", true, false, true, {"a", "b", "c"}},
                                           SplitCase{"a.b", "", true, true, true, {"a.b"}},
                                           SplitCase{"a(b(c", "(", true, true, true, {"a", "b", "c"}},
                                           SplitCase{"a\\*b", "\\*", true, true, true, {"a", "b"}},
                                           SplitCase{"/a//b/", "/", true, true, true, {"", "a", "", "b", ""}},
                                           SplitCase{"", "/", true, true, true, {""}},
                                           SplitCase{"abc", "/", true, true, true, {"abc"}},
                                           SplitCase{"aXb", ".", true, true, true, {"aXb"}},
                                           SplitCase{"a\\b\\c", "\\", true, true, true, {"a", "b", "c"}},
                                           SplitCase{"one\ntwo\n", "\n", true, true, true, {"one", "two", ""}}),
                         testing_support::NameBy(
                             &SplitCase::text, &SplitCase::separator,
                             testing_support::Flag(&SplitCase::keepEmpty, "keeping empty"),
                             testing_support::Flag(&SplitCase::caseSensitive, "", "ignoring case"),
                             testing_support::Flag(&SplitCase::skipSeparators, "", "keeping separators")));

// content() gives the address of the stored text, so equality means that nothing was copied. TEST
// derives from the plain gtest fixture and not from the class of this name above, so there is no
// parameter here; the table rows are registered under the prefix "Table/".
TEST(StringSplitRegex, WholeTextPartsShareTheContent) {
    const String text("a,b");
    // Two ways to end with a single part: an empty pattern, and a pattern that does not occur in
    // "a,b".
    for (const std::string& pattern : {std::string(), std::string(";")}) {
        const std::list<String> parts = text.splitRegex(String(pattern), true, true, true);
        // An ASSERT, because front() on an empty list would be undefined behaviour; the test has
        // to stop first.
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts.front().content(), text.content());
    }
    // The counterpart: once the text is really cut, "b" is a part with content of its own.
    const std::list<String> parts = text.splitRegex(String(","), true, true, true);
    EXPECT_NE(parts.back().content(), text.content());
}

// ---------------------------------------------------------------------------------------------
// Pattern builders

struct BuildCase {
    std::string input;
    std::string expected;
};

class EscapeRegex : public ::testing::TestWithParam<BuildCase> {};

// The result is compared as written, not by matching with it, so an extra backslash before a
// harmless character fails too.
TEST_P(EscapeRegex, EscapesTheFourteenMetacharacters) {
    EXPECT_EQ(core::string::escapeRegex(GetParam().input), GetParam().expected);
}

// The second row holds each of the fourteen characters once, and each gets one backslash in front.
// The third row shows what must stay unchanged: hyphen, hash, slash, blank, tab and the bytes of
// é.
INSTANTIATE_TEST_SUITE_P(Table, EscapeRegex,
                         ::testing::Values(BuildCase{"s.*t+a$r(t)", "s\\.\\*t\\+a\\$r\\(t\\)"},
                                           BuildCase{".*?+|^$\\()[]{}", "\\.\\*\\?\\+\\|\\^\\$\\\\\\(\\)\\[\\]\\{\\}"},
                                           BuildCase{"-#/ \t\xC3\xA9", "-#/ \t\xC3\xA9"}, BuildCase{"", ""}),
                         testing_support::NameBy(&BuildCase::input));

class WildcardToRegex : public ::testing::TestWithParam<BuildCase> {};

// Only ? and * act as wildcards, becoming "." and ".*". All other metacharacters come out escaped,
// so "[x]" is three literal characters and not a character class.
TEST_P(WildcardToRegex, TurnsWildcardsIntoPatterns) {
    EXPECT_EQ(core::string::wildcardToRegex(GetParam().input), GetParam().expected);
}

// For "log?.*" the ? becomes ".", the dot becomes "\." and the star becomes ".*". In "a\?b" the
// backslash does not escape the question mark: it is doubled to stand for itself, and the ? still
// becomes ".".
INSTANTIATE_TEST_SUITE_P(Table, WildcardToRegex,
                         ::testing::Values(BuildCase{"log?.*", "log.\\..*"}, BuildCase{"*.txt", ".*\\.txt"},
                                           BuildCase{"a\\?b", "a\\\\.b"},  // a literal backslash stays literal
                                           BuildCase{"a\\*", "a\\\\.*"}, BuildCase{"[x]", "\\[x\\]"}),
                         testing_support::NameBy(&BuildCase::input));

// The pattern is ".*\.t.t" and has no anchors, so the last check depends on matchRegex covering
// the whole text: a search would accept "readme.txt.bak". "readmeXtxt" is refused because the dot
// of the wildcard is escaped.
TEST(WildcardToRegex, PatternMatchesTheWholeTextThroughMatchRegex) {
    const String pattern(core::string::wildcardToRegex("*.t?t"));
    EXPECT_TRUE(String("readme.txt").matchRegex(pattern));
    EXPECT_TRUE(String("\xC3\xA9.t\xC3\xA9t").matchRegex(pattern));  // ? is one code point
    EXPECT_FALSE(String("readmeXtxt").matchRegex(pattern));
    EXPECT_FALSE(String("readme.txt.bak").matchRegex(pattern));
}

// ---------------------------------------------------------------------------------------------
// Failures: logged as warnings, neutral results

// Overlong forms keep the UTF-8 structure, so the String keeps them, but the code-point
// adaptors refuse them.
const std::string kIllFormed = "a\xC0\x80";
// The library's own wording, compared letter by letter. It is the same for an ill-formed text, an
// ill-formed pattern and an ill-formed argument to the escape.
const std::string kInvalidUtf8 = "Invalid UTF-8 sequence encountered while trying to encode UTF-32 character";

struct FailureCase {
    std::string text;
    std::string pattern;
    std::string expectedPrefix;  // the message up to the library's description
};

class StringRegexFailure : public ::testing::TestWithParam<FailureCase> {};

// One text and pattern go through all six operations. Each must return its neutral result and log
// exactly one warning, in the order of the calls.
TEST_P(StringRegexFailure, EveryOperationLogsAndReturnsItsNeutralResult) {
    const FailureCase& c = GetParam();
    const String text(c.text);
    const String pattern(c.pattern);
    // Left without a closing bracket, because the two replacing operations also log their
    // replacement. For "abc" and "(" it reads ("abc", "(" and is closed in the list below.
    const std::string head = "(\"" + c.text + "\", \"" + c.pattern + "\"";
    // Created after the two Strings, so it holds only what the calls below log. The comparison by
    // index depends on that.
    testing_support::LogCapture capture;

    EXPECT_FALSE(text.containsRegex(pattern));
    EXPECT_TRUE(text.findRegex(pattern).empty());
    EXPECT_FALSE(text.matchRegex(pattern));
    // Starts with the same content as text. After both failed replacements the address must still
    // be the same, which is stricter than equal bytes: the text may not even be rebuilt.
    String replaced = text;
    replaced.replaceFirstRegexInplace(pattern, String("r"));
    EXPECT_EQ(replaced.content(), text.content());
    replaced.replaceRegexInplace(pattern, String("r"));
    EXPECT_EQ(replaced.content(), text.content());
    // Empty although empty parts are to be kept: a failure before the first match does not hand
    // back the unsplit text.
    EXPECT_TRUE(text.splitRegex(pattern, true, true, true).empty());

    // Must stay in the order of the calls above. The messages name the replacing operations
    // without "Inplace", unlike the function names in the location test further down.
    const std::vector<std::string> prefixes = {"containsRegex" + head + ") failed: ",
                                               "findRegex" + head + ") failed: ",
                                               "matchRegex" + head + ") failed: ",
                                               "replaceFirstRegex" + head + ", \"r\") failed: ",
                                               "replaceRegex" + head + ", \"r\") failed: ",
                                               "splitRegex" + head + ") failed: "};
    const auto lines = capture.lines();
    // An ASSERT, because the loop uses one index for both lists.
    ASSERT_EQ(lines.size(), prefixes.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, core::Log::WARNING);
        EXPECT_TRUE(startsWith(lines[i].text, prefixes[i])) << lines[i].text;
        // Compares only as many characters after the prefix as the case gives, so whatever the
        // library adds to its description does not matter.
        EXPECT_EQ(lines[i].text.substr(prefixes[i].size(), c.expectedPrefix.size()), c.expectedPrefix)
            << lines[i].text;
    }
}

// "a.*b" cannot succeed on the a alone, so the search has to read on into the ill-formed bytes
// behind it.
INSTANTIATE_TEST_SUITE_P(
    Table, StringRegexFailure,
    ::testing::Values(FailureCase{"abc", "(", "Unmatched marking parenthesis"},      // does not compile
                      FailureCase{kIllFormed, "a.*b", kInvalidUtf8},                 // text the adaptors refuse
                      FailureCase{"abc", "a\xC0\x80", kInvalidUtf8}),               // pattern the adaptors refuse
    testing_support::NameBy(&FailureCase::pattern));

// Thirty x and no y: the nested + can divide the run in exponentially many ways, and each one
// fails only at the missing y.
TEST(StringRegexFailure, CatastrophicBacktrackingIsStoppedAndLogged) {
    // The library gives up after its state limit (about a second here); one call is enough.
    testing_support::LogCapture capture;
    const String text(std::string(30, 'x'));
    String s = text;
    s.replaceRegexInplace(String("(x+x+)+y"), String("z"));
    // The failed replacement must leave the very same content in place, not an equal copy.
    EXPECT_EQ(s.content(), text.content());
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_TRUE(startsWith(capture.texts()[0], "replaceRegex(\"" + text.toStdString() +
                                                   "\", \"(x+x+)+y\", \"z\") failed: The complexity of matching"))
        << capture.texts()[0];
}

// Checks the source location in front of each message, which must name the public method and not a
// shared helper.
TEST(StringRegexFailure, RecordsNameTheReportingFunction) {
    testing_support::LocatedLogCapture capture;
    const String text("a");
    const String bad("(");
    text.containsRegex(bad);
    text.findRegex(bad);
    text.matchRegex(bad);
    // The in-place methods need an object they can change, and text is const, so each call works
    // on a temporary copy. Only the logged line matters.
    String(text).replaceFirstRegexInplace(bad, text);
    String(text).replaceRegexInplace(bad, text);
    text.splitRegex(bad, true, true, true);
    core::string::escapeRegex("\xFF");
    core::string::wildcardToRegex("\xFF");

    // One entry for each call above, in the same order. The last two are equal because
    // wildcardToRegex fails inside the escape, which does the logging.
    const std::vector<std::string> functions = {
        "core::String::containsRegex",           "core::String::findRegex",
        "core::String::matchRegex",              "core::String::replaceFirstRegexInplace",
        "core::String::replaceRegexInplace",     "core::String::splitRegex",
        "core::string::escapeRegex",             "core::string::escapeRegex"};
    const auto lines = capture.texts();
    ASSERT_EQ(lines.size(), functions.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(startsWith(lines[i], testing_support::engineLocation("src/core/string", functions[i]))) << lines[i];
}

// The commas at bytes 1 and 3 are found before the search meets the ill-formed bytes from 4 on, so
// "a" and "b" are returned. The unread rest is not added as a last part.
TEST(StringRegexFailure, SplitKeepsThePartsFoundBeforeTheFailure) {
    testing_support::LogCapture capture;
    const String text("a,b," + kIllFormed);
    EXPECT_EQ(texts(text.splitRegex(String(","), true, true, true)), (Parts{"a", "b"}));
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_TRUE(startsWith(capture.texts()[0], "splitRegex(\"a,b," + kIllFormed + "\", \",\") failed: " + kInvalidUtf8));
}

// The message names splitRegex and shows "\.", so splitLiteral works by escaping its separator and
// passing it on. The list is empty because the failure comes before any part is found.
TEST(StringRegexFailure, SplitShowsTheEscapedSeparator) {
    testing_support::LogCapture capture;
    EXPECT_TRUE(String(kIllFormed).splitLiteral(String("."), true, true, true).empty());
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_TRUE(startsWith(capture.texts()[0], "splitRegex(\"" + kIllFormed + "\", \"\\.\") failed: "));
}

// No partial result is returned: the valid a is dropped along with the bad byte. Each of the two
// calls leaves one line, and that line does not quote the input.
TEST(StringRegexFailure, EscapeOfIllFormedTextIsEmptyAndReportedByTheEscapeAlone) {
    testing_support::LogCapture capture;
    EXPECT_EQ(core::string::escapeRegex("a\xFF"), "");
    EXPECT_EQ(core::string::wildcardToRegex("a\xFF*"), "");
    // A failed escape inside the wildcard conversion is reported by the escape alone.
    const auto lines = capture.texts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "escapeRegex failed: " + kInvalidUtf8);
    EXPECT_EQ(lines[1], "escapeRegex failed: " + kInvalidUtf8);
}

// A failed escape gives an empty pattern, and the outcome is the one the tables show for an empty
// separator: the whole text as a single part, sharing its content, with only the escape's warning
// in the log.
TEST(StringRegexFailure, SplitOnSeparatorWhoseEscapeFailsGivesTheText) {
    // The separator's bytes are taken as they are, so an overlong form reaches the escape.
    testing_support::LogCapture capture;
    const String text("abc");
    const std::list<String> parts = text.splitLiteral(String("\xC0\x80"), true, true, true);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts.front().content(), text.content());
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.texts()[0], "escapeRegex failed: " + kInvalidUtf8);
}

}  // namespace
