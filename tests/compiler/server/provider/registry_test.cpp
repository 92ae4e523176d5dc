#include "compiler/server/provider/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/param_name.h"
#include "compiler/server/provider/completion.h"
#include "compiler/server/provider/hover.h"
#include "compiler/server/provider/initialize.h"
#include "compiler/server/provider/lifecycle.h"
#include "compiler/server/provider/navigation.h"
#include "compiler/server/provider/provider_records.h"
#include "compiler/server/provider/provider_test_support.h"
#include "compiler/server/provider/watched_files.h"
#include "compiler/server/provider/workspace_symbols.h"
#include "compiler/server/server.h"
#include "compiler/server/server_test_access.h"
#include "support/json/lsp_completion.h"
#include "support/json/lsp_initialize.h"
#include "support/json/lsp_position_requests.h"
#include "support/json/lsp_symbols.h"
#include "support/json/lsp_workspace.h"

namespace {

using compiler::ServerTestAccess;

namespace LSP = support::JSON::LSP;
using compiler::provider::Bound;
using compiler::Server;
using compiler::provider::createProvider;
using compiler::provider::NoParams;
using support::JSON::Exchange;

// The row of `method` binds params record Params to provider P.
template <typename Params, typename P>
void expectBound(const char* method) {
    const auto first = createProvider(method, nullptr);
    ASSERT_NE(first, nullptr) << method;
    EXPECT_EQ(typeid(*first), (typeid(Bound<Params, P>))) << method;
    // Every registry entry holds an object of its own.
    EXPECT_NE(createProvider(method, nullptr), first) << method;
}

TEST(ProviderLookup, EachServedMethodHasItsParamsAndProviderClass) {
    expectBound<LSP::InitializeParams, compiler::provider::Initialize>("initialize");
    expectBound<NoParams, compiler::provider::Initialized>("initialized");
    expectBound<NoParams, compiler::provider::Shutdown>("shutdown");
    expectBound<LSP::CancelParams, compiler::provider::CancelRequest>("$/cancelRequest");
    expectBound<LSP::WorkDoneProgressCancelParams, compiler::provider::Window_WorkDoneProgress_Cancel>(
        "window/workDoneProgress/cancel");
    expectBound<LSP::HoverParams, compiler::provider::TextDocument_Hover>("textDocument/hover");
    expectBound<LSP::CompletionParams, compiler::provider::TextDocument_Completion>("textDocument/completion");
    expectBound<LSP::DefinitionParams, compiler::provider::TextDocument_Definition>("textDocument/definition");
    expectBound<LSP::ReferenceParams, compiler::provider::TextDocument_References>("textDocument/references");
    expectBound<LSP::DocumentHighlightParams, compiler::provider::TextDocument_DocumentHighlight>(
        "textDocument/documentHighlight");
    expectBound<LSP::WorkspaceSymbolParams, compiler::provider::Workspace_Symbol>("workspace/symbol");
    expectBound<LSP::DidChangeWatchedFilesParams, compiler::provider::Workspace_DidChangeWatchedFiles>(
        "workspace/didChangeWatchedFiles");
}

TEST(ProviderLookup, ExitAndUnservedMethodsHaveNone) {
    for (const char* method :
         {"exit", "workspace/symbols", "Initialize", "shutdown ", "", "window/workDoneProgress/create"})
        EXPECT_EQ(createProvider(method, nullptr), nullptr) << method;
}

struct StateCase {
    uint32_t state;
    std::map<std::string, uint32_t> stateChanging;  // method -> the state it moves to
    std::vector<std::string> others;                 // sorted
    int32_t code;
    const char* message;
};

const std::vector<std::string> kRunningMethods = {
    "$/cancelRequest",
    "textDocument/codeAction",
    "textDocument/completion",
    "textDocument/definition",
    "textDocument/didChange",
    "textDocument/didClose",
    "textDocument/didOpen",
    "textDocument/didSave",
    "textDocument/documentHighlight",
    "textDocument/documentSymbol",
    "textDocument/foldingRange",
    "textDocument/formatting",
    "textDocument/hover",
    "textDocument/rangeFormatting",
    "textDocument/references",
    "textDocument/semanticTokens/full",
    "window/workDoneProgress/cancel",
    "workspace/didChangeConfiguration",
    "workspace/didChangeWatchedFiles",
    "workspace/executeCommand",
    "workspace/symbol",
};

const char* const kStateNames[] = {"New", "Initialising", "Running", "ShutDown"};
std::string stateName(const ::testing::TestParamInfo<StateCase>& info) { return kStateNames[info.param.state]; }
void PrintTo(const StateCase& row, std::ostream* out) { *out << kStateNames[row.state]; }

class ServerRegistry : public ::testing::TestWithParam<StateCase> {};

// The server's registry, state by state, as the method table makes it: exactly these methods,
// each with the provider class the binder has for it (an object of its own per state), and the
// state's default error for every other method.
TEST_P(ServerRegistry, EachStateServesItsMethods) {
    const StateCase& row = GetParam();
    Server server;
    const Server::Registry& registry = ServerTestAccess::registry(server);
    ASSERT_EQ(registry.size(), 4u);
    ASSERT_EQ(registry.count(row.state), 1u);
    const Server::StateRecord& record = registry.at(row.state);
    EXPECT_EQ(record.defaultErrorCode, row.code);
    EXPECT_EQ(record.defaultErrorMessage.toStdString(), row.message);

    std::map<std::string, uint32_t> changing;
    for (const auto& [method, transition] : record.stateChanging) {
        changing[method.toStdString()] = transition.nextState;
        const auto expected = createProvider(method, nullptr);
        // "exit" has no provider; every other method has the binder's.
        ASSERT_EQ(transition.provider == nullptr, expected == nullptr) << method.toStdString();
        if (expected) {
            EXPECT_EQ(typeid(*transition.provider), typeid(*expected)) << method.toStdString();
        }
    }
    EXPECT_EQ(changing, row.stateChanging);

    std::vector<std::string> others;
    for (const auto& [method, provider] : record.others) {
        others.push_back(method.toStdString());
        const auto expected = createProvider(method, nullptr);
        ASSERT_NE(provider, nullptr) << method.toStdString();
        ASSERT_NE(expected, nullptr) << method.toStdString();
        EXPECT_EQ(typeid(*provider), typeid(*expected)) << method.toStdString();
    }
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, row.others);

