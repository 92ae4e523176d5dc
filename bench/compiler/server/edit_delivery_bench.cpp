// The edit delivery's text of a workspace command's edits: a document of N lines that all lost
// their indentation, with the formatting answer's edit at the start of every line, applied once
// per iteration as the delivery applies it to know the text the edits make (before each send);
// reports lines per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/server/provider/edit_delivery.h"
#include "support/json/lsp_core.h"

namespace {

namespace LSP = support::JSON::LSP;

void BM_DeliveryEditsApplied(benchmark::State& state) {
    const auto lines = static_cast<uint32_t>(state.range(0));
    std::string text;
    std::vector<LSP::TextEdit> edits;
    for (uint32_t line = 0; line < lines; ++line) {
        text += "int32 w = v * " + std::to_string(line % 7) + " + 1\n";
        LSP::TextEdit edit;
        edit.range.start.line = line;
        edit.range.end.line = line;
        edit.newText = core::String("\t");
        edits.push_back(edit);
    }
    for (auto _ : state) {
        const auto applied = compiler::provider::EditDelivery::applyTextEdits(text, edits);
        benchmark::DoNotOptimize(applied.text.data());
    }
    state.counters["lines"] = benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DeliveryEditsApplied)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
