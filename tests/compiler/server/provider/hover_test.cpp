// Hover through the server's dispatch over a real analysed project: the name at the cursor (at
// its start, inside it, just behind it) with its range in the client's form, null where nothing
// is linked, the text written once per generator and anew after a reparse, and a request that
// waits for the analysis.
#include "compiler/server/provider/hover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compiler/server/provider/navigation_project.h"
#include "compiler/server/server_test_access.h"

namespace {

using compiler::ServerTestAccess;

class Hover : public testing_support::NavigationProject {
protected:
    Hover() { server.session().clientFacts().clientIsVisualStudioCode = 1; }

    // "RANGE|TEXT" of the hover, or "null".
    std::string hover(const std::string& name, uint32_t line, uint32_t character) {
        const core::Var result = ask("textDocument/hover", "Hover", name, line, character);
        if (isNull(result)) return "null";
        const core::Var contents = member(result, "contents");
        EXPECT_EQ(text(member(contents, "kind")), "\"markdown\"");
        return range(member(result, "range")) + "|" + member(contents, "value").toString().toStdString();
    }
    // The range and the first two lines (title and kind) of the hover.
    std::string heading(const std::string& name, uint32_t line, uint32_t character) {
        const std::string answer = hover(name, line, character);
        size_t end = answer.find("\n\n");
        if (end != std::string::npos) end = answer.find("\n\n", end + 2);
        return answer.substr(0, end);
    }
};

TEST_F(Hover, TheNameAtTheCursorShowsItsItem) {
    analyseProject();
    // A class of the project: at the start of the name, inside it, just behind it before "]".
    const std::string ball = "2:7-2:11|## Ball\n\n### Object type";
    EXPECT_EQ(heading("main.k", 2, 7), ball);
    EXPECT_EQ(heading("main.k", 2, 10), ball);
    EXPECT_EQ(heading("main.k", 12, 21), "12:17-12:21|## Ball\n\n### Object type");
    // A type of the library, an accessor's method at the end of its line, an overridden method.
    EXPECT_EQ(heading("main.k", 6, 35), "6:30-6:35|## int32\n\n### Primitive type");
    EXPECT_EQ(heading("main.k", 4, 25), "4:17-4:25|## getTurns\n\n### method");
    EXPECT_EQ(heading("main.k", 9, 31), "9:30-9:38|## bounce\n\n### method");
    // The included file, named by its path.
    EXPECT_EQ(heading("main.k", 0, 9), "0:9-0:16|## " + folder.file("lib.k") + "\n\n### file");

    // Nothing linked: a comment, a keyword, blanks, past the end, a document nobody knows.
    for (const auto& [line, character] : {std::pair{1, 5}, {2, 0}, {7, 9}, {3, 1}, {40, 0}})
        EXPECT_EQ(hover("main.k", line, character), "null") << line << ":" << character;
    EXPECT_EQ(hover("unknown.k", 0, 0), "null");
}

TEST_F(Hover, ClientsOtherThanVisualStudioCodeGetTheRangeAsOffsets) {
    server.session().clientFacts().clientIsVisualStudioCode = 0;
    analyseProject();
    const size_t offset = std::string(testing_support::kNavigationMain).find("Ball");
    EXPECT_EQ(heading("main.k", 2, 8), "4294967295:" + std::to_string(offset) + "-4294967295:" +
                                           std::to_string(offset + 4) + "|## Ball\n\n### Object type");
}

TEST_F(Hover, TheTextIsWrittenOncePerGeneratorAndAnewAfterAReparse) {
    analyseProject();
    const std::string first = hover("main.k", 2, 8);
    ASSERT_NE(first, "null");
    const std::shared_ptr<compiler::HoverGenerator> generator =
        server.project().analysis()->lookupHoverLink(documentPath("main.k"), 3, 8);
    ASSERT_TRUE(generator);
    EXPECT_EQ("2:7-2:11|" + generator->markdown.toStdString(), first);
    // A later hover shows the kept text: it is not written again.
    generator->markdown = core::String("kept");
    EXPECT_EQ(hover("main.k", 2, 9), "2:7-2:11|kept");

    // A reparse makes new generators, which write the text again.
    server.project().reparseProjectNow();
    EXPECT_NE(server.project().analysis()->lookupHoverLink(documentPath("main.k"), 3, 8), generator);
    EXPECT_EQ(hover("main.k", 2, 9), first);
}

TEST_F(Hover, AGeneratorWithoutItsItemShowsNothing) {
    analyseProject();
    const compiler::TokenPtr keyword = server.project().analysis()->findTokenAt(documentPath("main.k"), 3, 1, false);
    ASSERT_TRUE(keyword && keyword->isKeyword(compiler::KeywordId::Define));
    server.project().analysis()->links().addHoverLink(keyword, keyword,
                                       std::make_shared<compiler::MethodHoverGenerator>(keyword, keyword, nullptr));
    EXPECT_EQ(hover("main.k", 2, 0), "null");
}

TEST_F(Hover, ARequestBeforeTheAnalysisWaitsForIt) {
    write("lib.k", testing_support::kNavigationLibrary);
    mainPath = write("main.k", testing_support::kNavigationMain);
    setStartFile(mainPath);
    Access::markOpen(server, mainPath);
    ASSERT_FALSE(server.project().status().parsed);
    request(7, "textDocument/hover", positionParams(uriOf("main.k"), 2, 8));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(server.project().status().waitingRequests, 1u);
    server.project().reparseProjectNow();
    EXPECT_EQ(server.project().status().waitingRequests, 0u);
    const core::Var result = member(answerOf(7, "Hover"), "result");
    EXPECT_EQ(range(member(result, "range")), "2:7-2:11");
}

TEST_F(Hover, ParamsErrorsAreAnsweredAtOnce) { expectParamsErrorsAnsweredAtOnce("textDocument/hover"); }

}  // namespace
