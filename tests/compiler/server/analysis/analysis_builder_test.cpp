// The build of an analysis from source texts: which files it parses and lists, which it keeps as
// failed, what it reports for each, the open documents outside the project, and what its caller's
// observer is told between the steps.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostic_levels.h"
#include "common/param_name.h"
#include "common/temp_dir.h"
#include "compiler/compiler_errors.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/analysis/declared_names.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/report_store.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"
#include "support/threadpool_manager.h"

namespace {

using testing_support::AnalysisFromText;

// One project: its files (the start file first) and the names open in the editor (the start file
// when none), then what the build leaves, by file name.
struct BuildRow {
    const char* name = "";
    std::vector<std::pair<std::string, std::string>> files = {};
    std::vector<std::string> open = {};
    std::set<std::string> parsed = {};           // complete trees
    std::set<std::string> failed = {};           // the partial trees kept for lookups
    std::set<std::string> fileList = {};         // the project's own files
    std::map<std::string, size_t> reports = {};  // the reports filed for each file
    bool model = true;                           // the object model was built
};

void PrintTo(const BuildRow& row, std::ostream* out) { *out << row.name; }

// Past the nesting limit: the one grammar error that still ends a file's parse, in its second
// packer pass, so that the first pass's tree is kept.
const std::string kTooDeep = "int32 y = 2\nx = " + std::string(300, '(') + "\n";

const BuildRow kBuilds[] = {
    {.name = "a start file alone",
     .files = {{"main.k", "int32 x = 1\n"}},
     .parsed = {"main.k"},
     .fileList = {"main.k"}},
    {.name = "includes followed from the start file",
     .files = {{"main.k", "#include \"a.k\"\n#include \"./b.k\"\nint32 x = 1\n"},
               {"a.k", "int32 y = 2\n"},
               {"b.k", "int32 z = 3\n"},
               {"unused.k", "int32 w = 4\n"}},
     .parsed = {"a.k", "b.k", "main.k"},
     .fileList = {"a.k", "b.k", "main.k"}},
    {.name = "an open document outside the project",
     .files = {{"main.k", "int32 x = 1\n"}, {"other.k", "int32 w = 4\n"}},
     .open = {"main.k", "other.k"},
     .parsed = {"main.k", "other.k"},
     .fileList = {"main.k"}},
    {.name = "a document outside the project follows no include",
     .files = {{"main.k", "int32 x = 1\n"},
               {"other.k", "#include \"lib.k\"\n#include \"./nope.k\"\n"},
               {"lib.k", "int32 y = 2\n"}},
     .open = {"main.k", "other.k"},
     .parsed = {"main.k", "other.k"},
     .fileList = {"main.k"}},
    {.name = "an include cycle parses each file once",
     .files = {{"main.k", "#include \"a.k\"\n#include \"./nope.k\"\n"},
               {"a.k", "#include \"b.k\"\n#include \"main.k\"\n#include \"./nope.k\"\n"},
               {"b.k", "#include \"a.k\"\n#include \"./nope.k\"\n"}},
     .parsed = {"a.k", "b.k", "main.k"},
     .fileList = {"a.k", "b.k", "main.k"},
     .reports = {{"a.k", 1}, {"b.k", 1}, {"main.k", 1}}},
    {.name = "a failed project file keeps its partial tree",
     .files = {{"main.k", "#include \"bad.k\"\nint32 x = 1\n"}, {"bad.k", kTooDeep}},
     .parsed = {"main.k"},
     .failed = {"bad.k"},
     .fileList = {"main.k"},
     .reports = {{"bad.k", 1}}},
    {.name = "a failed project file open in the editor is no outside file",
     .files = {{"main.k", "#include \"bad.k\"\nint32 x = 1\n"}, {"bad.k", kTooDeep}},
     .open = {"main.k", "bad.k"},
     .parsed = {"main.k"},
     .failed = {"bad.k"},
     .fileList = {"main.k"},
     .reports = {{"bad.k", 1}}},
    {.name = "a project file with a grammar error keeps its tree",
     .files = {{"main.k", "#include \"bad.k\"\nint32 x = 1\n"}, {"bad.k", "int32 y = 2\nend\n"}},
     .parsed = {"bad.k", "main.k"},
     .fileList = {"bad.k", "main.k"},
     .reports = {{"bad.k", 1}}},
    {.name = "a file with a string left open keeps its tree",
     .files = {{"main.k", "#include \"broken.k\"\nint32 x = 1\n"}, {"broken.k", "string s = \"open\n"}},
     .parsed = {"broken.k", "main.k"},
     .fileList = {"broken.k", "main.k"},
     .reports = {{"broken.k", 1}}},
    {.name = "a start file with a grammar error follows its includes",
     .files = {{"main.k", "#include \"a.k\"\nint32 x = 1\nend\n"}, {"a.k", "int32 y = 2\n"}},
     .parsed = {"a.k", "main.k"},
     .fileList = {"a.k", "main.k"},
     .reports = {{"main.k", 1}}},
    {.name = "a failed start file lists nothing",
     .files = {{"main.k", kTooDeep}},
     .failed = {"main.k"},
     .reports = {{"main.k", 1}},
     .model = false},
};

class BuildFromTexts : public ::testing::TestWithParam<BuildRow> {
protected:
    // The names of the row's files by their paths in the project folder.
    static std::map<std::string, std::string> namesByPath(const AnalysisFromText& project, const BuildRow& row) {
        std::map<std::string, std::string> names;
        for (const auto& [name, text] : row.files) names[project.path(name)] = name;
        return names;
    }
    static std::set<std::string> named(const std::map<std::string, std::string>& names,
                                       const std::set<std::string>& paths) {
        std::set<std::string> result;
        for (const std::string& path : paths) result.insert(names.count(path) ? names.at(path) : path);
        return result;
    }
    template <typename Map>
    static std::set<std::string> keys(const Map& map) {
        std::set<std::string> result;
        for (const auto& entry : map) result.insert(entry.first);
        return result;
    }
};

TEST_P(BuildFromTexts, ParsesListsAndReportsEachFile) {
    const BuildRow& row = GetParam();
    // An include of a missing file is reported at each parse of the file that names it.
    const testing_support::DiagnosticLevels levels(ProgramOptions::NonExistentFile, 5);
    AnalysisFromText project(row.files, row.open);
    compiler::Analysis& analysis = project.analysis();
    const auto names = namesByPath(project, row);
    EXPECT_EQ(named(names, keys(analysis.parsedFiles())), row.parsed);
    std::set<std::string> failed;
    for (const auto& [path, partial] : analysis.failedFiles())
        if (partial) failed.insert(path);
    EXPECT_EQ(named(names, failed), row.failed);
    const compiler::PathList& fileList = analysis.projectFileList();
    EXPECT_EQ(named(names, std::set<std::string>(fileList.begin(), fileList.end())), row.fileList);
    std::map<std::string, size_t> reports;
    project.diagnostics().forEachReport({}, [&](const std::string& path, const compiler::Report&) {
        ++reports[names.count(path) ? names.at(path) : path];
    });
    EXPECT_EQ(reports, row.reports);
    // Whatever the build parsed, project file or not, is indexed for the queries at a position.
    for (const std::string& name : row.parsed) EXPECT_TRUE(analysis.findTokenAt(project.path(name), 1, 1, false)) << name;
    EXPECT_EQ(analysis.objectModel() != nullptr, row.model);
}

INSTANTIATE_TEST_SUITE_P(Projects, BuildFromTexts, ::testing::ValuesIn(kBuilds),
                         testing_support::NameBy(&BuildRow::name));

// A build driven as the server drives it, over files on disk, with an observer that writes down
// what it is told and what the analysis holds at that moment.
class BuildSteps : public ::testing::Test {
protected:
    struct Told final : compiler::AnalysisBuilder::Observer {
        explicit Told(BuildSteps& owner) : test(owner) {}
        void filesRead() override { told("files read"); }
        void filesParsed(const compiler::AnalysisBuilder::FileMap& parsed,
                         const compiler::AnalysisBuilder::FileMap& outside) override {
            std::string step = "project files:";
            for (const auto& [path, file] : compiler::AnalysisBuilder::projectFilesOf(parsed, outside))
                step += " " + test.nameOf(path);
            step += ", parsed:";
            for (const auto& [path, file] : test.analysis.parsedFiles()) step += " " + test.nameOf(path);
            told(step + (test.analysis.objectModel() ? ", a model" : ", no model"));
        }
        void progress(const char* message, uint32_t percentage) override {
            told(std::string(message) + " " + std::to_string(percentage));
        }
        // Writes the step down; the step that `stopAt` begins asks the pool's work to stop.
        void told(const std::string& step) {
            steps.push_back(step);
            if (stopAt && step.rfind(stopAt, 0) == 0) test.pool.requestStop();
        }
        BuildSteps& test;
        std::vector<std::string> steps;
        const char* stopAt = nullptr;
    };

