// Benchmarks of the regular-expression operations: compiling and searching per call.
#include <benchmark/benchmark.h>

#include "core/string.h"
#include "core/uuid.h"

namespace {

// Generates a text of numbered lines with some non-ASCII characters and one closing return line,
// then searches, splits and rewrites it. The patterns are passed as plain strings on every call;
// the UUID benchmark stands apart and uses only its own text.
core::String sampleText(size_t lines) {
    std::string text;
    for (size_t i = 0; i < lines; ++i) text += "function f" + std::to_string(i) + "(a, b) -- \xC3\xA9t\xC3\xA9\n";
    return core::String(text + "return 42\n");
}

void BM_FindRegex(benchmark::State& state) {
    const core::String text = sampleText(static_cast<size_t>(state.range(0)));
    // Matches only the closing line, so the search has to pass all generated lines first: 1 or 100
    // of them.
    const core::String pattern("return (\\d+)");
    for (auto _ : state) benchmark::DoNotOptimize(text.findRegex(pattern));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_FindRegex)->Arg(1)->Arg(100);

void BM_SplitLines(benchmark::State& state) {
    const core::String text = sampleText(static_cast<size_t>(state.range(0)));
    const core::String separator("\n");
    for (auto _ : state) benchmark::DoNotOptimize(text.splitLiteral(separator));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_SplitLines)->Arg(100);

void BM_ReplaceRegex(benchmark::State& state) {
    const core::String text = sampleText(100);
    // Finds one match per generated line, as in "f0"; the f of "function" has no digit after it.
    const core::String pattern("f(\\d+)");
    const core::String replacement("g$1");
    for (auto _ : state) {
        // The replacement works in place, so each iteration needs an unchanged copy; the cost of
        // copying is included in the time.
        core::String copy = text;
        benchmark::DoNotOptimize(copy.replaceRegexInplace(pattern, replacement));
    }
}
BENCHMARK(BM_ReplaceRegex);

void BM_UuidParse(benchmark::State& state) {
    const core::String text("01234567-89ab-cdef-0123-456789abcdef");
    for (auto _ : state) benchmark::DoNotOptimize(core::Uuid(text));
}
BENCHMARK(BM_UuidParse);

}  // namespace
