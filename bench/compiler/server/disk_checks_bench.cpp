// Benchmark of the check of the files on disk that a server watching them itself makes every
// second while it is idle: one stat per text read from a file, none of them changed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "compiler/server/analysis/document_store.h"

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

}  // namespace
