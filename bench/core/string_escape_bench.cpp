// Benchmarks of the escape layer's hot path: turning a message body into text
// (Data::toEscapedString then String::cDecode), and percent decoding of document paths.
#include <benchmark/benchmark.h>

#include <string>

#include "core/data.h"
#include "core/string.h"

namespace {

// A didChange-like body of about n bytes: JSON with escaped quotes, line breaks and non-ASCII text.
std::string messageBody(size_t n) {
    std::string body = "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didChange\",\"params\":{\"text\":\"";
    const std::string line = "let greeting = \\\"gr\xC3\xBC\xC3\x9F dich \xE2\x82\xAC\\\";\\n\\tcall(x, y);\\n";
    while (body.size() < n) body += line;
    body += "\"}}";
    return body;
}

core::Data dataOf(const std::string& bytes) {
    return core::Data(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

void BM_MessageBodyToText(benchmark::State& state) {
    const core::Data body = dataOf(messageBody(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(body.toEscapedString().cDecode());
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_MessageBodyToText)->Arg(256)->Arg(64 << 10);

void BM_EscapedString(benchmark::State& state) {
    const core::Data body = dataOf(messageBody(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(body.toEscapedString());
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_EscapedString)->Arg(64 << 10);

void BM_CDecode(benchmark::State& state) {
    const core::String escaped = dataOf(messageBody(static_cast<size_t>(state.range(0)))).toEscapedString();
    for (auto _ : state) benchmark::DoNotOptimize(escaped.cDecode());
    state.SetBytesProcessed(int64_t(state.iterations()) * escaped.size());
}
BENCHMARK(BM_CDecode)->Arg(64 << 10);

void BM_PercentDecodePath(benchmark::State& state) {
    const core::String path("/home/user/My%20Projects/caf%C3%A9/src/main%2Bextra.kes");
    for (auto _ : state) benchmark::DoNotOptimize(path.fromPercentEncoding());
}
BENCHMARK(BM_PercentDecodePath);

}  // namespace
