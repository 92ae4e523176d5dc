// The "initialize" parameters: what is accepted, the one fault reported for what is not (its
// key path and expected type), the answers of the params getter, and the handshake's result.
#include "support/json/lsp_initialize.h"

#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "support/json/json_test_support.h"
#include "support/json/lsp_read_fault.h"
#include "support/json/messages.h"

namespace {

using namespace support::JSON;
using namespace support::JSON::LSP;
using testing_support::CapturedOutput;
using testing_support::json;
using testing_support::invalid;
using testing_support::missing;
using testing_support::ok;
using testing_support::marker;
using testing_support::readFault;
using testing_support::text;

// The "params" object with only its required members, the capabilities given.
std::string withCapabilities(const std::string& capabilities) {
    // The argument is pasted in as raw JSON and has to be a complete value, for example "{}". Both
    // other members are null, which they accept, so a fault in a row built this way comes from the
    // capabilities.
    return R"({"processId":null,"rootUri":null,"capabilities":)" + capabilities + "}";
}

using ParamsRow = testing_support::ReadRow;

class InitializeParamsReading : public ::testing::TestWithParam<ParamsRow> {};

// Each row reads into a fresh record and looks only at the fault, which is empty for an accepted
// text. The values that end up in the record are checked by the separate tests further down.
TEST_P(InitializeParamsReading, AcceptsOrReportsTheFirstFault) {
    const ParamsRow& row = GetParam();
    InitializeParams params;
    const auto fault = readFault(json(row.text.c_str()), params);
    testing_support::expectReadOutcome(fault, row);
}

// Inside a compound name such as "either ... or null" a record appears with its full namespace,
// while a record expected on its own is reported by its short name, like "InitializeParams". These
// two constants serve the compound rows.
const std::string kWorkspaceFolderName = "support::JSON::LSP::WorkspaceFolder";
const std::string kDocumentUriName = "support::JSON::LSP::DocumentUri";

// A few rows fix rules that are easy to break. The processId 4294967295 fits a uint32 but not a
// signed 32-bit integer, so it is refused. A null window is a fault, while a null experimental is
// accepted. A single unknown enumeration text, as in trace or failureHandling, is refused,
// although unknown entries in an announced set are dropped; an entry of the wrong JSON type, such
// as "5" among the symbol kinds, is still a fault with its index. The marker says support_ where
// the JSON key is support.
INSTANTIATE_TEST_SUITE_P(
    Params, InitializeParamsReading,
    ::testing::Values(
        // the parameters themselves
        invalid("[]", "", "InitializeParams", "list"),
        invalid(R"("x")", "", "InitializeParams", "string"),
        invalid("null", "", "InitializeParams", "null"),
        ok(withCapabilities("{}")),
        // required members, the first missing one in reading order reported
        missing(R"({"rootUri":null,"capabilities":{}})", R"(["processId"])", marker("InitializeParams", "processId")),
        missing(R"({"processId":1,"capabilities":{}})", R"(["rootUri"])", marker("InitializeParams", "rootUri")),
        missing(R"({"processId":1,"rootUri":null})", R"(["capabilities"])", marker("InitializeParams", "capabilities")),
        missing("{}", R"(["processId"])", marker("InitializeParams", "processId")),
        missing(R"({"processId":1})", R"(["rootUri"])", marker("InitializeParams", "rootUri")),
        // members that may be null, and their compound names
        invalid(R"({"processId":"12","rootUri":null,"capabilities":{}})", R"(["processId"])",
                "either signed integer or null", "string"),
        invalid(R"({"processId":4294967295,"rootUri":null,"capabilities":{}})", R"(["processId"])",
                "either signed integer or null", "uint32"),
        invalid(R"({"processId":1,"rootUri":5,"capabilities":{}})", R"(["rootUri"])",
                "either " + kDocumentUriName + " or null", "int32"),
        invalid(R"({"processId":1,"rootPath":5,"rootUri":null,"capabilities":{}})", R"(["rootPath"])",
                "either string or null", "int32"),
        ok(R"({"processId":1,"rootPath":null,"rootUri":null,"capabilities":{},"workspaceFolders":null})"),
        ok(R"({"processId":1,"rootUri":null,"capabilities":{},"workspaceFolders":[]})"),
        // a folder's own fault is not reported: only the member's compound name and whole value
        invalid(R"({"processId":1,"rootUri":null,"capabilities":{},"workspaceFolders":[{"uri":"file:///a"}]})",
                R"(["workspaceFolders"])", "either array of " + kWorkspaceFolderName + " or null", "list"),
        // the first member is read first: its fault hides the missing capabilities
        invalid(R"({"workDoneToken":true,"processId":1,"rootUri":null})", R"(["workDoneToken"])",
                "either signed integer or string", "bool"),
        invalid(R"({"processId":1,"rootUri":null,"capabilities":{},"trace":"loud"})", R"(["trace"])", "TraceValue",
                "string"),
        invalid(R"({"processId":1,"locale":5,"rootUri":null,"capabilities":{}})", R"(["locale"])", "string", "int32"),
        missing(R"({"processId":1,"clientInfo":{"version":"1"},"rootUri":null,"capabilities":{}})",
                R"(["clientInfo"]["name"])", marker("InitializeParams_clientInfo", "name")),
        ok(R"({"processId":1,"rootUri":null,"capabilities":{"experimental":null},"initializationOptions":null})"),
        // members that no record declares are ignored, at every level
        ok(R"({"processId":1,"clientInfo":{"name":"n","extra":[1]},"rootUri":null,"capabilities":{"x":1},"y":null})"),
        // the branches of the capabilities
        invalid(withCapabilities(R"({"window":null})"), R"(["capabilities"]["window"])", "ClientCapabilities_window",
                "null"),
        invalid(withCapabilities(R"({"workspace":{"applyEdit":null}})"), R"(["capabilities"]["workspace"]["applyEdit"])",
                "bool", "null"),
        invalid(withCapabilities(R"({"general":{"positionEncodings":["utf-16",8]}})"),
                R"(["capabilities"]["general"]["positionEncodings"][1])", "PositionEncodingKind", "int32"),
        invalid(withCapabilities(R"({"general":{"positionEncodings":"utf-16"}})"),
                R"(["capabilities"]["general"]["positionEncodings"])", "array of PositionEncodingKind", "string"),
        missing(withCapabilities(R"({"general":{"staleRequestSupport":{"cancel":true}}})"),
                R"(["capabilities"]["general"]["staleRequestSupport"]["retryOnContentModified"])",
                marker("ClientCapabilities_general_staleRequestSupport", "retryOnContentModified")),
        missing(withCapabilities(R"({"general":{"regularExpressions":{"version":"1"}}})"),
                R"(["capabilities"]["general"]["regularExpressions"]["engine"])",
                marker("RegularExpressionsClientCapabilities", "engine")),
        invalid(withCapabilities(R"({"general":{"markdown":{"parser":"p","allowedTags":"b"}}})"),
                R"(["capabilities"]["general"]["markdown"]["allowedTags"])", "array of string", "string"),
        missing(withCapabilities(R"({"notebookDocument":{}})"), R"(["capabilities"]["notebookDocument"]["synchronization"])",
                marker("NotebookDocumentClientCapabilities", "synchronization")),
        invalid(withCapabilities(R"({"window":{"showDocument":{"support":"yes"}}})"),
                R"(["capabilities"]["window"]["showDocument"]["support"])", "bool", "string"),
        missing(withCapabilities(R"({"window":{"showDocument":{}}})"),
                R"(["capabilities"]["window"]["showDocument"]["support"])",
                marker("ShowDocumentClientCapabilities", "support_")),
        invalid(withCapabilities(R"({"window":{"showMessage":{"messageActionItem":{"additionalPropertiesSupport":1}}}})"),
                R"(["capabilities"]["window"]["showMessage"]["messageActionItem"]["additionalPropertiesSupport"])", "bool",
                "int32"),
        invalid(withCapabilities(R"({"workspace":{"workspaceEdit":{"failureHandling":"retry"}}})"),
                R"(["capabilities"]["workspace"]["workspaceEdit"]["failureHandling"])", "FailureHandlingKind", "string"),
        invalid(withCapabilities(R"({"workspace":{"workspaceEdit":{"resourceOperations":[true]}}})"),
                R"(["capabilities"]["workspace"]["workspaceEdit"]["resourceOperations"][0])", "ResourceOperationKind",
                "bool"),
        invalid(withCapabilities(R"({"workspace":{"symbol":{"symbolKind":{"valueSet":[1,"5"]}}}})"),
                R"(["capabilities"]["workspace"]["symbol"]["symbolKind"]["valueSet"][1])", "SymbolKind", "string"),
        missing(withCapabilities(R"({"workspace":{"symbol":{"tagSupport":{}}}})"),
                R"(["capabilities"]["workspace"]["symbol"]["tagSupport"]["valueSet"])",
                marker("WorkspaceSymbolClientCapabilities_tagSupport", "valueSet")),
        invalid(withCapabilities(R"({"workspace":{"symbol":{"resolveSupport":{"properties":["a",1]}}}})"),
                R"(["capabilities"]["workspace"]["symbol"]["resolveSupport"]["properties"][1])", "string", "int32"),
        invalid(withCapabilities(R"({"workspace":{"fileOperations":{"willDelete":"no"}}})"),
                R"(["capabilities"]["workspace"]["fileOperations"]["willDelete"])", "bool", "string"),
        invalid(withCapabilities(R"({"workspace":{"semanticTokens":{"refreshSupport":0}}})"),
                R"(["capabilities"]["workspace"]["semanticTokens"]["refreshSupport"])", "bool", "int32"),
        // the workspace branch is read before the text document branch
        invalid(withCapabilities(R"({"textDocument":null,"workspace":null})"), R"(["capabilities"]["workspace"])",
                "ClientCapabilities_workspace", "null")),
    testing_support::readRowNames());

// Each member of the workspace branch names the record it holds when it is not an object.
struct MemberRow {
    // Goes into both the JSON text and the expected path, so it must be spelled exactly as in the
    // protocol.
    const char* key;
    // The expected type name, which is plain "bool" for the members that hold a flag and no
    // record.
    const char* record;
};

class WorkspaceMembers : public ::testing::TestWithParam<MemberRow> {};

// An empty list is neither an object nor a bool, so the same wrong value suits every row. For the
// key symbol the capabilities become {"workspace":{"symbol":[]}}, and the fault must sit on symbol
// itself.
TEST_P(WorkspaceMembers, RefuseANonObjectWithTheirRecordName) {
    const MemberRow& row = GetParam();
    InitializeParams params;
    const auto fault =
        readFault(json(withCapabilities(std::string(R"({"workspace":{")") + row.key + R"(":[]}})").c_str()), params);
    // Stops the test when the read succeeded, because the next lines dereference the fault.
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->path, std::string(R"(["capabilities"]["workspace"][")") + row.key + "\"]");
    EXPECT_EQ(fault->expected, row.record);
}

// Most names are those of records that stand on their own; fileOperations has one derived from its
// place in the capabilities. The key also names the test, so it may appear only once in this
// table.
INSTANTIATE_TEST_SUITE_P(
    Params, WorkspaceMembers,
    ::testing::Values(MemberRow{"applyEdit", "bool"}, MemberRow{"workspaceEdit", "WorkspaceEditClientCapabilities"},
                      MemberRow{"didChangeConfiguration", "DidChangeConfigurationClientCapabilities"},
                      MemberRow{"didChangeWatchedFiles", "DidChangeWatchedFilesClientCapabilities"},
                      MemberRow{"symbol", "WorkspaceSymbolClientCapabilities"},
                      MemberRow{"executeCommand", "ExecuteCommandClientCapabilities"},
                      MemberRow{"workspaceFolders", "bool"}, MemberRow{"configuration", "bool"},
                      MemberRow{"semanticTokens", "SemanticTokensWorkspaceClientCapabilities"},
                      MemberRow{"codeLens", "CodeLensWorkspaceClientCapabilities"},
                      MemberRow{"fileOperations", "ClientCapabilities_workspace_fileOperations"},
                      MemberRow{"inlineValue", "InlineValueWorkspaceClientCapabilities"},
                      MemberRow{"inlayHint", "InlayHintWorkspaceClientCapabilities"},
                      MemberRow{"diagnostics", "DiagnosticWorkspaceClientCapabilities"}),
    testing_support::NameBy(&MemberRow::key));

// Separates two kinds of emptiness: a required member that was given as null holds the Null
// alternative, while an optional member that was absent is an empty optional.
TEST(InitializeParams, WithOnlyTheRequiredMembersEverythingElseStaysEmpty) {
    InitializeParams params;
    ASSERT_FALSE(readFault(json(withCapabilities("{}").c_str()), params));
    EXPECT_TRUE(std::holds_alternative<Null>(params.processId));
    EXPECT_TRUE(std::holds_alternative<Null>(params.rootUri));
    // A single condition covers all the optional members, so a member added to the parameters
    // needs its own term here to be covered.
    EXPECT_FALSE(params.workDoneToken || params.clientInfo || params.locale || params.rootPath ||
                 params.initializationOptions || params.trace || params.workspaceFolders);
    const ClientCapabilities& caps = params.capabilities;
    EXPECT_FALSE(caps.workspace || caps.textDocument || caps.notebookDocument || caps.window || caps.general ||
                 caps.experimental);
}

TEST(InitializeParams, KeepsWhatTheServerUses) {
    // One request that fills most of the members the tests below look at. It mixes present nulls
    // (rootPath, initializationOptions), an explicit false (showDocument.support) and nested
    // records, which are the cases where a reader could confuse absent with empty.
    const char* const request = R"({
        "workDoneToken": "t-1", "processId": 4711,
        "clientInfo": {"name": "Visual Studio Code", "version": "1.85.1"},
        "locale": "de", "rootPath": null, "rootUri": "file:///home/u/My%20Project",
        "initializationOptions": null, "trace": "verbose",
        "workspaceFolders": [{"uri": "file:///home/u/My%20Project", "name": "My Project"},
                             {"uri": "file:///tmp/b", "name": "b"}],
        "capabilities": {
            "window": {"workDoneProgress": true, "showDocument": {"support": false}},
            "textDocument": {
                "semanticTokens": {"requests": {"full": {"delta": true}}, "tokenTypes": ["class"],
                                   "tokenModifiers": [], "formats": ["relative"]},
                "semanticHighlightingCapabilities": {"semanticHighlighting": true}},
            "experimental": {"k": [1, 2]}}})";
    InitializeParams params;
    ASSERT_FALSE(readFault(json(request), params));

    // The ASSERT checks on optionals come before they are dereferenced, since going on with an
    // empty one would be undefined behaviour.
    ASSERT_TRUE(params.workDoneToken);
    // std::get throws when another alternative is held, so this line also checks that the token
    // was stored as a string.
    EXPECT_EQ(std::get<core::String>(*params.workDoneToken).toStdString(), "t-1");
    EXPECT_EQ(std::get<int32_t>(params.processId), 4711);
    ASSERT_TRUE(params.clientInfo);
    EXPECT_EQ(params.clientInfo->name.toStdString(), "Visual Studio Code");
    EXPECT_EQ(params.clientInfo->version->toStdString(), "1.85.1");
    // The member was given as null, so the optional is filled and holds Null. Had rootPath been
    // left out, the optional itself would be empty.
    ASSERT_TRUE(params.rootPath);
    EXPECT_TRUE(std::holds_alternative<Null>(*params.rootPath));
    // The %20 must survive: the URI is kept as the client wrote it and is not decoded. The
    // folder's URI below is held to the same rule.
    EXPECT_EQ(std::get<DocumentUri>(params.rootUri).text.toStdString(), "file:///home/u/My%20Project");
    ASSERT_TRUE(params.initializationOptions);
    EXPECT_TRUE(params.initializationOptions->isObject());  // a present null is kept
    // Comparing an optional with a plain value is false when it is empty, so no separate presence
    // check is needed.
    EXPECT_EQ(params.trace, TraceValue::Verbose);
    ASSERT_TRUE(params.workspaceFolders);
    const auto& folders = std::get<Array<WorkspaceFolder>>(*params.workspaceFolders);
    // Has to hold before the elements are indexed.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].uri.toStdString(), "file:///home/u/My%20Project");
    EXPECT_EQ(folders[0].name.toStdString(), "My Project");
    EXPECT_EQ(folders[1].name.toStdString(), "b");

    const ClientCapabilities& caps = params.capabilities;
    ASSERT_TRUE(caps.window);
    EXPECT_EQ(caps.window->workDoneProgress, true);
    // An explicit false is read as a value here. The field carries a trailing underscore that the
    // JSON key does not have.
    EXPECT_EQ(caps.window->showDocument->support_, false);
    ASSERT_TRUE(caps.textDocument);
    ASSERT_TRUE(caps.textDocument->semanticTokens);
    // The set holds enumerators, not texts: "relative" has been turned into TokenFormat::Relative.
    EXPECT_EQ(caps.textDocument->semanticTokens->formats, ValueSet<TokenFormat>{TokenFormat::Relative});
    ASSERT_TRUE(caps.textDocument->semanticHighlightingCapabilities);
    EXPECT_TRUE(caps.textDocument->semanticHighlightingCapabilities->semanticHighlighting);
    ASSERT_TRUE(caps.experimental);
    // Experimental content has no record of its own, so it is kept as JSON and compared in its
    // compact written form.
    EXPECT_EQ(text(*caps.experimental), R"({"k":[1,2]})");
}

