// The compiled pattern: it finds what core::String's search finds, over code points; a pattern
// that does not compile is known at once and matches nothing; and a search that backtracks badly
// ends at the matcher's limit instead of running on.
#include "core/regex_pattern.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "core/string.h"

namespace {

using core::RegexPattern;

TEST(RegexPattern, FindsWhatTheStringSearchFinds) {
    const char* const patterns[] = {"a.b", "^on[A-Z]", "M.*g.*r.*::.*s.*t", "get.*Size", "\\d+$", "^$", "",
                                    "\xC3\xA9.", "(x|y)z", "[^a-z]", "b\\b", "::"};
    const char* const texts[] = {"a.b",     "axb",         "onClick",  "button", "Manager::state", "widget_getSize",
                                 "item42",  "",            "\xC3\xA9t\xC3\xA9", "yz", "A", "ab b", "x::y"};
    for (const char* pattern : patterns) {
        const RegexPattern compiled(pattern);
        ASSERT_TRUE(compiled.isValid()) << pattern;
        EXPECT_EQ(compiled.error(), "");
        for (const char* text : texts) {
            EXPECT_EQ(compiled.contains(text), core::String(text).containsRegex(core::String(pattern)))
                << pattern << " in " << text;
        }
    }
}

TEST(RegexPattern, MatchesCodePoints) {
    // One "." for a two-byte and for a four-byte character, never for one of their bytes.
    EXPECT_TRUE(RegexPattern("^.$").contains("\xC3\xA9"));
    EXPECT_TRUE(RegexPattern("^.$").contains("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(RegexPattern("^..$").contains("\xC3\xA9"));
    // A byte that starts no well-formed sequence stands for one replacement character.
    EXPECT_TRUE(RegexPattern("^a\\x{FFFD}b$").contains("a\xFF" "b"));
    EXPECT_TRUE(RegexPattern("^a.b$").contains("a\xC3" "b"));
}

TEST(RegexPattern, LetterCaseCountsUnlessAskedOtherwise) {
    EXPECT_FALSE(RegexPattern("manager").contains("Manager"));
    EXPECT_TRUE(RegexPattern("manager", false).contains("Manager"));
}

TEST(RegexPattern, APatternThatDoesNotCompileMatchesNothingAndLogsNothing) {
    testing_support::LogCapture capture;
    for (const char* pattern : {"(", "[a-", "a{2,1}", "*x", "\\"}) {
        const RegexPattern compiled(pattern);
        EXPECT_FALSE(compiled.isValid()) << pattern;
        EXPECT_FALSE(compiled.error().empty()) << pattern;
        EXPECT_EQ(compiled.search("(a"), RegexPattern::Search::NoMatch) << pattern;
    }
    // The caller decides what to report, once.
    EXPECT_EQ(capture.count(), 0u);
}

TEST(RegexPattern, ABadlyBacktrackingSearchIsAbandonedQuickly) {
    const RegexPattern compiled("(a|aa)*b");
    const std::string text(40, 'a');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(compiled.search(text), RegexPattern::Search::Abandoned);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limit grows with the text and the pattern: a short name is given up in milliseconds.
    EXPECT_LT(seconds, 0.5);
    // The pattern stays usable: an easy text still matches.
    EXPECT_EQ(compiled.search("aab"), RegexPattern::Search::Match);
}

TEST(RegexPattern, MovesAndSearchesFromSeveralThreads) {
    RegexPattern moved("w.*b");
    const RegexPattern compiled(std::move(moved));
    ASSERT_TRUE(compiled.isValid());
    std::vector<std::thread> threads;
    std::vector<int> found(4, 0);
    for (size_t t = 0; t < found.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) found[t] += compiled.contains(i % 2 ? "wombat" : "zebra") ? 1 : 0;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const int count : found) EXPECT_EQ(count, 250);
}

}  // namespace
