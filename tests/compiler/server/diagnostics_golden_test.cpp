// Every diagnostic of whole projects, kept as golden text: the projects of the end-to-end sessions
// (tests/data/lsp/projects/, one folder each, "main.k" the start file) and the benchmarks'
// generated project, before and after the benchmark's edit. Each project is analysed as the editor
// leaves it: every file open, so that every body is resolved, then one reparse. The text lists
// every file with its count, then every report of it (level, code, place, message, related
// entries), sorted, so that a change in how the analysis holds its memory or schedules its work
// shows here as a diff of what the user would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../../../bench/common/generated_project.h"  // the benchmarks' generator
#include "common/diagnostic_levels.h"
#include "common/golden.h"
#include "compiler/server/project_on_disk.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kGoldenFile = "lsp/project_diagnostics.golden";

// Every stored report of `server`, by file below `folder` (or by file name alone for a place
// outside it, the library text): each file of `names` with its count, then its reports sorted.
std::string diagnosticsText(compiler::Server& server, const std::string& folder,
                            const std::vector<std::string>& names) {
    const std::string prefix = folder + "/";
    const auto shown = [&](const std::string& path) {
        return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : fs::path(path).filename().string();
    };
    // A place in the library text without its line, which moves whenever a declaration is added.
    const auto place = [&](const core::SourceInfo& where) {
        const std::string path(where.file.c_str());
        if (path.rfind(prefix, 0) != 0) return shown(path);
        return shown(path) + " " + std::to_string(where.line) + ":" + std::to_string(where.column);
    };
    std::map<std::string, std::vector<std::string>> byFile;
    for (const std::string& name : names) byFile[name];
    server.project().reports().forEachReport({}, [&](const std::string& path, const compiler::Report& report) {
        std::ostringstream line;
        line << "  " << report.level << " [" << report.code.toStdString() << "] " << report.location.line << ":"
             << report.location.column << " " << report.message.toStdString();
        for (const auto& entry : report.related) {
            line << "\n    related " << place(entry.first) << " " << entry.second.toStdString();
        }
        byFile[shown(path)].push_back(line.str());
    });
    std::string all;
    for (auto& [file, lines] : byFile) {
        std::sort(lines.begin(), lines.end());
        all += file + ": " + std::to_string(lines.size()) + "\n";
        for (const std::string& line : lines) all += line + "\n";
    }
    return all;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A project as files (path below the folder, text) with "main.k" as its start file.
using Files = std::vector<std::pair<std::string, std::string>>;

class ProjectDiagnostics : public testing_support::ProjectOnDisk {
protected:
    // Writes the files, opens every one of them as the editor would and reparses, once with the
    // default levels of the optional diagnostics and once with every one of them a warning; the
    // text of both.
    std::string analyse(const Files& files) {
        for (const auto& [name, text] : files) {
            const std::string path = write(name, text);
            Access::openText(server, path, text);
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        setStartFile(folder.file("main.k"));
        return reparse();
    }
    std::string reparse() {
        server.project().reparseProjectNow();
        std::string all = "default levels:\n" + diagnosticsText(server, folder.path(), names);
        testing_support::DiagnosticLevels everyOptional(4, {});
        server.project().reparseProjectNow();
        return all + "every optional diagnostic a warning:\n" + diagnosticsText(server, folder.path(), names);
    }

    std::vector<std::string> names;
};

// The fixture folders, each a project of the end-to-end sessions.
std::vector<std::string> sessionProjects() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(KESTRO_TEST_DATA_DIR) / "lsp" / "projects")) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SessionProjectDiagnostics : public ProjectDiagnostics, public testing::WithParamInterface<std::string> {};

TEST_P(SessionProjectDiagnostics, AreUnchanged) {
    Files files;
    for (const auto& entry : fs::directory_iterator(fs::path(KESTRO_TEST_DATA_DIR) / "lsp" / "projects" / GetParam())) {
        files.emplace_back(entry.path().filename().string(), readText(entry.path()));
    }
    ASSERT_FALSE(files.empty());
    testing_support::expectGoldenSection(kGoldenFile, "SessionProjects/" + GetParam(), analyse(files));
}

INSTANTIATE_TEST_SUITE_P(Projects, SessionProjectDiagnostics, testing::ValuesIn(sessionProjects()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The benchmarks' project at about 10k lines, as analysed at first and after the benchmark's edit
// (a new line at the top of the first included file).
TEST_F(ProjectDiagnostics, GeneratedProjectBeforeAndAfterTheEdit) {
    const bench::GeneratedProject project = bench::generateProject(20, 10);
    Files files;
    for (const auto& [path, text] : project.files) files.emplace_back(path == "gen/main.k" ? "main.k" : path, text);
    const std::string first = analyse(files);
    EXPECT_EQ(names.size(), 21u);
    testing_support::expectGoldenSection(kGoldenFile, "GeneratedProject/first", first);

    const std::string edited = folder.file("gen/file0.k");
    Access::storeText(server, edited, "int32 extra = 1\n" + server.project().documents().fileText(edited));
    testing_support::expectGoldenSection(kGoldenFile, "GeneratedProject/edited", reparse());
}

}  // namespace
