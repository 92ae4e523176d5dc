// Completion: the parameters with their trigger context are read; items and lists are written
// (golden texts, checked against the protocol's meta model).
#include "support/json/lsp_completion.h"

#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "support/json/lsp_record_tables.h"

namespace {

using namespace support::JSON;
using namespace support::JSON::LSP;
using testing_support::invalid;
using testing_support::json;
using testing_support::marker;
using testing_support::missing;
using testing_support::ok;
using testing_support::WriteCase;

// Members without braces or a trailing comma; rows close the object or continue with ,"context".
const std::string kAt = R"("textDocument":{"uri":"file:///a.k"},"position":{"line":0,"character":1})";

using CompletionRead = testing_support::ParamsRead<CompletionParams>;
TEST_P(CompletionRead, Rows) { check(); }
// Trigger kinds 1 to 3 are read, while 0 and 4 fall outside, and the text "1" is not converted to
// a number. The context may be absent, but once present it needs its triggerKind. The marker for a
// missing position names TextDocumentPositionParams, the record that declares the member, and not
// CompletionParams. In the last row the params are no object, so the fault concerns the record as
// a whole and not one of its keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionRead,
    ::testing::Values(
        ok("{" + kAt + "}"),
        ok("{" + kAt + R"(,"context":{"triggerKind":1}})"),
        ok("{" + kAt + R"(,"context":{"triggerKind":2,"triggerCharacter":"."}})"),
        ok("{" + kAt + R"(,"context":{"triggerKind":3}})"),
        invalid("{" + kAt + R"(,"context":{"triggerKind":0}})", R"(["context"]["triggerKind"])",
                "CompletionTriggerKind", "int32"),
        invalid("{" + kAt + R"(,"context":{"triggerKind":4}})", R"(["context"]["triggerKind"])",
                "CompletionTriggerKind", "int32"),
        invalid("{" + kAt + R"(,"context":{"triggerKind":"1"}})", R"(["context"]["triggerKind"])",
                "CompletionTriggerKind", "string"),
        missing("{" + kAt + R"(,"context":{}})", R"(["context"]["triggerKind"])",
                marker("CompletionContext", "triggerKind")),
        invalid("{" + kAt + R"(,"context":{"triggerKind":1,"triggerCharacter":null}})",
                R"(["context"]["triggerCharacter"])", "string", "null"),
        invalid("{" + kAt + R"(,"context":null})", R"(["context"])", "CompletionContext", "null"),
        invalid("{" + kAt + R"(,"context":"invoked"})", R"(["context"])", "CompletionContext", "string"),
        invalid("{" + kAt + R"(,"workDoneToken":null})", R"(["workDoneToken"])", "either signed integer or string",
                "null"),
        missing(R"({"textDocument":{"uri":"u"}})", R"(["position"])", marker("TextDocumentPositionParams", "position")),
        invalid("\"x\"", "", "CompletionParams", "string")),
    testing_support::readRowNames());

// Covers the way through a complete message: one successful read whose members are inspected, then
// the two error codes.
TEST(CompletionGetter, FillsTheContextOrAnswersTheFault) {
    CompletionParams filled;
    EXPECT_EQ(testing_support::getterOutcome(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/completion","params":{)" +
                                                 kAt + R"(,"context":{"triggerKind":2,"triggerCharacter":":"}}})",
                                             &filled),
              "ok");
    // The next two checks reach through the optional, so the test must end here if it is empty.
    ASSERT_TRUE(filled.context);
    EXPECT_EQ(filled.context->triggerKind, CompletionTriggerKind::TriggerCharacter);
    EXPECT_EQ(filled.context->triggerCharacter, core::String(":"));
    // The extra parentheses are needed: the preprocessor does not respect braces and would split
    // Position{0, 1} at its comma into another macro argument.
    EXPECT_EQ(filled.position, (Position{0, 1}));
    EXPECT_EQ(testing_support::getterOutcome<CompletionParams>(
                  R"({"jsonrpc":"2.0","id":1,"method":"textDocument/completion"})"),
              "-32600 Params are missing");
    // The error text names the path, the expected type, the type that was met and the offending
    // value itself, here 9.
    EXPECT_EQ(testing_support::getterOutcome<CompletionParams>(
                  R"({"jsonrpc":"2.0","id":1,"method":"textDocument/completion","params":{)" + kAt +
                  R"(,"context":{"triggerKind":9}}})"),
              "-32602 Invalid value at [\"context\"][\"triggerKind\"], expected type `CompletionTriggerKind`, "
              "encountered `int32` 9");
}

// Start and end lie on one line, and the end is exclusive: range(0, 4, 6) covers characters 4 and
// 5.
Range range(uint32_t line, uint32_t from, uint32_t to) { return {{line, from}, {line, to}}; }

// An item with nothing but its label set; the rows add to it what they are about.
CompletionItem labelled(const char* label) {
    CompletionItem item;
    item.label = core::String(label);
    return item;
}

