// The parses kept across builds: a key is the same only when every input of the parse is (a table
// of each part changed), the cache keeps one value per path, lets go of what it is told to, and
// takes look-ups and keeps from many threads at once; and builds over one cache parse only the
// files whose key changed, share the other files' values with the analysis before, and give what a
// build without the cache gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/diagnostic_levels.h"
#include "common/temp_dir.h"
#include "compiler/compile_profiles.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/include_names.h"
#include "compiler/server/analysis/parse_cache.h"
#include "compiler/server/analysis/parsed_file.h"
#include "compiler/server/features/document_symbols.h"
#include "compiler/server/report_store.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::ParseCache;
using compiler::ParsedFile;
using compiler::ParseKey;
using compiler::ParseSettings;

ParseKey keyOf(const std::string& path, const std::string& text, ParseSettings settings = {}) {
    ParseKey key;
    key.path = path;
    key.setText(text);
    key.settings = std::make_shared<const ParseSettings>(std::move(settings));
    return key;
}

ParseCache::Value valueOf(ParseKey key) {
    return ParsedFile::make(nullptr, false, compiler::ReportEvents(), ParsedFile::FileTokenLine::AsParsed,
                            std::move(key));
}

TEST(ParseCache, AnEqualKeyFindsTheValueKept) {
    ParseCache cache;
    const ParseCache::Value value = valueOf(keyOf("/p/a.k", "int32 x = 1\n"));
    cache.keep(value);
    // Another key of the same inputs: its settings are compared by value.
    EXPECT_EQ(cache.find(keyOf("/p/a.k", "int32 x = 1\n")), value);
    EXPECT_EQ(cache.counts().hits, 1u);
    EXPECT_EQ(cache.counts().misses, 0u);
    // A value without a key, or one an edit changed, is not kept.
    cache.keep(ParsedFile::make(nullptr, false, compiler::ReportEvents()));
    const ParseCache::Value edited = valueOf(keyOf("/p/b.k", ""));
    edited->markEdited();
    cache.keep(edited);
    EXPECT_EQ(cache.size(), 1u);
}

// Each row changes one input of the key that a value was kept under.
struct KeyChange {
    const char* name;
    std::function<void(ParseKey&, ParseSettings&)> change;
};

const KeyChange kKeyChanges[] = {
    {"path", [](ParseKey& key, ParseSettings&) { key.path = "/p/b.k"; }},
    {"text of the same length", [](ParseKey& key, ParseSettings&) { key.setText("int32 y = 1\n"); }},
    // A hash that collides does not make the text the same: the process's own check tells them apart.
    {"text with the same hash", [](ParseKey& key, ParseSettings&) { key.setText("int32 y = 1\n"); },},
    {"outside the project", [](ParseKey& key, ParseSettings&) { key.inProject = false; }},
    {"the start file", [](ParseKey& key, ParseSettings&) { key.startFile = true; }},
    {"not analysed", [](ParseKey& key, ParseSettings&) { key.analysed = false; }},
    {"root", [](ParseKey&, ParseSettings& settings) { settings.root = "/q"; }},
    {"root text", [](ParseKey&, ParseSettings& settings) { settings.rootText = "/q"; }},
    {"start file", [](ParseKey&, ParseSettings& settings) { settings.startFile = "/p/m.k"; }},
    {"start file name", [](ParseKey&, ParseSettings& settings) { settings.startFileName = "m.k"; }},
    {"no constant resolver", [](ParseKey&, ParseSettings& settings) { settings.withConstantResolver = false; }},
    {"carriage returns", [](ParseKey&, ParseSettings& settings) { settings.keepCarriageReturns = true; }},
    {"no recovery", [](ParseKey&, ParseSettings& settings) { settings.recoverFromErrors = false; }},
    {"inactive branches reported", [](ParseKey&, ParseSettings& settings) { settings.quietInactiveBranches = false; }},
    {"compiler", [](ParseKey&, ParseSettings& settings) { settings.compilerProfile = &settings; }},
    {"platform", [](ParseKey&, ParseSettings& settings) { settings.platformProfile = &settings; }},
    {"no options", [](ParseKey&, ParseSettings& settings) { settings.withOptions = !settings.withOptions; }},
    {"a diagnostic's level", [](ParseKey&, ParseSettings& settings) { settings.diagnosticLevels.back() += 1; }},
    {"a stored level", [](ParseKey&, ParseSettings& settings) { settings.storedLevels.back() += 1; }},
    {"diag-all", [](ParseKey&, ParseSettings& settings) { settings.diagAll += 1; }},
    {"permissive", [](ParseKey&, ParseSettings& settings) { settings.permissive = !settings.permissive; }},
    {"legacy", [](ParseKey&, ParseSettings& settings) { settings.legacy = !settings.legacy; }},
    {"compilation permissive",
     [](ParseKey&, ParseSettings& settings) { settings.compilationPermissive = !settings.compilationPermissive; }},
    {"legacy mode", [](ParseKey&, ParseSettings& settings) { settings.legacyMode = !settings.legacyMode; }},
    {"tracing level", [](ParseKey&, ParseSettings& settings) { settings.intrusiveCallStackTracingLevel += 1; }},
    {"collector", [](ParseKey&, ParseSettings& settings) { settings.collector = &settings; }},
};

