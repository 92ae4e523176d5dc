// The navigation features over analyses built from marked sources: where the definition at a
// place leads, and which places the references and the document highlights of a symbol list
// (places as in feature_places.h: "FILE$N", "FILE" for a whole file, "stdlib.k:LINE TEXT").
#include "compiler/server/features/navigation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/features/feature_places.h"

namespace {

using testing_support::AnalysisFromText;
using testing_support::feature_places::askedAt;
using testing_support::feature_places::expectedPlace;
using testing_support::feature_places::expectedPlaces;
using testing_support::feature_places::Files;
using testing_support::feature_places::libraryPath;
using testing_support::feature_places::placeOf;

// ---- definition ----

struct DefinitionRow {
    const char* name;
    Files files;
    // The place asked ("FILE$N"), `beyond` columns further right.
    const char* asked = "main.k$0";
    uint64_t beyond = 0;
    // The name at the place and the declaration it leads to; both empty for no definition.
    const char* use = "";
    const char* target = "";
};

const char* const kKick = "method $1kick(int32 n) returns int32\n    return n\nend\n";

const DefinitionRow kDefinitionRows[] = {
    {.name = "a call leads to its method",
     .files = {{"main.k", std::string(kKick) + "int32 shots = ki$0ck(2)\n"}},
     .use = "kick",
     .target = "main.k$1"},
    {.name = "right behind the called name before its bracket",
     .files = {{"main.k", std::string(kKick) + "int32 shots = kick$0(2)\n"}},
     .use = "kick",
     .target = "main.k$1"},
    {.name = "a variable in a sum",
     .files = {{"main.k", "int32 $1shots = 2\nint32 more = $0shots + 1\n"}},
     .use = "shots",
     .target = "main.k$1"},
    {.name = "a class declared in an included file",
     .files = {{"main.k", "#include \"lib.k\"\nmethod toss(Ba$0ll thrown)\nend\n"}, {"lib.k", "define stobj $1Ball\nend\n"}},
     .use = "Ball",
     .target = "lib.k$1"},
    {.name = "the name of an included file leads to the whole file",
     .files = {{"main.k", "#include \"li$0b.k\"\n"}, {"lib.k", "int32 depth = 2\n"}},
     .use = "lib.k",
     .target = "lib.k"},
    {.name = "a name from the including file's folder leads to the file there",
     .files = {{"main.k", "#include \"sub/a.k\"\n"},
               {"sub/a.k", "#include \"./li$0b.k\"\n"},
               {"sub/lib.k", "int32 depth = 2\n"},
               {"lib.k", "int32 other = 3\n"}},
     .asked = "sub/a.k$0",
     .use = "./lib.k",
     .target = "sub/lib.k"},
    {.name = "the second include of a file leads to the file too",
     .files = {{"main.k", "#include \"lib.k\"\n#include \"li$0b.k\"\n"}, {"lib.k", "int32 depth = 2\n"}},
     .use = "lib.k",
     .target = "lib.k"},
    {.name = "an include of the start file from an included file leads back to it",
     .files = {{"main.k", "#include \"lib.k\"\n"}, {"lib.k", "#include \"ma$0in.k\"\n"}},
     .asked = "lib.k$0",
     .use = "main.k",
     .target = "main.k"},
    {.name = "the name of a file that is not there leads nowhere", .files = {{"main.k", "#include \"no$0pe.k\"\n"}}},
    {.name = "a type declared in the library leads into the library document",
     .files = {{"main.k", "in$0t32 count = 1\n"}},
     .use = "int32",
     .target = "stdlib.k:define PRIMITIVE_TYPE int32"},
    {.name = "a class declared in the library",
     .files = {{"main.k", "method show(progr$0am shown)\nend\n"}},
     .use = "program",
     .target = "stdlib.k:define stobj program"},
    {.name = "a declaration is no use", .files = {{"main.k", "method $0kick(int32 n) returns int32\n    return n\nend\n"}}},
    {.name = "an empty line", .files = {{"main.k", std::string(kKick) + "$0\nint32 shots = kick(2)\n"}}},
    {.name = "past the end of a line", .files = {{"main.k", std::string(kKick) + "int32 shots = kick(2)$0\n"}}, .beyond = 2},
    {.name = "inside a comment", .files = {{"main.k", std::string(kKick) + "// ki$0ck\n"}}},
    {.name = "an unresolved name", .files = {{"main.k", "int32 count = 1\nint32 more = cou$0nts\n"}}},
};

class DefinitionCases : public ::testing::TestWithParam<DefinitionRow> {};

TEST_P(DefinitionCases, LeadsFromTheNameToItsDeclaration) {
    const DefinitionRow& row = GetParam();
    AnalysisFromText project(row.files);
    const testing_support::feature_places::Asked asked = askedAt(project, row.asked, row.beyond);
    const std::optional<compiler::features::Definition> found =
        compiler::features::definition(project.analysis(), asked.path, asked.at);
    if (std::string(row.target).empty()) {
        EXPECT_FALSE(found) << (found ? placeOf(project, found->declaration) : std::string());
        return;
    }
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->use);
    EXPECT_EQ(found->use->text(), row.use);
    EXPECT_EQ(placeOf(project, found->declaration), expectedPlace(project, row.target));
    // The file is named as the declaration's tokens name it.
    const std::string target = row.target;
    const bool inLibrary = target.rfind(testing_support::feature_places::kLibraryPrefix, 0) == 0;
    EXPECT_EQ(found->file, inLibrary ? std::string("stdlib.k") : project.path(target.substr(0, target.find('$'))));
}

