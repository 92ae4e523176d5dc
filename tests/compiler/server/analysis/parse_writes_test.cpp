// What is written into a file's parse once the parse is over: by the parse task around the parse,
// by the build of the object model and by the resolution of the bodies. The parses are to become
// values that nothing writes into; until then this test keeps the list of the kinds of writes
// that are made today, so that none comes back once it is gone and none comes in unnoticed. The
// snapshot that tells them apart is checked first, on writes made by hand.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "common/temp_dir.h"
#include "compiler/parse_file.h"
#include "compiler/parse_snapshot.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/report_store.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::TokenKind;
using compiler::TokenPtr;
using testing_support::ParseSnapshot;

constexpr const char* kText =
    "int32 count = 1\n"
    "method grow(int32 by) returns int32\n"
    "    count = count + by // larger\n"
    "    return count\n"
    "end\n";

TokenPtr find(const TokenPtr& root, uint32_t kind, int skip = 0) {
    TokenPtr found;
    std::function<void(const TokenPtr&)> walk = [&](const TokenPtr& token) {
        if (found || !token) return;
        if (token->kind == kind && skip-- == 0) {
            found = token;
            return;
        }
        for (const TokenPtr& child : token->children) walk(child);
    };
    walk(root);
    return found;
}

struct WriteRow {
    const char* name;
    std::function<void(const TokenPtr& file)> write;
    std::set<std::string> fields;
    // The write keeps every token in its place of the walk, so that a fresh parse is told apart
    // from the written one by the same fields.
    bool inPlace = true;
};

void PrintTo(const WriteRow& row, std::ostream* out) { *out << row.name; }

const WriteRow kWrites[] = {
    {"nothing", [](const TokenPtr&) {}, {}},
    {"a highlight kind", [](const TokenPtr& file) { ++find(file, TokenKind::Identifier)->highlightKind; },
     {"highlight kind"}},
    {"a literal's value", [](const TokenPtr& file) { find(file, TokenKind::IntegralLiteral)->value = core::Var(7); },
     {"value"}},
    {"a token moved to another line",
     [](const TokenPtr& file) {
         const TokenPtr token = find(file, TokenKind::Identifier);
         token->position.setLine(token->position.line() + 3);
     },
     {"position"}},
    {"a statement moved under another",
     [](const TokenPtr& file) {
         const TokenPtr statement = file->children.back();
         file->popChild();
         file->children.front()->appendChild(statement);
     },
     {"children", "parent"},
     false},
    {"a new token hung under the file",
     [](const TokenPtr& file) { file->appendChild(std::make_shared<compiler::Token>(compiler::Token::FileTag{}, "x.k")); },
     {"children"},
     false},
    {"a role set",
     [](const TokenPtr& file) {
         file->setRole("filename", std::make_shared<compiler::Token>(compiler::Token::FileTag{}, "y.k"));
     },
     {"roles"},
     false},
    {"the chain cut", [](const TokenPtr& file) { find(file, TokenKind::Identifier)->setNext(nullptr); },
     {"chain links"}},
};

class SnapshotTellsWrites : public ::testing::TestWithParam<WriteRow> {};

