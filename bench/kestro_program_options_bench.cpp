// The diagnostic getters run at every check of the analysers.
#include <benchmark/benchmark.h>

#include "kestro_program_options.h"

namespace {

void BM_DiagnosticGetter(benchmark::State& state) {
    // The instance is fetched once, so the loop times the getter alone.
    const ProgramOptions& options = *ProgramOptions::instance();
    for (auto _ : state) {
        DiagnosticSetting setting = options.diagLossyCast();
        benchmark::DoNotOptimize(setting);
    }
}
BENCHMARK(BM_DiagnosticGetter);

// One pass handles all four texts, so the reported time covers four lookups. A text is converted
// only after it was accepted; a refused one adds 0 to the sum.
void BM_DiagnosticLevelText(benchmark::State& state) {
    const std::string texts[] = {"warning", "q", "default warning", "e"};
    int32_t sum = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) sum += DiagnosticLevel::accepts(text) ? DiagnosticLevel::toCode(text) : 0;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DiagnosticLevelText);

}  // namespace
