// The features at instance declarations of every kind in one project: top-level instances, with
// and without members of their own, of a class declared in another file or further down, of a
// class that does not exist, member instances, an instance nested in another's block and one made
// inside a method. Hover, definition and completion at the names in and around them, the names'
// semantic kinds, and the reports the project gets. Then the same at the member methods of
// instance blocks, which stand in the blocks among the statements of the instances' set-ups.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compiler/server/analysis_from_text.h"
#include "compiler/server/features/completion.h"
#include "compiler/server/features/feature_places.h"
#include "compiler/server/features/hover.h"
#include "compiler/server/features/navigation.h"
#include "compiler/server/features/semantic_tokens.h"
#include "compiler/token.h"

namespace {

using testing_support::AnalysisFromText;
using testing_support::feature_places::Files;
using testing_support::feature_places::placeOf;

const Files kProject = {
    {"main.k",
     "#include \"harbor.k\"\n"
     "instance Ha$0rbor g_plain\n"
     "    .si$1ze = 4\n"
     "end\n"
     "instance Harbor g_rich\n"
     "    property int32 berths = 3\n"
     "    .ber$2ths = .size + 1\n"
     "end\n"
     "instance Miss$3ing g_lost\n"
     "end\n"
     "instance Qu$4ay g_quay\n"
     "end\n"
     "define stobj Quay\n"
     "    instance Harbor flagship\n"
     "        property int32 crew = 2\n"
     "        instance Harbor escort\n"
     "            .si$7ze = .size + 5\n"
     "        end\n"
     "    end\n"
     "    method count() returns int32\n"
     "        return .flagship.cr$5ew + .flag$6ship.size + flagship.size\n"
     "    end\n"
     "end\n"
     "method on_tick()\n"
     "    instance Harbor local\n"
     "        .size = g_rich.ber$8ths\n"
     "    end\n"
     "    g_pl$9ain.size = local.size\n"
     "end\n"},
    {"harbor.k", "define stobj Harbor\n    property int32 size = 1\nend\n"},
};

// The project folder as the hover texts see it.
class FolderContext final : public compiler::HoverContext {
public:
    explicit FolderContext(std::string folder) : folder(std::move(folder)) {}
    std::string uriOf(const std::string& path) const override { return "file://" + path; }
    std::string projectFolder() const override { return folder; }

private:
    std::string folder;
};

// The title and kind of a hover text ("## NAME\n\n### KIND").
std::string headingOf(const std::string& text) {
    size_t end = text.find("\n\n");
    if (end != std::string::npos) end = text.find("\n\n", end + 2);
    return text.substr(0, end);
}

struct PlaceRow {
    int marker;
    const char* hover;       // the heading, or empty for none
    const char* definition;  // where the definition leads ("FILE LINE:COLUMN"), or empty for nowhere
};

// The hover heading and the definition at each row's marker in main.k.
template <size_t N>
void expectAtPlaces(AnalysisFromText& project, const PlaceRow (&rows)[N]) {
    const FolderContext context(project.path(""));
    const std::string main = project.path("main.k");
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE("marker $" + std::to_string(row.marker));
        const AnalysisFromText::Place at = project.at("main.k", row.marker);
        const std::optional<compiler::features::Hover> hover =
            compiler::features::hover(project.analysis(), main, {at.line, at.column}, context);
        EXPECT_EQ(hover ? headingOf(hover->text.toStdString()) : std::string(), row.hover);
        const std::optional<compiler::features::Definition> definition =
            compiler::features::definition(project.analysis(), main, {at.line, at.column});
        EXPECT_EQ(definition ? placeOf(project, definition->declaration) : std::string(), row.definition);
    }
}

TEST(InstanceFeatures, AtTheNamesInAndAroundTheDeclarations) {
    AnalysisFromText project(kProject, {"main.k", "harbor.k"});
    project.analysis().resolvePassive();
    const PlaceRow rows[] = {
        // The type of a top-level instance, declared in another file.
        {0, "## Harbor\n\n### Object type", "harbor.k 1:14"},
        // A member of the type in the block, one of the instance's own properties.
        {1, "## size\n\n### property", "harbor.k 2:20"},
        {2, "## berths\n\n### property", "main.k 6:20"},
        // A class that does not exist, and one declared further down.
        {3, "", ""},
        {4, "## Quay\n\n### Object type", "main.k 13:14"},
        // A member instance's own property, the member instance, a member in a nested block.
        {5, "## crew\n\n### property", "main.k 15:24"},
        {6, "## flagship\n\n### property", "main.k 14:21"},
        {7, "## size\n\n### property", "harbor.k 2:20"},
        // A global instance's own property and the instance itself, used in a method.
        {8, "## berths\n\n### property", "main.k 6:20"},
        {9, "## g_plain\n\n### variable", "main.k 2:17"},
    };
    expectAtPlaces(project, rows);
}

