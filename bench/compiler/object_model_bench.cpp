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

#include "../common/child_process.h"
#include "../common/generated_project.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/object_model.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace {

// Reports that nobody reads: a real project's diagnostics go to the server.
class DroppingCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override {}
};

// In the child: parses the project, builds it and returns the build's seconds, or a negative
// figure when a file did not parse or the build failed.
double buildOnce(const bench::GeneratedProject& project) {
    DroppingCollector collector;
    compiler::setDiagnosticCollector(&collector);
    type_library::TypeLibraryImpl::processLibrary();
    compiler::ObjectModel::FileMap files;
    if (!bench::parseProject(project, files)) return -1;
    const std::string root = "gen";
    const std::string startFile = "gen/main.k";
    support::ThreadPoolManager pool;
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
// Files of 20 classes; and many small files, each a global method and a statement, all included by the
// start file (whose includes the build takes out of the file one by one).
BENCHMARK(BM_ObjectModelBuild)->Args({40, 20})->Args({20000, 0})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
