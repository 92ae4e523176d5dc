// The benchmarks' generated project (a tree of script classes below stobj, with bodies that use
// the engine's members and global objects, and handlers of global events) is a correct project:
// built and resolved against the real library, it draws no report at all, even with every
// optional diagnostic on, so the figures of the whole-project benchmarks include every body.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/generated_project.h"  // the benchmarks' generator
#include "common/param_name.h"
#include "common/temp_dir.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/type.h"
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
    compiler::IncludeTable includes;
    ASSERT_TRUE(bench::parseProject(project, files, includes));
    support::ThreadPoolManager pool;
    const std::string rootFolder = "gen";
    const std::string startFile = "gen/main.k";
    {
        compiler::ObjectModel model(files, includes, rootFolder, startFile);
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

// A generated project parsed as the server's parse tasks parse it and its model built in the
// process's library, which is reset first. The model keeps references to the files, the includes,
// the folder and the start file.
struct BuiltProject {
    BuiltProject(size_t fileCount, size_t classesPerFile) : project(bench::generateProject(fileCount, classesPerFile)) {
        type_library::TypeLibraryImpl::processLibrary().reset();
        parsed = bench::parseProject(project, files, includes);
        if (parsed) model.build();
    }
    const bench::GeneratedProject project;
    compiler::ObjectModel::FileMap files;
    compiler::IncludeTable includes;
    const std::string rootFolder = "gen";
    const std::string startFile = "gen/main.k";
    compiler::ObjectModel model{files, includes, rootFolder, startFile};
    bool parsed = false;
};

// The reset hands the project's resolved bodies to its caller when asked: every method lets go of
// its body, each body arrives once, and it stays alive, with the tokens it holds, until the caller
// drops it.
// A reset with somewhere to put them hands over the project's method bodies and the maps that
// listed its classes, for the caller to free on other threads: the library lists none of the
// project any more, the classes live on in the maps, and once the caller lets go of what it was
// handed, nothing of the project is left.
TEST(GeneratedProjectReset, HandsTheBodiesAndTheMapsToTheCaller) {
    testing_support::DiagnosticCapture capture;
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    support::ThreadPoolManager pool;
    std::vector<std::weak_ptr<void>> resolved;
    std::vector<std::weak_ptr<void>> classes;
    std::vector<object_model::MethodPtr> methods;
    {
        BuiltProject built(3, 5);
        ASSERT_TRUE(built.parsed);
        ASSERT_TRUE(compiler::code_model::resolveProgramBodies(&built.model).success);
        for (const auto& [file, method] : library.fileMethods()) methods.push_back(method);
        for (const auto& [file, fileClass] : library.fileClasses()) {
            classes.push_back(fileClass);
            for (const auto& [name, method] : fileClass->methodsByName) methods.push_back(method);
        }
        for (const object_model::MethodPtr& method : methods) {
            if (method && method->body) resolved.push_back(method->body);
        }
    }
    ASSERT_GT(resolved.size(), 15u);
    ASSERT_GE(classes.size(), 15u);
    type_library::TypeLibraryImpl::ProjectRemains remains;
    library.reset(&remains);
    for (const object_model::MethodPtr& method : methods) {
        if (method) {
            EXPECT_FALSE(method->body) << method->name;
        }
    }
    EXPECT_TRUE(library.fileClasses().empty());
    EXPECT_EQ(remains.bodies.size(), resolved.size());
    for (const std::weak_ptr<void>& body : resolved) EXPECT_FALSE(body.expired());
    const auto alive = [](const std::vector<std::weak_ptr<void>>& items) {
        size_t count = 0;
        for (const std::weak_ptr<void>& item : items) count += item.expired() ? 0 : 1;
        return count;
    };
    remains.bodies.clear();
    methods.clear();
    EXPECT_EQ(alive(resolved), 0u);
    EXPECT_EQ(alive(classes), classes.size()) << "the maps handed over hold the classes";
    remains.maps.reset();
    EXPECT_EQ(alive(classes), 0u);
}

// The side-by-side benchmark with gopls (bench/gopls_side_by_side.py) carries a port of the
// generator in Python: it writes the same files with the same texts, classes deriving across files
// included.
TEST(GeneratedProjectPort, WritesTheSameFilesAsTheGenerator) {
    const bench::GeneratedProject project = bench::generateProject(4, 7);
    const testing_support::TempDir folder("generated_port");
    const std::string command = std::string("'") + KESTRO_PYTHON + "' '" + KESTRO_GOPLS_BENCH_SCRIPT +
                                "' --write-kestro-project '" + folder.path() + "' 4 7";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> expected, written;
    for (const auto& [path, text] : project.files) {
        expected.insert(path);
        EXPECT_EQ(testing_support::readFile(folder.file(path)), text) << path;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (entry.is_regular_file()) written.insert(std::filesystem::relative(entry.path(), folder.path()).string());
    }
    EXPECT_EQ(written, expected);
}

// The small project, and one of ten thousand lines.
const ProjectSize kSizes[] = {
    {"Small", 3, 5, 500},
    {"TenThousandLines", 10, 18, 10000},
};

INSTANTIATE_TEST_SUITE_P(Library, GeneratedProject, testing::ValuesIn(kSizes), testing_support::NameBy(&ProjectSize::name));


// A reset's remains given back: the project's entries and what its build wrote on the engine's
// items return, without the type names that the bodies' resolution registered after the build.
TEST(GeneratedProjectReset, RestoreGivesTheBuildsEntriesBack) {
    testing_support::DiagnosticCapture capture;
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    const BuiltProject built(2, 3);
    ASSERT_TRUE(built.parsed);
    const size_t types = library.types().size();
    const auto classType = library.findType("Class4");
    ASSERT_TRUE(classType);
    const uint64_t id = classType->id;
    // As the resolution of a body registers a container it meets.
    library.addTypeName("array[Class4]", classType);
    ASSERT_EQ(library.types().size(), types + 1);

    type_library::TypeLibraryImpl::ProjectRemains remains;
    library.reset(&remains);
    EXPECT_FALSE(library.findType("Class4"));
    ASSERT_TRUE(library.restore(remains));
    EXPECT_EQ(library.findType("Class4"), classType);
    EXPECT_EQ(classType->id, id);
    EXPECT_EQ(library.types().size(), types);
    EXPECT_FALSE(library.findType("array[Class4]"));
    // Nor does the nearest-name search find it.
    for (const auto& [name, type] : library.nearestTypeNames("array[Class4", 2, nullptr)) EXPECT_NE(name, "array[Class4]");
    EXPECT_FALSE(library.restore(remains)) << "the maps were given back once";
    library.reset();
}
}  // namespace
