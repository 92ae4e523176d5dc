// Definition, references and highlights over a real analysed project, through the server's
// dispatch: the name at the cursor (at its start, inside it, just behind it), its declaration in
// the project, in the standard library or as a whole included file, its uses across files with
// and without the declaration, the uses in one document, and null where nothing is named.
#include "compiler/server/provider/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/server/provider/navigation_project.h"
#include "compiler/type_library/type_library.h"

namespace {

using Places = std::vector<std::string>;

class Navigation : public testing_support::NavigationProject {
protected:
    Navigation() { server.session().clientFacts().clientIsVisualStudioCode = 1; }

    // The zero-based line of the standard library text that declares `name`'s class.
    static uint32_t stdlibLineOf(const std::string& declaration) {
        const std::string& text = type_library::TypeLibraryImpl::processLibrary().stdLibText();
        const size_t at = text.find("\n" + declaration + "\n");
        EXPECT_NE(at, std::string::npos) << declaration;
        return static_cast<uint32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at) + 1, '\n'));
    }
};

TEST_F(Navigation, DefinitionLeadsToTheDeclaration) {
    analyseProject();
    // The class name at its start, inside it and just behind it (before "]").
    EXPECT_EQ(definition("main.k", 2, 7), "2:7-2:11 -> lib.k 0:13-0:17");
    EXPECT_EQ(definition("main.k", 2, 9), "2:7-2:11 -> lib.k 0:13-0:17");
    EXPECT_EQ(definition("main.k", 12, 21), "12:17-12:21 -> lib.k 0:13-0:17");
    // An accessor at the end of its line leads to its method; `override` to the overridden one.
    EXPECT_EQ(definition("main.k", 4, 25), "4:17-4:25 -> main.k 6:4-6:10");
    EXPECT_EQ(definition("main.k", 9, 30), "9:30-9:38 -> lib.k 1:4-1:10");
    // An included file's name leads to the start of the file.
    EXPECT_EQ(definition("main.k", 0, 12), "0:9-0:16 -> lib.k 0:0-0:0");
    // A type of the library leads into the standard library text, to the line of its class.
    const std::string int32 = definition("main.k", 6, 32);
    const std::string line = std::to_string(stdlibLineOf("define PRIMITIVE_TYPE int32"));
    EXPECT_EQ(int32.substr(0, int32.find(" -> ")), "6:30-6:35");
    // A declaration of the library has column 0, so its range ends one character short.
    EXPECT_EQ(int32.substr(int32.find(" -> ")), " -> stdlib.k " + line + ":0-" + line + ":26") << int32;

    // Nothing named: a comment, a keyword, blanks, a line past the end, a document nobody knows.
    for (const auto& [line, character] : {std::pair{1, 5}, {2, 0}, {7, 8}, {3, 2}, {40, 0}})
        EXPECT_EQ(definition("main.k", line, character), "null") << line << ":" << character;
    EXPECT_EQ(definition("unknown.k", 0, 0), "null");
}

TEST_F(Navigation, IncludesInsideIncludedFilesLeadToTheirFiles) {
    write("deep.k", "int32 depth = 2\n");
    write("middle.k", "// Between.\n#include \"deep.k\"\n");
    const std::string main = "#include \"middle.k\"\n#include \"missing.k\"\n";
    mainPath = write("main.k", main);
    setStartFile(mainPath);
    Access::markOpen(server, mainPath);
    server.project().reparseProjectNow();
    EXPECT_EQ(definition("main.k", 0, 10), "0:9-0:19 -> middle.k 0:0-0:0");
    EXPECT_EQ(definition("middle.k", 1, 12), "1:9-1:17 -> deep.k 0:0-0:0");
    // A file that the server does not hold has no link.
    EXPECT_EQ(definition("main.k", 1, 12), "null");
    // The uses of a file; its declaration is the whole file, a token that no text holds, so it is
    // not listed even when asked for.
    EXPECT_EQ(references("middle.k", 1, 12, true), (Places{"middle.k 1:9-1:17"}));
}

TEST_F(Navigation, ClientsOtherThanVisualStudioCodeGetTheOriginAsOffsets) {
    server.session().clientFacts().clientIsVisualStudioCode = 0;
    analyseProject();
    // "Ball" of the third line starts at byte 46 of the file.
    const size_t offset = std::string(testing_support::kNavigationMain).find("Ball");
    EXPECT_EQ(definition("main.k", 2, 7),
              "4294967295:" + std::to_string(offset) + "-4294967295:" + std::to_string(offset + 4) +
                  " -> lib.k 0:13-0:17");
}

