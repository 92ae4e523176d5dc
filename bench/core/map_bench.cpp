// Map hot paths: member lookup by text as the LSP records read them, filling an object as the
// JSON reader does, and a walk in key order as the JSON writer does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/map.h"
#include "core/map_key.h"
#include "core/var.h"

namespace {

// Supplies the keys for every map benchmark from one growing list, so that making the names stays
// out of the timed loops. A map is filled from the first names of that list and is then read by
// text, built again per iteration, or walked.
const std::vector<std::string>& memberNames(size_t count) {
    // Never shrinks: after a request for 1024 names, a request for 8 still returns 1024, so
    // callers must bound their index by count and not by size().
    static std::vector<std::string> names;
    while (names.size() < count) names.push_back("member" + std::to_string(names.size()));
    return names;
}

core::Map filled(size_t count) {
    core::Map map;
    const auto& names = memberNames(count);
    for (size_t i = 0; i < count; ++i) map.set(names[i].c_str(), core::Var(static_cast<int64_t>(i)), false);
    return map;
}

void BM_MapGetByText(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    const core::Map map = filled(count);
    const auto& names = memberNames(count);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(names[i].c_str(), nullptr));
        benchmark::DoNotOptimize(map.hasKey(names[i].c_str()));
        // Wraps below count, so each lookup asks for a key that filled() has stored.
        i = (i + 1) % count;
    }
}
BENCHMARK(BM_MapGetByText)->Arg(8)->Arg(64)->Arg(1024);

void BM_MapFill(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    // Creates the names beforehand; otherwise the first timed call of filled() would pay for them.
    memberNames(count);
    for (auto _ : state) benchmark::DoNotOptimize(filled(count));
}
BENCHMARK(BM_MapFill)->Arg(8)->Arg(64);

void BM_MapWalkInKeyOrder(benchmark::State& state) {
    const core::Map map = filled(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // Gives the walk a result to keep: for 64 entries, 10 keys of 7 bytes and 54 of 8, 502 in
        // all.
        size_t bytes = 0;
        map.forEach([&](const core::Map::Key& key, const core::Var&) {
            bytes += key.textView().size();
            return true;
        });
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_MapWalkInKeyOrder)->Arg(64);

}  // namespace
