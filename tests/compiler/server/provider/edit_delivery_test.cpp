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
        EXPECT_EQ(compiler::provider::EditDelivery::applyTextEdits(member(row, "text").toString().toStdString(), edits).text,
                  result.toString().toStdString())
            << member(row, "name").toString().toStdString();
        ++allowed;
    }
    EXPECT_GT(allowed, 3u);
}

// Neovim applies an edit list from the last start to the first, at one start the last listed
// first, and may send the text after the first of them on its own: each such text is part of the
// way to the edited text; a text the user typed into is not, nor is one with the edits applied
// from the first.
TEST(EditDeliveryApplier, KnowsTheTextsOnTheWayOfAnEditorThatAppliesOneEditAfterTheOther) {
    const std::string made = "method m()\nx=1\n  y  =2\nend\n";
    const std::vector<LSP::TextEdit> edits = {
        {{{1, 0}, {1, 0}}, core::String("\t")},   {{{1, 1}, {1, 1}}, core::String(" ")},
        {{{1, 2}, {1, 2}}, core::String(" ")},     {{{2, 0}, {2, 2}}, core::String("\t")},
        {{{2, 3}, {2, 5}}, core::String(" ")},     {{{2, 6}, {2, 6}}, core::String(" ")},
    };
    const auto applied = compiler::provider::EditDelivery::applyTextEdits(made, edits);
    ASSERT_EQ(applied.text, "method m()\n\tx = 1\n\ty = 2\nend\n");
    // From the last to the first, the texts on the way.
    std::string text = made;
    for (size_t count = edits.size(); count-- > 0;) {
        std::vector<LSP::TextEdit> one{edits[count]};
        text = compiler::provider::EditDelivery::applyTextEdits(text, one).text;
        EXPECT_TRUE(applied.partOf(made, text)) << count << ": " << text;
    }
    EXPECT_EQ(text, applied.text);
    EXPECT_FALSE(applied.partOf(made, "method m()\nx=1\n  y  = 2\nz\nend\n"));
    EXPECT_FALSE(applied.partOf(made, "int32 q\n" + applied.text));
    // The first edit alone is no text on Neovim's way.
    const std::vector<LSP::TextEdit> first{edits[0]};
    EXPECT_FALSE(applied.partOf(made, compiler::provider::EditDelivery::applyTextEdits(made, first).text));
}

}  // namespace
