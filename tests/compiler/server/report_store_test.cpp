// The report store: conversion of reports to LSP diagnostics, the store per file (errors counted
// and logged, the reparse hand-over, filters, reports from several threads) and the published
// notification, checked against the protocol's meta model.
#include "compiler/server/report_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/list.h"
#include "core/map.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/declared_names.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/in_place_edits.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/server.h"
#include "support/json/json_test_support.h"
#include "support/json/lsp_core.h"
#include "support/json/meta_model.h"

namespace {

using compiler::Report;
using compiler::ReportStore;
using testing_support::json;
using testing_support::metaModel;
using testing_support::text;

core::SourceInfo at(const char* path, uint64_t line, uint64_t column) {
    return core::SourceInfo(std::string(path), line, column, "");
}

// Token lengths by "path:line:column"; every other place lies in no token.
compiler::TokenLengthAt tokens(std::map<std::string, uint32_t> lengths) {
    return [lengths](const std::string& path, uint64_t line, uint64_t column) -> std::optional<uint32_t> {
        const auto found = lengths.find(path + ":" + std::to_string(line) + ":" + std::to_string(column));
        if (found == lengths.end()) return std::nullopt;
        return found->second;
    };
}

// The messages a publication of `path` carries, in order.
std::vector<std::string> publishedTexts(const ReportStore& store, const std::string& path,
                                        const ReportStore::Shown& shown) {
    std::vector<std::string> texts;
    for (const auto& diagnostic : store.publication(path, shown, {}, compiler::DocumentStore::pathToUri).diagnostics)
        texts.push_back(diagnostic.message.toStdString());
    return texts;
}

struct ConversionRow {
    const char* name;
    Report report;
    std::map<std::string, uint32_t> tokenLengths;
    const char* expected;  // the diagnostic's JSON
};

class Conversion : public ::testing::TestWithParam<ConversionRow> {};

TEST_P(Conversion, GivesTheLspDiagnostic) {
    const auto diagnostic =
        compiler::toDiagnostic(GetParam().report, tokens(GetParam().tokenLengths), compiler::DocumentStore::pathToUri);
    const core::Var written = support::JSON::toJSON(diagnostic);
    EXPECT_EQ(text(written), text(json(GetParam().expected)));
    EXPECT_EQ(metaModel().check(written, "Diagnostic"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Reports, Conversion,
    ::testing::Values(
        ConversionRow{"ErrorSpansItsToken",
                      {5, "diag-array", core::SourceInfo("s.cpp", 90, "f"), at("/p/a.k", 3, 5), "bad", {}},
                      {{"/p/a.k:3:5", 4}},
                      R"({"range":{"start":{"line":2,"character":4},"end":{"line":2,"character":8}},)"
                      R"("severity":1,"code":"diag-array","source":"KestroLS","message":"bad"})"},
        ConversionRow{"WarningOutsideTokensKeepsAnEmptyRange",
                      {4, "", {}, at("/p/a.k", 3, 5), "w", {}},
                      {{"/p/a.k:3:6", 4}, {"/p/b.k:3:5", 4}},
                      R"({"range":{"start":{"line":2,"character":4},"end":{"line":2,"character":4}},)"
                      R"("severity":2,"code":"","source":"KestroLS","message":"w"})"},
        ConversionRow{"LineAndColumnZeroStartAtTheOriginButLookUpUnclamped",
                      {3, "", {}, at("/a.k", 0, 0), "i", {}},
                      {{"/a.k:0:0", 7}, {"/a.k:1:1", 2}},
                      R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":7}},)"
                      R"("severity":3,"code":"","source":"KestroLS","message":"i"})"},
        ConversionRow{"OtherLevelsAreHints",
                      {7, "", {}, at("/a.k", 1, 1), "h", {}},
                      {},
                      R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}},)"
                      R"("severity":4,"code":"","source":"KestroLS","message":"h"})"},
        ConversionRow{"LevelOneIsAHint",
                      {1, "x", {}, at("/a.k", 2, 9), "h", {}},
                      {},
                      R"({"range":{"start":{"line":1,"character":8},"end":{"line":1,"character":8}},)"
                      R"("severity":4,"code":"x","source":"KestroLS","message":"h"})"},
        ConversionRow{"RelatedNotesInOrderWithEmptyRangesAndUris",
                      {5, "", {}, at("/a.k", 3, 5), "m",
                       {{at("/d/b c.k", 7, 2), core::String("first")}, {at("/a.k", 0, 0), core::String("second")}}},
                      {{"/d/b c.k:7:2", 9}, {"/a.k:3:5", 1}},
                      R"({"range":{"start":{"line":2,"character":4},"end":{"line":2,"character":5}},)"
                      R"("severity":1,"code":"","source":"KestroLS","message":"m","relatedInformation":[)"
                      R"({"location":{"uri":"file:///d/b%20c.k","range":{"start":{"line":6,"character":1},)"
                      R"("end":{"line":6,"character":1}}},"message":"first"},)"
                      R"({"location":{"uri":"file:///a.k","range":{"start":{"line":0,"character":0},)"
                      R"("end":{"line":0,"character":0}}},"message":"second"}]})"},
        // A note of no file has no place to link to (its URI would name the root folder).
        ConversionRow{"NotesOfNoFileAreLeftOut",
                      {4, "", {}, at("/a.k", 2, 1), "m",
                       {{core::SourceInfo(), core::String("none")}, {at("/b.k", 3, 1), core::String("kept")},
                        {at("", 4, 2), core::String("empty")}}},
                      {},
                      R"({"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":0}},)"
                      R"("severity":2,"code":"","source":"KestroLS","message":"m","relatedInformation":[)"
                      R"({"location":{"uri":"file:///b.k","range":{"start":{"line":2,"character":0},)"
                      R"("end":{"line":2,"character":0}}},"message":"kept"}]})"},
        ConversionRow{"OnlyNotesOfNoFileGiveNoRelatedInformation",
                      {4, "", {}, at("/a.k", 2, 1), "m", {{core::SourceInfo(), core::String("none")}}},
                      {},
                      R"({"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":0}},)"
                      R"("severity":2,"code":"","source":"KestroLS","message":"m"})"}),
    testing_support::NameBy(&ConversionRow::name));

