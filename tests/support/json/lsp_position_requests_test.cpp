// The position requests: their parameters read with the markers of the shared position members,
// and their results written (golden texts, checked against the protocol's meta model).
#include "support/json/lsp_position_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The inside of a JSON object without its braces: each row adds "{" and "}" and may append further
// members after a comma. The getter test below expects these same numbers back as Position{3, 7},
// so changing them here means changing them there.
const std::string kAt = R"("textDocument":{"uri":"file:///a.k"},"position":{"line":3,"character":7})";
// The expected type reported for either token member. The tables accept 7, 0 and "p" as tokens and
// refuse null, 1.5 and an empty object.
const std::string kToken = "either signed integer or string";

using DefinitionRead = testing_support::ParamsRead<DefinitionParams>;
// The inherited check() reads the row's text into a fresh record and compares the single reported
// fault with the row: kind, key path and expected type must match exactly, and for an invalid row
// also the type found.
TEST_P(DefinitionRead, Rows) { check(); }
// A member that is absent gives a missing row, while one present as null gives an invalid row with
// "null" as the type found. Faults in textDocument and position name TextDocumentPositionParams in
// the marker, not DefinitionParams, because those members are shared. A fault in the whole value,
// such as the text 7, has an empty key path.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionRead,
    ::testing::Values(ok("{" + kAt + "}"), ok("{" + kAt + R"(,"workDoneToken":7,"partialResultToken":"p"})"),
                      invalid("{" + kAt + R"(,"workDoneToken":null})", R"(["workDoneToken"])", kToken, "null"),
                      invalid("{" + kAt + R"(,"partialResultToken":1.5})", R"(["partialResultToken"])", kToken, "real64"),
                      missing(R"({"position":{"line":0,"character":0}})", R"(["textDocument"])",
                              marker("TextDocumentPositionParams", "textDocument")),
                      missing(R"({"textDocument":{"uri":"u"}})", R"(["position"])",
                              marker("TextDocumentPositionParams", "position")),
                      invalid(R"({"textDocument":{"uri":"u"},"position":{"line":"0","character":0}})",
                              R"(["position"]["line"])", "unsigned integer", "string"),
                      invalid(R"({"textDocument":null,"position":{"line":0,"character":0}})", R"(["textDocument"])",
                              "TextDocumentIdentifier", "null"),
                      invalid("7", "", "DefinitionParams", "int32")),
    testing_support::readRowNames());

using HighlightRead = testing_support::ParamsRead<DocumentHighlightParams>;
TEST_P(HighlightRead, Rows) { check(); }
// The token 0 is a value like any other and must not count as absent. The empty object lacks
// position as well, yet only textDocument is reported, since reading stops at the first fault.
INSTANTIATE_TEST_SUITE_P(Cases, HighlightRead,
                         ::testing::Values(ok("{" + kAt + R"(,"partialResultToken":0})"),
                                           missing(R"({})", R"(["textDocument"])",
                                                   marker("TextDocumentPositionParams", "textDocument")),
                                           invalid("[]", "", "DocumentHighlightParams", "list")),
                         testing_support::readRowNames());

using HoverRead = testing_support::ParamsRead<HoverParams>;
TEST_P(HoverRead, Rows) { check(); }
// A null is refused for a token that is read, so the first row passes only while the member is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoverRead,
    ::testing::Values(
        // Hover has no partial results: whatever is there is not read.
        ok("{" + kAt + R"(,"partialResultToken":null})"),
        invalid("{" + kAt + R"(,"workDoneToken":{}})", R"(["workDoneToken"])", kToken, "map"),
        invalid("null", "", "HoverParams", "null")),
    testing_support::readRowNames());

