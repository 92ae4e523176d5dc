// Benchmarks of the text layer's hot paths: construction checks, formatting and number texts.
#include <benchmark/benchmark.h>

#include "core/string.h"

namespace {

// Covers construction from bytes, template filling and number texts. Inputs are set up before the
// loops, while creating and destroying each result falls inside the timing.
void BM_StringFromAscii(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)), 'a');
    for (auto _ : state) benchmark::DoNotOptimize(core::String(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StringFromAscii)->Arg(16)->Arg(4096);

void BM_FormatterRender(benchmark::State& state) {
    const core::String templ("Cannot convert %1 to %2 at line %3");
    // The template is const, so every iteration starts from the unfilled text.
    for (auto _ : state) benchmark::DoNotOptimize(templ.arg("string").arg("int32").arg(uint64_t(42)).toString());
}
BENCHMARK(BM_FormatterRender);

void BM_NumberDecimal(benchmark::State& state) {
    uint64_t i = 0;
    // Counts up from 0, so the texts grow longer as the run goes on: the 1001st is the first with
    // four digits.
    for (auto _ : state) benchmark::DoNotOptimize(core::String::number(i++));
}
BENCHMARK(BM_NumberDecimal);

void BM_NumberDouble(benchmark::State& state) {
    double d = 0.1;
    // Adds before converting, so the first value is about 1.35 and no two neighbouring calls get
    // the same number.
    for (auto _ : state) benchmark::DoNotOptimize(core::String::number(d += 1.25));
}
BENCHMARK(BM_NumberDouble);

}  // namespace