TEST(ParseCache, AKeyThatDiffersInAnyInputFindsNothing) {
    const testing_support::DiagnosticLevels levels(ProgramOptions::Array, 4);
    const ParseSettings current = ParseSettings::current();
    ASSERT_EQ(current.diagnosticLevels.size(), size_t(ProgramOptions::DiagnosticCount));
    for (const KeyChange& row : kKeyChanges) {
        SCOPED_TRACE(row.name);
        ParseCache cache;
        const ParseKey kept = keyOf("/p/a.k", "int32 x = 1\n", current);
        cache.keep(valueOf(kept));
        ASSERT_NE(cache.find(keyOf("/p/a.k", "int32 x = 1\n", current)), nullptr);
        ParseKey changed = kept;
        ParseSettings settings = *kept.settings;
        row.change(changed, settings);
        changed.settings = std::make_shared<const ParseSettings>(settings);
        if (std::string(row.name) == "text with the same hash") changed.textHash = kept.textHash;
        EXPECT_EQ(cache.find(changed), nullptr);
    }
}

// The process's state that the parse reads is in the settings taken now: each row changes it and
// puts it back.
struct StateChange {
    const char* name;
    std::function<void()> change, restore;
};

TEST(ParseCache, TheSettingsTakenNowFollowWhatTheParseReads) {
    const testing_support::DiagnosticLevels levels(ProgramOptions::Array, 4);
    ProgramOptions& options = *ProgramOptions::instance();
    const StateChange rows[] = {
        {"platform", [] { compiler::selectPlatform("osx"); }, [] { compiler::selectPlatform(""); }},
        {"compiler", [] { compiler::selectCompiler("AOT"); }, [] { compiler::selectCompiler("JIT"); }},
        {"a diagnostic's level", [&] { options.diagLevels[ProgramOptions::Array] = 5; },
         [&] { options.diagLevels[ProgramOptions::Array] = 4; }},
        {"permissive", [&] { options.compilationPermissive = !options.compilationPermissive; },
         [&] { options.compilationPermissive = !options.compilationPermissive; }},
        {"legacy", [&] { options.legacyMode = !options.legacyMode; },
         [&] { options.legacyMode = !options.legacyMode; }},
        {"tracing level", [&] { options.intrusiveCallStackTracingLevel += 2; },
         [&] { options.intrusiveCallStackTracingLevel -= 2; }},
    };
    for (const StateChange& row : rows) {
        SCOPED_TRACE(row.name);
        const ParseSettings before = ParseSettings::current();
        row.change();
        EXPECT_FALSE(ParseSettings::current() == before);
        row.restore();
        EXPECT_TRUE(ParseSettings::current() == before);
    }
}

