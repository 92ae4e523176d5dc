// What is written into a file's parse once the parse is over: by the parse task around the parse,
// by the build of the object model and by the resolution of the bodies. The parses are to become
// values that nothing writes into; until then this test keeps the list of the kinds of writes
// that are made today, so that none comes back once it is gone and none comes in unnoticed. The
// snapshot that tells them apart is checked first, on writes made by hand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/param_name.h"
#include "common/temp_dir.h"
#include "compiler/parse_file.h"
#include "compiler/parse_snapshot.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/object_model/object_model.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/highlight_table.h"
#include "compiler/server/analysis/in_place_edits.h"
#include "compiler/server/features/completion.h"
#include "compiler/server/features/document_symbols.h"
#include "compiler/server/features/folding_ranges.h"
#include "compiler/server/features/navigation.h"
#include "compiler/server/features/semantic_tokens.h"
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
        void filesParsed(const compiler::AnalysisBuilder::FileMap& parsed,
                         const compiler::AnalysisBuilder::FileMap& outside) override {
            const compiler::AnalysisBuilder::FileMap files = compiler::AnalysisBuilder::projectFilesOf(parsed, outside);
            snapshot.emplace(ParseSnapshot::Files(files.begin(), files.end()));
            if (then) then(files);
        }
        std::optional<ParseSnapshot> snapshot;
        // What a test looks at in the parse, before the model is built.
        std::function<void(const compiler::AnalysisBuilder::FileMap&)> then;
    };

    ParseWrites() : folder("kestro_parse_writes") {
        reports.install();
        documents.setRoot(folder.path());
        type_library::TypeLibraryImpl::processLibrary().reset();
        for (const auto& [name, text] : kProject) folder.write(name, text);
    }
    // Puts other texts in place of the project's files, before the build.
    void writeFiles(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) folder.write(name, text);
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

    using Taken = std::function<bool(const compiler::Token&)>;
    // What the build wrote into the parse's tokens that `taken` takes, and how many it took.
    std::pair<ParseSnapshot::Differences, size_t> writtenByTheBuild(const Taken& taken) const {
        size_t count = 0;
        ParseSnapshot::Differences written = ParseSnapshot::written(
            *parsed.snapshot, ParseSnapshot(analysis.parsedFiles()), [&taken, &count](const compiler::Token& token) {
                const bool take = taken(token);
                count += take ? 1 : 0;
                return take;
            });
        return {std::move(written), count};
    }
    // What the resolution of every body, run now, writes into the tokens that `taken` takes.
    ParseSnapshot::Differences writtenByTheResolution(const Taken& taken) {
        const ParseSnapshot before(analysis.parsedFiles());
        analysis.resolvePassive();
        return ParseSnapshot::written(before, ParseSnapshot(analysis.parsedFiles()), taken);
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

    // The build of the model writes nothing here: its file tokens list the statements outside
    // methods without adopting them, the members of classes and of instance blocks stay in their
    // blocks, and the start file's token keeps its place.
    // The model keeps the files the includes bring in, `___main`'s declaration, the constant
    // passes' stand-ins and the generated methods as its own, and the resolution of `___main()`
    // that ends the build writes nothing: the highlight kinds of the names it resolves go to the
    // analysis's table.
    const ParseSnapshot afterTheBuild(analysis.parsedFiles());
    const ParseSnapshot::Differences byTheBuild = ParseSnapshot::written(*parsed.snapshot, afterTheBuild);
    EXPECT_EQ(byTheBuild.fields(), (std::set<std::string>{})) << byTheBuild.describe();

    // The resolution of every body writes nothing: the highlight kinds of the names it resolves
    // go to the analysis's table.
    const size_t highlightedByTheBuild = analysis.highlights().size();
    analysis.resolvePassive();
    const ParseSnapshot::Differences byTheResolution =
        ParseSnapshot::written(afterTheBuild, ParseSnapshot(analysis.parsedFiles()));
    EXPECT_EQ(byTheResolution.fields(), (std::set<std::string>{})) << byTheResolution.describe();
    EXPECT_GT(analysis.highlights().size(), highlightedByTheBuild);
}

