// Benchmarks of the file-name text functions that run per document and per include: making a
// name absolute against the project root, relating it back to the root, and telling whether it
// lies in the root (each followed include, at every reparse).
#include <benchmark/benchmark.h>

#include <string>

#include "support/file_utils.h"

namespace {

void BM_FilenameAbsolute(benchmark::State& state) {
    const core::String base(state.range(0) ? "X:\\work\\project\\scripts\\ui" : "/home/user/work/project/scripts/ui");
    const core::String path("../lib/./widgets/../controls/button.k");
    for (auto _ : state) benchmark::DoNotOptimize(fs::FilenameAbsolute(path, base));
}
BENCHMARK(BM_FilenameAbsolute)->Arg(0)->Arg(1);

void BM_FilenameRelative(benchmark::State& state) {
    const core::String base(state.range(0) ? "X:/work/project" : "/home/user/work/project");
    const core::String path(state.range(0) ? "x:/Work/Project/scripts/lib/controls/button.k"
                                           : "/home/user/work/project/scripts/lib/controls/button.k");
    for (auto _ : state) benchmark::DoNotOptimize(fs::FilenameRelative(path, base));
}
BENCHMARK(BM_FilenameRelative)->Arg(0)->Arg(1);

void BM_PathInsideFolder(benchmark::State& state) {
    const std::string folder("/home/user/work/project");
    const std::string path(state.range(0) ? "/home/user/work/other/scripts/lib/controls/button.k"
                                          : "/home/user/work/project/scripts/lib/controls/button.k");
    for (auto _ : state) benchmark::DoNotOptimize(fs::IsPathInsideFolder(path, folder));
}
BENCHMARK(BM_PathInsideFolder)->Arg(0)->Arg(1);

}  // namespace