using ReferenceRead = testing_support::ParamsRead<ReferenceParams>;
TEST_P(ReferenceRead, Rows) { check(); }
// The marker names the record that directly holds the absent member: ReferenceParams for context,
// ReferenceContext for includeDeclaration. The key path grows with the nesting. The last row lacks
// context too, which shows that the shared position members are read before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceRead,
    ::testing::Values(ok("{" + kAt + R"(,"context":{"includeDeclaration":false}})"),
                      missing("{" + kAt + "}", R"(["context"])", marker("ReferenceParams", "context")),
                      missing("{" + kAt + R"(,"context":{}})", R"(["context"]["includeDeclaration"])",
                              marker("ReferenceContext", "includeDeclaration")),
                      invalid("{" + kAt + R"(,"context":{"includeDeclaration":null}})",
                              R"(["context"]["includeDeclaration"])", "bool", "null"),
                      invalid("{" + kAt + R"(,"context":true})", R"(["context"])", "ReferenceContext", "bool"),
                      // The first member in reading order is reported.
                      missing(R"({"textDocument":{"uri":"u"}})", R"(["position"])",
                              marker("TextDocumentPositionParams", "position"))),
    testing_support::readRowNames());

// Runs the params getters on whole messages rather than on bare params, so the error code and text
// of the exchange are covered as well.
TEST(PositionRequestGetters, FillTheRecordOrAnswerTheFault) {
    ReferenceParams filled;
    // The record is copied into filled only when the getter succeeds; after a failure the
    // expectations below would look at a default record.
    EXPECT_EQ(testing_support::getterOutcome(
                  R"({"jsonrpc":"2.0","id":1,"method":"textDocument/references","params":{)" + kAt +
                      R"(,"workDoneToken":"w","context":{"includeDeclaration":true}}})",
                  &filled),
              "ok");
    EXPECT_EQ(filled.textDocument.uri.text, core::String("file:///a.k"));
    EXPECT_EQ(filled.position, (Position{3, 7}));
    EXPECT_EQ(filled.workDoneToken, ProgressToken(core::String("w")));
    // The message carries no partialResultToken, so the optional member stays empty.
    EXPECT_FALSE(filled.partialResultToken);
    EXPECT_TRUE(filled.context.includeDeclaration);

    // Without any params member the request itself is at fault, which gives -32600. The record
    // type is spelled out because no pointer is passed to deduce it from.
    EXPECT_EQ(testing_support::getterOutcome<HoverParams>(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/hover"})"),
              "-32600 Params are missing");
    // Here params exists but lacks a required member, so the code is -32602 and the text carries
    // the key path and the marker.
    EXPECT_EQ(testing_support::getterOutcome<DefinitionParams>(
                  R"({"jsonrpc":"2.0","id":3,"method":"textDocument/definition","params":{"textDocument":{"uri":"u"}}})"),
              "-32602 Value not found at [\"position\"], expected type `" +
                  marker("TextDocumentPositionParams", "position") + "`");
}

// Both ends lie on the same line: range(4, 6, 10) runs from 4:6 to 4:10.
Range range(uint32_t line, uint32_t from, uint32_t to) { return {{line, from}, {line, to}}; }
Location location(const char* uri, uint32_t line) { return {{core::String(uri)}, range(line, 0, 4)}; }

// Accepts each of the three forms of contents through the variant and leaves the range as a
// default Hover has it.
Hover hoverWith(Variant<MarkedString, Array<MarkedString>, MarkupContent> contents) {
    Hover hover;
    hover.contents = std::move(contents);
    return hover;
}