    // A method served in several states has an object of its own in each.
    for (const auto& [state, other] : registry) {
        if (state == row.state) continue;
        for (const auto& [method, provider] : record.others) {
            const auto same = other.others.find(method);
            if (same != other.others.end()) {
                EXPECT_NE(same->second, provider) << method.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, ServerRegistry,
    ::testing::Values(
        StateCase{Server::New, {{"initialize", Server::Initialising}}, {"$/cancelRequest"}, -32002,
                  "Server is not initialized yet"},
        StateCase{Server::Initialising,
                  {{"initialized", Server::Running}, {"shutdown", Server::ShutDown}},
                  {"$/cancelRequest"},
                  -32002,
                  "Server is not initialized yet"},
        StateCase{Server::Running, {{"shutdown", Server::ShutDown}}, kRunningMethods, -32601, "Not supported"},
        StateCase{Server::ShutDown, {{"exit", Server::Exited}}, {"$/cancelRequest"}, -32600, "Shutting down"}),
    stateName);

// The table has one row per method, each served by a provider or a change of state, and a
// state-changing method moves to the same state wherever it is served.
TEST(MethodTable, OneRowPerMethod) {
    std::map<std::string_view, int> rows;
    for (const compiler::provider::MethodRow& row : compiler::provider::methodTable()) {
        EXPECT_EQ(++rows[row.method], 1) << row.method;
        EXPECT_NE(row.states, 0u) << row.method;
        EXPECT_FALSE(row.servedIn(Server::Exited)) << row.method;
        // A method that neither has a provider nor changes the state would be served by nothing.
        EXPECT_TRUE(row.create != nullptr || row.nextState != compiler::provider::kStays) << row.method;
        EXPECT_EQ(createProvider(core::String(row.method.data(), int(row.method.size())), nullptr) != nullptr,
                  row.create != nullptr)
            << row.method;
    }
    EXPECT_EQ(rows.size(), kRunningMethods.size() + 4);  // with initialize, initialized, shutdown, exit
}

struct BinderCase {
    const char* method;
    const char* params;  // nullptr: the message has no "params"
    int32_t answerState;
    int32_t code;         // of the error answer; 0 when none is set
    const char* message;  // of the error answer
};

class BinderParams : public ::testing::TestWithParam<BinderCase> {};

// The binder answers params faults before any provider runs, and lets methods without a params
// record through. The server is a plain one that declared nothing of the client.
TEST_P(BinderParams, FaultsAreAnsweredBeforeTheProvider) {
    const BinderCase& row = GetParam();
    compiler::Server server;
    // Installed after the server's own output, so that it takes the messages while it lives.
    testing_support::CapturedOutput output;
    std::string text = std::string(R"({"jsonrpc":"2.0","id":1,"method":")") + row.method + "\"";
    if (row.params) text += std::string(",\"params\":") + row.params;
    Exchange exchange(testing_support::json(text + "}"));
    ASSERT_EQ(exchange.kind(), Exchange::Request);
    createProvider(row.method, &ServerTestAccess::context(server))->process(exchange);
    EXPECT_EQ(exchange.answerState(), row.answerState);
    if (row.answerState == Exchange::ErrorSet) {
        EXPECT_EQ(exchange.error().code, row.code);
        EXPECT_EQ(exchange.error().message.toStdString(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BinderParams,
    ::testing::Values(
        BinderCase{"initialize", nullptr, Exchange::ErrorSet, -32600, "Params are missing"},
        BinderCase{"initialize", R"({"processId":1,"rootUri":null,"capabilities":{"window":{"workDoneProgress":1}}})",
                   Exchange::ErrorSet, -32602,
                   "Invalid value at [\"capabilities\"][\"window\"][\"workDoneProgress\"], expected type `bool`, "
                   "encountered `int32` 1"},
        BinderCase{"initialize", "[]", Exchange::ErrorSet, -32602,
                   "Invalid value at , expected type `InitializeParams`, encountered `list` []"},
        BinderCase{"$/cancelRequest", nullptr, Exchange::ErrorSet, -32600, "Params are missing"},
        BinderCase{"$/cancelRequest", R"({"id":true})", Exchange::ErrorSet, -32602,
                   "Invalid value at [\"id\"], expected type `either signed integer or string`, encountered `bool` true"},
        BinderCase{"window/workDoneProgress/cancel", "{}", Exchange::ErrorSet, -32602,
                   "Value not found at [\"token\"], expected type `support::JSON::details::Element<support::JSON::"
                   "details::LSP::WorkDoneProgressCancelParams_Tag, support::JSON::LSP::token>`"},
        BinderCase{"workspace/symbol", nullptr, Exchange::ErrorSet, -32600, "Params are missing"},
        BinderCase{"workspace/symbol", "[]", Exchange::ErrorSet, -32602,
                   "Invalid value at , expected type `WorkspaceSymbolParams`, encountered `list` []"},
        BinderCase{"workspace/symbol", R"({"query":"a","filter":-1})", Exchange::ErrorSet, -32602,
                   "Invalid value at [\"filter\"], expected type `unsigned integer`, encountered `int32` -1"},
        // Methods without a params record run whatever the message carries.
        BinderCase{"initialized", nullptr, Exchange::NothingSet, 0, ""},
        BinderCase{"initialized", R"({"anything":[1]})", Exchange::NothingSet, 0, ""},
        BinderCase{"shutdown", nullptr, Exchange::ResultSet, 0, ""},
        BinderCase{"shutdown", "5", Exchange::ResultSet, 0, ""}),
    testing_support::NameBy(&BinderCase::method, testing_support::JsonWords(&BinderCase::params)));

}  // namespace