TEST(ParseCache, OneValuePerPathAndOnlyThePathsRetained) {
    ParseCache cache;
    const ParseCache::Value first = valueOf(keyOf("/p/a.k", "1"));
    const ParseCache::Value second = valueOf(keyOf("/p/a.k", "2"));
    const ParseCache::Value other = valueOf(keyOf("/p/b.k", "3"));
    cache.keep(first);
    cache.keep(second);
    cache.keep(other);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find(keyOf("/p/a.k", "2")), second);
    // A key that the path's value was not parsed under takes the entry out: the parse that
    // follows replaces it.
    EXPECT_EQ(cache.find(keyOf("/p/a.k", "1")), nullptr);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find(keyOf("/p/a.k", "2")), nullptr);
    cache.keep(second);

    const std::vector<ParseCache::Value> dropped = cache.retainOnly({"/p/a.k", "/p/c.k"});
    EXPECT_EQ(dropped, std::vector<ParseCache::Value>{other});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find(keyOf("/p/b.k", "3")), nullptr);
}

// The retention of the paths a walk hands over: those kept, the others handed back, a path walked
// twice or one without an entry no matter.
TEST(ParseCache, RetainHeldKeepsThePathsItsWalkHandsOver) {
    ParseCache cache;
    const ParseCache::Value a = valueOf(keyOf("/p/a.k", "1")), b = valueOf(keyOf("/p/b.k", "2")),
                            c = valueOf(keyOf("/p/c.k", "3"));
    for (const ParseCache::Value& value : {a, b, c}) cache.keep(value);
    const std::vector<std::string> walked{"/p/a.k", "/p/c.k", "/p/a.k", "/p/d.k"};
    const auto pointers = [](const std::vector<std::string>& paths) {
        std::vector<const std::string*> held;
        for (const std::string& path : paths) held.push_back(&path);
        return held;
    };
    const std::vector<ParseCache::Value> dropped = cache.retainHeld(pointers(walked), nullptr);
    EXPECT_EQ(dropped, std::vector<ParseCache::Value>{b});
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find(keyOf("/p/a.k", "1")), a);
    EXPECT_EQ(cache.find(keyOf("/p/b.k", "2")), nullptr);
    // A later retention holds only what its own walk hands over.
    const std::vector<std::string> onlyC{"/p/c.k"};
    const std::vector<ParseCache::Value> later = cache.retainHeld(pointers(onlyC), nullptr);
    EXPECT_EQ(later, std::vector<ParseCache::Value>{a});
    EXPECT_EQ(cache.retainHeld({}, nullptr).size(), 1u);
    EXPECT_EQ(cache.size(), 0u);
}

// On a pool, the look-ups and the sweeps of the shards run in parts: a retention of every other
// path of many (every shard holds some) keeps those and hands back exactly the others.
TEST(ParseCache, RetainHeldInPartsKeepsWhatItIsHanded) {
    support::ThreadPoolManager pool;
    ParseCache cache;
    std::vector<std::string> paths, held;
    std::vector<ParseCache::Value> values;
    for (int n = 0; n < 2000; ++n) {
        paths.push_back("/p/file" + std::to_string(n) + ".k");
        values.push_back(valueOf(keyOf(paths.back(), std::to_string(n))));
        cache.keep(values.back());
        if (n % 2 == 0) held.push_back(paths.back());
    }
    std::vector<const std::string*> pointers;
    for (const std::string& path : held) pointers.push_back(&path);
    std::vector<ParseCache::Value> dropped = cache.retainHeld(pointers, &pool);
    EXPECT_EQ(cache.size(), 1000u);
    std::vector<ParseCache::Value> expected;
    for (size_t n = 1; n < values.size(); n += 2) expected.push_back(values[n]);
    const auto byAddress = [](const ParseCache::Value& a, const ParseCache::Value& b) { return a.get() < b.get(); };
    std::sort(dropped.begin(), dropped.end(), byAddress);
    std::sort(expected.begin(), expected.end(), byAddress);
    EXPECT_EQ(dropped, expected);
    for (size_t n = 0; n < values.size(); n += 2)
        EXPECT_EQ(cache.find(keyOf(paths[n], std::to_string(n))), values[n]) << paths[n];
}

