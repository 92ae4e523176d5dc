// Reading typical language-server messages with object::parseJson, each beside the compact JSON
// writer on the same value: a textDocument/didChange notification that carries a whole 1 MB
// document, and a completion response of 200 items.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/list.h"
#include "core/map.h"
#include "core/string.h"
#include "core/var.h"
#include "objects/parse_json.h"

#include "../common/lsp_messages.h"

namespace {

// Made on the first call and shared by all later ones, so the timed loop passes a reference and
// builds no new variant for this argument.
const core::Var& emptyObject() {
    static const core::Var value{core::Var::ObjectRef()};
    return value;
}

// About `bytes` of source text: code lines with quotes, tabs, backslashes and some non-ASCII
// letters, so that the JSON form needs escapes.
std::string documentText(size_t bytes) {
    static const char* const kLines[] = {
        "function greet(name: string) -> string {\n",
        "\treturn \"Grüße, \" + name + \"!\";  // salutation\n",
        "}\n",
        "const path: string = \"C:\\\\projects\\\\kestro\\\\main.k\";\n",
        "var label = \"naïve → café \\\"quoted\\\"\";\n",
        "\tif (count > 0) { log(\"東京: \" + count); }\n",
    };
    std::string text;
    // The loop below stops at the first whole line that reaches the size, so the text can
    // overshoot by less than one line. The longest line takes 53 bytes, hence 64 spare ones
    // suffice and the text does not reallocate while growing.
    text.reserve(bytes + 64);
    // Whole lines only, so no multibyte letter is cut in two.
    for (size_t i = 0; text.size() < bytes; ++i) text += kLines[i % (sizeof kLines / sizeof kLines[0])];
    return text;
}

// Built from the inside out: each map or list is complete before it is wrapped in a variant and
// put into its parent, so nothing has to reach back into a value already stored.
core::Var didChangeMessage(size_t bytes) {
    core::Map textDocument;
    textDocument.set("uri", core::Var("file:///home/user/project/src/main.k"));
    textDocument.set("version", core::Var(int32_t(42)));
    core::Map change;
    change.set("text", core::Var(documentText(bytes)));
    core::List changes;
    // The change has a text and no range, which in the protocol means that it replaces the whole
    // document.
    changes.append(core::Var(change));
    core::Map params;
    params.set("textDocument", core::Var(textDocument));
    params.set("contentChanges", core::Var(changes));
    core::Map message;
    message.set("jsonrpc", core::Var("2.0"));
    message.set("method", core::Var("textDocument/didChange"));
    message.set("params", core::Var(params));
    return core::Var(message);
}

using bench_messages::completionMessage;

// Shared by the reading and writing benchmarks, so both work on text in the same form.
core::String compactJson(const core::Var& value) { return value.toJson(0, 2, 0, 0, 0); }

void parseMessage(benchmark::State& state, const core::Var& message) {
    const core::String json = compactJson(message);
    // Checked once before timing: a parser that loses or alters something ends the benchmark with
    // an error instead of giving a meaningless speed.
    if (!(object::parseJson(json, emptyObject()) == message)) {
        state.SkipWithError("the parsed message differs from the written one");
        return;
    }
    for (auto _ : state) {
        // The parsed value is destroyed within the pass, so the time includes freeing its tree.
        core::Var value = object::parseJson(json, emptyObject());
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}

void writeMessage(benchmark::State& state, const core::Var& message) {
    size_t bytes = 0;
    for (auto _ : state) {
        const core::String json = compactJson(message);
        // The text lives only inside the loop, so its size is kept here for the rate below. The
        // message does not change, so the last size stands for every pass.
        bytes = json.size();
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_ParseJsonDidChange(benchmark::State& state) {
    // The temporary message lives until the call returns, and it is built before the timed loop
    // starts.
    parseMessage(state, didChangeMessage(static_cast<size_t>(state.range(0))));
}
// 1 << 20 is 1048576 bytes of source text; the JSON is longer, since quotes and backslashes gain
// escapes.
BENCHMARK(BM_ParseJsonDidChange)->Arg(1 << 20);

void BM_WriteJsonDidChange(benchmark::State& state) {
    writeMessage(state, didChangeMessage(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_WriteJsonDidChange)->Arg(1 << 20);

void BM_ParseJsonCompletion(benchmark::State& state) {
    parseMessage(state, completionMessage(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ParseJsonCompletion)->Arg(200);

void BM_WriteJsonCompletion(benchmark::State& state) {
    writeMessage(state, completionMessage(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_WriteJsonCompletion)->Arg(200);

}  // namespace
