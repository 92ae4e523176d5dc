// The tokenizer, and the whole per-file parse (the tokenizer, the three packer passes and the AST
// processor's depth check, compile-time constants and message directives), on a generated source of more
// than 5 MB with the usual mix of a project: class definitions with constants, properties and
// methods, expressions of every operator family, strings with escapes, comments, numbers in
// every base and compile-time conditional blocks. Reports bytes and lines per second; the parse also
// reports its memory per source token: the allocations it makes and the heap bytes its tree holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "compiler/diagnostics.h"
#include "compiler/tokenizer.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"
#include "compiler/token_arena.h"
#include "../common/allocation_counter.h"

namespace {

std::string hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return buffer;
}

std::string generateSource(size_t minimumBytes) {
    std::string text;
    text.reserve(minimumBytes + 4096);
    text += "#include \"lib/base.k\"\n// autoformat: indent=4 tabs=no\n\n";
    for (unsigned n = 0; text.size() < minimumBytes; ++n) {
        const std::string i = std::to_string(n);
        text += "// Actor number " + i + ", one of many\n";
        text += "define BaseObject Actor" + i + "\n";
        text += "    constant int32 LIMIT_" + i + " = 0x" + hex(n * 2654435761u) + "\n";
        text += "    constant int64 BIG = 1_000_000 * " + i + "\n";
        text += "    property real32 speed = " + i + ".25e-1\n";
        text += "    property string label\n        getter : getLabel\n        no setter\n    end\n\n";
        text += "    /* Moves the actor by one step\n       and tells whether it moved. */\n";
        text += "    method move(real32 dx, real32 dy) override returns bool\n";
        text += "        if dx == 0 && dy == 0\n            return false\n";
        text += "        elseif dx ~= dy || dy >= 1_000 \xF0\x9F\xA4\xB7 null\n";
        text += "            x += dx * speed - (dy << 2) % 7\n";
        text += "        else\n            y = [1, 2, 3][n] + {\"key\": 'value'}.size() / 0.5\n        end\n";
        text += "        message = \"actor \\\"" + i + "\\\" moved\\tby \\u00e9\\x41\" + `raw text`\n";
        text += "        loop j = 0; j < 10; j++\n";
        text += "            total = total + values[j, 1] \\\n                - 0b1010_0101 ^ 0o17 | ~mask\n";
        text += "        end\n";
        text += "        #if #ios\n            trace(\"moved\", x, y)  // on phones only\n        #end\n";
        text += "        return true\n    end\nend\n\n";
    }
    return text;
}

// Nothing in the generated source is reported; a collector keeps any surprise off the log.
class SilentCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override {}
};

// With the argument 1 the tokens are made in an arena, as a parse makes them.
void BM_TokenizeFile(benchmark::State& state) {
    static const std::string source = generateSource(5u << 20);
    const auto lines = static_cast<double>(std::count(source.begin(), source.end(), '\n'));
    SilentCollector collector;
    compiler::DiagnosticCollector* previous = compiler::setDiagnosticCollector(&collector);
    const auto tokenize = [inArena = state.range(0) != 0] {
        if (!inArena) return compiler::tokenizeFile("bench.k", source);
        const compiler::TokenArena::Handle arena;
        return compiler::tokenizeFile("bench.k", source, arena.get());
    };
    // One untimed run first: the first touch of a few hundred megabytes of fresh heap costs more
    // than the tokenizing itself on some machines, and a server reparses with a warm heap.
    const bool warm = tokenize() != nullptr;
    size_t tokens = 0;
    for (auto _ : state) {
        const auto file = tokenize();
        if (!warm || !file) {
            state.SkipWithError("the generated source does not tokenize");
            break;
        }
        tokens = file->children.size() + file->noise.size();
        benchmark::DoNotOptimize(file.get());
    }
    compiler::setDiagnosticCollector(previous);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
    state.counters["lines/s"] = benchmark::Counter(lines * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["tokens"] = static_cast<double>(tokens);
    state.counters["MB"] = static_cast<double>(source.size()) / (1 << 20);
}
BENCHMARK(BM_TokenizeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParseFile(benchmark::State& state) {
    static const std::string source = generateSource(5u << 20);
    const auto lines = static_cast<double>(std::count(source.begin(), source.end(), '\n'));
    SilentCollector collector;
    compiler::DiagnosticCollector* previous = compiler::setDiagnosticCollector(&collector);
    // The conditions are evaluated by the AST processor, as in the server (`#ios` is false on the
    // default platform, so the branches are parked and packed by pass 3). With the argument 1 the
    // parse goes on after grammar errors, as the server's does (the source has none: this is what
    // being ready to costs).
    compiler::ParseOptions options;
    options.recoverFromErrors = state.range(0) != 0;
    const bool warm = compiler::parseFile("bench.k", source, options) != nullptr;
    for (auto _ : state) {
        const auto file = compiler::parseFile("bench.k", source, options);
        if (!warm || !file) {
            state.SkipWithError("the generated source does not parse");
            break;
        }
        benchmark::DoNotOptimize(file.get());
    }
    // One more parse, untimed, with the allocations counted; the heap is measured while its tree
    // is alive. Per token of the flat sequence, that is per lexeme of the source.
    {
        const bench::AllocationScope scope;
        const auto file = compiler::parseFile("bench.k", source, options);
        const bench::AllocationCounts counts = scope.counts();
        size_t tokens = 0;
        for (auto token = file ? file->nextToken.lock() : nullptr; token; token = token->nextToken.lock()) ++tokens;
        if (tokens > 0) {
            state.counters["tokens"] = static_cast<double>(tokens);
            state.counters["allocs/token"] = static_cast<double>(counts.allocations) / static_cast<double>(tokens);
            state.counters["heap bytes/token"] = static_cast<double>(counts.liveBytes) / static_cast<double>(tokens);
        }
    }
    compiler::setDiagnosticCollector(previous);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
    state.counters["lines/s"] = benchmark::Counter(lines * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(source.size()) / (1 << 20);
}
BENCHMARK(BM_ParseFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
