/*
 * Checks that a question sent to the client with titled choices runs the handler of the title the
 * client picks, and runs it at most once. The fixture captures the output, so a test takes the
 * request id from the newest registration, builds an answer around that id and hands it straight
 * to process. The shared state is pendingActions, keyed by request id: asking with titles adds an
 * entry, and an answer with that id removes it even when its content is unusable.
 */
#include "compiler/server/provider/messaging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/server/provider/provider_test_support.h"
#include "support/json/messages.h"

using compiler::ReplyExpected;
using compiler::RequestId;
using compiler::provider::Messaging;
using testing_support::CapturedOutput;
using testing_support::json;

namespace {

std::string member(const core::Var& value, const char* key) {
    return value.get(core::Var(key), false).toString().toStdString();
}

// Expects the id to hold a string; for any other alternative std::get throws
// std::bad_variant_access and the test fails.
std::string idText(const RequestId& id) {
    return std::get<core::String>(id).toStdString();
}

// The client's answer to a request of the server, as the server hands it to the handler.
support::JSON::Exchange answer(const RequestId& id, const std::string& tail) {
    // The tail is pasted directly behind the quoted id, so it has to bring its own leading comma.
    return support::JSON::Exchange(json("{\"jsonrpc\":\"2.0\",\"id\":\"" + idText(id) + "\"" + tail + "}"));
}

class ShowMessageRequestTest : public ::testing::Test {
protected:
    // Asks with the titles "Enough" and "Continue"; returns the request id.
    RequestId ask(std::vector<std::string>& ran) {
        // Counted first because earlier questions may already be registered: a second call in the
        // same test goes from 1 to 2.
        const size_t before = output.registrations.size();
        messaging->showMessageRequest(
            "Apply the remaining fixes?", compiler::messages::MessageInfo,
            {{"Enough", [&ran] { ran.push_back("Enough"); }}, {"Continue", [&ran] { ran.push_back("Continue"); }}});
        EXPECT_EQ(output.registrations.size(), before + 1);
        return output.registrations.back().id;
    }

    // Declared ahead of messaging, so the capture is in place before messaging is built and
    // outlives it.
    CapturedOutput output;
    std::shared_ptr<Messaging> messaging = std::make_shared<Messaging>(nullptr);
};

TEST_F(ShowMessageRequestTest, OffersTheTitlesInOrderAndRunsThePickedHandlerOnce) {
    std::vector<std::string> ran;
    const RequestId id = ask(ran);
    ASSERT_EQ(output.texts.size(), 1u);
    // The whole text is compared, so key order counts too: keys come out alphabetically (id,
    // jsonrpc, method, params), while the actions keep the order in which the titles were passed.
    EXPECT_EQ(output.texts[0], R"({"id":")" + idText(id) +
                                   R"(","jsonrpc":"2.0","method":"window/showMessageRequest","params":{)"
                                   R"("actions":[{"title":"Enough"},{"title":"Continue"}],)"
                                   R"("message":"Apply the remaining fixes?","type":3}})");
    const auto& registration = output.registrations[0];
    EXPECT_EQ(registration.handler, messaging);
    EXPECT_EQ(registration.mode, ReplyExpected::Once);
    EXPECT_EQ(messaging->pendingActions.count(id), 1u);

    {
        support::JSON::Exchange exchange = answer(id, R"(,"result":{"title":"Continue"})");
        messaging->process(exchange);
    }
    EXPECT_EQ(ran, std::vector<std::string>{"Continue"});
    EXPECT_TRUE(messaging->pendingActions.empty());

    // A second answer finds nothing to run.
    support::JSON::Exchange again = answer(id, R"(,"result":{"title":"Enough"})");
    messaging->process(again);
    // The second answer picks the other title, so a handler run by it would show up as an extra
    // entry.
    EXPECT_EQ(ran, std::vector<std::string>{"Continue"});
}

TEST_F(ShowMessageRequestTest, TwoQuestionsInFlightAreToldApartByTheirIds) {
    std::vector<std::string> first, second;
    const RequestId firstId = ask(first);
    const RequestId secondId = ask(second);
    EXPECT_NE(firstId, secondId);
    // The later question is answered first; a lookup that took the oldest pending entry instead of
    // the id would put "Enough" into the wrong list.
    support::JSON::Exchange toSecond = answer(secondId, R"(,"result":{"title":"Enough"})");
    messaging->process(toSecond);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"Enough"});
    support::JSON::Exchange toFirst = answer(firstId, R"(,"result":{"title":"Continue"})");
    messaging->process(toFirst);
    EXPECT_EQ(first, std::vector<std::string>{"Continue"});
}

