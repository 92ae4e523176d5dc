// Whole projects formatted as the editor asks for it, through the server's dispatch: the projects
// of the end-to-end sessions (tests/data/lsp/projects/), the sources and fixed texts of the quick
// fixes, the benchmarks' generated project as written and with its layout spoiled, and generated
// projects full of tokens that only a blank keeps apart (ranges after numbers, a minus before a
// negative number, a division before a comment). Every file is formatted whole and line by line
// with two sets of editor options, once with the default settings and once with parentheses and
// operator spellings left alone. After formatting, the tokenizer reads the same tokens, the
// analysis reports the same, every answer is a list of the smallest changes that the protocol's
// rule allows, and formatting again changes nothing. The formatted texts of the default settings
// are kept as golden text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../../../bench/common/generated_project.h"  // the benchmarks' generator
#include "common/golden.h"
#include "compiler/server/provider/document_requests.h"
#include "compiler/server/quick_fix_rows.h"
#include "compiler/server/autoformat/format_properties.h"
#include "support/json/lsp_core.h"

namespace {

namespace fs = std::filesystem;
namespace LSP = support::JSON::LSP;

// A project: files (path below the folder, text), "main.k" the start file.
struct ProjectCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    uint32_t lineStep = 1;  // every how many lines a line is formatted alone
};

void PrintTo(const ProjectCase& project, std::ostream* out) { *out << project.name; }

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<ProjectCase> sessionProjects() {
    std::vector<ProjectCase> projects;
    for (const auto& folder : fs::directory_iterator(fs::path(KESTRO_TEST_DATA_DIR) / "lsp" / "projects")) {
        if (!folder.is_directory()) continue;
        ProjectCase project{"session_" + folder.path().filename().string(), {}};
        for (const auto& file : fs::directory_iterator(folder.path())) {
            project.files.emplace_back(file.path().filename().string(), readText(file.path()));
        }
        std::sort(project.files.begin(), project.files.end());
        projects.push_back(std::move(project));
    }
    std::sort(projects.begin(), projects.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return projects;
}

// Each quick fix's source and fixed text, beside the library file its analysis reads.
std::vector<ProjectCase> quickFixProjects() {
    std::vector<ProjectCase> projects;
    for (const quick_fix_rows::FixRow& row : quick_fix_rows::kRows) {
        projects.push_back({std::string("quick_fix_") + row.name, {{"lib.k", "int32 width = 640\n"}, {"main.k", row.source}}});
        if (!row.fixed.empty()) {
            projects.push_back(
                {std::string("quick_fix_") + row.name + "_fixed", {{"lib.k", "int32 width = 640\n"}, {"main.k", row.fixed}}});
        }
    }
    return projects;
}

// The benchmarks' project, its start file as "main.k".
ProjectCase generated(const std::string& name, size_t files, size_t classes) {
    ProjectCase project{name, {}, 7};
    for (const auto& [path, text] : bench::generateProject(files, classes).files) {
        project.files.emplace_back(path == "gen/main.k" ? "main.k" : path, text);
    }
    return project;
}

// The same with every line's indentation and every blank beside "=" taken away.
ProjectCase spoiled(ProjectCase project) {
    project.name += "_spoiled";
    for (auto& entry : project.files) {
        std::string text;
        bool lineStart = true;
        const std::string& from = entry.second;
        for (size_t i = 0; i < from.size(); ++i) {
            const char c = from[i];
            if (lineStart && (c == ' ' || c == '\t')) continue;
            lineStart = c == '\n';
            if (c == ' ' && ((i + 1 < from.size() && from[i + 1] == '=') || (i > 0 && from[i - 1] == '='))) continue;
            text += c;
        }
        entry.second = std::move(text);
    }
    return project;
}

// Files whose classes pick ranges of numbers, subtract negative numbers and divide before
// comments, spaced in every way, and a start file that includes them all and calls them.
ProjectCase rangesProject(size_t fileCount) {
    const char* const blanks[] = {" ", "  ", "", "\t"};
    ProjectCase project{"generated_ranges", {}};
    std::string main;
    for (size_t file = 0; file < fileCount; ++file) {
        const std::string n = std::to_string(file);
        const std::string b = blanks[file % 4];
        const std::string name = "file" + n + ".k";
        project.files.emplace_back(
            name, "define stobj Range" + n + "\n" +
                      "    int32 counter = " + n + "\n" +
                      "    method pick" + n + "(int32 v) returns int32\n" +
                      "        int32 total = 5 -" + b + " -1\n" +
                      "        switch v\n" +
                      "        case 1" + b + ".." + b + "23\n" +
                      "            total = total + 1\n" +
                      "        case 30 " + b + ".. 40, 50 .." + b + "60\n" +
                      "            total = total / /* half */ 2\n" +
                      "        case counter .. 99" + b + "\n" +
                      "            total = total - - counter\n" +
                      "        end\n" +
                      "        return total\n" +
                      "    end\n" +
                      "end\n");
        main += "#include \"" + name + "\"\nRange" + n + " r" + n + "\nint32 k" + n + " = r" + n + ".pick" + n + "(3)\n";
    }
    project.files.emplace_back("main.k", main);
    return project;
}

std::vector<ProjectCase> allProjects() {
    std::vector<ProjectCase> projects = sessionProjects();
    const std::vector<ProjectCase> fixes = quickFixProjects();
    projects.insert(projects.end(), fixes.begin(), fixes.end());
    projects.push_back(generated("generated_bench", 2, 2));
    projects.push_back(spoiled(generated("generated_bench", 2, 2)));
    projects.push_back(rangesProject(8));
    return projects;
}

constexpr const char* kOptions[] = {R"({"tabSize":2,"insertSpaces":true})", R"({"tabSize":4,"insertSpaces":false})"};

// The settings file of both passes keeps the files above the temporary folder out; the second
// also leaves parentheses and operator spellings alone, so that every token must stay as it is.
struct SettingsPass {
    const char* file;
    bool withParentheses;
};
constexpr SettingsPass kPasses[] = {
    {R"({"behaviour": "override"})", false},
    {R"({"behaviour": "override", "parentheses_around_expressions_after_keywords": "ignore", "emoji_operators": "ignore"})",
     true},
};

class FormattedProjects : public testing_support::DocumentRequests,
                          public testing::WithParamInterface<ProjectCase> {
protected:
    // Every file open with its text, and the project analysed.
    void analyseAs(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) {
            const std::string path = folder.file(name);
            Access::openText(server, path, text);
        }
        setStartFile(folder.file("main.k"));
        server.project().reparseProjectNow();
        take();
    }

    std::vector<LSP::TextEdit> formatting(const std::string& path, const char* options, const LSP::Range* range) {
        std::string params = R"({"textDocument":{"uri":")" + compiler::ServerProject::pathToUri(path) + R"("},"options":)" + options;
        if (range) {
            params += R"(,"range":{"start":{"line":)" + std::to_string(range->start.line) +
                      R"(,"character":0},"end":{"line":)" + std::to_string(range->end.line) + R"(,"character":0}})";
        }
        request(++lastId, range ? "textDocument/rangeFormatting" : "textDocument/formatting", params + "}");
        const core::Var answer = answerOf(lastId, "TextEdit");
        std::vector<LSP::TextEdit> edits;
        const core::Var result = member(answer, "result");
        EXPECT_TRUE(result.isList()) << text(answer);
        if (result.isList()) support::JSON::fromJSON(edits, result);
        return edits;
    }

    // What the analysis reports, by file, level, code and message (formatting moves the places).
    std::multiset<std::string> reportKeys() {
        std::multiset<std::string> keys;
        for (const auto& report : reports()) {
            keys.insert(fs::path(report.path).filename().string() + " " + std::to_string(report.level) + " " +
                        report.code + " " + report.message);
        }
        return keys;
    }

    int lastId = 0;
};

