// The strict applier of the tests on the cases of the protocol's rule that the end-to-end
// sessions' applier is checked on too (tests/data/lsp/edit_list_rule.json): allowed lists give
// their text, every other list is refused.
#include "compiler/server/apply_lsp_edits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/server/provider/provider_test_support.h"
#include "support/json/json_mapping.h"

namespace {

namespace LSP = support::JSON::LSP;

core::Var member(const core::Var& value, const char* key) { return value.get(core::Var(key), false); }

std::vector<core::Var> items(const core::Var& value) {
    std::vector<core::Var> all;
    const core::List list = support::JSON::details::listOf(value);
    for (uint32_t i = 0; i < list.size(); ++i) all.push_back(list[int32_t(i)]);
    return all;
}

TEST(ApplyLspEdits, FollowsTheProtocolsRuleOnTheSharedCases) {
    std::ifstream file(std::string(KESTRO_TEST_DATA_DIR) + "/lsp/edit_list_rule.json", std::ios::binary);
    ASSERT_TRUE(file) << "tests/data/lsp/edit_list_rule.json is missing";
    std::stringstream content;
    content << file.rdbuf();
    const std::vector<core::Var> cases = items(member(testing_support::json(content.str()), "cases"));
    ASSERT_FALSE(cases.empty());
    size_t refused = 0;
    for (const core::Var& row : cases) {
        const std::string name = member(row, "name").toString().toStdString();
        std::vector<LSP::TextEdit> edits;
        for (const core::Var& edit : items(member(row, "edits"))) {
            const std::vector<core::Var> f = items(edit);
            ASSERT_EQ(f.size(), 5u) << name;
            edits.push_back({{{f[0].toUInt32(), f[1].toUInt32()}, {f[2].toUInt32(), f[3].toUInt32()}},
                             f[4].toString()});
        }
        const testing_support::AppliedLspEdits applied =
            testing_support::applyLspEdits(member(row, "text").toString().toStdString(), edits);
        const core::Var result = member(row, "result");
        if (result.isString()) {
            EXPECT_EQ(applied.text.value_or("<refused: " + applied.refusal + ">"), result.toString().toStdString())
                << name;
        } else {
            EXPECT_FALSE(applied.text) << name << " gave " << applied.text.value_or("");
            EXPECT_FALSE(applied.refusal.empty()) << name;
            ++refused;
        }
    }
    // Both kinds are there.
    EXPECT_GT(refused, 0u);
    EXPECT_LT(refused, cases.size());
}

}  // namespace
