// The core records: positions, diagnostics, the notification parameters and document URIs.
#include "support/json/lsp_core.h"

#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "support/json/json_test_support.h"

namespace {

using namespace support::JSON;
using testing_support::json;
using testing_support::text;

// "ok:" and the written record, or the key path and the expected type of the fault.
template <typename T>
std::string roundTrip(const char* source) {
    // Parses the source, reads it into a record and writes that record again, so one text covers
    // both directions. A fault gives the key path, a space and the expected type: a line of -1
    // yields ["line"] unsigned integer. Exceptions of other types are not caught and fail the
    // test.
    try {
        T value{};
        fromJSON(value, json(source));
        return "ok:" + text(toJSON(value));
    } catch (const ProblematicKey& error) {
        return error.keyPath.toStdString() + " " + error.expected.toStdString();
    }
}

// Spelled in the order in which the records are written, "end" ahead of "start" and "character"
// ahead of "line".
const char* const kRange = "{\"end\":{\"character\":5,\"line\":1},\"start\":{\"character\":0,\"line\":1}}";

// The expected text is the complete result of roundTrip, with the "ok:" in front when the read
// succeeds.
struct RecordRow {
    const char* source;
    const char* expected;
};

// Separate fixture classes let Positions and Diagnostics share one row type and still be separate
// suites.
class Positions : public ::testing::TestWithParam<RecordRow> {};
TEST_P(Positions, Read) { EXPECT_EQ(roundTrip<LSP::Position>(GetParam().source), GetParam().expected); }
// The largest line is 2147483647, which is 2^31 - 1. One more is refused with the same words as -1
// and 1.5. Unknown keys such as "extra" are skipped and do not come back in the output. An absent
// member is named by its element type, with the record's tag, and not by its value type. For "[]"
// there is no key to name, so the text begins with the separating space.
INSTANTIATE_TEST_SUITE_P(
    Cases, Positions,
    ::testing::Values(RecordRow{"{\"line\":0,\"character\":0}", "ok:{\"character\":0,\"line\":0}"},
                      RecordRow{"{\"line\":2147483647,\"character\":3,\"extra\":true}",
                                "ok:{\"character\":3,\"line\":2147483647}"},
                      RecordRow{"{\"line\":-1,\"character\":0}", "[\"line\"] unsigned integer"},
                      RecordRow{"{\"line\":2147483648,\"character\":0}", "[\"line\"] unsigned integer"},
                      RecordRow{"{\"line\":1.5,\"character\":0}", "[\"line\"] unsigned integer"},
                      RecordRow{"{\"line\":0}",
                                "[\"character\"] support::JSON::details::Element<support::JSON::details::LSP::"
                                "Position_Tag, support::JSON::LSP::character>"},
                      RecordRow{"[]", " Position"}),
    testing_support::NameBy(testing_support::JsonWords(&RecordRow::source)));

class Diagnostics : public ::testing::TestWithParam<RecordRow> {};
TEST_P(Diagnostics, Read) {
    // A valid range is always supplied, and the row's text is placed behind it. For that reason
    // the rows begin with a comma and leave out the braces.
    const std::string source = std::string("{\"range\":") + kRange + GetParam().source + "}";
    EXPECT_EQ(roundTrip<LSP::Diagnostic>(source.c_str()), GetParam().expected);
}
// The code may be a number or a text and keeps its type on the way back. Severities 0 and 5 lie
// outside the enumeration. A null is kept for "data", which takes any value, but refused for
// "severity". Tags stay in the order given, [2,1], and in [1,3] the path points to the second
// element. For a location with "uri":7 the fault names the uri, although the range is absent as
// well.
INSTANTIATE_TEST_SUITE_P(
    Cases, Diagnostics,
    ::testing::Values(
        RecordRow{",\"message\":\"m\",\"code\":5,\"severity\":1",
                  "ok:{\"code\":5,\"message\":\"m\",\"range\":{\"end\":{\"character\":5,\"line\":1},"
                  "\"start\":{\"character\":0,\"line\":1}},\"severity\":1}"},
        RecordRow{",\"message\":\"m\",\"code\":\"E5\",\"data\":null,\"source\":\"KestroLS\",\"tags\":[2,1]",
                  "ok:{\"code\":\"E5\",\"data\":null,\"message\":\"m\",\"range\":{\"end\":{\"character\":5,\"line\":1},"
                  "\"start\":{\"character\":0,\"line\":1}},\"source\":\"KestroLS\",\"tags\":[2,1]}"},
        RecordRow{",\"message\":\"m\",\"code\":true", "[\"code\"] either signed integer or string"},
        RecordRow{",\"message\":\"m\",\"severity\":null", "[\"severity\"] DiagnosticSeverity"},
        RecordRow{",\"message\":\"m\",\"severity\":0", "[\"severity\"] DiagnosticSeverity"},
        RecordRow{",\"message\":\"m\",\"severity\":5", "[\"severity\"] DiagnosticSeverity"},
        RecordRow{",\"message\":\"m\",\"tags\":[1,3]", "[\"tags\"][1] DiagnosticTag"},
        RecordRow{",\"severity\":2",
                  "[\"message\"] support::JSON::details::Element<support::JSON::details::LSP::Diagnostic_Tag, "
                  "support::JSON::LSP::message>"},
        RecordRow{",\"message\":\"m\",\"codeDescription\":{\"href\":1}", "[\"codeDescription\"][\"href\"] string"},
        RecordRow{",\"message\":\"m\",\"relatedInformation\":[{\"message\":\"n\",\"location\":{\"uri\":\"u\","
                  "\"range\":{\"start\":{\"line\":0,\"character\":0},\"end\":{\"line\":-4,\"character\":0}}}}]",
                  "[\"relatedInformation\"][0][\"location\"][\"range\"][\"end\"][\"line\"] unsigned integer"},
        RecordRow{",\"message\":\"m\",\"relatedInformation\":[{\"message\":\"n\",\"location\":{\"uri\":7}}]",
                  "[\"relatedInformation\"][0][\"location\"][\"uri\"] string"},
        RecordRow{",\"message\":\"m\",\"relatedInformation\":{}",
                  "[\"relatedInformation\"] array of support::JSON::LSP::DiagnosticRelatedInformation"}),
    testing_support::NameBy(testing_support::JsonWords(&RecordRow::source)));

// Builds a range on a single line, with an exclusive end.
LSP::Range range(uint32_t line, uint32_t from, uint32_t to) { return {{line, from}, {line, to}}; }

// Members that were not set leave no key behind, not even one with null.
TEST(CoreRecords, DiagnosticWithoutOptionalFieldsHasRangeAndMessageOnly) {
    LSP::Diagnostic diagnostic;
    diagnostic.range = range(0, 1, 2);
    diagnostic.message = core::String("Unknown name");
    EXPECT_EQ(text(toJSON(diagnostic)),
              "{\"message\":\"Unknown name\",\"range\":{\"end\":{\"character\":2,\"line\":0},"
              "\"start\":{\"character\":1,\"line\":0}}}");
}

// The diagnostics array is written even when it has no elements. An editor takes an empty list as
// the order to clear what it shows for that document, so dropping the key would lose that meaning.
// The version, in contrast, appears only once it has a value.
TEST(CoreRecords, PublishDiagnosticsWritesEmptyArrayAndVersionOnlyWhenSet) {
    LSP::PublishDiagnosticsParams params;
    params.uri.text = core::String("file:///p/a.k");
    EXPECT_EQ(text(toJSON(params)), "{\"diagnostics\":[],\"uri\":\"file:///p/a.k\"}");

    LSP::Diagnostic diagnostic;
    diagnostic.range = range(3, 0, 4);
    diagnostic.message = core::String("x");
    diagnostic.severity = LSP::DiagnosticSeverity::Warning;
    // The variant is named so that the text alternative is chosen for the code; a row of
    // Diagnostics has the number.
    diagnostic.code = Variant<int32_t, core::String>(core::String("diag-unused"));
    diagnostic.source = core::String("KestroLS");
    // The inner braces build the location from uri and range, and the text after them is the
    // message.
    diagnostic.relatedInformation = Array<LSP::DiagnosticRelatedInformation>{
        {LSP::Location{{core::String("file:///p/b.k")}, range(1, 2, 3)}, core::String("declared here")}};
    // Set before the diagnostics are added, yet written last: the output has its keys in
    // alphabetical order, whatever the order of the assignments. That is what lets these tests
    // compare whole texts.
    params.version = 7;
    params.diagnostics.push_back(diagnostic);
    EXPECT_EQ(text(toJSON(params)),
              "{\"diagnostics\":[{\"code\":\"diag-unused\",\"message\":\"x\",\"range\":{\"end\":{\"character\":4,"
              "\"line\":3},\"start\":{\"character\":0,\"line\":3}},\"relatedInformation\":[{\"location\":{\"range\":"
              "{\"end\":{\"character\":3,\"line\":1},\"start\":{\"character\":2,\"line\":1}},\"uri\":\"file:///p/b.k\"},"
              "\"message\":\"declared here\"}],\"severity\":2,\"source\":\"KestroLS\"}],\"uri\":\"file:///p/a.k\","
              "\"version\":7}");
}

// The test never assigns "kind"; each progress record writes its own, so the three can be told
// apart by the receiver.
TEST(CoreRecords, ProgressValuesWriteTheirKind) {
    LSP::WorkDoneProgressBegin begin;
    begin.title = core::String("Parsing project");
    EXPECT_EQ(text(toJSON(begin)), "{\"kind\":\"begin\",\"title\":\"Parsing project\"}");
    // From here on the optional members have values. A flag set to false is written, while in the
    // check above it was unset and had no key.
    begin.cancellable = false;
    begin.message = core::String("Reading files");
    begin.percentage = 5u;
    EXPECT_EQ(text(toJSON(begin)),
              "{\"cancellable\":false,\"kind\":\"begin\",\"message\":\"Reading files\",\"percentage\":5,"
              "\"title\":\"Parsing project\"}");

    LSP::WorkDoneProgressReport report;
    report.percentage = 55u;
    EXPECT_EQ(text(toJSON(report)), "{\"kind\":\"report\",\"percentage\":55}");
    // All members of the end record are optional, so "kind" alone remains.
    EXPECT_EQ(text(toJSON(LSP::WorkDoneProgressEnd())), "{\"kind\":\"end\"}");

    LSP::ProgressParams progress;
    // A token is a number or a text, and the text form is picked here by the inner core::String.
    progress.token = LSP::ProgressToken(core::String("parsing_1"));
    // The value of a progress notification is free JSON, so the record is converted first and then
    // nested as it is, with its "kind".
    progress.value = toJSON(LSP::WorkDoneProgressEnd{core::String("Done")});
    EXPECT_EQ(text(toJSON(progress)), "{\"token\":\"parsing_1\",\"value\":{\"kind\":\"end\",\"message\":\"Done\"}}");
}

TEST(CoreRecords, NotificationParametersOfTheServer) {
    LSP::SemanticHighlightingParams highlighting;
    highlighting.textDocument.uri.text = core::String("file:///a.k");
    // Zero is a real version and has to be written, not treated as if nothing were set.
    highlighting.textDocument.version = 0;
    highlighting.lines.push_back({4, core::String("AAAAAAAFAAI=")});
    EXPECT_EQ(text(toJSON(highlighting)),
              "{\"lines\":[{\"line\":4,\"semanticHighlightingTokens\":\"AAAAAAAFAAI=\"}],"
              "\"textDocument\":{\"uri\":\"file:///a.k\",\"version\":0}}");

    LSP::FilelistChangedParams files;
    // The file list keeps its order: main.k stays ahead of lib.k and is not sorted behind it.
    files.rootUri = core::String("file:///p/main.k");
    files.filelist = {core::String("file:///p/main.k"), core::String("file:///p/lib.k")};
    EXPECT_EQ(text(toJSON(files)),
              "{\"filelist\":[\"file:///p/main.k\",\"file:///p/lib.k\"],\"rootUri\":\"file:///p/main.k\"}");

    // An unset argument list leaves out the key. After the assignment below, the same command is
    // written with it.
    LSP::Command command{core::String("Apply"), core::String("applyAllCodeActions"), std::nullopt};
    EXPECT_EQ(text(toJSON(command)), "{\"command\":\"applyAllCodeActions\",\"title\":\"Apply\"}");
    command.arguments = Array<core::Var>{json("{\"openOnly\":true}")};
    EXPECT_EQ(text(toJSON(command)),
              "{\"arguments\":[{\"openOnly\":true}],\"command\":\"applyAllCodeActions\",\"title\":\"Apply\"}");
    // The annotated edit is written flat: the id stands beside newText and range in one object.
    EXPECT_EQ(text(toJSON(LSP::AnnotatedTextEdit{range(0, 0, 1), core::String("x"), core::String("a1")})),
              "{\"annotationId\":\"a1\",\"newText\":\"x\",\"range\":{\"end\":{\"character\":1,\"line\":0},"
              "\"start\":{\"character\":0,\"line\":0}}}");
}

struct UriRow {
    const char* uri;
    const char* path;
};

class UriToPath : public ::testing::TestWithParam<UriRow> {};
TEST_P(UriToPath, Decodes) {
    EXPECT_EQ(LSP::DocumentUri::toLocalPath(core::String(GetParam().uri)).toStdString(), GetParam().path);
}
// Only complete escapes are decoded. "%20" becomes a space, but the "%" in "100%/" and in "x%4.k"
// lacks two hex digits after it and stays. A "+" is not a space, since that rule belongs to form
// data and not to paths. Escapes stand for bytes, so the three in "%E2%82%AC" together give one
// character in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, UriToPath,
    ::testing::Values(UriRow{"file:///home/a/b.k", "/home/a/b.k"}, UriRow{"file:///home/a%20b/x.k", "/home/a b/x.k"},
                      UriRow{"file:///home/a+b/x.k", "/home/a+b/x.k"},
                      UriRow{"file:///home/%E2%82%AC/%23%25%3F.k", "/home/\xE2\x82\xAC/#%?.k"},
                      UriRow{"file:///home/100%/x%4.k", "/home/100%/x%4.k"},
                      // The scheme is read in any case; the authority goes.
                      UriRow{"FILE:///x", "/x"}, UriRow{"file://localhost/srv/x.k", "/srv/x.k"},
                      UriRow{"file://host", ""},
                      // Drives, written with ":" or "%3A", lose the slash in front; an escaped
                      // letter marks a directory that only looks like a drive.
                      UriRow{"file:///c%3A/a%20b/x.k", "c:/a b/x.k"}, UriRow{"file:///D:/w", "D:/w"},
                      UriRow{"file:///d%3a/w", "d:/w"}, UriRow{"file:///%63%3A/x", "/c:/x"},
                      // A path without scheme, and a text of another scheme, stay as they are.
                      UriRow{"sub/a%20b.k", "sub/a%20b.k"}, UriRow{"c:/work/a.k", "c:/work/a.k"},
                      UriRow{"untitled:Untitled-1", "untitled:Untitled-1"},
                      UriRow{"git:/p/a%20b.k?ref", "git:/p/a%20b.k?ref"}),
    testing_support::NameBy(&UriRow::uri));