INSTANTIATE_TEST_SUITE_P(Places, DefinitionCases, ::testing::ValuesIn(kDefinitionRows),
                         testing_support::NameBy(&DefinitionRow::name));

// ---- references and highlights ----

// `Ball` is declared in a.k and named in every file; `bounce` in a.k is called from b.k; `kick`
// in b.k is called from main.k; `int32` comes from the library. Only main.k is open, so the
// uses in a.k and b.k are known once every file is resolved. In main.k, $3 is an unresolved
// name, $4 an included file's name, $5 a keyword, $6 inside a comment, $7 an empty line, $8 a
// line's end and $9 inside the indentation.
const Files kProject = {
    {"main.k",
     "#include $4\"a.k\"\n"
     "#include \"b.k\"$8\n"
     "$5method toss($0Ball thrown)\n"
     "  $9  $2int32 got = $1kick(thrown)\n"
     "    // kick$6ed away\n"
     "$7\n"
     "    got = $3missing\n"
     "end\n"},
    {"a.k",
     "define stobj $0Ball\n"
     "    method $1bounce($2Ball other)\n"
     "    end\n"
     "end\n"},
    {"b.k",
     "method $0kick($1Ball target) returns $3int32\n"
     "    target.$2bounce(target)\n"
     "    return 1\n"
     "end\n"},
};

const char* const kInt32 = "stdlib.k:define PRIMITIVE_TYPE int32";

struct ReferencesRow {
    const char* name;
    // The place asked, `beyond` columns further right.
    const char* asked;
    uint64_t beyond = 0;
    bool withDeclaration = false;
    // In the order listed: by path, line and column.
    std::vector<std::string> expected = {};
};

const ReferencesRow kReferencesRows[] = {
    {.name = "a class from a use in the open file",
     .asked = "main.k$0",
     .withDeclaration = true,
     .expected = {"a.k$0", "a.k$2", "b.k$1", "main.k$0"}},
    {.name = "a class without its declaration", .asked = "main.k$0", .expected = {"a.k$2", "b.k$1", "main.k$0"}},
    {.name = "a class from its declaration in a closed file",
     .asked = "a.k$0",
     .withDeclaration = true,
     .expected = {"a.k$0", "a.k$2", "b.k$1", "main.k$0"}},
    {.name = "a method from its call in a closed file",
     .asked = "b.k$2",
     .withDeclaration = true,
     .expected = {"a.k$1", "b.k$2"}},
    {.name = "a global method from its declaration",
     .asked = "b.k$0",
     .withDeclaration = true,
     .expected = {"b.k$0", "main.k$1"}},
    {.name = "a library type from its line of the library document",
     .asked = kInt32,
     .expected = {"b.k$3", "main.k$2"}},
    {.name = "a library type with its declaration",
     .asked = "main.k$2",
     .withDeclaration = true,
     .expected = {"b.k$3", kInt32, "main.k$2"}},
    // The declaration of a file's name is the whole file, which no text shows.
    {.name = "the name of an included file", .asked = "main.k$4", .withDeclaration = true, .expected = {"main.k$4"}},
    {.name = "a keyword", .asked = "main.k$5", .withDeclaration = true},
    {.name = "an unresolved name", .asked = "main.k$3", .withDeclaration = true},
    {.name = "inside a comment", .asked = "main.k$6", .withDeclaration = true},
    {.name = "an empty line", .asked = "main.k$7", .withDeclaration = true},
    {.name = "the indentation before a statement", .asked = "main.k$9", .withDeclaration = true},
    {.name = "past the end of a line", .asked = "main.k$8", .beyond = 3, .withDeclaration = true},
};

