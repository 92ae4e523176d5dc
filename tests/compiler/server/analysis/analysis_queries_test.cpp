// The queries of an analysis built from text, without a server: the positions come from cursor
// markers in the source, so each case reads as the editor would show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ostream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/max_parallel_jobs.h"
#include "common/param_name.h"
#include "compiler/code_model/base_common.h"
#include "compiler/object_model/editor_links.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/analysis/editor_link_tables.h"
#include "support/threadpool_manager.h"

namespace {

using testing_support::AnalysisFromText;
using Place = AnalysisFromText::Place;
using testing_support::MaxParallelJobs;

// $1 declares `kick`, $0 and $2 use it; $3 declares `shots`, $4 uses it; $5 stands right behind a
// full stop after an engine instance.
const char* const kMain =
    "method $1kick(int32 n) returns int32\n"
    "    return n\n"
    "end\n"
    "int32 $3shots = ki$0ck(2)\n"
    "int32 more = $4shots + $2kick(3)\n"
    "string name = program.$5product_name\n";

class AnalysisQueries : public ::testing::Test {
protected:
    AnalysisFromText project{{{"main.k", kMain}}};
    std::string main = project.path("main.k");
};

TEST_F(AnalysisQueries, TheProjectAnalysesWithoutErrors) {
    EXPECT_TRUE(project.analysis().objectModel());
    EXPECT_TRUE(project.analysis().findFile(main));
    EXPECT_EQ(project.diagnostics().errorCount(), 0u);
}

// A use leads to its declaration, wherever in the name the cursor stands; a declaration is no use.
TEST_F(AnalysisQueries, DefinitionsLeadFromEachUseToItsDeclaration) {
    struct Case {
        const char* what;
        int use;
        int declaration;
    };
    for (const Case& c : {Case{"call in an initialiser", 0, 1}, Case{"call in a sum", 2, 1},
                          Case{"variable in a sum", 4, 3}}) {
        const Place at = project.at("main.k", c.use);
        const auto [use, declaration] = project.analysis().lookupDefinitionLink(main, at.line, at.column);
        ASSERT_TRUE(declaration) << c.what;
        EXPECT_EQ(AnalysisFromText::placeOf(declaration), project.at("main.k", c.declaration)) << c.what;
        EXPECT_TRUE(project.analysis().lookupHoverLink(main, at.line, at.column)) << c.what;
    }
    const Place declared = project.at("main.k", 1);
    EXPECT_FALSE(project.analysis().lookupDefinitionLink(main, declared.line, declared.column).second);
}

// References list the declaration and both uses, in document order.
TEST_F(AnalysisQueries, ReferencesListTheDeclarationAndEveryUse) {
    const Place declared = project.at("main.k", 1);
    const std::vector<compiler::TokenPtr> found =
        project.analysis().findReferences(main, declared.line, declared.column, true, true, "");
    std::vector<Place> places;
    for (const compiler::TokenPtr& token : found) places.push_back(AnalysisFromText::placeOf(token));
    const Place firstUse = project.at("main.k", 0);
    const std::vector<Place> expected = {declared, Place{firstUse.line, firstUse.column - 2}, project.at("main.k", 2)};
    EXPECT_EQ(places, expected);
}

// Right behind the full stop, the engine instance's members are offered.
TEST_F(AnalysisQueries, CompletionBehindAFullStopOffersTheMembers) {
    const Place at = project.at("main.k", 5);
    const compiler::CompletionList list = project.analysis().completeAt(main, at.line, at.column);
    const bool offered = std::any_of(list.items.begin(), list.items.end(),
                                     [](const compiler::CompletionItem& item) { return item.label == "product_name"; });
    EXPECT_TRUE(offered) << list.items.size() << " items";
}

// A position in no parsed file, or past every token of a line, finds nothing.
TEST_F(AnalysisQueries, PositionsOutsideTheTextFindNothing) {
    EXPECT_FALSE(project.analysis().findTokenAt(project.path("other.k"), 1, 1, true));
    EXPECT_FALSE(project.analysis().findTokenAt(main, 99, 1, true));
    EXPECT_FALSE(project.analysis().lookupHoverLink(main, 2, 40));
}

// ---- a project of several files, most of them closed ----

namespace links {

// `Ball` is declared in a.k and named in every file; `kick` in b.k is called from c.k and main.k;
// only the start file is open, so the first request for references resolves the other three.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"main.k",
     "#include \"a.k\"\n"
     "#include \"b.k\"\n"
     "#include \"c.k\"\n"
     "method toss($0Ball thrown)\n"
     "    int32 got = $1kick(thrown)\n"
     "end\n"},
    {"a.k",
     "define stobj $0Ball\n"
     "    property int32 size\n"
     "    end\n"
     "    method $2bounce($1Ball other) returns int32\n"
     "        return other.size\n"
     "    end\n"
     "end\n"},
    {"b.k",
     "method $1kick($0Ball target) returns int32\n"
     "    int32 n = target.$2bounce(target)\n"
     "    return n\n"
     "end\n"},
    {"c.k",
     "method roll($0Ball first, $1Ball second) returns int32\n"
     "    return first.$2bounce(second) + $3kick(first)\n"
     "end\n"},
};

