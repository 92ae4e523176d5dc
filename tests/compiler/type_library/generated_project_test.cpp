// The benchmarks' generated project (a tree of script classes below stobj, with bodies that use
// the engine's members and global objects, and handlers of global events) is a correct project:
// built and resolved against the real library, it draws no report at all, even with every
// optional diagnostic on, so the figures of the whole-project benchmarks include every body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/generated_project.h"  // the benchmarks' generator
#include "common/param_name.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/object_model/object_model.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace {

struct ProjectSize {
    const char* name;
    size_t files;
    size_t classesPerFile;
    size_t atLeastLines;
};

class GeneratedProject : public testing::TestWithParam<ProjectSize> {};

TEST_P(GeneratedProject, BuildsAndResolvesWithoutAReport) {
    const ProjectSize& size = GetParam();
    const bench::GeneratedProject project = bench::generateProject(size.files, size.classesPerFile);
    EXPECT_GE(project.lines, size.atLeastLines);
    // Every optional diagnostic as a warning: a handler without `override`, a member the caller may
    // not use or a hidden variable would show here.
    testing_support::DiagnosticLevels levels(4, {});
    testing_support::DiagnosticCapture capture;
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    library.reset();
    compiler::ObjectModel::FileMap files;
    ASSERT_TRUE(bench::parseProject(project, files));
    support::ThreadPoolManager pool;
    const std::string rootFolder = "gen";
    const std::string startFile = "gen/main.k";
    {
        compiler::ObjectModel model(files, rootFolder, startFile);
        model.build();
        const compiler::code_model::ProgramBodies bodies = compiler::code_model::resolveProgramBodies(&model);
        EXPECT_TRUE(bodies.success);
        const std::string last = "Class" + std::to_string(size.files * size.classesPerFile - 1);
        EXPECT_TRUE(library.findType(last)) << "the last class was declared";
        // The start file's handlers are the handlers of the global events.
        for (const char* handler : {"on_init()", "on_tick()", "on_key_down(int32, int32)"}) {
            EXPECT_TRUE(library.findGlobalMethod(handler)) << handler;
            EXPECT_TRUE(library.findGlobalEvent(handler)) << handler;
        }
    }
    std::vector<std::string> reports;
    for (const compiler::Diagnostic& report : capture.diagnostics()) {
        reports.push_back(std::string(report.location.file.c_str()) + ":" + std::to_string(report.location.line) + " " +
                          report.message.toStdString());
    }
    EXPECT_EQ(reports, std::vector<std::string>());
    library.reset();
}

// The small project, and one of ten thousand lines.
const ProjectSize kSizes[] = {
    {"Small", 3, 5, 500},
    {"TenThousandLines", 10, 18, 10000},
};

INSTANTIATE_TEST_SUITE_P(Library, GeneratedProject, testing::ValuesIn(kSizes), testing_support::NameBy(&ProjectSize::name));

}  // namespace
