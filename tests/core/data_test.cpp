// Tests of core::Data: sharing and copy-on-write, resizing, big-endian writers, slicing, base64,
// the escaped text form and percent decoding.
#include "core/data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"

using core::Data;
using core::Log;
using core::String;

namespace {

// Passes an explicit length, so zero bytes inside the string survive.
Data bytesOf(const std::string& bytes) {
    return Data(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

// Reads through buffer() because constData() logs a warning on empty data, which would disturb
// tests that count records. The empty check must come first: an empty value may have no buffer, or
// a buffer whose byte pointer is null. The length is size(), since the capacity may be larger.
std::string contents(const Data& data) {
    if (data.isEmpty()) return {};
    return std::string(reinterpret_cast<const char*>(data.buffer()->bytes), data.size());
}


// Builds the location that stands before a warning from the named function; tests append the bare
// message to it.
std::string dataLocation(const char* function) { return testing_support::engineLocation("src/core/data", function); }

TEST(DataBasics, DefaultAndEmptyTextAreEqualAndEmpty) {
    const Data none;
    const Data fromEmpty{String("")};
    // A null pointer makes the value empty whatever length is given; the 7 is ignored.
    const Data fromNullBytes(nullptr, 7);
    for (const Data* d : {&none, &fromEmpty, &fromNullBytes}) {
        EXPECT_TRUE(d->isEmpty());
        EXPECT_EQ(d->size(), 0u);
        EXPECT_EQ(*d, none);
    }
    // The empty values compare equal but differ inside: the default one has no buffer, while the
    // one from empty text has a buffer object with no block. Code that goes through buffer() has
    // to allow for both.
    EXPECT_EQ(none.buffer(), nullptr);
    ASSERT_NE(fromEmpty.buffer(), nullptr);
    EXPECT_EQ(fromEmpty.buffer()->bytes, nullptr);
    EXPECT_EQ(fromEmpty.buffer()->capacity, 0u);
}

TEST(DataBasics, TextAndBytesAreCopied) {
    const String text("h\xC3\xA9llo");
    const Data data(text);
    EXPECT_EQ(contents(data), text.toStdString());
    // Different addresses prove that the bytes were copied and do not point into the text, which
    // could be destroyed first.
    EXPECT_NE(static_cast<const void*>(data.buffer()->bytes), static_cast<const void*>(text.data()));
    EXPECT_EQ(data.buffer()->capacity, data.buffer()->allocated);
    EXPECT_TRUE(data.buffer()->owns);
}

TEST(DataBasics, EqualityComparesBytesNotPositions) {
    Data a = bytesOf("abc");
    // A new value starts at position 0, and 0x61 0x62 are the letters "ab", so the bytes stay as
    // they were while the position moves to 2. That isolates the position as the one difference.
    a.writeUInt16(0x6162);  // rewrites "ab" and moves the position
    EXPECT_EQ(a.position(), 2u);
    EXPECT_EQ(a, bytesOf("abc"));
    EXPECT_NE(a, bytesOf("abd"));
    EXPECT_NE(a, bytesOf("ab"));
    EXPECT_NE(a, Data());
}

TEST(DataSharing, CopySharesAndAppendDetaches) {
    const Data first = bytesOf("abc");
    Data copy(first);
    // Copying shares the buffer object itself; the bytes are duplicated when one side is about to
    // change.
    EXPECT_EQ(copy.buffer(), first.buffer());
    copy.append(bytesOf("de"));
    EXPECT_NE(copy.buffer(), first.buffer());
    EXPECT_EQ(contents(first), "abc");
    EXPECT_EQ(contents(copy), "abcde");

    // Keeps the raw address, so this check adds no further owner of the buffer.
    const auto* privateBuffer = copy.buffer().get();
    copy.append(bytesOf("f"));
    // The copy has been the sole owner since the first append, so a second append must stay in the
    // same buffer object.
    EXPECT_EQ(copy.buffer().get(), privateBuffer);
    EXPECT_EQ(contents(copy), "abcdef");
    EXPECT_EQ(contents(first), "abc");

    copy.append(Data());  // nothing to append
    EXPECT_EQ(contents(copy), "abcdef");
}

TEST(DataSharing, AppendToItselfDoublesTheBytes) {
    Data data = bytesOf("xyz");
    // Source and target are one object here. The length to add has to be fixed before the size
    // grows, and the old bytes must stay readable until they are copied. The second call goes from
    // 6 bytes to 12.
    data.append(data);
    EXPECT_EQ(contents(data), "xyzxyz");
    data.append(data);
    EXPECT_EQ(contents(data), "xyzxyzxyzxyz");
}

TEST(DataSharing, MoveTakesBufferAndPosition) {
    Data source;
    source.writeUInt32(0x01020304);
    const auto* buffer = source.buffer().get();
    Data moved(std::move(source));
    EXPECT_EQ(moved.buffer().get(), buffer);
    EXPECT_EQ(moved.position(), 0u);  // construction never takes the position
    // The moved-from value is left without a buffer, as if newly made.
    EXPECT_EQ(source.buffer(), nullptr);

    Data target = bytesOf("old");
    Data other;
    other.writeUInt16(0xAABB);
    target = std::move(other);
    EXPECT_EQ(contents(target), "\xAA\xBB");
    // Move assignment does carry the position over, unlike move construction above.
    EXPECT_EQ(target.position(), 2u);
    Data& self = target;
    // Moving a value onto itself must not drop the buffer before taking it; the two bytes have to
    // survive.
    target = std::move(self);
    EXPECT_EQ(contents(target), "\xAA\xBB");
}

TEST(DataSharing, ClearKeepsAnUnsharedBlock) {
    Data data = bytesOf("abcd");
    data.writeUInt16(0x0102);
    const auto* block = data.buffer()->bytes;
    data.clear();
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(data.position(), 0u);
    // With a single owner, clear() resets size and position but keeps the block and its capacity
    // of 4 for later use.
    EXPECT_EQ(data.buffer()->bytes, block);
    EXPECT_EQ(data.buffer()->capacity, 4u);

    const Data shared = bytesOf("keep");
    Data copy(shared);
    copy.clear();
    EXPECT_TRUE(copy.isEmpty());
    // A shared block belongs to the other value too, so clearing the copy lets go of it and leaves
    // a buffer without a block.
    EXPECT_EQ(copy.buffer()->bytes, nullptr);
    EXPECT_EQ(contents(shared), "keep");
}

TEST(DataResize, GrowsToPowerOfTwoZeroesAndClampsPosition) {
    Data data;
    data.resize(5);
    EXPECT_EQ(contents(data), std::string(5, '\0'));
    // Growing by resize rounds the room up to a power of two: 5 bytes get a capacity of 8. The
    // size stays 5.
    EXPECT_EQ(data.buffer()->capacity, 8u);
    data.writeUInt32(0x01020304);
    EXPECT_EQ(data.position(), 4u);
    data.resize(2);
    EXPECT_EQ(contents(data), "\x01\x02");
    // The position stood at 4, past the new size of 2, so it is pulled back to the end. Otherwise
    // the next write would start outside the data.
    EXPECT_EQ(data.position(), 2u);
    EXPECT_EQ(data.buffer()->capacity, 8u);
    // Bytes that come back into use are zero again.
    data.resize(4);
    // The length is given because the literal contains zeros and would otherwise end after two
    // bytes. The 3 and 4 written earlier must not reappear.
    EXPECT_EQ(contents(data), std::string("\x01\x02\0\0", 4));
    data.resize(0);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(data.position(), 0u);
}

TEST(DataResize, CapacityIsNextPowerOfTwo) {
    // An exact power of two stays as it is, so 8 gives 8, while 9 goes up to 16.
    const std::pair<uint32_t, uint64_t> cases[] = {{1, 1}, {2, 2}, {3, 4}, {8, 8}, {9, 16}, {1000, 1024}};
    for (const auto& [n, capacity] : cases) {
        Data data;
        data.resize(n);
        EXPECT_EQ(data.size(), n);
        EXPECT_EQ(data.buffer()->capacity, capacity) << n;
        EXPECT_EQ(data.buffer()->allocated, capacity) << n;
    }
}

TEST(DataResize, SharedBufferIsCopiedFirst) {
    const Data original = bytesOf("abcdef");
    Data copy(original);
    // Shrinking needs no new room but still has to detach first, or the original would be cut to
    // "abc" as well.
    copy.resize(3);
    EXPECT_EQ(contents(copy), "abc");
    EXPECT_EQ(contents(original), "abcdef");
}

TEST(DataWriters, BigEndianAndOverwriteInsideTheData) {
    Data data;
    // The value has no buffer yet, so the first write must create one. The high byte goes first:
    // 0x1234 is stored as 12 34 on any host.
    data.writeUInt16(0x1234);
    data.writeUInt32(0xA1B2C3D4);
    EXPECT_EQ(contents(data), "\x12\x34\xA1\xB2\xC3\xD4");
    EXPECT_EQ(data.position(), 6u);

    // A copy starts at position 0, so it writes over the first bytes of its own buffer.
    Data copy(data);
    copy.writeUInt16(0xBEEF);
    EXPECT_EQ(copy.position(), 2u);
    EXPECT_EQ(contents(copy), "\xBE\xEF\xA1\xB2\xC3\xD4");
    // The copy's first write detached it, so the original keeps its leading 12 34.
    EXPECT_EQ(contents(data), "\x12\x34\xA1\xB2\xC3\xD4");
    // Covers bytes 2 to 5 and ends exactly at the size of 6, so nothing grows yet. The next write
    // starts at 6 and takes the size to 8.
    copy.writeUInt32(0x01020304);
    copy.writeUInt16(0x0506);  // runs past the end: grows by exactly what is needed
    EXPECT_EQ(contents(copy), "\xBE\xEF\x01\x02\x03\x04\x05\x06");
    EXPECT_EQ(copy.position(), 8u);
}

TEST(DataSlicing, LeftCopiesOrShares) {
    Data data = bytesOf("abcde");
    // Moves the position to 2, which lets the checks below tell a fresh slice, at position 0, from
    // a shared copy of the whole.
    data.writeUInt16(0x4142);
    const Data three = data.left(3);
    EXPECT_EQ(contents(three), "ABc");
    EXPECT_NE(three.buffer(), data.buffer());
    EXPECT_EQ(three.position(), 0u);
    // A length equal to the size and one beyond it behave alike: the whole value comes back,
    // sharing the buffer and keeping the position.
    for (uint32_t n : {5u, 9u}) {
        const Data all = data.left(n);
        EXPECT_EQ(all.buffer(), data.buffer());
        EXPECT_EQ(all.position(), 2u);
    }
    const Data none = data.left(0);
    EXPECT_TRUE(none.isEmpty());
    // A slice of length 0 has no buffer at all, not an empty one.
    EXPECT_EQ(none.buffer(), nullptr);
    EXPECT_TRUE(Data().left(4).isEmpty());
}

// Both fields are std::string, not plain pointers, so a row can hold zero bytes.
struct Base64Case {
    std::string bytes;
    std::string text;
};

class DataBase64 : public ::testing::TestWithParam<Base64Case> {};

// Three bytes become four letters of six bits. "f" is 01100110, which splits into 011001 and
// 100000 after filling with zeros, giving "Z" and "g"; two "=" complete the group. FB FF FE splits
// into 62, 63, 63, 62, hence "+//+".
TEST_P(DataBase64, StandardAlphabetWithPadding) {
    EXPECT_EQ(bytesOf(GetParam().bytes).toBase64().toStdString(), GetParam().text);
}

// The test vectors of RFC 4648, and bytes that reach the last two letters of the alphabet.
INSTANTIATE_TEST_SUITE_P(Table, DataBase64,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                           Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"},
                                           Base64Case{"\xFB\xFF\xFE", "+//+"},
                                           Base64Case{std::string("\0\0", 2), "AAA="}),
                         testing_support::NameBy(&Base64Case::bytes));

// The empty row of the table passes a non-null pointer with size 0; here there is no buffer to
// look at.
TEST(DataBase64Empty, NoBufferGivesEmptyText) { EXPECT_TRUE(Data().toBase64().isEmpty()); }

struct EscapeCase {
    std::string bytes;
    std::string text;
};

class DataEscaped : public ::testing::TestWithParam<EscapeCase> {};

// The backslash is escaped too, so a literal backslash in the data cannot be mistaken for the
// start of an escape in the text.
TEST_P(DataEscaped, KeepsValidSequencesAndEscapesTheRest) {
    EXPECT_EQ(bytesOf(GetParam().bytes).toEscapedString().toStdString(), GetParam().text);
}

// A lead byte is kept only with its full number of continuation bytes. In E2 82 "A" the third byte
// does not continue the sequence, so E2 and 82 are escaped and "A" is then judged by itself. F8
// and FF start no sequence, whereas C0 80 passes because its structure fits. Literals such as
// "\xC3" "A" are split because C++ would otherwise read the A as another hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Table, DataEscaped,
    ::testing::Values(EscapeCase{"A\x5C\x7F\t", "A\\x5C\\x7F\t"},
                      EscapeCase{"\xC3\xA9", "\xC3\xA9"},
                      EscapeCase{"\xC3" "A", "\\xC3A"},
                      EscapeCase{"\x80", "\\x80"},
                      EscapeCase{"A\xC3", "A\\xC3"},                                 // ends inside a sequence
                      EscapeCase{"\r\n \x7E", "\r\n \x7E"},
                      EscapeCase{std::string("\0\x01\x1F", 3), "\\x00\\x01\\x1F"},
                      EscapeCase{"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
                      EscapeCase{"\xE2\x82" "A", "\\xE2\\x82A"},                      // cut short, byte read afresh
                      EscapeCase{"\xE2\x82", "\\xE2\\x82"},
                      EscapeCase{"\xC3\xC3\xA9", "\\xC3\xC3\xA9"},                   // a lead byte ends a sequence
                      EscapeCase{"\xC0\x80\xED\xA0\x80", "\xC0\x80\xED\xA0\x80"},    // structure only is checked
                      EscapeCase{"\xF7\xBF\xBF\xBF", "\xF7\xBF\xBF\xBF"},
                      EscapeCase{"\xF8\xFF\xBF", "\\xF8\\xFF\\xBF"},
                      EscapeCase{"", ""}),
    testing_support::NameBy(&EscapeCase::bytes));

// Every byte value at every offset inside longer printable text, so that bytes met in the middle
// of long plain runs are judged the same as bytes met alone.
TEST(DataEscapedRuns, EachByteInsidePlainText) {
    // The filler has 25 characters, so plain text still follows the inserted byte at the last
    // offset, 17.
    const std::string filler = "The quick brown fox jumps";
    for (int b = 0; b < 256; ++b) {
        // Bytes from 0x80 up are expected as escapes, since a lead byte here is followed by plain
        // text and a continuation byte has no lead before it.
        const bool kept = b == '\t' || b == '\n' || b == '\r' || (b >= 0x20 && b < 0x7F && b != '\\');
        const char hex[] = "0123456789ABCDEF";
        // The upper and lower four bits pick the two digits: 0xC3 gives "C" and "3".
        const std::string escaped = kept ? std::string(1, char(b)) : std::string{'\\', 'x', hex[b >> 4], hex[b & 15]};
        for (size_t at = 0; at <= 17; ++at) {
            std::string bytes = filler;
            bytes.insert(at, 1, char(b));
            std::string expected = filler;
            expected.insert(at, escaped);
            // ASSERT stops at the first mismatch; otherwise one fault could print thousands of
            // failures.
            ASSERT_EQ(bytesOf(bytes).toEscapedString().toStdString(), expected) << "byte " << b << " at " << at;
        }
    }
}

TEST(DataAccess, EmptyDataLogsAndGivesAZeroByte) {
    testing_support::LocatedLogCapture capture;
    const Data empty;
    // Empty data still yields a pointer to one readable zero byte, never null, and logs a warning.
    const uint8_t* first = empty.constData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, 0);
    EXPECT_EQ(*Data(String("")).constData(), 0);

    Data writable;
    uint8_t* scratch = writable.data();
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(*scratch, 0);
    *scratch = 0x55;  // a careless write must not show through the next call
    // The byte was overwritten with 0x55 just before, so data() has to hand out a zero again on
    // this call.
    EXPECT_EQ(*writable.data(), 0);
    EXPECT_EQ(*empty.constData(), 0);

    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 5u);
    // Records come in call order: constData() made numbers 0, 1 and 4, and data() made 2 and 3.
    for (size_t i : {0u, 1u, 4u}) {
        EXPECT_EQ(lines[i].text, dataLocation("core::Data::constData") + "Data is empty");
        EXPECT_EQ(lines[i].level, Log::WARNING);
    }
    for (size_t i : {2u, 3u}) EXPECT_EQ(lines[i].text, dataLocation("core::Data::data") + "Data is empty");
}