// Nor do the features write into the parse, over every file and at every name: the outline,
// folding, semantic tokens, and definition, references, highlights and completion.
TEST_F(ParseWrites, NoFeatureWritesIntoTheParse) {
    build();
    analysis.resolvePassive();
    const ParseSnapshot before(analysis.parsedFiles());
    namespace features = compiler::features;
    const features::TokenTypeOfKind types = {{compiler::HighlightKind::GlobalVariable, 0},
                                             {compiler::HighlightKind::MemberVariable, 1},
                                             {compiler::HighlightKind::EntityName, 2}};
    size_t names = 0;
    for (const auto& [path, file] : analysis.parsedFiles()) {
        features::documentSymbols(analysis, path, true);
        features::foldingRanges(analysis, path);
        EXPECT_FALSE(features::semanticTokens(analysis, path, types, {}).empty()) << path;
        for (TokenPtr token = file->nextToken.lock(); token; token = token->nextToken.lock()) {
            if (token->kind != compiler::TokenKind::Identifier) continue;
            ++names;
            const features::Place at{token->position.line(), token->position.column};
            features::definition(analysis, path, at);
            features::references(analysis, path, at, true, std::string());
            features::documentHighlights(analysis, path, at, std::string());
            features::completion(analysis, path, at);
        }
    }
    EXPECT_GT(names, 20u);
    const ParseSnapshot::Differences byTheFeatures =
        ParseSnapshot::written(before, ParseSnapshot(analysis.parsedFiles()));
    EXPECT_EQ(byTheFeatures.fields(), (std::set<std::string>{})) << byTheFeatures.describe();
}

// The start file's token keeps the place the parse gave it: `___main`'s declaration, which the
// model hangs below it, stands on line 1 by itself, and the position tables file the start file's
// token on line 1 where the build put `___main`'s declaration.
TEST_F(ParseWrites, LeaveTheStartFileTokenAsParsed) {
    build();
    const std::string start = folder.file("main.k");
    const TokenPtr root = analysis.parsedFiles().at(start);
    ASSERT_TRUE(root);
    const ParseSnapshot::Differences written =
        ParseSnapshot::written(*parsed.snapshot, ParseSnapshot(analysis.parsedFiles()),
                               [&root](const compiler::Token& token) { return &token == root.get(); });
    EXPECT_FALSE(written.fields().contains("position")) << written.describe();
    EXPECT_EQ(root->position.line(), 0u);

    const TokenPtr declaration = analysis.objectModel()->mainDeclaration();
    ASSERT_TRUE(declaration && declaration->isKeyword(compiler::KeywordId::Method));
    ASSERT_GE(declaration->children.size(), 4u);
    EXPECT_EQ(declaration->children.front()->valueText(), "___main");
    EXPECT_EQ(declaration->position.line(), 1u);
    for (size_t at = 0; at + 1 < declaration->children.size(); ++at)
        EXPECT_EQ(declaration->children[at]->position.line(), 1u) << at;

    for (const bool allTokens : {false, true}) {
        const compiler::PositionIndex* index = analysis.positionIndex(start, allTokens);
        ASSERT_TRUE(index);
        const compiler::PositionIndex::Entry* filed = index->at(1, 0);
        ASSERT_TRUE(filed);
        EXPECT_EQ(filed->token, root);
        // Prepared for edits, the table keeps the file token where it filed it, not beside it.
        compiler::PositionIndex prepared = *index;
        prepared.prepareForEdits(root, analysis.objectModel()->placedTokens());
        for (uint64_t line = 0; line < prepared.lineCount() + 2; ++line)
            for (const compiler::PositionIndex::Entry& entry : prepared.keptOnLine(line))
                EXPECT_NE(entry.token, root) << line;
    }
}

// A project without instance blocks: statements outside methods in every file, among them a
// start file's, includes nested, repeated and in a cycle, and a class whose body has statements.
const std::vector<std::pair<std::string, std::string>> kTopLevel = {
    {"main.k",
     "#include \"shapes.k\"\n"
     "int32 g_count = 1\n"
     "#include \"util.k\"\n"
     "#include \"shapes.k\"\n"
     "method on_tick()\n"
     "    g_count = g_count + twice(g_width)\n"
     "end\n"
     "constant int32 WAVES = 3\n"
     "if g_count > WAVES\n"
     "    g_count = twice(g_count)\n"
     "end\n"
     "g_count = g_count + WAVES\n"},
    {"shapes.k",
     "#include \"util.k\"\n"
     "int32 g_width = g_depth + 1\n"
     "define stobj Tower\n"
     "    property int32 height = 1\n"
     "    height = height + 1\n"
     "end\n"},
    {"util.k",
     "#include \"shapes.k\"\n"
     "int32 g_depth = 2\n"
     "method twice(int32 value) returns int32\n"
     "    return value * 2\n"
     "end\n"
     "g_depth = twice(g_depth)\n"},
};

