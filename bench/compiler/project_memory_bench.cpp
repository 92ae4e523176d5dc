// Where the heap bytes of a whole project's analysis go, phase by phase as a reparse makes them:
// the token trees of the parsed files (with the heap bytes and allocations per token), the two
// position tables that find a token from an editor position (filled as the server fills them),
// the object model and the checked method bodies. Each figure is the growth of the live heap
// (bytes allocated minus bytes released, usable sizes) over its phase, counted by the benchmark
// program's operator new; what the allocator keeps of freed memory is not in it.
//
// The engine's classes are declared once per process, so the measurement runs in a child process.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "../common/allocation_counter.h"
#include "../common/child_process.h"
#include "../common/generated_project.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/object_model.h"
#include "compiler/server/analysis/position_index.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace {

class SilentCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override {}
};

// The server's position tables: per path, the file's index of the significant tokens and of
// all tokens (as compiler::Analysis::PositionTable).
using PositionTable = std::unordered_map<std::string, compiler::PositionIndex>;

enum Figure : size_t {
    Tokens,
    TokenBytes,
    TokenAllocations,
    PositionBytes,
    ModelBytes,
    BodyBytes,
    FigureCount,
};

std::array<double, FigureCount> measureOnce(const bench::GeneratedProject& project) {
    std::array<double, FigureCount> figures{};
    SilentCollector collector;
    compiler::setDiagnosticCollector(&collector);
    type_library::TypeLibraryImpl::processLibrary();
    support::ThreadPoolManager pool;
    bench::AllocationScope scope;
    compiler::ObjectModel::FileMap files;
    compiler::IncludeTable includes;
    if (!bench::parseProject(project, files, includes)) return {-1};
    const bench::AllocationCounts parsed = scope.counts();
    uint64_t tokens = 0;
    for (const auto& [path, file] : files) {
        file->forEach([&tokens](const compiler::TokenPtr&) { ++tokens; });
    }
    figures[Tokens] = static_cast<double>(tokens);
    figures[TokenBytes] = static_cast<double>(parsed.liveBytes);
    figures[TokenAllocations] = static_cast<double>(parsed.allocations);

    PositionTable significant, all;
    for (const auto& [path, file] : files) {
        compiler::PositionIndex::fill(file, significant[path], all[path]);
    }
    const bench::AllocationCounts indexed = scope.counts();
    figures[PositionBytes] = static_cast<double>(indexed.liveBytes - parsed.liveBytes);

    const std::string rootFolder = "gen";
    const std::string startFile = "gen/main.k";
    try {
        compiler::ObjectModel model(files, includes, rootFolder, startFile);
        model.build();
        const bench::AllocationCounts built = scope.counts();
        figures[ModelBytes] = static_cast<double>(built.liveBytes - indexed.liveBytes);
        compiler::code_model::resolveProgramBodies(&model);
        figures[BodyBytes] = static_cast<double>(scope.counts().liveBytes - built.liveBytes);
    } catch (...) {
        return {-2};
    }
    return figures;
}

void BM_ProjectMemorySplit(benchmark::State& state) {
    const bench::GeneratedProject project =
        bench::generateProject(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
    std::array<double, FigureCount> figures{};
    for (auto _ : state) {
        if (!bench::measureInChild([&project] { return measureOnce(project); }, figures) || figures[0] < 0) {
            state.SkipWithError("the generated project did not build");
            return;
        }
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    const double lines = static_cast<double>(project.lines);
    state.counters["lines"] = lines;
    state.counters["tokens"] = figures[Tokens];
    state.counters["token_mib"] = figures[TokenBytes] / kMiB;
    state.counters["token_bytes_each"] = figures[TokenBytes] / figures[Tokens];
    state.counters["token_allocations_each"] = figures[TokenAllocations] / figures[Tokens];
    state.counters["position_tables_mib"] = figures[PositionBytes] / kMiB;
    state.counters["object_model_mib"] = figures[ModelBytes] / kMiB;
    state.counters["bodies_mib"] = figures[BodyBytes] / kMiB;
    state.counters["bytes_per_line"] =
        (figures[TokenBytes] + figures[PositionBytes] + figures[ModelBytes] + figures[BodyBytes]) / lines;
}
// About 10k, 100k and 200k lines, the sizes of the LSP project benchmark.
BENCHMARK(BM_ProjectMemorySplit)->Args({20, 8})->Args({100, 15})->Args({200, 15})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
