// The chain that brings the editor's "kestro" settings to the server, driven through the server's
// dispatch: the registration on "initialized", the question for the current settings once the
// registration is accepted, the answer to it, and later change notifications.
#include "compiler/server/provider/configuration.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/compile_profiles.h"
#include "compiler/server/message_stream.h"
#include "compiler/server/provider/provider_test_support.h"
#include "compiler/server/server.h"
#include "compiler/server/server_test_access.h"
#include "support/json/meta_model.h"

namespace {

using compiler::ServerTestAccess;
using testing_support::json;

std::string text(const core::Var& value) {
    return value.isValid() ? support::JSON::toText(value).toStdString() : std::string("<absent>");
}

core::Var member(const core::Var& value, const char* key) { return value.get(core::Var(key), false); }

// A client that takes the registration, the question for the settings and the refresh, as Visual
// Studio Code declares them.
const char* const kTakesEveryRequest = R"({"workspace":{"configuration":true,)"
                                       R"("didChangeConfiguration":{"dynamicRegistration":true},)"
                                       R"("semanticTokens":{"refreshSupport":true}}})";

class ConfigurationTest : public ::testing::Test {
protected:
    ConfigurationTest() { server.connectStreams(&input, &output); }
    ~ConfigurationTest() override {
        compiler::selectCompiler("JIT");
        compiler::selectPlatform("");
    }

    void process(const std::string& message) { server.process(json(message)); }

    // The messages written since the last call, without the forwarded log records.
    std::vector<core::Var> take() {
        std::istringstream written(output.str());
        output.str("");
        std::vector<core::Var> messages;
        for (;;) {
            const compiler::server::ReadResult read = compiler::server::readMessage(written);
            if (read.status != compiler::server::ReadResult::Message) break;
            const core::Var message = json(read.body);
            if (member(message, "method").toString() != core::String("window/logMessage")) messages.push_back(message);
        }
        return messages;
    }

    // Runs the handshake ("initialize" with the client's capabilities, "initialized" with the given
    // params member text, "" for none) and returns what the server sent on "initialized".
    std::vector<core::Var> start(const std::string& initializedParams = ",\"params\":{}",
                                 const std::string& capabilities = kTakesEveryRequest) {
        process(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":"file:///w",)"
                R"("capabilities":)" + capabilities + "}}");
        take();
        process(R"({"jsonrpc":"2.0","method":"initialized")" + initializedParams + "}");
        EXPECT_EQ(ServerTestAccess::state(server), compiler::Server::Running);
        return take();
    }