// The files' roots keep their children as parsed: the model's file token of each file lists its
// statements and directives (each directive followed by the file it brought in) without adopting
// them, and names itself as their parent; `___main`'s declaration is the model's own, below the
// start file's token without being among its children. The build writes nothing into the parse.
TEST_F(ParseWrites, LeaveTheFileRootsAsParsed) {
    writeFiles(kTopLevel);
    // Taken from the parse, before the build: each root's children.
    std::map<std::string, std::vector<TokenPtr>> parsedChildren;
    parsed.then = [&parsedChildren](const compiler::AnalysisBuilder::FileMap& files) {
        for (const auto& [path, file] : files)
            if (file) parsedChildren[path].assign(file->children.begin(), file->children.end());
    };
    build();
    ASSERT_EQ(parsedChildren.size(), 3u);
    std::vector<std::string> messages;
    reports.forEachReport({}, [&](const std::string&, const compiler::Report& report) {
        messages.push_back(report.message.toStdString());
    });
    EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
    const auto [written, taken] = writtenByTheBuild([](const compiler::Token&) { return true; });
    EXPECT_GT(taken, 100u);
    EXPECT_TRUE(written.tokens.empty()) << written.describe();
    for (const auto& [path, children] : parsedChildren) {
        const TokenPtr root = analysis.findFile(path);
        ASSERT_TRUE(root);
        ASSERT_EQ(root->children.size(), children.size()) << path;
        for (size_t index = 0; index < children.size(); ++index) {
            EXPECT_EQ(root->children[index], children[index]) << path << " " << index;
            EXPECT_EQ(children[index]->parent.lock(), root) << path << " " << index;
        }
    }

    const compiler::ObjectModel& model = *analysis.objectModel();
    const TokenPtr start = analysis.findFile(folder.file("main.k"));
    const TokenPtr main = model.mainDeclaration();
    ASSERT_TRUE(main && !main->children.empty());
    EXPECT_EQ(main->parent.lock(), start);
    for (const TokenPtr& child : start->children) EXPECT_NE(child, main);
    // What each of the model's file tokens lists, by path, and the files in the order met.
    std::map<std::string, std::vector<TokenPtr>> listed;
    std::vector<std::string> met;
    std::function<void(const TokenPtr&)> walk = [&](const TokenPtr& fileToken) {
        const std::string path = fileToken->valueText();
        met.push_back(path);
        TokenPtr previous;
        for (const TokenPtr& child : fileToken->children) {
            if (child->kind == TokenKind::File) {
                // The file that the directive before it brought in, linked up to the directive.
                ASSERT_TRUE(previous && previous->isKeyword(compiler::KeywordId::HashInclude));
                EXPECT_EQ(model.includedFileOf(*previous), child);
                EXPECT_EQ(child->parent.lock(), previous);
                walk(child);
            } else {
                listed[path].push_back(child);
                EXPECT_EQ(model.parentOf(*child), fileToken) << path;
            }
            previous = child;
        }
    };
    const TokenPtr body = main->children.back();
    ASSERT_TRUE(body && body->children.size() == 1u);
    walk(body->children.front());
    EXPECT_EQ(met, (std::vector<std::string>{folder.file("main.k"), folder.file("shapes.k"), folder.file("util.k")}));
    for (const auto& [path, children] : parsedChildren) {
        std::vector<TokenPtr> statements;
        for (const TokenPtr& child : children) {
            if (!child->isKeyword(compiler::KeywordId::Constant) && !child->isKeyword(compiler::KeywordId::Method) &&
                !child->isKeyword(compiler::KeywordId::Define))
                statements.push_back(child);
        }
        EXPECT_GE(statements.size(), 2u) << path;
        EXPECT_EQ(listed[path], statements) << path;
    }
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
// is kept by the model: the declarations, their fields, their places and their types are left as
// parsed (the top-level ones stay in their files' roots, which the model's file tokens list them
// from). The generated methods of each are the model's own, which hangs none under it. Nor does
// the resolution of the bodies write into them.
TEST_F(InstanceWrites, LeaveTheDeclarationsAsParsed) {
    build();
    const auto [declarations, instances] = writtenByTheBuild(isInstance);
    EXPECT_EQ(instances, 9u);
    EXPECT_TRUE(declarations.tokens.empty()) << declarations.describe();
    const ParseSnapshot::Differences types = writtenByTheBuild(isInstanceType).first;
    EXPECT_TRUE(types.tokens.empty()) << types.describe();

    const ParseSnapshot::Differences byTheResolution =
        writtenByTheResolution([](const compiler::Token& token) { return isInstance(token) || isInstanceType(token); });
    EXPECT_TRUE(byTheResolution.tokens.empty()) << byTheResolution.describe();
}

// The member methods of instance blocks stay in their blocks as parsed, beside the properties
// and the statements of the instances' set-ups: at the top level, nested in another's block, as a
// class member and inside a method, with bodies that use the instances' properties. The blocks and
// what they hold are left as they were, and so are the children of the declarations; the model
// lists each instance's members for the walks of its set-up, which pass over them.
TEST_F(InstanceWrites, LeaveTheMembersOfInstanceBlocksInTheirBlocks) {
    writeFiles({{"main.k",
                 "#include \"shapes.k\"\n"
                 "instance Tower g_tower\n"
                 "    property int32 crew = 3\n"
                 "    .height = .crew\n"
                 "    method rise(int32 by) returns int32\n"
                 "        .height = .height + by + .crew\n"
                 "        return .height\n"
                 "    end\n"
                 "    instance Harbor dock\n"
                 "        property int32 berths = 2\n"
                 "        method count() returns int32\n"
                 "            return .berths\n"
                 "        end\n"
                 "    end\n"
                 "    .height = .rise(1)\n"
                 "end\n"
                 "define stobj Quay\n"
                 "    instance Tower flagship\n"
                 "        method sail() returns int32\n"
                 "            return .height * 2\n"
                 "        end\n"
                 "        .height = .sail()\n"
                 "    end\n"
                 "end\n"
                 "instance Quay g_quay\n"
                 "end\n"
                 "method on_tick()\n"
                 "    instance Tower local\n"
                 "        method step() returns int32\n"
                 "            return .height + 1\n"
                 "        end\n"
                 "        .height = .step()\n"
                 "    end\n"
                 "end\n"}});
    // Taken from the parse, before the build: each instance declaration, its block and what the
    // block holds, the members among them.
    std::vector<TokenPtr> declarations;
    std::vector<TokenPtr> held;
    std::vector<TokenPtr> members;
    parsed.then = [&](const compiler::AnalysisBuilder::FileMap& files) {
        for (const auto& [path, file] : files) {
            if (!file) continue;
            file->forEach([&](const TokenPtr& token) {
                if (!isInstance(*token) || token->children.empty()) return;
                declarations.push_back(token);
                const TokenPtr block = token->children.back();
                if (block->kind != TokenKind::Body) return;
                held.push_back(block);
                for (const TokenPtr& child : block->children) {
                    held.push_back(child);
                    if (child->isKeyword(compiler::KeywordId::Constant) || child->isKeyword(compiler::KeywordId::Method))
                        members.push_back(child);
                }
            });
        }
    };
    build();
    ASSERT_EQ(declarations.size(), 5u);
    ASSERT_EQ(members.size(), 4u);
    std::vector<std::string> messages;
    reports.forEachReport({}, [&](const std::string&, const compiler::Report& report) {
        messages.push_back(report.message.toStdString());
    });
    EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);

    const auto among = [](const std::vector<TokenPtr>& tokens, const compiler::Token& token) {
        for (const TokenPtr& each : tokens)
            if (each.get() == &token) return true;
        return false;
    };
    const ParseSnapshot::Differences inBlocks =
        writtenByTheBuild([&](const compiler::Token& token) { return among(held, token); }).first;
    EXPECT_TRUE(inBlocks.tokens.empty()) << inBlocks.describe();
    // The declarations keep their children; the top-level ones still move with the statements
    // they are, out of the file (their parents).
    const ParseSnapshot::Differences atTheDeclarations =
        writtenByTheBuild([&](const compiler::Token& token) { return among(declarations, token); }).first;
    EXPECT_FALSE(atTheDeclarations.fields().contains("children")) << atTheDeclarations.describe();

    const compiler::ObjectModel& model = *analysis.objectModel();
    std::vector<const compiler::Token*> listed;
    for (const TokenPtr& declaration : declarations) {
        const compiler::ObjectModel::InstanceFacts* facts = model.instanceFacts(*declaration);
        ASSERT_TRUE(facts);
        listed.insert(listed.end(), facts->members.begin(), facts->members.end());
        for (const compiler::Token* member : facts->members) {
            EXPECT_EQ(member->parent.lock(), declaration->children.back());
            EXPECT_EQ(model.parentOf(*member), declaration->children.back());
        }
    }
    std::vector<const compiler::Token*> expected;
    for (const TokenPtr& member : members) expected.push_back(member.get());
    EXPECT_EQ(listed, expected);
}