TEST(ReportConversion, WithoutTokenTablesTheRangeStaysEmpty) {
    const auto diagnostic =
        compiler::toDiagnostic({5, "", {}, at("/a.k", 4, 3), "m", {}}, {}, compiler::DocumentStore::pathToUri);
    EXPECT_EQ(diagnostic.range.start, diagnostic.range.end);
    EXPECT_EQ(diagnostic.range.start, (support::JSON::LSP::Position{3, 2}));
}

// The analysis lends each place the length of its token; a report at the end of a line (a token
// presumed there, a missing `end` at the end of the text) covers no character: the line break
// stands on no line of its own.
TEST(ReportConversion, ALineBreakLendsNoLength) {
    testing_support::AnalysisFromText project{{{"main.k", "method m()\n  x = [1,\n"}}};
    const compiler::TokenLengthAt lengths = compiler::tokenLengthsOf(project.analysis());
    const std::string path = project.path("main.k");
    EXPECT_EQ(lengths(path, 2, 3), std::optional<uint32_t>(1));
    EXPECT_EQ(lengths(path, 2, 10), std::optional<uint32_t>(0));
}

// A report covers its token from its place to where the token ends on the report's line: a
// lexeme over several lines lends what it holds of its first, a place inside a token the rest.
TEST(ReportConversion, ATokenLendsWhatItHoldsOfTheLineFromThePlace) {
    testing_support::AnalysisFromText project{{{"main.k", "string s = \"ab\ncd\"\nx = 1 /* one\ntwo */\ny = 0x1g\n"}}};
    const compiler::TokenLengthAt lengths = compiler::tokenLengthsOf(project.analysis());
    const std::string path = project.path("main.k");
    EXPECT_EQ(lengths(path, 1, 12), std::optional<uint32_t>(3));
    EXPECT_EQ(lengths(path, 1, 14), std::optional<uint32_t>(1));
    EXPECT_EQ(lengths(path, 3, 7), std::optional<uint32_t>(6));
    EXPECT_EQ(lengths(path, 5, 8), std::optional<uint32_t>(1));
}

// An open document is named as the editor opened it, in the publication and in every note that
// points into it; a file that is not open by its canonical URI.
TEST(ReportConversion, OpenDocumentsAreNamedAsTheEditorOpenedThem) {
    compiler::DocumentStore documents;
    documents.update("/w/a(b)/main.k", compiler::DocumentStore::Open{"file:///w/a(b)/main.k"});
    ReportStore store;
    store.addError(5, "", {}, at("/w/a(b)/main.k", 2, 1), "m",
                   {{at("/w/a(b)/main.k", 1, 1), core::String("here")},
                    {at("/w/a(b)/lib.k", 3, 1), core::String("there")}});
    const auto params = store.publication("/w/a(b)/main.k", {1}, {}, compiler::documentUrisOf(documents));
    EXPECT_EQ(params.uri.text.toStdString(), "file:///w/a(b)/main.k");
    ASSERT_EQ(params.diagnostics.size(), 1u);
    ASSERT_TRUE(params.diagnostics[0].relatedInformation.has_value());
    std::vector<std::string> notes;
    for (const auto& note : *params.diagnostics[0].relatedInformation)
        notes.push_back(note.location.uri.text.toStdString());
    EXPECT_EQ(notes, (std::vector<std::string>{"file:///w/a(b)/main.k", "file:///w/a%28b%29/lib.k"}));
}

