/*
 * Drives the providers for shutdown, progress creation and cancellation with hand-written JSON
 * messages and watches their effects on a server. A progress token is first requested from the
 * client, then accepted or refused by the answer to that request, and may be cancelled afterwards.
 * The tests follow these steps through the recorded callbacks, the log and whether progress can be
 * begun. The captured output supplies the ids of create requests and shows whether anything was
 * sent back.
 */
#include "compiler/server/provider/lifecycle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/server/server.h"
#include "compiler/server/provider/provider_test_support.h"
#include "compiler/server/provider/registry.h"
#include "compiler/server/server_test_access.h"
#include "support/json/messages.h"

using compiler::ProgressToken;
using compiler::RequestId;
using testing_support::CapturedOutput;
using testing_support::json;

namespace {

using compiler::ServerTestAccess;

// Shutdown is answered without a server context, hence the null pointer. Comparing the whole list
// also proves that there is exactly one message.
TEST(ShutdownProvider, AnswersNull) {
    CapturedOutput output;
    {
        support::JSON::Exchange exchange(json(R"({"jsonrpc":"2.0","id":9,"method":"shutdown"})"));
        compiler::provider::Shutdown(nullptr).process(exchange);
    }
    EXPECT_EQ(output.texts, std::vector<std::string>{R"({"id":9,"jsonrpc":"2.0","result":null})"});
}

// Records which of its operations the server called.
struct RecordingCallbacks final : compiler::Server::ProgressCallbacks {
    // Kept in the order of the calls, so a test can check sequence and number at once.
    std::vector<std::string> calls;
    void requestFailed() override { calls.push_back("failed"); }
    void requestDenied() override { calls.push_back("denied"); }
    void requestAccepted() override { calls.push_back("accepted"); }
    void cancelled() override { calls.push_back("cancelled"); }
};

// Plays the client's part: the helpers take the id from the server's request, feed the answer back
// and send cancel notifications.
class ProgressProvidersTest : public ::testing::Test {
protected:
    // Set directly because these tests send no "initialize", which would otherwise record it.
    ProgressProvidersTest() { server.session().clientFacts().clientSupportsWorkDoneProgress = true; }

    // Asks the client for `token`; returns the id of the create request.
    RequestId requestToken(const ProgressToken& token) {
        // The server picks the id itself, so the only way to answer is to read it back from the
        // captured registration. The handler registered there must be the same provider that
        // `answerCreate` calls.
        EXPECT_TRUE(server.progress().requestProgress(token, callbacks));
        EXPECT_FALSE(output.registrations.empty());
        const auto& registration = output.registrations.back();
        EXPECT_EQ(registration.handler, ServerTestAccess::progressCreateProvider(server));
        return registration.id;
    }

    // Hands the client's answer to the server's handler of create answers.
    void answerCreate(const RequestId& id, const std::string& tail) {
        // `tail` starts with a comma and holds the "result" or "error" member. The id must be a
        // string; `std::get` throws if it holds another type.
        support::JSON::Exchange exchange(
            json(R"({"jsonrpc":"2.0","id":")" + std::get<core::String>(id).toStdString() + "\"" + tail + "}"));
        ServerTestAccess::progressCreateProvider(server)->process(exchange);
    }

    void cancel(const std::string& params) {
        support::JSON::Exchange exchange(
            json(R"({"jsonrpc":"2.0","method":"window/workDoneProgress/cancel","params":)" + params + "}"));
        compiler::provider::createProvider("window/workDoneProgress/cancel", &ServerTestAccess::context(server))
            ->process(exchange);
    }

    // Serves as a probe of the token's state: it returns true only once the client has accepted
    // the token. A true result also means that the progress has really begun.
    bool begin(const ProgressToken& token) { return server.progress().beginProgress(token, "Parsing", "", 0, false); }

    compiler::Server server;
    // Installed after the server's own output, so that it takes the messages while it lives.
    CapturedOutput output;
    // Shared with the server, so the test can still read the calls after handing the object over.
    std::shared_ptr<RecordingCallbacks> callbacks = std::make_shared<RecordingCallbacks>();
};

