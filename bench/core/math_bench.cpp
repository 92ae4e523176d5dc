// Benchmarks of the math value types: the approximate real comparison that every approximate
// comparison of values runs per component, and the matrix product and decomposition.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/math.h"

namespace {

// Runs the comparisons, the matrix product and the decomposition on small constant inputs prepared
// before each loop, so only the operation itself and its loop overhead are timed.
void BM_ApproxEqualFloat(benchmark::State& state) {
    std::vector<float> values;
    for (int i = 0; i < 256; ++i) values.push_back(float(i) * 1.37f - 100.0f);
    size_t n = 0;
    for (auto _ : state) {
        // The mask stands in for a modulo because the list has 256 values, a power of two: n = 256
        // reads index 0 again.
        const float a = values[n & 255];
        benchmark::DoNotOptimize(core::approxEqual(a, a + 1e-6f));
        ++n;
    }
}
BENCHMARK(BM_ApproxEqualFloat);

void BM_Mat4ApproxEqual(benchmark::State& state) {
    const core::Mat4 a = core::Transform(core::Vec3(1, 2, 3), core::Quat(0, 0.6f, 0, 0.8f), core::Vec3(2, 2, 2)).toMat4();
    core::Mat4 b = a;
    // Changes only the last element, so a comparison in index order meets the difference at its
    // very end.
    b.M[15] += 1e-7f;
    for (auto _ : state) benchmark::DoNotOptimize(a.approxEqual(b));
}
BENCHMARK(BM_Mat4ApproxEqual);

void BM_Mat4Product(benchmark::State& state) {
    const core::Mat4 a = core::Quat(0, 0.6f, 0, 0.8f).toMat4(core::Vec3(1, 2, 3));
    core::Mat4 m;
    for (auto _ : state) {
        // Each product is an operand of the next, so the iterations form a dependent chain and
        // cannot overlap freely.
        m = m * a;
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_Mat4Product);

void BM_TransformFromMat4(benchmark::State& state) {
    const core::Mat4 m = core::Transform(core::Vec3(1, 2, 3), core::Quat(0.1f, 0.2f, 0.3f, 0.9f), core::Vec3(1, 2, 3)).toMat4();
    for (auto _ : state) benchmark::DoNotOptimize(core::Transform(m));
}
BENCHMARK(BM_TransformFromMat4);

}  // namespace