// The names offered at the members used in and around the declarations: the members of the
// instance's own class, those of the class it derives from, and at a type the class names.
TEST(InstanceFeatures, Completion) {
    AnalysisFromText project(kProject, {"main.k", "harbor.k"});
    project.analysis().resolvePassive();
    const std::string main = project.path("main.k");
    const std::vector<std::string> harborMembers = {"size", "siblings", "siblings_if_is_a", "siblings_if_name_of",
                                                    "siblings_if_type_of"};
    const std::vector<std::string> expected[] = {
        {"Harbor"}, harborMembers, {"berths"}, {}, {"Quay"}, {"crew"}, {"flagship"}, harborMembers,
        {"berths"}, {"g_plain"},
    };
    for (int marker = 0; marker < 10; ++marker) {
        SCOPED_TRACE("marker $" + std::to_string(marker));
        const AnalysisFromText::Place at = project.at("main.k", marker);
        std::vector<std::string> labels;
        for (const compiler::CompletionItem& item :
             compiler::features::completion(project.analysis(), main, {at.line, at.column}).items)
            labels.push_back(item.label);
        EXPECT_EQ(labels, expected[marker]);
    }
}

// The names' kinds as the semantic tokens give them: the variables and members among them.
TEST(InstanceFeatures, NameKinds) {
    AnalysisFromText project(kProject, {"main.k", "harbor.k"});
    project.analysis().resolvePassive();
    const compiler::features::TokenTypeOfKind types = {{compiler::HighlightKind::GlobalVariable, 0},
                                                       {compiler::HighlightKind::MemberVariable, 1},
                                                       {compiler::HighlightKind::EntityName, 2}};
    const char* const names[] = {"variable", "member", "class"};
    const std::vector<uint32_t> data =
        compiler::features::semanticTokens(project.analysis(), project.path("main.k"), types, {});
    std::vector<std::string> kinds;
    uint64_t line = 1, column = 1;
    for (size_t at = 0; at + 5 <= data.size(); at += 5) {
        line += data[at];
        column = data[at] == 0 ? column + data[at + 1] : 1 + data[at + 1];
        kinds.push_back(std::to_string(line) + ":" + std::to_string(column) + " " + names[data[at + 3]]);
    }
    // Global instances are variables, member instances members (nested ones too); a local one
    // is neither.
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "2:10 class",   "2:17 variable", "3:6 member",    "5:10 class",    "5:17 variable",
                         "6:14 class",   "6:20 member",   "7:6 member",    "7:16 member",   "9:10 class",
                         "9:18 variable", "11:10 class",  "11:15 variable", "13:8 class",   "13:14 class",
                         "14:14 class",  "14:21 member",  "15:18 class",   "15:24 member",  "16:18 class",
                         "16:25 member", "17:14 member",  "17:22 member",  "20:28 class",   "21:17 member",
                         "21:26 member", "21:34 member",  "21:43 member",  "21:59 member",  "25:14 class",
                         "26:10 member", "26:17 variable", "26:24 member", "28:5 variable", "28:13 member",
                         "28:26 member"}));
}

TEST(InstanceFeatures, Reports) {
    AnalysisFromText project(kProject, {"main.k", "harbor.k"});
    project.analysis().resolvePassive();
    std::vector<std::string> reports;
    const std::string folder = project.path("");
    project.diagnostics().forEachReport({}, [&](const std::string& path, const compiler::Report& report) {
        std::string text = path.substr(path.rfind(folder, 0) == 0 ? folder.size() : 0) + " " +
                           std::to_string(report.location.line) + ":" + std::to_string(report.location.column) +
                           " " + std::to_string(report.level) + " " + report.message.toStdString();
        for (const auto& [where, note] : report.related)
            text += " | " + std::to_string(where.line) + ":" + std::to_string(where.column) + " " + note.toStdString();
        reports.push_back(text);
    });
    // The instance of a class that does not exist is reported once, at its type; a member instance
    // is no variable of the class's methods.
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "main.k 9:10 5 Cannot resolve type `Missing`",
                           "main.k 21:50 5 Cannot find variable 'flagship' | 14:5 ...  did you mean: '.flagship'?"}));
}

