// Requests that wait for the parsed project: arrival order, dropping on a new change, cancelling
// by id, and a failing processor that must not take the others down.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "compiler/server/message_stream.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/server.h"
#include "core/map.h"
#include "objects/baseobj.h"
#include "objects/parse_json.h"
#include "server_test_access.h"
#include "support/json/messages.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::ServerTestAccess;

core::Var parse(const std::string& text) {
    return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef()));
}

std::string text(const core::Var& value) { return core::cast::to<core::String>(value, false).toStdString(); }

// Answers with the text it was made with and writes that text into a shared journal when it runs,
// so a test sees the order of runs and of answers.
class JournalProcessor final : public compiler::provider::MessageProcessor {
public:
    JournalProcessor(std::string name, std::vector<std::string>& journal, bool fails = false)
        : name(std::move(name)), journal(journal), fails(fails) {}
    void run(support::JSON::Exchange& exchange) override {
        journal.push_back(name);
        if (fails) throw std::runtime_error("processor of " + name + " failed");
        exchange.setResult(core::Var(core::String(name)));
    }

private:
    std::string name;
    std::vector<std::string>& journal;
    bool fails;
};

class WaitingRequests : public ::testing::Test {
protected:
    WaitingRequests() {
        server.project().tuning().pool = &threads;
        server.connectStreams(&input, &output);
    }

    // Hands a hover request with the given JSON id to the server, read from its text as the
    // server reads it.
    void hand(const std::string& idJson, const std::string& name, bool fails = false) {
        const core::String message(R"({"jsonrpc":"2.0","id":)" + idJson + R"(,"method":"textDocument/hover","params":{}})");
        support::JSON::Exchange exchange(parse(message.toStdString()), message);
        std::unique_ptr<compiler::provider::MessageProcessor> processor =
            std::make_unique<JournalProcessor>(name, journal, fails);
        server.project().whenParsed(exchange, std::move(processor));
    }

    // The answers written so far as (the id as written, result text or "error <code> <message>").
    std::vector<std::pair<std::string, std::string>> answers() {
        std::istringstream written(output.str());
        output.str("");
        std::vector<std::pair<std::string, std::string>> result;
        for (;;) {
            const auto read = compiler::server::readMessage(written);
            if (read.status != compiler::server::ReadResult::Message) break;
            const core::Map message = core::cast::to<core::Map>(parse(read.body), false);
            if (!message.hasKey("id")) continue;  // the reparse's own notifications
            const std::string idText = object::jsonValueText(core::String(read.body), {"id"}).toStdString();
            if (message.hasKey("error")) {
                const core::Map error = core::cast::to<core::Map>(message.get("error"), false);
                result.emplace_back(idText, "error " + text(error.get("code")) + " " + text(error.get("message")));
            } else {
                result.emplace_back(idText, text(message.get("result")));
            }
        }
        return result;
    }

    using Answers = std::vector<std::pair<std::string, std::string>>;
    support::ThreadPoolManager threads;  // the reparse that ends the wait parses on the pool
    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
    std::vector<std::string> journal;
};

TEST_F(WaitingRequests, RunInArrivalOrderOnceParsed) {
    testing_support::LogCapture capture;
    hand("1", "first");
    hand("2", "second");
    hand("\"t\"", "third");
    EXPECT_EQ(server.project().status().waitingRequests, 3u);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(answers().empty());
    server.project().reparseProjectNow();  // its end runs what waits
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(answers(), (Answers{{"1", "first"}, {"2", "second"}, {"\"t\"", "third"}}));
    EXPECT_EQ(server.project().status().waitingRequests, 0u);
    const auto texts = capture.texts();
    for (const char* wanted : {"Storing request id=1 \"textDocument/hover\" until parsed",
                               "Storing request id=\"t\" \"textDocument/hover\" until parsed",
                               "Processing postponed request id=2 \"textDocument/hover\""})
        EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
}

TEST_F(WaitingRequests, WhenParsedTheProcessorRunsAtOnceAndTheCallerAnswers) {
    server.project().markCurrent(true);
    testing_support::LogCapture capture;
    {
        support::JSON::Exchange exchange(
            parse(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{}})"));
        server.project().whenParsed(exchange, std::make_unique<JournalProcessor>("now", journal));
        EXPECT_EQ(journal, std::vector<std::string>{"now"});
        EXPECT_TRUE(answers().empty());  // the exchange answers when the caller ends it
    }
    EXPECT_EQ(answers(), (Answers{{"7", "now"}}));
    EXPECT_EQ(server.project().status().waitingRequests, 0u);
    const auto texts = capture.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Processing request id=7 \"textDocument/hover\" now"),
              texts.end());
}

