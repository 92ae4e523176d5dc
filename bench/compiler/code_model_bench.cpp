// The resolution of every method body of a large project, which every reparse runs after the
// object model is built: the generated project of the object-model benchmark is parsed and built,
// then all its bodies are checked, once with one pool worker and once with as many as the
// hardware has. The figure is the body resolution alone, in lines of source per second. A second
// benchmark measures the share of the editor-link collection that follows the resolution.
//
// The engine's classes are declared once per process, so each iteration runs in a child process
// of its own (see the object-model benchmark).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <unordered_map>

#include "../common/child_process.h"
#include "../common/generated_project.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace {

// Counts the reports, which the pool's workers hand in at once: a generated project that resolves
// with reports would measure error paths, so the benchmark refuses it.
class CountingCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override { reports.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<uint64_t> reports{0};
};

// In the child: the seconds of the body resolution and the number of reports; a negative figure
// when the project did not parse or build.
std::array<double, 2> resolveOnce(const bench::GeneratedProject& project, uint64_t workers) {
    CountingCollector collector;
    compiler::setDiagnosticCollector(&collector);
    type_library::TypeLibraryImpl::processLibrary();
    compiler::ObjectModel::FileMap files;
    compiler::IncludeTable includes;
    if (!bench::parseProject(project, files, includes)) return {-1, 0};
    support::ThreadPoolManager pool;
    pool.setMaxLimitedTasks(workers);
    // The model keeps references to its root folder and start file.
    const std::string rootFolder = "gen";
    const std::string startFile = "gen/main.k";
    try {
        compiler::ObjectModel model(files, includes, rootFolder, startFile);
        model.build();
        const uint64_t buildReports = collector.reports.load();
        const auto start = std::chrono::steady_clock::now();
        compiler::code_model::resolveProgramBodies(&model);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return {seconds, static_cast<double>(collector.reports.load() - buildReports)};
    } catch (...) {
        return {-2, 0};
    }
}

void BM_ResolveAllBodies(benchmark::State& state) {
    const bench::GeneratedProject project = bench::generateProject(40, 20);
    const uint64_t workers = state.range(0) == 0 ? std::max(1u, std::thread::hardware_concurrency())
                                                  : static_cast<uint64_t>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        std::array<double, 2> figures{};
        if (!bench::measureInChild([&project, workers] { return resolveOnce(project, workers); }, figures) ||
            figures[0] < 0) {
            state.SkipWithError("the generated project did not build");
            return;
        }
        if (figures[1] != 0) {
            state.SkipWithError("the generated project's bodies reported errors");
            return;
        }
        state.SetIterationTime(figures[0]);
        total += figures[0];
    }
    state.counters["workers"] = benchmark::Counter(static_cast<double>(workers));
    state.counters["lines"] = benchmark::Counter(static_cast<double>(project.lines));
    // The iterations ran in children: the figure comes from their own clocks.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(project.lines) *
                                                   static_cast<double>(state.iterations()) / total);
}
// 1: one worker; 0: every hardware thread.
BENCHMARK(BM_ResolveAllBodies)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The link tables as the server keeps them: a token's first declaration and its last hover
// generator and completion producer.
struct LinkTables {
    std::unordered_map<compiler::TokenPtr, compiler::TokenPtr> declarations;
    std::unordered_map<compiler::TokenPtr, std::shared_ptr<compiler::HoverGenerator>> hovers;
    std::unordered_map<compiler::TokenPtr, compiler::CompletionProducer> completions;
};