// Each write by hand is told under its field, and only there; a second parse of the same text,
// untouched, is told apart from the first by nothing, and from the written one by the same fields.
TEST_P(SnapshotTellsWrites, ByTheFieldWritten) {
    const WriteRow& row = GetParam();
    const TokenPtr file = compiler::parseFile("w.k", kText);
    const TokenPtr fresh = compiler::parseFile("w.k", kText);
    ASSERT_TRUE(file && fresh);
    const ParseSnapshot before({{"w.k", file}});
    EXPECT_TRUE(ParseSnapshot::apart(before, ParseSnapshot({{"w.k", fresh}})).tokens.empty());
    row.write(file);
    const ParseSnapshot after({{"w.k", file}});
    const ParseSnapshot::Differences written = ParseSnapshot::written(before, after);
    EXPECT_EQ(written.fields(), row.fields) << written.describe();
    if (row.inPlace) {
        const ParseSnapshot::Differences apart = ParseSnapshot::apart(after, ParseSnapshot({{"w.k", fresh}}));
        EXPECT_EQ(apart.fields(), row.fields) << apart.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, SnapshotTellsWrites, ::testing::ValuesIn(kWrites),
                         testing_support::NameBy(&WriteRow::name));

// A project that takes each road into the trees: includes, statements outside any method, class
// members, a constant folded from another file's, an instance with members, bodies to resolve.
const std::vector<std::pair<std::string, std::string>> kProject = {
    {"main.k",
     "#include \"shapes.k\"\n"
     "#include \"util.k\"\n"
     "Tower g_tower\n"
     "constant int32 WAVES = ::LIMIT * 2\n"
     "instance Harbor g_harbor\n"
     "    property int32 berths = 3\n"
     "end\n"
     "method on_tick()\n"
     "    g_tower.height = twice(g_tower.height) + WAVES\n"
     "end\n"
     "program.exe = \"x\"\n"},
    {"shapes.k",
     "define stobj Tower\n"
     "    property int32 height = 1\n"
     "    method grow(int32 by) returns int32\n"
     "        .height = .height + by\n"
     "        return .height\n"
     "    end\n"
     "end\n"
     "define timer Harbor\n"
     "end\n"},
    {"util.k",
     "constant int32 LIMIT = 10\n"
     "method twice(int32 value) returns int32\n"
     "    return value * 2 + LIMIT\n"
     "end\n"},
};

class ParseWrites : public ::testing::Test {
protected:
    // Takes the parse's snapshot once every file is parsed, before the model is built.
    struct AtTheParse final : compiler::AnalysisBuilder::Observer {
        void filesParsed(const compiler::AnalysisBuilder::FileMap& files) override {
            snapshot.emplace(ParseSnapshot::Files(files.begin(), files.end()));
        }
        std::optional<ParseSnapshot> snapshot;
    };

    ParseWrites() : folder("kestro_parse_writes") {
        reports.install();
        documents.setRoot(folder.path());
        type_library::TypeLibraryImpl::processLibrary().reset();
        for (const auto& [name, text] : kProject) folder.write(name, text);
    }
    ~ParseWrites() override { reports.uninstall(); }

    void build() {
        compiler::AnalysisBuilder::Settings settings;
        settings.project = {folder.path(), folder.path(), folder.file("main.k"), "main.k"};
        compiler::AnalysisBuilder::build(
            {.settings = settings, .documents = documents, .target = analysis, .pool = pool, .openPaths = {}}, parsed);
        ASSERT_TRUE(parsed.snapshot);
        ASSERT_TRUE(analysis.objectModel());
    }

    // Every file parsed again on its own, as a reparse that kept nothing would.
    ParseSnapshot freshParses() const {
        ParseSnapshot::Files files;
        compiler::ParseOptions options;
        options.quietInactiveBranches = true;
        options.recoverFromErrors = true;
        for (const auto& [path, file] : analysis.parsedFiles())
            files[path] = compiler::parseFile(path, testing_support::readFile(path), options);
        return ParseSnapshot(files);
    }

    support::ThreadPoolManager pool;
    testing_support::TempDir folder;
    compiler::ReportStore reports;
    compiler::DocumentStore documents;
    compiler::Analysis analysis{[this](const std::string& uri) -> const std::string& { return documents.uriToPath(uri); }};
    AtTheParse parsed;
};

// The kinds of writes made today, step by step. Each is to go, and its line with it; a kind that
// is not listed fails the test.
TEST_F(ParseWrites, AreTheKindsMadeToday) {
    build();
    // Around the parse, the parse task writes nothing: each include's resolved path goes to the
    // analysis's table of includes.
    const ParseSnapshot::Differences byTheParseTask = ParseSnapshot::apart(*parsed.snapshot, freshParses());
    EXPECT_EQ(byTheParseTask.fields(), std::set<std::string>()) << byTheParseTask.describe();

    // The build of the model moves the statements outside methods into the start method and the
    // members into their classes (children, parent), swaps each folded constant into the tokens of
    // its expression (kind, source text, value, flags, construct, roles, and the chain that the
    // swapped tokens join), moves the start file to line 1 (position) and names what it resolves
    // while it builds (highlight kind).
    const ParseSnapshot afterTheBuild(analysis.parsedFiles());
    const ParseSnapshot::Differences byTheBuild = ParseSnapshot::written(*parsed.snapshot, afterTheBuild);
    EXPECT_EQ(byTheBuild.fields(),
              (std::set<std::string>{"chain links", "children", "construct", "flags", "highlight kind", "kind",
                                     "parent", "position", "roles", "source text", "value"}))
        << byTheBuild.describe();

    // The resolution of every body writes the highlight kinds of the names it resolves.
    analysis.resolvePassive();
    const ParseSnapshot::Differences byTheResolution =
        ParseSnapshot::written(afterTheBuild, ParseSnapshot(analysis.parsedFiles()));
    EXPECT_EQ(byTheResolution.fields(), (std::set<std::string>{"highlight kind"})) << byTheResolution.describe();
}

// Instances of each kind: top-level, members, with properties of their own (a class of their own
// under a generated name), nested in another's block, inside a method, of a class declared later
// or in another file, and of a class that does not exist.
class InstanceWrites : public ParseWrites {
protected:
    InstanceWrites() {
        folder.write("main.k",
                     "#include \"shapes.k\"\n"
                     "#include \"later.k\"\n"
                     "instance Tower g_plain\n"
                     "end\n"
                     "instance Harbor g_harbor\n"
                     "    property int32 berths = 3\n"
                     "end\n"
                     "instance Missing g_lost\n"
                     "end\n"
                     "instance Dock g_dock\n"
                     "end\n"
                     "instance Quay g_quay\n"
                     "end\n"
                     "define stobj Quay\n"
                     "    instance Tower flagship\n"
                     "        property int32 crew = 2\n"
                     "        instance Tower escort\n"
                     "        end\n"
                     "    end\n"
                     "    instance Harbor base\n"
                     "    end\n"
                     "end\n"
                     "method on_tick()\n"
                     "    instance Tower local\n"
                     "        .height = 2\n"
                     "    end\n"
                     "end\n");
        folder.write("later.k", "define stobj Dock\n    property int32 piers = 1\nend\n");
    }

    static bool isInstance(const compiler::Token& token) { return token.isKeyword(compiler::KeywordId::Instance); }
    // The type expression of an instance declaration.
    static bool isInstanceType(const compiler::Token& token) {
        const TokenPtr parent = token.parent.lock();
        return parent && isInstance(*parent) && !parent->children.empty() && parent->children.front().get() == &token;
    }
};

// What the model's build finds of an instance (whether it is a member, the class it finally has)
// is kept by the model: the declarations' own fields and their types are left as parsed. What
// the build still writes into the declarations is the arrangement of the classes, which is to go
// with the rest of the moves: the generated methods hung under each (children) and the moves of
// the declarations out of the blocks they stand in (parent). Nor does the resolution of the bodies
// write into them.
TEST_F(InstanceWrites, LeaveTheDeclarationsAsParsed) {
    build();
    size_t instances = 0;
    const ParseSnapshot afterTheBuild(analysis.parsedFiles());
    const ParseSnapshot::Differences declarations =
        ParseSnapshot::written(*parsed.snapshot, afterTheBuild, [&instances](const compiler::Token& token) {
            instances += isInstance(token) ? 1 : 0;
            return isInstance(token);
        });
    EXPECT_EQ(instances, 9u);
    EXPECT_EQ(declarations.fields(), (std::set<std::string>{"children", "parent"})) << declarations.describe();
    const ParseSnapshot::Differences types = ParseSnapshot::written(*parsed.snapshot, afterTheBuild, isInstanceType);
    EXPECT_TRUE(types.tokens.empty()) << types.describe();

    analysis.resolvePassive();
    const ParseSnapshot::Differences byTheResolution = ParseSnapshot::written(
        afterTheBuild, ParseSnapshot(analysis.parsedFiles()),
        [](const compiler::Token& token) { return isInstance(token) || isInstanceType(token); });
    EXPECT_TRUE(byTheResolution.tokens.empty()) << byTheResolution.describe();
}

// Directives of each kind: a file included, one included again, one that is not there, one that
// includes the start file back and one included from an included file.
class IncludeWrites : public ParseWrites {
protected:
    IncludeWrites() {
        folder.write("main.k",
                     "#include \"shapes.k\"\n"
                     "#include \"missing.k\"\n"
                     "#include \"util.k\"\n"
                     "#include \"shapes.k\"\n"
                     "program.exe = \"x\"\n");
        folder.write("util.k", "#include \"main.k\"\n#include \"deep.k\"\nconstant int32 LIMIT = 10\n");
        folder.write("deep.k", "int32 g_depth = 2\n");
    }

    static bool isDirective(const compiler::Token& token) { return token.isKeyword(compiler::KeywordId::HashInclude); }
    // The file name of a directive, as the parse hangs it.
    static bool isFileName(const compiler::Token& token) {
        const TokenPtr parent = token.parent.lock();
        return parent && isDirective(*parent);
    }
};

// The model keeps the file each directive brought in apart from the directive: the directives'
// children and roles, and their file names, are left as parsed. What the build still writes into
// a directive is its move out of its file into the start method, which is to go with the other
// moves of the statements outside methods. Nor does the resolution of the bodies write into them.
TEST_F(IncludeWrites, LeaveTheDirectivesAsParsed) {
    build();
    size_t directives = 0;
    const ParseSnapshot afterTheBuild(analysis.parsedFiles());
    const ParseSnapshot::Differences written =
        ParseSnapshot::written(*parsed.snapshot, afterTheBuild, [&directives](const compiler::Token& token) {
            directives += isDirective(token) ? 1 : 0;
            return isDirective(token);
        });
    EXPECT_EQ(directives, 6u);
    EXPECT_EQ(written.fields(), (std::set<std::string>{"parent"})) << written.describe();
    const ParseSnapshot::Differences names = ParseSnapshot::written(*parsed.snapshot, afterTheBuild, isFileName);
    EXPECT_TRUE(names.tokens.empty()) << names.describe();

    analysis.resolvePassive();
    const ParseSnapshot::Differences byTheResolution = ParseSnapshot::written(
        afterTheBuild, ParseSnapshot(analysis.parsedFiles()),
        [](const compiler::Token& token) { return isDirective(token) || isFileName(token); });
    EXPECT_TRUE(byTheResolution.tokens.empty()) << byTheResolution.describe();
}

}  // namespace