TEST(ReportConversion, NotesInTheStandardLibraryNameTheFileThatDefinitionOpens) {
    // The library's items carry its bare name; the editor knows the file beside the executable.
    const auto diagnostic = compiler::toDiagnostic(
        {5, "", {}, at("/a.k", 1, 1), "m", {{at("stdlib.k", 28217, 4), core::String("...  declared in type `timer`")}}},
        {}, compiler::DocumentStore::pathToUri);
    ASSERT_TRUE(diagnostic.relatedInformation.has_value());
    ASSERT_EQ(diagnostic.relatedInformation->size(), 1u);
    const auto& location = diagnostic.relatedInformation->front().location;
    EXPECT_EQ(location.uri.text.toStdString(), compiler::ServerProject::pathToUri("stdlib.k"));
    EXPECT_NE(location.uri.text.toStdString(), "file:///stdlib.k");
    EXPECT_EQ(location.range.start, (support::JSON::LSP::Position{28216, 3}));
}

// ---- the store ----

TEST(ReportStore, CountsAndLogsOnlyErrorsAndStoresEveryLevel) {
    testing_support::LogCapture capture;
    ReportStore store;
    const std::pair<int32_t, size_t> rows[] = {{5, 3}, {4, 0}, {3, 0}, {7, 0}, {0, 0}, {5, 3}};
    size_t logged = 0;
    uint64_t line = 1;
    for (const auto& [level, records] : rows) {
        store.addError(level, "", core::SourceInfo("server.cpp", 10, "check"), at("/closed.k", line++, 3), "message",
                       {{at("/b.k", 1, 1), core::String("note one")}, {at("/c.k", 4, 2), core::String("note two")}});
        logged += records;
        EXPECT_EQ(capture.count(), logged) << "level " << level;
    }
    EXPECT_EQ(store.errorCount(), 2u);
    EXPECT_EQ(store.countReports(), 6u);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 6u);
    const uint32_t levels[] = {core::Log::ERROR, core::Log::INFO, core::Log::INFO};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i].level, levels[i]) << i;
    EXPECT_NE(lines[0].text.find("message"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[1].text.find("note one"), std::string::npos) << lines[1].text;
    EXPECT_NE(lines[2].text.find("note two"), std::string::npos) << lines[2].text;
}

TEST(ReportStore, FilesByPathInStoredOrderAndFilters) {
    ReportStore store;
    const std::pair<const char*, const char*> rows[] = {{"/a.k", "a1"}, {"/b.k", "b1"}, {"/a.k", "a2"},
                                                        {"/a.k", "a2"}, {"/c.k", "c1"}};
    uint64_t line = 1;
    for (const auto& [path, message] : rows) store.addError(4, "", {}, at(path, line++, 1), message, {});
    const ReportStore::PathFilter open = [](const std::string& path) { return path != "/b.k"; };
    EXPECT_EQ(store.countReports(), 5u);
    EXPECT_EQ(store.countReports(open), 4u);

    std::map<std::string, std::vector<std::string>> seen;
    store.forEachReport(open, [&](const std::string& path, const Report& report) {
        seen[path].push_back(report.message.toStdString());
    });
    const std::map<std::string, std::vector<std::string>> expected = {{"/a.k", {"a1", "a2", "a2"}},
                                                                     {"/c.k", {"c1"}}};
    EXPECT_EQ(seen, expected);
}

TEST(ReportStore, TheReparseTakesEverythingAndLeavesEmptyEntries) {
    testing_support::LogCapture capture;
    ReportStore store;
    store.addError(5, "", {}, at("/a.k", 1, 1), "e", {});
    store.addError(4, "", {}, at("/b.k", 1, 1), "w", {});
    const ReportStore::Reports taken = store.takeAll();
    EXPECT_EQ(taken.at("/a.k").size(), 1u);
    EXPECT_EQ(taken.at("/b.k").at(0).message, core::String("w"));
    EXPECT_EQ(store.errorCount(), 0u);
    EXPECT_EQ(store.countReports(), 0u);
    auto paths = store.paths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/a.k", "/b.k"}));

    // A path that stays clean after the reparse still publishes, with an empty list.
    store.addError(5, "", {}, at("/a.k", 2, 1), "again", {});
    EXPECT_EQ(store.errorCount(), 1u);
    EXPECT_TRUE(store.publication("/b.k", {1}, {}, compiler::DocumentStore::pathToUri).diagnostics.empty());
    EXPECT_EQ(store.publication("/a.k", {1}, {}, compiler::DocumentStore::pathToUri).diagnostics.size(), 1u);
}

