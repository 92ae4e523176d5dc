// Constants: construction from declarations, the check of their type, and their values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/object_model.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using compiler::TokenPtr;
using fold_testing::ident;
using fold_testing::keyword;
using fold_testing::lit;

// Each row builds a declaration by hand from a type, a name and a value, then checks the answer of
// resolve together with the reports it leaves. The two can differ: Unknown is reported yet
// accepted, while vec3 and baseobj are reported and refused.
TEST(Constant, TypesThatMayHoldConstants) {
    FixtureLibrary library;
    const compiler::ObjectModel model;
    struct Row {
        const char* type;
        bool result;
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"int32", true, {}},
        {"string", true, {}},
        {"real64", true, {}},
        {"vec3", false, {"5 1:1 Only primitive types or strings can be used as constants"}},
        {"baseobj", false, {"5 1:1 Only primitive types or strings can be used as constants"}},
        // Reported by the type resolution alone; permissive compilation lets it pass.
        {"Unknown", true, {"5 1:1 Cannot resolve type `Unknown`"}},
    };
    for (const Row& row : rows) {
        // A fresh capture for each row, so that the lines compared below come from this row alone.
        testing_support::DiagnosticCapture capture;
        const TokenPtr value = lit(core::Var(int32_t(3)));
        const auto constant =
            std::make_shared<ConstantT>(keyword(KeywordId::Constant, {ident(row.type), ident("___LIMIT"), value}));
        EXPECT_EQ(constant->name, "___LIMIT");
        EXPECT_EQ(constant->visibility, 0u);
        // The declaration already carries the token for 3, but that alone gives the constant no
        // value; one is set separately through setValue.
        EXPECT_FALSE(constant->hasValue());
        EXPECT_EQ(constant->resolve(model), row.result) << row.type;
        // The token stays the same object after resolve, even for a type that was refused.
        EXPECT_EQ(constant->valueToken, value) << row.type;
        EXPECT_EQ(testing_support::reportLines(capture.captured()), row.reports) << row.type;
    }
}

TEST(Constant, ValuesAndEngineConstants) {
    FixtureLibrary library;
    const compiler::ObjectModel model;
    const auto engine = std::make_shared<ConstantT>("PI", library.builtin(object_model::TypeKind::Real64),
                                                    core::Var(3.25), "the circle");
    EXPECT_TRUE(engine->hasValue());
    EXPECT_EQ(engine->getType(), library.builtin(object_model::TypeKind::Real64));
    EXPECT_TRUE(engine->resolve(model));  // nothing to check without a declaration
    EXPECT_FALSE(engine->valueToken);
    const auto source = std::make_shared<ConstantT>(keyword(KeywordId::Constant, {ident("int32"), ident("A")}));
    // Zero counts as a value: hasValue tells whether one was set, not whether it is non-zero.
    source->setValue(core::Var(int32_t(0)));
    EXPECT_TRUE(source->hasValue());
}

}  // namespace
