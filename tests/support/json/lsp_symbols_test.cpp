// Symbols, folding ranges, semantic tokens and the cancellation of work-done progress: their
// parameters are read; their results written (golden texts, checked against the protocol's meta
// model).
#include "support/json/lsp_symbols.h"

#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "support/json/lsp_record_tables.h"

namespace {

using namespace support::JSON;
using namespace support::JSON::LSP;
using testing_support::invalid;
using testing_support::marker;
using testing_support::missing;
using testing_support::ok;
using testing_support::WriteCase;

// The type name a fault gives for a progress token. The rows use it for workDoneToken,
// partialResultToken and token alike, so it must match the reader's wording exactly.
const std::string kToken = "either signed integer or string";
// One member without the enclosing braces, so that a row can put it between "{" and "}" and append
// further members after a comma.
const std::string kDoc = R"("textDocument":{"uri":"file:///a.k"})";

// The three document requests share their rows; each names its own record and marker.
template <typename P>
class DocumentParamsRead : public ::testing::Test {
protected:
    // The record name goes into the expected texts: marker() builds the type named for a missing
    // member from it, and the row that passes a list expects the bare record name.
    static void checkRows(const std::string& record) {
        for (const auto& row :
             {ok("{" + kDoc + "}"), ok("{" + kDoc + R"(,"workDoneToken":1,"partialResultToken":"r"})"),
              missing(R"({})", R"(["textDocument"])", marker(record, "textDocument")),
              // Progress members come first: a bad token is reported before the missing document.
              invalid(R"({"workDoneToken":null})", R"(["workDoneToken"])", kToken, "null"),
              invalid("{" + kDoc + R"(,"partialResultToken":[]})", R"(["partialResultToken"])", kToken, "list"),
              invalid(R"({"textDocument":{"uri":false}})", R"(["textDocument"]["uri"])", "string", "bool"),
              invalid("[]", "", record, "list")}) {
            // All rows run inside one test, so without this trace a failure would not show which
            // JSON text caused it.
            SCOPED_TRACE(row.text);
            // A new record for each row keeps values read from an earlier row out of the next one.
            P out{};
            testing_support::expectReadOutcome(testing_support::readFault(testing_support::json(row.text.c_str()), out), row);
        }
    }
};
using DocumentParamTypes = ::testing::Types<DocumentSymbolParams, FoldingRangeParams, SemanticTokensParams>;
TYPED_TEST_SUITE(DocumentParamsRead, DocumentParamTypes, testing_support::TypeName);
// Runs once for each of the three parameter types. The typed null pointer just tells jsonShortName
// which record is meant, without building one. The call needs "this->" because the base class
// depends on TypeParam, and an unqualified name would not be looked up there.
TYPED_TEST(DocumentParamsRead, Rows) {
    TypeParam* none = nullptr;
    this->checkRows(jsonShortName(none).toStdString());
}

using WorkspaceSymbolRead = testing_support::ParamsRead<WorkspaceSymbolParams>;
TEST_P(WorkspaceSymbolRead, Rows) { check(); }
// "query" is required but may be empty, while "filter" may be absent or 0. A null filter does not
// count as absent: it is refused like any other wrong type, and so is a negative number. The last
// row has a valid query, so the bad token is its one fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkspaceSymbolRead,
    ::testing::Values(ok(R"({"query":""})"), ok(R"({"query":"Win","filter":32})"), ok(R"({"query":"a","filter":0})"),
                      missing(R"({"filter":1})", R"(["query"])", marker("WorkspaceSymbolParams", "query")),
                      invalid(R"({"query":5})", R"(["query"])", "string", "int32"),
                      invalid(R"({"query":"a","filter":null})", R"(["filter"])", "unsigned integer", "null"),
                      invalid(R"({"query":"a","filter":-2})", R"(["filter"])", "unsigned integer", "int32"),
                      invalid(R"({"workDoneToken":true,"query":"a"})", R"(["workDoneToken"])", kToken, "bool")),
    testing_support::readRowNames());

using CancelRead = testing_support::ParamsRead<WorkDoneProgressCancelParams>;
TEST_P(CancelRead, Rows) { check(); }
// Here the token is the required content of the message, not an optional extra, so an empty object
// is a fault. A string and a whole number are both accepted; 2.5 is encountered as real64 and
// refused, not rounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, CancelRead,
    ::testing::Values(ok(R"({"token":"parsing"})"), ok(R"({"token":7})"),
                      missing(R"({})", R"(["token"])", marker("WorkDoneProgressCancelParams", "token")),
                      invalid(R"({"token":null})", R"(["token"])", kToken, "null"),
                      invalid(R"({"token":2.5})", R"(["token"])", kToken, "real64")),
    testing_support::readRowNames());

