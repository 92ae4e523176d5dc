// Framing of JSON-RPC messages: header parsing, lengths, bodies, the size cap and the writer.
#include "compiler/server/message_stream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"

namespace {

using compiler::server::ReadResult;

// `expected` is the whole outcome of a case. The parser reports no separate error, so a text
// without a number and a real zero both come back as 0.
struct LengthCase {
    std::string text;
    uint32_t expected;
};

class ContentLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ContentLengthTest, ReadsLikeAnUnsigned32BitDecimal) {
    EXPECT_EQ(compiler::server::parseContentLength(GetParam().text), GetParam().expected) << GetParam().text;
}

// Reading skips leading blanks, takes an optional sign and stops at the first character that is
// not a digit, so "12abc" gives 12 and "5 6" gives 5. A sign must touch its digits: "- 5" gives 0.
// A minus wraps in 32 bits, so "-1" becomes 4294967295, while a number too large is held at the
// maximum: 4294967296 also gives 4294967295 instead of wrapping to 0.
INSTANTIATE_TEST_SUITE_P(Lengths, ContentLengthTest,
                         ::testing::Values(LengthCase{"123", 123}, LengthCase{"  42", 42}, LengthCase{"\t7", 7},
                                           LengthCase{"+9", 9}, LengthCase{"abc", 0}, LengthCase{"", 0},
                                           LengthCase{"12abc", 12}, LengthCase{"-1", 4294967295u},
                                           LengthCase{"-0", 0}, LengthCase{"4294967295", 4294967295u},
                                           LengthCase{"4294967296", 4294967295u},
                                           LengthCase{"99999999999999999999999", 4294967295u},
                                           LengthCase{"- 5", 0}, LengthCase{"5 6", 5}),
                         testing_support::NameBy(&LengthCase::text));

// `warnings` lists the logged texts in order and is compared whole, so an empty list demands that
// reading the frame logs nothing.
struct FrameCase {
    std::string input;
    uint32_t status;
    std::string body;
    std::vector<std::string> warnings;
};

class ReadMessageTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ReadMessageTest, ReadsOneMessage) {
    const FrameCase& c = GetParam();
    // The capture has to exist before `readMessage` runs, since the warnings are logged during
    // that call.
    testing_support::LogCapture capture;
    std::istringstream input(c.input);
    const ReadResult result = compiler::server::readMessage(input);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.body, c.body);
    EXPECT_EQ(capture.texts(), c.warnings);
}

// Input that ends among the headers gives EndOfHeader, input that ends inside the body gives
// ShortBody, and both leave the body empty. "abc" counts as length 0, so its empty line is passed
// over without a warning and the later length of 1 reads "7". 268435457 is one byte more than the
// cap of 256 MiB. That frame holds just two body bytes, yet it gives TooLarge and not ShortBody,
// so the announced number is judged before the body is read.
INSTANTIATE_TEST_SUITE_P(
    Frames, ReadMessageTest,
    ::testing::Values(
        FrameCase{"Content-Length: 2\r\n\r\n{}", ReadResult::Message, "{}", {}},
        // Lines ended by a line feed alone.
        FrameCase{"Content-Length: 2\n\n{}", ReadResult::Message, "{}", {}},
        // A lower-case header is not a length; the message waits for a valid one.
        FrameCase{"content-length: 2\r\nContent-Length: 3\r\n\r\n[1]",
                  ReadResult::Message,
                  "[1]",
                  {"Invalid header \"content-length: 2\""}},
        FrameCase{"Content-Type: application/vscode-jsonrpc; charset=utf-8; x=y\r\nContent-Length: 2\r\n\r\n{}",
                  ReadResult::Message,
                  "{}",
                  {}},
        FrameCase{"Content-Length: 2\r\nContent-Type: application/vscode-jsonrpc\r\n\r\n{}",
                  ReadResult::Message,
                  "{}",
                  {"Invalid content type \"application/vscode-jsonrpc\""}},
        // A zero length does not end the header block: the empty line is skipped.
        FrameCase{"Content-Length: 0\r\n\r\nContent-Length: 2\r\n\r\n{}", ReadResult::Message, "{}", {}},
        // The last of two lengths counts.
        FrameCase{"Content-Length: 9\r\nContent-Length: 4\r\n\r\ntrue", ReadResult::Message, "true", {}},
        FrameCase{"Content-Length: abc\r\n\r\nContent-Length: 1\r\n\r\n7", ReadResult::Message, "7", {}},
        // Header texts are shown with their control characters escaped.
        FrameCase{"X-Tab: a\tb\"c\r\nContent-Length: 1\r\n\r\n1",
                  ReadResult::Message,
                  "1",
                  {"Invalid header \"X-Tab: a\\tb\\\"c\""}},
        FrameCase{"", ReadResult::EndOfHeader, "", {}},
        FrameCase{"Content-Length: 2\r\n", ReadResult::EndOfHeader, "", {}},
        FrameCase{"Content-Length: 20\r\n\r\n0123456789", ReadResult::ShortBody, "", {}},
        // A length beyond the cap is refused before any allocation.
        FrameCase{"Content-Length: 268435457\r\n\r\n{}",
                  ReadResult::TooLarge,
                  "",
                  {"Content-Length 268435457 exceeds the limit of 268435456 bytes"}},
        FrameCase{"Content-Length: 4294967295\r\n\r\n",
                  ReadResult::TooLarge,
                  "",
                  {"Content-Length 4294967295 exceeds the limit of 268435456 bytes"}}),
    testing_support::NameBy(&FrameCase::input));

