// Benchmarks of calendar time texts: the default-pattern formatting behind every wall-clock
// time stamp of the logger, and reading that text back.
#include <benchmark/benchmark.h>

#include "core/datetime.h"

namespace {

void BM_DateTimeFormatDefault(benchmark::State& state) {
    core::DateTime value(core::String("Europe/Berlin"));
    for (auto _ : state) {
        value.addMilliseconds(1);
        benchmark::DoNotOptimize(value.format(core::DateTime::defaultFormat()));
    }
}
BENCHMARK(BM_DateTimeFormatDefault)->ThreadRange(1, 4);

void BM_DateTimeParseDefault(benchmark::State& state) {
    const core::String text("2024-03-01 13:05:09.042 +01:00 Europe/Berlin");
    const core::String zone("UTC");
    for (auto _ : state) benchmark::DoNotOptimize(core::DateTime::parse(core::DateTime::defaultFormat(), text, zone));
}
BENCHMARK(BM_DateTimeParseDefault);

}  // namespace
