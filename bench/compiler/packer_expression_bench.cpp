// The expression rules of the statement passes on lines of mixed expressions (operators of every
// precedence, calls, members, indexes, lists, maps, conditionals), packed into trees with
// precedence restored. Reports tokens per second of the packing alone (tokenized once).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <tao/pegtl/nothing.hpp>
#include <tao/pegtl/parse.hpp>
#include <tao/pegtl/rules.hpp>

#include "compiler/diagnostics.h"
#include "compiler/impl/error_control.h"
#include "compiler/impl/packer_expressions.h"
#include "compiler/tokenizer.h"
#include "compiler/token.h"
#include "compiler/token_packer.h"

namespace {

namespace pegtl = tao::pegtl;

// Lines of expressions, each ended by its nl.
struct expression_lines
    : pegtl::star<compiler::expressions_subpass::expression<compiler::Permissive>, compiler::token_nl> {};

std::string generateLines(unsigned count) {
    std::string text;
    for (unsigned n = 0; n < count; ++n) {
        const std::string i = std::to_string(n);
        switch (n % 4) {
        case 0: text += "a" + i + " + b * c - d / 2 % e << 1 || f && g == h\n"; break;
        case 1: text += "obj.move(" + i + ", [1, 2, 3], {\"k\": v}).field[i, j] * -x\n"; break;
        case 2: text += "(x + y) * (z - " + i + ") > 0 ? Class::NAME : ::GLOBAL + .member\n"; break;
        default: text += "list[index(" + i + ")].size() >= limit && !done || count ~= 0.5\n"; break;
        }
    }
    return text;
}

class SilentCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override {}
};

void BM_PackExpressions(benchmark::State& state) {
    SilentCollector collector;
    compiler::DiagnosticCollector* previous = compiler::setDiagnosticCollector(&collector);
    const std::string text = generateLines(static_cast<unsigned>(state.range(0)));
    int64_t tokens = 0;
    std::shared_ptr<compiler::Token> file;
    std::unique_ptr<compiler::TokenPacker> packer;
    std::unique_ptr<compiler::TokenListInput> in;
    for (auto _ : state) {
        // Tokenizing, and freeing the previous tree, stay outside the measured time.
        state.PauseTiming();
        in.reset();
        packer.reset();
        file = compiler::tokenizeFileOrThrow("bench.k", text);
        packer = std::make_unique<compiler::TokenPacker>(compiler::TokenPacker::NextPass{}, file);
        in = std::make_unique<compiler::TokenListInput>(file->children);
        tokens += static_cast<int64_t>(file->children.size());
        state.ResumeTiming();
        const bool matched = pegtl::parse<expression_lines, pegtl::nothing, compiler::ErrorControl>(*in, *packer);
        if (!matched || !in->empty()) state.SkipWithError("the generated lines did not pack");
        benchmark::DoNotOptimize(packer->root);
    }
    state.SetItemsProcessed(tokens);
    compiler::setDiagnosticCollector(previous);
}
BENCHMARK(BM_PackExpressions)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