// All three reads share one stream. The first must consume exactly its two body bytes, or the
// second would start inside the next header. The third finds nothing left, which is how the end of
// input after whole messages shows itself.
TEST(ReadMessage, LeavesTheNextMessageUntouched) {
    std::istringstream input("Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[2]");
    const ReadResult first = compiler::server::readMessage(input);
    const ReadResult second = compiler::server::readMessage(input);
    const ReadResult third = compiler::server::readMessage(input);
    EXPECT_EQ(first.body, "{}");
    EXPECT_EQ(second.body, "[2]");
    EXPECT_EQ(third.status, ReadResult::EndOfHeader);
}

// Bodies longer than one read step: every byte arrives in order, and a body that ends early is
// short however many steps it had filled.
TEST(ReadMessage, LongBodiesSpanSeveralSteps) {
    std::string body(300000, '\0');
    // The letters repeat every 26 bytes, so a lost or doubled block shifts everything after it. A
    // block of 65536 bytes, for instance, would shift the letters by 16, and the comparison would
    // fail even if the length were right.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    // The short message behind the long body shows that the last step reads no further than the
    // announced length.
    std::istringstream whole("Content-Length: 300000\r\n\r\n" + body + "Content-Length: 1\r\n\r\n7");
    const ReadResult first = compiler::server::readMessage(whole);
    ASSERT_EQ(first.status, ReadResult::Message);
    EXPECT_EQ(first.body, body);
    EXPECT_EQ(compiler::server::readMessage(whole).body, "7");

    // The header still promises 300000 bytes but 200000 follow. The bytes that did arrive are
    // dropped, not handed out as a partial body, while `announcedLength` keeps the header's
    // number.
    std::istringstream cut("Content-Length: 300000\r\n\r\n" + body.substr(0, 200000));
    const ReadResult shortBody = compiler::server::readMessage(cut);
    EXPECT_EQ(shortBody.status, ReadResult::ShortBody);
    EXPECT_EQ(shortBody.body, "");
    EXPECT_EQ(shortBody.announcedLength, 300000u);
}

// The frame table compares the texts of the log records but not their level, so the level of the
// cap's record is checked here.
TEST(ReadMessage, CapIsAnErrorRecord) {
    testing_support::LogCapture capture;
    std::istringstream input("Content-Length: 4294967295\r\n\r\n");
    compiler::server::readMessage(input);
    const auto lines = capture.lines();
    // An assertion that ends the test, because the next line indexes the first record.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::ERROR);
}

// `body` holds the raw bytes as received and `text` the UTF-8 expected once they are converted.
struct BodyCase {
    std::string body;
    std::string text;
};

class BodyToTextTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyToTextTest, GivesValidText) {
    EXPECT_EQ(compiler::server::bodyToText(GetParam().body).toStdString(), GetParam().text);
}

// The byte E9 is followed by a quote and so starts no valid sequence; it turns into the two bytes
// C3 A9. A zero byte is dropped, and its case passes the length 3 because a plain literal would
// end at that byte. Sequences that are already valid, of three or four bytes, pass unchanged, as
// do backslashes and line ends.
INSTANTIATE_TEST_SUITE_P(Bodies, BodyToTextTest,
                         ::testing::Values(BodyCase{"{\"a\":1}", "{\"a\":1}"},
                                           // A stray Latin-1 byte becomes the character of that code point.
                                           BodyCase{"\"\xE9\"", "\"\xC3\xA9\""},
                                           BodyCase{std::string("a\0b", 3), "ab"},
                                           BodyCase{"back\\slash\t\r\n", "back\\slash\t\r\n"},
                                           BodyCase{"\xF0\x9F\x98\x80 \xE2\x82\xAC", "\xF0\x9F\x98\x80 \xE2\x82\xAC"}),
                         testing_support::NameBy(testing_support::JsonWords(&BodyCase::body)));

TEST(FrameMessage, CountsBytesNotCharacters) {
    // Three characters make four bytes, since the middle one takes two in UTF-8. A count of
    // characters would announce 3 and leave the "z" in the stream as the start of the next header.
    EXPECT_EQ(compiler::server::frameMessage(core::String("a\xC3\xA9z")), "Content-Length: 4\r\n\r\na\xC3\xA9z");
    // An empty text still gets a frame, but the reader takes a zero length as no length yet and
    // goes on to the next header.
    EXPECT_EQ(compiler::server::frameMessage(core::String("")), "Content-Length: 0\r\n\r\n");
}

TEST(FrameMessage, RoundTripsThroughTheReader) {
    const core::String body("{\"jsonrpc\":\"2.0\",\"method\":\"x\",\"params\":{\"t\":\"\xE2\x82\xAC\"}}");
    // Two equal frames stand back to back, so a length that is wrong by even one byte would spoil
    // the second read. The three-byte euro sign makes the byte and character counts differ.
    std::istringstream input(compiler::server::frameMessage(body) + compiler::server::frameMessage(body));
    for (int i = 0; i < 2; ++i) {
        const ReadResult result = compiler::server::readMessage(input);
        ASSERT_EQ(result.status, ReadResult::Message);
        EXPECT_EQ(result.body, body.toStdString());
    }
}

// The result tells whether the stream took the frame. Consecutive frames follow each other with no
// separator, because the length alone marks where a body ends.
TEST(WriteMessage, WritesOneFrameAndNothingToAFailedStream) {
    std::ostringstream output;
    EXPECT_TRUE(compiler::server::writeMessage(output, core::String("{}")));
    EXPECT_TRUE(compiler::server::writeMessage(output, core::String("[1]")));
    EXPECT_EQ(output.str(), "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]");

    std::ostringstream failed;
    // The stream is marked bad before the call, so not even the header may reach its buffer.
    failed.setstate(std::ios::badbit);
    EXPECT_FALSE(compiler::server::writeMessage(failed, core::String("{}")));
    EXPECT_EQ(failed.str(), "");
}

}  // namespace
