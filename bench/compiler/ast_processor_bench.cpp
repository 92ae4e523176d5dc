// The per-file AST processor steps on their own: the depth check over a packed file, and the
// replacement of compile-time constants in a file full of them.
#include <benchmark/benchmark.h>

#include <string>

#include "compiler/ast_processor.h"
#include "compiler/diagnostics.h"
#include "compiler/tokenizer.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"

namespace {

// Statements that use the early constants, with blocks for some depth.
std::string generateSource(size_t minimumBytes) {
    static const char* const kConstants[] = {"#file_name", "#line",     "#dir_name", "#win32",
                                             "#jit",       "#start_dir", "#file_path", "#desktop"};
    std::string text;
    for (unsigned n = 0; text.size() < minimumBytes; ++n) {
        const std::string i = std::to_string(n);
        text += "if x" + i + " > " + i + "\n";
        for (const char* constant : kConstants) text += "    v" + i + " = " + constant + "\n";
        text += "end\n";
    }
    return text;
}

// Reports of a run go nowhere.
class Silent final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override {}
};

void BM_CheckDepth(benchmark::State& state) {
    Silent silent;
    compiler::DiagnosticCollector* previous = compiler::setDiagnosticCollector(&silent);
    const std::string source = generateSource(1 << 20);
    const compiler::TokenPtr file = compiler::parseFile("bench.k", source);
    const compiler::AST_Processor processor(nullptr);
    for (auto _ : state) {
        processor.checkDepth(file);
        benchmark::DoNotOptimize(file.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
    compiler::setDiagnosticCollector(previous);
}
BENCHMARK(BM_CheckDepth)->Unit(benchmark::kMillisecond);

void BM_ResolveCTConstants(benchmark::State& state) {
    Silent silent;
    compiler::DiagnosticCollector* previous = compiler::setDiagnosticCollector(&silent);
    const std::string source = generateSource(256 << 10);
    const std::string root = "/work/proj";
    const std::string start = "/work/proj/main.k";
    const compiler::AST_Processor::MinimalConstantResolver resolver(&root, &start);
    const compiler::AST_Processor processor(&resolver);
    for (auto _ : state) {
        state.PauseTiming();
        // The tokenizer's flat file token: every constant is a child of it.
        const compiler::TokenPtr file = compiler::tokenizeFile("src/bench.k", source);
        state.ResumeTiming();
        processor.resolveCTConstants(file);
        benchmark::DoNotOptimize(file.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
    compiler::setDiagnosticCollector(previous);
}
BENCHMARK(BM_ResolveCTConstants)->Unit(benchmark::kMillisecond);

}  // namespace