// Classes whose blocks hold no member that the build moves onto the declaration: properties, an
// instance, a statement of the class body, an empty block, an instance of the class. The model
// generates the special methods of each (and a constructor for the class body's statements),
// which are its own: the declarations stay as parsed.
class ClassWrites : public ParseWrites {
protected:
    ClassWrites() {
        writeFiles({{"main.k",
                     "#include \"shapes.k\"\n"
                     "instance Tower g_tower\n"
                     "end\n"
                     "instance Harbor g_harbor\n"
                     "    property int32 berths = 3\n"
                     "end\n"},
                    {"shapes.k",
                     "define stobj Tower\n"
                     "    property int32 height = 1\n"
                     "    height = height + 1\n"
                     "    instance Harbor base\n"
                     "    end\n"
                     "end\n"
                     "define timer Harbor\n"
                     "end\n"}});
    }
    static bool isClassDeclaration(const compiler::Token& token) {
        return token.isKeyword(compiler::KeywordId::Define) || token.isKeyword(compiler::KeywordId::Instance);
    }
};

TEST_F(ClassWrites, LeaveTheDeclarationsOfClassesWithoutMovedMembersAsParsed) {
    build();
    size_t declarations = 0;
    const ParseSnapshot afterTheBuild(analysis.parsedFiles());
    const ParseSnapshot::Differences written =
        ParseSnapshot::written(*parsed.snapshot, afterTheBuild, [&declarations](const compiler::Token& token) {
            declarations += isClassDeclaration(token) ? 1 : 0;
            return token.isKeyword(compiler::KeywordId::Define);
        });
    EXPECT_EQ(declarations, 5u);
    EXPECT_TRUE(written.tokens.empty()) << written.describe();
    // The top-level instances stay in their file's root, as the one in the class body stays in
    // its block.
    const ParseSnapshot::Differences instances =
        ParseSnapshot::written(*parsed.snapshot, afterTheBuild, [](const compiler::Token& token) {
            return token.isKeyword(compiler::KeywordId::Instance);
        });
    EXPECT_TRUE(instances.tokens.empty()) << instances.describe();
    // The model holds what it generated below each: the constructor first where the class body
    // has statements, then the special methods.
    size_t withConstructor = 0;
    for (const auto& [path, file] : analysis.parsedFiles()) {
        file->forEach([&](const TokenPtr& token) {
            if (!token->isKeyword(compiler::KeywordId::Define)) return;
            const std::vector<TokenPtr>* generated = analysis.objectModel()->generatedDeclarationsOf(*token);
            ASSERT_TRUE(generated);
            for (const TokenPtr& declaration : *generated) EXPECT_EQ(declaration->parent.lock(), token);
            const bool constructs = !generated->empty() && compiler::childAt(generated->front(), 0) &&
                                    compiler::childAt(generated->front(), 0)->valueText() == "___constructor";
            withConstructor += constructs ? 1 : 0;
            EXPECT_EQ(generated->size(), constructs ? 5u : 4u);
        });
    }
    EXPECT_EQ(withConstructor, 1u);
}

