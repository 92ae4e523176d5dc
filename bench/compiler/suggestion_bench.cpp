// The "did you mean" suggestions of a reparse in which many names cannot be resolved (a branch
// that removes or renames a widely used class): a project of many classes or global methods, and
// method bodies that name types and call methods that are not there, half of them one edit away
// from a name of the project and half far from every name. The project is parsed, its object
// model built and its bodies resolved as the server does; the figure is the build and the
// resolution together, on one pool worker. The counters tell how many reports there were, how many
// carried suggestions, and a digest of all their texts, which the same project gives whatever
// the search's method is.
//
// The engine's classes are declared once per process, so each iteration runs in a child process
// of its own (see the object-model benchmark).
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <string>

#include "../common/child_process.h"
#include "../common/generated_project.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/object_model.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace {

// Counts the reports and those with related entries, and adds up a hash of each report's texts
// (a sum, so that the order in which the pool's workers hand them in does not matter).
class DigestingCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic& diagnostic) override {
        uint32_t hash = 2166136261u;
        const auto mix = [&hash](const std::string& text) {
            for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
            hash = (hash ^ 0xFFu) * 16777619u;
        };
        const char* file = diagnostic.location.file.c_str();
        mix(std::string(file ? file : "") + ":" + std::to_string(diagnostic.location.line) + ":" +
            std::to_string(diagnostic.location.column));
        mix(diagnostic.message.toStdString());
        for (const auto& [place, text] : diagnostic.related) mix(text.toStdString());
        reports.fetch_add(1, std::memory_order_relaxed);
        if (!diagnostic.related.empty()) suggested.fetch_add(1, std::memory_order_relaxed);
        digest.fetch_add(hash, std::memory_order_relaxed);
    }
    std::atomic<uint64_t> reports{0};
    std::atomic<uint64_t> suggested{0};
    std::atomic<uint32_t> digest{0};
};

constexpr size_t kPerFile = 20;

// `classes` classes Shape0... and `methods` global methods compute0(int32)...; `unknownTypes` local
// declarations of a type that is not there and `unknownCalls` calls of a method that is not
// there, twenty to a method body. Every other unknown name is one edit away from a name that
// exists (Shpae12 for Shape12, compte12 for compute12), the others are far from all; with
// `oneType`, every unknown type is the same far name (a class that a branch removed).
bench::GeneratedProject unknownNamesProject(size_t classes, size_t methods, size_t unknownTypes,
                                            size_t unknownCalls, bool oneType) {
    bench::GeneratedProject project;
    std::string start;
    std::string text;
    size_t file = 0;
    size_t items = 0;
    const auto item = [&](const std::string& declaration) {
        text += declaration;
        if (++items % kPerFile != 0) return;
        const std::string path = "gen/file" + std::to_string(file++) + ".k";
        start += "#include \"" + path + "\"\n";
        project.files.emplace_back(path, std::move(text));
        text.clear();
    };
    for (size_t n = 0; n < classes; ++n) item("define baseobj Shape" + std::to_string(n) + "\nend\n");
    for (size_t n = 0; n < methods; ++n) {
        item("method compute" + std::to_string(n) + "(int32 value) returns int32\n    return value\nend\n");
    }
    std::string body;
    size_t probes = 0;
    size_t lines = 0;
    const auto line = [&](const std::string& statement) {
        body += "    " + statement + "\n";
        if (++lines % kPerFile != 0) return;
        item("method probe" + std::to_string(probes++) + "()\n" + body + "end\n");
        body.clear();
    };
    for (size_t n = 0; n < unknownTypes; ++n) {
        const std::string number = std::to_string(classes ? n % classes : n);
        line((oneType ? std::string("Absent") : n % 2 ? "Absent" + number : "Shpae" + number) + " item");
    }
    for (size_t n = 0; n < unknownCalls; ++n) {
        const std::string number = std::to_string(methods ? n % methods : n);
        line("int32 got = " + (n % 2 ? "missing_step" + number : "compte" + number) + "(1)");
    }
    if (!body.empty()) item("method probe" + std::to_string(probes) + "()\n" + body + "end\n");
    if (!text.empty()) {
        const std::string path = "gen/file" + std::to_string(file) + ".k";
        start += "#include \"" + path + "\"\n";
        project.files.emplace_back(path, std::move(text));
    }
    start += "int32 done = 1\n";
    project.files.emplace_back("gen/main.k", std::move(start));
    for (const auto& entry : project.files) {
        for (const char c : entry.second) project.lines += c == '\n';
    }
    return project;
}

// In the child: the seconds of the build and the resolution, the reports, those with suggestions
// and the digest; negative seconds when the project did not parse or build.
std::array<double, 4> buildAndResolveOnce(const bench::GeneratedProject& project) {
    DigestingCollector collector;
    compiler::setDiagnosticCollector(&collector);
    type_library::TypeLibraryImpl::processLibrary();
    compiler::ObjectModel::FileMap files;
    compiler::IncludeTable includes;
    if (!bench::parseProject(project, files, includes)) return {-1, 0, 0, 0};
    support::ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    const std::string rootFolder = "gen";
    const std::string startFile = "gen/main.k";
    try {
        const auto start = std::chrono::steady_clock::now();
        compiler::ObjectModel model(files, includes, rootFolder, startFile);
        model.build();
        compiler::code_model::resolveProgramBodies(&model);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return {seconds, static_cast<double>(collector.reports.load()), static_cast<double>(collector.suggested.load()),
                static_cast<double>(collector.digest.load())};
    } catch (...) {
        return {-2, 0, 0, 0};
    }
}

// Arguments: classes, global methods, unknown type names, unknown calls, whether the unknown type
// names are one.
void BM_UnknownNames(benchmark::State& state) {
    const size_t unknownTypes = static_cast<size_t>(state.range(2));
    const size_t unknownCalls = static_cast<size_t>(state.range(3));
    const bench::GeneratedProject project = unknownNamesProject(
        static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)), unknownTypes, unknownCalls,
        state.range(4) != 0);
    std::array<double, 4> figures{};
    for (auto _ : state) {
        if (!bench::measureInChild([&project] { return buildAndResolveOnce(project); }, figures) || figures[0] < 0) {
            state.SkipWithError("the generated project did not build");
            return;
        }
        if (figures[1] < static_cast<double>(unknownTypes + unknownCalls)) {
            state.SkipWithError("the generated project's unknown names were not all reported");
            return;
        }
        state.SetIterationTime(figures[0]);
    }
    state.counters["reports"] = benchmark::Counter(figures[1]);
    state.counters["suggested"] = benchmark::Counter(figures[2]);
    state.counters["digest"] = benchmark::Counter(figures[3]);
}
BENCHMARK(BM_UnknownNames)
    ->Args({8000, 0, 8000, 0, 0})
    ->Args({8000, 0, 8000, 0, 1})
    ->Args({0, 8000, 0, 2000, 0})
    ->Args({8000, 0, 0, 0, 0})
    ->Args({0, 8000, 0, 0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
