// Tests of backslash escapes (cEncode, cDecode), percent decoding of texts, and the reading path
// of message bodies (Data::toEscapedString followed by String::cDecode).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/data.h"
#include "core/string.h"

using core::Data;
using core::Log;
using core::String;

namespace {

// Takes a std::string, which carries its length, so rows with a NUL inside reach the String whole.
String text(const std::string& bytes) { return String(bytes); }


// Builds the source location that comes before the message in a captured line. The decode failures
// compare the whole line with it, the percent tests only the start.
std::string location(const char* file, const char* function) {
    return testing_support::engineLocation(file, function);
}

// --- cEncode ---

struct EncodeCase {
    std::string input;
    // Byte mode escapes only what has a short form, and NUL. Other control characters and all
    // bytes of non-ASCII text pass through unchanged.
    std::string bytes;       // byte mode
    std::string codePoints;  // code-point mode
};

class StringEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(StringEncode, BothModes) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(text(c.input).cEncode(false).toStdString(), c.bytes);
    EXPECT_EQ(text(c.input).cEncode(true).toStdString(), c.codePoints);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringEncode,
    ::testing::Values(EncodeCase{"\t\"\xC3\xA9", "\\t\\\"\xC3\xA9", "\\t\\\"\\u00e9"},
                      EncodeCase{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\\U0001f600"},
                      EncodeCase{"\x01", "\x01", "\\u0001"},
                      EncodeCase{"\x1F\x7F", "\x1F\x7F", "\\u001f\x7F"},
                      EncodeCase{"'?`", "'?`", "'?`"},
                      EncodeCase{"\a\b\t\n\v\f\r\\", "\\a\\b\\t\\n\\v\\f\\r\\\\", "\\a\\b\\t\\n\\v\\f\\r\\\\"},
                      EncodeCase{"\xE2\x82\xAC\xEF\xBF\xBF", "\xE2\x82\xAC\xEF\xBF\xBF", "\\u20ac\\uffff"},
                      EncodeCase{"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "\\U0010ffff"},
                      // A NUL before an octal digit takes all three digits, so the digit stays a digit.
                      EncodeCase{std::string("\0" "1x", 3), "\\0001x", "\\0001x"},
                      EncodeCase{std::string("\0" "8", 2), "\\08", "\\08"},
                      EncodeCase{std::string("a\0", 2), "a\\0", "a\\0"},
                      EncodeCase{"", "", ""}),
    testing_support::NameBy(&EncodeCase::input));

TEST(StringEncodeEmpty, GivesAnEmptyContent) {
    for (bool mode : {false, true}) {
        const String none;
        const String encoded = none.cEncode(mode);
        EXPECT_TRUE(encoded.isEmpty());
        // Encoding a String without content gives one with an empty content, so the result's
        // pointer is never null here.
        EXPECT_NE(encoded.content(), nullptr);
    }
}

TEST(StringEncodeRoundTrip, DecodeGivesTheTextBack) {
    const std::string texts[] = {"plain", "tab\there \"quoted\" back\\slash", "\x01\x02\x1b[0m", "caf\xC3\xA9 \xE2\x82\xAC",
                                 "\xF0\x9F\x98\x80 \xED\xA0\x80", "'?`\x7F", "\\x41 \\u20ac"};
    for (const std::string& t : texts) {
        for (bool mode : {false, true}) {
            const String encoded = text(t).cEncode(mode);
            EXPECT_EQ(encoded.toStdString().find('\n'), std::string::npos);
            EXPECT_EQ(encoded.cDecode().toStdString(), t) << t << " mode " << mode;
        }
    }
    // The NUL itself cannot come back (decoding never writes one), but what follows it does.
    EXPECT_EQ(text(std::string("\0" "12", 3)).cEncode(false).cDecode().toStdString(), "12");
}

// --- cDecode ---

struct DecodeCase {
    std::string input;
    std::string output;
};

class StringDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(StringDecode, WritesCodePointsAsUtf8) {
    testing_support::LogCapture capture;
    const String decoded = text(GetParam().input).cDecode();
    EXPECT_EQ(decoded.toStdString(), GetParam().output);
    // A successful decode has content even when its text is empty; only a failed one returns a
    // String without.
    EXPECT_NE(decoded.content(), nullptr);
    EXPECT_EQ(capture.count(), 0u);
}

// Escapes name code points, not bytes, so \xe9 becomes the two bytes of é. Octal 777 is 511, or
// U+01FF, written C7 BF, and the fourth 7 is plain text. Values above U+10FFFF become U+FFFD. A
// hex escape cut off by the end of the text is dropped without a warning. An escape for zero
// writes nothing, while a raw NUL in the input is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, StringDecode,
    ::testing::Values(DecodeCase{"\\x41", "A"},
                      DecodeCase{"\\xe9", "\xC3\xA9"},
                      DecodeCase{"\\xFF", "\xC3\xBF"},
                      DecodeCase{"\\u20ac", "\xE2\x82\xAC"},
                      DecodeCase{"\\U0010ffff", "\xF4\x8F\xBF\xBF"},
                      DecodeCase{"\\U00110000", "\xEF\xBF\xBD"},
                      DecodeCase{"\\UFFFFFFFF", "\xEF\xBF\xBD"},
                      DecodeCase{"\\ud800", "\xED\xA0\x80"},
                      DecodeCase{"\\101", "A"},
                      DecodeCase{"\\18", "\x01" "8"},
                      DecodeCase{"\\0a", "a"},
                      DecodeCase{"\\7777", "\xC7\xBF" "7"},  // three digits at most
                      DecodeCase{"\\\"\\'\\?\\\\\\`\\a\\b\\f\\n\\r\\t\\v", "\"'?\\`\a\b\f\n\r\t\v"},
                      DecodeCase{"a\\", "a"},
                      DecodeCase{"a\\x4", "a"},
                      DecodeCase{"a\\u12", "a"},
                      // An octal escape closed by the end of the text is complete.
                      DecodeCase{"a\\12", "a\n"},
                      DecodeCase{"a\\1", "a\x01"},
                      DecodeCase{"x\\x00y", "xy"},
                      DecodeCase{std::string("a\0\\n", 4), std::string("a\0\n", 3)},
                      DecodeCase{"\xC3\xA9\\t\xE2\x82\xAC", "\xC3\xA9\t\xE2\x82\xAC"}),
    testing_support::NameBy(&DecodeCase::input));

struct DecodeFailure {
    std::string input;
    std::string reason;
};

class StringDecodeFailure : public ::testing::TestWithParam<DecodeFailure> {};

TEST_P(StringDecodeFailure, LogsAndGivesTheEmptyString) {
    testing_support::LocatedLogCapture capture;
    const String decoded = text(GetParam().input).cDecode();
    EXPECT_TRUE(decoded.isEmpty());
    // The null content is what lets a caller tell a failure from a text that decodes to nothing.
    EXPECT_EQ(decoded.content(), nullptr);
    const auto lines = capture.lines();
    // One line per call: decoding stops at the first bad escape, and what was decoded before it,
    // such as "ok" and the line feed, is discarded.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Log::WARNING);
    EXPECT_EQ(lines[0].text, location("src/core/string", "core::String::cDecode") +
                                 "Cannot decode C-encoded string: " + GetParam().reason);
}

// Positions count from 0 and name the offending character, not the backslash. In the third row \U
// sits at 4 and 5, seven digits fill 6 to 12, and z is at 13. A wrong digit is an error, unlike a
// text that ends too early.
INSTANTIATE_TEST_SUITE_P(
    Table, StringDecodeFailure,
    ::testing::Values(DecodeFailure{"\\q", "Unexpected escape sequence at position 1"},
                      DecodeFailure{"\\x4g", "Expecting hexadecimal digit at position 3"},
                      DecodeFailure{"ok\\n\\U0001f60z", "Expecting hexadecimal digit at position 13"},
                      DecodeFailure{"\\\xC3\xA9", "Unexpected escape sequence at position 1"},
                      DecodeFailure{"abc\\8", "Unexpected escape sequence at position 4"}),
    testing_support::NameBy(&DecodeFailure::input));

TEST(StringDecodeContent, EmptyInputsAndSharing) {
    const String none;
    EXPECT_NE(none.cDecode().content(), nullptr);
    EXPECT_TRUE(none.cDecode().isEmpty());
    EXPECT_NE(String("").cDecode().content(), nullptr);

    const String plain("no escapes here \xC3\xA9");
    // Without a backslash there is nothing to change, so the source's content is shared instead of
    // copied.
    EXPECT_EQ(plain.cDecode().content(), plain.content());

    const String escaped("\\u20ac\\xe9!");
    const String decoded = escaped.cDecode();
    // The euro sign, é and the exclamation mark are three code points of 3 + 2 + 1 = 6 bytes;
    // length() counts the former and size() the latter.
    EXPECT_EQ(decoded.length(), 3u);
    EXPECT_EQ(decoded.size(), 6u);
    EXPECT_EQ(escaped.toStdString(), "\\u20ac\\xe9!");  // the source is left as it was
}

// --- percent decoding of texts ---

struct PercentTextCase {
    std::string input;
    std::string output;
    // Exact number of log lines expected; a broken escape stays in the output as written and costs
    // one.
    size_t warnings;
};

class StringPercent : public ::testing::TestWithParam<PercentTextCase> {};

TEST_P(StringPercent, DecodesBytesToText) {
    testing_support::LocatedLogCapture capture;
    EXPECT_EQ(text(GetParam().input).fromPercentEncoding().toStdString(), GetParam().output);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), GetParam().warnings);
    for (const auto& line : lines)
        EXPECT_EQ(line.text.rfind(location("src/core/data", "core::Data::fromPercentEncoding"), 0), 0u) << line.text;
}

