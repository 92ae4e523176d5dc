// Benchmarks of the variant's hot paths: numeric conversion through the tables, numbers read
// from text, equality across types, and copying values.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/var.h"

namespace {

void BM_ConvertInt32ToDouble(benchmark::State& state) {
    // Built before the loop, so the loop times the conversion and not the making of the variant.
    const core::Var value(int32_t(12345));
    for (auto _ : state) benchmark::DoNotOptimize(core::cast::to<double>(value, false));
}
BENCHMARK(BM_ConvertInt32ToDouble);

// Every pass converts one text and moves to the next, so the reported time is a mean over five
// spellings: decimal, negative hexadecimal, binary, 99999999999 (above the int32_t maximum of
// 2147483647) and an exponent form.
void BM_IntegerFromText(benchmark::State& state) {
    const std::vector<core::Var> texts = {core::Var("42"), core::Var("-0x1F"), core::Var("0b1011"),
                                          core::Var("99999999999"), core::Var("1.5e3")};
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::cast::to<int32_t>(texts[n % texts.size()], false));
        ++n;
    }
}
BENCHMARK(BM_IntegerFromText);

void BM_EqualityMixedIntegers(benchmark::State& state) {
    const core::Var left(uint16_t(500));
    const core::Var right(int64_t(500));
    for (auto _ : state) benchmark::DoNotOptimize(left == right);
}
BENCHMARK(BM_EqualityMixedIntegers);

void BM_CopyStringVar(benchmark::State& state) {
    const core::Var text("a shared text value");
    for (auto _ : state) {
        // The copy dies at the end of each pass, so its destruction is timed too.
        core::Var copy(text);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyStringVar);

void BM_CopyMat4Var(benchmark::State& state) {
    // The braces matter: with parentheses this line would declare a function instead of a
    // variable.
    const core::Var matrix{core::Mat4()};
    for (auto _ : state) {
        core::Var copy(matrix);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyMat4Var);

}  // namespace