// A token as "NAME LINE:COLUMN" (NAME within the project folder), or "<none>".
std::string placeIn(const AnalysisFromText& project, const compiler::TokenPtr& token) {
    if (!token) return "<none>";
    std::string name = token->fileName();
    const std::string folder = project.path("");
    if (name.rfind(folder, 0) == 0) name = name.substr(folder.size());
    return name + " " + std::to_string(token->position.line()) + ":" + std::to_string(token->position.column);
}

std::string marked(const AnalysisFromText& project, const std::string& name, int marker) {
    const Place at = project.at(name, marker);
    return name + " " + std::to_string(at.line) + ":" + std::to_string(at.column);
}

// What the references or the highlights at a marker list, with the file token of each place.
struct Found {
    std::vector<std::string> places;
    std::vector<const compiler::Token*> files;
    std::vector<compiler::TokenPtr> tokens;
};

Found referencesAt(AnalysisFromText& project, const std::string& name, int marker, bool everywhere,
                   bool withDeclaration) {
    const Place at = project.at(name, marker);
    Found found;
    found.tokens = project.analysis().findReferences(project.path(name), at.line, at.column, everywhere,
                                                     withDeclaration, "", &found.files);
    for (const compiler::TokenPtr& token : found.tokens) found.places.push_back(placeIn(project, token));
    return found;
}

class ProjectLinks : public ::testing::Test {
protected:
    AnalysisFromText project{kFiles};
};

// Every use in every file, listed by path, line and column, the declaration first in its file.
TEST_F(ProjectLinks, ReferencesListTheUsesInTheClosedFilesByPathAndPlace) {
    const std::vector<std::string> ball = {
        marked(project, "a.k", 0), marked(project, "a.k", 1), marked(project, "b.k", 0),
        marked(project, "c.k", 0), marked(project, "c.k", 1), marked(project, "main.k", 0)};
    const std::vector<std::string> kick = {marked(project, "b.k", 1), marked(project, "c.k", 3),
                                           marked(project, "main.k", 1)};
    struct Case {
        const char* what;
        std::string file;
        int marker;
        bool withDeclaration;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a class from a use in the open file", "main.k", 0, true, ball},
        {"a class from its declaration in a closed file", "a.k", 0, true, ball},
        {"a class without its declaration", "c.k", 1, false, std::vector<std::string>(ball.begin() + 1, ball.end())},
        {"a global method from a call in a closed file", "c.k", 3, true, kick},
        {"a method from a call", "c.k", 2, true,
         {marked(project, "a.k", 2), marked(project, "b.k", 2), marked(project, "c.k", 2)}},
    };
    for (const Case& c : cases) {
        const Found found = referencesAt(project, c.file, c.marker, true, c.withDeclaration);
        EXPECT_EQ(found.places, c.expected) << c.what;
        // Each place comes with the file token its token lies below.
        ASSERT_EQ(found.files.size(), found.tokens.size()) << c.what;
        for (size_t at = 0; at < found.tokens.size(); ++at) {
            ASSERT_TRUE(found.files[at]) << c.what;
            EXPECT_EQ(found.files[at]->kind, compiler::TokenKind::File) << c.what;
            EXPECT_EQ(found.files[at]->fileName(), found.tokens[at]->fileName()) << c.what;
        }
    }
}

