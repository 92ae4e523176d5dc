// Building the type library and rendering stdlib.k happen at every start of the server, before
// the answer to initialize. A library is declared once per process, so each iteration builds it
// in a child process and reports the child's own measurements.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>

#include "compiler/type_library/type_library.h"

namespace {

void BM_TypeLibraryConstruction(benchmark::State& state) {
    double renderTotal = 0;
    for (auto _ : state) {
        int channel[2];
        if (::pipe(channel) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            const auto start = std::chrono::steady_clock::now();
            const type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
            const std::array<double, 2> figures{
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                library.renderMilliseconds()};
            const ssize_t written = ::write(channel[1], figures.data(), sizeof figures);
            ::_exit(written == static_cast<ssize_t>(sizeof figures) ? 0 : 1);
        }
        ::close(channel[1]);
        std::array<double, 2> figures{};
        const ssize_t got = ::read(channel[0], figures.data(), sizeof figures);
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (child < 0 || got != static_cast<ssize_t>(sizeof figures) || !WIFEXITED(status) || WEXITSTATUS(status)) {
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