// The token may be a number or a string, and the kind the client sent must be kept: 7 is stored as
// an int32_t and not as "7". The string form is covered by the test above.
TEST(InitializeParams, ANumericProgressTokenIsKeptAsANumber) {
    InitializeParams params;
    ASSERT_FALSE(readFault(json(R"({"workDoneToken":7,"processId":1,"rootUri":null,"capabilities":{}})"), params));
    EXPECT_EQ(std::get<int32_t>(*params.workDoneToken), 7);
}

// Newer clients announce kinds this server does not know: they are left out of the set, the
// known ones kept in order, duplicates included.
TEST(InitializeParams, UnknownValuesOfAnnouncedSetsAreDropped) {
    // Each set mixes known and unknown entries. The symbol kinds 1, 27, 26, 0 shrink to 1 and 26,
    // and the tags 2, 1 to 1 alone. The read as a whole still succeeds, where the same unknown
    // value in a single-valued member would be a fault.
    const char* const request = R"({"processId":1,"rootUri":null,"capabilities":{
        "general": {"positionEncodings": ["utf-16", "utf-7", "utf-8", "utf-16"]},
        "workspace": {"symbol": {"symbolKind": {"valueSet": [1, 27, 26, 0]}, "tagSupport": {"valueSet": [2, 1]}},
                      "workspaceEdit": {"resourceOperations": ["create", "copy"]}}}})";
    InitializeParams params;
    ASSERT_FALSE(readFault(json(request), params));
    const ClientCapabilities& caps = params.capabilities;
    // "utf-7" goes and both "utf-16" entries stay in their places, so the result is a sequence,
    // not a set without repeats. The parentheses protect the commas in the braces from the macro.
    EXPECT_EQ(*caps.general->positionEncodings,
              (ValueSet<PositionEncodingKind>{PositionEncodingKind::Utf16, PositionEncodingKind::Utf8,
                                              PositionEncodingKind::Utf16}));
    // The valueSet of symbolKind is optional and needs the extra dereference; the one of
    // tagSupport below is a required member and is used directly.
    EXPECT_EQ(*caps.workspace->symbol->symbolKind->valueSet, (ValueSet<SymbolKind>{SymbolKind::File, SymbolKind::TypeParameter}));
    EXPECT_EQ(caps.workspace->symbol->tagSupport->valueSet, ValueSet<SymbolTag>{SymbolTag::Deprecated});
    EXPECT_EQ(*caps.workspace->workspaceEdit->resourceOperations,
              ValueSet<ResourceOperationKind>{ResourceOperationKind::Create});
}