// A report made while a method body is resolved on its own is that body's finding: an open
// document shows it, a closed one (a publication without the bodies' findings) does not.
TEST(ReportStore, AClosedFileShowsNoFindingOfAMethodBody) {
    testing_support::LogCapture capture;
    ReportStore store;
    compiler::code_model::report(&store, 5, "", {}, at("/w/x.k", 1, 1), "of the file", {});
    {
        const compiler::MethodBodyScope body;
        compiler::code_model::report(&store, 5, "", {}, at("/w/x.k", 2, 1), "of a body", {});
    }
    compiler::code_model::report(&store, 4, "", {}, at("/w/x.k", 3, 1), "a warning", {});
    const auto messages = [&store](const ReportStore::Shown& shown) { return publishedTexts(store, "/w/x.k", shown); };
    EXPECT_EQ(messages({1, true}), (std::vector<std::string>{"of the file", "of a body", "a warning"}));
    EXPECT_EQ(messages({5, false}), std::vector<std::string>{"of the file"});
    EXPECT_EQ(messages({1, false}), (std::vector<std::string>{"of the file", "a warning"}));
}

// Two phases, or two ways of one, may come to the same finding: each is stored, shown and counted
// once, whatever differs in its notes or its reporter.
TEST(ReportStore, ARepeatedReportOfADocumentIsStoredOnce) {
    testing_support::LogCapture capture;
    ReportStore store;
    const auto add = [&store](int32_t level, const char* path, uint64_t line, uint64_t column, const char* message,
                              const char* checker) {
        store.addError(level, "", core::SourceInfo(checker, 1, checker), at(path, line, column), message,
                       {{at("/b.k", 1, 1), core::String(checker)}});
    };
    add(5, "/a.k", 2, 3, "Cannot resolve type `X`", "model");
    add(5, "/a.k", 2, 3, "Cannot resolve type `X`", "code");  // the same finding again
    add(4, "/a.k", 2, 3, "Cannot resolve type `X`", "code");  // another level
    add(5, "/a.k", 2, 4, "Cannot resolve type `X`", "code");  // another column
    add(5, "/a.k", 3, 3, "Cannot resolve type `X`", "code");  // another line
    add(5, "/a.k", 2, 3, "Incomplete type", "code");          // another text
    add(5, "/c.k", 2, 3, "Cannot resolve type `X`", "code");  // another document
    EXPECT_EQ(store.countReports(), 6u);
    EXPECT_EQ(store.errorCount(), 5u);
    // The error and its note are logged once.
    EXPECT_EQ(capture.count(), 10u);
    std::vector<std::string> checkers;
    store.forEachReport([](const std::string& path) { return path == "/a.k"; },
                        [&](const std::string&, const Report& report) {
                            checkers.push_back(report.related.front().second.toStdString());
                        });
    EXPECT_EQ(checkers, (std::vector<std::string>{"model", "code", "code", "code", "code"}));

    // A reparse starts afresh.
    store.takeAll();
    add(5, "/a.k", 2, 3, "Cannot resolve type `X`", "model");
    EXPECT_EQ(store.countReports(), 1u);
}

// A finding of a method body's own resolution that is also made outside it stays shown once the
// document closes.
TEST(ReportStore, AFindingRepeatedOutsideAMethodBodyStaysShownWhenClosed) {
    ReportStore store;
    {
        const compiler::MethodBodyScope body;
        compiler::code_model::report(&store, 5, "", {}, at("/w/x.k", 2, 1), "found twice", {});
        compiler::code_model::report(&store, 5, "", {}, at("/w/x.k", 3, 1), "of a body", {});
    }
    compiler::code_model::report(&store, 5, "", {}, at("/w/x.k", 2, 1), "found twice", {});
    const auto messages = [&store](const ReportStore::Shown& shown) { return publishedTexts(store, "/w/x.k", shown); };
    EXPECT_EQ(messages({1, true}), (std::vector<std::string>{"found twice", "of a body"}));
    EXPECT_EQ(messages({1, false}), std::vector<std::string>{"found twice"});
}