// The statements of a class body (its properties among them, which the constructor sets) stay in
// the class's block as parsed; the model's constructor body lists them, in their order, without
// adopting them, and the model names it as their parent.
TEST_F(ClassWrites, LeaveTheStatementsOfClassBodiesInTheirBlocks) {
    // Taken from the parse, before the build: the statements of each class body.
    std::vector<TokenPtr> statements;
    const auto collect = [&statements](const TokenPtr& file) {
        file->forEach([&statements](const TokenPtr& token) {
            if (!token->isKeyword(compiler::KeywordId::Define) || token->children.empty()) return;
            const TokenPtr block = token->children.back();
            if (block->kind != TokenKind::Body) return;
            statements.insert(statements.end(), block->children.begin(), block->children.end());
        });
    };
    parsed.then = [&collect](const compiler::AnalysisBuilder::FileMap& files) {
        for (const auto& [path, file] : files)
            if (file) collect(file);
    };
    build();
    ASSERT_EQ(statements.size(), 3u);  // a property, an assignment, an instance
    const ParseSnapshot::Differences written =
        ParseSnapshot::written(*parsed.snapshot, ParseSnapshot(analysis.parsedFiles()),
                               [&statements](const compiler::Token& token) {
                                   for (const TokenPtr& statement : statements)
                                       if (statement.get() == &token) return true;
                                   return false;
                               });
    EXPECT_TRUE(written.tokens.empty()) << written.describe();
    const compiler::ObjectModel& model = *analysis.objectModel();
    const TokenPtr block = statements.front()->parent.lock();
    ASSERT_TRUE(block);
    const TokenPtr define = block->parent.lock();
    ASSERT_TRUE(define && define->isKeyword(compiler::KeywordId::Define));
    const std::vector<TokenPtr>* generated = model.generatedDeclarationsOf(*define);
    ASSERT_TRUE(generated && !generated->empty());
    const TokenPtr body = generated->front()->children.back();
    ASSERT_EQ(body->children.size(), statements.size());
    for (size_t index = 0; index < statements.size(); ++index) {
        EXPECT_EQ(body->children[index], statements[index]);
        EXPECT_EQ(statements[index]->parent.lock(), block);
        EXPECT_EQ(model.parentOf(*statements[index]), body);
    }
    EXPECT_EQ(model.parentOf(*block), define);
}