    BuildSteps() : folder("kestro_build") {
        reports.install();
        documents.setRoot(folder.path());
        // As at the start of every reparse: the registry goes back to the engine's own types.
        type_library::TypeLibraryImpl::processLibrary().reset();
    }
    ~BuildSteps() override { reports.uninstall(); }

    std::string write(const std::string& name, const std::string& text) {
        folder.write(name, text);
        return folder.file(name);
    }
    std::string nameOf(const std::string& path) const { return path.substr(folder.path().size() + 1); }
    // Builds with `start` as the start file (missing or not) and `open` open in the editor.
    void build(const std::string& start, const std::vector<std::string>& open, bool parseOnly = false) {
        compiler::AnalysisBuilder::Settings settings;
        settings.project = {folder.path(), folder.path(), folder.file(start), start};
        settings.budget = budget;
        std::vector<std::string> openPaths;
        for (const std::string& name : open) {
            documents.update(folder.file(name), compiler::DocumentStore::Open{compiler::DocumentStore::pathToUri(folder.file(name))});
            openPaths.push_back(folder.file(name));
        }
        compiler::AnalysisBuilder::build({.settings = settings,
                                          .documents = documents,
                                          .target = analysis,
                                          .pool = pool,
                                          .openPaths = openPaths,
                                          .parseOnly = parseOnly},
                                         told);
    }

