// The folding ranges of a document, from sources whose markers stand on the first and last line
// of each range: include runs, blocks and branches, comments, the statements an included
// document has in the start file's generated method, and broken or unusual texts.
#include "compiler/server/features/folding_ranges.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/param_name.h"
#include "compiler/server/analysis_from_text.h"

namespace {

namespace LSP = support::JSON::LSP;
using testing_support::AnalysisFromText;
using FoldKind = LSP::FoldingRangeKind;

// An expected range: from the line of marker `from` to the line of marker `to`.
struct Fold {
    int from;
    int to;
    FoldKind kind;
};

struct FoldRow {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // the start file first
    std::vector<Fold> expected;                               // block ranges first, then comments
    std::string document = "main.k";
};
void PrintTo(const FoldRow& row, std::ostream* out) { *out << row.name; }

const char* kindName(const support::JSON::Optional<FoldKind>& kind) {
    if (!kind) return "<no kind>";
    switch (*kind) {
    case FoldKind::Comment: return "comment";
    case FoldKind::Imports: return "imports";
    case FoldKind::Region: return "region";
    }
    return "<bad kind>";
}

// "FROM-TO KIND" with one-based lines, one a range.
std::string line(uint64_t from, uint64_t to, const support::JSON::Optional<FoldKind>& kind) {
    return std::to_string(from) + "-" + std::to_string(to) + " " + kindName(kind);
}

const std::vector<std::pair<std::string, std::string>> kIncluded = {{"a.k", "int32 a = 1\n"},
                                                                    {"b.k", "int32 b = 2\n"}};

std::vector<std::pair<std::string, std::string>> withIncludes(const std::string& main) {
    std::vector<std::pair<std::string, std::string>> files = {{"main.k", main}};
    files.insert(files.end(), kIncluded.begin(), kIncluded.end());
    return files;
}

const FoldRow kRows[] = {
    {.name = "empty_document", .files = {{"main.k", ""}}, .expected = {}},
    {.name = "include_run",
     .files = withIncludes("$0#include \"a.k\"\n$1#include \"b.k\"\n\n$2method m()\n$3end\n"),
     .expected = {{2, 3, FoldKind::Region}, {0, 1, FoldKind::Imports}}},
    {.name = "branches_up_to_the_next_one",
     .files = {{"main.k", "$0if a\n    x = 1\n$1elseif b\n$2    x = 2\n$3else\n$4    x = 3\n$5end\n"}},
     .expected = {{0, 5, FoldKind::Region}, {1, 2, FoldKind::Region}, {3, 4, FoldKind::Region}}},
    {.name = "switch_cases",
     .files = {{"main.k", "$0switch v\n$1case 1\n$2    x = 1\n$3case 2\n$4    x = 2\n$5end\n"}},
     .expected = {{0, 5, FoldKind::Region}, {1, 2, FoldKind::Region}, {3, 4, FoldKind::Region}}},
    {.name = "nested_classes_and_methods",
     .files = {{"main.k",
                "$0define baseobj Ball\n"
                "    $1method bounce()\n"
                "        $2loop x < 3\n"
                "            x += 1\n"
                "        $3end\n"
                "    $4end\n"
                "    $5property int32 size\n"
                "    $6end\n"
                "$7end\n"
                "$8instance Ball ball\n"
                "$9end\n"}},
     .expected = {{0, 7, FoldKind::Region},
                  {1, 4, FoldKind::Region},
                  {2, 3, FoldKind::Region},
                  {5, 6, FoldKind::Region},
                  {8, 9, FoldKind::Region}}},
    // The statements of a class body (a property and an instance among them) fold after the
    // members that the model moves onto the class, in the constructor that collects them.
    {.name = "class_body_statements_after_the_members",
     .files = {{"main.k",
                "$0define baseobj Ball\n"
                "    $1if a\n"
                "        x = 1\n"
                "    $2end\n"
                "    $3property int32 size\n"
                "    $4end\n"
                "    $5method bounce()\n"
                "    $6end\n"
                "    $7instance Ball inner\n"
                "    $8end\n"
                "$9end\n"}},
     .expected = {{0, 9, FoldKind::Region},
                  {5, 6, FoldKind::Region},
                  {1, 2, FoldKind::Region},
                  {3, 4, FoldKind::Region},
                  {7, 8, FoldKind::Region}}},
    // The member methods of an instance's block (a nested instance's too) fold after the
    // statements of its set-up, as if they followed the block.
    {.name = "instance_members_after_the_set_up",
     .files = {{"main.k",
                "#include \"ball.k\"\n"
                "$0instance Ball ball\n"
                "    $1method bounce()\n"
                "        .size = 1\n"
                "    $2end\n"
                "    $3if .size > 2\n"
                "        .size = 2\n"
                "    $4end\n"
                "    $5instance Ball inner\n"
                "        $6method roll()\n"
                "        $7end\n"
                "        .size = 3\n"
                "    $8end\n"
                "$9end\n"},
               {"ball.k", "define baseobj Ball\n    property int32 size = 1\nend\n"}},
     .expected = {{0, 9, FoldKind::Region},
                  {3, 4, FoldKind::Region},
                  {5, 8, FoldKind::Region},
                  {6, 7, FoldKind::Region},
                  {1, 2, FoldKind::Region}}},
    // Without its `end` a block folds up to its last line, where the `end` is missing.
    {.name = "unfinished_block",
     .files = {{"main.k", "$0// the start\n$1// of a block\n$2if a\n$3    x = 1\n"}},
     .expected = {{2, 3, FoldKind::Region}, {0, 1, FoldKind::Comment}}},
    {.name = "block_comment_over_lines",
     .files = {{"main.k", "x = 1\n$0/* a\nb\n$1c */\n/* d\ne */ x = 2\n"}},
     .expected = {{0, 1, FoldKind::Comment}}},
    {.name = "line_comments_with_a_blank_line",
     .files = {{"main.k", "x = 1\n$0// a\n\n$1// b\nx = 2 // c\n// d\n"}},
     .expected = {{0, 1, FoldKind::Comment}}},
    // The inactive branch's block hangs beside the tree, not in it; the active one folds.
    {.name = "inactive_branch",
     .files = {{"main.k", "#if false\nif a\n    x = 1\nend\n#else\n$0if b\n    x = 2\n$1end\n#end\n"}},
     .expected = {{0, 1, FoldKind::Region}}},
    // A string over lines is one token: the block after it starts on its own line.
    {.name = "multi_line_string",
     .files = {{"main.k", "string s = \"a\nb\nc\"\n$0method m()\n$1end\n"}},
     .expected = {{0, 1, FoldKind::Region}}},
    {.name = "outside_the_basic_plane",
     .files = {{"main.k", "$0// \xF0\x9F\x98\x80\n$1// \xF0\x9F\x98\x80\n$2if \"\xF0\x9F\x98\x80\" == s\n$3end\n"}},
     .expected = {{2, 3, FoldKind::Region}, {0, 1, FoldKind::Comment}}},
    // An included document's methods fold in its own tree, its statements where the model moved
    // them: into the start file's generated method. The start file folds neither.
    {.name = "included_document",
     .files = {{"main.k", "#include \"c.k\"\nx = 1\n"},
               {"c.k", "$0if y\n    y = 1\n$1end\n$2method f()\n$3end\n"}},
     .expected = {{2, 3, FoldKind::Region}, {0, 1, FoldKind::Region}},
     .document = "c.k"},
    // The files that the directives bring in stand between them in the model's tree: a run of
    // directives still folds as one, whether a file is brought in, brought in again, missing or
    // the start file itself.
    {.name = "include_run_bringing_in_files",
     .files = {{"main.k", "$0#include \"c.k\"\n#include \"nope.k\"\n#include \"c.k\"\n$1#include \"d.k\"\nx = 1\n"},
               {"c.k", "#include \"d.k\"\n#include \"main.k\"\nif y\nend\n"},
               {"d.k", "if z\n    z = 1\nend\n"}},
     .expected = {{0, 1, FoldKind::Imports}}},
    {.name = "included_document_with_its_own_includes",
     .files = {{"main.k", "#include \"c.k\"\n#include \"d.k\"\n"},
               {"c.k", "$0#include \"d.k\"\n#include \"nope.k\"\n$1#include \"main.k\"\n$2if y\n    y = 1\n$3end\n"},
               {"d.k", "if z\n    z = 1\nend\n"}},
     .expected = {{0, 1, FoldKind::Imports}, {2, 3, FoldKind::Region}},
     .document = "c.k"},
    {.name = "start_file_beside_an_included_one",
     .files = {{"main.k", "#include \"c.k\"\n$0if x\n$1end\n"}, {"c.k", "if y\n    y = 1\nend\n"}},
     .expected = {{0, 1, FoldKind::Region}}},
};

class FoldingRangesFeature : public ::testing::TestWithParam<FoldRow> {};

TEST_P(FoldingRangesFeature, FoldsTheDocument) {
    const FoldRow& row = GetParam();
    AnalysisFromText project(row.files);
    std::vector<std::string> expected;
    for (const Fold& fold : row.expected)
        expected.push_back(line(project.at(row.document, fold.from).line, project.at(row.document, fold.to).line,
                                fold.kind));
    std::vector<std::string> actual;
    for (const LSP::FoldingRange& range :
         compiler::features::foldingRanges(project.analysis(), project.path(row.document))) {
        EXPECT_FALSE(range.startCharacter || range.endCharacter || range.collapsedText);
        actual.push_back(line(uint64_t(range.startLine) + 1, uint64_t(range.endLine) + 1, range.kind));
    }
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Documents, FoldingRangesFeature, ::testing::ValuesIn(kRows),
                         testing_support::NameBy(&FoldRow::name));

TEST(FeaturesOnAnUnknownDocument, HaveNoFoldingRanges) {
    AnalysisFromText project{{{"main.k", "if x\nend\n"}}};
    EXPECT_TRUE(compiler::features::foldingRanges(project.analysis(), project.path("other.k")).empty());
    EXPECT_EQ(compiler::features::foldingRanges(project.analysis(), project.path("main.k")).size(), 1u);
}

}  // namespace