class PositionResults : public testing_support::WrittenRecord {};
// Builds the value, compares its compact text with the golden file and then checks it against the
// meta model. The case name is also the golden section, so renaming a case means renaming its
// section.
TEST_P(PositionResults, WriteAsGolden) { check("lsp/position_requests.golden"); }
// For a list the type column names the element type. An empty list has no element to check, so
// DefinitionEmptyLocations is held by its golden text alone.
INSTANTIATE_TEST_SUITE_P(
    Written, PositionResults,
    ::testing::Values(
        WriteCase{"DefinitionOneLocation", "Location",
                  [] { return toJSON(DefinitionResult(location("file:///a.k", 2))); }},
        WriteCase{"DefinitionEmptyLocations", "Location", [] { return toJSON(DefinitionResult(Array<Location>{})); }},
        WriteCase{"ReferencesTwoLocations", "Location",
                  [] {
                      return toJSON(DefinitionResult(Array<Location>{location("file:///a.k", 1), location("file:///b.k", 9)}));
                  }},
        WriteCase{"DefinitionLinkWithoutOrigin", "LocationLink",
                  [] {
                      // The first slot is the origin, left empty here and filled in the next case.
                      // The last two ranges nest: 4:6 to 4:10 lies within 4:0 to 4:20.
                      return toJSON(DefinitionResult(
                          Array<LocationLink>{{std::nullopt, {core::String("file:///lib.k")}, range(4, 0, 20), range(4, 6, 10)}}));
                  }},
        WriteCase{"DefinitionLinkWithOrigin", "LocationLink",
                  [] {
                      return toJSON(DefinitionResult(
                          Array<LocationLink>{{range(1, 2, 5), {core::String("file:///lib.k")}, range(4, 0, 20), range(4, 6, 10)}}));
                  }},
        WriteCase{"DefinitionNull", "null", [] { return toJSON(DefinitionResult(Null{})); }},
        WriteCase{"HighlightsWithAndWithoutKind", "DocumentHighlight",
                  [] {
                      // One highlight without a kind and one with it share a list, so the golden
                      // text shows both forms side by side.
                      return toJSON(DocumentHighlightResult(
                          Array<DocumentHighlight>{{range(0, 1, 2), std::nullopt}, {range(3, 0, 2), 3}}));
                  }},
        WriteCase{"HighlightsNull", "null", [] { return toJSON(DocumentHighlightResult(Null{})); }},
        WriteCase{"HoverPlainMarkedString", "Hover",
                  [] { return toJSON(HoverResult(hoverWith(MarkedString(core::String("int32 count"))))); }},
        WriteCase{"HoverMarkedStringArray", "Hover",
                  [] {
                      // Mixes both alternatives of MarkedString in one array: a bare string and a
                      // string with its language.
                      return toJSON(HoverResult(hoverWith(Array<MarkedString>{
                          core::String("plain"), MarkedStringWithLanguage{core::String("kestro"), core::String("var x")}})));
                  }},
        WriteCase{"HoverMarkdownWithRange", "Hover",
                  [] {
                      // Built by hand because hoverWith takes no range.
                      Hover hover;
                      hover.contents = MarkupContent{MarkupKind::Markdown, core::String("**list**")};
                      hover.range = range(2, 4, 8);
                      return toJSON(HoverResult(hover));
                  }},
        WriteCase{"HoverNull", "null", [] { return toJSON(HoverResult(Null{})); }}),
    testing_support::NameBy(&testing_support::WriteCase::name));

