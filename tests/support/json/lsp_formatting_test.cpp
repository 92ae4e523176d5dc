// Formatting and configuration: the parameters are read (options checked member by member), the
// edits written (golden texts, checked against the protocol's meta model).
#include "support/json/lsp_formatting.h"

#include <gtest/gtest.h>

#include <string>

#include "common/log_capture.h"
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

// These are bare members without outer braces, so that each row can join them with commas, leave
// one out or put a faulty one in its place.
const std::string kDoc = R"("textDocument":{"uri":"file:///a.k"})";
const std::string kRange = R"("range":{"start":{"line":0,"character":0},"end":{"line":2,"character":0}})";

// The result begins with a comma and must therefore follow another member: passing "tabSize":4
// gives ,"options":{"tabSize":4}. The first piece is made a std::string because a literal and a
// const char* cannot be added.
std::string options(const char* members) { return std::string(R"(,"options":{)") + members + "}"; }

using FormattingRead = testing_support::ParamsRead<DocumentFormattingParams>;
TEST_P(FormattingRead, Rows) { check(); }
// tabSize may be 0, but -1 and 2.5 are refused under the type name "unsigned integer". An unknown
// option such as anyOther passes with whatever value it holds. Leaving out an optional flag is
// fine, while giving it as null is a fault, so absent and null are not the same. The row with a
// null workDoneToken has neither textDocument nor options, yet the token is what gets reported: it
// is read before the required members.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormattingRead,
    ::testing::Values(
        ok("{" + kDoc + options(R"("tabSize":4,"insertSpaces":true,"anyOther":[1,{}])") + "}"),
        ok("{" + kDoc + options(R"("tabSize":0,"insertSpaces":false,"trimTrailingWhitespace":true,)"
                                R"("insertFinalNewline":false,"trimFinalNewlines":true)") + "}"),
        // Formatting has no partial results: the member is not read, whatever it holds.
        ok("{" + kDoc + options(R"("tabSize":4,"insertSpaces":true)") + R"(,"partialResultToken":1.5})"),
        missing("{" + kDoc + options(R"("tabSize":4)") + "}", R"(["options"]["insertSpaces"])",
                marker("FormattingOptions", "insertSpaces")),
        missing("{" + kDoc + options(R"("insertSpaces":true)") + "}", R"(["options"]["tabSize"])",
                marker("FormattingOptions", "tabSize")),
        invalid("{" + kDoc + options(R"("tabSize":-1,"insertSpaces":true)") + "}", R"(["options"]["tabSize"])",
                "unsigned integer", "int32"),
        invalid("{" + kDoc + options(R"("tabSize":2.5,"insertSpaces":true)") + "}", R"(["options"]["tabSize"])",
                "unsigned integer", "real64"),
        invalid("{" + kDoc + options(R"("tabSize":4,"insertSpaces":true,"trimFinalNewlines":null)") + "}",
                R"(["options"]["trimFinalNewlines"])", "bool", "null"),
        invalid("{" + kDoc + R"(,"options":null})", R"(["options"])", "FormattingOptions", "null"),
        missing("{" + kDoc + "}", R"(["options"])", marker("DocumentFormattingParams", "options")),
        invalid(R"({"workDoneToken":null})", R"(["workDoneToken"])", "either signed integer or string", "null"),
        invalid("1", "", "DocumentFormattingParams", "int32")),
    testing_support::readRowNames());

using RangeFormattingRead = testing_support::ParamsRead<DocumentRangeFormattingParams>;
TEST_P(RangeFormattingRead, Rows) { check(); }
// The row holding only the range lacks both textDocument and options, and textDocument is the one
// reported, which fixes the reading order. A null range is an invalid value of type Range, whereas
// an absent one is a missing member named by its marker.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeFormattingRead,
    ::testing::Values(ok("{" + kDoc + "," + kRange + options(R"("tabSize":2,"insertSpaces":false)") +
                         R"(,"partialResultToken":{}})"),
                      missing("{" + kDoc + options(R"("tabSize":2,"insertSpaces":false)") + "}", R"(["range"])",
                              marker("DocumentRangeFormattingParams", "range")),
                      missing("{" + kRange + "}", R"(["textDocument"])",
                              marker("DocumentRangeFormattingParams", "textDocument")),
                      invalid("{" + kDoc + R"(,"range":null)" + options(R"("tabSize":2,"insertSpaces":false)") + "}",
                              R"(["range"])", "Range", "null")),
    testing_support::readRowNames());

