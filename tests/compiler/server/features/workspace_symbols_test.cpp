// The workspace symbols of a small project and of the library: each query, filter and client
// kind with the names it finds, the project's at the markers of their declarations; the queries
// that search nothing, a pattern that does not compile and one that backtracks badly.
#include "compiler/server/features/workspace_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/type_library/type_library.h"

namespace {

namespace LSP = support::JSON::LSP;
using testing_support::AnalysisFromText;

// Two classes (the second derived from the first), a global method and a global constant, all
// named with "wsx" so that nothing of the library answers the same queries.
const char* const kProject =
    "$0define stobj Wsx_Beta\n"
    "    $1constant int32 WSX_LIMIT = 3\n"
    "    $2property int32 wsx_size\n"
    "    end\n"
    "    $3method wsx_run(int32 count)\n"
    "    end\n"
    "end\n"
    "$4define Wsx_Beta Wsx_Alpha\n"
    "    $5method wsx_jump() returns int32\n"
    "        return 1\n"
    "    end\n"
    "end\n"
    "$6method wsx_global(string text)\n"
    "end\n"
    "$7constant int32 WSX_GLOBAL = 7\n";

constexpr int kLibrary = -1;

// A symbol found: its name, and the marker of its declaration in the project (kLibrary: one of
// the library's, anywhere).
struct Found {
    std::string name;
    int marker;
};

struct SymbolRow {
    std::string query;
    uint32_t filter = 0;
    bool visualStudioCode = false;
    std::vector<Found> expected = {};
    // The answer holds these in this order, and possibly others (a query that the library's
    // names answer too); else exactly these.
    bool among = false;
};

void PrintTo(const SymbolRow& row, std::ostream* out) { *out << row.query << " filter " << row.filter; }
std::string clientName(const SymbolRow& row) { return row.visualStudioCode ? "vscode" : "other"; }

const SymbolRow kRows[] = {
    // Every category in its order, the classes and each class's members by name.
    {.query = "/[Ww][Ss][Xx]",
     .expected = {{"Wsx_Alpha", 4},
                  {"Wsx_Beta", 0},
                  {"wsx_jump", 5},
                  {"wsx_run", 3},
                  {"wsx_size", 2},
                  {"wsx_global", 6},
                  {"WSX_GLOBAL", 7},
                  {"WSX_LIMIT", 1}}},
    // A name that does not match is tried by its second text: a member by its qualified name, a
    // method by its signature (without its class), a global constant by its key.
    {.query = "Wsx.ws", .expected = {{"wsx_size", 2}}},
    {.query = "Wsx.ws", .visualStudioCode = true, .expected = {{"wsx_size", 2}}, .among = true},
    {.query = "'Wsx_Beta::wsx", .expected = {{"wsx_size", 2}}},
    {.query = "/^wsx_run\\(int32\\)$", .expected = {{"wsx_run", 3}}},
    {.query = "/^::WSX_G", .expected = {{"WSX_GLOBAL", 7}}},
    {.query = "wsx_?un", .expected = {{"wsx_run", 3}}},
    // Letter case counts.
    {.query = "/WSX_run", .expected = {}},
    // The filter's bits choose the categories by symbol kind.
    {.query = "/[Ww][Ss][Xx]", .filter = 1u << 6, .expected = {{"wsx_jump", 5}, {"wsx_run", 3}}},
    {.query = "/[Ww][Ss][Xx]",
     .filter = 1u << 5 | 1u << 14,
     .expected = {{"Wsx_Alpha", 4}, {"Wsx_Beta", 0}, {"WSX_GLOBAL", 7}, {"WSX_LIMIT", 1}}},
    {.query = "/[Ww][Ss][Xx]", .filter = 1u << 7 | 1u << 12, .expected = {{"wsx_size", 2}, {"wsx_global", 6}}},
    {.query = "/[Ww][Ss][Xx]", .filter = 1u << 1, .expected = {}},
    // The library's own items, beside the project's.
    {.query = "/^color::alice_blue$", .expected = {{"alice_blue", kLibrary}}},
    {.query = "/^(Wsx_Beta|stobj)$", .expected = {{"Wsx_Beta", 0}, {"stobj", kLibrary}}},
};

std::string placeText(uint64_t line, uint64_t column) { return std::to_string(line) + ":" + std::to_string(column); }

class WorkspaceSymbolsFeature : public ::testing::TestWithParam<SymbolRow> {};

TEST_P(WorkspaceSymbolsFeature, FindsTheMatchingSymbols) {
    const SymbolRow& row = GetParam();
    AnalysisFromText project{{{"main.k", kProject}}};
    const compiler::DocumentStore documents;
    const compiler::features::WorkspaceSymbolSearch search = compiler::features::workspaceSymbols(
        type_library::TypeLibraryImpl::processLibrary(), documents, row.query, row.filter, row.visualStudioCode);
    EXPECT_FALSE(search.patternError) << *search.patternError;
    EXPECT_EQ(search.found.abandoned, 0u);
    // A project symbol as its name and the place of its declaration, a library one by its name.
    const std::string mainUri = compiler::DocumentStore::pathToUri(project.path("main.k"));
    std::vector<std::string> found;
    for (const LSP::SymbolInformation& symbol : search.found.symbols) {
        const LSP::Position& start = symbol.location.range.start;
        found.push_back(symbol.name.toStdString() + (symbol.location.uri.text.toStdString() == mainUri
                                                         ? " at " + placeText(start.line + 1u, start.character + 1u)
                                                         : " elsewhere"));
    }
    std::vector<std::string> expected;
    for (const Found& symbol : row.expected) {
        const AnalysisFromText::Place at = symbol.marker == kLibrary ? AnalysisFromText::Place{}
                                                                     : project.at("main.k", symbol.marker);
        expected.push_back(symbol.name + (symbol.marker == kLibrary ? " elsewhere" : " at " + placeText(at.line, at.column)));
    }
    if (!row.among) {
        EXPECT_EQ(found, expected);
        return;
    }
    auto next = found.begin();
    for (const std::string& symbol : expected) {
        next = std::find(next, found.end(), symbol);
        ASSERT_NE(next, found.end()) << symbol << " missing or out of order in " << ::testing::PrintToString(found);
    }
}

INSTANTIATE_TEST_SUITE_P(Queries, WorkspaceSymbolsFeature, ::testing::ValuesIn(kRows),
                         testing_support::NameBy(&SymbolRow::query, &SymbolRow::filter, clientName));

// What searches nothing, and the patterns that cannot be searched for long or at all.
TEST(WorkspaceSymbolSearches, QueriesThatSearchNothing) {
    const type_library::TypeLibraryImpl& registry = type_library::TypeLibraryImpl::processLibrary();
    const compiler::DocumentStore documents;
    const struct {
        const char* query;
        bool visualStudioCode;
    } rows[] = {{"", false}, {"", true}, {"1234", true}, {"::", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        const compiler::features::WorkspaceSymbolSearch search =
            compiler::features::workspaceSymbols(registry, documents, row.query, 0, row.visualStudioCode);
        EXPECT_EQ(search.pattern, "");
        EXPECT_FALSE(search.patternError);
        EXPECT_TRUE(search.found.symbols.empty());
    }
    // From another client a quote alone searches the empty text, which every name holds.
    EXPECT_GT(compiler::features::workspaceSymbols(registry, documents, "'", 0, false).found.symbols.size(), 100u);
}

TEST(WorkspaceSymbolSearches, APatternThatDoesNotCompileSearchesNothing) {
    const compiler::DocumentStore documents;
    const compiler::features::WorkspaceSymbolSearch search = compiler::features::workspaceSymbols(
        type_library::TypeLibraryImpl::processLibrary(), documents, "/(", 0, false);
    EXPECT_EQ(search.pattern, "(");
    ASSERT_TRUE(search.patternError);
    EXPECT_NE(*search.patternError, "");
    EXPECT_TRUE(search.found.symbols.empty());
    EXPECT_EQ(search.found.abandoned, 0u);
}

// Each search ends at the matcher's limit, and after a few of those the rest count as no match.
TEST(WorkspaceSymbolSearches, APatternThatBacktracksBadlyStopsAtTheLimit) {
    const compiler::DocumentStore documents;
    const compiler::features::WorkspaceSymbolSearch search = compiler::features::workspaceSymbols(
        type_library::TypeLibraryImpl::processLibrary(), documents, "/(.*.*.*.*.*.*.*.*)*#", 0, false);
    EXPECT_FALSE(search.patternError);
    EXPECT_TRUE(search.found.symbols.empty());
    EXPECT_EQ(search.found.abandoned, compiler::features::WorkspaceSymbols::kAbandonedSearchLimit);
}

}  // namespace
