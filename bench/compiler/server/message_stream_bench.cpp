// Reading framed messages: the header is read byte by byte, the body in one call.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "compiler/server/message_stream.h"

namespace {

// Prepares 64 identical framed messages outside the timing, then drains them with readMessage in
// each iteration. Every iteration opens a fresh istringstream over the same text, so copying the
// stream into it is part of the measured time. bodyToText is timed separately on a bare body
// without a frame.
std::string framedStream(size_t bodySize, int count) {
    const core::String body(std::string("{\"jsonrpc\":\"2.0\",\"method\":\"x\",\"params\":\"") +
                            std::string(bodySize, 'a') + "\"}");
    std::string stream;
    for (int i = 0; i < count; ++i) stream += compiler::server::frameMessage(body);
    return stream;
}

void BM_ReadMessages(benchmark::State& state) {
    const std::string stream = framedStream(static_cast<size_t>(state.range(0)), 64);
    for (auto _ : state) {
        std::istringstream input(stream);
        // Must match the 64 given to framedStream: with fewer reads, SetBytesProcessed would still
        // count the whole stream.
        for (int i = 0; i < 64; ++i) benchmark::DoNotOptimize(compiler::server::readMessage(input));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_ReadMessages)->Arg(64)->Arg(4096);

void BM_BodyToText(benchmark::State& state) {
    // The two trailing bytes are one UTF-8 character, so the body is not pure ASCII; Arg(4096)
    // gives 4098 bytes.
    const std::string body = std::string(static_cast<size_t>(state.range(0)), 'a') + "\xC3\xA9";
    for (auto _ : state) benchmark::DoNotOptimize(compiler::server::bodyToText(body));
}
BENCHMARK(BM_BodyToText)->Arg(4096);

}  // namespace