// The member constants and methods of a class stay in the class's block as parsed: the
// declaration, its block and the members are left as they were, and the members' parent is the
// block. (An instance block's members stay in it too: InstanceWrites below.)
TEST_F(ParseWrites, LeaveTheMembersOfClassesInTheirBlocks) {
    writeFiles({{"shapes.k",
                 "define stobj Tower\n"
                 "    constant int32 FLOORS = 3\n"
                 "    property int32 height = FLOORS\n"
                 "    method grow(int32 by) returns int32\n"
                 "        .height = .height + by\n"
                 "        return .height\n"
                 "    end\n"
                 "    height = height + 1\n"
                 "    constant int32 ROOF = FLOORS + 1\n"
                 "end\n"
                 "define timer Harbor\n"
                 "end\n"}});
    // Taken from the parse, before the build: each class declaration, its block and what the
    // block holds.
    std::vector<TokenPtr> declarations;
    std::vector<TokenPtr> members;
    parsed.then = [&](const compiler::AnalysisBuilder::FileMap& files) {
        for (const auto& [path, file] : files) {
            if (!file) continue;
            file->forEach([&](const TokenPtr& token) {
                if (!token->isKeyword(compiler::KeywordId::Define) || token->children.empty()) return;
                declarations.push_back(token);
                const TokenPtr block = token->children.back();
                if (block->kind != TokenKind::Body) return;
                declarations.push_back(block);
                for (const TokenPtr& child : block->children)
                    if (child->isKeyword(compiler::KeywordId::Constant) || child->isKeyword(compiler::KeywordId::Method))
                        members.push_back(child);
            });
        }
    };
    build();
    ASSERT_EQ(members.size(), 3u);
    const auto among = [](const std::vector<TokenPtr>& tokens, const compiler::Token& token) {
        for (const TokenPtr& each : tokens)
            if (each.get() == &token) return true;
        return false;
    };
    const ParseSnapshot::Differences written = ParseSnapshot::written(
        *parsed.snapshot, ParseSnapshot(analysis.parsedFiles()),
        [&](const compiler::Token& token) { return among(declarations, token) || among(members, token); });
    EXPECT_TRUE(written.tokens.empty()) << written.describe();
    const compiler::ObjectModel& model = *analysis.objectModel();
    for (const TokenPtr& member : members) {
        const TokenPtr block = member->parent.lock();
        ASSERT_TRUE(block && block->kind == TokenKind::Body);
        EXPECT_TRUE(block->parent.lock() && block->parent.lock()->isKeyword(compiler::KeywordId::Define));
        EXPECT_EQ(model.parentOf(*member), block);
    }
}

// What the model generated below a class stands where the class's declaration stands, also once
// edits taken in place have moved it: a blank typed before each `define` and into every
// indentation.
TEST_F(ClassWrites, TheirGeneratedDeclarationsMoveWithEditsTakenInPlace) {
    build();
    std::string path;
    for (const auto& [parsedPath, file] : analysis.parsedFiles())
        if (parsedPath.size() >= 8 && parsedPath.substr(parsedPath.size() - 8) == "shapes.k") path = parsedPath;
    ASSERT_FALSE(path.empty());
    const std::string before = testing_support::readFile(path);
    std::string after;
    for (const std::string_view line : compiler::server::linesOf(before)) {
        std::string edited(line);
        if (edited.rfind("define ", 0) == 0 || edited.rfind(' ', 0) == 0) edited.insert(0, " ");
        after += edited;
    }
    const std::vector<std::string_view> old = compiler::server::linesOf(before);
    std::vector<uint64_t> starts;
    for (const std::string_view line : old) starts.push_back(uint64_t(line.data() - before.data()));
    compiler::InPlaceEdits edits(path, analysis.positionIndex(path, true));
    const char* refused = edits.addLines(old, starts, compiler::server::linesOf(after));
    ASSERT_EQ(refused, nullptr) << refused;
    analysis.applyEdits(edits);

    const auto placeOf = [](const compiler::Token& each) {
        return std::to_string(each.position.line()) + ":" + std::to_string(each.position.column);
    };
    size_t checked = 0;
    std::function<void(const TokenPtr&, const compiler::Token&)> expectAt = [&](const TokenPtr& token,
                                                                                const compiler::Token& declaration) {
        if (!token || !token->synthetic) return;
        ++checked;
        EXPECT_EQ(placeOf(*token), placeOf(declaration)) << token->valueText();
        for (const TokenPtr& child : token->children) expectAt(child, declaration);
    };
    size_t classes = 0;
    analysis.findFile(path)->forEach([&](const TokenPtr& token) {
        if (!token->isKeyword(compiler::KeywordId::Define)) return;
        ++classes;
        EXPECT_EQ(token->position.column, 2u);
        const std::vector<TokenPtr>* generated = analysis.objectModel()->generatedDeclarationsOf(*token);
        ASSERT_TRUE(generated);
        for (const TokenPtr& declaration : *generated) expectAt(declaration, *token);
    });
    EXPECT_EQ(classes, 2u);
    // Four special methods of each, with their names, and the constructor of one, with its name,
    // argument list and body.
    EXPECT_EQ(checked, 2u * 4u * 2u + 4u);
}