// Collects the editor links of every item as the server's resolve does after the bodies: the
// items' own links (headers, types, constants) and, with `bodies`, the walks of the resolved
// bodies' nodes. Without them the figure is that of the collection before the nodes had walks.
void collectLinks(bool bodies, LinkTables& tables) {
    const compiler::code_model::LinkSink sink = [&tables](const compiler::TokenPtr& use,
                                                          const compiler::TokenPtr& declaration,
                                                          const std::shared_ptr<compiler::HoverGenerator>& generator) {
        tables.declarations.emplace(use, declaration);
        tables.hovers[use] = generator;
    };
    const compiler::code_model::CompletionRegistrar registrar =
        [&tables](const compiler::TokenPtr& token, const compiler::CompletionProducer& producer) {
            tables.completions[token] = producer;
        };
    using Walked = compiler::code_model::Base<compiler::code_model::NoCodeGenerator>;
    const auto walkBody = [&](const object_model::MethodPtr& method) {
        if (!bodies || !method || !method->body) return;
        if (const auto* body = dynamic_cast<const Walked*>(method->body.get())) {
            body->collectDefinitionLinks(sink);
            body->collectCompletionLinks(registrar);
        }
    };
    const auto walkMethod = [&](const object_model::MethodPtr& method) {
        method->addHoverLinks(sink);
        method->addCompletionItems(registrar);
        walkBody(method);
    };
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    if (const object_model::MethodPtr main = library.findGlobalMethod("___main()")) walkBody(main);
    for (const auto& [file, constant] : library.fileConstants()) {
        if (!constant) continue;
        constant->addHoverLinks(sink);
        constant->addCompletionLinks(registrar);
    }
    for (const auto& [file, method] : library.fileMethods()) {
        if (method && !method->has(object_model::MethodAttribute::Generated)) walkMethod(method);
    }
    for (const auto& [file, fileClass] : library.fileClasses()) {
        if (!fileClass) continue;
        fileClass->addHoverLinks(sink);
        fileClass->addCompletionLinks(registrar);
        for (const auto& [name, method] : fileClass->methodsByName) walkBody(method);
    }
}

// In the child: the seconds of the body resolution, of the link collection and the number of
// links; negative when the project did not parse or build.
std::array<double, 3> resolveAndCollectOnce(const bench::GeneratedProject& project, bool bodies) {
    CountingCollector collector;
    compiler::setDiagnosticCollector(&collector);
    type_library::TypeLibraryImpl::processLibrary();
    compiler::ObjectModel::FileMap files;
    compiler::IncludeTable includes;
    if (!bench::parseProject(project, files, includes)) return {-1, 0, 0};
    support::ThreadPoolManager pool;
    pool.setMaxLimitedTasks(1);
    const std::string rootFolder = "gen";
    const std::string startFile = "gen/main.k";
    try {
        compiler::ObjectModel model(files, includes, rootFolder, startFile);
        model.build();
        const auto start = std::chrono::steady_clock::now();
        compiler::code_model::resolveProgramBodies(&model);
        const auto resolved = std::chrono::steady_clock::now();
        LinkTables tables;
        collectLinks(bodies, tables);
        const auto collected = std::chrono::steady_clock::now();
        return {std::chrono::duration<double>(resolved - start).count(),
                std::chrono::duration<double>(collected - resolved).count(),
                static_cast<double>(tables.hovers.size() + tables.completions.size())};
    } catch (...) {
        return {-2, 0, 0};
    }
}

// The share of the link collection in a whole-project resolve (body resolution, then links),
// one worker: 0 collects what the items link alone (the collection before the nodes had link
// walks), 1 adds the walks of every body's nodes. The time is the collection's; "share" is its
// part of resolution plus collection.
void BM_LinkCollectionShare(benchmark::State& state) {
    const bench::GeneratedProject project = bench::generateProject(40, 20);
    const bool bodies = state.range(0) != 0;
    double resolving = 0, collecting = 0, links = 0;
    for (auto _ : state) {
        std::array<double, 3> figures{};
        if (!bench::measureInChild([&project, bodies] { return resolveAndCollectOnce(project, bodies); }, figures) ||
            figures[0] < 0) {
            state.SkipWithError("the generated project did not build");
            return;
        }
        state.SetIterationTime(figures[1]);
        resolving += figures[0];
        collecting += figures[1];
        links = figures[2];
    }
    state.counters["resolve_ms"] = benchmark::Counter(1000 * resolving / static_cast<double>(state.iterations()));
    state.counters["links"] = benchmark::Counter(links);
    state.counters["share_%"] = benchmark::Counter(100 * collecting / (resolving + collecting));
}
BENCHMARK(BM_LinkCollectionShare)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
