// The object-model build of a whole project, which every reparse runs after parsing: a large
// project made by a fixed generator (so every run measures the same input) is parsed, then built
// against the engine's type library; the figure is the build alone, per line of source.
//
// The engine's classes are declared once per process, and other benchmarks time that first
// declaration in child processes of their own; so each iteration here runs in a child too, which
// leaves this process without a library.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "../common/child_process.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "compiler/type_library/type_library.h"

namespace {

// A project of `fileCount` files with `classesPerFile` classes each: every class derives from an
// earlier one (or from an engine class), has properties, constants, methods with bodies and an
// instance member, and every file has top-level statements and a global method. The start file
// includes every other file.
struct GeneratedProject {
    std::vector<std::pair<std::string, std::string>> files;  // path, text
    size_t lines = 0;
};

GeneratedProject generateProject(size_t fileCount, size_t classesPerFile) {
    GeneratedProject project;
    std::string start;
    size_t classNumber = 0;
    for (size_t file = 0; file < fileCount; ++file) {
        const std::string path = "gen/file" + std::to_string(file) + ".k";
        std::string text;
        for (size_t i = 0; i < classesPerFile; ++i, ++classNumber) {
            const std::string name = "Class" + std::to_string(classNumber);
            // A tree: every class below one of the previous ones, the first below the engine.
            const std::string base = classNumber == 0 ? "baseobj" : "Class" + std::to_string((classNumber - 1) / 3);
            text += "define " + base + " " + name + "\n";
            text += "    constant int32 LIMIT" + std::to_string(classNumber) + " = " + std::to_string(classNumber) +
                    " * 2\n";
            text += "    property int32 size" + std::to_string(classNumber) + " = 1\n";
            text += "    property string label" + std::to_string(classNumber) + " = \"x\"\n";
            text += "    int32 counter = 0\n";
            text += "    instance baseobj part\n";
            text += "        property int32 weight = 2\n";
            text += "    end\n";
            for (size_t m = 0; m < 4; ++m) {
                const std::string method = "step" + std::to_string(m) + "_" + std::to_string(classNumber);
                text += "    method " + method + "(int32 amount, string note) returns int32\n";
                text += "        int32 total = amount + " + std::to_string(m) + "\n";
                text += "        if total > 10\n";
                text += "            total = total - 1\n";
                text += "        end\n";
                text += "        loop 3\n";
                text += "            total = total + 1\n";
                text += "        end\n";
                text += "        return total\n";
                text += "    end\n";
            }
            text += "end\n";
        }
        text += "method helper" + std::to_string(file) + "(int32 value) returns int32\n";
        text += "    return value * 2\n";
        text += "end\n";
        text += "int32 result" + std::to_string(file) + " = helper" + std::to_string(file) + "(3)\n";
        start += "#include \"" + path + "\"\n";
        project.files.emplace_back(path, std::move(text));
    }
    start += "int32 done = 1\n";
    project.files.emplace_back("gen/main.k", std::move(start));
    for (const auto& entry : project.files) {
        for (char c : entry.second) project.lines += c == '\n';
    }
    return project;
}

// Reports that nobody reads: a real project's diagnostics go to the server.
class DroppingCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override {}
};

// In the child: parses the project, builds it and returns the build's seconds, or a negative
// figure when a file did not parse or the build failed.
double buildOnce(const GeneratedProject& project) {
    DroppingCollector collector;
    compiler::setDiagnosticCollector(&collector);
    type_library::TypeLibraryImpl::processLibrary();
    compiler::ObjectModel::FileMap files;
    for (const auto& [path, text] : project.files) {
        const compiler::TokenPtr root = compiler::parseFile(path, text);
        if (!root) return -1;
        // The server's parse task names the included file in the directive's value.
        for (const compiler::TokenPtr& child : root->children) {
            if (child->isKeyword(compiler::KeywordId::HashInclude) && !child->children.empty()) {
                child->value = core::Var(child->children.back()->valueText());
            }
        }
        files.emplace(path, root);
    }
    const std::string root = "gen";
    const std::string startFile = "gen/main.k";
    const auto start = std::chrono::steady_clock::now();
    try {
        compiler::ObjectModel model(files, root, startFile);
        model.build();
    } catch (...) {
        return -2;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ObjectModelBuild(benchmark::State& state) {
    const GeneratedProject project = generateProject(static_cast<size_t>(state.range(0)), 20);
    double total = 0;
    for (auto _ : state) {
        std::array<double, 1> seconds{};
        if (!bench::measureInChild([&project] { return std::array<double, 1>{buildOnce(project)}; }, seconds) ||
            seconds[0] < 0) {
            state.SkipWithError("the generated project did not build");
            return;
        }
        state.SetIterationTime(seconds[0]);
        total += seconds[0];
    }
    state.counters["lines"] = benchmark::Counter(static_cast<double>(project.lines));
    // The iterations ran in children: the figure comes from their own clocks, not this process's.
    state.counters["us/line"] = benchmark::Counter(total * 1e6 / static_cast<double>(state.iterations()) /
                                                   static_cast<double>(project.lines));
}
BENCHMARK(BM_ObjectModelBuild)->Arg(40)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
