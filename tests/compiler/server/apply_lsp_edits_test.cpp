// The strict applier of the tests on the cases of the protocol's rule that the end-to-end
// sessions' applier is checked on too (tests/data/lsp/edit_list_rule.json): allowed lists give
// their text, every other list is refused.
#include "compiler/server/apply_lsp_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/server/edit_list_rule_cases.h"

namespace {

TEST(ApplyLspEdits, FollowsTheProtocolsRuleOnTheSharedCases) {
    const std::vector<testing_support::EditListRuleCase> cases = testing_support::editListRuleCases();
    ASSERT_FALSE(cases.empty()) << "tests/data/lsp/edit_list_rule.json is missing or malformed";
    size_t refused = 0;
    for (const testing_support::EditListRuleCase& row : cases) {
        const testing_support::AppliedLspEdits applied = testing_support::applyLspEdits(row.text, row.edits);
        if (row.result) {
            EXPECT_EQ(applied.text.value_or("<refused: " + applied.refusal + ">"), *row.result) << row.name;
        } else {
            EXPECT_FALSE(applied.text) << row.name << " gave " << applied.text.value_or("");
            EXPECT_FALSE(applied.refusal.empty()) << row.name;
            ++refused;
        }
    }
    // Both kinds are there.
    EXPECT_GT(refused, 0u);
    EXPECT_LT(refused, cases.size());
}

}  // namespace