TEST(HoverMarkup, ReplacesOtherContentsOnceAndKeepsWhatTheCallerSet) {
    // Starts from another alternative of the variant, so the first markup() call has to replace it
    // with empty plain text.
    Hover hover = hoverWith(Array<MarkedString>{core::String("old")});
    MarkupContent& markup = hover.markup();
    EXPECT_EQ(markup.kind, MarkupKind::PlainText);
    EXPECT_EQ(markup.value, core::String());
    // Both members move away from their defaults; a second reset would then show in the text
    // compared below.
    markup.kind = MarkupKind::Markdown;
    markup.value = core::String("# doc");
    MarkupContent& again = hover.markup();
    // The second call must return the same object, so a reference obtained earlier still points at
    // the contents.
    EXPECT_EQ(&again, &markup);
    EXPECT_EQ(testing_support::text(toJSON(hover)), R"({"contents":{"kind":"markdown","value":"# doc"}})");
}

// A JSON text, the meta-model type to check it as, and whether it conforms.
struct ConformanceCase {
    std::string value;
    // Handed to the checker as it is, so it names a single type; the "A|B" form is split only by
    // checkOneOf.
    const char* type;
    bool conforms;
};

void expectConformance(const std::vector<ConformanceCase>& cases) {
    for (const ConformanceCase& c : cases) {
        const std::string problems = testing_support::metaModel().check(testing_support::json(c.value.c_str()), c.type);
        // Only the presence of problems is compared, so a nonconforming case passes whatever the
        // problem is. The text is printed on a mismatch, and the remaining cases still run.
        EXPECT_EQ(problems.empty(), c.conforms) << c.type << " " << c.value << ": " << problems;
    }
}

// The checker holds every number to the protocol's ranges: a uinteger from 0 to 2^31 - 1, an
// integer from -2^31 to 2^31 - 1.
TEST(MetaModelNumbers, FitTheProtocolsRanges) {
    expectConformance({
        {R"({"line":0,"character":0})", "Position", true},
        {R"({"line":2147483647,"character":0})", "Position", true},
        {R"({"line":-1,"character":0})", "Position", false},
        {R"({"line":2147483648,"character":0})", "Position", false},
        {R"({"line":0,"character":4294967295})", "Position", false},
        {R"({"uri":"file:///a.k","version":-2147483648})", "VersionedTextDocumentIdentifier", true},
        {R"({"uri":"file:///a.k","version":2147483647})", "VersionedTextDocumentIdentifier", true},
        {R"({"uri":"file:///a.k","version":-2147483649})", "VersionedTextDocumentIdentifier", false},
        {R"({"uri":"file:///a.k","version":2147483648})", "VersionedTextDocumentIdentifier", false},
        {R"({"uri":"file:///a.k","version":4294967295})", "VersionedTextDocumentIdentifier", false},
    });
}

// Clients other than Visual Studio Code get a hover's range and a definition's origin in the
// offset form, with lines of 4294967295; the checker accepts that line there and nowhere else.
TEST(OffsetFormRanges, AreAcceptedOnlyWhereTheServerWritesThem) {
    // Uses startLine for both ends and fixes the end character at 9. The numbers are passed as
    // text and pasted in unchanged.
    const auto range = [](const std::string& startLine, const std::string& character) {
        return R"({"start":{"line":)" + startLine + R"(,"character":)" + character + R"(},"end":{"line":)" + startLine +
               R"(,"character":9}})";
    };
    const std::string offset = range("4294967295", "3");
    const std::string plain = range("2", "3");
    const std::string contents = R"("contents":{"kind":"markdown","value":"x"})";
    // Like contents, a member list without braces, so that each row can append the range under
    // test.
    const std::string target = R"("targetUri":"file:///a.k","targetRange":)" + plain + R"(,"targetSelectionRange":)" + plain;
    // The same offset range passes as a hover's range or a link's originSelectionRange and fails
    // as a targetRange, in a Location, in a DocumentHighlight or alone. The exception covers
    // exactly one line value: 4294967294 and 2147483648 still fail, and the character keeps its
    // ordinary limit even beside the accepted line.
    expectConformance({
        {"{" + contents + R"(,"range":)" + offset + "}", "Hover", true},
        {"{" + contents + R"(,"range":)" + range("4294967295", "4294967295") + "}", "Hover", false},
        {"{" + contents + R"(,"range":)" + range("4294967294", "3") + "}", "Hover", false},
        {"{" + contents + R"(,"range":)" + range("2147483648", "3") + "}", "Hover", false},
        {"{" + contents + R"(,"range":)" + range("2147483647", "3") + "}", "Hover", true},
        {"{" + target + R"(,"originSelectionRange":)" + offset + "}", "LocationLink", true},
        {R"({"targetUri":"file:///a.k","targetRange":)" + offset + R"(,"targetSelectionRange":)" + plain + "}",
         "LocationLink", false},
        {R"({"uri":"file:///a.k","range":)" + offset + "}", "Location", false},
        {R"({"range":)" + offset + "}", "DocumentHighlight", false},
        {offset, "Range", false},
    });
}

}  // namespace
