// The record layer on its busiest roads: classifying an incoming request and reading its
// parameters, and writing the diagnostics of a document as message text.
#include <benchmark/benchmark.h>

#include "objects/parse_json.h"
#include "support/json/lsp_code_action.h"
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

// The applyEdit request of a format-all over a large project, 50 files of about 40 KiB each:
// one-line edits, each replacing a line's indentation as the formatter sends them, or (1) one
// edit a file that replaces its whole text.
void BM_ApplyEditRequestText(benchmark::State& state) {
    const uint32_t files = 50;
    const uint32_t editsPerFile = uint32_t(state.range(0));
    support::JSON::Array<LSP::TextDocumentEdit> changes;
    for (uint32_t f = 0; f < files; ++f) {
        LSP::TextDocumentEdit documentEdit;
        documentEdit.textDocument.uri.text = core::String("file:///home/user/project/src/file%1.k").arg(f).toString();
        documentEdit.textDocument.version = int32_t(3);
        if (editsPerFile == 1) {
            // One edit that replaces the whole file: lines of code, 40 KiB of them.
            std::string text;
            while (text.size() < 40 * 1024) text += "    var int32 count = ship.cargo(\"hold\") + 1\n";
            documentEdit.edits.emplace_back(LSP::TextEdit{{{0, 0}, {900, 0}}, core::String(text)});
        }
        for (uint32_t i = 0; editsPerFile > 1 && i < editsPerFile; ++i)
            documentEdit.edits.emplace_back(LSP::TextEdit{{{i, 0}, {i, 2}}, core::String("        ")});
        changes.push_back(std::move(documentEdit));
    }
    LSP::WorkspaceEdit edit;
    edit.documentChanges.emplace(std::move(changes));
    const LSP::ApplyWorkspaceEditParams params{std::nullopt, edit};
    size_t bytes = 0;
    for (auto _ : state) {
        const LSP::ApplyWorkspaceEditRequest request(params, nullptr, ReplyExpected::Once);
        bytes = size_t(request.text.size());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * files * editsPerFile);
}
BENCHMARK(BM_ApplyEditRequestText)->Arg(1)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);