// The params getter answers every fault itself; the request's one answer carries it.
struct GetterRow {
    const char* request;
    // What getParams must return. It also decides whether the test supplies a result itself.
    bool read;
    // The star serves messages that go on with a printed value the row does not want to fix.
    const char* answer;  // the whole response, or its beginning when it ends in "*"
};

class InitializeParamsGetter : public ::testing::TestWithParam<GetterRow> {};

TEST_P(InitializeParamsGetter, AnswersFaultsWithTheirCodeAndText) {
    const GetterRow& row = GetParam();
    // Declared before the exchange, so that output is already being captured when the answer is
    // sent.
    CapturedOutput output;
    {
        // The inner block ends the exchange before the output is counted, so the answer must have
        // been sent by the time the block is left.
        Exchange exchange(json(row.request));
        // The rows carry an id and must be taken as requests, or there would be no answer to
        // compare.
        ASSERT_EQ(exchange.kind(), Exchange::Request);
        InitializeParams params;
        EXPECT_EQ(getParams(exchange, params), row.read);
        // After a successful read nothing has been answered yet, so the test gives an empty
        // result. After a fault the answer already comes from getParams, and setting a result here
        // would compete with it.
        if (row.read) exchange.setResult(core::Var(core::Map()));
    }
    // Exactly one answer is allowed, whether the read succeeded or not. The check also has to stop
    // the test before texts[0] is used on an empty list.
    ASSERT_EQ(output.texts.size(), 1u);
    std::string expected = row.answer;
    // The emptiness check must come first, since back() on an empty string is undefined.
    if (!expected.empty() && expected.back() == '*') {
        expected.pop_back();
        // Only as many characters as the row gives are compared. An answer shorter than that gives
        // a shorter substring and fails the comparison without throwing. The full text is printed
        // on failure.
        EXPECT_EQ(output.texts[0].substr(0, expected.size()), expected) << output.texts[0];
    } else {
        EXPECT_EQ(output.texts[0], expected);
    }
}

