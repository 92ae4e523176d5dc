// Tests of core::String content, construction, counting, appending and joining.
#include "core/string.h"

#include <gtest/gtest.h>

#include "common/param_name.h"

#include "common/log_capture.h"

using core::String;

namespace {

std::string bytes(const String& s) { return s.toStdString(); }

TEST(StringConstruction, EmptyFormsAreAllEmpty) {
    const char* null = nullptr;
    // The null sits in a const char* variable, so the third form goes through the text pointer
    // constructor. The ASSERT stops the test before data()[0] could read through a null pointer.
    for (const String& s : {String(), String(""), String(null)}) {
        EXPECT_EQ(s.size(), 0u);
        EXPECT_EQ(s.length(), 0u);
        EXPECT_TRUE(s.isEmpty());
        ASSERT_NE(s.data(), nullptr);
        EXPECT_EQ(s.data()[0], '\0');
        EXPECT_EQ(s, String());
    }
}

TEST(StringConstruction, ExplicitLengthKeepsZeroBytes) {
    // The literal holds a, a zero byte, b and c; the length 3 keeps b behind the zero byte, which
    // itself counts as a character.
    const String s("a\0bc", 3);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.data()[1], '\0');
    EXPECT_EQ(s.length(), 3u);
}

struct RepairCase {
    std::string input;
    std::string expected;
    uint32_t length;
};

class StringRepair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(StringRepair, IllFormedUtf8IsRepaired) {
    const RepairCase& c = GetParam();
    const String s(c.input);
    EXPECT_EQ(bytes(s), c.expected);
    EXPECT_EQ(s.length(), c.length);
}

