// The completion feature over analyses built from marked sources: the labels offered at $0 (a
// few that must be there and a few that must not, where the list is long; the first ones in
// order where the order matters), or nothing.
#include "compiler/server/features/completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/features/feature_places.h"

namespace {

using testing_support::AnalysisFromText;
using testing_support::feature_places::Files;

// One row is one test case. Rows use designated initializers, so fields must be given in the order
// declared here, and a field left out keeps its empty or zero default.
struct CompletionRow {
    const char* name;
    // The first entry is the start file, the one searched for the marker; later entries are there
    // for it to include.
    Files files;
    // The place asked: marker $0 of the start file, `beyond` columns further right.
    uint64_t beyond = 0;
    // Labels that are offered, and labels that are not; the first labels of the list, in order.
    // Nothing offered when all three are empty.
    std::vector<std::string> offered = {};
    // These checks also pass on an empty list, so a row needs `offered` or `first` beside them to
    // prove that something was offered.
    std::vector<std::string> absent = {};
    // Only the head of the list is compared; labels after these may be anything.
    std::vector<std::string> first = {};
};

// Ends in a newline so that text appended to it starts on a line of its own. Rows wrap it in
// std::string because a pointer and a literal can't be added.
const char* const kKick = "method kick(int32 n) returns int32\n    return n\nend\n";

// The typed part is what stands left of the marker: `engine_ver$0sion_major` still expects
// `engine_version_minor`, though the text to the right differs. The last five rows give no labels
// and so expect an empty list.
const CompletionRow kCompletionRows[] = {
    {.name = "the members of a library instance behind its full stop",
     .files = {{"main.k", "string name = program.$0product_name\n"}},
     .offered = {"product_name", "app_description", "engine_version_major"},
     .absent = {"kick", "int32"}},
    {.name = "the members that begin with the typed part",
     .files = {{"main.k", "string name = program.engine_ver$0sion_major\n"}},
     .offered = {"engine_version_major", "engine_version_minor"},
     .absent = {"product_name", "app_description"}},
    {.name = "the locals then the arguments before the other names",
     .files = {{"main.k", "method kick(int32 target) returns int32\n    int32 n = 1\n    return $0n\nend\n"}},
     .offered = {"kick", "program"},
     .first = {"n", "target"}},
    {.name = "the type names that begin with the typed part",
     .files = {{"main.k", "in$0t32 count = 1\n"}},
     .offered = {"int32", "int64", "int8"},
     .absent = {"real32", "string"}},
    {.name = "an unresolved name offers the names it begins like",
     .files = {{"main.k", std::string(kKick) + "int32 shots = ki$0xx(2)\n"}},
     .offered = {"kick"},
     .absent = {"shots", "program"}},
    {.name = "a method of an included file",
     .files = {{"main.k", "#include \"lib.k\"\nint32 shots = ki$0ck(1)\n"}, {"lib.k", kKick}},
     .offered = {"kick"}},
    {.name = "behind a finished name and a blank", .files = {{"main.k", std::string(kKick) + "int32 shots $0= kick(2)\n"}}},
    {.name = "an empty line", .files = {{"main.k", std::string(kKick) + "$0\nint32 shots = kick(2)\n"}}},
    {.name = "past the end of a line", .files = {{"main.k", std::string(kKick) + "int32 shots = kick(2)$0\n"}}, .beyond = 2},
    {.name = "inside a comment", .files = {{"main.k", std::string(kKick) + "// ki$0ck\n"}}},
    {.name = "the name of an included file",
     .files = {{"main.k", "#include \"li$0b.k\"\n"}, {"lib.k", "int32 depth = 2\n"}}},
};

// Matches whole labels, so `int` would not be found in a list that holds only `int32`.
bool contains(const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

class CompletionCases : public ::testing::TestWithParam<CompletionRow> {};

TEST_P(CompletionCases, OffersTheNamesThatFitThePlace) {
    const CompletionRow& row = GetParam();
    AnalysisFromText project(row.files);
    const std::string main = row.files.front().first;
    const AnalysisFromText::Place at = project.at(main, 0);
    // Kept in the order the feature returns them, which the check of `first` relies on.
    std::vector<std::string> labels;
    for (const compiler::CompletionItem& item :
         compiler::features::completion(project.analysis(), project.path(main), {at.line, at.column + row.beyond}).items)
        labels.push_back(item.label);
    // Comparing with an empty vector, rather than testing for emptiness, makes a failure print the
    // labels that were offered.
    if (row.offered.empty() && row.absent.empty() && row.first.empty()) {
        EXPECT_EQ(labels, std::vector<std::string>());
        return;
    }
    for (const std::string& label : row.offered) EXPECT_TRUE(contains(labels, label)) << label;
    for (const std::string& label : row.absent) EXPECT_FALSE(contains(labels, label)) << label;
    // Must stop the test when the list is too short, since the next statement would step past its
    // end: `{"n", "target"}` needs at least two labels. With `first` empty, both checks pass
    // trivially.
    ASSERT_GE(labels.size(), row.first.size()) << ::testing::PrintToString(labels);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(row.first.size())),
              row.first);
}

// Makes one test of each table row, so a new row needs no other registration. GoogleTest requires
// the resulting names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Places, CompletionCases, ::testing::ValuesIn(kCompletionRows),
                         testing_support::NameBy(&CompletionRow::name));

}  // namespace
