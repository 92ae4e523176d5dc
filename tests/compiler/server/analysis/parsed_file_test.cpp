// The parse's value of each file (parsed_file.h): its position tables are filled by the parse task
// right after the parse, before the object model is built over the trees. They must answer as
// tables filled from the trees once the model is built (as the analysis filled them before): the
// same entries with the same tokens, the same tokens kept for edits, the same token at every place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/parsed_file.h"
#include "compiler/server/analysis/position_index.h"
#include "compiler/token.h"
#include "compiler/server/analysis_from_text.h"

namespace {

using compiler::PositionIndex;
using testing_support::AnalysisFromText;

// Includes, classes with members, statements outside any method (the start file's first line
// holds none but blanks and a comment, and its file token is placed there by the model), constants
// folded from another file's, compile-time constants of a body, tween names; and an open document
// outside the project.
const std::vector<std::pair<std::string, std::string>> kProject = {
    {"main.k",
     "    // the start\n"
     "#include \"shapes.k\"\n"
     "#include \"util.k\"\n"
     "Tower g_tower\n"
     "constant int32 WAVES = ::LIMIT * 2 + +3\n"
     "instance Harbor g_harbor\n"
     "    property int32 berths = 3\n"
     "end\n"
     "method on_tick()\n"
     "    g_tower.height = twice(g_tower.height) + WAVES\n"
     "end\n"
     "program.exe = \"x\"\n"},
    {"shapes.k",
     "define stobj Tower\n"
     "    constant int32 BASE = -2\n"
     "    constant int32 FLOORS = Tower::BASE + ::WAVES\n"
     "    property int32 height = 1\n"
     "    property real32 speed\n"
     "    end\n"
     "    method grow(int32 by) returns int32\n"
     "        string here = #method_name + #type_of\n"
     "        int32 line = #line\n"
     "        .speed = 5 in 100 tween linear\n"
     "        .speed = [6] in [100] tween [quad_in]\n"
     "        .height = .height + by\n"
     "        return .height\n"
     "    end\n"
     "end\n"
     "define timer Harbor\n"
     "end\n"},
    {"util.k",
     "\n"
     "constant int32 LIMIT = 10\n"
     "method twice(int32 value) returns int32\n"
     "    return value * 2 + LIMIT\n"
     "end\n"},
    {"elsewhere.k",
     "\n"
     "int32 free = 1\n"},
};

// Everything a table answers, as text: its counts, its entries and kept tokens line by line (the
// tokens by identity), and the token found at every place up to past the lines' ends.
std::string answers(const PositionIndex& index) {
    std::string out = "size " + std::to_string(index.size()) + " lines " + std::to_string(index.lineCount()) +
                      " noise " + std::to_string(index.tokenizerNoise()) + " prepared " +
                      std::to_string(index.preparedForEdits()) + "\n";
    const auto name = [](const compiler::TokenPtr& token) {
        if (!token) return std::string("-");
        char address[32];
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(token.get()));
        return std::string(address) + ":" + std::to_string(token->kind);
    };
    uint32_t widest = 0;
    for (const PositionIndex::Placed& placed : index.entries()) widest = std::max(widest, placed.column);
    for (uint64_t line = 0; line < index.lineCount() + 2; ++line) {
        out += "line " + std::to_string(line) + ":";
        for (const PositionIndex::Entry& entry : index.onLine(line))
            out += " " + std::to_string(entry.column) + "=" + name(entry.token);
        out += " kept";
        for (const PositionIndex::Entry& entry : index.keptOnLine(line))
            out += " " + std::to_string(entry.column) + "=" + name(entry.token);
        out += " at";
        for (uint64_t column = 0; column <= widest + 2; ++column) out += " " + name(index.tokenAt(line, column));
        out += "\n";
    }
    return out;
}

