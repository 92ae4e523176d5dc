#include "compiler/server/server_context.h"

#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "compiler/server/server.h"

namespace {

using compiler::provider::ClientFacts;

// The facts the initialize provider writes through the context are the ones the server acts on:
// whether a text read from disk keeps its carriage returns follows the client's kind.
TEST(ClientFacts, TheKindWrittenThroughTheContextDecidesHowDiskTextsAreRead) {
    compiler::Server server;
    testing_support::TempDir folder;
    folder.write("crlf.k", "x = 1\r\ny = 2\r\n");
    const std::string path = folder.file("crlf.k");
    struct Case {
        uint32_t visualStudioCode;
        const char* expected;
    };
    for (const Case& c : {Case{1, "x = 1\r\ny = 2\r\n"}, Case{0, "x = 1\ny = 2\n"}}) {
        ClientFacts facts;
        facts.clientIsVisualStudioCode = c.visualStudioCode;
        server.context().setClientFacts(facts);
        std::string text;
        ASSERT_TRUE(server.readDiskText(path, text)) << c.visualStudioCode;
        EXPECT_EQ(text, c.expected) << c.visualStudioCode;
        EXPECT_EQ(server.context().clientFacts().clientIsVisualStudioCode, c.visualStudioCode);
    }
}

// Writing the record writes every fact: a false one clears what the server held.
TEST(ClientFacts, WritingTheRecordReplacesEveryFact) {
    compiler::Server server;
    server.clientFacts().clientAppliesWorkspaceEdits = true;
    server.clientFacts().semanticHighlightingEnabled = true;
    server.context().setClientFacts(ClientFacts{});
    EXPECT_FALSE(server.clientFacts().clientAppliesWorkspaceEdits);
    EXPECT_FALSE(server.clientFacts().semanticHighlightingEnabled);
}

}  // namespace
