#include "compiler/server/server_context.h"

#include <gtest/gtest.h>

#include "common/param_name.h"
#include "compiler/server/server.h"

namespace {

using compiler::provider::ClientFacts;

// One yes-or-no fact: its member in the record and the server's field of the same name.
struct FactCase {
    const char* name;
    bool ClientFacts::*fact;
    bool compiler::Server::*field;
};

const FactCase kFacts[] = {
    {"semanticHighlightingEnabled", &ClientFacts::semanticHighlightingEnabled,
     &compiler::Server::semanticHighlightingEnabled},
    {"clientSupportsWorkDoneProgress", &ClientFacts::clientSupportsWorkDoneProgress,
     &compiler::Server::clientSupportsWorkDoneProgress},
    {"clientSemanticTokens", &ClientFacts::clientSemanticTokens, &compiler::Server::clientSemanticTokens},
    {"clientRegistersConfigurationChanges", &ClientFacts::clientRegistersConfigurationChanges,
     &compiler::Server::clientRegistersConfigurationChanges},
    {"clientRefreshesSemanticTokens", &ClientFacts::clientRefreshesSemanticTokens,
     &compiler::Server::clientRefreshesSemanticTokens},
    {"clientAppliesWorkspaceEdits", &ClientFacts::clientAppliesWorkspaceEdits,
     &compiler::Server::clientAppliesWorkspaceEdits},
};

class ClientFactsTest : public ::testing::TestWithParam<FactCase> {
protected:
    compiler::Server server;
};

// A fact written through the context lands in the server's field of its name, and in no other.
TEST_P(ClientFactsTest, WrittenFactReachesItsServerField) {
    ClientFacts facts;
    facts.*GetParam().fact = true;
    server.context().setClientFacts(facts);
    for (const FactCase& other : kFacts)
        EXPECT_EQ(server.*other.field, other.fact == GetParam().fact) << other.name;
    EXPECT_EQ(server.clientIsVisualStudioCode, 0u);
}

// The server's field is what the context reads back, the other facts staying unset.
TEST_P(ClientFactsTest, ServerFieldIsReadAsItsFact) {
    server.*GetParam().field = true;
    const ClientFacts facts = server.context().clientFacts();
    for (const FactCase& other : kFacts) EXPECT_EQ(facts.*other.fact, other.fact == GetParam().fact) << other.name;
    EXPECT_EQ(facts.clientIsVisualStudioCode, 0u);
}

INSTANTIATE_TEST_SUITE_P(Facts, ClientFactsTest, ::testing::ValuesIn(kFacts), testing_support::NameBy(&FactCase::name));

TEST(ClientFactsKind, ClientKindGoesBothWays) {
    compiler::Server server;
    ClientFacts facts;
    facts.clientIsVisualStudioCode = 1;
    server.context().setClientFacts(facts);
    EXPECT_EQ(server.clientIsVisualStudioCode, 1u);
    server.clientIsVisualStudioCode = 0;
    EXPECT_EQ(server.context().clientFacts().clientIsVisualStudioCode, 0u);
    // Writing the record writes every fact: a false one clears what the server held.
    server.clientAppliesWorkspaceEdits = true;
    server.context().setClientFacts(ClientFacts{});
    EXPECT_FALSE(server.clientAppliesWorkspaceEdits);
}

}  // namespace
