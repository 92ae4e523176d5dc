// Benchmarks of the engine-object references (every copy and release runs the hooks, which take
// the object's lock) and of the aligned allocation behind the variant's larger payloads.
#include <benchmark/benchmark.h>

#include "objects/baseobj.h"
#include "support/memory_management.h"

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