TEST(SymbolGetters, FillTheRecordOrAnswerTheFault) {
    // getterOutcome() takes a whole message and answers "ok" or the error code with its text. When
    // given a record it also fills it, which the comparisons after each call rely on.
    WorkspaceSymbolParams symbols;
    EXPECT_EQ(testing_support::getterOutcome(
                  R"({"jsonrpc":"2.0","id":1,"method":"workspace/symbol","params":{"query":"Main","filter":96}})", &symbols),
              "ok");
    EXPECT_EQ(symbols.query, core::String("Main"));
    EXPECT_EQ(symbols.filter, 96u);
    WorkDoneProgressCancelParams cancel;
    EXPECT_EQ(testing_support::getterOutcome(
                  R"({"jsonrpc":"2.0","method":"window/workDoneProgress/cancel","params":{"token":7}})", &cancel),
              "ok");
    // The number stays a number: a token holding the string "7" would not compare equal.
    EXPECT_EQ(cancel.token, ProgressToken(7));
    // A message without "params" is an invalid request, -32600. With "params" present but lacking
    // a required member, as in the next call, the answer is -32602 and names the key path.
    EXPECT_EQ(testing_support::getterOutcome<FoldingRangeParams>(
                  R"({"jsonrpc":"2.0","id":2,"method":"textDocument/foldingRange"})"),
              "-32600 Params are missing");
    EXPECT_EQ(testing_support::getterOutcome<SemanticTokensParams>(
                  R"({"jsonrpc":"2.0","id":3,"method":"textDocument/semanticTokens/full","params":{}})"),
              "-32602 Value not found at [\"textDocument\"], expected type `" +
                  marker("SemanticTokensParams", "textDocument") + "`");
}

Range range(uint32_t line, uint32_t from, uint32_t to) { return {{line, from}, {line, to}}; }

DocumentSymbol symbol(const char* name, SymbolKind kind, uint32_t line) {
    DocumentSymbol item;
    item.name = core::String(name);
    item.kind = kind;
    item.range = range(line, 0, 30);
    // The name is taken to start at character 6, so "Main" is selected from 6 to 10. The protocol
    // wants this range inside the full one, which ends at 30, so a name may have up to 24
    // characters.
    item.selectionRange = range(line, 6, 6 + uint32_t(std::string(name).size()));
    return item;
}

// The location is the same for each symbol, and containerName and tags stay unset until a case
// sets them.
SymbolInformation information(const char* name, SymbolKind kind) {
    SymbolInformation item;
    item.name = core::String(name);
    item.kind = kind;
    item.location = {{core::String("file:///p/main.k")}, range(2, 0, 9)};
    return item;
}