// A text without a scheme counts as a local path. "c:/a.k" has a colon but is a drive, and "File:"
// matches in any case. The scheme must match as a whole: "files:" begins like "file" and is still
// refused.
TEST(DocumentUriKinds, FileUrisAndPathsNameLocalFiles) {
    // Inside the loops text is the loop variable and hides the helper function of that name. It is
    // streamed into the failure message because all entries share one assertion.
    for (const char* text : {"file:///a.k", "File://h/a.k", "/a.k", "a.k", "c:/a.k", ""})
        EXPECT_TRUE(LSP::DocumentUri::namesLocalFile(core::String(text))) << text;
    for (const char* text : {"untitled:Untitled-1", "git:/a.k", "vscode-notebook-cell:/a.k#1", "files:///a.k"})
        EXPECT_FALSE(LSP::DocumentUri::namesLocalFile(core::String(text))) << text;
}

// In a C++ literal a hex escape swallows all the hex digits that follow it. A row with a byte such
// as \xA9 directly in front of a letter from a to f or a digit needs the literal split in two.
struct PathUriRow {
    const char* path;
    const char* uri;
};

// Every byte but letters, digits, "-", ".", "_", "~" and "/" is escaped in upper case, as Visual
// Studio Code writes file URIs; each awkward path comes back unchanged.
class PathRoundTrip : public ::testing::TestWithParam<PathUriRow> {};
// Checks the exact URI and then decodes that same URI, so both directions must agree with each
// other and not merely with the table.
TEST_P(PathRoundTrip, EscapesAsVisualStudioCodeAndComesBack) {
    const core::String path(GetParam().path);
    const core::String uri = LSP::DocumentUri::fromLocalPath(path);
    EXPECT_EQ(uri.toStdString(), GetParam().uri);
    EXPECT_EQ(LSP::DocumentUri::toLocalPath(uri).toStdString(), GetParam().path);
}
INSTANTIATE_TEST_SUITE_P(
    Paths, PathRoundTrip,
    ::testing::Values(PathUriRow{"/home/a/b.k", "file:///home/a/b.k"},
                      PathUriRow{"/home/with space/x.k", "file:///home/with%20space/x.k"},
                      PathUriRow{"/p/kestro (game) \xC3\xBC/src/hud.k", "file:///p/kestro%20%28game%29%20%C3%BC/src/hud.k"},
                      PathUriRow{"/p/#hash.k", "file:///p/%23hash.k"}, PathUriRow{"/p/100%.k", "file:///p/100%25.k"},
                      PathUriRow{"/p/%41%2F.k", "file:///p/%2541%252F.k"},
                      PathUriRow{"/p/what?.k", "file:///p/what%3F.k"}, PathUriRow{"/p/a+b.k", "file:///p/a%2Bb.k"},
                      PathUriRow{"/p/\xC3\xA9t\xC3\xA9/\xF0\x9F\x98\x80.k", "file:///p/%C3%A9t%C3%A9/%F0%9F%98%80.k"},
                      PathUriRow{"/p/c:/x;y=z&w.k", "file:///p/c%3A/x%3By%3Dz%26w.k"},
                      PathUriRow{"/p/~a-b_c.d/!$&'()*,;=@[]\\`^{|}\"<>", "file:///p/~a-b_c.d/"
                                 "%21%24%26%27%28%29%2A%2C%3B%3D%40%5B%5D%5C%60%5E%7B%7C%7D%22%3C%3E"},
                      PathUriRow{"/p/\x01\x7F", "file:///p/%01%7F"},
                      PathUriRow{"c:/work/a b.k", "file:///c%3A/work/a%20b.k"},
                      PathUriRow{"C:/Work/x.k", "file:///C%3A/Work/x.k"},
                      PathUriRow{"/c:/x", "file:///%63%3A/x"}, PathUriRow{"/", "file:///"}),
    testing_support::NameBy(&PathUriRow::path));