// Before the answer the token cannot begin, after it the token can. The second, identical answer
// must not add another "accepted".
TEST_F(ProgressProvidersTest, AnAnswerWithoutErrorAcceptsTheToken) {
    const ProgressToken token(core::String("parsing_1"));
    const RequestId id = requestToken(token);
    EXPECT_FALSE(begin(token));
    answerCreate(id, R"(,"result":null)");
    EXPECT_EQ(callbacks->calls, std::vector<std::string>{"accepted"});
    EXPECT_TRUE(begin(token));
    // The answer is handled once: a repeated one finds no pending request.
    answerCreate(id, R"(,"result":null)");
    EXPECT_EQ(callbacks->calls, std::vector<std::string>{"accepted"});
}

// An error member means refusal whatever its code, and the token stays unusable.
TEST_F(ProgressProvidersTest, AnErrorAnswerRefusesTheToken) {
    const ProgressToken token(core::String("parsing_2"));
    const RequestId id = requestToken(token);
    answerCreate(id, R"(,"error":{"code":-32603,"message":"no"})");
    EXPECT_EQ(callbacks->calls, std::vector<std::string>{"denied"});
    EXPECT_FALSE(begin(token));
}

TEST_F(ProgressProvidersTest, AnAnswerToAnotherRequestChangesNothing) {
    const ProgressToken token(core::String("parsing_3"));
    requestToken(token);
    // A well-formed id that belongs to no request, followed by a null id. Neither may settle the
    // pending request, so no callback runs and the token still cannot begin.
    answerCreate(RequestId(core::String("00000000-0000-4000-8000-000000000000")), R"(,"result":null)");
    support::JSON::Exchange nullId(json(R"({"jsonrpc":"2.0","id":null,"result":null})"));
    ServerTestAccess::progressCreateProvider(server)->process(nullId);
    EXPECT_TRUE(callbacks->calls.empty());
    EXPECT_FALSE(begin(token));
}

TEST_F(ProgressProvidersTest, CancellingAnActiveTokenStopsItsReports) {
    const ProgressToken token(7);
    answerCreate(requestToken(token), R"(,"result":null)");
    // Installed after the token is accepted, so that only the messages of the cancellation are
    // compared.
    testing_support::LogCapture capture;
    cancel(R"({"token":7})");
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"Progress 7 cancelled"});
    EXPECT_EQ(callbacks->calls, (std::vector<std::string>{"accepted", "cancelled"}));
    // A cancelled token can be neither begun nor ended.
    EXPECT_FALSE(begin(token));
    EXPECT_FALSE(server.progress().endProgress(token, ""));
}

// The params of a cancel notification and the log lines expected; an empty list means that the
// server was not reached.
struct CancelCase {
    const char* params;
    std::vector<std::string> logged;
};

class ProgressCancelParamsTest : public ProgressProvidersTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ProgressCancelParamsTest, OnlyReadableTokensReachTheServer) {
    testing_support::LogCapture capture;
    cancel(GetParam().params);
    EXPECT_EQ(capture.texts(), GetParam().logged);
    // A notification is never answered, also when its parameters are bad.
    EXPECT_TRUE(output.texts.empty());
}

// Strings are logged in quotes and integers bare. Neither token was requested before, and the
// cancellation is logged all the same. A bool, null, a fraction, a missing token and an array in
// place of the params object are all dropped silently.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ProgressCancelParamsTest,
    ::testing::Values(CancelCase{R"({"token":"abc"})", {"Progress \"abc\" cancelled"}},
                      CancelCase{R"({"token":-3})", {"Progress -3 cancelled"}},
                      CancelCase{R"({"token":true})", {}}, CancelCase{R"({"token":null})", {}},
                      CancelCase{R"({"token":1.5})", {}}, CancelCase{R"({})", {}}, CancelCase{R"([])", {}}),
    testing_support::NameBy(testing_support::JsonWords(&CancelCase::params)));

// One provider handles all the messages in turn: a numeric and a string id, an id of the wrong
// type, no id, and no params at all. None of them may produce output, since a notification has no
// answer, not even an error.
TEST_F(ProgressProvidersTest, CancelRequestNeverAnswersItself) {
    const auto provider = compiler::provider::createProvider("$/cancelRequest", &ServerTestAccess::context(server));
    for (const char* params : {R"({"id":4})", R"({"id":"4"})", R"({"id":true})", R"({})"}) {
        support::JSON::Exchange exchange(
            json(std::string(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":)") + params + "}"));
        provider->process(exchange);
    }
    support::JSON::Exchange withoutParams(json(R"({"jsonrpc":"2.0","method":"$/cancelRequest"})"));
    provider->process(withoutParams);
    EXPECT_TRUE(output.texts.empty());
}

}  // namespace