class SymbolResults : public testing_support::WrittenRecord {};
TEST_P(SymbolResults, WriteAsGolden) { check("lsp/symbols.golden"); }
// The first string names the case and the test, the second the protocol type of the written value.
// For a list that is the type of its elements, which is why "DocumentSymbol" serves both the
// one-element array and the single nested record.
INSTANTIATE_TEST_SUITE_P(
    Written, SymbolResults,
    ::testing::Values(
        WriteCase{"DocumentSymbolMembersOnly", "DocumentSymbol",
                  [] { return toJSON(DocumentSymbolResult(Array<DocumentSymbol>{symbol("Main", SymbolKind::Class, 0)})); }},
        WriteCase{"DocumentSymbolNested", "DocumentSymbol",
                  [] {
                      DocumentSymbol outer = symbol("Main", SymbolKind::Class, 0);
                      outer.detail = core::String("extends program");
                      outer.tags = Array<SymbolTag>{SymbolTag::Deprecated};
                      // Set to false, which is not the same as leaving the optional member unset.
                      outer.deprecated = false;
                      // The reference points into the outer symbol's own list, so changes to it
                      // appear in what is written. Appending another child to that list could move
                      // the elements and invalidate it.
                      DocumentSymbol& method = outer.childList().emplace_back(symbol("run", SymbolKind::Method, 3));
                      // Calling childList() is enough to set the member, so this symbol has an
                      // empty list of children, whereas the one in DocumentSymbolMembersOnly has
                      // none set.
                      method.childList();  // asked for children, got none
                      return toJSON(outer);
                  }},
        WriteCase{"DocumentSymbolsAsInformation", "SymbolInformation",
                  [] {
                      SymbolInformation item = information("MAX", SymbolKind::Constant);
                      item.containerName = core::String("Main");
                      // An empty list, not an unset member.
                      item.tags = Array<SymbolTag>{};
                      return toJSON(DocumentSymbolResult(Array<SymbolInformation>{item}));
                  }},
        WriteCase{"DocumentSymbolsNull", "null", [] { return toJSON(DocumentSymbolResult(Null{})); }},
        WriteCase{"WorkspaceSymbolsAsInformation", "SymbolInformation",
                  [] {
                      return toJSON(WorkspaceSymbolResult(
                          Array<SymbolInformation>{information("Main", SymbolKind::Class), information("run", SymbolKind::Method)}));
                  }},
        WriteCase{"WorkspaceSymbolBothLocations", "WorkspaceSymbol",
                  [] {
                      // The location has two alternatives: this symbol has a range in it, the next
                      // one just a URI. The two also swap which optional member is set:
                      // containerName here, tags there.
                      WorkspaceSymbol full{core::String("Main"), SymbolKind::Class, std::nullopt,
                                           Location{{core::String("file:///p/main.k")}, range(0, 0, 4)}, core::String("p")};
                      WorkspaceSymbol uriOnly{core::String("helper"), SymbolKind::Function, Array<SymbolTag>{SymbolTag::Deprecated},
                                              LocationUriOnly{{core::String("file:///p/lib.k")}}, std::nullopt};
                      return toJSON(WorkspaceSymbolResult(Array<WorkspaceSymbol>{full, uriOnly}));
                  }},
        WriteCase{"WorkspaceSymbolsNull", "null", [] { return toJSON(WorkspaceSymbolResult(Null{})); }},
        WriteCase{"FoldingRanges", "FoldingRange",
                  [] {
                      FoldingRange lines{4, std::nullopt, 9, std::nullopt, std::nullopt, std::nullopt};
                      FoldingRange every{0, 2u, 3, 1u, FoldingRangeKind::Comment, core::String("/* ... */")};
                      FoldingRange imports{10, std::nullopt, 12, std::nullopt, FoldingRangeKind::Imports, std::nullopt};
                      return toJSON(FoldingRangeResult(Array<FoldingRange>{lines, every, imports}));
                  }},
        WriteCase{"FoldingRangesEmpty", "FoldingRange", [] { return toJSON(FoldingRangeResult(Array<FoldingRange>{})); }},
        WriteCase{"FoldingRangesNull", "null", [] { return toJSON(FoldingRangeResult(Null{})); }},
        WriteCase{"SemanticTokensEmpty", "SemanticTokens", [] { return toJSON(SemanticTokensResult(SemanticTokens{})); }},
        WriteCase{"SemanticTokensWithResultId", "SemanticTokens",
                  [] {
                      return toJSON(SemanticTokensResult(
                          SemanticTokens{core::String("r1"), Array<uint32_t>{0, 4, 3, 1, 0, 2, 1, 5, 7, 3}}));
                  }},
        WriteCase{"SemanticTokensPartial", "SemanticTokensPartialResult",
                  [] { return toJSON(SemanticTokensResult(SemanticTokensPartialResult{Array<uint32_t>{1, 0, 2, 0, 0}})); }},
        WriteCase{"SemanticTokensNull", "null", [] { return toJSON(SemanticTokensResult(Null{})); }}),
    testing_support::NameBy(&testing_support::WriteCase::name));

TEST(SemanticTokensOf, ReplacesAnotherAlternativeAndKeepsHeldTokens) {
    SemanticTokensResult result = Null{};
    SemanticTokens& tokens = semanticTokensOf(result);
    EXPECT_FALSE(tokens.resultId);
    EXPECT_TRUE(tokens.data.empty());
    tokens.data = {0, 1, 2, 3, 4};
    // The same address shows that a result already holding tokens is returned as it is, so data
    // added earlier survives repeated calls.
    EXPECT_EQ(&semanticTokensOf(result), &tokens);
    EXPECT_EQ(semanticTokensOf(result).data.size(), 5u);
    // Assigning another alternative destroys the tokens held so far, so the reference "tokens"
    // must not be used from here on. The next call starts with empty data: the partial result's 9
    // is not carried over.
    result = SemanticTokensPartialResult{Array<uint32_t>{9}};
    EXPECT_TRUE(semanticTokensOf(result).data.empty());
}

TEST(DocumentSymbolChildren, AreSetEmptyOnFirstUseAndKeptAfterwards) {
    DocumentSymbol outer = symbol("Main", SymbolKind::Class, 0);
    EXPECT_FALSE(outer.children);
    outer.childList().push_back(symbol("a", SymbolKind::Property, 1));
    // The second call has to return the list made by the first. If it started a new one, the size
    // below would be 1, not 2.
    outer.childList().push_back(symbol("b", SymbolKind::Property, 2));
    ASSERT_TRUE(outer.children);
    EXPECT_EQ(outer.children->size(), 2u);
}

}  // namespace