TEST_F(WaitingRequests, ANewReparseDropsThemUnrun) {
    hand("1", "a");
    hand("\"x\"", "b");
    testing_support::LogCapture capture;
    server.project().reparseProjectLater(1);
    EXPECT_TRUE(journal.empty());
    const std::string stale = "error -32801 Content modified, project reparsing needed";
    EXPECT_EQ(answers(), (Answers{{"1", stale}, {"\"x\"", stale}}));
    EXPECT_EQ(server.project().status().waitingRequests, 0u);
    const auto texts = capture.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Dropping request \"1\""), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Dropping request \"\"x\"\""), 1);
    // Nothing is left to run.
    server.project().reparseProjectNow();  // its end runs what waits
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(answers().empty());
}

TEST_F(WaitingRequests, CancellingAnswersEveryRequestWithThatIdOnly) {
    hand("3", "int three");
    hand("\"3\"", "text three");
    hand("4", "four");
    hand("3", "int three again");
    server.project().cancelWaitingRequest(core::String("3"));
    const std::string cancelled = "error -32800 Cancelled by client";
    EXPECT_EQ(answers(), (Answers{{"3", cancelled}, {"3", cancelled}}));
    // An id that does not wait changes nothing and sends nothing.
    server.project().cancelWaitingRequest(core::String("99"));
    server.project().cancelWaitingRequest(core::String("\"4\""));
    EXPECT_TRUE(answers().empty());
    EXPECT_EQ(server.project().status().waitingRequests, 2u);
    server.project().reparseProjectNow();  // its end runs what waits
    EXPECT_EQ(journal, (std::vector<std::string>{"text three", "four"}));
    EXPECT_EQ(answers(), (Answers{{"\"3\"", "text three"}, {"4", "four"}}));
}

// A cancellation names its request as the client wrote the request's id: two ids that read as
// the same value (a lone surrogate reads as U+FFFD) are two requests, and every answer, the
// cancellation's and the dropping's, carries the id as written.
TEST_F(WaitingRequests, CancellingMatchesTheIdAsWritten) {
    hand(R"("x\ud800")", "high");
    hand(R"("x\udc00")", "low");
    hand(R"("a\u0041")", "escaped");
    hand(R"("x\ufffd")", "replacement");
    server.project().cancelWaitingRequest(core::String(R"("x\ud800")"));
    server.project().cancelWaitingRequest(core::String(R"("aA")"));
    EXPECT_EQ(answers(), (Answers{{R"("x\ud800")", "error -32800 Cancelled by client"}}));
    server.project().reparseProjectLater(1);
    const std::string stale = "error -32801 Content modified, project reparsing needed";
    EXPECT_EQ(answers(), (Answers{{R"("x\udc00")", stale}, {R"("a\u0041")", stale}, {R"("x\ufffd")", stale}}));
    EXPECT_TRUE(journal.empty());
}

TEST_F(WaitingRequests, AFailingProcessorAnswersItsOwnRequestAndTheRestRun) {
    hand("1", "before");
    hand("2", "broken", true);
    hand("3", "after");
    server.project().reparseProjectNow();  // its end runs what waits
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "broken", "after"}));
    const Answers written = answers();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], (std::pair<std::string, std::string>{"1", "before"}));
    EXPECT_EQ(written[1].first, "2");
    EXPECT_EQ(written[1].second.rfind("error -32603 ", 0), 0u) << written[1].second;
    EXPECT_EQ(written[2], (std::pair<std::string, std::string>{"3", "after"}));
    EXPECT_EQ(server.project().status().waitingRequests, 0u);
}

// Once the pool's work is to stop (a shutdown is on its way), no reparse will make the analysis
// current: the requests that wait for one, and those that come, are answered at once, and the
// reparse that would have run them does not start.
TEST_F(WaitingRequests, OnceTheWorkIsToStopTheyAreRefused) {
    testing_support::LogCapture capture;
    hand("1", "waiting");
    threads.requestStop();
    hand("2", "after the stop");
    const std::string refused = "error -32803 Shutting down";
    EXPECT_EQ(answers(), (Answers{{"2", refused}}));
    server.project().reparseProjectNow();
    EXPECT_EQ(answers(), (Answers{{"1", refused}}));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(server.project().status().parsed);
    const auto texts = capture.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Not parsing project: shutting down"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Parsing project..."), texts.end());
}

}  // namespace
