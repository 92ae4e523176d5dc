// Benchmark of the messages the server sends most often: a forwarded log record becomes a
// "window/logMessage" notification, and every server request gets a fresh random id.
#include <benchmark/benchmark.h>

#include <memory>

#include "compiler/server/messaging.h"
#include "compiler/server/server_ids.h"
#include "support/json/messages.h"

namespace {

// Times the building of outgoing messages with no transport behind them: the output used here only
// adds up text sizes and ignores reply registrations. The log benchmark installs it for the length
// of its loop, while the progress benchmark installs none and only keeps the returned value alive.
class CountingOutput final : public support::JSON::MessageOutput {
public:
    void send(const core::String& text) override { bytes += text.size(); }
    void registerServerRequest(const compiler::RequestId&, std::shared_ptr<support::JSON::ReplyHandler>,
                               compiler::ReplyExpected) override {}
    size_t bytes = 0;
};

void BM_LogMessageNotification(benchmark::State& state) {
    CountingOutput output;
    // The output lives in this stack frame, so the previous pointer has to be put back before
    // returning, or the installed one would dangle.
    support::JSON::MessageOutput* previous = support::JSON::setMessageOutput(&output);
    const core::String line("12.345\tKestroLS\tINFO\tsrc/compiler/server:210 compiler::Server::process\t"
                            "Request textDocument/hover processing: 0.1234 ms");
    for (auto _ : state) compiler::messages::logMessage(line, compiler::messages::MessageInfo);
    support::JSON::setMessageOutput(previous);
    // Already the sum over all iterations, so it is not multiplied by state.iterations().
    state.SetBytesProcessed(int64_t(output.bytes));
}
BENCHMARK(BM_LogMessageNotification);

void BM_WorkDoneProgressCreate(benchmark::State& state) {
    const compiler::ProgressToken token(core::String("parsing_1"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            compiler::messages::workDoneProgressCreate(token, nullptr, compiler::ReplyExpected::Once));
}
BENCHMARK(BM_WorkDoneProgressCreate);

}  // namespace
