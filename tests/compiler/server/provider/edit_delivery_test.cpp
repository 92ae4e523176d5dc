// The delivery's own applier of text edits, which tells whether a document shows an edit, on the
// shared cases of the protocol's rule that every applier of the tests is checked on
// (tests/data/lsp/edit_list_rule.json): each allowed list gives its text.
#include "compiler/server/provider/edit_delivery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/server/provider/provider_test_support.h"
#include "support/json/json_mapping.h"
#include "support/json/lsp_core.h"

namespace {

namespace LSP = support::JSON::LSP;

core::Var member(const core::Var& value, const char* key) { return value.get(core::Var(key), false); }

std::vector<core::Var> items(const core::Var& value) {
    std::vector<core::Var> all;
    const core::List list = support::JSON::details::listOf(value);
    for (uint32_t i = 0; i < list.size(); ++i) all.push_back(list[int32_t(i)]);
    return all;
}

TEST(EditDeliveryApplier, GivesTheRulesTextForEveryAllowedList) {
    std::ifstream file(std::string(KESTRO_TEST_DATA_DIR) + "/lsp/edit_list_rule.json", std::ios::binary);
    ASSERT_TRUE(file) << "tests/data/lsp/edit_list_rule.json is missing";
    std::stringstream content;
    content << file.rdbuf();
    size_t allowed = 0;
    for (const core::Var& row : items(member(testing_support::json(content.str()), "cases"))) {
        const core::Var result = member(row, "result");
        if (!result.isString()) continue;
        std::vector<LSP::TextEdit> edits;
        for (const core::Var& edit : items(member(row, "edits"))) {
            const std::vector<core::Var> f = items(edit);
            edits.push_back({{{f[0].toUInt32(), f[1].toUInt32()}, {f[2].toUInt32(), f[3].toUInt32()}},
                             f[4].toString()});
        }
        EXPECT_EQ(compiler::provider::EditDelivery::applyTextEdits(member(row, "text").toString().toStdString(), edits),
                  result.toString().toStdString())
            << member(row, "name").toString().toStdString();
        ++allowed;
    }
    EXPECT_GT(allowed, 3u);
}

}  // namespace
