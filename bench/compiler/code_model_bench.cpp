// The resolution of every method body of a large project, which every reparse runs after the
// object model is built: the generated project of the object-model benchmark is parsed and built,
// then all its bodies are checked, once with one pool worker and once with as many as the
// hardware has. The figure is the body resolution alone, in lines of source per second.
//
// The engine's classes are declared once per process, so each iteration runs in a child process
// of its own (see the object-model benchmark).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "../common/child_process.h"
#include "../common/generated_project.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/object_model.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace {

// Counts the reports, which the pool's workers hand in at once: a generated project that resolves
// with reports would measure error paths, so the benchmark refuses it.
class CountingCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override { reports.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<uint64_t> reports{0};
};

// In the child: the seconds of the body resolution and the number of reports; a negative figure
// when the project did not parse or build.
std::array<double, 2> resolveOnce(const bench::GeneratedProject& project, uint64_t workers) {
    CountingCollector collector;
    compiler::setDiagnosticCollector(&collector);
    type_library::TypeLibraryImpl::processLibrary();
    compiler::ObjectModel::FileMap files;
    if (!bench::parseProject(project, files)) return {-1, 0};
    support::ThreadPoolManager pool;
    pool.setMaxLimitedTasks(workers);
    // The model keeps references to its root folder and start file.
    const std::string rootFolder = "gen";
    const std::string startFile = "gen/main.k";
    try {
        compiler::ObjectModel model(files, rootFolder, startFile);
        model.build();
        const uint64_t buildReports = collector.reports.load();
        const auto start = std::chrono::steady_clock::now();
        compiler::code_model::resolveProgramBodies(&model);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return {seconds, static_cast<double>(collector.reports.load() - buildReports)};
    } catch (...) {
        return {-2, 0};
    }
}

void BM_ResolveAllBodies(benchmark::State& state) {
    const bench::GeneratedProject project = bench::generateProject(40, 20);
    const uint64_t workers = state.range(0) == 0 ? std::max(1u, std::thread::hardware_concurrency())
                                                  : static_cast<uint64_t>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        std::array<double, 2> figures{};
        if (!bench::measureInChild([&project, workers] { return resolveOnce(project, workers); }, figures) ||
            figures[0] < 0) {
            state.SkipWithError("the generated project did not build");
            return;
        }
        if (figures[1] != 0) {
            state.SkipWithError("the generated project's bodies reported errors");
            return;
        }
        state.SetIterationTime(figures[0]);
        total += figures[0];
    }
    state.counters["workers"] = benchmark::Counter(static_cast<double>(workers));
    state.counters["lines"] = benchmark::Counter(static_cast<double>(project.lines));
    // The iterations ran in children: the figure comes from their own clocks.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(project.lines) *
                                                   static_cast<double>(state.iterations()) / total);
}
// 1: one worker; 0: every hardware thread.
BENCHMARK(BM_ResolveAllBodies)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
