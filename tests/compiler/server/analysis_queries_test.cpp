// The queries of an analysis built from text, without a server: the positions come from cursor
// markers in the source, so each case reads as the editor would show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/object_model/editor_links.h"
#include "compiler/server/analysis_from_text.h"

namespace {

using testing_support::AnalysisFromText;
using Place = AnalysisFromText::Place;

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

}  // namespace