TEST_P(FormattedProjects, KeepTheirTokensAndReportsAndFormatToThemselves) {
    const ProjectCase& project = GetParam();
    for (const auto& [name, text] : project.files) write(name, text);
    std::string golden;
    for (const SettingsPass& pass : kPasses) {
        write(".kestro_format.json", pass.file);
        for (const char* options : kOptions) {
            SCOPED_TRACE(std::string(pass.file) + " " + options);
            analyseAs(project.files);
            const std::multiset<std::string> reports = reportKeys();
            std::vector<std::pair<std::string, std::string>> formatted;
            for (const auto& [name, source] : project.files) {
                SCOPED_TRACE(name);
                const std::string path = folder.file(name);
                const std::vector<std::string> kept = testing_support::keptLexemes(source, pass.withParentheses);
                const std::vector<LSP::TextEdit> whole = formatting(path, options, nullptr);
                EXPECT_THAT(testing_support::formattingAnswerProblems(source, whole), testing::IsEmpty());
                const testing_support::AppliedLspEdits applied = testing_support::applyLspEdits(source, whole);
                const std::string result = applied.text.value_or(source);
                EXPECT_EQ(testing_support::keptLexemes(result, pass.withParentheses), kept) << result;
                const auto lines = static_cast<uint32_t>(std::count(source.begin(), source.end(), '\n')) + 1;
                for (uint32_t line = 0; line < lines; line += project.lineStep) {
                    const LSP::Range range{{line, 0}, {line + 1, 0}};
                    const std::vector<LSP::TextEdit> partial = formatting(path, options, &range);
                    EXPECT_THAT(testing_support::formattingAnswerProblems(source, partial), testing::IsEmpty())
                        << "line " << line;
                    const auto once = testing_support::applyLspEdits(source, partial);
                    EXPECT_EQ(testing_support::keptLexemes(once.text.value_or(source), pass.withParentheses), kept)
                        << "line " << line;
                }
                formatted.emplace_back(name, result);
                if (&pass == &kPasses[0]) {
                    golden += "--- " + name + " " + options + "\n" + result + "⟂\n";
                }
            }
            // The formatted project reports what the project reported, and formats to itself.
            analyseAs(formatted);
            EXPECT_EQ(reportKeys(), reports);
            for (const auto& [name, result] : formatted) {
                EXPECT_THAT(formatting(folder.file(name), options, nullptr), testing::IsEmpty()) << name;
            }
        }
    }
    testing_support::expectGoldenSection("lsp/formatted_projects.golden", project.name, golden);
}

INSTANTIATE_TEST_SUITE_P(Projects, FormattedProjects, testing::ValuesIn(allProjects()),
                         [](const testing::TestParamInfo<ProjectCase>& info) { return info.param.name; });

}  // namespace
