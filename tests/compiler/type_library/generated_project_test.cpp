// The benchmarks' generated project (a tree of script classes below stobj, with bodies that use
// the engine's members) is a correct project: built and resolved against the real library, it
// draws no report at all, so the figures of the whole-project benchmarks include every body.
#include <gtest/gtest.h>

#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/generated_project.h"  // the benchmarks' generator
#include "compiler/code_model/program_bodies.h"
#include "compiler/object_model/object_model.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace {

TEST(GeneratedProject, BuildsAndResolvesWithoutAReport) {
    const bench::GeneratedProject project = bench::generateProject(3, 5);
    testing_support::DiagnosticLevels levels({});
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
        compiler::code_model::resolveProgramBodies(&model);
        EXPECT_TRUE(library.findType("Class14")) << "the last class was declared";
    }
    std::vector<std::string> reports;
    for (const compiler::Diagnostic& report : capture.diagnostics()) {
        reports.push_back(std::string(report.location.file.c_str()) + ":" + std::to_string(report.location.line) + " " +
                          report.message.toStdString());
    }
    EXPECT_EQ(reports, std::vector<std::string>());
    library.reset();
}

}  // namespace