// What each constant pass of the model acts on: the value expressions of declared constants
// (across files, `::NAME` and `Type::NAME`, a constant of a constant, a unary plus, a late
// compile-time constant), the late compile-time constants of method bodies (and the early ones
// there, which the parse leaves to the model) and the tween names, alone and in a list.
const std::vector<std::pair<std::string, std::string>> kConstantPasses = {
    {"main.k",
     "#include \"util.k\"\n"
     "constant int32 WAVES = ::LIMIT * 2 + +3\n"
     "constant string WHERE = #method_name\n"
     "define stobj Tower\n"
     "    constant int32 FLOORS = Tower::BASE + ::WAVES\n"
     "    constant int32 BASE = -2\n"
     "    property real32 height\n"
     "    end\n"
     "    method grow(int32 by)\n"
     "        string here = #method_name + #method_signature + #type_of\n"
     "        int32 line = #line\n"
     "        .height = 5 in 100 tween linear\n"
     "        .height = [6] in [100] tween [quad_in]\n"
     "    end\n"
     "end\n"
     "method on_tick()\n"
     "    string name = #method_name\n"
     "end\n"},
    {"util.k", "constant int32 LIMIT = 10\n"},
    {"shapes.k", "\n"},
};

// The tokens the constant passes act on, as the parse left them: the value expression of each
// `constant` and each statement of a method body that holds a compile-time constant or a tween,
// with everything below them (a token that a swap takes out of the flat chain changes its own
// links).
std::set<const compiler::Token*> constantPassTokens(const ParseSnapshot::Files& files) {
    std::set<const compiler::Token*> tokens;
    std::function<void(const TokenPtr&)> take = [&](const TokenPtr& token) {
        if (!token || !tokens.insert(token.get()).second) return;
        for (const TokenPtr& child : token->children) take(child);
        for (const TokenPtr& item : token->noise) take(item);
        for (const auto& [name, role] : token->roles) take(role);
    };
    std::function<bool(const TokenPtr&)> holdsWork = [&](const TokenPtr& token) {
        if (token->kind == TokenKind::CompileTimeConstant || token->isKeyword(compiler::KeywordId::Tween)) return true;
        for (const TokenPtr& child : token->children)
            if (child && holdsWork(child)) return true;
        return false;
    };
    std::function<void(const TokenPtr&, bool)> walk = [&](const TokenPtr& token, bool inBody) {
        if (!token) return;
        if (token->isKeyword(compiler::KeywordId::Constant) && !token->children.empty()) take(token->children.back());
        for (const TokenPtr& child : token->children) {
            if (!child) continue;
            const bool declaration = child->isKeyword(compiler::KeywordId::Method) ||
                                     child->isKeyword(compiler::KeywordId::Define) ||
                                     child->isKeyword(compiler::KeywordId::Constant);
            if (inBody && !declaration && holdsWork(child)) {
                take(child);
                continue;
            }
            walk(child, child->kind == TokenKind::Body);
        }
    };
    for (const auto& [path, file] : files) walk(file, false);
    return tokens;
}

class ConstantPassWrites : public ParseWrites {
protected:
    ConstantPassWrites() { writeFiles(kConstantPasses); }
    // Takes the tokens the passes act on as well as the parse's snapshot.
    struct AtTheParse final : compiler::AnalysisBuilder::Observer {
        void filesParsed(const compiler::AnalysisBuilder::FileMap& parsed,
                         const compiler::AnalysisBuilder::FileMap& outside) override {
            const compiler::AnalysisBuilder::FileMap files = compiler::AnalysisBuilder::projectFilesOf(parsed, outside);
            const ParseSnapshot::Files taken(files.begin(), files.end());
            snapshot.emplace(taken);
            tokens = constantPassTokens(taken);
            for (const compiler::Token* token : tokens) {
                constants += token->kind == TokenKind::CompileTimeConstant;
                tweens += token->isKeyword(compiler::KeywordId::Tween);
            }
        }
        std::optional<ParseSnapshot> snapshot;
        std::set<const compiler::Token*> tokens;
        size_t constants = 0, tweens = 0;
    };
};