// An entry is named by the path of the value it holds: the value it replaced may go at once, and
// the entry is still found, retained and dropped by its path.
TEST(ParseCache, AnEntryOutlivesTheValueItReplaced) {
    ParseCache cache;
    cache.keep(valueOf(keyOf("/p/a.k", "1")));
    // The first value's only holder was the cache: it goes here.
    const ParseCache::Value second = valueOf(keyOf("/p/a.k", "2"));
    cache.keep(second);
    std::weak_ptr<const ParsedFile> third;
    {
        const ParseCache::Value made = valueOf(keyOf("/p/b.k", "3"));
        third = made;
        cache.keep(made);
        cache.keep(valueOf(keyOf("/p/b.k", "4")));
    }
    EXPECT_TRUE(third.expired());
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find(keyOf("/p/a.k", "2")), second);
    EXPECT_TRUE(cache.retainOnly({"/p/a.k", "/p/b.k"}).empty());
    EXPECT_NE(cache.find(keyOf("/p/b.k", "4")), nullptr);
    EXPECT_TRUE(cache.drop("/p/a.k", second.get()));
    EXPECT_EQ(cache.retainOnly({}).size(), 1u);
    EXPECT_EQ(cache.size(), 0u);
}

TEST(ParseCache, DropTakesOutOnlyTheValueNamed) {
    ParseCache cache;
    const ParseCache::Value kept = valueOf(keyOf("/p/a.k", "1"));
    const ParseCache::Value another = valueOf(keyOf("/p/a.k", "1"));
    cache.keep(kept);
    EXPECT_FALSE(cache.drop("/p/a.k", another.get()));
    EXPECT_FALSE(cache.drop("/p/b.k", kept.get()));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.drop("/p/a.k", kept.get()));
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.find(keyOf("/p/a.k", "1")), nullptr);
}

// The include names of a file go with the value they were worked out of: kept with the path's
// entry while it holds that value, gone when another replaces it, retained with it.
TEST(ParseCache, IncludeNamesGoWithTheValueTheyWereMadeOf) {
    ParseCache cache;
    const ParseCache::Value first = valueOf(keyOf("/p/a.k", "1"));
    const ParseCache::Value second = valueOf(keyOf("/p/a.k", "2"));
    auto names = std::make_shared<compiler::IncludeNames>();
    names->directives.push_back(
        {.tail = "/p/b.k", .folderEnd = 2, .namesFile = 1, .leafAt = 3, .joinable = 1, .base = compiler::IncludeNames::Whole});
    // No entry, or an entry of another value: nothing is kept.
    cache.keepIncludes("/p/a.k", first.get(), names);
    cache.keep(first);
    EXPECT_EQ(cache.includesOf("/p/a.k", first.get()), nullptr);
    cache.keepIncludes("/p/a.k", second.get(), names);
    EXPECT_EQ(cache.includesOf("/p/a.k", first.get()), nullptr);
    cache.keepIncludes("/p/a.k", first.get(), names);
    EXPECT_EQ(cache.includesOf("/p/a.k", first.get()), names);
    EXPECT_EQ(cache.includesOf("/p/a.k", second.get()), nullptr);
    EXPECT_EQ(cache.includesOf("/p/b.k", first.get()), nullptr);
    EXPECT_EQ(cache.counts().includeHits, 1u);
    // Retained with the value; replaced with it.
    EXPECT_TRUE(cache.retainOnly({"/p/a.k"}).empty());
    EXPECT_EQ(cache.includesOf("/p/a.k", first.get()), names);
    cache.keep(second);
    EXPECT_EQ(cache.includesOf("/p/a.k", second.get()), nullptr);
    cache.keep(first);
    EXPECT_EQ(cache.includesOf("/p/a.k", first.get()), nullptr) << "kept anew, without the names made before";
    std::weak_ptr<const compiler::IncludeNames> weak = names;
    names.reset();
    EXPECT_TRUE(weak.expired());
    // A file that includes nothing keeps a mark, found as the one empty list, and it goes with
    // its value too.
    cache.keepIncludes("/p/a.k", first.get(), std::make_shared<compiler::IncludeNames>());
    EXPECT_EQ(cache.includesOf("/p/a.k", first.get()), compiler::IncludeNames::none());
    EXPECT_EQ(cache.includesOf("/p/a.k", second.get()), nullptr);
    cache.keep(second);
    EXPECT_EQ(cache.includesOf("/p/a.k", second.get()), nullptr);
}