// Highlights keep to the document asked about, whichever file declares the name.
TEST_F(ProjectLinks, HighlightsListOnlyThePlacesOfTheirDocument) {
    EXPECT_EQ(referencesAt(project, "c.k", 0, false, false).places,
              (std::vector<std::string>{marked(project, "c.k", 0), marked(project, "c.k", 1)}));
    EXPECT_EQ(referencesAt(project, "a.k", 2, false, false).places,
              (std::vector<std::string>{marked(project, "a.k", 2)}));
    EXPECT_EQ(referencesAt(project, "main.k", 1, false, false).places,
              (std::vector<std::string>{marked(project, "main.k", 1)}));
    // A token that names nothing lists nothing, and fills no file list.
    Found nothing;
    nothing.tokens = project.analysis().findReferences(project.path("main.k"), 40, 1, true, true, "", &nothing.files);
    EXPECT_TRUE(nothing.tokens.empty());
    EXPECT_TRUE(nothing.files.empty());
}

// Every link table of the whole project, each entry as text, sorted: the same tables however
// many parts the collection runs in.
std::vector<std::string> tablesOf(AnalysisFromText& project) {
    compiler::Analysis& analysis = project.analysis();
    analysis.resolvePassive();
    const compiler::Analysis::LinkTables& tables = analysis.links();
    std::vector<std::string> entries;
    const auto add = [&](const char* table, const compiler::TokenPtr& key, const std::string& value) {
        // A file token's text is its path, which differs between the two projects' folders.
        const std::string text = key->kind == compiler::TokenKind::File ? std::string("<file>") : key->text();
        entries.push_back(std::string(table) + " " + placeIn(project, key) + " " + text + " -> " + value);
    };
    for (const auto& [use, declaration] : tables.declarationOfUse) add("definition", use, placeIn(project, declaration));
    for (const auto& [declaration, use] : tables.usesOfDeclaration) add("use", declaration, placeIn(project, use));
    for (const auto& [use, generator] : tables.hoverLinks) {
        add("hover", use,
            generator ? std::string(typeid(*generator).name()) + " " + placeIn(project, generator->declarationToken)
                      : std::string("<none>"));
    }
    for (const auto& [token, producer] : tables.completionLinks) {
        compiler::CompletionList list;
        if (producer) producer(list, "");
        // The first items and the count: the whole lists repeat every type name.
        std::string labels = std::to_string(list.items.size());
        size_t shown = 0;
        for (auto item = list.items.begin(); item != list.items.end() && shown < 3; ++item, ++shown)
            labels += " " + item->label;
        add("completion", token, labels);
    }
    for (const auto& [token, node] : tables.tokenLinks) {
        const auto alive = node.lock();
        add("node", token, alive ? typeid(*alive).name() : "<gone>");
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A start file that includes `fileCount` files of `classesPerFile` classes each: every class
// below an earlier one, with a constant, a property and methods that call the file's global
// method and read the base class's property; enough walks for every part.
std::vector<std::pair<std::string, std::string>> generatedFiles(int fileCount, int classesPerFile) {
    std::vector<std::pair<std::string, std::string>> files = {{"main.k", ""}};
    int number = 0;
    for (int file = 0; file < fileCount; ++file) {
        const std::string index = std::to_string(file);
        std::string text = "method helper" + index + "(int32 value) returns int32\n    return value * 2\nend\n";
        for (int at = 0; at < classesPerFile; ++at, ++number) {
            const std::string name = "Class" + std::to_string(number);
            const std::string base = number == 0 ? "stobj" : "Class" + std::to_string((number - 1) / 2);
            text += "define " + base + " " + name + "\n";
            text += "    constant int32 LIMIT" + std::to_string(number) + " = 4\n";
            text += "    property int32 size" + std::to_string(number) + " = 1\n";
            for (int method = 0; method < 3; ++method) {
                text += "    method step" + std::to_string(method) + "(int32 amount, " + base + " other) returns int32\n";
                text += "        int32 total = helper" + index + "(amount) + " + std::to_string(method) + "\n";
                if (number > 0) text += "        total = total + other.size" + std::to_string((number - 1) / 2) + "\n";
                text += "        loop total < 3\n            total++\n        end\n";
                text += "        return total\n";
                text += "    end\n";
            }
            text += "end\n";
        }
        text += "int32 result" + index + " = helper" + index + "(3)\n";
        files.front().second += "#include \"gen" + index + ".k\"\n";
        files.emplace_back("gen" + index + ".k", text);
    }
    files.front().second += "method on_init() override\n    system.show_events = false\nend\n";
    return files;
}

TEST(ProjectLinkTables, TheTablesAreTheSameInOnePartAndInMany) {
    const struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
    } cases[] = {{"four files", kFiles}, {"a generated project", generatedFiles(6, 4)}};
    for (const Case& c : cases) {
        std::vector<std::string> onePart;
        {
            const MaxParallelJobs serial(1);
            AnalysisFromText project{c.files};
            onePart = tablesOf(project);
        }
        const MaxParallelJobs parallel(8);
        AnalysisFromText project{c.files};
        const std::vector<std::string> manyParts = tablesOf(project);
        std::vector<std::string> onlyInOne, onlyInMany;
        std::set_difference(onePart.begin(), onePart.end(), manyParts.begin(), manyParts.end(),
                            std::back_inserter(onlyInOne));
        std::set_difference(manyParts.begin(), manyParts.end(), onePart.begin(), onePart.end(),
                            std::back_inserter(onlyInMany));
        EXPECT_EQ(onlyInOne, std::vector<std::string>()) << c.what;
        EXPECT_EQ(onlyInMany, std::vector<std::string>()) << c.what;
        EXPECT_EQ(manyParts.size(), onePart.size()) << c.what;
        // The closed files' bodies are among them: uses in each one.
        for (size_t file = 1; file < c.files.size(); ++file) {
            const std::string prefix = "definition " + c.files[file].first + " ";
            EXPECT_TRUE(std::any_of(manyParts.begin(), manyParts.end(),
                                    [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; }))
                << c.what << ": " << c.files[file].first;
        }
    }
}

}  // namespace links

}  // namespace