// Instances with member methods of their own: called from the set-up before and after their
// declarations, from one another, from a nested instance's block, through a member instance and
// from a method outside; errors in the set-ups and in the members' bodies, in the order written.
const Files kMembersProject = {
    {"main.k",
     "#include \"harbor.k\"\n"
     "instance Harbor g_rich\n"
     "    property int32 berths = 3\n"
     "    .berths = .cou$0nt()\n"
     "    .nothing = 1\n"
     "    method count() returns int32\n"
     "        return .berths + .missing\n"
     "    end\n"
     "    method twice() returns int32\n"
     "        return .cou$1nt() * 2\n"
     "    end\n"
     "    .size = .twi$2ce() + wrong\n"
     "    instance Harbor escort\n"
     "        method wave() returns int32\n"
     "            return .size + unknown\n"
     "        end\n"
     "        .size = .wa$3ve()\n"
     "    end\n"
     "    .size = .escort.wa$4ve()\n"
     "end\n"
     "define stobj Quay\n"
     "    instance Harbor flagship\n"
     "        method sail() returns int32\n"
     "            return .size + 1\n"
     "        end\n"
     "        .size = .sa$5il() + lost\n"
     "    end\n"
     "    method go() returns int32\n"
     "        return .flagship.sa$6il()\n"
     "    end\n"
     "end\n"
     "method on_tick()\n"
     "    int32 n = g_rich.twi$7ce()\n"
     "end\n"},
    {"harbor.k", "define stobj Harbor\n    property int32 size = 1\nend\n"},
};

TEST(InstanceFeatures, AtTheMemberMethodsOfInstanceBlocks) {
    AnalysisFromText project(kMembersProject, {"main.k", "harbor.k"});
    project.analysis().resolvePassive();
    const PlaceRow rows[] = {
        // Called in the set-up before the declaration, in another member, after both.
        {0, "## count\n\n### method", "main.k 6:12"},
        {1, "## count\n\n### method", "main.k 6:12"},
        {2, "## twice\n\n### method", "main.k 9:12"},
        // A nested instance's member, in its own set-up and through the instance.
        {3, "## wave\n\n### method", "main.k 14:16"},
        {4, "## wave\n\n### method", "main.k 14:16"},
        // A member instance's member, in its set-up and from a method of the class.
        {5, "## sail\n\n### method", "main.k 23:16"},
        {6, "## sail\n\n### method", "main.k 23:16"},
        // From a method outside, through the global instance.
        {7, "## twice\n\n### method", "main.k 9:12"},
    };
    expectAtPlaces(project, rows);
}

TEST(InstanceFeatures, ReportsAtTheMemberMethodsOfInstanceBlocks) {
    AnalysisFromText project(kMembersProject, {"main.k", "harbor.k"});
    project.analysis().resolvePassive();
    std::vector<std::string> reports;
    const std::string folder = project.path("");
    project.diagnostics().forEachReport({}, [&](const std::string& path, const compiler::Report& report) {
        std::string text = path.substr(path.rfind(folder, 0) == 0 ? folder.size() : 0) + " " +
                           std::to_string(report.location.line) + ":" + std::to_string(report.location.column) +
                           " " + std::to_string(report.level) + " " + report.message.toStdString();
        for (const auto& [where, note] : report.related)
            text += " | " + std::to_string(where.line) + ":" + std::to_string(where.column) + " " + note.toStdString();
        reports.push_back(text);
    });
    // The set-ups' own first (the global instance's in `___main`, the member instance's in its
    // class's constructor), then the members' bodies; none at the member declarations.
    const std::string harbor = "`___Harbor___main_k_2___1`";
    EXPECT_EQ(reports, (std::vector<std::string>{"main.k 5:6 5 Cannot find property '.nothing' | 2:1 ...  of type " + harbor,
                                                 "main.k 12:24 5 Cannot find variable 'wrong'",
                                                 "main.k 26:27 5 Cannot find variable 'lost'",
                                                 "main.k 7:27 5 Cannot find property '.missing' | 2:1 ...  of type " + harbor,
                                                 "main.k 15:28 5 Cannot find variable 'unknown'"}));
}

}  // namespace