// What a list of references says: each place's text, and whether each place comes with the file
// token that its token lies below.
std::vector<std::string> placesOf(const AnalysisFromText& project, const std::vector<compiler::features::Reference>& found) {
    std::vector<std::string> places;
    for (const compiler::features::Reference& each : found) {
        places.push_back(placeOf(project, each.token));
        EXPECT_TRUE(each.file && each.file->kind == compiler::TokenKind::File && each.token &&
                    each.file->fileName() == each.token->fileName())
            << places.back();
    }
    return places;
}

// The project with every file resolved first, as the adapters ask for references and highlights.
template <class Row>
class ResolvedProjectCases : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { project.analysis().resolvePassive(); }

    AnalysisFromText project{kProject};
};

using ReferencesCases = ResolvedProjectCases<ReferencesRow>;

TEST_P(ReferencesCases, ListTheUsesInEveryFile) {
    const ReferencesRow& row = GetParam();
    const testing_support::feature_places::Asked asked = askedAt(project, row.asked, row.beyond);
    const std::vector<compiler::features::Reference> found = compiler::features::references(
        project.analysis(), asked.path, asked.at, row.withDeclaration, libraryPath(project));
    EXPECT_EQ(placesOf(project, found), expectedPlaces(project, row.expected));
}

INSTANTIATE_TEST_SUITE_P(Places, ReferencesCases, ::testing::ValuesIn(kReferencesRows),
                         testing_support::NameBy(&ReferencesRow::name));

struct HighlightsRow {
    const char* name;
    const char* asked;
    uint64_t beyond = 0;
    std::vector<std::string> expected = {};
};

const HighlightsRow kHighlightsRows[] = {
    {.name = "a class declared in another file", .asked = "main.k$0", .expected = {"main.k$0"}},
    {.name = "a class at its declaration", .asked = "a.k$0", .expected = {"a.k$0", "a.k$2"}},
    {.name = "a method called in a closed file", .asked = "b.k$2", .expected = {"b.k$2"}},
    {.name = "a library type in the library document", .asked = kInt32, .expected = {kInt32}},
    // A token that names nothing is the one place listed: a keyword, a name, an empty line's break.
    {.name = "a keyword", .asked = "main.k$5", .expected = {"main.k$5"}},
    {.name = "an unresolved name", .asked = "main.k$3", .expected = {"main.k$3"}},
    {.name = "an empty line", .asked = "main.k$7", .expected = {"main.k$7"}},
    {.name = "inside a comment", .asked = "main.k$6"},
    {.name = "the indentation before a statement", .asked = "main.k$9"},
    {.name = "past the end of a line", .asked = "main.k$8", .beyond = 3},
};

using HighlightsCases = ResolvedProjectCases<HighlightsRow>;

TEST_P(HighlightsCases, ListTheDeclarationAndUsesInTheDocument) {
    const HighlightsRow& row = GetParam();
    const testing_support::feature_places::Asked asked = askedAt(project, row.asked, row.beyond);
    const std::vector<compiler::features::Reference> found =
        compiler::features::documentHighlights(project.analysis(), asked.path, asked.at, libraryPath(project));
    EXPECT_EQ(placesOf(project, found), expectedPlaces(project, row.expected));
}

INSTANTIATE_TEST_SUITE_P(Places, HighlightsCases, ::testing::ValuesIn(kHighlightsRows),
                         testing_support::NameBy(&HighlightsRow::name));

// The features read what is resolved and resolve nothing themselves: before every file is
// resolved, the uses in the closed files are not listed.
TEST(ReferencesBeforeResolution, ListOnlyTheUsesOfTheResolvedFiles) {
    AnalysisFromText project(kProject);
    const testing_support::feature_places::Asked asked = askedAt(project, "main.k$0");
    const compiler::Analysis& analysis = project.analysis();
    EXPECT_EQ(placesOf(project, compiler::features::references(analysis, asked.path, asked.at, false,
                                                                libraryPath(project))),
              expectedPlaces(project, {"main.k$0"}));
    EXPECT_FALSE(analysis.isPassiveResolved());
}

}  // namespace
