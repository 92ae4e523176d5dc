/*
 * Sends "initialize" requests as JSON through the provider that the registry creates, and checks
 * both sides of the result: the captured answer and what the server has recorded. The fixture owns
 * a server and an output capture, and its one helper builds the request, runs it and parses the
 * single answer. The tests then read the workspace folder from the project and the client's
 * abilities from the session. Capabilities are compared as serialized text, so the order of array
 * entries and the alphabetical order of keys are part of what is checked. Refused requests must
 * leave the checked server state at its defaults.
 */
#include "compiler/server/provider/initialize.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "compiler/server/server.h"
#include "compiler/server/provider/provider_test_support.h"
#include "compiler/server/provider/registry.h"
#include "compiler/server/server_test_access.h"
#include "support/json/messages.h"

using testing_support::CapturedOutput;
using testing_support::json;

namespace {

using compiler::ServerTestAccess;

// The member at a path of keys, or the absent value.
core::Var at(core::Var value, std::initializer_list<const char*> path) {
    // The parameter is a copy that moves down one key per step, so an empty path gives back the
    // value itself.
    for (const char* key : path) value = value.get(core::Var(key), false);
    return value;
}

// Serializes a value for comparison and for failure messages. The marker for an absent value is no
// valid JSON, so it cannot be mixed up with a member that is present and null.
std::string text(const core::Var& value) {
    return value.isValid() ? support::JSON::toText(value).toStdString() : std::string("<absent>");
}

// Gives each test a fresh server, so nothing recorded by one request reaches the next test.
class InitializeTest : public ::testing::Test {
protected:
    // Runs "initialize" through the binder with the given params text ("" for none); returns the
    // answer.
    core::Var initialize(const std::string& params) {
        {
            // An empty params text leaves the member out altogether, which differs from sending
            // null or an empty object. The surrounding block destroys the exchange before the
            // output is looked at, so everything written during its life has been captured.
            support::JSON::Exchange exchange(json(R"({"jsonrpc":"2.0","id":1,"method":"initialize")" +
                                                  (params.empty() ? "" : ",\"params\":" + params) + "}"));
            compiler::provider::createProvider("initialize", &ServerTestAccess::context(server))->process(exchange);
        }
        // Exactly one message is expected. A failed expectation does not end the function, hence
        // the check for an empty list before `back()` on the next line.
        EXPECT_EQ(output.texts.size(), 1u);
        return output.texts.empty() ? core::Var() : json(output.texts.back());
    }