TEST(DataAccess, WritablePointerDetaches) {
    const Data original = bytesOf("abc");
    Data copy(original);
    // Reading leaves the buffer shared. The non-const data() below must detach before it returns,
    // because a later write through the pointer cannot be noticed.
    EXPECT_EQ(copy.constData(), original.constData());
    copy.data()[0] = 'X';
    EXPECT_EQ(contents(copy), "Xbc");
    EXPECT_EQ(contents(original), "abc");
}

// The warnings are listed in the order they must be logged; an empty list means that none is
// allowed.
struct PercentCase {
    std::string text;
    std::string bytes;
    std::vector<std::string> warnings;
};

class DataPercent : public ::testing::TestWithParam<PercentCase> {};

const char* const kAtEnd = "Decoding from percent encoding failed at the end: unfinished percent-encoding";

// Positions count from 0 and name the offending character, not the "%" before it: in "%4g%" the
// "g" is at 2.
std::string atPosition(int position, const std::string& found) {
    return "Decoding from percent encoding failed at position " + std::to_string(position) +
           ", expected a hexadecimal character, found '" + found + "'";
}

TEST_P(DataPercent, DecodesAndKeepsMalformedEscapes) {
    const PercentCase& c = GetParam();
    testing_support::LocatedLogCapture capture;
    const Data data = Data::fromPercentEncoding(String(c.text));
    EXPECT_EQ(contents(data), c.bytes);
    EXPECT_EQ(data.position(), 0u);
    // Even empty text must give a buffer object; the capacity check below goes through it.
    ASSERT_NE(data.buffer(), nullptr);
    // Allocated once, at the exact size.
    EXPECT_EQ(data.buffer()->capacity, c.bytes.size());
    const auto lines = capture.lines();
    // Equal counts are asserted first, because the loop uses one index for both lists.
    ASSERT_EQ(lines.size(), c.warnings.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, dataLocation("core::Data::fromPercentEncoding") + c.warnings[i]);
        EXPECT_EQ(lines[i].level, Log::WARNING);
    }
}