    support::ThreadPoolManager pool;
    testing_support::TempDir folder;
    compiler::ReportStore reports;
    compiler::DocumentStore documents;
    std::optional<compiler::AnalysisBuilder::Settings::Budget> budget;
    compiler::Analysis analysis{[this](const std::string& uri) -> const std::string& { return documents.uriToPath(uri); }};
    Told told{*this};
};

// The file list and the documents' first notifications go out once every file is parsed and
// before the model is built; the progress follows the model's steps.
TEST_F(BuildSteps, TheObserverIsToldBetweenTheSteps) {
    write("main.k", "#include \"a.k\"\nint32 x = 1\n");
    write("a.k", "int32 y = 2\n");
    write("other.k", "int32 w = 4\n");
    build("main.k", {"main.k", "other.k"});
    const std::vector<std::string> expected = {"files read",
                                               "project files: a.k main.k, parsed: a.k main.k other.k, no model",
                                               "Building object model 55", "Collecting tokens 65",
                                               "Resolving code 75"};
    EXPECT_EQ(told.steps, expected);
    EXPECT_TRUE(analysis.objectModel());
    EXPECT_TRUE(analysis.findTokenAt(folder.file("other.k"), 1, 1, false));
}

// A parse alone stops once the files are parsed: no model, no progress, no position tables.
TEST_F(BuildSteps, AParseAloneStopsAfterTheParse) {
    write("main.k", "#include \"a.k\"\nint32 x = 1\n");
    write("a.k", "int32 y = 2\n");
    build("main.k", {}, true);
    const std::vector<std::string> expected = {"files read", "project files: a.k main.k, parsed: a.k main.k, no model"};
    EXPECT_EQ(told.steps, expected);
    EXPECT_FALSE(analysis.objectModel());
    EXPECT_TRUE(analysis.findFile(folder.file("a.k")));
    EXPECT_FALSE(analysis.findTokenAt(folder.file("a.k"), 1, 1, false));
}

// A start file that cannot be read is one error of that file at its start; there is no model, and
// an open document outside the project is still parsed and indexed.
TEST_F(BuildSteps, AMissingStartFileIsOneErrorOfThatFile) {
    write("other.k", "int32 w = 4\n");
    build("missing.k", {"other.k"});
    std::vector<std::string> reported;
    reports.forEachReport({}, [&](const std::string& path, const compiler::Report& report) {
        reported.push_back(nameOf(path) + " " + std::to_string(report.level) + " " +
                           std::to_string(report.location.line) + ":" + std::to_string(report.location.column));
        EXPECT_NE(report.message.toStdString().find(path), std::string::npos) << report.message.toStdString();
    });
    EXPECT_EQ(reported, std::vector<std::string>{"missing.k 5 0:0"});
    const std::vector<std::string> expected = {"files read", "project files:, parsed: other.k, no model",
                                               "Building object model 55"};
    EXPECT_EQ(told.steps, expected);
    EXPECT_TRUE(analysis.projectFileList().empty());
    EXPECT_FALSE(analysis.objectModel());
    EXPECT_TRUE(analysis.findTokenAt(folder.file("other.k"), 1, 1, false));
}

// Once the pool's work is to stop, the build stops at its next step with ParseStopped, whenever
// the stop comes: before it the parse tasks end at their first chunk of tokens, leaving no file,
// no report and no include followed; after the parse the model is not made, and after the model
// its bodies are not resolved.
struct StopRow {
    const char* name;
    const char* stopAt;  // the step told when the stop comes; null: before the build
    std::vector<std::string> steps;
    std::set<std::string> parsed;
    bool model;
};

void PrintTo(const StopRow& row, std::ostream* out) { *out << row.name; }

const StopRow kStops[] = {
    {.name = "before the build", .stopAt = nullptr, .steps = {}, .parsed = {}, .model = false},
    {.name = "once the files are parsed",
     .stopAt = "project files",
     .steps = {"files read", "project files: a.k main.k, parsed: a.k main.k, no model", "Building object model 55"},
     .parsed = {"a.k", "main.k"},
     .model = false},
    {.name = "while the code is resolved",
     .stopAt = "Resolving code",
     .steps = {"files read", "project files: a.k main.k, parsed: a.k main.k, no model", "Building object model 55",
               "Collecting tokens 65", "Resolving code 75"},
     .parsed = {"a.k", "main.k"},
     .model = true},
};

class BuildStops : public BuildSteps, public ::testing::WithParamInterface<StopRow> {};

TEST_P(BuildStops, AtTheNextStep) {
    const StopRow& row = GetParam();
    write("main.k", "#include \"a.k\"\nint32 x = 1\nmethod f() returns int32\n    return x + missing\nend\n");
    write("a.k", "int32 y = 2\n");
    told.stopAt = row.stopAt;
    if (!row.stopAt) pool.requestStop();
    EXPECT_THROW(build("main.k", {"main.k"}), compiler::ParseStopped);
    EXPECT_EQ(told.steps, row.steps);
    std::set<std::string> parsed;
    for (const auto& [path, file] : analysis.parsedFiles()) parsed.insert(nameOf(path));
    EXPECT_EQ(parsed, row.parsed);
    EXPECT_EQ(static_cast<bool>(analysis.objectModel()), row.model);
    // The body that names `missing` was never resolved, so nothing reports it.
    EXPECT_EQ(reports.countReports(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stops, BuildStops, ::testing::ValuesIn(kStops), testing_support::NameBy(&StopRow::name));

// With a budget on the source, the files it takes are analysed and those beyond get an empty tree
// that follows no text, with a warning on the first line that names the budget and its option;
// an include of a file beyond is not followed. The start file is charged first, then the open
// documents, smallest first, then the project's closed files in the order they are included: the
// files the start file includes, then those that they include. A file that does not fit is left
// out and the later ones are still charged. main.k (100 bytes) includes a.k (100) and b.k (100),
// a.k includes c.k (300), b.k includes d.k (50).
struct BudgetRow {
    const char* name = "";
    std::optional<uint64_t> limit = {};  // none: no budget
    std::vector<std::string> open = {};
    std::set<std::string> analysed = {};
    std::set<std::string> beyond = {};
};

void PrintTo(const BudgetRow& row, std::ostream* out) { *out << row.name; }

const BudgetRow kBudgets[] = {
    {.name = "no budget", .limit = std::nullopt, .open = {}, .analysed = {"a.k", "b.k", "c.k", "d.k", "main.k"}},
    {.name = "all within", .limit = 650, .open = {}, .analysed = {"a.k", "b.k", "c.k", "d.k", "main.k"}},
    // In a walk into each include before the next, c.k would fit before b.k and d.k.
    {.name = "closed files in the order they are included",
     .limit = 500,
     .open = {},
     .analysed = {"a.k", "b.k", "d.k", "main.k"},
     .beyond = {"c.k"}},
    {.name = "an open document first",
     .limit = 400,
     .open = {"d.k"},
     .analysed = {"a.k", "b.k", "d.k", "main.k"},
     .beyond = {"c.k"}},
    // The document stays analysed, as one outside the project, though its includer is beyond.
    {.name = "an open document whose includer is beyond",
     .limit = 400,
     .open = {"c.k"},
     .analysed = {"c.k", "main.k"},
     .beyond = {"a.k", "b.k"}},
    {.name = "not even the start file", .limit = 99, .open = {}, .analysed = {}, .beyond = {"main.k"}},
    // A large open document does not take the start file's place.
    {.name = "the start file before an open document",
     .limit = 350,
     .open = {"c.k"},
     .analysed = {"a.k", "b.k", "d.k", "main.k"},
     .beyond = {"c.k"}},
    // Tabs restored at once: the small document is charged before the large one, which does
    // not fit, and the files after it are still charged (a.k fits, b.k no longer does).
    {.name = "a small open document before a large one",
     .limit = 260,
     .open = {"c.k", "d.k"},
     .analysed = {"a.k", "d.k", "main.k"},
     .beyond = {"b.k", "c.k"}},
};

class BuildWithBudget : public BuildSteps, public ::testing::WithParamInterface<BudgetRow> {
protected:
    // `text` filled up to `size` bytes with a comment line.
    void writeSized(const std::string& name, const std::string& text, size_t size) {
        write(name, text + "//" + std::string(size - text.size() - 3, 'x') + "\n");
    }
};

TEST_P(BuildWithBudget, TakesTheStartFileAndOpenDocumentsThenTheFilesInTheOrderTheyAreIncluded) {
    const BudgetRow& row = GetParam();
    writeSized("main.k", "#include \"a.k\"\n#include \"b.k\"\n", 100);
    writeSized("a.k", "#include \"c.k\"\nint32 a = 1\n", 100);
    writeSized("b.k", "#include \"d.k\"\nint32 b = 2\n", 100);
    writeSized("c.k", "int32 c = 3\n", 300);
    writeSized("d.k", "int32 d = 4\n", 50);
    if (row.limit) budget = compiler::AnalysisBuilder::Settings::Budget{*row.limit, 7};
    build("main.k", row.open);
    std::set<std::string> analysed;
    std::set<std::string> beyond;
    for (const auto& [path, file] : analysis.parsedFiles()) {
        ASSERT_TRUE(file) << path;
        const bool empty = !file->next().lock();
        EXPECT_EQ(empty, !analysis.followsText(path)) << path;
        (empty ? beyond : analysed).insert(nameOf(path));
    }
    EXPECT_EQ(analysed, row.analysed);
    EXPECT_EQ(beyond, row.beyond);
    // A file that alone exceeds the budget is told so; another that it would beside those before it.
    const std::map<std::string, uint64_t> sizes{{"main.k", 100}, {"a.k", 100}, {"b.k", 100}, {"c.k", 300}, {"d.k", 50}};
    const std::string limit = std::to_string(row.limit.value_or(0));
    std::set<std::string> warned;
    reports.forEachReport({}, [&](const std::string& path, const compiler::Report& report) {
        warned.insert(nameOf(path));
        EXPECT_EQ(report.level, 4);
        EXPECT_EQ(std::make_pair(report.location.line, report.location.column), std::make_pair(uint64_t(1), uint64_t(1)));
        const uint64_t size = sizes.at(nameOf(path));
        EXPECT_EQ(report.message.toStdString(),
                  size > row.limit.value_or(0)
                      ? "File not analysed: its " + std::to_string(size) + " bytes exceed the " + limit +
                            " bytes of source that the memory budget of 7 MiB allows (option memory-budget)"
                      : "File not analysed: with the files analysed before it, it would exceed the " + limit +
                            " bytes of source that the memory budget of 7 MiB allows (option memory-budget)");
    });
    EXPECT_EQ(warned, row.beyond);
    // The scan of the files left out knows the variable each declares.
    const std::shared_ptr<const compiler::LeftOutNames> names = analysis.leftOutNames();
    ASSERT_EQ(static_cast<bool>(names), !row.beyond.empty());
    const std::vector<std::string>& leftOut = analysis.leftOutByBudget();
    for (size_t index = 0; index < leftOut.size(); ++index) {
        const std::string file = nameOf(leftOut[index]);
        if (file == "main.k") continue;
        EXPECT_EQ(names->filesDeclaring(file.substr(0, 1)), std::vector<uint32_t>{uint32_t(index)}) << file;
    }
}

// The files that only files left out include are not parsed, but what they may declare is
// scanned all the same, under the file left out that includes them; the files parsed are not
// scanned, and a name that no file declares is found in none.
TEST_F(BuildSteps, TheScanOfTheFilesLeftOutFollowsTheirIncludes) {
    write("main.k", "#include \"a.k\"\n#include \"b.k\"\nint32 m = 1\n");
    write("a.k", "#include \"./sub/c.k\"\n#include \"b.k\"\nint32 from_a = 1\n// " + std::string(300, 'x') + "\n");
    write("b.k", "int32 from_b = 2\n");
    folder.make("sub");
    write("sub/c.k", "#include \"d.k\"\nmethod from_c()\nend\n");
    write("d.k", "define sprite FromD\nend\n");
    budget = compiler::AnalysisBuilder::Settings::Budget{200, 7};
    build("main.k", {});
    ASSERT_EQ(analysis.leftOutByBudget(), std::vector<std::string>{folder.file("a.k")});
    const std::shared_ptr<const compiler::LeftOutNames> names = analysis.leftOutNames();
    ASSERT_TRUE(names);
    for (const char* name : {"from_a", "from_c", "FromD"})
        EXPECT_EQ(names->filesDeclaring(name), std::vector<uint32_t>{0}) << name;
    for (const char* name : {"from_b", "m", "Qz"}) EXPECT_TRUE(names->filesDeclaring(name).empty()) << name;
}

INSTANTIATE_TEST_SUITE_P(Budgets, BuildWithBudget, ::testing::ValuesIn(kBudgets),
                         testing_support::NameBy(&BudgetRow::name));

}  // namespace

namespace {

// A file's parse files its reports once it is over, in the order its passes made them; the
// reports of its includes come after them, as the task made them, and the model's last.
TEST_F(BuildSteps, AParsesReportsAreFiledInTheirOrderBeforeThoseOfItsIncludes) {
    write("main.k",
          "#include \"missing.k\"\n"
          "int32 a = 1 +\n"
          "int32 b = (2\n");
    const testing_support::DiagnosticLevels levels(ProgramOptions::NonExistentFile, 4);
    build("main.k", {});
    const compiler::ReportStore::Reports filed = reports.takeAll();
    const auto found = filed.find(folder.file("main.k"));
    ASSERT_NE(found, filed.end());
    std::vector<std::pair<uint32_t, std::string>> order;
    for (const compiler::Report& report : found->second)
        order.emplace_back(report.location.line, report.message.toStdString());
    const std::vector<std::pair<uint32_t, std::string>> expected = {{2, "Identifier presumed"},
                                                                    {3, "Right parentheses ')' presumed"},
                                                                    {1, "File 'missing.k' does not exist"},
                                                                    {2, "Incomplete variable"}};
    EXPECT_EQ(order, expected);
}

}  // namespace

namespace {

// A build runs on the pool it is given and reads the options' part it is given: on a pool of the
// test's own, with no process pool at all, the files are parsed (on that pool's threads, which
// exist only once it was handed tasks), and the level of out-of-project includes given to the
// build decides whether such an include is followed, whatever the process's options hold.
TEST(BuildOnItsOwnPool, ParsesOnTheGivenPoolWithTheGivenIncludeLevel) {
    ASSERT_EQ(support::ThreadPoolManager::instance(), nullptr);
    const int32_t processLevel = ProgramOptions::instance()->diagOutOfProjectFile().level;
    testing_support::TempDir folder("kestro_own_pool_build");
    const testing_support::TempDir outside("kestro_own_pool_outside");
    outside.write("lib.k", "int32 y = 2\n");
    folder.write("main.k", "#include \"" + outside.file("lib.k") + "\"\nint32 x = 1\n");
    struct Case {
        int32_t level;
        bool followed;
    };
    for (const Case& c : {Case{4, true}, Case{5, false}}) {
        support::ThreadPoolManager own(support::ThreadPoolManager::Scope::Owner);
        compiler::ReportStore reports;
        reports.install();
        compiler::DocumentStore documents;
        documents.setRoot(folder.path());
        type_library::TypeLibraryImpl::processLibrary().reset();
        compiler::Analysis analysis{[&documents](const std::string& uri) -> const std::string& {
            return documents.uriToPath(uri);
        }};
        compiler::AnalysisBuilder::Settings settings;
        settings.project = {folder.path(), folder.path(), folder.file("main.k"), "main.k"};
        settings.outOfProjectFileLevel = c.level;
        compiler::AnalysisBuilder::Observer quiet;
        compiler::AnalysisBuilder::build({.settings = settings,
                                          .documents = documents,
                                          .target = analysis,
                                          .pool = own,
                                          .openPaths = {},
                                          .parseOnly = true},
                                         quiet);
        reports.uninstall();
        EXPECT_EQ(analysis.parsedFiles().count(folder.file("main.k")), 1u) << c.level;
        EXPECT_EQ(analysis.parsedFiles().count(outside.file("lib.k")), c.followed ? 1u : 0u) << c.level;
        EXPECT_GT(own.runOnEachWorker([] {}), 0u) << c.level;
        EXPECT_EQ(support::ThreadPoolManager::instance(), nullptr);
    }
    EXPECT_EQ(ProgramOptions::instance()->diagOutOfProjectFile().level, processLevel);
}

}  // namespace