// Every member of an item set.
CompletionItem everyMember() {
    CompletionItem item = labelled("append");
    item.labelDetails = CompletionItemLabelDetails{core::String("(value)"), core::String("list")};
    item.kind = CompletionItemKind::Method;
    item.tags = Array<CompletionItemTag>{CompletionItemTag::Deprecated};
    item.detail = core::String("void append(var value)");
    item.documentation = Variant<core::String, MarkupContent>(MarkupContent{MarkupKind::Markdown, core::String("Adds.")});
    item.deprecated = true;
    // Set to false on purpose: a flag that is set to false is not the same as one left unset.
    item.preselect = false;
    item.sortText = core::String("0001");
    item.filterText = core::String("append");
    item.insertText = core::String("append($1)");
    // In the protocol 2 stands for a snippet, which is what makes $1 in insertText a tab stop and
    // not literal text.
    item.insertTextFormat = 2;
    item.insertTextMode = InsertTextMode::AdjustIndentation;
    // Two ranges for one text: inserting replaces characters 4 and 5, replacing takes 4 to 8. The
    // protocol wants the insert range to be a prefix of the replace range, so both start at 4.
    item.textEdit = Variant<TextEdit, InsertReplaceEdit>(InsertReplaceEdit{core::String("append"), range(0, 4, 6), range(0, 4, 9)});
    item.textEditText = core::String("append");
    // An empty range at the start of the document inserts the line. Additional edits must not
    // overlap the main edit, which begins at character 4.
    item.additionalTextEdits = Array<TextEdit>{{range(0, 0, 0), core::String("include \"list.k\"\n")}};
    item.commitCharacters = Array<core::String>{core::String("(")};
    item.command = Command{core::String("Hint"), core::String("editor.action.triggerParameterHints"), std::nullopt};
    item.data = json(R"({"id":12})");
    return item;
}

// Adds nothing to its base; the separate type keeps these rows apart from other suites of written
// records.
class CompletionResults : public testing_support::WrittenRecord {};
TEST_P(CompletionResults, WriteAsGolden) { check("lsp/completion.golden"); }
// The type in a row is that of one element when the value is an array: LabelOnly writes a list of
// items but is checked as CompletionItem.
INSTANTIATE_TEST_SUITE_P(
    Written, CompletionResults,
    ::testing::Values(
        WriteCase{"LabelOnly", "CompletionItem", [] { return toJSON(CompletionResult(Array<CompletionItem>{labelled("x")})); }},
        WriteCase{"EveryMember", "CompletionItem", [] { return toJSON(everyMember()); }},
        WriteCase{"EmptyArraysAndRecordsKept", "CompletionItem",
                  [] {
                      CompletionItem item = labelled("y");
                      // These four calls make optionals that are present but empty, three arrays
                      // and one record. They must not be confused with members that were never
                      // set.
                      item.tags.emplace();
                      item.commitCharacters.emplace();
                      item.additionalTextEdits.emplace();
                      item.labelDetails.emplace();
                      item.data = testing_support::json("null");
                      // The plain text alternative of the variant, and on the next line the plain
                      // TextEdit. EveryMember uses the other alternative of each.
                      item.documentation = Variant<core::String, MarkupContent>(core::String("plain text"));
                      item.textEdit = Variant<TextEdit, InsertReplaceEdit>(TextEdit{range(1, 0, 1), core::String("y")});
                      return toJSON(item);
                  }},
        WriteCase{"ListWithoutItems", "CompletionList",
                  [] {
                      // Only the flag is set, so items is written from an empty array.
                      CompletionList list;
                      list.isIncomplete = true;
                      return toJSON(CompletionResult(list));
                  }},
        WriteCase{"ListWithDefaults", "CompletionList",
                  [] {
                      CompletionList list;
                      list.items.push_back(labelled("a"));
                      CompletionItemDefaults defaults;
                      defaults.commitCharacters = Array<core::String>{core::String(".")};
                      // The insert range covers character 1 and the replace range characters 1 to
                      // 3, again with a common start.
                      defaults.editRange = Variant<Range, InsertReplaceRange>(InsertReplaceRange{range(0, 1, 2), range(0, 1, 4)});
                      defaults.insertTextFormat = 1;
                      defaults.insertTextMode = InsertTextMode::AsIs;
                      defaults.data = core::Var(int32_t(5));
                      // Assigned after the defaults are complete, since the list gets a copy and
                      // later changes to the local record would not reach it.
                      list.itemDefaults = defaults;
                      return toJSON(CompletionResult(list));
                  }},
        WriteCase{"ListWithRangeDefault", "CompletionList",
                  [] {
                      CompletionList list;
                      // Puts an empty record into the optional, which the next line needs in order
                      // to reach editRange through it.
                      list.itemDefaults = CompletionItemDefaults{};
                      // The other alternative of editRange: a single range instead of the insert
                      // and replace pair.
                      list.itemDefaults->editRange = Variant<Range, InsertReplaceRange>(range(2, 0, 3));
                      return toJSON(list);
                  }},
        WriteCase{"NothingFound", "null", [] { return toJSON(CompletionResult(Null{})); }}),
    testing_support::NameBy(&testing_support::WriteCase::name));

}  // namespace
