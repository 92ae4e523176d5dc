// Benchmarks of what the memory budget adds for the files it leaves out: the scan of their texts
// for the names they may declare, filed by hash (every file of a 20,000-file branch left out, the
// worst case, on one thread), and the publication of a file with 200 reports of names that cannot
// be resolved against the names of those files.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/server/analysis/declared_names.h"
#include "compiler/server/report_store.h"
#include "support/json/lsp_core.h"

namespace {

constexpr int kFiles = 20000;

// A file of the branch: a global, a class with a property and four-line methods (some 600 bytes).
std::string branchFile(int number) {
    const std::string n = std::to_string(number);
    std::string text = "int32 g_" + n + " = " + n + "\n// the file's own class\ndefine sprite Ball" + n +
                       "\n    property int32 speed = 1\nend\n";
    for (int method = 0; method < 5; ++method)
        text += "method f" + n + "_m" + std::to_string(method) + "(int32 amount) returns int32\n    int32 total = amount * 2\n"
                "    return total + " + std::to_string(method) + "\nend\n";
    return text;
}

const std::vector<std::string>& branch() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> made;
        for (int number = 0; number < kFiles; ++number) made.push_back(branchFile(number));
        return made;
    }();
    return texts;
}

std::shared_ptr<compiler::LeftOutNames> scanned(const std::vector<std::string>& texts) {
    auto names = std::make_shared<compiler::LeftOutNames>();
    for (size_t file = 0; file < texts.size(); ++file)
        for (const std::string_view name : compiler::scanDeclaredNames(texts[file]).names)
            names->add(uint32_t(file), name);
    names->seal();
    return names;
}

void BM_ScanLeftOutFiles(benchmark::State& state) {
    const std::vector<std::string>& texts = branch();
    int64_t bytes = 0;
    for (const std::string& text : texts) bytes += int64_t(text.size());
    for (auto _ : state) benchmark::DoNotOptimize(scanned(texts));
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_ScanLeftOutFiles)->Unit(benchmark::kMillisecond);

// 200 reports, half of names that files left out declare, half of names that none does.
void BM_PublicationBesideLeftOutFiles(benchmark::State& state) {
    compiler::ReportStore store;
    for (int report = 0; report < 200; ++report) {
        const std::string name = report % 2 == 0 ? "f" + std::to_string(report * 97) + "_m1" : "typo" + std::to_string(report);
        store.addError(5, core::String(), core::SourceInfo(), core::SourceInfo(std::string("/w/x.k"), report + 1, 1, ""),
                       core::String("Cannot find method '" + name + "'"), {});
    }
    compiler::ReportStore::LeftOut leftOut;
    leftOut.memoryMiB = 2048;
    for (int file = 0; file < kFiles; ++file) {
        leftOut.paths.insert("/w/file" + std::to_string(file) + ".k");
        leftOut.names.push_back("file" + std::to_string(file) + ".k");
    }
    leftOut.declared = scanned(branch());
    store.setLeftOut(std::move(leftOut));
    const compiler::UriOfPath uriOf = [](const std::string& path) { return "file://" + path; };
    for (auto _ : state) benchmark::DoNotOptimize(store.publication("/w/x.k", {}, {}, uriOf));
}
BENCHMARK(BM_PublicationBesideLeftOutFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
