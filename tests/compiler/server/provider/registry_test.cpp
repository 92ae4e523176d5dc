#include "compiler/server/provider/registry.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "compiler/server/provider/initialize.h"
#include "compiler/server/provider/lifecycle.h"

namespace {

using compiler::provider::createProvider;

template <typename P>
void expectServedBy(const char* method) {
    const auto first = createProvider(method, nullptr);
    ASSERT_NE(first, nullptr) << method;
    EXPECT_EQ(typeid(*first), typeid(P)) << method;
    // Every registry entry holds an object of its own.
    EXPECT_NE(createProvider(method, nullptr), first) << method;
}

TEST(ProviderLookup, EachServedMethodHasItsProviderClass) {
    expectServedBy<compiler::provider::Initialize>("initialize");
    expectServedBy<compiler::provider::Initialized>("initialized");
    expectServedBy<compiler::provider::Shutdown>("shutdown");
    expectServedBy<compiler::provider::CancelRequest>("$/cancelRequest");
    expectServedBy<compiler::provider::Window_WorkDoneProgress_Cancel>("window/workDoneProgress/cancel");
}

TEST(ProviderLookup, ExitAndUnservedMethodsHaveNone) {
    for (const char* method : {"exit", "textDocument/hover", "Initialize", "shutdown ", "", "window/workDoneProgress/create"})
        EXPECT_EQ(createProvider(method, nullptr), nullptr) << method;
}

}  // namespace
