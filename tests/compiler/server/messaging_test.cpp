/*
 * Checks the JSON text of the messages the server sends to its client, and the way they leave it.
 * Builders turn parameters into finished text, which is compared character by character, so key
 * order and absent keys matter. A request additionally carries a fresh id, a reply handler and a
 * reply mode. Senders pass the text to the process's current message output, which the tests
 * replace with a recording one; for a request the output is also told the id, so that a reply can
 * be matched.
 */
#include "compiler/server/messaging.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "compiler/server/provider/provider_test_support.h"
#include "support/json/messages.h"

namespace messages = compiler::messages;
using compiler::ReplyExpected;
using compiler::RequestId;
using testing_support::CapturedOutput;
using testing_support::json;

namespace {

// Works for text ids alone: `std::get` throws when the id holds a number.
std::string idText(const RequestId& id) {
    return std::get<core::String>(id).toStdString();
}

// A reply handler that is only held, never called.
struct NoAnswer final : support::JSON::ReplyHandler {
    // Empty because the test compares just the pointer to this handler.
    void process(support::JSON::Exchange&) override {}
};

// Keys come out in alphabetical order, whatever order the fields are declared or set in: `uri` is
// set first here yet follows `diagnostics`.
TEST(MessagingBuilders, NotificationsCarryTheirParamsInKeyOrder) {
    support::JSON::LSP::PublishDiagnosticsParams diagnostics;
    diagnostics.uri.text = core::String("file:///w/a.k");
    EXPECT_EQ(messages::publishDiagnostics(diagnostics).toStdString(),
              R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
              R"("params":{"diagnostics":[],"uri":"file:///w/a.k"}})");
    // Until it is set, the version is left out of the text altogether, not written as null.
    diagnostics.version = 3;
    EXPECT_EQ(messages::publishDiagnostics(diagnostics).toStdString(),
              R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
              R"("params":{"diagnostics":[],"uri":"file:///w/a.k","version":3}})");

    // The root comes first in the initializer, but `filelist` sorts before `rootUri` in the
    // output.
    support::JSON::LSP::FilelistChangedParams files{"file:///w/main.k", {"file:///w/main.k", "file:///w/b.k"}};
    EXPECT_EQ(messages::filelistChanged(files).toStdString(),
              R"({"jsonrpc":"2.0","method":"workspace/filelistChanged",)"
              R"("params":{"filelist":["file:///w/main.k","file:///w/b.k"],"rootUri":"file:///w/main.k"}})");

    support::JSON::LSP::SemanticHighlightingParams highlighting;
    highlighting.textDocument.uri.text = core::String("file:///w/a.k");
    highlighting.textDocument.version = 2;
    highlighting.lines.push_back({4, "AAAAAQADABE="});
    EXPECT_EQ(messages::semanticHighlighting(highlighting).toStdString(),
              R"({"jsonrpc":"2.0","method":"textDocument/semanticHighlighting",)"
              R"("params":{"lines":[{"line":4,"semanticHighlightingTokens":"AAAAAQADABE="}],)"
              R"("textDocument":{"uri":"file:///w/a.k","version":2}}})");
}

// A number token is written bare and a text token in quotes, so the client gets back the same type
// that it was given or had sent.
TEST(MessagingBuilders, ProgressTakesEitherKindOfToken) {
    EXPECT_EQ(messages::progress(RequestId(7), json(R"({"kind":"end"})")).toStdString(),
              R"({"jsonrpc":"2.0","method":"$/progress","params":{"token":7,"value":{"kind":"end"}}})");
    EXPECT_EQ(messages::progress(RequestId(core::String("parsing_1")), json(R"({"kind":"report"})")).toStdString(),
              R"({"jsonrpc":"2.0","method":"$/progress","params":{"token":"parsing_1","value":{"kind":"report"}}})");
}

TEST(MessagingBuilders, RequestsGetFreshUuidIds) {
    auto handler = std::make_shared<NoAnswer>();
    const messages::ServerRequest create =
        messages::workDoneProgressCreate(RequestId(core::String("parsing_3")), handler, ReplyExpected::Once);
    // Has to hold before `idText` is called, which would otherwise throw.
    ASSERT_TRUE(std::holds_alternative<core::String>(create.id));
    const std::string id = idText(create.id);
    // Lower-case hexadecimal in groups of 8, 4, 4, 4 and 12. The 4 that opens the third group and
    // the 8, 9, a or b that opens the fourth mark a random (version 4) UUID.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(create.handler, handler);
    EXPECT_EQ(create.mode, ReplyExpected::Once);
    EXPECT_EQ(create.text.toStdString(), R"({"id":")" + id +
                                             R"(","jsonrpc":"2.0","method":"window/workDoneProgress/create",)"
                                             R"("params":{"token":"parsing_3"}})");

    // A request without parameters has no `params` key at all, and a null handler is accepted and
    // kept as null.
    const messages::ServerRequest refresh = messages::semanticTokensRefresh(nullptr, ReplyExpected::None);
    EXPECT_EQ(refresh.handler, nullptr);
    EXPECT_EQ(refresh.mode, ReplyExpected::None);
    EXPECT_EQ(refresh.text.toStdString(),
              R"({"id":")" + idText(refresh.id) + R"(","jsonrpc":"2.0","method":"workspace/semanticTokens/refresh"})");

    // The set drops duplicates, so a size of 2000 means that no id came twice.
    std::set<std::string> ids;
    for (int i = 0; i < 2000; ++i) ids.insert(idText(messages::newRequestId()));
    EXPECT_EQ(ids.size(), 2000u);
}

TEST(MessagingSenders, LogAndShowMessagesGoOutWhole) {
    CapturedOutput output;
    messages::logMessage("Server started", messages::MessageInfo);
    messages::showMessage("Cannot open \"a.k\"", messages::MessageWarning);
    EXPECT_EQ(output.texts,
              (std::vector<std::string>{
                  R"({"jsonrpc":"2.0","method":"window/logMessage","params":{"message":"Server started","type":3}})",
                  R"({"jsonrpc":"2.0","method":"window/showMessage","params":{"message":"Cannot open \"a.k\"","type":2}})"}));
    // Both messages are notifications: they have no id, so there is no reply to register for.
    EXPECT_TRUE(output.registrations.empty());
}

TEST(MessagingSenders, SendingARequestWritesBeforeRegistering) {
    // Records the order of the two calls and ignores their arguments.
    struct OrderedOutput final : support::JSON::MessageOutput {
        std::vector<std::string> events;
        void send(const core::String&) override { events.push_back("send"); }
        void registerServerRequest(const RequestId&, std::shared_ptr<support::JSON::ReplyHandler>,
                                   ReplyExpected) override {
            events.push_back("register");
        }
    } output;
    // The output is a global pointer, and setting it returns the one before. That one is put back
    // ahead of the checks, since `output` dies with this test and the pointer would otherwise
    // dangle.
    support::JSON::MessageOutput* previous = support::JSON::setMessageOutput(&output);
    messages::send(messages::semanticTokensRefresh(nullptr, ReplyExpected::None));
    support::JSON::setMessageOutput(previous);
    // The registration takes place even though this request has no handler and expects no reply.
    EXPECT_EQ(output.events, (std::vector<std::string>{"send", "register"}));
}

}  // namespace