// Missing params give -32600, while params of the wrong type or with a faulty member give -32602.
// The row without rootUri spells out the whole answer, including the long marker type name and the
// escaped quotes in the path. The last row is the only one that reads successfully, and its result
// is the empty map set by the test.
INSTANTIATE_TEST_SUITE_P(
    Params, InitializeParamsGetter,
    ::testing::Values(
        GetterRow{R"({"jsonrpc":"2.0","id":1,"method":"initialize"})", false,
                  R"({"error":{"code":-32600,"message":"Params are missing"},"id":1,"jsonrpc":"2.0"})"},
        GetterRow{R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":[1]})", false,
                  R"({"error":{"code":-32602,"message":"Invalid value at , expected type `InitializeParams`, encountered `list`*)"},
        GetterRow{R"({"jsonrpc":"2.0","id":3,"method":"initialize","params":{"processId":1,"capabilities":{}}})", false,
                  R"({"error":{"code":-32602,"message":"Value not found at [\"rootUri\"], expected type `support::JSON::details::Element<support::JSON::details::LSP::InitializeParams_Tag, support::JSON::LSP::rootUri>`"},"id":3,"jsonrpc":"2.0"})"},
        GetterRow{R"({"jsonrpc":"2.0","id":4,"method":"initialize","params":{"processId":1,"rootUri":null,"capabilities":{"textDocument":{"hover":true}}}})",
                  false,
                  R"({"error":{"code":-32602,"message":"Invalid value at [\"capabilities\"][\"textDocument\"][\"hover\"], expected type `HoverClientCapabilities`, encountered `bool` *)"},
        GetterRow{R"({"jsonrpc":"2.0","id":5,"method":"initialize","params":{"processId":1,"rootUri":null,"capabilities":{}}})",
                  true, R"({"id":5,"jsonrpc":"2.0","result":{}})"}),
    testing_support::NameBy(testing_support::JsonWords(&GetterRow::request)));