// A malformed "%" is kept as it is and reading goes on with the very next character. In "%%41" the
// first "%" meets another at position 1 and stays, then "%41" decodes to "A". "%%%" warns at 1 and
// 2 and, for the last sign, at the end. Decoded bytes need not be valid text: "%e9%FF%00" gives
// three raw bytes, a zero among them.
INSTANTIATE_TEST_SUITE_P(
    Table, DataPercent,
    ::testing::Values(PercentCase{"a%41%4a", "aAJ", {}},
                      PercentCase{"%zz", "%zz", {atPosition(1, "z")}},
                      PercentCase{"%4", "%4", {kAtEnd}},
                      PercentCase{"%%41", "%A", {atPosition(1, "%")}},
                      // Texts whose "size less two bytes per %" would be negative.
                      PercentCase{"%", "%", {kAtEnd}},
                      PercentCase{"%%", "%%", {atPosition(1, "%"), kAtEnd}},
                      PercentCase{"a%", "a%", {kAtEnd}},
                      PercentCase{"%%%", "%%%", {atPosition(1, "%"), atPosition(2, "%"), kAtEnd}},
                      PercentCase{"%4g%", "%4g%", {atPosition(2, "g"), kAtEnd}},
                      PercentCase{"%e9%FF%00", std::string("\xE9\xFF\0", 3), {}},
                      PercentCase{"%\xC3\xA9", "%\xC3\xA9", {atPosition(1, "")}},  // a lone 0xC3 shows as nothing
                      PercentCase{"a+b%2B", "a+b+", {}},                            // "+" is not special here
                      PercentCase{"", "", {}}),
    testing_support::NameBy(&PercentCase::text));

}  // namespace