TEST_F(Navigation, ReferencesListTheUsesInEveryFile) {
    analyseProject();
    const Places uses = {"lib.k 1:18-1:22", "main.k 2:7-2:11", "main.k 9:18-9:22", "main.k 12:17-12:21"};
    Places withDeclaration = uses;
    withDeclaration.insert(withDeclaration.begin(), "lib.k 0:13-0:17");
    // From the declaration, from inside a use and from just behind one.
    EXPECT_EQ(references("lib.k", 0, 14, false), uses);
    EXPECT_EQ(references("lib.k", 0, 14, true), withDeclaration);
    EXPECT_EQ(references("main.k", 2, 9, false), uses);
    EXPECT_EQ(references("main.k", 2, 9, true), withDeclaration);
    EXPECT_EQ(references("main.k", 12, 21, true), withDeclaration);
    // A method's uses: the accessor that names it.
    EXPECT_EQ(references("main.k", 6, 5, false), (Places{"main.k 4:17-4:25"}));
    EXPECT_EQ(references("main.k", 4, 20, true), (Places{"main.k 4:17-4:25", "main.k 6:4-6:10"}));
    // A keyword nobody refers to has no references, with or without its declaration.
    EXPECT_EQ(references("main.k", 7, 8, false), (Places{"null"}));
    EXPECT_EQ(references("main.k", 7, 8, true), (Places{"null"}));
    EXPECT_EQ(references("main.k", 40, 0, true), (Places{"null"}));
}

TEST_F(Navigation, ReferencesFromTheStandardLibraryUseTheLine) {
    analyseProject();
    // The uses of int32 in the property statement of the class body and in the methods'
    // headers, whatever the column asked for.
    const uint32_t line = stdlibLineOf("define PRIMITIVE_TYPE int32");
    const Places uses = {"main.k 3:13-3:18", "main.k 6:30-6:35", "main.k 12:53-12:58"};
    EXPECT_EQ(references("stdlib.k", line, 3, false), uses);
    EXPECT_EQ(references("stdlib.k", line, 30, false), uses);
    // With the declaration, which lies in the standard library text.
    Places all = references("stdlib.k", line, 0, true);
    const std::string declaration = "stdlib.k " + std::to_string(line) + ":0-" + std::to_string(line) + ":26";
    ASSERT_EQ(all.size(), 4u) << ::testing::PrintToString(all);
    const auto found = std::find(all.begin(), all.end(), declaration);
    ASSERT_NE(found, all.end()) << ::testing::PrintToString(all);
    all.erase(found);
    EXPECT_EQ(all, uses);
}

TEST_F(Navigation, HighlightsStayInTheDocument) {
    analyseProject();
    // The declaration lies in the library: only this document's uses.
    EXPECT_EQ(highlights("main.k", 2, 9), (Places{"2:7-2:11", "9:18-9:22", "12:17-12:21"}));
    EXPECT_EQ(highlights("main.k", 12, 21), (Places{"2:7-2:11", "9:18-9:22", "12:17-12:21"}));
    // In the library: the declaration and its use there.
    EXPECT_EQ(highlights("lib.k", 0, 13), (Places{"0:13-0:17", "1:18-1:22"}));
    // A keyword highlights itself alone; a comment is no token of its own.
    EXPECT_EQ(highlights("main.k", 7, 8), (Places{"7:8-7:14"}));
    EXPECT_EQ(highlights("main.k", 1, 5), (Places{"null"}));
    EXPECT_EQ(highlights("unknown.k", 0, 0), (Places{"null"}));
}

TEST_F(Navigation, OneFailedBodyLeavesTheOtherLinks) {
    // The body of `broken` fails (an argument hides a global); every other link is still there.
    std::string main = testing_support::kNavigationMain;
    main += "int32 shared = 1\nmethod broken(int32 shared)\n    shared = 2\nend\n";
    analyseProject(main);
    EXPECT_EQ(logged("There were errors during code resolving"), 1u);
    EXPECT_EQ(definition("main.k", 2, 7), "2:7-2:11 -> lib.k 0:13-0:17");
    EXPECT_EQ(references("lib.k", 0, 14, false).size(), 4u);
    EXPECT_EQ(highlights("main.k", 2, 9).size(), 3u);
}

TEST_F(Navigation, ParamsErrorsAreAnsweredAtOnce) {
    for (const char* method : {"textDocument/definition", "textDocument/references", "textDocument/documentHighlight"})
        expectParamsErrorsAnsweredAtOnce(method);
}

}  // namespace
