// A keystroke that the analysis takes in place, in one large document: a blank typed near the
// top (every later line moves by a byte) and an empty line put in near the top and taken away
// again (every later line moves by a line), in documents of 10,000, 50,000 and 200,000 lines.
// Each iteration is one keystroke as the change analysis hands it over: the change planned
// against the document's position table and carried out on its tree and tables. The document is
// the generated project's classes, one after another, parsed as the server parses it. Beside
// them, what a reparse pays for the document's position tables (the fill of the step "Tokens
// collected"), the first keystroke after a fill, which prepares the table for edits, and the first
// keystroke after an analysis (4 MiB), the tables prepared as the analysis prepares them once it
// is published.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../../common/generated_project.h"
#include "compiler/diagnostics.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/block_text.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/in_place_edits.h"
#include "compiler/server/analysis/position_index.h"
#include "support/threadpool_manager.h"

namespace {

const std::string kPath = "/doc.k";

// At least `lines` lines of the generated project's classes, or at least `bytes` bytes of them.
std::string documentOf(size_t lines, size_t bytes = SIZE_MAX) {
    std::string text;
    size_t count = 0;
    for (size_t round = 0; count < lines && text.size() < bytes; ++round) {
        const bench::GeneratedProject project = bench::generateProject(1, 50);
        for (const auto& [path, file] : project.files) {
            // Each round's names apart from the others'.
            std::string renamed = file;
            for (size_t at = 0; (at = renamed.find("Class", at)) != std::string::npos; at += 5)
                renamed.insert(at + 5, "R" + std::to_string(round) + "_");
            text += renamed;
            count += size_t(std::count(file.begin(), file.end(), '\n'));
        }
    }
    return text;
}

struct Document {
    explicit Document(size_t count, size_t bytes = SIZE_MAX) : text(documentOf(count, bytes)) {
        compiler::ParseOptions options;
        options.quietInactiveBranches = true;
        options.recoverFromErrors = true;
        const compiler::DiscardReportsScope quiet;
        analysis.storeParsedFile(kPath, compiler::parseFile(kPath, text, options), true);
        lines = compiler::server::linesOf(text);
        for (const std::string_view line : lines) starts.push_back(uint64_t(line.data() - text.data()));
    }

    std::string text;
    std::vector<std::string_view> lines;
    std::vector<uint64_t> starts;
    compiler::Analysis analysis{[](const std::string& path) -> const std::string& { return path; }};
};

// Types a blank behind the indentation of the document's second line, which `line` holds (and
// then holds with the blank), or deletes one there; false when it was not taken in place.
bool typeABlank(Document& document, std::string& line, bool deleteIt = false) {
    std::string typed = line;
    if (deleteIt) typed.erase(4, 1);
    else typed.insert(4, 1, ' ');
    compiler::InPlaceEdits edits(kPath, document.analysis.positionIndex(kPath, true));
    if (edits.addLine(2, document.starts[1], line, typed) || edits.empty()) return false;
    document.analysis.applyEdits(edits);
    line = std::move(typed);
    return true;
}

// A blank typed behind the indentation of the document's second line, one more at each keystroke.
void BM_BlankTypedInPlace(benchmark::State& state) {
    Document document(size_t(state.range(0)));
    std::string line(document.lines[1]);
    for (auto _ : state) {
        if (!typeABlank(document, line)) {
            state.SkipWithError("the blank was not taken in place");
            break;
        }
    }
    state.counters["lines"] = double(document.lines.size());
}
BENCHMARK(BM_BlankTypedInPlace)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The document's position tables filled from its tree, as each reparse fills them into a new
// analysis (the free of the tables filled before is not timed).
void BM_PositionTablesFilled(benchmark::State& state) {
    Document document(size_t(state.range(0)));
    const compiler::TokenPtr file = document.analysis.findFile(kPath);
    compiler::PositionIndex significant, all;
    size_t entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        significant = compiler::PositionIndex();
        all = compiler::PositionIndex();
        state.ResumeTiming();
        compiler::PositionIndex::fill(file, significant, all);
        entries = all.size();
    }
    state.counters["lines"] = double(document.lines.size());
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_PositionTablesFilled)->Arg(10000)->Arg(50000)->Arg(200000)->Iterations(5)->Unit(benchmark::kMicrosecond);

// The first blank typed after a fill of the tables: the keystroke that prepares them for edits.
// The fill is not timed. The document's tree keeps the blanks typed before.
void BM_FirstBlankAfterAFill(benchmark::State& state) {
    Document document(size_t(state.range(0)));
    const compiler::TokenPtr file = document.analysis.findFile(kPath);
    std::string line(document.lines[1]);
    for (auto _ : state) {
        state.PauseTiming();
        document.analysis.storeParsedFile(kPath, file, true);
        state.ResumeTiming();
        if (!typeABlank(document, line)) {
            state.SkipWithError("the blank was not taken in place");
            break;
        }
    }
    state.counters["lines"] = double(document.lines.size());
}
// A few iterations: each one's untimed fill costs far more than the keystroke after it.
BENCHMARK(BM_FirstBlankAfterAFill)->Arg(10000)->Arg(50000)->Arg(200000)->Iterations(5)->Unit(benchmark::kMicrosecond);