TEST(ReportStore, AcceptsReportsFromSeveralThreadsThroughTheCollector) {
    testing_support::LogCapture capture;  // keeps the error records off the test output
    ReportStore store;
    compiler::DiagnosticCollector* const previous = compiler::setDiagnosticCollector(&store);
    constexpr int kThreads = 6, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const std::string path = "/f" + std::to_string(t % 3) + ".k";
            for (int i = 0; i < kEach; ++i)
                compiler::code_model::report(uint32_t(4 + i % 2), "", {}, at(path.c_str(), uint64_t(i + 1), 1),
                                             core::String(std::to_string(t)));
        });
    }
    for (auto& thread : threads) thread.join();
    compiler::setDiagnosticCollector(previous);

    EXPECT_EQ(store.countReports(), uint64_t(kThreads * kEach));
    EXPECT_EQ(store.errorCount(), uint64_t(kThreads * kEach / 2));
    // Each thread's reports keep their own order within the file.
    std::map<std::string, uint64_t> lastLine;
    store.forEachReport({}, [&](const std::string& path, const Report& report) {
        uint64_t& last = lastLine[path + "#" + report.message.toStdString()];
        EXPECT_GT(report.location.line, last);
        last = report.location.line;
    });
    EXPECT_EQ(lastLine.size(), size_t(kThreads));
}

// Three blanks typed at /a.k 2:5, into the run of blanks at 2:3 before `cd`: what stands there or
// later on that line of /a.k moves, the report's own place and its notes alike, whichever
// document the report belongs to; places before the edit (inside the run that grew too), on other
// lines and in other documents stay.
TEST(ReportStore, EditsInPlaceMoveThePlacesBehindThemInTheEditedDocument) {
    const std::string text = "x = 1\nab  cd = fg + hi\ny = 2\n";
    compiler::Analysis analysis([](const std::string& uri) -> const std::string& { return uri; });
    analysis.storeParsedFile("/a.k", compiler::parseFile("/a.k", text), true);
    compiler::InPlaceEdits edits("/a.k", analysis.positionIndex("/a.k", true));
    ASSERT_EQ(edits.addLine(2, 6, "ab  cd = fg + hi\n", "ab     cd = fg + hi\n"), nullptr);
    ReportStore store;
    store.addError(4, "", {}, at("/a.k", 2, 7), "behind",
                   {{at("/a.k", 2, 5), core::String("at the edit")},
                    {at("/a.k", 2, 4), core::String("before it")},
                    {at("/a.k", 3, 7), core::String("next line")},
                    {at("/b.k", 2, 7), core::String("other document")}});
    store.addError(4, "", {}, at("/a.k", 1, 9), "above", {{at("/a.k", 2, 9), core::String("suggestion")}});
    store.addError(4, "", {}, at("/b.k", 2, 7), "elsewhere", {{at("/a.k", 2, 6), core::String("into a.k")}});
    // Only /b.k's report had a note moved into /a.k: its publication is out of date.
    EXPECT_EQ(store.movePlaces(edits), std::set<std::string>{"/b.k"});

    const auto place = [](const core::SourceInfo& where) {
        return std::string(where.file.c_str()) + ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
    };
    // Each report's place, then its notes' places in their order.
    std::map<std::string, std::vector<std::string>> places;
    store.forEachReport({}, [&](const std::string&, const Report& report) {
        std::vector<std::string>& of = places[report.message.toStdString()];
        of.push_back(place(report.location));
        for (const auto& note : report.related) of.push_back(place(note.first));
    });
    const std::map<std::string, std::vector<std::string>> expected = {
        {"behind", {"/a.k:2:10", "/a.k:2:8", "/a.k:2:4", "/a.k:3:7", "/b.k:2:7"}},
        {"above", {"/a.k:1:9", "/a.k:2:12"}},
        {"elsewhere", {"/b.k:2:7", "/a.k:2:9"}},
    };
    EXPECT_EQ(places, expected);
}

// A line of /a.k that went moves the places of the lines below it up, the reports' and the notes'
// alike; a place on the line that went stands where the next line now starts.
TEST(ReportStore, EditsInPlaceMoveThePlacesOfLaterLinesWhereALineWent) {
    const std::string text = "x = 1\n\ny = 2\n";
    compiler::Analysis analysis([](const std::string& uri) -> const std::string& { return uri; });
    analysis.storeParsedFile("/a.k", compiler::parseFile("/a.k", text), true);
    compiler::InPlaceEdits edits("/a.k", analysis.positionIndex("/a.k", true));
    ASSERT_EQ(edits.addLines(compiler::server::linesOf(text), {0, 6, 7}, compiler::server::linesOf("x = 1\ny = 2\n")),
              nullptr);
    ReportStore store;
    store.addError(4, "", {}, at("/a.k", 3, 5), "below", {{at("/a.k", 2, 1), core::String("on the line")}});
    store.addError(4, "", {}, at("/b.k", 1, 1), "elsewhere", {{at("/a.k", 1, 3), core::String("above")}});
    // The note into /a.k of /b.k's report stayed where it was.
    EXPECT_EQ(store.movePlaces(edits), std::set<std::string>{});
    std::map<std::string, std::vector<std::pair<uint64_t, uint64_t>>> places;
    store.forEachReport({}, [&](const std::string&, const Report& report) {
        auto& of = places[report.message.toStdString()];
        of.emplace_back(report.location.line, report.location.column);
        for (const auto& note : report.related) of.emplace_back(note.first.line, note.first.column);
    });
    const std::map<std::string, std::vector<std::pair<uint64_t, uint64_t>>> expected = {
        {"below", {{2, 5}, {2, 1}}},
        {"elsewhere", {{1, 1}, {1, 3}}},
    };
    EXPECT_EQ(places, expected);
}