    // Members are built in the order of declaration and destroyed in reverse. Swapping these two
    // would install the capture before the server exists and remove it after the server is gone.
    compiler::Server server;
    // Installed after the server's own output, so that it takes the messages while it lives.
    CapturedOutput output;
};

// One combination of the params that can name a folder, with the folder expected. An empty root
// means that none was chosen.
struct RootCase {
    const char* members;  // the params members besides "processId" and "capabilities"
    const char* root;     // the workspace folder chosen
};

// The base fixture is already a `Test`, so the parameter comes from `WithParamInterface`;
// `TestWithParam` would add a second `Test` base.
class InitializeRootTest : public InitializeTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(InitializeRootTest, ChoosesTheWorkspaceFolder) {
    // The fixed part ends with a comma, so a row's members must not be empty and must not begin
    // with one.
    const core::Var answer = initialize(std::string(R"({"processId":1,"capabilities":{},)") + GetParam().members + "}");
    ASSERT_TRUE(at(answer, {"result"}).isValid()) << text(answer);
    EXPECT_EQ(server.project().projectRootText(), GetParam().root);
}

// The order is workspace folders, root URI, root path. A null folder list passes the choice on, an
// empty list settles it. File URIs are percent-decoded byte by byte: "%23" gives "#", "%C3%A9" the
// two UTF-8 bytes of one letter, and "%25" a plain "%", while "+" stays a plus. The root path is
// not decoded, so its "%20" remains. Its double backslash is a JSON escape in the input and a C++
// escape in the expected text, one character in both.
INSTANTIATE_TEST_SUITE_P(
    Roots, InitializeRootTest,
    ::testing::Values(
        // The first workspace folder wins over the root URI and path.
        RootCase{R"("workspaceFolders":[{"uri":"file:///home/u/proj%20a","name":"a"},{"uri":"file:///b","name":"b"}],)"
                 R"("rootUri":"file:///other","rootPath":"/p")",
                 "/home/u/proj a"},
        // An empty folder list names no folder, whatever the root URI says.
        RootCase{R"("workspaceFolders":[],"rootUri":"file:///home/u/x")", ""},
        RootCase{R"("workspaceFolders":null,"rootUri":"file:///home/u/x%23y/%3Fz/%C3%A9+w%25")", "/home/u/x#y/?z/\xC3\xA9+w%"},
        RootCase{R"("rootUri":"file:///home/u/x","rootPath":"/ignored")", "/home/u/x"},
        // A URI of another scheme names no folder on disk and is kept as it is.
        RootCase{R"("rootUri":"kestro:/a%20b")", "kestro:/a%20b"},
        // A drive keeps no slash in front.
        RootCase{R"("rootUri":"file:///D%3A/a%20b")", "D:/a b"},
        // Without a root URI the root path is taken as it is.
        RootCase{R"("workspaceFolders":null,"rootUri":null,"rootPath":"D:\\proj%20x")", "D:\\proj%20x"},
        RootCase{R"("rootUri":null,"rootPath":null)", ""}, RootCase{R"("rootUri":null)", ""}),
    testing_support::NameBy(testing_support::JsonWords(&RootCase::members)));

// A client's description of itself and the two values that depend on it.
struct ClientCase {
    const char* clientInfo;  // the "clientInfo" member, or "" for none
    uint32_t visualStudioCode;
    // The protocol's sync kind: 1 sends the whole document on each change, 2 sends only the
    // changed ranges.
    int32_t change;
};

class InitializeClientTest : public InitializeTest, public ::testing::WithParamInterface<ClientCase> {};

// Checks the recorded fact and the announced sync kind together, since both follow from the
// client's name. The other members of the sync options are the same for every client in the table.
TEST_P(InitializeClientTest, OnlyVisualStudioCodeGetsIncrementalSync) {
    const std::string info = GetParam().clientInfo;
    const core::Var answer = initialize(R"({"processId":null,"rootUri":null,"capabilities":{})" +
                                        (info.empty() ? "" : ",\"clientInfo\":" + info) + "}");
    EXPECT_EQ(server.session().clientFacts().clientIsVisualStudioCode, GetParam().visualStudioCode);
    EXPECT_EQ(text(at(answer, {"result", "capabilities", "textDocumentSync"})),
              R"({"change":)" + std::to_string(GetParam().change) +
                  R"(,"openClose":true,"save":{"includeText":true},"willSave":true})");
}

// The name has to match exactly. Lower case or a suffix such as " - Insiders" gives the same
// result as a foreign editor or no client info at all: full sync.
INSTANTIATE_TEST_SUITE_P(Clients, InitializeClientTest,
                         ::testing::Values(ClientCase{R"({"name":"Visual Studio Code","version":"1.90"})", 1, 2},
                                           ClientCase{R"({"name":"visual studio code"})", 0, 1},
                                           ClientCase{R"({"name":"Visual Studio Code - Insiders"})", 0, 1},
                                           ClientCase{R"({"name":"Neovim"})", 0, 1}, ClientCase{"", 0, 1}),
                         testing_support::NameBy(testing_support::JsonWords(&ClientCase::clientInfo)));

// Compares the complete capabilities object, so adding, removing or renaming a capability has to
// be repeated here. It also shows that neither form of semantic colouring is announced to a client
// that declares none.
TEST_F(InitializeTest, APlainClientGetsTheFixedCapabilitiesAndTheServerInfo) {
    const core::Var result = at(initialize(R"({"processId":1,"rootUri":null,"capabilities":{}})"), {"result"});
    EXPECT_EQ(text(at(result, {"capabilities"})),
              R"({"codeActionProvider":true,"completionProvider":{"triggerCharacters":[".",":","#"]},)"
              R"("definitionProvider":true,"documentFormattingProvider":true,"documentHighlightProvider":true,)"
              R"("documentRangeFormattingProvider":true,"documentSymbolProvider":true,"foldingRangeProvider":true,)"
              R"("hoverProvider":true,"referencesProvider":true,)"
              R"("textDocumentSync":{"change":1,"openClose":true,"save":{"includeText":true},"willSave":true},)"
              R"("workspace":{"workspaceFolders":{"changeNotifications":true,"supported":true}},)"
              R"("workspaceSymbolProvider":true})");
    EXPECT_EQ(at(result, {"serverInfo", "name"}).toString().toStdString(), "KestroLS");
    const std::string version = at(result, {"serverInfo", "version"}).toString().toStdString();
    // `rfind` with position 0 can only match at the start, which makes this a prefix test. The
    // size check after it demands that something follows the last hyphen.
    EXPECT_EQ(version.rfind("6.14.0.22053-dev-Tamsvik-", 0), 0u) << version;
    EXPECT_GT(version.size(), std::string("6.14.0.22053-dev-Tamsvik-").size());
    EXPECT_FALSE(server.session().clientFacts().semanticHighlightingEnabled);
    EXPECT_FALSE(server.session().clientFacts().clientSupportsWorkDoneProgress);
    EXPECT_FALSE(server.session().clientFacts().clientSemanticTokens);
}

// The client lists no token types or modifiers, and the server still sends its full legend. In the
// protocol a token names its type by index in this list and its modifiers by bit: "comment" is
// type 1, and "block", third among the modifiers, is bit value 4. Reordering the legend therefore
// changes the meaning of the numbers sent.
TEST_F(InitializeTest, SemanticTokensAnnounceTheServersLegend) {
    const core::Var result = at(
        initialize(R"({"processId":1,"rootUri":null,"capabilities":{"textDocument":{"semanticTokens":)"
                   R"({"requests":{"full":true},"tokenTypes":[],"tokenModifiers":[],"formats":["relative"]}}}})"),
        {"result"});
    EXPECT_EQ(text(at(result, {"capabilities", "semanticTokensProvider"})),
              R"({"full":true,"legend":{"tokenModifiers":["declaration","defaultLibrary","block","line",)"
              R"("floatingPoint","integralBinary","integralOctal","integralDecimal","integralHexadecimal",)"
              R"("single","double","backtick","primitive","utility","virtual","local","global"],)"
              R"("tokenTypes":["class","comment","enumMember","function","keyword","macro","number",)"
              R"("operator","parameter","property","string","type","variable","constant","disabled"]}})");
    // Only the form that the client declared is announced.
    EXPECT_FALSE(at(result, {"capabilities", "semanticHighlighting"}).isValid());
    EXPECT_TRUE(server.session().clientFacts().clientSemanticTokens);
}

class InitializeHighlightingTest : public InitializeTest, public ::testing::WithParamInterface<bool> {};

// Declaring the member is enough to get the scopes, even with the value false; the value decides
// only the recorded flag.
TEST_P(InitializeHighlightingTest, TheCapabilityFollowsTheDeclarationAndTheFlagItsValue) {
    const std::string flag = GetParam() ? "true" : "false";
    const core::Var result = at(initialize(R"({"processId":1,"rootUri":null,"capabilities":{"textDocument":)"
                                           R"({"semanticHighlightingCapabilities":{"semanticHighlighting":)" +
                                           flag + "}}}}"),
                                {"result"});
    EXPECT_EQ(server.session().clientFacts().semanticHighlightingEnabled, GetParam());
    EXPECT_FALSE(at(result, {"capabilities", "semanticTokensProvider"}).isValid());
    // The outer array has a single entry, and that entry holds all 29 scope names.
    EXPECT_EQ(text(at(result, {"capabilities", "semanticHighlighting"})),
              R"({"scopes":[["unknown","whitespace","comment.block","comment.line.double-slash",)"
              R"("constant.language","constant.numeric.floating-point","constant.numeric.integral.binary",)"
              R"("constant.numeric.integral.octal","constant.numeric.integral.decimal",)"
              R"("constant.numeric.integral.hexadecimal","constant.other.user-defined","entity.name",)"
              R"("entity.name.function","entity.name.function.virtual","keyword","keyword.operator",)"
              R"("string.quoted.single","string.quoted.double","string.quoted.other.backtick",)"
              R"("support.other.disabled-code","support.other.preprocessor","support.type.primitive",)"
              R"("support.type.utility","variable.function","variable.function.virtual","variable.other",)"
              R"("variable.other.global","variable.other.member","variable.parameter"]]})");
}

INSTANTIATE_TEST_SUITE_P(Flags, InitializeHighlightingTest, ::testing::Bool(),
    testing_support::NameBy());

// The fact is read from the session, as nothing in the capabilities compared above mentions
// progress.
TEST_F(InitializeTest, WorkDoneProgressFollowsTheWindowCapability) {
    initialize(R"({"processId":1,"rootUri":null,"capabilities":{"window":{"workDoneProgress":true}}})");
    EXPECT_TRUE(server.session().clientFacts().clientSupportsWorkDoneProgress);
}

// Valid indexes run from 0 to 28, matching the scope list above. 29 is the first one past the end,
// and the largest 32-bit value checks that a huge index does not pass as a negative number. Both
// give an empty string.
TEST_F(InitializeTest, TextMateScopesOutsideTheKindsAreEmpty) {
    EXPECT_EQ(compiler::provider::Initialize::textMateScope(0).toStdString(), "unknown");
    EXPECT_EQ(compiler::provider::Initialize::textMateScope(28).toStdString(), "variable.parameter");
    EXPECT_TRUE(compiler::provider::Initialize::textMateScope(29).isEmpty());
    EXPECT_TRUE(compiler::provider::Initialize::textMateScope(0xFFFFFFFFu).isEmpty());
}

// Params that must be refused, with the exact error expected. An empty params text sends none.
struct RefusedCase {
    const char* params;
    int32_t code;
    const char* message;
};

class InitializeRefusedTest : public InitializeTest, public ::testing::WithParamInterface<RefusedCase> {};

// Two of the rows carry a root URI, and one of these also names Visual Studio Code. Values read
// before the fault is noticed must not be kept, so the checks after the error look at the recorded
// state.
TEST_P(InitializeRefusedTest, RecordsNothingAboutTheClient) {
    const core::Var answer = initialize(GetParam().params);
    EXPECT_FALSE(at(answer, {"result"}).isValid());
    EXPECT_EQ(at(answer, {"error", "code"}).toInt32(), GetParam().code);
    EXPECT_EQ(at(answer, {"error", "message"}).toString().toStdString(), GetParam().message);
    EXPECT_EQ(server.session().clientFacts().clientIsVisualStudioCode, 0u);
    EXPECT_FALSE(server.session().clientFacts().clientSupportsWorkDoneProgress);
    EXPECT_TRUE(server.project().projectRootText().empty());
}

// Missing params are an invalid request (-32600), while unreadable ones are invalid params
// (-32602). The message gives the path to the fault as bracketed keys. The number 1 is not
// accepted for a bool, so the last row fails three levels down.
INSTANTIATE_TEST_SUITE_P(
    Params, InitializeRefusedTest,
    ::testing::Values(
        RefusedCase{"", -32600, "Params are missing"},
        RefusedCase{R"({"processId":1,"rootUri":"file:///x","clientInfo":{"name":"Visual Studio Code"}})", -32602,
                    "Value not found at [\"capabilities\"], expected type "
                    "`support::JSON::details::Element<support::JSON::details::LSP::InitializeParams_Tag, "
                    "support::JSON::LSP::capabilities>`"},
        RefusedCase{R"({"processId":1,"rootUri":"file:///x","capabilities":{"window":{"workDoneProgress":1}}})",
                    -32602,
                    "Invalid value at [\"capabilities\"][\"window\"][\"workDoneProgress\"], expected type `bool`, "
                    "encountered `int32` 1"}),
    testing_support::NameBy(testing_support::JsonWords(&RefusedCase::params)));

}  // namespace