// What the analysis does for a document's tables once it is published, ahead of the editor's keys
// (on the pool), and the wait for it to be over.
void prepareAhead(support::ThreadPoolManager& pool, Document& document) {
    document.analysis.prepareForEditsAhead(&pool, {kPath});
    document.analysis.awaitPreparationsAhead();
}

// The first blank typed after an analysis of a document of so many KiB: the tables filled as a
// reparse fills them and prepared as the published analysis prepares them before any key comes
// (neither is timed), then the keystroke. The blanks typed before stay in the tree.
void BM_FirstKeystrokeAfterAnAnalysis(benchmark::State& state) {
    support::ThreadPoolManager pool;
    Document document(SIZE_MAX, size_t(state.range(0)) << 10);
    const compiler::TokenPtr file = document.analysis.findFile(kPath);
    std::string line(document.lines[1]);
    for (auto _ : state) {
        state.PauseTiming();
        document.analysis.storeParsedFile(kPath, file, true);
        prepareAhead(pool, document);
        state.ResumeTiming();
        if (!typeABlank(document, line)) {
            state.SkipWithError("the blank was not taken in place");
            break;
        }
    }
    state.counters["lines"] = double(document.lines.size());
    state.counters["bytes"] = double(document.text.size());
}
BENCHMARK(BM_FirstKeystrokeAfterAnAnalysis)->Arg(1024)->Arg(4096)->Iterations(5)->Unit(benchmark::kMicrosecond);

// The preparation of a document of so many KiB for edits as the pool makes it once an analysis is
// published (no keystroke waits for it unless one comes before it is over).
void BM_TablesPreparedAhead(benchmark::State& state) {
    Document document(SIZE_MAX, size_t(state.range(0)) << 10);
    const compiler::TokenPtr file = document.analysis.findFile(kPath);
    const compiler::PositionIndex& all = *document.analysis.positionIndex(kPath, true);
    const std::atomic<bool> stop{false};
    for (auto _ : state) {
        compiler::PositionIndex::Preparation made = all.preparedApart(file, &stop);
        if (!made.complete()) state.SkipWithError("the preparation stopped");
        state.PauseTiming();
        made = compiler::PositionIndex::Preparation();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(document.text.size());
}
BENCHMARK(BM_TablesPreparedAhead)->Arg(4096)->Iterations(5)->Unit(benchmark::kMicrosecond);

// An empty line put in before the document's second line, then taken away: each keystroke is
// planned as the change analysis plans it, from the stretches of lines that the text's blocks
// tell changed (the edit of the blocks is part of it).
struct EmptyLines {
    explicit EmptyLines(Document& edited) : document(edited), text(edited.text), at(size_t(edited.starts[1])) {}

    // False when the keystroke was not taken in place.
    bool keystroke() {
        compiler::server::BlockText now = text;
        now.replace({inserted ? compiler::server::BlockText::Replacement{at, at + 1, ""}
                              : compiler::server::BlockText::Replacement{at, at, "\n"}});
        compiler::InPlaceEdits edits(kPath, document.analysis.positionIndex(kPath, true));
        const char* why = nullptr;
        for (const auto& stretch : compiler::server::BlockText::changedStretches(text, now))
            if (!why)
                why = edits.addLines(uint32_t(stretch.firstLine + 1), stretch.before, stretch.starts, stretch.after,
                                     stretch.reachesEnd);
        if (why || edits.empty()) return false;
        document.analysis.applyEdits(edits);
        text = std::move(now);
        inserted = !inserted;
        return true;
    }

    Document& document;
    compiler::server::BlockText text;
    const size_t at;
    bool inserted = false;
};

void BM_EmptyLineInPlace(benchmark::State& state) {
    Document document(size_t(state.range(0)));
    EmptyLines lines(document);
    for (auto _ : state) {
        if (!lines.keystroke()) {
            state.SkipWithError("the empty line was not taken in place");
            break;
        }
    }
    state.counters["lines"] = double(document.lines.size());
}
BENCHMARK(BM_EmptyLineInPlace)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The keystrokes after the first in a document of so many KiB: a blank typed and deleted again, or
// an empty line put in and taken away. The first keystroke, which is not timed, puts an empty line
// in and takes it away again.
void BM_LaterKeystrokes(benchmark::State& state, bool blank) {
    Document document(SIZE_MAX, size_t(state.range(0)) << 10);
    std::string line(document.lines[1]);
    EmptyLines lines(document);
    if (!lines.keystroke() || !lines.keystroke()) state.SkipWithError("the empty line was not taken in place");
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        if (blank ? !typeABlank(document, line, !typed) : !lines.keystroke()) {
            state.SkipWithError("the keystroke was not taken in place");
            break;
        }
    }
    state.counters["lines"] = double(document.lines.size());
    state.counters["bytes"] = double(document.text.size());
}
BENCHMARK_CAPTURE(BM_LaterKeystrokes, blank, true)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LaterKeystrokes, empty_line, false)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