// Two kinds of names appear in faults. The short one names the record itself, as "Position" does
// above, and the qualified one appears in texts such as "array of
// support::JSON::LSP::DiagnosticRelatedInformation".
TEST(CoreRecords, RecordsKnowTheirShortAndReadableNames) {
    // The null pointer only carries the type that selects the overload; no record is needed to ask
    // for its name.
    EXPECT_EQ(LSP::jsonShortName(static_cast<const LSP::SemanticHighlightingParams_textDocument*>(nullptr)),
              core::String("SemanticHighlightingParams_textDocument"));
    EXPECT_EQ(details::typeName<LSP::Diagnostic>(), core::String("support::JSON::LSP::Diagnostic"));
    EXPECT_EQ(details::typeName<LSP::DocumentUri>(), core::String("support::JSON::LSP::DocumentUri"));
}

// The comparison is exact, so "%c3" in place of "%C3" would fail, though both decode to the same
// byte. The slash stays a separator and is not escaped.
TEST(CoreRecords, PathToUriSpellsEscapesInUpperCase) {
    EXPECT_EQ(LSP::DocumentUri::fromLocalPath(core::String("/a b/#%?\xC3\xA9.k")),
              core::String("file:///a%20b/%23%25%3F%C3%A9.k"));
}

}  // namespace
