// The record layer on its busiest roads: classifying an incoming request and reading its
// parameters, and writing the diagnostics of a document as message text.
#include <benchmark/benchmark.h>

#include "objects/parse_json.h"
#include "support/json/lsp_core.h"
#include "support/json/messages.h"

namespace {

using namespace support::JSON;

// Swallows the answers, so that only the layer itself is measured.
class NoOutput final : public MessageOutput {
public:
    void send(const core::String&) override {}
    void registerServerRequest(const LSP::RequestId&, std::shared_ptr<support::JSON::ReplyHandler>,
                               support::JSON::ReplyExpected) override {}
};

void BM_ExchangeWithParams(benchmark::State& state) {
    NoOutput output;
    MessageOutput* previous = setMessageOutput(&output);
    const core::Var message = object::parseJson(
        core::String("{\"jsonrpc\":\"2.0\",\"id\":12,\"method\":\"textDocument/definition\",\"params\":{"
                     "\"uri\":\"file:///home/user/project/scripts/main.k\",\"range\":{\"start\":{\"line\":120,"
                     "\"character\":17},\"end\":{\"line\":120,\"character\":29}}}}"),
        core::Var(core::Var::ObjectRef()));
    for (auto _ : state) {
        Exchange exchange(message);
        LSP::Location location;
        benchmark::DoNotOptimize(getParams(exchange, location));
        exchange.setResult(toJSON(location));
    }
    setMessageOutput(previous);
}
BENCHMARK(BM_ExchangeWithParams);

void BM_PublishDiagnosticsText(benchmark::State& state) {
    LSP::PublishDiagnosticsParams params;
    params.uri.text = core::String("file:///home/user/project/scripts/main.k");
    for (uint32_t i = 0; i < uint32_t(state.range(0)); ++i) {
        LSP::Diagnostic diagnostic;
        diagnostic.range = {{i, 4}, {i, 12}};
        diagnostic.severity = LSP::DiagnosticSeverity::Warning;
        diagnostic.code = Variant<int32_t, core::String>(core::String("diag-unused-variable"));
        diagnostic.source = core::String("KestroLS");
        diagnostic.message = core::String("Variable is never used");
        params.diagnostics.push_back(diagnostic);
    }
    for (auto _ : state) benchmark::DoNotOptimize(toText(toJSON(params)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PublishDiagnosticsText)->Arg(100);

}  // namespace