// The constant passes of the model build leave the parse's tokens as they are: what they make of
// the tokens they act on is the model's own.
TEST_F(ConstantPassWrites, LeaveTheTokensTheyActOn) {
    AtTheParse observed;
    compiler::AnalysisBuilder::Settings settings;
    settings.project = {folder.path(), folder.path(), folder.file("main.k"), "main.k"};
    compiler::AnalysisBuilder::build(
        {.settings = settings, .documents = documents, .target = analysis, .pool = pool, .openPaths = {}}, observed);
    ASSERT_TRUE(observed.snapshot);
    ASSERT_TRUE(analysis.objectModel());
    // Each kind of work is there to be done: six compile-time constants, two tween statements
    // (each keyword counted with its statement's `tween` word).
    EXPECT_EQ(observed.constants, 6u);
    EXPECT_EQ(observed.tweens, 4u);
    std::vector<std::string> messages;
    reports.forEachReport({}, [&](const std::string&, const compiler::Report& report) {
        messages.push_back(report.message.toStdString());
    });
    EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);

    const ParseSnapshot::Differences written =
        ParseSnapshot::written(*observed.snapshot, ParseSnapshot(analysis.parsedFiles()),
                               [&](const compiler::Token& token) { return observed.tokens.count(&token) > 0; });
    EXPECT_TRUE(written.tokens.empty()) << written.describe();
}

// What the passes made stands where the tokens it stands for stand, also once edits taken in
// place have moved those: a blank typed into every indentation and behind each `constant`.
TEST_F(ConstantPassWrites, TheirStandInsMoveWithEditsTakenInPlace) {
    build();
    std::string path;
    for (const auto& [parsedPath, file] : analysis.parsedFiles())
        if (parsedPath.size() >= 6 && parsedPath.substr(parsedPath.size() - 6) == "main.k") path = parsedPath;
    ASSERT_FALSE(path.empty());
    const std::string before = testing_support::readFile(path);
    std::string after;
    for (const std::string_view line : compiler::server::linesOf(before)) {
        std::string edited(line);
        if (edited.rfind(' ', 0) == 0) edited.insert(0, " ");
        if (edited.rfind("constant ", 0) == 0) edited.insert(8, " ");
        after += edited;
    }
    const std::vector<std::string_view> old = compiler::server::linesOf(before);
    std::vector<uint64_t> starts;
    for (const std::string_view line : old) starts.push_back(uint64_t(line.data() - before.data()));
    compiler::InPlaceEdits edits(path, analysis.positionIndex(path, true));
    const char* refused = edits.addLines(old, starts, compiler::server::linesOf(after));
    ASSERT_EQ(refused, nullptr) << refused;
    analysis.applyEdits(edits);

    const compiler::TokenRewrites& rewrites = analysis.objectModel()->rewrites();
    size_t inMain = 0;
    for (const auto& [token, standIn] : rewrites) {
        if (token->fileName() != path) continue;
        ++inMain;
        const auto placeOf = [](const compiler::Token& each) {
            return std::to_string(each.position.line()) + ":" + std::to_string(each.position.column);
        };
        EXPECT_EQ(placeOf(*standIn), placeOf(*token)) << token->sourceText;
        for (const TokenPtr& child : standIn->children) {
            if (child && child->synthetic) {
                EXPECT_EQ(placeOf(*child), placeOf(*token)) << token->sourceText;
            }
        }
    }
    // Four constants' expressions (LIMIT's, a literal already, is in util.k), five compile-time
    // constants of method bodies, two tween names.
    EXPECT_EQ(inMain, 11u);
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

// The model keeps the file each directive brought in apart from the directive: the directives,
// their children and roles, their places in their files and their file names are left as parsed
// (the model's file tokens list the directives without adopting them). Nor does the resolution of
// the bodies write into them.
TEST_F(IncludeWrites, LeaveTheDirectivesAsParsed) {
    build();
    const auto [written, directives] = writtenByTheBuild(isDirective);
    EXPECT_EQ(directives, 6u);
    EXPECT_TRUE(written.tokens.empty()) << written.describe();
    const ParseSnapshot::Differences names = writtenByTheBuild(isFileName).first;
    EXPECT_TRUE(names.tokens.empty()) << names.describe();

    const ParseSnapshot::Differences byTheResolution =
        writtenByTheResolution([](const compiler::Token& token) { return isDirective(token) || isFileName(token); });
    EXPECT_TRUE(byTheResolution.tokens.empty()) << byTheResolution.describe();
}

}  // namespace