TEST_F(ShowMessageRequestTest, WithoutTitlesNoActionsAreSent) {
    messaging->showMessageRequest("Just so you know", compiler::messages::MessageWarning, {}, std::nullopt);
    ASSERT_EQ(output.texts.size(), 1u);
    const core::Var params = json(output.texts[0]).get(core::Var("params"), false);
    EXPECT_EQ(member(params, "message"), "Just so you know");
    // Not valid means that the key is absent; an explicit JSON null would be read as a null value,
    // which is valid.
    EXPECT_FALSE(params.get(core::Var("actions"), false).isValid());
}

TEST_F(ShowMessageRequestTest, AHandlerMayAskTheNextQuestion) {
    std::vector<std::string> ran;
    RequestId next;
    messaging->showMessageRequest("First?", compiler::messages::MessageInfo,
                                  {{"Yes", [&] {
                                        ran.push_back("Yes");
                                        next = ask(ran);
                                    }}});
    // Read before process runs, because the handler asks again and back() would then give the id
    // of the second question.
    const RequestId first = output.registrations.back().id;
    support::JSON::Exchange exchange = answer(first, R"(,"result":{"title":"Yes"})");
    messaging->process(exchange);
    EXPECT_EQ(ran, std::vector<std::string>{"Yes"});
    // The new entry is added while the first answer is still being processed, so removing the
    // answered question must leave that entry alone: only next remains.
    EXPECT_EQ(messaging->pendingActions.size(), 1u);
    EXPECT_EQ(messaging->pendingActions.count(next), 1u);
}

struct UnusableAnswer {
    const char* tail;        // the answer after its id
    const char* warning;     // the WARNING text, or empty for none
};

class ShowMessageRequestAnswerTest : public ShowMessageRequestTest,
                                     public ::testing::WithParamInterface<UnusableAnswer> {};

TEST_P(ShowMessageRequestAnswerTest, RunsNothingAndForgetsTheQuestion) {
    std::vector<std::string> ran;
    messaging->showMessageRequest("Pick", compiler::messages::MessageInfo,
                                  {{"Enough", [&ran] { ran.push_back("Enough"); }}, {"Silent", nullptr}});
    const RequestId id = output.registrations.back().id;
    // Starts after the question has been sent, so that only lines logged while the answer is
    // processed are counted.
    testing_support::LogCapture capture;
    support::JSON::Exchange exchange = answer(id, GetParam().tail);
    messaging->process(exchange);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(messaging->pendingActions.empty());
    const std::string expected = GetParam().warning;
    if (expected.empty()) {
        EXPECT_TRUE(capture.lines().empty());
    } else {
        // Exactly one line is required, so an additional message fails the case as well.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, core::Log::WARNING);
        EXPECT_EQ(capture.lines()[0].text, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ShowMessageRequestAnswerTest,
                         ::testing::Values(UnusableAnswer{R"(,"result":null)", "Show Message Request has no content"},
                                           UnusableAnswer{R"(,"result":{"title":"Later"})",
                                                          "Answer \"Later\" is not found"},
                                           UnusableAnswer{R"(,"result":{"title":"Silent"})",
                                                          "Answer \"Silent\" has no handler"},
                                           UnusableAnswer{R"(,"result":{"name":"Enough"})", ""},
                                           UnusableAnswer{R"(,"result":"Enough")", ""}),
                         testing_support::NameBy(testing_support::JsonWords(&UnusableAnswer::tail)));

TEST_F(ShowMessageRequestTest, AnAnswerToAnotherRequestIsIgnored) {
    std::vector<std::string> ran;
    const RequestId id = ask(ran);
    testing_support::LogCapture capture;
    // The title is one that was offered, so the foreign id alone keeps the handler from running;
    // the question stays pending for its real answer.
    support::JSON::Exchange exchange(json(R"({"jsonrpc":"2.0","id":"not-ours","result":{"title":"Enough"}})"));
    messaging->process(exchange);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(messaging->pendingActions.count(id), 1u);
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
