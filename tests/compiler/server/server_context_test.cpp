#include "compiler/server/server_context.h"

#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "compiler/server/server.h"
#include "compiler/server/server_test_access.h"

namespace {

using compiler::ServerTestAccess;
using compiler::ClientFacts;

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
        ServerTestAccess::context(server).session().clientFacts() = facts;
        std::string text;
        // A parse reads the disk as the build's settings say.
        const bool keep = server.project().buildSettings().keepCarriageReturns;
        ASSERT_TRUE(compiler::DocumentStore::readDiskText(path, text, keep)) << c.visualStudioCode;
        EXPECT_EQ(text, c.expected) << c.visualStudioCode;
        EXPECT_EQ(ServerTestAccess::context(server).session().clientFacts().clientIsVisualStudioCode, c.visualStudioCode);
    }
}

// Writing the record writes every fact: a false one clears what the server held.
TEST(ClientFacts, WritingTheRecordReplacesEveryFact) {
    compiler::Server server;
    server.session().clientFacts().clientAppliesWorkspaceEdits = true;
    server.session().clientFacts().semanticHighlightingEnabled = true;
    ServerTestAccess::context(server).session().clientFacts() = ClientFacts{};
    EXPECT_FALSE(server.session().clientFacts().clientAppliesWorkspaceEdits);
    EXPECT_FALSE(server.session().clientFacts().semanticHighlightingEnabled);
}

}  // namespace
