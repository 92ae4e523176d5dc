// The formatter on a large generated document whose layout is spoiled: every line lost its
// indentation and every "=" its spaces, so the pass registers edits on most lines. Each
// iteration formats the parsed document once and makes its text edits, as a formatting request
// does; reports lines per second. The settings come from a fixed layer, so no file is read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../../../common/generated_project.h"
#include "compiler/parse_file.h"
#include "compiler/server/autoformat/formatter.h"
#include "support/json/lsp_core.h"

namespace {

using support::Autoformat::SettingsLayer;

// One document of the generated project's classes with the spoiled layout.
std::string spoiledDocument(size_t classes) {
    const bench::GeneratedProject project = bench::generateProject(1, classes);
    std::string text;
    for (const auto& [path, fileText] : project.files) {
        if (path != "gen/file0.k") continue;
        bool lineStart = true;
        for (size_t i = 0; i < fileText.size(); ++i) {
            const char c = fileText[i];
            if (lineStart && (c == ' ' || c == '\t')) continue;
            lineStart = c == '\n';
            if (c == ' ' && ((i + 1 < fileText.size() && fileText[i + 1] == '=') || (i > 0 && fileText[i - 1] == '=')))
                continue;
            text += c;
        }
    }
    return text;
}

void BM_FormatDocument(benchmark::State& state) {
    const std::string path = "/bench/doc.k";
    const std::string text = spoiledDocument(static_cast<size_t>(state.range(0)));
    const compiler::TokenPtr root = compiler::parseFile(path, text);
    if (!root) {
        state.SkipWithError("the generated document did not parse");
        return;
    }
    size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    const auto settings = std::make_shared<const SettingsLayer>(nullptr, SettingsLayer::Kind::Base, "bench");
    size_t editCount = 0;
    for (auto _ : state) {
        auto formatter = compiler::Formatter::create(
            [&](const std::string&) { return root; },
            [&](const support::JSON::LSP::FormattingOptions*, const std::string&) { return settings; }, path);
        core::String error;
        if (!formatter->format(error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        std::vector<support::JSON::LSP::TextEdit> edits;
        formatter->textEdits(text, nullptr, edits);
        editCount = edits.size();
        benchmark::DoNotOptimize(edits.data());
    }
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
    state.counters["document_lines"] = static_cast<double>(lines);
    state.counters["edits"] = static_cast<double>(editCount);
}

BENCHMARK(BM_FormatDocument)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
