// The parameters of didOpen, didChange, didClose and didSave: what is accepted, the one fault
// reported with its key path, and how a change is told apart as ranged or whole-document.
#include "support/json/lsp_text_sync.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "support/json/lsp_record_tables.h"

namespace {

using namespace support::JSON::LSP;
using testing_support::invalid;
using testing_support::json;
using testing_support::marker;
using testing_support::missing;
using testing_support::ok;

// A member without enclosing braces, to be spliced into a larger object. It has both a URI and a
// version, so in rows built on it a fault can come just from the part that follows.
const std::string kDoc = R"("textDocument":{"uri":"file:///p/a.k","version":4})";
const std::string kRange = R"({"start":{"line":1,"character":2},"end":{"line":1,"character":5}})";
// The type a fault names when an element of "contentChanges" is not an object at all, so that
// neither form of change can be chosen.
const std::string kEither =
    "either support::JSON::LSP::TextDocumentContentChangeEvent1 or support::JSON::LSP::TextDocumentContentChangeEvent2";

using DidOpenRead = testing_support::ParamsRead<DidOpenTextDocumentParams>;
TEST_P(DidOpenRead, Rows) { check(); }
// The accepted row also carries an unknown member "x", which is ignored, and version 0, which is
// valid. The two rows with a faulty version belong together: while "uri" is faulty too, just "uri"
// is reported; once it is a string, the version's fault comes out. An empty text counts as
// present, so it causes no fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, DidOpenRead,
    ::testing::Values(
        ok(R"({"textDocument":{"uri":"file:///a.k","languageId":"kestro","version":0,"text":"a = 1\n"},"x":1})"),
        invalid(R"({"textDocument":[]})", R"(["textDocument"])", "TextDocumentItem", "list"),
        invalid(R"({"textDocument":null})", R"(["textDocument"])", "TextDocumentItem", "null"),
        missing(R"({"textDocument":{"uri":"file:///a.k","languageId":"kestro","text":""}})",
                R"(["textDocument"]["version"])", marker("TextDocumentItem", "version")),
        // The first fault in field order: "uri" before "version".
        invalid(R"({"textDocument":{"uri":1,"languageId":"kestro","version":"1","text":""}})",
                R"(["textDocument"]["uri"])", "string", "int32"),
        invalid(R"({"textDocument":{"uri":"u","languageId":"kestro","version":"1","text":""}})",
                R"(["textDocument"]["version"])", "signed integer", "string"),
        missing(R"({})", R"(["textDocument"])", marker("DidOpenTextDocumentParams", "textDocument")),
        invalid(R"([])", "", "DidOpenTextDocumentParams", "list")),
    testing_support::readRowNames());

using DidChangeRead = testing_support::ParamsRead<DidChangeTextDocumentParams>;
TEST_P(DidChangeRead, Rows) { check(); }
// An empty list of changes is accepted, but neither null nor an object can replace the list.
// Indexes in a key path count from 0, so the 5 after two good elements is reported at [2]. In the
// row where the version and the list are both faulty, the version is reported, as textDocument is
// read first. The marker of a missing "text" tells which form was chosen: Event1 when a range is
// given, Event2 when it is null.
INSTANTIATE_TEST_SUITE_P(
    Cases, DidChangeRead,
    ::testing::Values(
        ok("{" + kDoc + R"(,"contentChanges":[]})"),
        ok("{" + kDoc + R"(,"contentChanges":[{"text":"x"},{"range":)" + kRange + R"(,"text":"y"}]})"),
        missing("{" + kDoc + "}", R"(["contentChanges"])", marker("DidChangeTextDocumentParams", "contentChanges")),
        invalid("{" + kDoc + R"(,"contentChanges":{}})", R"(["contentChanges"])",
                "array of support::JSON::LSP::TextDocumentContentChangeEvent", "map"),
        invalid("{" + kDoc + R"(,"contentChanges":null})", R"(["contentChanges"])",
                "array of support::JSON::LSP::TextDocumentContentChangeEvent", "null"),
        // "uri" is inherited and keeps the marker of TextDocumentIdentifier.
        missing(R"({"textDocument":{"version":1},"contentChanges":[]})", R"(["textDocument"]["uri"])",
                marker("TextDocumentIdentifier", "uri")),
        invalid(R"({"textDocument":{"uri":"u","version":"2"},"contentChanges":7})", R"(["textDocument"]["version"])",
                "signed integer", "string"),
        invalid("{" + kDoc + R"(,"contentChanges":[{"text":"a"},{"text":"b"},5]})", R"(["contentChanges"][2])",
                kEither, "int32"),
        // A present range that is not null makes the change a ranged one: its faults are reported
        // where they are, never read as a whole-document change.
        invalid("{" + kDoc + R"(,"contentChanges":[{"range":{"start":{"line":0,"character":0},"end":{"line":-1,"character":0}},"text":"x"}]})",
                R"(["contentChanges"][0]["range"]["end"]["line"])", "unsigned integer", "int32"),
        invalid("{" + kDoc + R"(,"contentChanges":[{"range":"all","text":"x"}]})", R"(["contentChanges"][0]["range"])",
                "Range", "string"),
        missing("{" + kDoc + R"(,"contentChanges":[{"range":)" + kRange + R"(}]})", R"(["contentChanges"][0]["text"])",
                marker("TextDocumentContentChangeEvent1", "text")),
        missing("{" + kDoc + R"(,"contentChanges":[{"range":null}]})", R"(["contentChanges"][0]["text"])",
                marker("TextDocumentContentChangeEvent2", "text")),
        invalid("{" + kDoc + R"(,"contentChanges":[{"text":null}]})", R"(["contentChanges"][0]["text"])", "string",
                "null")),
    testing_support::readRowNames());

using DidCloseRead = testing_support::ParamsRead<DidCloseTextDocumentParams>;
TEST_P(DidCloseRead, Rows) { check(); }
// An empty document object and an empty parameter object are different faults: the first is
// reported at the inner "uri", the second at "textDocument" itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, DidCloseRead,
    ::testing::Values(ok(R"({"textDocument":{"uri":"file:///a.k"}})"),
                      missing(R"({"textDocument":{}})", R"(["textDocument"]["uri"])",
                              marker("TextDocumentIdentifier", "uri")),
                      invalid(R"({"textDocument":{"uri":null}})", R"(["textDocument"]["uri"])", "string", "null"),
                      missing(R"({})", R"(["textDocument"])", marker("DidCloseTextDocumentParams", "textDocument"))),
    testing_support::readRowNames());

using DidSaveRead = testing_support::ParamsRead<DidSaveTextDocumentParams>;
TEST_P(DidSaveRead, Rows) { check(); }
// "text" may be left out, but a null is refused and not taken as absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, DidSaveRead,
    ::testing::Values(ok(R"({"textDocument":{"uri":"file:///a.k"}})"),
                      ok(R"({"textDocument":{"uri":"file:///a.k"},"text":"whole"})"),
                      invalid(R"({"textDocument":{"uri":"file:///a.k"},"text":null})", R"(["text"])", "string", "null"),
                      missing(R"({"text":"t"})", R"(["textDocument"])",
                              marker("DidSaveTextDocumentParams", "textDocument"))),
    testing_support::readRowNames());

// One element of "contentChanges" and how it is read: "ranged:" or "whole:" with the text, the
// range and the kept range length, and the WARNING lines logged while reading.
struct ChangeRow {
    // The JSON of a single element; the test puts it into a full parameter object. The test's name
    // is derived from this text as well.
    std::string change;
    // Has to match the output of describe() exactly, including the space between the text and the
    // range.
    std::string read;
    // The complete list in the order of logging. An empty list therefore asserts that nothing was
    // logged.
    std::vector<std::string> warnings;
};

// Turns a change into one comparable string. For the text "ab" over kRange the result is
// "ranged:ab " followed by the range as JSON, with " length 3" at the end if a length was kept. A
// dropped length leaves no trace in it, so a row with a faulty one expects the same form as a row
// without any.
std::string describe(const TextDocumentContentChangeEvent& event) {
    if (const auto* whole = std::get_if<TextDocumentContentChangeEvent2>(&event)) {
        return "whole:" + whole->text.toStdString();
    }
    // The whole-document form has returned above, so the ranged alternative is the one held here.
    const auto& ranged = std::get<TextDocumentContentChangeEvent1>(event);
    return "ranged:" + ranged.text.toStdString() + " " + testing_support::text(support::JSON::toJSON(ranged.range)) +
           (ranged.rangeLength ? " length " + std::to_string(*ranged.rangeLength) : "");
}

class ChangeKinds : public ::testing::TestWithParam<ChangeRow> {};
TEST_P(ChangeKinds, AreToldApartByTheRange) {
    // Must exist before the parameters are read, since the warnings are logged during reading.
    testing_support::LogCapture capture;
    DidChangeTextDocumentParams params;
    support::JSON::fromJSON(params, json(("{" + kDoc + ",\"contentChanges\":[" + GetParam().change + "]}").c_str()));
    // Stops the test on a wrong count, as the next line accesses element 0.
    ASSERT_EQ(params.contentChanges.size(), 1u);
    EXPECT_EQ(describe(params.contentChanges[0]), GetParam().read);
    std::vector<std::string> warnings;
    for (const auto& line : capture.lines()) {
        // The level is checked for each line here, so the comparison below can work on the texts
        // alone.
        EXPECT_EQ(line.level, core::Log::WARNING);
        warnings.push_back(line.text);
    }
    EXPECT_EQ(warnings, GetParam().warnings);
}

// The same range as kRange, but as the writer prints it: keys in alphabetical order, so "end"
// precedes "start" and "character" precedes "line". Comparing with kRange itself would fail
// although the values are equal.
const std::string kRangeText = R"({"end":{"character":5,"line":1},"start":{"character":2,"line":1}})";

// A range that is null or absent gives a whole-document change without a warning, and a
// rangeLength beside it is ignored silently. With a range present, a faulty length costs one
// warning and the change is still read. 2147483648 is one more than the largest signed 32-bit
// number; it is encountered as uint32 and yet refused, because the protocol's unsigned integers
// end at 2147483647. The path in the warning starts at the change itself, without "contentChanges"
// or an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeKinds,
    ::testing::Values(
        ChangeRow{R"({"text":"all new"})", "whole:all new", {}},
        ChangeRow{R"({"range":null,"text":"all new"})", "whole:all new", {}},
        ChangeRow{R"({"text":"t","rangeLength":3,"other":[1]})", "whole:t", {}},
        ChangeRow{R"({"range":)" + kRange + R"(,"text":"ab"})", "ranged:ab " + kRangeText, {}},
        ChangeRow{R"({"range":)" + kRange + R"(,"rangeLength":3,"text":""})", "ranged: " + kRangeText + " length 3", {}},
        // The length is a hint the server does not use: a faulty one is logged and dropped.
        ChangeRow{R"({"range":)" + kRange + R"(,"rangeLength":-1,"text":"z"})", "ranged:z " + kRangeText,
                  {"Ignored: Invalid value at [\"rangeLength\"], expected type `unsigned integer`, encountered `int32` -1"}},
        ChangeRow{R"({"range":)" + kRange + R"(,"rangeLength":2147483648,"text":"z"})", "ranged:z " + kRangeText,
                  {"Ignored: Invalid value at [\"rangeLength\"], expected type `unsigned integer`, encountered `uint32` "
                   "2147483648"}},
        ChangeRow{R"({"range":)" + kRange + R"(,"rangeLength":null,"text":"z"})", "ranged:z " + kRangeText,
                  {"Ignored: Invalid value at [\"rangeLength\"], expected type `unsigned integer`, encountered `null` "
                   "null"}},
        ChangeRow{R"({"range":)" + kRange + R"(,"rangeLength":"3","text":"z"})", "ranged:z " + kRangeText,
                  {"Ignored: Invalid value at [\"rangeLength\"], expected type `unsigned integer`, encountered "
                   "`string` 3"}}),
    testing_support::NameBy(testing_support::JsonWords(&ChangeRow::change)));

// The getters of the four notifications: a missing "params" and a faulty one are refused (and,
// as notifications get no answer, the drop is logged with the key path of the fault).
TEST(TextSyncGetters, RefuseMissingAndFaultyParamsAndLogTheDrop) {
    // The message is left open after the method, so each use adds a "params" member and the
    // closing brace.
    const std::string head = R"({"jsonrpc":"2.0","method":"textDocument/didChange")";
    EXPECT_EQ(testing_support::getterOutcome<DidOpenTextDocumentParams>(R"({"jsonrpc":"2.0","method":"textDocument/didOpen"})"),
              "-32600 Params are missing");
    EXPECT_EQ(testing_support::getterOutcome<DidCloseTextDocumentParams>(
                  R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"u"}}})"),
              "ok");
    EXPECT_EQ(testing_support::getterOutcome<DidSaveTextDocumentParams>(
                  R"({"jsonrpc":"2.0","method":"textDocument/didSave","params":{}})"),
              "-32602 Value not found at [\"textDocument\"], expected type `" +
                  marker("DidSaveTextDocumentParams", "textDocument") + "`");

    DidChangeTextDocumentParams filled;
    // The literal at the end closes, in order, the second change, the list, the parameters and the
    // message opened by head.
    EXPECT_EQ(testing_support::getterOutcome(head + R"(,"params":{)" + kDoc +
                                                 R"(,"contentChanges":[{"text":"a"},{"range":)" + kRange +
                                                 R"(,"text":"b"}]}})",
                                             &filled),
              "ok");
    EXPECT_EQ(filled.textDocument.uri.text, core::String("file:///p/a.k"));
    EXPECT_EQ(filled.textDocument.version, 4);
    // Both elements are accessed below, so a wrong count has to end the test here.
    ASSERT_EQ(filled.contentChanges.size(), 2u);
    // The list keeps the order in which the changes were sent. That matters because the protocol
    // applies them one after another, each to the result of the one before.
    EXPECT_EQ(describe(filled.contentChanges[0]), "whole:a");
    EXPECT_EQ(describe(filled.contentChanges[1]), "ranged:b " + kRangeText);

    // Created only now, so that lines logged for the refused messages above are not counted among
    // those expected below.
    testing_support::LogCapture capture;
    // The start position is an empty object and lacks both of its members, and the range has no
    // end. Just the first of these faults, "line", is reported.
    const std::string bad = head + R"(,"params":{)" + kDoc + R"(,"contentChanges":[{"range":{"start":{}},"text":"x"}]}})";
    EXPECT_EQ(testing_support::getterOutcome<DidChangeTextDocumentParams>(bad),
              "-32602 Value not found at [\"contentChanges\"][0][\"range\"][\"start\"][\"line\"], expected type `" +
                  marker("Position", "line") + "`");
    // One dropped message gives exactly one line, even with several faults in it. The assertion
    // also protects the access to element 0 that follows.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, core::Log::WARNING);
    // The log line repeats the key path and type from the error text, but begins with the method
    // name in place of the error code.
    EXPECT_EQ(capture.lines()[0].text,
              "Dropped textDocument/didChange: Value not found at [\"contentChanges\"][0][\"range\"][\"start\"]"
              "[\"line\"], expected type `" + marker("Position", "line") + "`");
}

}  // namespace