namespace {

// The highlight kinds filed for a token, in order, and the kind the analysis then shows for it:
// each follows the ones before it, as the writes into the token it stands for did.
struct FiledHighlights {
    const char* name;
    uint16_t own;
    std::vector<std::pair<uint16_t, bool>> filed;  // kind, keeps a disabled token's kind
    uint16_t shown;
};
void PrintTo(const FiledHighlights& row, std::ostream* out) { *out << row.name; }

using compiler::HighlightKind;
const FiledHighlights kFiledHighlights[] = {
    {"none", HighlightKind::Variable, {}, HighlightKind::Variable},
    {"one", HighlightKind::Variable, {{HighlightKind::GlobalVariable, true}}, HighlightKind::GlobalVariable},
    {"the_last_holds", HighlightKind::Variable,
     {{HighlightKind::GlobalVariable, false}, {HighlightKind::UserDefinedConstant, false}},
     HighlightKind::UserDefinedConstant},
    {"a_disabled_token_keeps_its_kind", HighlightKind::Disabled, {{HighlightKind::GlobalVariable, true}},
     HighlightKind::Disabled},
    {"or_takes_a_kind_that_replaces_any", HighlightKind::Disabled, {{HighlightKind::EntityName, false}},
     HighlightKind::EntityName},
    {"then_it_is_no_longer_disabled", HighlightKind::Disabled,
     {{HighlightKind::EntityName, false}, {HighlightKind::MemberVariable, true}}, HighlightKind::MemberVariable},
};

class HighlightsFiled : public ::testing::TestWithParam<FiledHighlights> {};

TEST_P(HighlightsFiled, FollowOneAnother) {
    const FiledHighlights& row = GetParam();
    compiler::Analysis analysis{[](const std::string& uri) -> const std::string& { return uri; }};
    const auto token = std::make_shared<compiler::Token>(compiler::Token::FileTag{}, "a.k");
    token->highlightKind = row.own;
    const auto other = std::make_shared<compiler::Token>(compiler::Token::FileTag{}, "b.k");
    other->highlightKind = HighlightKind::Keyword;
    std::vector<compiler::code_model::HighlightOverride> overrides;
    for (const auto& [kind, keepsDisabled] : row.filed) overrides.push_back({token, kind, keepsDisabled});
    // One list, and the same split in two lists filed one after the other.
    analysis.fileHighlights(overrides);
    EXPECT_EQ(analysis.highlightOf(*token), row.shown);
    compiler::Analysis twice{[](const std::string& uri) -> const std::string& { return uri; }};
    const auto half = overrides.begin() + ptrdiff_t(overrides.size() / 2);
    twice.fileHighlights({overrides.begin(), half});
    twice.fileHighlights({half, overrides.end()});
    EXPECT_EQ(twice.highlightOf(*token), row.shown);
    // The parse's token keeps its own kind; another token is left alone.
    EXPECT_EQ(token->highlightKind, row.own);
    EXPECT_EQ(analysis.highlightOf(*other), HighlightKind::Keyword);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HighlightsFiled, ::testing::ValuesIn(kFiledHighlights),
                         testing_support::NameBy(&FiledHighlights::name));

}  // namespace