using ConfigurationRead = testing_support::ParamsRead<DidChangeConfigurationParams>;
TEST_P(ConfigurationRead, Rows) { check(); }
// The settings may hold null, an object or a list, since their content is not checked, but the
// member itself must be there. The last row shows that the parameters around it still have to be
// an object.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationRead,
                         ::testing::Values(ok(R"({"settings":null})"), ok(R"({"settings":{"kestro":{"x":1}}})"),
                                           ok(R"({"settings":[]})"),
                                           missing(R"({})", R"(["settings"])",
                                                   marker("DidChangeConfigurationParams", "settings")),
                                           invalid("[]", "", "DidChangeConfigurationParams", "list")),
                         testing_support::readRowNames());

// Here whole messages go in, not just the params object, so the error codes are covered too. The
// optional second argument receives the record that was read; the calls without it look only at
// the outcome text.
TEST(FormattingGetters, FillTheRecordOrAnswerTheFault) {
    DocumentRangeFormattingParams filled;
    EXPECT_EQ(testing_support::getterOutcome(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/rangeFormatting","params":{)" +
                                                 kDoc + "," + kRange + options(R"("tabSize":3,"insertSpaces":true)") + "}}",
                                             &filled),
              "ok");
    EXPECT_EQ(filled.options.tabSize, 3u);
    EXPECT_TRUE(filled.options.insertSpaces);
    // The message does not mention this option, so it has to test as false after the read.
    EXPECT_FALSE(filled.options.trimFinalNewlines);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(filled.range.end, (Position{2, 0}));

    DidChangeConfigurationParams settings;
    EXPECT_EQ(testing_support::getterOutcome(
                  R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":{"kestro":{"a":true}}}})",
                  &settings),
              "ok");
    // The settings are kept as plain JSON and written back unchanged, which is why text is
    // compared here and not fields.
    EXPECT_EQ(testing_support::text(settings.settings), R"({"kestro":{"a":true}})");
    // Without any params the code is -32600. The empty params object below gets -32602 instead,
    // because there the object exists and only its member is missing.
    EXPECT_EQ(testing_support::getterOutcome<DidChangeConfigurationParams>(
                  R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration"})"),
              "-32600 Params are missing");
    {
        // A notification without its settings is dropped quietly: nothing is answered or logged.
        testing_support::LogCapture capture;
        // The getter still reports the fault to its caller; the check that follows is what shows
        // that no log line came with it.
        EXPECT_EQ(testing_support::getterOutcome<DidChangeConfigurationParams>(
                      R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{}})"),
                  "-32602 Value not found at [\"settings\"], expected type `" +
                      marker("DidChangeConfigurationParams", "settings") + "`");
        EXPECT_TRUE(capture.lines().empty());
    }
    // The number 1 is not converted to true, and the path leads through options to the member at
    // fault.
    EXPECT_EQ(testing_support::getterOutcome<DocumentFormattingParams>(
                  R"({"jsonrpc":"2.0","id":2,"method":"textDocument/formatting","params":{)" + kDoc +
                  options(R"("tabSize":4,"insertSpaces":1)") + "}}"),
              "-32602 Invalid value at [\"options\"][\"insertSpaces\"], expected type `bool`, encountered `int32` 1");
}

// Gives the suite its own name for the instantiation; the comparison with the golden file comes
// from the base class.
class FormattingResults : public testing_support::WrittenRecord {};
TEST_P(FormattingResults, WriteAsGolden) { check("lsp/formatting.golden"); }
// The three cases cover both alternatives of the result and the empty list. An empty array and
// null are different answers, so each has its own case. Every value is built inside a lambda,
// which lets cases of different content share one function type.
INSTANTIATE_TEST_SUITE_P(
    Written, FormattingResults,
    ::testing::Values(
        WriteCase{"TwoEdits", "TextEdit",
                  [] {
                      return toJSON(FormattingResult(Array<TextEdit>{
                          {{{0, 0}, {0, 2}}, core::String("\t")}, {{{4, 10}, {5, 0}}, core::String("\n")}}));
                  }},
        WriteCase{"NoEdits", "TextEdit", [] { return toJSON(FormattingResult(Array<TextEdit>{})); }},
        WriteCase{"Null", "null", [] { return toJSON(FormattingResult(Null{})); }}),
    testing_support::NameBy(&testing_support::WriteCase::name));

}  // namespace
