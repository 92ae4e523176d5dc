// A small analysed project for the requests at a position (hover, definition, references,
// highlights), sent through the server's dispatch, and the answers written as short texts:
// places as "FILE LINE:CHARACTER-LINE:CHARACTER" (zero-based, FILE relative to the project
// folder, "stdlib.k" for the standard library).
#pragma once

#include <string>

#include "compiler/server/provider/document_requests.h"
#include "compiler/server/server_test_access.h"
#include "core/list.h"

namespace testing_support {

// The library file declares a class that the start file derives from, includes and uses.
inline const char* const kNavigationLibrary =
    "define stobj Ball\n"                 // 0
    "    method bounce(Ball other)\n"     // 1
    "    end\n"                           // 2
    "end\n";                              // 3

inline const char* const kNavigationMain =
    "#include \"lib.k\"\n"                                     // 0
    "// A ball that spins.\n"                                  // 1
    "define Ball Spinner\n"                                    // 2
    "    property int32 turns\n"                               // 3
    "        getter : getTurns\n"                              // 4
    "    end\n"                                                // 5
    "    method getTurns() returns int32\n"                    // 6
    "        return 1\n"                                       // 7
    "    end\n"                                                // 8
    "    method bounce(Ball other) override\n"                 // 9
    "    end\n"                                                // 10
    "end\n"                                                    // 11
    "method toss(list[Ball] thrown, Spinner spun) returns int32\n"  // 12
    "    return 1\n"                                           // 13
    "end\n";                                                   // 14

class NavigationProject : public DocumentRequests {
protected:
    // Analyses the project with the start file open, as the reparse leaves it for the editor.
    void analyseProject(const std::string& main = kNavigationMain) {
        write("lib.k", kNavigationLibrary);
        mainPath = write("main.k", main);
        setStartFile(mainPath);
        Access::openText(server, mainPath, main);
        server.project().reparseProjectNow();
        ASSERT_TRUE(server.project().status().parsed);
    }

    std::string uriOf(const std::string& name) const {
        return name == "stdlib.k" ? compiler::ServerProject::pathToUri("stdlib.k")
                                  : compiler::ServerProject::pathToUri(folder.file(name));
    }
    // The path the server makes of a document's URI, the one the analysis's lookups take.
    const std::string& documentPath(const std::string& name) { return server.project().uriToPath(uriOf(name)); }
    static std::string positionParams(const std::string& uri, uint32_t line, uint32_t character,
                                      const std::string& extra = std::string()) {
        return R"({"textDocument":{"uri":")" + uri + R"("},"position":{"line":)" + std::to_string(line) +
               R"(,"character":)" + std::to_string(character) + "}" + extra + "}";
    }

    // The answer of `method` at a place of `name` (checked against the protocol as `resultType`).
    core::Var ask(const char* method, const char* resultType, const std::string& name, uint32_t line,
                  uint32_t character, const std::string& extra = std::string()) {
        request(++lastId, method, positionParams(uriOf(name), line, character, extra));
        return member(answerOf(lastId, resultType), "result");
    }

    // "FILE" of a URI.
    std::string fileOf(const std::string& uri) const {
        if (uri == compiler::ServerProject::pathToUri("stdlib.k")) return "stdlib.k";
        const std::string folderUri = compiler::ServerProject::pathToUri(folder.path()) + "/";
        return uri.rfind(folderUri, 0) == 0 ? uri.substr(folderUri.size()) : uri;
    }
    static std::string number(const core::Var& value) { return text(value); }
    static std::string range(const core::Var& value) {
        const core::Var start = member(value, "start");
        const core::Var end = member(value, "end");
        return number(member(start, "line")) + ":" + number(member(start, "character")) + "-" +
               number(member(end, "line")) + ":" + number(member(end, "character"));
    }
    static bool isNull(const core::Var& value) {
        return value.isValid() && value.type() == support::JSON::details::nullValue().type();
    }
    static std::vector<core::Var> items(const core::Var& value) {
        std::vector<core::Var> all;
        if (!value.isList()) return all;
        const core::List list = support::JSON::details::listOf(value);
        for (uint32_t i = 0; i < list.size(); ++i) all.push_back(list[int32_t(i)]);
        return all;
    }

    // A definition: "ORIGIN -> FILE TARGET" of its one link, or "null".
    std::string definition(const std::string& name, uint32_t line, uint32_t character) {
        const core::Var result = ask("textDocument/definition", "LocationLink", name, line, character);
        if (isNull(result)) return "null";
        const std::vector<core::Var> links = items(result);
        EXPECT_EQ(links.size(), 1u) << text(result);
        if (links.size() != 1) return text(result);
        const core::Var& link = links.front();
        EXPECT_EQ(range(member(link, "targetRange")), range(member(link, "targetSelectionRange")));
        return range(member(link, "originSelectionRange")) + " -> " +
               fileOf(member(link, "targetUri").toString().toStdString()) + " " + range(member(link, "targetRange"));
    }
    // References: "FILE RANGE" per place, or {"null"}.
    std::vector<std::string> references(const std::string& name, uint32_t line, uint32_t character,
                                        bool includeDeclaration) {
        const core::Var result =
            ask("textDocument/references", "Location", name, line, character,
                std::string(R"(,"context":{"includeDeclaration":)") + (includeDeclaration ? "true" : "false") + "}");
        if (isNull(result)) return {"null"};
        std::vector<std::string> places;
        for (const core::Var& location : items(result))
            places.push_back(fileOf(member(location, "uri").toString().toStdString()) + " " +
                             range(member(location, "range")));
        return places;
    }
    // Highlights: "RANGE" per place, or {"null"}; none carries a kind.
    std::vector<std::string> highlights(const std::string& name, uint32_t line, uint32_t character) {
        const core::Var result = ask("textDocument/documentHighlight", "DocumentHighlight", name, line, character);
        if (isNull(result)) return {"null"};
        std::vector<std::string> places;
        for (const core::Var& highlight : items(result)) {
            EXPECT_FALSE(member(highlight, "kind").isValid()) << text(highlight);
            places.push_back(range(member(highlight, "range")));
        }
        return places;
    }

    std::string mainPath;
    int lastId = 100;
};

}  // namespace testing_support
