// Workspace symbols: the pattern each query stands for from both kinds of client, and the
// answers over a small project analysed by the server, sent through its dispatch and checked
// against the protocol: the categories in their order, the descriptions, the filter bits, who is
// listed, colour constants, instance members and aliases, and null for an empty query, for no
// match and for a pattern that does not compile (one WARNING, however many names there are).
#include "compiler/server/provider/workspace_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/server/provider/document_requests.h"
#include "compiler/server/server_test_access.h"
#include "compiler/type_library/type_library.h"
#include "core/list.h"
#include "core/regex_pattern.h"

namespace {

using compiler::ServerTestAccess;
using compiler::provider::workspaceSymbolPattern;

struct PatternRow {
    const char* query;
    const char* otherClient;         // the pattern for a client other than Visual Studio Code
    const char* visualStudioCode;    // the pattern for Visual Studio Code
};

TEST(WorkspaceSymbolPattern, FollowsTheQueryLanguageOfEachClient) {
    const PatternRow rows[] = {
        {"", "", ""},
        // A subsequence: anything between the characters, "." for "::", "::" kept together.
        {"Ab.c", "A.*b.*::.*c", "A.*b.*c"},
        {"a::b", "a.*::.*b", "a.*b"},
        {"Mgr.st", "M.*g.*r.*::.*s.*t", "M.*g.*r.*s.*t"},
        {"my_Func2", "m.*y.*_.*F.*u.*n.*c.*2", "m.*y.*_.*F.*u.*n.*c"},
        {":::", "::.*:", ""},
        // Regular-expression characters keep their meaning in a subsequence.
        {"a(b", "a.*(.*b", "a.*b"},
        // Each UTF-8 sequence is one character: nothing goes inside one.
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9.*t.*\xC3\xA9", "t"},
        {"\xF0\x9F\x98\x80x", "\xF0\x9F\x98\x80.*x", "x"},
        // Quotes: the rest literally, without a closing quote of the same kind.
        {"'a.b'", "a\\.b", "a.*b"},
        {"'a.b", "a\\.b", "a.*b"},
        {"\"x(y\"", "x\\(y", "x.*y"},
        {"`q`'", "q`'", "q"},
        {"'", "", ""},
        {"''", "", ""},
        // "/": a regular expression as written.
        {"/^on[A-Z]", "^on[A-Z]", "o.*n.*A.*Z"},
        {"/(", "(", ""},
        // Wildcards.
        {"get*Size", "get.*Size", "g.*e.*t.*S.*i.*z.*e"},
        {"a?c.d", "a.c\\.d", "a.*c.*d"},
        // Letters only from Visual Studio Code: nothing is left of these.
        {"123", "1.*2.*3", ""},
        {"\xC3\xA9", "\xC3\xA9", ""},
    };
    for (const PatternRow& row : rows) {
        SCOPED_TRACE(row.query);
        EXPECT_EQ(workspaceSymbolPattern(row.query, false), row.otherClient);
        EXPECT_EQ(workspaceSymbolPattern(row.query, true), row.visualStudioCode);
        // Every pattern made of a query that is no regular expression of its own compiles.
        if (row.query[0] != '/' && std::string(row.query) != "a(b") {
            EXPECT_TRUE(core::RegexPattern(workspaceSymbolPattern(row.query, false)).isValid());
        }
    }
}

// The project: two classes (the second derived from the first), a global method and a global
// constant, all named with "wmb" so that nothing of the library answers the same queries.
const char* const kProject =
    "define stobj Wmb_Beta\n"                    // 0
    "    constant int32 WMB_LIMIT = 3\n"         // 1
    "    constant uint32 WMB_SKY = 0xf0f8ffff\n" // 2
    "    property int32 wmb_size\n"              // 3
    "    end\n"                                  // 4
    "    property string __wmb_private\n"        // 5
    "    end\n"                                  // 6
    "    method wmb_run(int32 count)\n"          // 7
    "    end\n"                                  // 8
    "    method __wmb_secret()\n"                // 9
    "    end\n"                                  // 10
    "    method IncRef()\n"                      // 11
    "    end\n"                                  // 12
    "end\n"                                      // 13
    "define Wmb_Beta Wmb_Alpha\n"                // 14
    "    method wmb_jump() returns int32\n"      // 15
    "        return 1\n"                         // 16
    "    end\n"                                  // 17
    "end\n"                                      // 18
    "method wmb_global(string text)\n"           // 19
    "end\n"                                      // 20
    "constant int32 WMB_GLOBAL = 7\n";           // 21

class WorkspaceSymbols : public testing_support::DocumentRequests {
protected:
    void SetUp() override {
        mainPath = analyse("main.k", kProject);
        ASSERT_TRUE(server.project().status().parsed);
    }

