// Completion through the server's dispatch over a real analysed project: the items of the
// producer at the cursor with their members (label, kind, detail, sort text, insert text;
// documentation only when there is some), in the order the producers add them, duplicates
// included; null where nothing is offered; the trigger changes nothing; a request waits for the
// analysis; params faults are answered at once.
#include "compiler/server/provider/completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "compiler/object_model/editor_links.h"
#include "compiler/server/analysis/editor_link_tables.h"
#include "compiler/server/provider/navigation_project.h"
#include "compiler/server/server_test_access.h"

namespace {

using compiler::ServerTestAccess;

class Completion : public testing_support::NavigationProject {
protected:
    // The answer at a place of `name`, with `extra` params members.
    core::Var complete(const std::string& name, uint32_t line, uint32_t character, const std::string& extra = "") {
        return ask("textDocument/completion", "CompletionItem", name, line, character, extra);
    }
    static std::vector<std::string> labels(const core::Var& result) {
        std::vector<std::string> all;
        for (const core::Var& item : items(result)) all.push_back(member(item, "label").toString().toStdString());
        return all;
    }
    // A producer at the token at a zero-based place of main.k.
    void produceAt(uint32_t line, uint32_t character, const compiler::CompletionProducer& producer) {
        const compiler::TokenPtr token =
            server.project().analysis()->findTokenAt(documentPath("main.k"), line + 1, character + 1, false);
        ASSERT_TRUE(token);
        server.project().analysis()->links().addCompletionLink(token, producer);
    }
};

TEST_F(Completion, TheItemsOfTheProducerAtTheCursor) {
    analyseProject();
    // "Ba|ll" in `list[Ball]` of the method header: the type names that begin with "Ba".
    const core::Var result = complete("main.k", 12, 19);
    const std::vector<std::string> offered = labels(result);
    ASSERT_FALSE(offered.empty());
    for (const std::string& label : offered) EXPECT_EQ(label.rfind("Ba", 0), 0u) << label;
    bool found = false;
    for (const core::Var& item : items(result)) {
        if (member(item, "label").toString().toStdString() != "Ball") continue;
        found = true;
        EXPECT_EQ(text(item), R"({"detail":"Ball","insertText":"Ball","kind":22,"label":"Ball","sortText":"H Ball"})");
    }
    EXPECT_TRUE(found) << ::testing::PrintToString(offered);
    // At the start of the name: every type name, "Ball" among them.
    const std::vector<std::string> all = labels(complete("main.k", 12, 17));
    EXPECT_GT(all.size(), offered.size());
    EXPECT_NE(std::find(all.begin(), all.end(), "Spinner"), all.end());

    // Nothing offered: a comment, a keyword without producer, past the end, a document nobody
    // knows. Never an empty array.
    for (const auto& [line, character] : {std::pair{1, 5}, {2, 0}, {7, 9}, {40, 0}})
        EXPECT_TRUE(isNull(complete("main.k", line, character))) << line << ":" << character;
    EXPECT_TRUE(isNull(complete("unknown.k", 0, 0)));
    // A typed prefix that no name begins with.
    produceAt(7, 15, [](compiler::CompletionList& list, const std::string& prefix) {
        compiler::CompletionList::add(list, prefix, "never", compiler::CompletionKind::Method,
                                      compiler::SortGroup::Method);
        compiler::CompletionList::add(list, "x", "never", compiler::CompletionKind::Method,
                                      compiler::SortGroup::Method);
    });
    EXPECT_EQ(labels(complete("main.k", 7, 15)), (std::vector<std::string>{"never"}));
}

TEST_F(Completion, ItemsAsTheyComeWithOnlyTheirNonEmptyMembers) {
    analyseProject();
    // `return 1`: a producer at the literal adds a duplicate and items with empty members.
    produceAt(7, 15, [](compiler::CompletionList& list, const std::string&) {
        list.items.push_back({"twin", 6, "twin", "", "D twin", "twin"});
        list.items.push_back({"bare", 14, "", "", "", ""});
        list.items.push_back({"twin", 6, "twin", "", "D twin", "twin"});
        list.items.push_back({"noted", 20, "", "A note.", "C noted", "noted()"});
    });
    const core::Var result = complete("main.k", 7, 15);
    std::vector<std::string> written;
    for (const core::Var& item : items(result)) written.push_back(text(item));
    EXPECT_EQ(written, (std::vector<std::string>{
                           R"({"detail":"twin","insertText":"twin","kind":6,"label":"twin","sortText":"D twin"})",
                           R"({"kind":14,"label":"bare"})",
                           R"({"detail":"twin","insertText":"twin","kind":6,"label":"twin","sortText":"D twin"})",
                           R"x({"documentation":"A note.","insertText":"noted()","kind":20,"label":"noted","sortText":"C noted"})x",
                       }));
    // How completion was triggered changes nothing.
    for (const char* context : {R"(,"context":{"triggerKind":1})",
                                R"(,"context":{"triggerKind":2,"triggerCharacter":"."})",
                                R"(,"context":{"triggerKind":3},"workDoneToken":"w","partialResultToken":7)"})
        EXPECT_EQ(text(complete("main.k", 7, 15, context)), text(result)) << context;
}

TEST_F(Completion, ARequestWaitsForTheAnalysis) {
    write("lib.k", testing_support::kNavigationLibrary);
    mainPath = write("main.k", testing_support::kNavigationMain);
    setStartFile(mainPath);
    Access::openText(server, mainPath, testing_support::kNavigationMain);
    ASSERT_FALSE(server.project().status().parsed);
    request(++lastId, "textDocument/completion", positionParams(uriOf("main.k"), 12, 19));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(server.project().status().waitingRequests, 1u);
    server.project().reparseProjectNow();
    const std::vector<std::string> offered = labels(member(answerOf(lastId, "CompletionItem"), "result"));
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Ball"), offered.end());
}

TEST_F(Completion, ParamsFaultsAreAnsweredAtOnce) {
    analyseProject();
    expectParamsErrorsAnsweredAtOnce("textDocument/completion");
    // A position is part of the params.
    request(++lastId, "textDocument/completion", documentParams(uriOf("main.k")));
    const core::Var error = member(answerOf(lastId, "CompletionItem"), "error");
    EXPECT_EQ(text(member(error, "code")), "-32602");
}

}  // namespace
