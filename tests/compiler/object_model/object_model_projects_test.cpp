// Fixture projects of a few files each, one folder per project under
// tests/data/object_model/projects/: each is built and what the build made (its reports with
// their related entries, the classes with their generated members and type ids, the instances,
// `___main` and the constants) is compared with its section of the golden file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/diagnostic_levels.h"
#include "common/golden.h"
#include "kestro_program_options.h"
#include "project_fixture.h"
#include "support/threadpool_manager.h"

namespace {

using om_testing::projects::Project;

const std::string kProjects = std::string(KESTRO_TEST_DATA_DIR) + "/object_model/projects";

std::vector<std::string> projectNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kProjects)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The project's files, quoted, so that a section shows its input.
std::string sources(const std::string& folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::string text;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        text += "--- " + path.filename().string() + "\n" + testing_support::quotedSource(content.str());
    }
    return text;
}

TEST(ObjectModelProjects, EveryProjectBuildsAsRecorded) {
    // Every optional check on, as the server's defaults have most of them: warnings, and errors
    // for attributes that a method may not carry.
    const testing_support::DiagnosticLevels diagnostics(
        4, {{ProgramOptions::NotAllowedAttributeOverride, 5}, {ProgramOptions::NotAllowedAttributeAbstract, 5}});
    const std::vector<std::string> names = projectNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string folder = kProjects + "/" + name;
        Project project;
        project.load(folder);
        project.build();
        testing_support::expectGoldenSection("object_model/projects.golden", name,
                                             sources(folder) + project.summary());
    }
}

// With a pool the build runs some steps class by class and body by body in parallel parts; what
// it makes, and what it reports in which order, is what the build on one thread makes.
TEST(ObjectModelProjects, EveryProjectBuildsAlikeWithAPool) {
    const testing_support::DiagnosticLevels diagnostics(
        4, {{ProgramOptions::NotAllowedAttributeOverride, 5}, {ProgramOptions::NotAllowedAttributeAbstract, 5}});
    ASSERT_EQ(support::ThreadPoolManager::instance(), nullptr);
    for (const std::string& name : projectNames()) {
        SCOPED_TRACE(name);
        const std::string folder = kProjects + "/" + name;
        std::string alone;
        {
            Project project;
            project.load(folder);
            project.build();
            alone = project.summary();
        }
        support::ThreadPoolManager pool;
        Project project;
        project.load(folder);
        project.build();
        EXPECT_EQ(project.summary(), alone);
    }
}

// Classes whose tentative resolution is given up part way (a report after some members and
// arguments are resolved) or for a specialised type that an earlier class registers in the
// serial order; a suggestion names such a type, so it shows whether the earlier ones came first.
TEST(ObjectModelProjects, ResolutionsGivenUpOnThePoolAreDoneAgainInOrder) {
    const testing_support::DiagnosticLevels diagnostics(4, {});
    const std::string source =
        "define baseobj First\n"
        "    method keep(int32 a, string b) returns int32\n"
        "        return a\n"
        "    end\n"
        "    method broken(int32 a, Nowhere b, list[int32] c)\n"
        "    end\n"
        "    property int32 size = 1\n"
        "end\n"
        "define baseobj Second\n"
        "    method uses(list[int32] items, list[string] names)\n"
        "    end\n"
        "end\n"
        "define baseobj Third\n"
        "    method again(list[int32] items) returns list[int32]\n"
        "        return items\n"
        "    end\n"
        "end\n"
        "define baseobj Fourth\n"
        "    method suggest(list[int3] items)\n"
        "    end\n"
        "end\n"
        "define baseobj Fifth\n"
        "    method settled(int32 a, string b) returns string\n"
        "        return b\n"
        "    end\n"
        "    property int32 count = 2\n"
        "end\n"
        "instance First made\n"
        "    method extra(list[string] names)\n"
        "    end\n"
        "end\n";
    const auto build = [&source](bool withPool, std::vector<std::string>& reports) {
        std::optional<support::ThreadPoolManager> pool;
        if (withPool) pool.emplace();
        Project project;
        project.add("main.k", source);
        project.build();
        reports = project.reports();
        return project.summary();
    };
    std::vector<std::string> aloneReports;
    std::vector<std::string> pooledReports;
    const std::string alone = build(false, aloneReports);
    EXPECT_EQ(build(true, pooledReports), alone);
    EXPECT_EQ(pooledReports, aloneReports);
    ASSERT_EQ(aloneReports.size(), 3u) << alone;
    EXPECT_NE(aloneReports[0].find("Cannot resolve type `Nowhere`"), std::string::npos) << aloneReports[0];
    EXPECT_NE(aloneReports[2].find("`list[int32]`"), std::string::npos) << aloneReports[2];
}

}  // namespace