    // The answer to a query: null, or one "KIND NAME | CONTAINER | FILE LINE:CHARACTER" per symbol
    // (FILE "main.k" or "stdlib.k"), each checked against the protocol.
    core::Var ask(const std::string& query, const std::string& extra = std::string()) {
        request(++lastId, "workspace/symbol", R"({"query":)" + support::JSON::toText(core::Var(core::String(query))).toStdString() +
                                                  extra + "}");
        return member(answerOf(lastId, "SymbolInformation"), "result");
    }
    std::vector<std::string> symbols(const std::string& query, const std::string& extra = std::string()) {
        const core::Var result = ask(query, extra);
        std::vector<std::string> lines;
        if (!result.isList()) {
            EXPECT_EQ(result.type(), support::JSON::details::nullValue().type()) << text(result);
            return {"null"};
        }
        const core::List list = support::JSON::details::listOf(result);
        EXPECT_GT(list.size(), 0u) << "an empty answer is null";
        for (uint32_t i = 0; i < list.size(); ++i) {
            const core::Var symbol = list[int32_t(i)];
            const core::Var location = member(symbol, "location");
            const core::Var start = member(member(location, "range"), "start");
            lines.push_back(text(member(symbol, "kind")) + " " + member(symbol, "name").toString().toStdString() +
                            " | " + member(symbol, "containerName").toString().toStdString() + " | " +
                            fileOf(member(location, "uri").toString().toStdString()) + " " +
                            text(member(start, "line")) + ":" + text(member(start, "character")));
            EXPECT_FALSE(member(symbol, "tags").isValid());
            EXPECT_FALSE(member(symbol, "deprecated").isValid());
        }
        return lines;
    }
    std::string fileOf(const std::string& uri) const {
        if (uri == compiler::ServerProject::pathToUri("stdlib.k")) return "stdlib.k";
        if (uri == compiler::ServerProject::pathToUri(mainPath)) return "main.k";
        return uri;
    }
    static object_model::ClassPtr classOf(const std::string& name) {
        const object_model::TypePtr type = type_library::TypeLibraryImpl::instance()->findType(name);
        return type ? type->getClass() : nullptr;
    }