// Parse tasks look up and keep side by side, the main thread drops and retains meanwhile: every
// value found is the one kept for its key.
TEST(ParseCache, FindAndKeepFromManyThreadsAtOnce) {
    ParseCache cache;
    const auto settings = std::make_shared<const ParseSettings>();
    constexpr int kThreads = 6, kRounds = 300, kPaths = 8;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&cache, &settings, thread] {
            for (int round = 0; round < kRounds; ++round) {
                ParseKey key = keyOf("/p/" + std::to_string(round % kPaths) + ".k", std::to_string(round % 3));
                key.settings = settings;
                if (const ParseCache::Value found = cache.find(key)) {
                    EXPECT_TRUE(found->key()->sameAs(key));
                } else {
                    cache.keep(valueOf(key));
                }
                if (thread == 0 && round % 50 == 0) cache.retainOnly({"/p/1.k", "/p/2.k"});
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_LE(cache.size(), size_t(kPaths));
    const ParseCache::Counts counts = cache.counts();
    EXPECT_EQ(counts.hits + counts.misses, uint64_t(kThreads * kRounds));
    EXPECT_GT(counts.hits, 0u);
}

// ---- builds over one cache ----

class KeptParses : public ::testing::Test {
protected:
    KeptParses() : folder("kestro_kept_parses") {
        reports.install();
        documents.setRoot(folder.path());
    }
    ~KeptParses() override { reports.uninstall(); }

    // What one build made, and what it shows.
    struct Built {
        std::shared_ptr<compiler::Analysis> analysis;
        // By path (the files' order in the store is the order their parses ended), each file's in
        // the order they were filed.
        std::map<std::string, std::vector<std::string>> reports;
        std::string outline;
        // Each project file's includes (by name in the folder, or in full), sorted, and the files
        // the budget left out.
        std::map<std::string, std::vector<std::string>> includes;
        std::vector<std::string> leftOut;
        ParseCache::Counts counts;
        const ParsedFile* value(const std::string& path) const { return analysis->parsedFile(path).get(); }
    };

    std::string write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
        folder.write(name, text);
        const std::string path = folder.file(name);
        // The text read before goes, as at the editor's report of a change on disk.
        documents.update(path, compiler::DocumentStore::DiskChange{});
        return path;
    }

    // A reparse's build of the project from main.k, over `cache` (none: every file parsed).
    Built build(ParseCache* cache, const std::vector<std::string>& open = {},
                std::optional<compiler::AnalysisBuilder::Settings::Budget> budget = std::nullopt) {
        reports.takeAll();
        type_library::TypeLibraryImpl::processLibrary().reset();
        Built built;
        built.analysis = std::make_shared<compiler::Analysis>(
            [this](const std::string& uri) -> const std::string& { return documents.uriToPath(uri); });
        compiler::AnalysisBuilder::Settings settings;
        settings.project = {folder.path(), folder.path(), folder.file("main.k"), "main.k"};
        settings.budget = budget;
        std::vector<std::string> openPaths;
        for (const std::string& name : open) {
            documents.update(folder.file(name),
                             compiler::DocumentStore::Open{compiler::DocumentStore::pathToUri(folder.file(name))});
            openPaths.push_back(folder.file(name));
        }
        compiler::AnalysisBuilder::Observer quiet;
        const ParseCache::Counts before = cache ? cache->counts() : ParseCache::Counts{};
        compiler::AnalysisBuilder::build({.settings = settings,
                                          .documents = documents,
                                          .target = *built.analysis,
                                          .pool = pool,
                                          .openPaths = openPaths,
                                          .cache = cache},
                                         quiet);
        if (cache) {
            built.counts = {cache->counts().hits - before.hits, cache->counts().misses - before.misses,
                            cache->counts().includeHits - before.includeHits};
            std::set<std::string> held;
            for (const auto& [path, tree] : built.analysis->parsedFiles()) held.insert(path);
            for (const auto& [path, tree] : built.analysis->failedFiles()) held.insert(path);
            cache->retainOnly(held);
        }
        reports.forEachReport({}, [&](const std::string& path, const compiler::Report& report) {
            built.reports[path.substr(folder.path().size())].push_back(
                std::to_string(report.location.line) + ":" + std::to_string(report.location.column) + " " +
                std::to_string(report.level) + " " + report.message.toStdString());
        });
        const auto named = [this](const std::string& path) {
            return path.rfind(folder.path(), 0) == 0 ? path.substr(folder.path().size()) : path;
        };
        if (const auto& table = built.analysis->includes()) {
            for (const auto& [path, tree] : built.analysis->parsedFiles()) {
                if (!tree) continue;
                for (const auto& child : tree->children)
                    if (const std::string* included = child ? compiler::includedPath(*table, *child) : nullptr)
                        built.includes[named(path)].push_back(named(*included));
                std::sort(built.includes[named(path)].begin(), built.includes[named(path)].end());
            }
        }
        for (const std::string& path : built.analysis->leftOutByBudget()) built.leftOut.push_back(named(path));
        for (const auto& [path, tree] : built.analysis->parsedFiles()) {
            built.outline += path.substr(folder.path().size()) + "\n";
            describe(compiler::features::documentSymbols(*built.analysis, path, true), "  ", built.outline);
        }
        return built;
    }

    static void describe(const std::vector<support::JSON::LSP::DocumentSymbol>& symbols, const std::string& indent,
                         std::string& out) {
        for (const auto& symbol : symbols) {
            out += indent + symbol.name.toStdString() + " " + std::to_string(int(symbol.kind)) + " " +
                   std::to_string(symbol.range.start.line) + ":" + std::to_string(symbol.range.start.character) + "-" +
                   std::to_string(symbol.range.end.line) + ":" + std::to_string(symbol.range.end.character) + "\n";
            if (symbol.children) describe(*symbol.children, indent + "  ", out);
        }
    }

    // Three files with findings of the parse (an optional diagnostic, a grammar error) and of the
    // model and the bodies, top-level statements, a class, an instance block with members and a
    // folded constant.
    void writeProject() {
        write("main.k",
              "#include \"a.k\"\n#include \"b.k\"\nint32 x = y + z\n++ x\nmethod f() returns int32\n"
              "    return x + missing\nend\n#if #osx\nQ q\n#else\nR r\n#end\n"
              "define stobj Tower\n    property int32 height = 1\nend\n"
              "constant int32 WAVES = 2 * 3\n"
              "instance Tower g_tower\n    property int32 crew = 3\n    .height = .crew\n"
              "    method rise(int32 by) returns int32\n        .height = .height + by + .crew + WAVES\n"
              "        return .height\n    end\n    .height = .rise(1) + nothing\nend\n");
        write("a.k", "int32 y = 2\ndefine baseobj Ball\n    int32 size = 1\n    method roll()\n    end\nend\n");
        write("b.k", "int32 z = 3\nint32 w = (\n");
    }

    // The editor's report of a change on disk of a file or a folder.
    void reported(const std::string& name) { documents.update(folder.file(name), compiler::DocumentStore::DiskChange{}); }

    support::ThreadPoolManager pool;
    testing_support::TempDir folder;
    compiler::ReportStore reports;
    compiler::DocumentStore documents;
};

