/*
 * Checks the guards around provider calls: an exception thrown while a message is handled is
 * logged and, for a request, turned into an error answer, and it does not reach the caller.
 * ScriptedProvider first sets a result and then throws as its case demands. The tests drive it
 * through processGuarded or runGuarded, whose return value tells whether the call returned
 * normally, and compare the captured output and log afterwards.
 */
#include "compiler/server/provider/provider.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/server/provider/provider_test_support.h"
#include "support/json/messages.h"

using testing_support::CapturedOutput;
using testing_support::json;

namespace {

// Answers with its result, or fails in the way it was told to.
struct ScriptedProvider final : compiler::provider::Provider, compiler::provider::MessageProcessor {
    enum Failure { None, Standard, Other };
    explicit ScriptedProvider(Failure failure) : Provider(nullptr), failure(failure) {}

    // Both entry points lead to act, so the two guards face the same behaviour and are held to the
    // same outcome.
    void process(support::JSON::Exchange& exchange) override { act(exchange); }
    void run(support::JSON::Exchange& exchange) override { act(exchange); }

    void act(support::JSON::Exchange& exchange) {
        // Set before the failure on purpose of the check: the error answer has to replace this
        // result, so "half done" may appear only in the cases that do not throw.
        exchange.setResult(core::Var(core::String("half done")));
        if (failure == Standard) throw std::out_of_range("Index 4 is out of range");
        // An int is not a std::exception and has no what() text, so the guard can report only a
        // general message.
        if (failure == Other) throw 42;
    }

    Failure failure;
};

struct GuardCase {
    ScriptedProvider::Failure failure;
    bool viaProcessor;
    bool returnedNormally;
    std::string answer;
    std::vector<std::string> logged;
};

class GuardedCallTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardedCallTest, AFailureAnswersOnlyThisRequest) {
    const GuardCase& row = GetParam();
    CapturedOutput output;
    testing_support::LogCapture capture;
    ScriptedProvider scripted(row.failure);
    {
        // The inner block ends the exchange before the output is compared, so whatever is sent up
        // to and including its destruction counts.
        support::JSON::Exchange exchange(json(R"({"jsonrpc":"2.0","id":"r1","method":"textDocument/hover"})"));
        const bool normal = row.viaProcessor ? compiler::provider::runGuarded(scripted, exchange)
                                             : compiler::provider::processGuarded(scripted, exchange);
        EXPECT_EQ(normal, row.returnedNormally);
    }
    EXPECT_EQ(output.texts, std::vector<std::string>{row.answer});
    // Stops the test on a different count, since the loop below indexes the captured lines by the
    // expected ones.
    ASSERT_EQ(capture.lines().size(), row.logged.size());
    for (size_t i = 0; i < row.logged.size(); ++i) {
        EXPECT_EQ(capture.lines()[i].level, core::Log::ERROR);
        EXPECT_EQ(capture.lines()[i].text, row.logged[i]);
    }
}

// The client gets the what() text under -32603, the internal error of JSON-RPC; the exception's
// type appears only in the log line.
const char* const kFailedAnswer =
    R"({"error":{"code":-32603,"message":"Index 4 is out of range"},"id":"r1","jsonrpc":"2.0"})";
const char* const kOtherFailedAnswer =
    R"({"error":{"code":-32603,"message":"Uncaught exception"},"id":"r1","jsonrpc":"2.0"})";
const char* const kResultAnswer = R"({"id":"r1","jsonrpc":"2.0","result":"half done"})";

INSTANTIATE_TEST_SUITE_P(
    Calls, GuardedCallTest,
    ::testing::Values(
        GuardCase{ScriptedProvider::None, false, true, kResultAnswer, {}},
        GuardCase{ScriptedProvider::None, true, true, kResultAnswer, {}},
        GuardCase{ScriptedProvider::Standard, false, false, kFailedAnswer,
                  {"Uncaught exception (std::out_of_range): Index 4 is out of range"}},
        GuardCase{ScriptedProvider::Standard, true, false, kFailedAnswer,
                  {"Uncaught exception (std::out_of_range): Index 4 is out of range"}},
        GuardCase{ScriptedProvider::Other, false, false, kOtherFailedAnswer, {"Uncaught exception"}},
        GuardCase{ScriptedProvider::Other, true, false, kOtherFailedAnswer, {"Uncaught exception"}}),
    testing_support::NameBy(
        [](const GuardCase& c) {
            // The failure alone would name two rows alike, as each runs through both guards; the
            // flag below tells them apart.
            return c.failure == ScriptedProvider::None       ? "no failure"
                   : c.failure == ScriptedProvider::Standard ? "standard exception"
                                                             : "other exception";
        },
        testing_support::Flag(&GuardCase::viaProcessor, "via processor")));

TEST(GuardedCall, AFailingNotificationSendsNothing) {
    CapturedOutput output;
    testing_support::LogCapture capture;
    ScriptedProvider scripted(ScriptedProvider::Standard);
    {
        // Without an id the message is a notification, which JSON-RPC leaves unanswered, so the
        // failure shows only in the return value and the log.
        support::JSON::Exchange exchange(json(R"({"jsonrpc":"2.0","method":"initialized"})"));
        EXPECT_FALSE(compiler::provider::processGuarded(scripted, exchange));
    }
    EXPECT_TRUE(output.texts.empty());
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"Uncaught exception (std::out_of_range): Index 4 is out of range"});
}

}  // namespace