    std::string mainPath;
    int lastId = 100;
};

using Lines = std::vector<std::string>;

TEST_F(WorkspaceSymbols, ListCategoriesThenTypesThenMembersInNameOrder) {
    EXPECT_EQ(symbols("/[Ww][Mm][Bb]"),
              (Lines{
                  "5 Wmb_Alpha |  | main.k 14:0",
                  "5 Wmb_Beta |  | main.k 0:0",
                  "6 wmb_jump | Wmb_Alpha::wmb_jump() -> int32 | main.k 15:4",
                  "6 __wmb_secret | Wmb_Beta::__wmb_secret() | main.k 9:4",
                  "6 wmb_run | Wmb_Beta::wmb_run(int32) | main.k 7:4",
                  "7 __wmb_private | string Wmb_Beta::__wmb_private | main.k 5:4",
                  "7 wmb_size | int32 Wmb_Beta::wmb_size | main.k 3:4",
                  "12 wmb_global | wmb_global(string) | main.k 19:0",
                  "14 WMB_GLOBAL | int32 ::WMB_GLOBAL = 7 | main.k 21:0",
                  "14 WMB_LIMIT | int32 Wmb_Beta::WMB_LIMIT = 3 | main.k 1:4",
                  "14 WMB_SKY | uint32 Wmb_Beta::WMB_SKY = 4042850303 | main.k 2:4",
              }));
}

// A name that does not match is tried once more by its second text: a member by its qualified
// name, a method by its signature (which does not name the class), a global constant by its key.
TEST_F(WorkspaceSymbols, SecondTextsAreQualifiedNamesSignaturesAndKeys) {
    const struct {
        const char* query;
        bool visualStudioCode;
        Lines expected;
    } rows[] = {
        // 'W.*B.*t.*::.*w.*s': the property through "Wmb_Beta::wmb_size"; the method wmb_run is not
        // reached through its class.
        {"WBt.ws", false, {"7 wmb_size | int32 Wmb_Beta::wmb_size | main.k 3:4"}},
        {"WBt.ws", true, {"7 wmb_size | int32 Wmb_Beta::wmb_size | main.k 3:4"}},
        {"'Wmb_Beta::wmb", false, {"7 wmb_size | int32 Wmb_Beta::wmb_size | main.k 3:4"}},
        {"/^wmb_run\\(int32\\)$", false, {"6 wmb_run | Wmb_Beta::wmb_run(int32) | main.k 7:4"}},
        {"/^::WMB_G", false, {"14 WMB_GLOBAL | int32 ::WMB_GLOBAL = 7 | main.k 21:0"}},
        {"wmb_?un", false, {"6 wmb_run | Wmb_Beta::wmb_run(int32) | main.k 7:4"}},
        // Letter case counts.
        {"/WMB_run", false, {"null"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        server.session().clientFacts().clientIsVisualStudioCode = row.visualStudioCode ? 1 : 0;
        Lines found = symbols(row.query);
        // The library may hold names of its own that a subsequence reaches; the project's are these.
        if (row.visualStudioCode)
            std::erase_if(found, [](const std::string& line) { return line.find(" main.k ") == std::string::npos; });
        EXPECT_EQ(found, row.expected);
    }
}

TEST_F(WorkspaceSymbols, TheFilterChoosesCategoriesByKindBits) {
    const struct {
        const char* filter;
        Lines kinds;  // the kinds of the answer in order, each once
    } rows[] = {
        {"", {"5", "6", "7", "12", "14"}},
        {R"(,"filter":0)", {"5", "6", "7", "12", "14"}},
        {R"(,"filter":64)", {"6"}},
        {R"(,"filter":16416)", {"5", "14"}},  // bits 5 and 14
        {R"(,"filter":4224)", {"7", "12"}},   // bits 7 and 12
        {R"(,"filter":2)", {"null"}},         // no bit of a listed kind
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.filter);
        Lines kinds;
        for (const std::string& line : symbols("/[Ww][Mm][Bb]", row.filter)) {
            const std::string kind = line.substr(0, line.find(' '));
            if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
        }
        EXPECT_EQ(kinds, row.kinds);
    }
}

// Of engine classes only the public members of public classes; of project classes the private
// and protected members too; hidden and generated ones never.
TEST_F(WorkspaceSymbols, VisibilityLeavesOutEnginePrivateAndHiddenItems) {
    // The engine's private items that the standard library writes (so that they have a place).
    const object_model::ClassPtr color = classOf("color");
    const object_model::ClassPtr delayed = classOf("__delayed_call");
    ASSERT_TRUE(color && delayed);
    const auto convert = color->methodsByName.find("___convert");
    ASSERT_NE(convert, color->methodsByName.end());
    ASSERT_EQ(convert->second->visibility, object_model::Visibility::Private);
    ASSERT_TRUE(convert->second->syntaxNode);
    ASSERT_EQ(delayed->visibility, object_model::Visibility::Private);
    const auto allocate = delayed->methodsByName.find("Allocate");
    ASSERT_NE(allocate, delayed->methodsByName.end());
    ASSERT_EQ(allocate->second->visibility, object_model::Visibility::Public);
    ASSERT_TRUE(allocate->second->syntaxNode);
    // A private engine method, and a public one of a private engine class, are not listed; the
    // private class itself is.
    for (const std::string& line : symbols("/^___convert$")) EXPECT_EQ(line.find("color::"), std::string::npos) << line;
    for (const std::string& line : symbols("/^Allocate$")) EXPECT_EQ(line.find("__delayed_call::"), std::string::npos) << line;
    const Lines privateClass = symbols("/^__delayed_call$");
    ASSERT_EQ(privateClass.size(), 1u) << ::testing::PrintToString(privateClass);
    EXPECT_EQ(privateClass[0].substr(0, privateClass[0].find(" | stdlib.k ")), "5 __delayed_call | ");
    // A project's public, protected and private members alike.
    EXPECT_EQ(symbols("/^IncRef$"), (Lines{"6 IncRef | Wmb_Beta::IncRef() | main.k 11:4"}));
    EXPECT_EQ(symbols("/^__wmb"), (Lines{"6 __wmb_secret | Wmb_Beta::__wmb_secret() | main.k 9:4",
                                        "7 __wmb_private | string Wmb_Beta::__wmb_private | main.k 5:4"}));
    // Generated members (constructors, destructors, the classes' tables) carry hidden names.
    EXPECT_EQ(symbols("/^___"), (Lines{"null"}));
    EXPECT_EQ(symbols("/Wmb_(Alpha|Beta)::___"), (Lines{"null"}));
}

// Constants of the colour type show colours in hexadecimal; the same value elsewhere in decimal.
TEST_F(WorkspaceSymbols, ColourConstantsShowTheirValueInHexadecimal) {
    const Lines found = symbols("/^color::alice_blue$");
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0].substr(0, found[0].find(" | stdlib.k ")), "14 alice_blue | uint32 color::alice_blue = 0xf0f8ffff");
    EXPECT_EQ(symbols("/^Wmb_Beta::WMB_SKY$"), (Lines{"14 WMB_SKY | uint32 Wmb_Beta::WMB_SKY = 4042850303 | main.k 2:4"}));
}

