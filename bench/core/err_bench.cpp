// Benchmarks of the name and stack texts behind log records: demangling the function names that
// every located record prints, and writing the stack trace of an engine error.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/err.h"
#include "core/memory_management.h"

namespace {

void BM_DemangleItanium(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(core::demangle("_ZNK4core6String7compareERKS0_bjjjj"));
}
BENCHMARK(BM_DemangleItanium);

// The common case of the location decorators: a name that is already readable.
void BM_DemangleReadable(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(core::demangle("core::String::get"));
}
BENCHMARK(BM_DemangleReadable);

void BM_AppendStack(benchmark::State& state) {
    core::StackTracer tracer;
    // Reading the symbol and line tables is a one-time cost of the process, not of a trace.
    core::StackTracer::loadSymbolTables();
    auto buffer = std::make_unique<core::Log::LineBuffer>();
    for (auto _ : state) {
        buffer->reset();
        tracer.appendStack(*buffer);
        benchmark::DoNotOptimize(buffer->length());
    }
}
BENCHMARK(BM_AppendStack);

}  // namespace
