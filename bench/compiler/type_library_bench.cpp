// Building the type library happens at every start of the server, before the answer to
// initialize; rendering stdlib.k follows in the background. The time is the building alone, the
// counter the rendering, done after the time is taken. A library is declared once per process, so
// each iteration builds it in a child process and reports the child's own measurements.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "../common/child_process.h"
#include "compiler/type_library/type_library.h"

namespace {

void BM_TypeLibraryConstruction(benchmark::State& state) {
    double renderTotal = 0;
    for (auto _ : state) {
        std::array<double, 2> figures{};
        const bool measured = bench::measureInChild(
            [] {
                const auto start = std::chrono::steady_clock::now();
                const type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
                return std::array<double, 2>{
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    library.renderMilliseconds()};
            },
            figures);
        if (!measured) {
            state.SkipWithError("the child could not build the library");
            return;
        }
        state.SetIterationTime(figures[0]);
        renderTotal += figures[1];
    }
    state.counters["render ms"] = benchmark::Counter(renderTotal / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TypeLibraryConstruction)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