    // The one request of `method` among the messages, checked as a server request with a fresh
    // id; returns its id as JSON text, or "" when there is not exactly one.
    static std::string requestOf(const std::vector<core::Var>& messages, const char* method,
                                 const char* paramsType) {
        std::vector<core::Var> found;
        for (const core::Var& message : messages)
            if (member(message, "method").toString() == core::String(method)) found.push_back(message);
        if (found.size() != 1) return "";
        const core::Var id = member(found[0], "id");
        EXPECT_TRUE(std::regex_match(id.toString().toStdString(),
                                     std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
            << text(found[0]);
        EXPECT_EQ(testing_support::metaModel().check(member(found[0], "params"), paramsType), "") << text(found[0]);
        return text(id);
    }

    void answer(const std::string& id, const std::string& rest) {
        process(R"({"jsonrpc":"2.0","id":)" + id + "," + rest + "}");
    }

    // Through to the "workspace/configuration" request; returns its id.
    std::string untilConfigurationRequest() {
        const std::string registration =
            requestOf(start(), "client/registerCapability", "RegistrationParams");
        answer(registration, R"("result":null)");
        return requestOf(take(), "workspace/configuration", "ConfigurationParams");
    }

    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
};

TEST_F(ConfigurationTest, InitializedRegistersForConfigurationChangesOnce) {
    const std::vector<core::Var> sent = start();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_NE(requestOf(sent, "client/registerCapability", "RegistrationParams"), "");
    EXPECT_EQ(text(member(sent[0], "params")),
              R"({"registrations":[{"id":"workspace/didChangeConfiguration",)"
              R"("method":"workspace/didChangeConfiguration","registerOptions":{"section":"kestro"}}]})");
}

TEST_F(ConfigurationTest, InitializedWithoutParamsStillRegisters) {
    EXPECT_NE(requestOf(start(""), "client/registerCapability", "RegistrationParams"), "");
}

TEST_F(ConfigurationTest, AnAcceptedRegistrationAsksForTheSectionEachTimeItIsAnswered) {
    const std::string registration = requestOf(start(), "client/registerCapability", "RegistrationParams");
    ASSERT_NE(registration, "");
    answer(registration, R"("result":null)");
    const std::vector<core::Var> sent = take();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_NE(requestOf(sent, "workspace/configuration", "ConfigurationParams"), "");
    EXPECT_EQ(text(member(sent[0], "params")), R"({"items":[{"section":"kestro"}]})");
    // The registration's handler stays: a second answer under the same id asks again.
    answer(registration, R"("result":{})");
    EXPECT_NE(requestOf(take(), "workspace/configuration", "ConfigurationParams"), "");
}

// A client that declares the registration but refuses it still answers the question; without the
// question it would never send the start file.
TEST_F(ConfigurationTest, ARefusedRegistrationStillAsksForTheSection) {
    const std::string registration = requestOf(start(), "client/registerCapability", "RegistrationParams");
    ASSERT_NE(registration, "");
    testing_support::LogCapture log;  // the refusal is logged by the dispatch
    answer(registration, R"("error":{"code":-32601,"message":"no dynamic registration"})");
    const std::string request = requestOf(take(), "workspace/configuration", "ConfigurationParams");
    ASSERT_NE(request, "");
    answer(request, R"("result":[{"root":"/w/a.k"}])");
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/a.k");
}

TEST_F(ConfigurationTest, TheFirstOfTheAnsweredSettingsIsApplied) {
    const std::string request = untilConfigurationRequest();
    ASSERT_NE(request, "");
    const uint64_t before = server.project().status().reparseRequests;
    answer(request, R"("result":[{"root":"/w/a.k","simulate":{"platform":"ios"}},{"root":"/w/b.k"}])");
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/a.k");
    EXPECT_TRUE(compiler::platformProfile().ios);
    EXPECT_EQ(server.project().status().reparseRequests, before + 1);
    EXPECT_NE(requestOf(take(), "workspace/semanticTokens/refresh", "LSPAny"), "");
    // The answer's handler is gone once it has been answered.
    answer(request, R"("result":[{"root":"/w/c.k"}])");
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/a.k");
}

TEST_F(ConfigurationTest, AnswersWithoutSettingsApplyNothing) {
    const std::string registration = requestOf(start(), "client/registerCapability", "RegistrationParams");
    ASSERT_NE(registration, "");
    for (const char* result : {R"("result":[])", R"("result":null)", R"("result":{"root":"/w/a.k"})",
                               R"("result":"/w/a.k")", R"("error":{"code":-32603,"message":"failed"})"}) {
        // Every answer to the registration asks anew, so each row has a request of its own.
        answer(registration, R"("result":null)");
        const std::string request = requestOf(take(), "workspace/configuration", "ConfigurationParams");
        ASSERT_NE(request, "") << result;
        const uint64_t before = server.project().status().reparseRequests;
        testing_support::LogCapture log;
        answer(request, result);
        EXPECT_EQ(server.project().buildSettings().project.startFile, "") << result;
        EXPECT_EQ(server.project().status().reparseRequests, before) << result;
        EXPECT_TRUE(take().empty()) << result;
    }
}

struct ChangeRow {
    const char* params;     // the "params" member text, or "" for none
    bool applied;           // a change was applied (refresh and reparse)
    const char* startFile;  // afterwards (rows run in order on one server)
    bool ios;               // the platform afterwards
};

const ChangeRow kChanges[] = {
    // Exactly the value of "kestro" is applied, not the settings around it.
    {R"({"settings":{"simulate":{"platform":"ios"},"kestro":{"root":"/w/k.k"}}})", true, "/w/k.k", false},
    {R"({"settings":{"kestro":{"simulate":{"platform":"ios"}}}})", true, "/w/k.k", true},
    // Without "kestro" null is applied, which changes nothing.
    {R"({"settings":{"other":{"root":"/w/o.k"}},"kestro":{"root":"/w/o.k"}})", false, "/w/k.k", false},
    {R"({"settings":null})", false, "/w/k.k", false},
    {R"({"settings":[{"kestro":{"root":"/w/l.k"}}]})", false, "/w/k.k", false},
    {R"({"settings":{"kestro":[{"root":"/w/l.k"}]}})", false, "/w/k.k", false},
    // Without "settings" or without params: the fault is stored, never sent.
    {R"({"kestro":{"root":"/w/l.k"}})", false, "/w/k.k", false},
    {"", false, "/w/k.k", false},
};

TEST_F(ConfigurationTest, ChangeNotificationsApplyTheKestroSection) {
    start();
    for (const ChangeRow& row : kChanges) {
        compiler::selectPlatform("");  // so that a row selecting "ios" is a change
        const uint64_t before = server.project().status().reparseRequests;
        const std::string params = row.params[0] ? std::string(",\"params\":") + row.params : std::string();
        process(R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration")" + params + "}");
        EXPECT_EQ(server.project().buildSettings().project.startFile, row.startFile) << row.params;
        EXPECT_EQ(compiler::platformProfile().ios, row.ios) << row.params;
        EXPECT_EQ(server.project().status().reparseRequests, before + (row.applied ? 1 : 0)) << row.params;
        // A notification is never answered, not even when its params do not read.
        const std::vector<core::Var> sent = take();
        EXPECT_EQ(sent.size(), row.applied ? 1u : 0u) << row.params;
        for (const core::Var& message : sent)
            EXPECT_EQ(member(message, "method").toString(), core::String("workspace/semanticTokens/refresh"));
    }
}

struct ClientRow {
    const char* name;
    const char* capabilities;    // the client's "capabilities"
    const char* onInitialized;   // the one request sent on "initialized", "" for none
    bool asksAfterRegistration;  // the registration's answer leads to "workspace/configuration"
    bool refreshes;              // applied settings send "workspace/semanticTokens/refresh"
};

// The registration only to a client that registers dynamically, the refresh only to one that
// declared it; the settings question goes to every client (Neovim 0.7 answers it without declaring
// it), and the settings of a change notification are applied whatever the client declared.
const ClientRow kClients[] = {
    {"takes_every_request", kTakesEveryRequest, "client/registerCapability", true, true},
    {"no_dynamic_registration",
     R"({"workspace":{"configuration":true,"didChangeConfiguration":{"dynamicRegistration":false}}})",
     "workspace/configuration", false, false},
    {"registration_without_configuration", R"({"workspace":{"didChangeConfiguration":{"dynamicRegistration":true}}})",
     "client/registerCapability", true, false},
    {"configuration_refused", R"({"workspace":{"configuration":false,"semanticTokens":{"refreshSupport":true}}})",
     "workspace/configuration", false, true},
    {"nothing_declared", "{}", "workspace/configuration", false, false},
};

class ConfigurationClientTest : public ConfigurationTest, public ::testing::WithParamInterface<ClientRow> {};

TEST_P(ConfigurationClientTest, OnlyDeclaredRequestsAreSent) {
    const ClientRow& row = GetParam();
    const std::vector<core::Var> sent = start(",\"params\":{}", row.capabilities);
    if (row.onInitialized[0] == '\0') {
        EXPECT_TRUE(sent.empty());
    } else {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(member(sent[0], "method").toString().toStdString(), row.onInitialized);
    }
    if (std::string(row.onInitialized) == "client/registerCapability") {
        answer(text(member(sent[0], "id")), R"("result":null)");
        const std::vector<core::Var> asked = take();
        EXPECT_EQ(asked.size(), row.asksAfterRegistration ? 1u : 0u);
        if (!asked.empty()) {
            EXPECT_EQ(member(asked[0], "method").toString(), core::String("workspace/configuration"));
        }
    }
    const uint64_t before = server.project().status().reparseRequests;
    process(R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration",)"
            R"("params":{"settings":{"kestro":{"root":"/w/n.k"}}}})");
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/n.k");
    EXPECT_EQ(server.project().status().reparseRequests, before + 1);
    const std::vector<core::Var> refresh = take();
    EXPECT_EQ(refresh.size(), row.refreshes ? 1u : 0u);
    if (!refresh.empty()) {
        EXPECT_EQ(member(refresh[0], "method").toString(), core::String("workspace/semanticTokens/refresh"));
    }
}

INSTANTIATE_TEST_SUITE_P(Clients, ConfigurationClientTest, ::testing::ValuesIn(kClients),
                         testing_support::NameBy(&ClientRow::name));

TEST_F(ConfigurationTest, SettingsThatCannotBeIndexedAreLogged) {
    start();
    testing_support::LogCapture log;
    process(R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":null}})");
    bool logged = false;
    for (const std::string& line : log.texts()) logged = logged || line.find("Var content is not indexable") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