TEST_F(KeptParses, AFileChangedIsParsedAloneAndTheOthersAreShared) {
    const testing_support::DiagnosticLevels levels(ProgramOptions::PreIncDecOperator, 4);
    writeProject();
    ParseCache cache;
    const Built first = build(&cache);
    EXPECT_EQ(first.counts.hits, 0u);
    EXPECT_EQ(first.counts.misses, 3u);
    ASSERT_FALSE(first.reports.empty());

    // Nothing changed: every value is taken, and the build shows what a build without the cache does.
    const Built same = build(&cache);
    EXPECT_EQ(same.counts.hits, 3u);
    EXPECT_EQ(same.counts.misses, 0u);
    for (const char* name : {"main.k", "a.k"}) {
        EXPECT_EQ(same.value(folder.file(name)), first.value(folder.file(name)));
    }
    const Built fresh = build(nullptr);
    EXPECT_EQ(same.reports, fresh.reports);
    EXPECT_EQ(same.outline, fresh.outline);
    EXPECT_NE(fresh.value(folder.file("main.k")), first.value(folder.file("main.k")));

    // One file changes: it alone is parsed, the others' values are the analysis's before.
    write("a.k",
          "int32 y = 2\ndefine baseobj Ball\n    int32 size = 2\n    method roll()\n    end\nend\nint32 v = u\n");
    const Built changed = build(&cache);
    EXPECT_EQ(changed.counts.hits, 2u);
    EXPECT_EQ(changed.counts.misses, 1u);
    EXPECT_EQ(changed.value(folder.file("main.k")), same.value(folder.file("main.k")));
    EXPECT_NE(changed.value(folder.file("a.k")), same.value(folder.file("a.k")));
    const Built freshChanged = build(nullptr);
    EXPECT_EQ(changed.reports, freshChanged.reports);
    EXPECT_EQ(changed.outline, freshChanged.outline);
    EXPECT_NE(changed.reports, same.reports);
    // The cache holds one value per path, those of the last build over it.
    EXPECT_EQ(cache.size(), 3u);
}

