// The compact JSON writer on a typical large outgoing message: a completion list of 200 items,
// each a map with a label, kind, detail, a documentation map and a text edit with a range.
#include <benchmark/benchmark.h>

#include <string>

#include "../common/lsp_messages.h"

namespace {

using bench_messages::completionMessage;

void BM_CompactJsonCompletionList(benchmark::State& state) {
    const core::Var message = completionMessage(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const core::String json = message.toJson(0, 2, 0, 0, 0);
        bytes = json.size();
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_CompactJsonCompletionList)->Arg(200);

}  // namespace
