// Benchmark of the logger's hot path: composing a line in the default format (time stamp,
// producer, level, engine location) and handing it to a sink.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/log.h"

namespace {

class CountingSink final : public core::Log::LogSink {
public:
    void write(uint32_t, const core::Log::LineBuffer& line) override { bytes += line.length(); }
    size_t bytes = 0;
};

void BM_LogDefaultFormat(benchmark::State& state) {
    core::Log& log = core::Log::instance();
    log.setOutputs({});
    auto sink = std::make_unique<CountingSink>();
    CountingSink* counter = sink.get();
    log.addSink("count", std::move(sink));
    log.setFormat(core::String("tf:lp:ll:e:s"));
    const core::SourceInfo engine("src/core/string", 120, "core::String::get");
    const core::SourceInfo script;
    core::Log::Entry entry;
    entry.level = core::Log::WARNING;
    entry.engine = &engine;
    entry.script = &script;
    entry.thread = core::Log::currentThreadId();
    for (auto _ : state) {
        entry.time = core::Log::currentTime();
        benchmark::DoNotOptimize(log.log(entry, "String position 42 is out of bounds", false));
    }
    state.SetBytesProcessed(static_cast<int64_t>(counter->bytes));
    log.setFormat(core::String());
    log.setOutputs({"stderr"});
}
BENCHMARK(BM_LogDefaultFormat);

}  // namespace
