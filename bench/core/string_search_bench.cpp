// Benchmarks of the searches: a code point, a needle by bytes, and a needle without regard to
// case (folding the range and mapping the match back), over a text with the match at its end.
#include <benchmark/benchmark.h>

#include <string>

#include "core/locale.h"
#include "core/string.h"

namespace {

core::String haystack(int64_t bytes, const std::string& unit) {
    std::string text;
    while (text.size() + unit.size() <= static_cast<size_t>(bytes)) text += unit;
    return core::String(text + "Needle");
}

void BM_IndexOfCodePoint(benchmark::State& state) {
    const core::String text = haystack(state.range(0), "lorem ipsum ");
    for (auto _ : state) benchmark::DoNotOptimize(text.indexOf(uint32_t('N'), 0, 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_IndexOfCodePoint)->Arg(4096);

void BM_IndexOfNeedle(benchmark::State& state) {
    const core::String text = haystack(state.range(0), "lorem ipsum ");
    const core::String needle("Needle");
    for (auto _ : state) benchmark::DoNotOptimize(text.indexOf(needle, 0, 0, true));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_IndexOfNeedle)->Arg(4096);

// ASCII text, and text whose folds change byte lengths (İ, ﬁ) so that many changes are mapped.
void BM_IndexOfNeedleIgnoringCase(benchmark::State& state) {
    core::string::setLocale("en_US.UTF-8");
    const core::String text = haystack(state.range(0), state.range(1) ? "\xC4\xB0psum \xEF\xAC\x81n " : "Lorem Ipsum ");
    const core::String needle("NEEDLE");
    for (auto _ : state) benchmark::DoNotOptimize(text.indexOf(needle, 0, 0, false));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_IndexOfNeedleIgnoringCase)->Args({4096, 0})->Args({4096, 1});

}  // namespace