// ---- publication ----

struct PublishRow {
    const char* path;
    int32_t minimumLevel;
    std::vector<std::string> messages;
};

class Publication : public ::testing::TestWithParam<PublishRow> {};

TEST_P(Publication, SendsTheReportsAtOrAboveTheLevel) {
    testing_support::LogCapture capture;
    ReportStore store;
    const std::pair<int32_t, const char*> reports[] = {{3, "info"}, {5, "error"}, {-2, "odd"}, {4, "warn"}};
    for (const auto& [level, message] : reports)
        store.addError(level, level == 5 ? "diag-array" : "", {}, at("/w/x.k", 1, 2), message,
                       {{at("/w/y.k", 3, 1), core::String("see")}});
    store.addError(4, "", {}, at("/w/only warnings.k", 1, 1), "w", {});

    std::vector<core::String> sent;
    store.sendDocumentDiagnostics(GetParam().path, {GetParam().minimumLevel}, tokens({{"/w/x.k:1:2", 3}}),
                                  compiler::DocumentStore::pathToUri,
                                  [&](const core::String& notification) { sent.push_back(notification); });
    ASSERT_EQ(sent.size(), 1u);
    const core::Var message = json(sent[0].toStdString().c_str());
    const core::Map map = support::JSON::details::mapOf(message);
    EXPECT_EQ(map.get("method").toString(), core::String("textDocument/publishDiagnostics"));
    const core::Var params = map.get("params");
    EXPECT_EQ(metaModel().check(params, "PublishDiagnosticsParams"), "");
    const core::Map paramsMap = support::JSON::details::mapOf(params);
    EXPECT_EQ(paramsMap.get("uri").toString(),
              support::JSON::LSP::DocumentUri::fromLocalPath(core::String(GetParam().path)));
    EXPECT_FALSE(paramsMap.hasKey("version"));

    const core::List diagnostics = support::JSON::details::listOf(paramsMap.get("diagnostics"));
    std::vector<std::string> messages;
    for (uint32_t i = 0; i < diagnostics.size(); ++i)
        messages.push_back(support::JSON::details::mapOf(diagnostics[int32_t(i)]).get("message").toString().toStdString());
    EXPECT_EQ(messages, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Publication,
    ::testing::Values(PublishRow{"/w/x.k", 1, {"info", "error", "warn"}},
                      PublishRow{"/w/x.k", 5, {"error"}},
                      PublishRow{"/w/x.k", -5, {"info", "error", "odd", "warn"}},
                      PublishRow{"/w/only warnings.k", 5, {}},
                      PublishRow{"/w/unknown.k", 1, {}}),
    testing_support::NameBy(&PublishRow::path, &PublishRow::minimumLevel));

// ---- files left out by the memory budget ----

// While files are left out, an analysed file's errors of names that cannot be resolved are held
// back when a file left out may declare a name they quote, and so are those that quote no name
// (an unknown type) beside them: one warning on its first line stands for them, naming the files
// that may declare the names (five at most) and the option, also where only errors are shown (a
// closed file). A name that no file left out declares (a typo) is shown as the error it is, as
// are the other reports, and a file left out shows its own.
struct LeftOutRow {
    const char* name;
    // Paths under /w, each with the names its scan found; none at all: nothing is known of them.
    std::vector<std::pair<std::string, std::vector<std::string>>> leftOut;
    const char* path;
    int32_t minimumLevel;
    std::vector<std::string> messages;  // what the publication shows, in order
    bool namesKnown = true;
};

void PrintTo(const LeftOutRow& row, std::ostream* out) { *out << row.name; }

const char* const kMethod = "Cannot find method 'f'";
const char* const kMismatch = "Type mismatch";
const char* const kType = "Cannot resolve type `T`";
const char* const kWarning = "a warning";
const char* const kTypo = "Cannot find variable 'Qz'";
const char* const kUnknown = "Unknown type";

std::string heldBack(const char* count, const char* files, const char* names) {
    return std::string(count) + " reports of names that cannot be resolved are not shown: they may be declared in " +
           files + " that the memory budget of 96 MiB left out of the analysis (option memory-budget): " + names;
}

const LeftOutRow kLeftOutRows[] = {
    {"nothing left out", {}, "/w/x.k", 1, {kMethod, kMismatch, kType, kWarning, kTypo, kUnknown}},
    {"names of two files", {{"/w/a.k", {"f", "g"}}, {"/w/sub/b.k", {"T"}}}, "/w/x.k", 1,
     {heldBack("3", "the 2 files", "a.k, sub/b.k"), kMismatch, kWarning, kTypo}},
    {"a name of one file of two", {{"/w/a.k", {"g"}}, {"/w/b.k", {"T"}}}, "/w/x.k", 1,
     {heldBack("2", "the file", "b.k"), kMethod, kMismatch, kWarning, kTypo}},
    {"errors only", {{"/w/a.k", {"f"}}}, "/w/x.k", 5,
     {heldBack("2", "the file", "a.k"), kMismatch, kType, kTypo}},
    {"a typo beside a file left out", {{"/w/a.k", {"g", "Qzz"}}}, "/w/x.k", 1,
     {kMethod, kMismatch, kType, kWarning, kTypo, kUnknown}},
    {"a file left out", {{"/w/x.k", {"f", "T", "Qz"}}}, "/w/x.k", 1,
     {kMethod, kMismatch, kType, kWarning, kTypo, kUnknown}},
    {"many files left out",
     {{"/w/a.k", {"f"}}, {"/w/b.k", {"f"}}, {"/w/c.k", {"f"}}, {"/w/d.k", {"f"}}, {"/w/e.k", {"f"}},
      {"/w/f.k", {}}, {"/w/g.k", {"f"}}, {"/w/h.k", {"f"}}},
     "/w/x.k",
     1,
     {heldBack("2", "the 7 files", "a.k, b.k, c.k, d.k, e.k and 2 more"), kMismatch, kType, kWarning, kTypo}},
    {"names not known", {{"/w/a.k", {}}, {"/w/b.k", {}}}, "/w/x.k", 1,
     {heldBack("4", "the 2 files", "a.k, b.k"), kMismatch, kWarning}, false},
};

class LeftOutPublication : public ::testing::TestWithParam<LeftOutRow> {};

TEST_P(LeftOutPublication, ShowsOneWarningForTheNamesThatFilesLeftOutMayDeclare) {
    testing_support::LogCapture capture;
    const LeftOutRow& row = GetParam();
    ReportStore store;
    store.addError(5, "", {}, at("/w/x.k", 4, 2), kMethod, {{at("/w/y.k", 3, 1), core::String("see")}});
    store.addError(5, "", {}, at("/w/x.k", 5, 1), kMismatch, {});
    store.addError(5, "", {}, at("/w/x.k", 6, 1), kType, {});
    store.addError(4, "", {}, at("/w/x.k", 7, 1), kWarning, {});
    store.addError(5, "", {}, at("/w/x.k", 8, 1), kTypo, {});
    store.addError(5, "", {}, at("/w/x.k", 9, 1), kUnknown, {});
    ReportStore::LeftOut leftOut{{}, {}, 96, {}};
    auto declared = std::make_shared<compiler::LeftOutNames>();
    for (const auto& [path, names] : row.leftOut) {
        for (const std::string& name : names) declared->add(uint32_t(leftOut.names.size()), name);
        leftOut.paths.insert(path);
        leftOut.names.push_back(path.substr(3));
    }
    declared->seal();
    if (row.namesKnown) leftOut.declared = declared;
    store.setLeftOut(leftOut);
    std::vector<core::String> sent;
    store.sendDocumentDiagnostics(row.path, {row.minimumLevel}, tokens({{"/w/x.k:1:1", 5}}),
                                  compiler::DocumentStore::pathToUri,
                                  [&](const core::String& notification) { sent.push_back(notification); });
    ASSERT_EQ(sent.size(), 1u);
    const core::Var params = support::JSON::details::mapOf(json(sent[0].toStdString().c_str())).get("params");
    EXPECT_EQ(metaModel().check(params, "PublishDiagnosticsParams"), "");
    const core::List diagnostics = support::JSON::details::listOf(support::JSON::details::mapOf(params).get("diagnostics"));
    std::vector<std::string> messages;
    for (uint32_t i = 0; i < diagnostics.size(); ++i)
        messages.push_back(support::JSON::details::mapOf(diagnostics[int32_t(i)]).get("message").toString().toStdString());
    EXPECT_EQ(messages, row.messages);
    // The warning stands on the file's first token.
    if (!messages.empty() && messages.front().find("not shown") != std::string::npos) {
        EXPECT_EQ(text(diagnostics[0]),
                  text(json(("{\"code\":\"\",\"message\":" + text(core::Var(core::String(messages.front()))) +
                             ",\"range\":{\"end\":{\"character\":5,\"line\":0},\"start\":{\"character\":0,"
                             "\"line\":0}},\"severity\":2,\"source\":\"KestroLS\"}")
                                .c_str())));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LeftOutPublication, ::testing::ValuesIn(kLeftOutRows),
                         testing_support::NameBy(&LeftOutRow::name));

// The warning's text says one or many of both the reports and the files, as they are.
struct WarningTextRow {
    const char* name;
    uint64_t count;
    std::vector<uint32_t> files;
    const char* text;
};

void PrintTo(const WarningTextRow& row, std::ostream* out) { *out << row.name; }

const WarningTextRow kWarningTexts[] = {
    {"one report, one file", 1, {1},
     "1 report of a name that cannot be resolved is not shown: it may be declared in the file that the memory "
     "budget of 96 MiB left out of the analysis (option memory-budget): b.k"},
    {"one report, many files", 1, {0, 2},
     "1 report of a name that cannot be resolved is not shown: it may be declared in the 2 files that the memory "
     "budget of 96 MiB left out of the analysis (option memory-budget): a.k, sub/c.k"},
    {"many reports, one file", 3, {2},
     "3 reports of names that cannot be resolved are not shown: they may be declared in the file that the memory "
     "budget of 96 MiB left out of the analysis (option memory-budget): sub/c.k"},
    {"many reports, many files", 19, {0, 1, 2},
     "19 reports of names that cannot be resolved are not shown: they may be declared in the 3 files that the "
     "memory budget of 96 MiB left out of the analysis (option memory-budget): a.k, b.k, sub/c.k"},
};

class LeftOutWarningText : public ::testing::TestWithParam<WarningTextRow> {};

TEST_P(LeftOutWarningText, SaysOneOrManyAsTheyAre) {
    const WarningTextRow& row = GetParam();
    const ReportStore::LeftOut leftOut{{"/w/a.k", "/w/b.k", "/w/sub/c.k"}, {"a.k", "b.k", "sub/c.k"}, 96, {}};
    EXPECT_EQ(ReportStore::leftOutWarningText(row.count, row.files, leftOut).toStdString(), row.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, LeftOutWarningText, ::testing::ValuesIn(kWarningTexts),
                         testing_support::NameBy(&WarningTextRow::name));

// The names a report quotes, between single quotes or backquotes; a number names nothing.
TEST(ReportStore, QuotedNamesAreTheWordsBetweenQuotes) {
    const std::pair<const char*, std::vector<std::string>> texts[] = {
        {"Cannot find variable 'Qz'", {"Qz"}},
        {"Cannot find property '.speed'", {"speed"}},
        {"Unresolved method call 'f23_m1(g_last, 2)', trying to resolve as a procedure-style call",
         {"f23_m1", "g_last"}},
        {"Cannot find type `list<Ball>`", {"list", "Ball"}},
        {"Cannot find a suitable reading operator `[]`", {}},
        {"Unknown type", {}},
        {"Cannot find 'open", {}},
    };
    for (const auto& [message, names] : texts) {
        const core::String text(message);
        const std::vector<std::string_view> found = ReportStore::quotedNames(text);
        EXPECT_EQ(std::vector<std::string>(found.begin(), found.end()), names) << message;
    }
}

// Which reports tell of a name that cannot be resolved: errors whose text begins as the
// resolution's do, whatever the name.
TEST(ReportStore, NamesSomethingUnresolvedByTheResolutionsTexts) {
    const std::pair<const char*, bool> texts[] = {
        {"Cannot find variable 'g'", true}, {"Cannot find type `T`", true}, {"Cannot resolve type `T`", true},
        {"Unresolved method call 'f(int32)'", true}, {"Unknown type", true},
        {"Unknown compile-time constant 'X'", true}, {"Cannot find common type for types `a` and `b`", true},
        {"Type mismatch", false}, {"Incomplete type", false}, {"Cannot", false}, {"", false},
    };
    for (const auto& [message, unresolved] : texts) {
        Report report;
        report.level = 5;
        report.message = core::String(message);
        EXPECT_EQ(ReportStore::namesSomethingUnresolved(report), unresolved) << message;
        report.level = 4;
        EXPECT_FALSE(ReportStore::namesSomethingUnresolved(report)) << message;
    }
}

}  // namespace
