// Benchmarks of the variant operators that constant folding applies most: integer and mixed
// numeric arithmetic, ordering, approximate equality of reals and shifts.
#include <benchmark/benchmark.h>

#include "core/var.h"

namespace {

void BM_AddInt32(benchmark::State& state) {
    const core::Var left(int32_t(40000));
    const core::Var right(int32_t(2));
    for (auto _ : state) benchmark::DoNotOptimize(left.add(right, false));
}
BENCHMARK(BM_AddInt32);

void BM_MultiplyMixedNumbers(benchmark::State& state) {
    // The operands differ in type, an integer and a real, with 300 * 1.5 = 450 as the product.
    const core::Var left(uint16_t(300));
    const core::Var right(1.5);
    for (auto _ : state) benchmark::DoNotOptimize(left.multiply(right, false));
}
BENCHMARK(BM_MultiplyMixedNumbers);

void BM_DivideInt64(benchmark::State& state) {
    // The dividend, 1099511627776, needs more than 32 bits, and the division is not even: 7 *
    // 157073089682 leaves 2.
    const core::Var left(int64_t(1) << 40);
    const core::Var right(int64_t(-7));
    for (auto _ : state) benchmark::DoNotOptimize(left.divide(right, false));
}
BENCHMARK(BM_DivideInt64);

void BM_LessUInt64AgainstSigned(benchmark::State& state) {
    // 2^63 is one above the int64_t maximum, and -5 converted to uint64_t would become 2^64 - 5,
    // the larger number. A plain C++ comparison after that conversion would therefore order the
    // two wrongly.
    const core::Var left(uint64_t(1) << 63);
    const core::Var right(int32_t(-5));
    for (auto _ : state) benchmark::DoNotOptimize(left.less(right, false));
}
BENCHMARK(BM_LessUInt64AgainstSigned);

void BM_ApproxEqualReal64(benchmark::State& state) {
    const core::Var left(1e20);
    // Doubles near 1e20 lie 16384 apart, so the sum rounds to 1e20 + 98304, six steps away: the
    // operands are close but not identical.
    const core::Var right(1e20 + 1e5);
    for (auto _ : state) benchmark::DoNotOptimize(left.approxEqual(right));
}
BENCHMARK(BM_ApproxEqualReal64);

void BM_ShiftLeftInt64(benchmark::State& state) {
    const core::Var left(int64_t(3));
    const core::Var count(int32_t(17));
    for (auto _ : state) benchmark::DoNotOptimize(left.shiftLeft(count, false));
}
BENCHMARK(BM_ShiftLeftInt64);

}  // namespace
