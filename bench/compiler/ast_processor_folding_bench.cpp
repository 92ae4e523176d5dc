// Constant folding over a file of constant declarations whose values mix every operator family,
// the work the object model's constant phase and the `#if` conditions hand to the folder. Each
// iteration folds a freshly parsed tree (the parse is not timed); reports expressions per second.
#include <benchmark/benchmark.h>

#include <string>

#include "compiler/ast_processor.h"
#include "compiler/diagnostics.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"

namespace {

std::string generateSource(unsigned declarations) {
    std::string text;
    for (unsigned n = 0; n < declarations; ++n) {
        const std::string i = std::to_string(n);
        text += "constant int64 C" + i + " = (" + i + " * 3 + 7) << 2 | 0x10 & ~" + i + " ^ -" + i + " % 5\n";
        text += "constant bool B" + i + " = " + i + " >= 10 && !(" + i + ".5 ~= 2.5) || " + i + " == 3\n";
        text += "constant string S" + i + " = \"item \" + " + i + " / 2\n";
    }
    return text;
}

class Silent final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override {}
};

void BM_FoldConstantDeclarations(benchmark::State& state) {
    const unsigned declarations = 2000;
    static const std::string source = generateSource(declarations);
    Silent silent;
    compiler::DiagnosticCollector* previous = compiler::setDiagnosticCollector(&silent);
    const std::string root;
    const std::string start;
    const compiler::AST_Processor::MinimalConstantResolver resolver(&root, &start);
    const compiler::AST_Processor processor(&resolver);
    // The tree lives until the next untimed stretch, so that freeing it is not timed either.
    compiler::TokenPtr file;
    for (auto _ : state) {
        state.PauseTiming();
        file.reset();
        file = compiler::parseFile("bench.k", source);
        state.ResumeTiming();
        if (!file) {
            state.SkipWithError("the generated source does not parse");
            break;
        }
        processor.simplifyConstantExpressions(file);
        benchmark::DoNotOptimize(file.get());
    }
    file.reset();
    compiler::setDiagnosticCollector(previous);
    state.counters["declarations/s"] = benchmark::Counter(
        static_cast<double>(declarations) * 3 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FoldConstantDeclarations)->Unit(benchmark::kMillisecond);

}  // namespace