// Instance members and aliases are listed after a class's properties, an alias at the place of
// its target; an alias whose target the class lacks is no symbol.
TEST_F(WorkspaceSymbols, InstanceMembersAndAliasesFollowTheProperties) {
    const object_model::ClassPtr beta = classOf("Wmb_Beta");
    ASSERT_TRUE(beta);
    const object_model::PropertyPtr size = beta->properties.at("wmb_size");
    beta->setPropertyAliases({{"wmb_also", size}});
    beta->setAliases({{"wmb_part", {"wmb_also", "x"}}, {"wmb_lost", {"missing", "x"}}, {"wmb_own", {"wmb_size", "y"}}});
    EXPECT_EQ(symbols("/^wmb_(size|also|part|lost|own)$"),
              (Lines{"7 wmb_size | int32 Wmb_Beta::wmb_size | main.k 3:4",
                     "7 wmb_also | int32 Wmb_Beta::wmb_also == wmb_size | main.k 3:4",
                     "7 wmb_own | int32 Wmb_Beta::wmb_own == wmb_size.y | main.k 3:4",
                     "7 wmb_part | int32 Wmb_Beta::wmb_part == wmb_also.x | main.k 3:4"}));
    beta->setPropertyAliases({});
    beta->setAliases({});
}

// The library's own instance members and aliases, as the standard library text declares them.
TEST_F(WorkspaceSymbols, TheLibrarysInstanceMembersAndAliases) {
    const object_model::ClassPtr color = classOf("color");
    ASSERT_TRUE(color);
    ASSERT_EQ(color->propertyAliases().count("alpha"), 1u);
    const Lines alpha = symbols("/^color::alpha$");
    ASSERT_EQ(alpha.size(), 1u) << ::testing::PrintToString(alpha);
    EXPECT_EQ(alpha[0].substr(0, alpha[0].find(" | stdlib.k ")), "7 alpha | uint8 color::alpha == a");
    const Lines width = symbols("/^visobj::width$");
    ASSERT_EQ(width.size(), 1u) << ::testing::PrintToString(width);
    EXPECT_EQ(width[0].substr(0, width[0].find(" | stdlib.k ")), "7 width | vec3 visobj::width == size.x");
}