// A setting that the parse reads parses every file again, and the results are those of a build
// without the cache under that setting.
TEST_F(KeptParses, ASettingThatTheParseReadsParsesEveryFileAgain) {
    const testing_support::DiagnosticLevels levels(ProgramOptions::PreIncDecOperator, 4);
    ProgramOptions& options = *ProgramOptions::instance();
    writeProject();
    const StateChange rows[] = {
        {"platform", [] { compiler::selectPlatform("osx"); }, [] { compiler::selectPlatform(""); }},
        {"a diagnostic's level", [&] { options.diagLevels[ProgramOptions::PreIncDecOperator] = 5; },
         [&] { options.diagLevels[ProgramOptions::PreIncDecOperator] = 4; }},
        {"permissive", [&] { options.compilationPermissive = !options.compilationPermissive; },
         [&] { options.compilationPermissive = !options.compilationPermissive; }},
    };
    for (const StateChange& row : rows) {
        SCOPED_TRACE(row.name);
        ParseCache cache;
        const Built before = build(&cache);
        row.change();
        const Built changed = build(&cache);
        const Built fresh = build(nullptr);
        row.restore();
        EXPECT_EQ(changed.counts.hits, 0u);
        EXPECT_EQ(changed.counts.misses, 3u);
        EXPECT_EQ(changed.reports, fresh.reports);
        EXPECT_EQ(changed.outline, fresh.outline);
        if (std::string(row.name) != "permissive") {
            EXPECT_NE(changed.reports, before.reports);
        }
    }
}

// An edit taken in place makes the edited file's value the analysis's own: the cache lets go of
// it, and an undo back to the text it was parsed from parses the file again, with the results of a
// build without the cache. A value that another analysis still shares takes no edit.
TEST_F(KeptParses, AnEditTakesTheValueOutOfTheCache) {
    writeProject();
    ParseCache cache;
    Built first = build(&cache, {"a.k"});
    const std::string a = folder.file("a.k");
    {
        // Shared with the analysis after it: the cache lets go of it, and the edit is declined.
        const Built second = build(&cache, {"a.k"});
        ASSERT_EQ(second.value(a), first.value(a));
        EXPECT_EQ(cache.size(), 3u);
        EXPECT_FALSE(second.analysis->takePrivate(a, &cache));
        EXPECT_FALSE(second.value(a)->edited());
        EXPECT_EQ(cache.size(), 2u);
    }
    // The analysis alone holds it now.
    EXPECT_TRUE(first.analysis->takePrivate(a, &cache));
    EXPECT_TRUE(first.value(a)->edited());
    EXPECT_TRUE(first.analysis->takePrivate(a, &cache));
    const Built after = build(&cache, {"a.k"});
    EXPECT_EQ(after.counts.misses, 1u);
    EXPECT_EQ(after.counts.hits, 2u);
    EXPECT_NE(after.value(a), first.value(a));
    const Built fresh = build(nullptr, {"a.k"});
    EXPECT_EQ(after.reports, fresh.reports);
    EXPECT_EQ(after.outline, fresh.outline);
}