// --- the result ---

TEST(InitializeResult, WithNothingSetHoldsOnlyEmptyCapabilities) {
    // The capabilities are written even when empty, whereas an unset serverInfo leaves no key
    // behind, not even a null.
    EXPECT_EQ(text(toJSON(InitializeResult{})), R"({"capabilities":{}})");
}

// jsonWriteFields adds to the map it is given and does not clear it, so the entry set beforehand
// has to appear among the result's own members.
TEST(InitializeResult, WritesIntoTheCallersMap) {
    InitializeResult result;
    result.serverInfo = InitializeResult_serverInfo{"KestroLS", core::String("1.0")};
    result.capabilities.hoverProvider = true;
    core::Map map;
    // This key belongs to no record member, so it can only reach the output by surviving the call.
    map.set("kept", core::Var(true));
    jsonWriteFields(result, map);
    // Keys come out in alphabetical order whatever the order of setting, which puts "kept" between
    // the two members written later.
    EXPECT_EQ(text(core::Var(map)),
              R"({"capabilities":{"hoverProvider":true},"kept":true,"serverInfo":{"name":"KestroLS","version":"1.0"}})");
}

// An empty optional inside a nested record is left out of the text as well; writing it as null
// would fail this comparison.
TEST(InitializeResult, ServerInfoWithoutVersionHasOnlyTheName) {
    InitializeResult result;
    result.serverInfo = InitializeResult_serverInfo{"KestroLS", std::nullopt};
    EXPECT_EQ(text(toJSON(result)), R"({"capabilities":{},"serverInfo":{"name":"KestroLS"}})");
}

}  // namespace