// Whatever the library holds, the answer lists the categories in order, the classes by name,
// and places every symbol in the project or the standard library.
TEST_F(WorkspaceSymbols, AnswersOverTheLibraryKeepTheirOrder) {
    server.session().clientFacts().clientIsVisualStudioCode = 1;
    const Lines found = symbols("o");
    ASSERT_GT(found.size(), 100u);
    std::vector<int> kinds;
    std::vector<std::string> classes;
    for (const std::string& line : found) {
        kinds.push_back(std::stoi(line.substr(0, line.find(' '))));
        if (kinds.back() == 5) classes.push_back(line.substr(2, line.find(' ', 2) - 2));
        EXPECT_TRUE(line.find(" | main.k ") != std::string::npos || line.find(" | stdlib.k ") != std::string::npos)
            << line;
    }
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
    EXPECT_EQ(std::set<int>(kinds.begin(), kinds.end()), (std::set<int>{5, 6, 7, 12, 14}));
    EXPECT_TRUE(std::is_sorted(classes.begin(), classes.end()));
    // Each class once, also one that an alias names ("object" for stobj).
    EXPECT_EQ(std::set<std::string>(classes.begin(), classes.end()).size(), classes.size());
    EXPECT_EQ(std::count(classes.begin(), classes.end(), "stobj"), 1);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), "object"), 0);
}

TEST_F(WorkspaceSymbols, NullForAnEmptyQueryNoMatchAndABadPattern) {
    for (const uint32_t client : {0u, 1u}) {
        server.session().clientFacts().clientIsVisualStudioCode = client;
        EXPECT_EQ(symbols(""), (Lines{"null"}));
        EXPECT_EQ(symbols("zqxzqxzqx"), (Lines{"null"}));
    }
    // From Visual Studio Code a query without letters searches nothing.
    server.session().clientFacts().clientIsVisualStudioCode = 1;
    EXPECT_EQ(symbols("1234"), (Lines{"null"}));
    EXPECT_EQ(symbols("::"), (Lines{"null"}));

    // A pattern that does not compile: one warning, not one per name.
    server.session().clientFacts().clientIsVisualStudioCode = 0;
    const size_t before = capture.count();
    EXPECT_EQ(symbols("/("), (Lines{"null"}));
    std::vector<std::string> warnings;
    const auto lines = capture.lines();
    for (size_t i = before; i < lines.size(); ++i) {
        if (lines[i].level == core::Log::WARNING) warnings.push_back(lines[i].text);
    }
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("the query \"/(\" gives no valid regular expression \"(\""), std::string::npos)
        << warnings[0];
}

// A pattern that backtracks badly on every name still answers: each search ends at the matcher's
// limit, and after a few of those the rest count as no match, with one warning.
TEST_F(WorkspaceSymbols, APatternThatBacktracksBadlyAnswersWithinABound) {
    const size_t before = capture.count();
    EXPECT_EQ(symbols("/(.*.*.*.*.*.*.*.*)*#"), (Lines{"null"}));
    size_t warnings = 0;
    const auto lines = capture.lines();
    for (size_t i = before; i < lines.size(); ++i) warnings += lines[i].level == core::Log::WARNING ? 1 : 0;
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(logged("was too complex to match 32 name(s); the search stopped there"), 1u);
}

TEST_F(WorkspaceSymbols, ParamsFaultsAreAnsweredAtOnce) {
    const struct {
        const char* params;
        int32_t code;
    } rows[] = {{"", -32600}, {R"({})", -32602}, {R"({"query":5})", -32602}, {R"({"query":"a","filter":"x"})", -32602}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.params);
        request(++lastId, "workspace/symbol", row.params);
        const std::vector<core::Var> answers = take();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(text(member(member(answers[0], "error"), "code")), std::to_string(row.code));
    }
}

// Before the analysis the request waits; the reparse answers it.
class WorkspaceSymbolsBeforeTheAnalysis : public testing_support::DocumentRequests {};

TEST_F(WorkspaceSymbolsBeforeTheAnalysis, ARequestWaitsForTheAnalysis) {
    setStartFile(write("main.k", kProject));
    ASSERT_FALSE(server.project().status().parsed);
    request(7, "workspace/symbol", R"({"query":"/^Wmb_Alpha$"})");
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(server.project().status().waitingRequests, 1u);
    server.project().reparseProjectNow();
    const core::Var result = member(answerOf(7, "SymbolInformation"), "result");
    ASSERT_TRUE(result.isList());
    EXPECT_EQ(support::JSON::details::listOf(result).size(), 1u);
}

}  // namespace