// The decoded bytes are read as UTF-8 where they form a valid sequence and otherwise byte by byte
// as Latin-1, so "%E9" and "%C3%A9" both give é. A zero byte is dropped. "100%+" turns into
// "100%%20": the first percent sign has no two hex digits after it and stays with a warning, then
// "%20" gives the space.
INSTANTIATE_TEST_SUITE_P(
    Table, StringPercent,
    ::testing::Values(PercentTextCase{"a+b%2Bc", "a b+c", 0},
                      PercentTextCase{"%E9", "\xC3\xA9", 0},
                      PercentTextCase{"%C3%A9", "\xC3\xA9", 0},
                      PercentTextCase{"x%00y", "xy", 0},
                      PercentTextCase{"%5C%22", "\\\"", 0},
                      PercentTextCase{"%FF%FE", "\xC3\xBF\xC3\xBE", 0},
                      PercentTextCase{"/path/with%20space/%F0%9F%98%80", "/path/with space/\xF0\x9F\x98\x80", 0},
                      PercentTextCase{"%zz", "%zz", 1},
                      PercentTextCase{"a%", "a%", 1},
                      PercentTextCase{"100%+", "100% ", 1},  // "+" becomes "%20" before decoding,
                      PercentTextCase{"", "", 0}),
    testing_support::NameBy(&PercentTextCase::input));

