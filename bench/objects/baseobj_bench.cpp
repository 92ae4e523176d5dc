// Benchmarks of the engine-object references (every copy and release runs the hooks, which take
// the object's lock; with tracking on, they trace) and of the aligned allocation behind the
// variant's larger payloads.
#include <benchmark/benchmark.h>

#include "core/err.h"
#include "core/memory_management.h"
#include "objects/baseobj.h"

namespace {

struct Plain : object::BASEOBJ {};

void BM_SharedPtrCopyRelease(benchmark::State& state) {
    const auto root = object::make_shared<Plain>();
    for (auto _ : state) {
        object::shared_ptr<Plain> copy(root);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_SharedPtrCopyRelease)->Threads(1)->Threads(4);

// Summary tracking: each change builds its trace line from a captured stack and files it in the
// registry, where the release cancels the copy's entry.
void BM_SharedPtrCopyReleaseTracked(benchmark::State& state) {
    core::createStackTracer();
    const auto root = object::make_shared<Plain>();
    root->setRefTracking(object::BASEOBJ::ref_tracking_summary);
    for (auto _ : state) {
        object::shared_ptr<Plain> copy(root);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_SharedPtrCopyReleaseTracked);

void BM_MakeShared(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(object::make_shared<Plain>().get());
}
BENCHMARK(BM_MakeShared);

void BM_AllocateDeallocate(benchmark::State& state) {
    for (auto _ : state) {
        void* block = core::Allocate(64, 16);
        benchmark::DoNotOptimize(block);
        core::Deallocate(block);
    }
}
BENCHMARK(BM_AllocateDeallocate);

}  // namespace
