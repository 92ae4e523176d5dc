// The delivery's own applier of text edits, which tells whether a document shows an edit, on the
// shared cases of the protocol's rule that every applier of the tests is checked on
// (tests/data/lsp/edit_list_rule.json): each allowed list gives its text. And the delivery's
// waits, which the end-to-end tests shorten by one percentage.
#include "compiler/server/provider/edit_delivery.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/server/edit_list_rule_cases.h"
#include "support/json/lsp_core.h"

namespace {

namespace LSP = support::JSON::LSP;

TEST(EditDeliveryApplier, GivesTheRulesTextForEveryAllowedList) {
    const std::vector<testing_support::EditListRuleCase> cases = testing_support::editListRuleCases();
    ASSERT_FALSE(cases.empty()) << "tests/data/lsp/edit_list_rule.json is missing or malformed";
    size_t allowed = 0;
    for (const testing_support::EditListRuleCase& row : cases) {
        if (!row.result) continue;
        EXPECT_EQ(compiler::provider::EditDelivery::applyTextEdits(row.text, row.edits).text, *row.result) << row.name;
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

// Neovim sends its changes at most every 150 ms: the change that shows the edits applied may hold
// the keys typed right after them too. That text is the edited one with one more change in a
// place no edit changed; the text typed into without the edits, or typed over an edit's place, is
// not.
TEST(EditDeliveryApplier, KnowsTheEditedTextWithTypingAfterIt) {
    const std::string made = "method m()\nx=1\nend\n";
    const std::vector<LSP::TextEdit> edits = {
        {{{1, 0}, {1, 0}}, core::String("\t")},
        {{{1, 1}, {1, 1}}, core::String(" ")},
        {{{1, 2}, {1, 2}}, core::String(" ")},
    };
    const auto applied = compiler::provider::EditDelivery::applyTextEdits(made, edits);
    ASSERT_EQ(applied.text, "method m()\n\tx = 1\nend\n");
    const struct {
        const char* text;
        bool held;
    } cases[] = {
        {"method m()\n\tx = 1\nend\n", false},            // the edited text itself
        {"int32 y\nmethod m()\n\tx = 1\nend\n", true},     // typed before every edit
        {"method m()\n\tx = 1\n\ty=2\nend\n", true},      // typed after every edit
        {"method m()\n\tx = 12\nend\n", true},            // typed between two edits' places
        {"method m() // c\n\tx = 1\nend\n", true},
        {"int32 y\nmethod m()\nx=1\nend\n", false},       // typed, the edits not applied
        {"method m()\nx=1\ny\nend\n", false},
        {"method m()\n\tx=1\nend\n", false},              // only some of the edits
        {"method m()\n\tx = 1\nend\nint32 z\n", true},
        {"method m()\n\tx  = 1\nend\n", true},            // a blank typed after one an edit put there
        {"method m()\n\tx= 1\nend\n", false},             // an edit's blank typed away
        {"method m()\n\tz\nend\n", false},                // the line the edits changed typed over
    };
    for (const auto& c : cases) EXPECT_EQ(applied.heldIn(c.text), c.held) << c.text;
}

// The waits in the order the delivery needs: the command's and the refusal's above the wait for
// the change after "applied", that above the quiet wait; the wait before a reminder of an
// unanswered edit above the pause behind the command's answer, and below the command's wait.
void expectOrdered(const compiler::provider::EditDelivery::Waits& waits, uint32_t percent) {
    EXPECT_GT(waits.commandAnswer, waits.appliedChange) << percent;
    EXPECT_GT(waits.refusedChange, waits.appliedChange) << percent;
    EXPECT_GT(waits.appliedChange, waits.quiet) << percent;
    EXPECT_GE(waits.quiet, 1u) << percent;
    EXPECT_GT(waits.commandAnswer, waits.unread) << percent;
    EXPECT_GT(waits.unread, waits.behindAnswer) << percent;
    EXPECT_GE(waits.behindAnswer, 1u) << percent;
}

TEST(EditDeliveryWaits, DefaultToTheConstantsAndKeepTheirOrderAtEveryPercentage) {
    using compiler::provider::EditDelivery;
    const EditDelivery::Waits defaults;
    for (const EditDelivery::Waits& waits : {defaults, EditDelivery::Waits::atPercent(100)}) {
        EXPECT_EQ(waits.commandAnswer, 5000u);
        EXPECT_EQ(waits.appliedChange, 2000u);
        EXPECT_EQ(waits.refusedChange, 5000u);
        EXPECT_EQ(waits.quiet, 400u);
        EXPECT_EQ(waits.behindAnswer, 200u);
        EXPECT_EQ(waits.unread, 1000u);
    }
    for (uint32_t percent = 1; percent <= 1000; ++percent) expectOrdered(EditDelivery::Waits::atPercent(percent), percent);
    const EditDelivery::Waits tenth = EditDelivery::Waits::atPercent(10);
    EXPECT_EQ(std::to_array({tenth.commandAnswer, tenth.appliedChange, tenth.refusedChange, tenth.quiet,
                             tenth.behindAnswer, tenth.unread}),
              std::to_array<uint64_t>({500, 200, 500, 40, 20, 100}));
    // Ten times the defaults at most, a hundredth at least.
    EXPECT_EQ(EditDelivery::Waits::atPercent(1000).commandAnswer, 50000u);
    EXPECT_EQ(EditDelivery::Waits::atPercent(5000).commandAnswer, 50000u);
    EXPECT_EQ(EditDelivery::Waits::atPercent(0).quiet, 4u);
}

}  // namespace