TEST(StringPercentContent, NoContentGivesAnEmptyContent) {
    const String none;
    const String decoded = none.fromPercentEncoding();
    EXPECT_TRUE(decoded.isEmpty());
    EXPECT_NE(decoded.content(), nullptr);
}

// --- the reading path of message bodies ---

String readBody(const std::string& bytes) {
    // The length is passed along with the pointer, so a zero byte is data and does not end the
    // body.
    const Data body(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    // The order matters: escaping first turns any bytes into text that cDecode can read, and
    // backslashes already in the body must come out of both steps unchanged.
    return body.toEscapedString().cDecode();
}

TEST(MessageBody, EveryLoneByteBecomesTheCodePointOfItsValue) {
    testing_support::LogCapture capture;
    for (int b = 0; b < 256; ++b) {
        const std::string in(1, static_cast<char>(b));
        std::string expected;
        if (b >= 0x80) {
            // The two-byte UTF-8 form of the value. For 0xE9 the top two bits give 0xC0 | 3 = 0xC3
            // and the low six give 0x80 | 0x29 = 0xA9.
            expected = {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
        } else if (b != 0) {
            // For byte 0 expected stays empty, because decoding writes no NUL.
            expected = in;
        }
        EXPECT_EQ(readBody(in).toStdString(), expected) << b;
    }
    EXPECT_EQ(capture.count(), 0u);
}

TEST(MessageBody, ValidUtf8ComesThroughByteForByte) {
    // The body holds JSON escapes as plain characters, a backslash followed by n for example. They
    // belong to the JSON reader, so this path must not turn them into line feeds.
    const std::string body =
        "{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"textDocument/didChange\",\"params\":{\"text\":"
        "\"let s = \\\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\\\";\\n\\tpath = \\\"C:\\\\\\\\x\\\"\\r\\n\"}}";
    const String read = readBody(body);
    EXPECT_EQ(read.toStdString(), body);
    EXPECT_EQ(read.length(), String(body).length());
}

TEST(MessageBody, BrokenSequencesBecomeLatin1CodePoints) {
    EXPECT_EQ(readBody("{\"a\":\"\xFF\\n\xC3\"}").toStdString(), "{\"a\":\"\xC3\xBF\\n\xC3\x83\"}");
    // E2 82 begins a three-byte sequence that the A breaks off, so each of the two bytes becomes a
    // code point of its own. The complete E2 82 AC right after it is still read as the euro sign.
    EXPECT_EQ(readBody("\xE2\x82" "A\xE2\x82\xAC").toStdString(), "\xC3\xA2\xC2\x82" "A\xE2\x82\xAC");
}

}  // namespace