// The names of a kept file's includes are worked out once, but the disk is looked at for them at
// every build: a file gone, one come, a file or a folder replaced by a link, a file grown past the
// budget or back. Each build over the cache shows what a build without it shows.
TEST_F(KeptParses, TheIncludesOfAKeptFileAreLookedUpOnTheDiskAtEachBuild) {
    namespace stdfs = std::filesystem;
    const compiler::AnalysisBuilder::Settings::Budget budget{300, 1};
    write("main.k", "#include \"a.k\"\n#include \"./sub/b.k\"\n#include \"later.k\"\n#include \"sub/c.k\"\n"
                    "#include \"d.k\"\nint32 x = 1\n");
    write("a.k", "int32 y = 2\n");
    write("sub/b.k", "int32 z = 3\n");
    write("sub/c.k", "int32 c = 3\n");
    write("other/c.k", "int32 oc = 4\n");
    write("d.k", "int32 d = 5\n");
    write("e.k", "int32 e = 6\n");
    // A step: its change of the disk, and what the start file then includes (by name in the
    // folder) and the files the budget leaves out, when there is one.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> includes;
        std::vector<std::string> leftOut = {};
    };
    const std::vector<std::string> all{"/a.k", "/d.k", "/sub/b.k", "/sub/c.k"};
    const std::vector<std::string> withLater{"/a.k", "/d.k", "/later.k", "/sub/b.k", "/sub/c.k"};
    const Step steps[] = {
        {"nothing changed", [] {}, all},
        {"an included file gone", [&] { stdfs::remove(folder.file("a.k")); reported("a.k"); },
         {"/d.k", "/sub/b.k", "/sub/c.k"}},
        {"a missing include come", [&] { write("later.k", "int32 l = 7\n"); }, {"/d.k", "/later.k", "/sub/b.k", "/sub/c.k"}},
        {"the file gone back", [&] { write("a.k", "int32 y = 2\n"); }, withLater},
        {"a file replaced by a link to another",
         [&] {
             stdfs::remove(folder.file("d.k"));
             stdfs::create_symlink(folder.file("e.k"), folder.file("d.k"));
             reported("d.k");
         },
         {"/a.k", "/e.k", "/later.k", "/sub/b.k", "/sub/c.k"}},
        {"a folder replaced by a link to another",
         [&] {
             stdfs::rename(folder.file("sub"), folder.file("old"));
             stdfs::create_directory_symlink(folder.file("other"), folder.file("sub"));
             write("other/b.k", "int32 ob = 8\n");
             reported("sub/b.k");
             reported("sub/c.k");
         },
         {"/a.k", "/e.k", "/later.k", "/other/b.k", "/other/c.k"}},
        {"a file grown past the budget", [&] { write("later.k", "int32 l = 7\n" + std::string(400, '\n')); },
         {"/a.k", "/e.k", "/later.k", "/other/b.k", "/other/c.k"}, {"/later.k"}},
        {"the file made small again", [&] { write("later.k", "int32 l = 7\n"); },
         {"/a.k", "/e.k", "/later.k", "/other/b.k", "/other/c.k"}},
    };
    ParseCache cache;
    for (const bool bounded : {false, true}) {
        const auto bound = bounded ? std::optional(budget) : std::nullopt;
        build(&cache, {}, bound);
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.name) + (bounded ? ", with a budget" : ""));
            step.change();
            const Built kept = build(&cache, {}, bound);
            const Built fresh = build(nullptr, {}, bound);
            // The start file is the same value: its include names came from the cache.
            EXPECT_GE(kept.counts.includeHits, 1u);
            EXPECT_EQ(kept.includes, fresh.includes);
            EXPECT_EQ(kept.reports, fresh.reports);
            EXPECT_EQ(kept.outline, fresh.outline);
            EXPECT_EQ(kept.leftOut, fresh.leftOut);
            EXPECT_EQ(kept.includes.count("/main.k") ? kept.includes.at("/main.k") : std::vector<std::string>{},
                      step.includes);
            EXPECT_EQ(kept.leftOut, bounded ? step.leftOut : std::vector<std::string>{});
        }
        // Back to the first project for the round with the budget.
        stdfs::remove(folder.file("sub"));
        stdfs::rename(folder.file("old"), folder.file("sub"));
        stdfs::remove(folder.file("d.k"));
        write("d.k", "int32 d = 5\n");
        stdfs::remove(folder.file("later.k"));
        for (const char* name : {"later.k", "sub/b.k", "sub/c.k"}) reported(name);
    }
}

}  // namespace