// Bytes are dropped only when the structure is broken: \xC0\x80 alone is kept, but with \xFF
// behind it the whole text is repaired, which removes the overlong pair as well. The first literal
// is split in two because a hex escape takes in every hex digit after it, and c is one.
INSTANTIATE_TEST_SUITE_P(
    Table, StringRepair,
    ::testing::Values(RepairCase{"ab\xFF" "c", "abc", 3},                   // stray byte dropped
                      RepairCase{"x\xE2\x82", "x", 1},                      // cut-off sequence at the end
                      RepairCase{"\xC0\x80", "\xC0\x80", 1},                // right structure: kept
                      RepairCase{"\xED\xA0\x80", "\xED\xA0\x80", 1},        // encoded surrogate, right structure
                      RepairCase{"\xC0\x80\xFF", "", 0},                    // repair drops the overlong form too
                      RepairCase{"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 3}),
    testing_support::NameBy(&RepairCase::input));

TEST(StringConstruction, Utf16WithUnpairedSurrogateIsDropped) {
    const char16_t text[] = {u'a', 0xDC00, u'b', 0};
    EXPECT_EQ(bytes(String(text)), "ab");
    const char16_t euro[] = {0x20AC, 0};
    EXPECT_EQ(bytes(String(euro)), "\xE2\x82\xAC");
    EXPECT_EQ(String(euro).length(), 1u);
    EXPECT_EQ(bytes(String(L"h\u00e9")), "h\xC3\xA9");
}

TEST(StringConstruction, BoolSharesTwoContents) {
    EXPECT_EQ(bytes(String(true)), "true");
    EXPECT_EQ(bytes(String(false)), "false");
    // Both temporaries live until the comparison ends, so equal pointers mean one shared content
    // and not an address used twice.
    EXPECT_EQ(String(true).content(), String(true).content());
    static_assert(!std::is_convertible_v<bool, String>, "bool must not convert implicitly");
    // Pointers convert to bool in C++, so without a barrier String(int*) would compile and give
    // "true".
    static_assert(!std::is_constructible_v<String, int*>, "stray pointers must not become text");
    static_assert(!std::is_constructible_v<String, const double*>, "stray pointers must not become text");
    static_assert(std::is_constructible_v<String, char*>, "char pointers are text");
}

struct RepeatCase {
    uint32_t codePoint;
    uint64_t count;
    std::string expected;
    uint32_t length;
};

class StringRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(StringRepeat, CodePointTimesCount) {
    const RepeatCase& c = GetParam();
    const String s(c.codePoint, c.count);
    EXPECT_EQ(bytes(s), c.expected);
    EXPECT_EQ(s.length(), c.length);
}

// A code point that cannot be encoded gives empty text whatever the count: 0xD800 is a surrogate
// and 0x110000 lies just past the last code point, 0x10FFFF. A zero code point and a zero count
// give empty text as well.
INSTANTIATE_TEST_SUITE_P(Table, StringRepeat,
                         ::testing::Values(RepeatCase{0x41, 3, "AAA", 3},
                                           RepeatCase{0x20AC, 2, "\xE2\x82\xAC\xE2\x82\xAC", 2},
                                           RepeatCase{0xD800, 5, "", 0}, RepeatCase{0x110000, 5, "", 0},
                                           RepeatCase{0x20AC, 0, "", 0}, RepeatCase{0, 4, "", 0}),
                         testing_support::NameBy(&RepeatCase::codePoint, &RepeatCase::count));

TEST(StringConstruction, ByteRepeat) {
    EXPECT_EQ(bytes(String('x', 3)), "xxx");
    EXPECT_EQ(bytes(String('\0', 3)), "");
}

TEST(StringConstruction, ImpossibleSizesWarn) {
    testing_support::LogCapture capture;
    // 0x20AC takes 3 bytes in UTF-8, so the request is 3 x 400000000 = 1200000000 bytes, and the
    // message gives the product. 0x10000 takes 4 bytes, and 4 x 2^62 is 2^64, which wraps to 0 in
    // 64 bits; that message therefore shows the two factors.
    EXPECT_TRUE(String(uint32_t(0x20AC), 400000000).isEmpty());
    EXPECT_TRUE(String(uint32_t(0x10000), uint64_t(1) << 62).isEmpty());
    const auto texts = capture.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Cannot allocate 1200000000 bytes: Not enough memory");
    EXPECT_EQ(texts[1], "Cannot allocate 4611686018427387904 x 4 bytes: Not enough memory");
    EXPECT_EQ(capture.lines()[0].level, core::Log::WARNING);
}

TEST(StringEquality, BytesOnly) {
    EXPECT_EQ(String(), String(""));
    EXPECT_NE(String("\xC3\xA9"), String("e\xCC\x81"));
    EXPECT_EQ(String("abc"), String(std::string("abc")));
}

TEST(StringAppend, SharesThenCopiesOnWrite) {
    const String xy("xy");
    String s;
    s += xy;
    // An empty target takes over the content of xy without copying. The next append has to give s
    // a content of its own, or xy would read "xyz" too.
    EXPECT_EQ(s.content(), xy.content());
    s += String("z");
    EXPECT_EQ(bytes(s), "xyz");
    EXPECT_EQ(bytes(xy), "xy");
    EXPECT_NE(s.content(), xy.content());
}

TEST(StringAppend, AppendToItself) {
    String s("ab");
    // Source and target are one content here, so growing the target must not lose or extend the
    // bytes still to be copied.
    s += s;
    EXPECT_EQ(bytes(s), "abab");
    s.prepend(String("<"));
    EXPECT_EQ(bytes(s), "<abab");
}

TEST(StringAppend, CountsAddWhenBothSet) {
    String a("\xC3\xA9\xC3\xA9");
    const String b("ab");
    EXPECT_EQ(a.content()->count.load(), 2u);
    a += b;
    EXPECT_EQ(a.content()->count.load(), 4u);
    String c("xy");
    c.reserve(10);  // makes the count unset
    c += b;
    // One unset operand makes the sum unset. It is read before length() is called, which has to
    // work out the 4 characters from the bytes.
    EXPECT_EQ(c.content()->count.load(), String::SharedStringContent::kUnsetCount);
    EXPECT_EQ(c.length(), 4u);
}

TEST(StringAppend, ReserveInCopyLeavesOriginal) {
    const String original("hello");
    String copy(original);
    copy.reserve(100);
    EXPECT_NE(copy.content(), original.content());
    EXPECT_EQ(bytes(original), "hello");
    EXPECT_EQ(bytes(copy), "hello");
}

TEST(StringAppend, PlusOperators) {
    EXPECT_EQ(bytes(String("a") + String("b")), "ab");
    EXPECT_EQ(bytes(String("a") + "bc"), "abc");
    const char* null = nullptr;
    EXPECT_EQ(bytes(String("a") + null), "a");
}

TEST(StringJoin, Table) {
    EXPECT_EQ(bytes(String::join({String("a"), String(), String("b")}, String(","))), "a,,b");
    // Empty items joined by an empty separator, or no items at all, give a String without a
    // content object.
    EXPECT_EQ(String::join({String(), String()}, String()).content(), nullptr);
    EXPECT_EQ(String::join({}, String(",")).content(), nullptr);
    EXPECT_EQ(bytes(String::concat({String("x"), String("y")})), "xy");
}

TEST(StringContent, CodePointAt) {
    const String s("\xC3\xA9");
    EXPECT_EQ(s.content()->codePointAt(0), 0xE9u);
    // The argument is a byte offset: 0 decodes C3 A9 to 0xE9, 1 falls on the continuation byte and
    // gives the replacement character 0xFFFD, and 2 is the end, which gives 0 like a negative
    // offset.
    EXPECT_EQ(s.content()->codePointAt(1), 0xFFFDu);
    EXPECT_EQ(s.content()->codePointAt(2), 0u);
    EXPECT_EQ(s.content()->codePointAt(-1), 0u);
    const String cut("a\xC3", 2);  // repaired: the lone lead byte is gone
    EXPECT_EQ(bytes(cut), "a");
    // Building the content directly skips the repair, so the cut-off lead byte survives and
    // codePointAt has to cope with the missing second byte.
    String::SharedStringContent raw(std::string("a\xC3"));
    EXPECT_EQ(raw.codePointAt(1), 0u);
    String::SharedStringContent four(std::string("\xF0\x9F\x98\x80"));
    EXPECT_EQ(four.codePointAt(0), 0x1F600u);
}

TEST(StringAssign, FromStdStringAndMoves) {
    String s;
    s = std::string("ab\xFF");
    EXPECT_EQ(bytes(s), "ab");
    String t(std::move(s));
    EXPECT_EQ(bytes(t), "ab");
    EXPECT_EQ(s.content(), nullptr);  // NOLINT(bugprone-use-after-move): moved-from state is specified
    s = t;
    EXPECT_EQ(s.content(), t.content());
    s.clear();
    EXPECT_TRUE(s.isEmpty());
}

}  // namespace
