// Request ids, response ids and progress tokens: their text forms, the conversions between them,
// the test for a set token, and the hash that tells the two alternatives apart.
#include "support/json/request_id.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "common/param_name.h"

namespace {

using namespace support::JSON;
using LSP::RequestId;
using LSP::ResponseId;

struct ResponseIdCase {
    ResponseId id;
    // The expected result of idToText for the id. A string id keeps its quotes here, which is what
    // separates the text "7" from the integer 7.
    std::string text;
    bool isRequestId;
};

class ResponseIdTest : public ::testing::TestWithParam<ResponseIdCase> {};

TEST_P(ResponseIdTest, TextAndRequestIdAgree) {
    const ResponseIdCase& row = GetParam();
    EXPECT_EQ(LSP::idToText(row.id).toStdString(), row.text);
    // No row uses -1, so finding it afterwards shows that a refused conversion wrote nothing to
    // its output argument.
    RequestId request(-1);
    ASSERT_EQ(LSP::toRequestId(row.id, request), row.isRequestId);
    if (!row.isRequestId) {
        EXPECT_EQ(request, RequestId(-1));  // left unchanged
        return;
    }
    EXPECT_EQ(LSP::idToText(request).toStdString(), row.text);
    // The way back must restore the same alternative as well as the value: 7 may not return as the
    // string "7".
    EXPECT_EQ(LSP::toResponseId(request), row.id);
}

// The lowest 32-bit integer is written as -2147483647 - 1 because 2147483648 does not fit an int.
// The quote inside a"b stays unescaped in the expected text.
INSTANTIATE_TEST_SUITE_P(Ids, ResponseIdTest,
                         ::testing::Values(ResponseIdCase{ResponseId(7), "7", true},
                                           ResponseIdCase{ResponseId(-2147483647 - 1), "-2147483648", true},
                                           ResponseIdCase{ResponseId(core::String("7")), "\"7\"", true},
                                           ResponseIdCase{ResponseId(core::String("a\"b")), "\"a\"b\"", true},
                                           ResponseIdCase{ResponseId(std::monostate()), "null", false}),
                         testing_support::NameBy(&ResponseIdCase::text));

TEST(ProgressToken, ZeroAndTheEmptyTextAreNoToken) {
    EXPECT_FALSE(LSP::isProgressTokenSet(LSP::ProgressToken(0)));
    EXPECT_FALSE(LSP::isProgressTokenSet(LSP::ProgressToken(core::String())));
    // Negative integers count as set, and so does the text "0": only the integer 0 and the empty
    // string mean no token.
    EXPECT_TRUE(LSP::isProgressTokenSet(LSP::ProgressToken(-1)));
    EXPECT_TRUE(LSP::isProgressTokenSet(LSP::ProgressToken(core::String("0"))));
}

TEST(RequestIdHash, TheIntegerAndItsTextAreDifferentKeys) {
    const RequestIdHash hash;
    EXPECT_EQ(hash(RequestId(5)), hash(RequestId(5)));
    EXPECT_EQ(hash(RequestId(core::String("5"))), hash(RequestId(core::String("5"))));
    // Equal hashes would still be legal for unequal keys; this asks for more, that 5 and "5" do
    // not collide.
    EXPECT_NE(hash(RequestId(5)), hash(RequestId(core::String("5"))));
    EXPECT_NE(RequestId(5), RequestId(core::String("5")));
}

}  // namespace
