// The hover feature over analyses built from marked sources: the title and kind of the text at
// $0 and the name it covers (from $1 to $2), or nothing where no name is linked.
#include "compiler/server/features/hover.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/param_name.h"
#include "compiler/object_model/editor_links.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/features/feature_places.h"

namespace {

using testing_support::AnalysisFromText;
using testing_support::feature_places::Files;

// The project folder as the hover texts see it; URIs are plain "file:" URIs of the paths.
class ProjectHoverContext final : public compiler::HoverContext {
public:
    explicit ProjectHoverContext(std::string folder) : folder(std::move(folder)) {}
    std::string uriOf(const std::string& path) const override { return "file://" + path; }
    std::string projectFolder() const override { return folder; }

private:
    std::string folder;
};

struct HoverRow {
    const char* name;
    Files files;
    // The place asked: marker $0 of the start file, `beyond` columns further right.
    uint64_t beyond = 0;
    // The title and the kind ("## NAME\n\n### KIND", the project folder written "{folder}"), or
    // empty for no hover; the covered name runs from $1 to $2 of the start file.
    const char* heading = "";
};

// Where a token starts and ends, as marker places.
struct Covered {
    AnalysisFromText::Place start, end;
    bool operator==(const Covered&) const = default;
};

const char* const kKick = "method kick(int32 n) returns int32\n    return n\nend\n";

const HoverRow kHoverRows[] = {
    {.name = "a class named in a method header",
     .files = {{"main.k", "define stobj Ball\nend\nmethod toss($1Ba$0ll$2 thrown)\nend\n"}},
     .heading = "## Ball\n\n### Object type"},
    {.name = "right behind a called name before its bracket",
     .files = {{"main.k", std::string(kKick) + "int32 shots = $1kick$2$0(2)\n"}},
     .heading = "## kick\n\n### method"},
    {.name = "an argument inside its method",
     .files = {{"main.k", "method kick(int32 n) returns int32\n    return $1$0n$2\nend\n"}},
     .heading = "## n\n\n### variable"},
    {.name = "a method declared in an included file",
     .files = {{"main.k", "#include \"lib.k\"\nint32 shots = $1ki$0ck$2(1)\n"},
               {"lib.k", kKick}},
     .heading = "## kick\n\n### method"},
    {.name = "a type declared in the library",
     .files = {{"main.k", "$1in$0t32$2 count = 1\n"}},
     .heading = "## int32\n\n### Primitive type"},
    {.name = "a property of a library instance",
     .files = {{"main.k", "string name = program.$1product$0_name$2\n"}},
     .heading = "## product_name\n\n### property"},
    {.name = "the name of an included file",
     .files = {{"main.k", "#include $1\"li$0b.k\"$2\n"}, {"lib.k", "int32 depth = 2\n"}},
     .heading = "## {folder}/lib.k\n\n### file"},
    {.name = "the name of a file included again",
     .files = {{"main.k", "#include \"lib.k\"\n#include $1\"li$0b.k\"$2\n"}, {"lib.k", "int32 depth = 2\n"}},
     .heading = "## {folder}/lib.k\n\n### file"},
    {.name = "the name of the start file included back",
     .files = {{"main.k", "#include \"lib.k\"\n#include $1\"ma$0in.k\"$2\n"}, {"lib.k", "#include \"main.k\"\n"}},
     .heading = "## {folder}/main.k\n\n### file"},
    {.name = "the name of a file included from an included one",
     .files = {{"main.k", "#include \"lib.k\"\n#include $1\"de$0ep.k\"$2\n"},
               {"lib.k", "#include \"deep.k\"\n"},
               {"deep.k", "int32 depth = 2\n"}},
     .heading = "## {folder}/deep.k\n\n### file"},
    {.name = "the name of a file that is not there", .files = {{"main.k", "#include \"no$0pe.k\"\n"}}},
    {.name = "an empty line", .files = {{"main.k", "int32 count = 1\n$0\nint32 more = count\n"}}},
    {.name = "the indentation before a statement",
     .files = {{"main.k", "method kick(int32 n) returns int32\n  $0  return n\nend\n"}}},
    {.name = "past the end of a line",
     .files = {{"main.k", "int32 count = 1\nint32 more = count$0\n"}},
     .beyond = 3},
    {.name = "inside a comment that names a method",
     .files = {{"main.k", std::string(kKick) + "// ki$0ck the ball\n"}}},
    {.name = "a keyword", .files = {{"main.k", "me$0thod kick(int32 n) returns int32\n    return n\nend\n"}}},
    {.name = "an unresolved name", .files = {{"main.k", "int32 count = 1\nint32 more = cou$0nts\n"}}},
};

// The text up to its second empty line: the title and the kind.
std::string headingOf(const std::string& text) {
    size_t end = text.find("\n\n");
    if (end != std::string::npos) end = text.find("\n\n", end + 2);
    return text.substr(0, end);
}

class HoverCases : public ::testing::TestWithParam<HoverRow> {};

TEST_P(HoverCases, ShowsTheItemNamedAtThePlace) {
    const HoverRow& row = GetParam();
    AnalysisFromText project(row.files);
    std::string folder = project.path("");
    folder.pop_back();
    const ProjectHoverContext context(folder);
    const std::string main = row.files.front().first;
    const AnalysisFromText::Place at = project.at(main, 0);
    const std::optional<compiler::features::Hover> found =
        compiler::features::hover(project.analysis(), project.path(main), {at.line, at.column + row.beyond}, context);
    if (std::string(row.heading).empty()) {
        EXPECT_FALSE(found) << (found ? found->text.toStdString() : std::string());
        return;
    }
    ASSERT_TRUE(found);
    std::string heading = headingOf(found->text.toStdString());
    for (size_t place = heading.find(folder); place != std::string::npos; place = heading.find(folder))
        heading.replace(place, folder.size(), "{folder}");
    EXPECT_EQ(heading, row.heading);
    ASSERT_TRUE(found->token);
    const compiler::Token& token = *found->token;
    EXPECT_EQ((Covered{{token.position.line(), token.position.column},
                       {token.position.line(), token.position.column + token.position.utf16Length}}),
              (Covered{project.at(main, 1), project.at(main, 2)}));
}

INSTANTIATE_TEST_SUITE_P(Places, HoverCases, ::testing::ValuesIn(kHoverRows), testing_support::NameBy(&HoverRow::name));

// The generator writes its text on the first hover and keeps it: a later hover shows the kept
// text, not a new one.
TEST(HoverText, IsWrittenOnceAndKeptWithItsGenerator) {
    AnalysisFromText project(Files{{"main.k", "define stobj Ball\nend\nmethod toss(Ba$0ll thrown)\nend\n"}});
    const ProjectHoverContext context(project.path(""));
    const AnalysisFromText::Place at = project.at("main.k", 0);
    const std::string main = project.path("main.k");
    const std::optional<compiler::features::Hover> first =
        compiler::features::hover(project.analysis(), main, {at.line, at.column}, context);
    ASSERT_TRUE(first);
    const std::shared_ptr<compiler::HoverGenerator> generator =
        project.analysis().lookupHoverLink(main, at.line, at.column);
    ASSERT_TRUE(generator);
    EXPECT_EQ(generator->markdown, first->text);
    generator->markdown = core::String("kept");
    const std::optional<compiler::features::Hover> again =
        compiler::features::hover(project.analysis(), main, {at.line, at.column + 1}, context);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text.toStdString(), "kept");
    EXPECT_EQ(again->token, first->token);
}

}  // namespace