TEST(ParsedFileTables, FilledAtTheParseAnswerAsFilledOnceTheModelIsBuilt) {
    AnalysisFromText project(kProject, {"main.k", "elsewhere.k"});
    compiler::Analysis& analysis = project.analysis();
    ASSERT_NE(analysis.objectModel(), nullptr);
    ASSERT_EQ(analysis.parsedFiles().size(), kProject.size());
    const compiler::PlacedTokens standIns = analysis.objectModel()->placedTokens();
    EXPECT_FALSE(standIns.empty());
    for (const auto& [path, tree] : analysis.parsedFiles()) {
        SCOPED_TRACE(path);
        const std::shared_ptr<const compiler::ParsedFile> parsed = analysis.parsedFile(path);
        ASSERT_NE(parsed, nullptr);
        EXPECT_EQ(parsed->tree(), tree);
        EXPECT_TRUE(parsed->complete());
        for (const bool all : {false, true}) {
            SCOPED_TRACE(all ? "all tokens" : "significant tokens");
            const PositionIndex* const atTheParse = analysis.positionIndex(path, all);
            ASSERT_EQ(atTheParse, &parsed->table(all));
            // The old way: both tables filled from the tree as the model left it, the start
            // file's token on line 1, where `___main`'s declaration stands.
            PositionIndex significant, every;
            PositionIndex::fill(tree, significant, every,
                                path == project.path("main.k") ? std::optional<uint32_t>(1) : std::nullopt);
            PositionIndex& afterTheModel = all ? every : significant;
            EXPECT_EQ(answers(*atTheParse), answers(afterTheModel));
            // Prepared for edits, both keep the same tokens beside the lines.
            PositionIndex preparedAtTheParse = *atTheParse;
            preparedAtTheParse.prepareForEdits(tree, standIns);
            afterTheModel.prepareForEdits(tree, standIns);
            EXPECT_EQ(answers(preparedAtTheParse), answers(afterTheModel));
        }
    }
    // The start file's token keeps its parsed place; its tables file it on its first line.
    const compiler::TokenPtr start = analysis.findFile(project.path("main.k"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->position.line(), 0u);
    const PositionIndex::Entry* const filed = analysis.positionIndex(project.path("main.k"), true)->at(1, 0);
    ASSERT_NE(filed, nullptr);
    EXPECT_EQ(filed->token, start);
}

// The value keeps what its parse reported, in its order: the reports that the analysis filed for
// the file at the parse, and none of the later steps' (the model's, the bodies').
TEST(ParsedFileReports, AreTheParsesOwnAsFiled) {
    AnalysisFromText project(std::vector<std::pair<std::string, std::string>>{{"main.k",
                               "int32 a = 1\n"
                               "int32 = = 3\n"
                               "method m()\n"
                               "    a = undeclared\n"
                               "end\n"}});
    const std::string path = project.path("main.k");
    const std::shared_ptr<const compiler::ParsedFile> parsed = project.analysis().parsedFile(path);
    ASSERT_NE(parsed, nullptr);
    EXPECT_TRUE(parsed->complete());
    const auto text = [](const core::SourceInfo& at, const core::String& message) {
        return std::to_string(at.line) + ":" + std::to_string(at.column) + " " + message.toStdString();
    };
    std::vector<std::string> kept;
    for (const compiler::ReportEvents::Event& event : parsed->reports().events)
        if (event.report) kept.push_back(text(event.report->location, event.report->message));
    ASSERT_FALSE(kept.empty());
    std::vector<std::string> filed;
    project.diagnostics().forEachReport({}, [&](const std::string& at, const compiler::Report& report) {
        if (at == path) filed.push_back(text(report.location, report.message));
    });
    // The parse's come first; the body's finding at "undeclared" is no parse report.
    ASSERT_GT(filed.size(), kept.size());
    EXPECT_EQ(std::vector<std::string>(filed.begin(), filed.begin() + kept.size()), kept);
}

// A build that checks it stops at a value whose tokens were written into after the parse, as the
// value goes, and leaves alone one that an edit taken in place asked for.
TEST(ParsedFileCheck, StopsAtAValueWrittenIntoAfterTheParse) {
    if (!compiler::ParsedFile::checksUnchanged()) GTEST_SKIP() << "this build does not check the values";
    const auto make = [] {
        testing_support::DiagnosticCapture quiet;
        return compiler::ParsedFile::make(compiler::parseFile("f.k", "int32 a = 1\nmethod m()\n    a = 2\nend\n"),
                                          true, compiler::ReportEvents());
    };
    {
        std::shared_ptr<const compiler::ParsedFile> untouched = make();
        untouched->checkUnchanged("while the test looked");
    }
    {
        std::shared_ptr<const compiler::ParsedFile> edited = make();
        edited->editedTable(true);
        edited->tree()->children.back()->position.setLine(7);
    }
    EXPECT_DEATH(
        {
            std::shared_ptr<const compiler::ParsedFile> written = make();
            written->tree()->children.back()->parent.reset();
        },
        "The parse of 'f.k' was written into after the parse, as its value was freed");
}

}  // namespace
