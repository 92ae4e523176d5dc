// The object-model build of a whole project, which every reparse runs after parsing: a large
// project made by a fixed generator (so every run measures the same input) is parsed, then built
// against the engine's type library; the figure is the build alone, per line of source. The build
// runs with a thread pool, as in the server, which runs some of its steps in parallel parts.
//
// The engine's classes are declared once per process, and other benchmarks time that first
// declaration in child processes of their own; so each iteration here runs in a child too, which
// leaves this process without a library.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <fstream>
#include <string>

#include "../common/child_process.h"
#include "../common/generated_project.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/object_model.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace {

// Reports that nobody reads: a real project's diagnostics go to the server. The count of their
// related entries stands for the size of what the server would send.
class DroppingCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic& diagnostic) override {
        ++reports;
        related += diagnostic.related.size();
    }
    size_t reports = 0;
    size_t related = 0;
};

// In the child: parses the project, builds it and returns the build's seconds, or a negative
// figure when a file did not parse or the build failed.
double buildOnce(const bench::GeneratedProject& project) {
    DroppingCollector collector;
    compiler::setDiagnosticCollector(&collector);
    type_library::TypeLibraryImpl::processLibrary();
    compiler::ObjectModel::FileMap files;
    compiler::IncludeTable includes;
    if (!bench::parseProject(project, files, includes)) return -1;
    const std::string root = "gen";
    const std::string startFile = "gen/main.k";
    support::ThreadPoolManager pool;
    const auto start = std::chrono::steady_clock::now();
    try {
        compiler::ObjectModel model(files, includes, root, startFile);
        model.build();
    } catch (...) {
        return -2;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ObjectModelBuild(benchmark::State& state) {
    const bench::GeneratedProject project =
        bench::generateProject(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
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

// One file of `count` classes in a hierarchy of the given shape.
enum class Hierarchy { UnresolvedBases, OneMissingBase, Chain, Cycle };

bench::GeneratedProject hierarchyProject(Hierarchy shape, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        std::string base;
        switch (shape) {
        case Hierarchy::UnresolvedBases: base = "Missing" + std::to_string(i); break;
        case Hierarchy::OneMissingBase: base = "Missing"; break;
        case Hierarchy::Chain: base = i == 0 ? "stobj" : "Class" + std::to_string(i - 1); break;
        case Hierarchy::Cycle: base = "Class" + std::to_string((i + 1) % count); break;
        }
        const std::string number = std::to_string(i);
        text += "define " + base + " Class" + number + "\n    property int32 size" + number + " = 1\n" +
                "    method step" + number + "()\n    end\nend\n";
    }
    text += "int32 done = 1\n";
    bench::GeneratedProject project;
    for (char c : text) project.lines += c == '\n';
    project.files.emplace_back("gen/main.k", std::move(text));
    return project;
}

// The peak of the resident set since `resetPeak`, in MiB.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peakMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// In the child: the build's seconds, the growth of the peak resident set over it, the reports and
// their related entries; a negative time when a file did not parse.
std::array<double, 4> buildHierarchyOnce(const bench::GeneratedProject& project) {
    DroppingCollector collector;
    compiler::setDiagnosticCollector(&collector);
    type_library::TypeLibraryImpl::processLibrary();
    compiler::ObjectModel::FileMap files;
    compiler::IncludeTable includes;
    if (!bench::parseProject(project, files, includes)) return {-1, 0, 0, 0};
    support::ThreadPoolManager pool;
    const std::string root = "gen";
    const std::string startFile = "gen/main.k";
    resetPeak();
    const double before = peakMiB();
    const auto start = std::chrono::steady_clock::now();
    try {
        compiler::ObjectModel model(files, includes, root, startFile);
        model.build();
    } catch (...) {
        // A project with errors may end the build early; what it took until then is the figure.
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, peakMiB() - before, static_cast<double>(collector.reports),
            static_cast<double>(collector.related)};
}

// The build of one file of classes by the shape of their hierarchy: each with its own unresolved
// base, all on one missing base, a chain of that depth below the engine's scene object, a cycle.
void BM_ObjectModelHierarchy(benchmark::State& state, Hierarchy shape) {
    const bench::GeneratedProject project = hierarchyProject(shape, static_cast<size_t>(state.range(0)));
    std::array<double, 4> figures{};
    for (auto _ : state) {
        if (!bench::measureInChild([&project] { return buildHierarchyOnce(project); }, figures) || figures[0] < 0) {
            state.SkipWithError("the generated project could not be built");
            return;
        }
        state.SetIterationTime(figures[0]);
    }
    state.counters["peakMiB"] = benchmark::Counter(figures[1]);
    state.counters["reports"] = benchmark::Counter(figures[2]);
    state.counters["related"] = benchmark::Counter(figures[3]);
}

// Each case once: the slowest take minutes before their build is linear.
void onceEach(benchmark::internal::Benchmark* run) {
    run->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK_CAPTURE(BM_ObjectModelHierarchy, unresolved_bases, Hierarchy::UnresolvedBases)->Arg(5000)->Apply(onceEach);
BENCHMARK_CAPTURE(BM_ObjectModelHierarchy, one_missing_base, Hierarchy::OneMissingBase)->Arg(10000)->Apply(onceEach);
BENCHMARK_CAPTURE(BM_ObjectModelHierarchy, chain, Hierarchy::Chain)->Arg(2000)->Arg(5000)->Arg(20000)->Apply(onceEach);
BENCHMARK_CAPTURE(BM_ObjectModelHierarchy, cycle, Hierarchy::Cycle)->Arg(1000)->Apply(onceEach);

// Files of 20 classes; and many small files, each a global method and a statement, all included by the
// start file (whose includes the build takes out of the file one by one).
BENCHMARK(BM_ObjectModelBuild)->Args({40, 20})->Args({200, 15})->Args({20000, 0})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
