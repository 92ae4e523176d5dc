#include "compiler/server/provider/messaging.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/server/provider/provider_test_support.h"
#include "support/json/messages.h"

using compiler::ReplyExpected;
using compiler::RequestId;
using compiler::provider::Messaging;
using compiler::provider::ServerRequest;
using testing_support::CapturedOutput;
using testing_support::json;

namespace {

std::string member(const core::Var& value, const char* key) {
    return value.get(core::Var(key), false).toString().toStdString();
}

std::string idText(const RequestId& id) {
    return std::get<core::String>(id).toStdString();
}

// The client's answer to a request of the server, as the server hands it to the handler.
support::JSON::Exchange answer(const RequestId& id, const std::string& tail) {
    return support::JSON::Exchange(json("{\"jsonrpc\":\"2.0\",\"id\":\"" + idText(id) + "\"" + tail + "}"));
}

TEST(MessagingBuilders, NotificationsCarryTheirParamsInKeyOrder) {
    support::JSON::LSP::PublishDiagnosticsParams diagnostics;
    diagnostics.uri.text = core::String("file:///w/a.k");
    EXPECT_EQ(Messaging::publishDiagnostics(diagnostics).toStdString(),
              R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
              R"("params":{"diagnostics":[],"uri":"file:///w/a.k"}})");
    diagnostics.version = 3;
    EXPECT_EQ(Messaging::publishDiagnostics(diagnostics).toStdString(),
              R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
              R"("params":{"diagnostics":[],"uri":"file:///w/a.k","version":3}})");

    support::JSON::LSP::FilelistChangedParams files{"file:///w/main.k", {"file:///w/main.k", "file:///w/b.k"}};
    EXPECT_EQ(Messaging::filelistChanged(files).toStdString(),
              R"({"jsonrpc":"2.0","method":"workspace/filelistChanged",)"
              R"("params":{"filelist":["file:///w/main.k","file:///w/b.k"],"rootUri":"file:///w/main.k"}})");

    support::JSON::LSP::SemanticHighlightingParams highlighting;
    highlighting.textDocument.uri.text = core::String("file:///w/a.k");
    highlighting.textDocument.version = 2;
    highlighting.lines.push_back({4, "AAAAAQADABE="});
    EXPECT_EQ(Messaging::semanticHighlighting(highlighting).toStdString(),
              R"({"jsonrpc":"2.0","method":"textDocument/semanticHighlighting",)"
              R"("params":{"lines":[{"line":4,"semanticHighlightingTokens":"AAAAAQADABE="}],)"
              R"("textDocument":{"uri":"file:///w/a.k","version":2}}})");
}

TEST(MessagingBuilders, ProgressTakesEitherKindOfToken) {
    EXPECT_EQ(Messaging::progress(RequestId(7), json(R"({"kind":"end"})")).toStdString(),
              R"({"jsonrpc":"2.0","method":"$/progress","params":{"token":7,"value":{"kind":"end"}}})");
    EXPECT_EQ(Messaging::progress(RequestId(core::String("parsing_1")), json(R"({"kind":"report"})")).toStdString(),
              R"({"jsonrpc":"2.0","method":"$/progress","params":{"token":"parsing_1","value":{"kind":"report"}}})");
}

TEST(MessagingBuilders, RequestsGetFreshUuidIds) {
    auto handler = std::make_shared<Messaging>(nullptr);
    const ServerRequest create =
        Messaging::workDoneProgressCreate(RequestId(core::String("parsing_3")), handler, ReplyExpected::Once);
    ASSERT_TRUE(std::holds_alternative<core::String>(create.id));
    const std::string id = idText(create.id);
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(create.handler, handler);
    EXPECT_EQ(create.mode, ReplyExpected::Once);
    EXPECT_EQ(create.text.toStdString(), R"({"id":")" + id +
                                             R"(","jsonrpc":"2.0","method":"window/workDoneProgress/create",)"
                                             R"("params":{"token":"parsing_3"}})");

    const ServerRequest refresh = Messaging::semanticTokensRefresh(nullptr, ReplyExpected::None);
    EXPECT_EQ(refresh.handler, nullptr);
    EXPECT_EQ(refresh.mode, ReplyExpected::None);
    EXPECT_EQ(refresh.text.toStdString(),
              R"({"id":")" + idText(refresh.id) + R"(","jsonrpc":"2.0","method":"workspace/semanticTokens/refresh"})");

    std::set<std::string> ids;
    for (int i = 0; i < 2000; ++i) ids.insert(idText(Messaging::newRequestId()));
    EXPECT_EQ(ids.size(), 2000u);
}

TEST(MessagingSenders, LogAndShowMessagesGoOutWhole) {
    CapturedOutput output;
    Messaging::logMessage("Server started", compiler::provider::MessageInfo);
    Messaging::showMessage("Cannot open \"a.k\"", compiler::provider::MessageWarning);
    EXPECT_EQ(output.texts,
              (std::vector<std::string>{
                  R"({"jsonrpc":"2.0","method":"window/logMessage","params":{"message":"Server started","type":3}})",
                  R"({"jsonrpc":"2.0","method":"window/showMessage","params":{"message":"Cannot open \"a.k\"","type":2}})"}));
    EXPECT_TRUE(output.registrations.empty());
}

TEST(MessagingSenders, SendingARequestWritesBeforeRegistering) {
    struct OrderedOutput final : support::JSON::MessageOutput {
        std::vector<std::string> events;
        void send(const core::String&) override { events.push_back("send"); }
        void registerServerRequest(const RequestId&, std::shared_ptr<support::JSON::ReplyHandler>,
                                   ReplyExpected) override {
            events.push_back("register");
        }
    } output;
    support::JSON::MessageOutput* previous = support::JSON::setMessageOutput(&output);
    Messaging::send(Messaging::semanticTokensRefresh(nullptr, ReplyExpected::None));
    support::JSON::setMessageOutput(previous);
    EXPECT_EQ(output.events, (std::vector<std::string>{"send", "register"}));
}

class ShowMessageRequestTest : public ::testing::Test {
protected:
    // Asks with the titles "Enough" and "Continue"; returns the request id.
    RequestId ask(std::vector<std::string>& ran) {
        const size_t before = output.registrations.size();
        messaging->showMessageRequest(
            "Apply the remaining fixes?", compiler::provider::MessageInfo,
            {{"Enough", [&ran] { ran.push_back("Enough"); }}, {"Continue", [&ran] { ran.push_back("Continue"); }}});
        EXPECT_EQ(output.registrations.size(), before + 1);
        return output.registrations.back().id;
    }

    CapturedOutput output;
    std::shared_ptr<Messaging> messaging = std::make_shared<Messaging>(nullptr);
};

TEST_F(ShowMessageRequestTest, OffersTheTitlesInOrderAndRunsThePickedHandlerOnce) {
    std::vector<std::string> ran;
    const RequestId id = ask(ran);
    ASSERT_EQ(output.texts.size(), 1u);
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
    EXPECT_EQ(ran, std::vector<std::string>{"Continue"});
}

TEST_F(ShowMessageRequestTest, TwoQuestionsInFlightAreToldApartByTheirIds) {
    std::vector<std::string> first, second;
    const RequestId firstId = ask(first);
    const RequestId secondId = ask(second);
    EXPECT_NE(firstId, secondId);
    support::JSON::Exchange toSecond = answer(secondId, R"(,"result":{"title":"Enough"})");
    messaging->process(toSecond);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"Enough"});
    support::JSON::Exchange toFirst = answer(firstId, R"(,"result":{"title":"Continue"})");
    messaging->process(toFirst);
    EXPECT_EQ(first, std::vector<std::string>{"Continue"});
}

TEST_F(ShowMessageRequestTest, WithoutTitlesNoActionsAreSent) {
    messaging->showMessageRequest("Just so you know", compiler::provider::MessageWarning, {}, std::nullopt);
    ASSERT_EQ(output.texts.size(), 1u);
    const core::Var params = json(output.texts[0]).get(core::Var("params"), false);
    EXPECT_EQ(member(params, "message"), "Just so you know");
    EXPECT_FALSE(params.get(core::Var("actions"), false).isValid());
}

TEST_F(ShowMessageRequestTest, AHandlerMayAskTheNextQuestion) {
    std::vector<std::string> ran;
    RequestId next;
    messaging->showMessageRequest("First?", compiler::provider::MessageInfo,
                                  {{"Yes", [&] {
                                        ran.push_back("Yes");
                                        next = ask(ran);
                                    }}});
    const RequestId first = output.registrations.back().id;
    support::JSON::Exchange exchange = answer(first, R"(,"result":{"title":"Yes"})");
    messaging->process(exchange);
    EXPECT_EQ(ran, std::vector<std::string>{"Yes"});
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
    messaging->showMessageRequest("Pick", compiler::provider::MessageInfo,
                                  {{"Enough", [&ran] { ran.push_back("Enough"); }}, {"Silent", nullptr}});
    const RequestId id = output.registrations.back().id;
    testing_support::LogCapture capture;
    support::JSON::Exchange exchange = answer(id, GetParam().tail);
    messaging->process(exchange);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(messaging->pendingActions.empty());
    const std::string expected = GetParam().warning;
    if (expected.empty()) {
        EXPECT_TRUE(capture.lines().empty());
    } else {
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
    support::JSON::Exchange exchange(json(R"({"jsonrpc":"2.0","id":"not-ours","result":{"title":"Enough"}})"));
    messaging->process(exchange);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(messaging->pendingActions.count(id), 1u);
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
