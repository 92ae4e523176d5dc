// Benchmark of a whole check of the files on disk that a server watching them itself makes of the
// files no notification covers when a document is saved, opened or closed: one stat per text read
// from a file, none of them changed (while idle it looks at a slice of them at a time).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "compiler/server/analysis/document_store.h"
#include "support/file_watch.h"

namespace {

void BM_DiskChecks(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestro_disk_checks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    compiler::DocumentStore documents;
    const int64_t files = state.range(0);
    for (int64_t index = 0; index < files; ++index) {
        const std::string path = (folder / ("file" + std::to_string(index) + ".k")).string();
        std::ofstream(path) << "int32 value" << index << " = " << index << "\n";
        std::string text;
        documents.textToParse(path, text, false);
    }
    for (auto _ : state) benchmark::DoNotOptimize(documents.diskChanged());
    state.SetItemsProcessed(int64_t(state.iterations()) * files);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DiskChecks)->Arg(2000)->Unit(benchmark::kMillisecond);

// What the end of every reparse adds on the main thread when the server watches the files itself:
// the store's paths taken again and the watches made to follow them (none changed since the
// first), for a project of N files, 100 a folder.
void BM_DiskWatchFollow(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestro_disk_watch_" + std::to_string(::getpid()));
    compiler::DocumentStore documents;
    const int64_t files = state.range(0);
    for (int64_t index = 0; index < files; ++index) {
        const std::filesystem::path part = folder / ("part" + std::to_string(index / 100));
        if (index % 100 == 0) std::filesystem::create_directories(part);
        const std::string path = (part / ("file" + std::to_string(index) + ".k")).string();
        std::ofstream(path) << "int32 value" << index << " = " << index << "\n";
        std::string text;
        documents.textToParse(path, text, false);
    }
    support::FileWatch watch([] {});
    watch.watch(documents.diskCheckPaths(), folder.string());
    for (auto _ : state) benchmark::DoNotOptimize(watch.watch(documents.diskCheckPaths(), folder.string()));
    state.SetItemsProcessed(int64_t(state.iterations()) * files);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DiskWatchFollow)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
