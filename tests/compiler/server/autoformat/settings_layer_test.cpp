// Settings layers: which layer of a chain answers a key, and what the in-source directives make
// of the current layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/param_name.h"
#include "core/var.h"
#include "objects/parse_json.h"
#include "compiler/server/autoformat/settings.h"
#include "compiler/server/autoformat/settings_json.h"

namespace {

using support::Autoformat::Amount;
using support::Autoformat::Indents;
using support::Autoformat::Settings;
using support::Autoformat::SettingsLayer;
using Kind = SettingsLayer::Kind;
namespace JSON = support::JSON;

// Settings go through the real parser, so a row's text has to be valid JSON.
core::Var json(const std::string& text) { return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef())); }

// A chain of loader layers from JSON objects, the topmost first.
SettingsLayer::Ptr chain(const std::vector<std::string>& topFirst) {
    // Null at first, so the bottom layer is built without a parent.
    SettingsLayer::Ptr layer;
    // Runs from the back because a layer takes its parent at construction. For {"{}",
    // {"indent_size": 2}} the layer with indent_size is made first and becomes the parent of the
    // empty one, which is returned.
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
        layer = std::make_shared<const SettingsLayer>(layer, Kind::Base, "layer", json(*it));
    }
    return layer;
}

// One chain and what its top layer must answer for three keys, an integer and two enumerations, so
// a lookup can end in a different layer for each.
struct LookupRow {
    const char* name;
    std::vector<std::string> layers;  // topmost first
    uint32_t indentSize;
    Indents indents;
    Amount spacesAfterCommas;
};

// In the "disable" row the top layer answers its own indent_size 8, but its missing indents come
// from the defaults, although the layer below says use_spaces. In the last row 5 comes from the
// top and Ignore from the override layer; the "remove" below that layer is never reached, so
// commas give the default Single.
const std::vector<LookupRow> kLookups = {
    {"empty_layer_gives_defaults", {"{}"}, 4, Indents::UseTabs, Amount::Single},
    {"override_cuts_the_chain", {R"({"behaviour": "override"})", R"({"indent_size": 2})"}, 4, Indents::UseTabs,
     Amount::Single},
    {"inherit_passes_down", {R"({"behaviour": "inherit"})", R"({"indent_size": 2})"}, 2, Indents::UseTabs,
     Amount::Single},
    {"no_behaviour_inherits", {"{}", "{}", R"({"indent_size": 2, "spaces_after_commas": "keep"})"}, 2,
     Indents::UseTabs, Amount::Keep},
    {"disable_answers_own_keys_then_defaults",
     {R"({"indent_size": 8, "behaviour": "disable"})", R"({"indents": "use_spaces", "indent_size": 1})"}, 8,
     Indents::UseTabs, Amount::Single},
    {"top_key_wins", {R"({"indent_size": 3})", R"({"indent_size": 2, "indents": "use_spaces"})"}, 3,
     Indents::UseSpaces, Amount::Single},
    {"override_below_stops_there",
     {R"({"indent_size": 5})", R"({"behaviour": "override", "indents": "ignore"})", R"({"spaces_after_commas": "remove"})"},
     5, Indents::Ignore, Amount::Single},
};

class FormatSettingsLookup : public testing::TestWithParam<LookupRow> {};

TEST_P(FormatSettingsLookup, AnswersFromTheRightLayer) {
    const LookupRow& row = GetParam();
    // The chain's lower layers are reachable only through this pointer, so it must stay in scope
    // while references into them are compared.
    const SettingsLayer::Ptr top = chain(row.layers);
    EXPECT_EQ(top->indent_size(), row.indentSize);
    EXPECT_EQ(top->indents(), row.indents);
    EXPECT_EQ(top->spaces_after_commas(), row.spacesAfterCommas);
    // Keys that no layer sets come from the default set, by reference.
    EXPECT_EQ(&top->max_consecutive_empty_lines(), &*Settings::defaults().max_consecutive_empty_lines);
}

// The name member labels each case, and GoogleTest wants such labels unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FormatSettingsLookup, testing::ValuesIn(kLookups),
                         testing_support::NameBy(&LookupRow::name));

TEST(FormatSettingsLookup, ReferencesPointIntoTheAnsweringLayer) {
    const SettingsLayer::Ptr top = chain({"{}", R"({"indent_size": 2})"});
    // Addresses are compared, not values: a lookup that returned an equal copy of the 2 would fail
    // here.
    EXPECT_EQ(&top->indent_size(), &*top->parent()->settings().indent_size);
}

TEST(FormatSettingsLayer, ConstructionFromBadJsonThrows) {
    // The indents text must be "use_spaces"; "spaces" is no value of the enumeration, and the
    // error leaves the constructor, so no layer comes to exist.
    EXPECT_THROW(SettingsLayer(nullptr, Kind::Base, "bad", json(R"({"indents": "spaces"})")), JSON::InvalidValue);
    // Here the value as a whole has the wrong type: an array is no settings object, not even an
    // empty one.
    EXPECT_THROW(SettingsLayer::applySettings(chain({"{}"}), json("[]")), JSON::InvalidValue);
}

// --- directives ---

// A directive sequence from a start chain (a loader layer with "use_spaces" over an empty one).
// A step is a directive keyword or a JSON settings object. `result` names the layer current at
// the end: -1 for the start layer, or the index of the step that made it.
struct DirectiveRow {
    const char* name;
    std::vector<std::string> steps;
    int result;
    Indents indents;
    Amount spacesAfterCommas;
};

// Pop returns to the nearest mark and keeps it, so a second pop changes nothing, while restore
// takes off one layer, even a mark. For push, settings, pop the steps leave layers 0, 1 and 0
// current. After indents_only the indents still come from the start layer, since that set leaves
// them unset.
const std::vector<DirectiveRow> kDirectives = {
    {"off", {"off"}, 0, Indents::Ignore, Amount::Ignore},
    {"on_after_off", {"off", "on"}, -1, Indents::UseSpaces, Amount::Single},
    {"on_without_off", {"on"}, -1, Indents::UseSpaces, Amount::Single},
    {"on_after_push", {"push", "on"}, 0, Indents::UseSpaces, Amount::Single},
    {"indents_only", {"indents_only"}, 0, Indents::UseSpaces, Amount::Ignore},
    {"on_does_not_end_indents_only", {"indents_only", "on"}, 0, Indents::UseSpaces, Amount::Ignore},
    {"settings_apply", {R"({"spaces_after_commas": "keep"})"}, 0, Indents::UseSpaces, Amount::Keep},
    {"push_settings_pop", {"push", R"({"spaces_after_commas": "keep"})", "pop"}, 0, Indents::UseSpaces,
     Amount::Single},
    {"second_pop_keeps_the_mark", {"push", R"({"spaces_after_commas": "keep"})", "pop", "pop"}, 0,
     Indents::UseSpaces, Amount::Single},
    {"pop_without_push_stops_at_base", {"off", R"({"indents": "use_tabs"})", "pop"}, -1, Indents::UseSpaces,
     Amount::Single},
    {"restore_ends_one_layer", {"push", "off", "restore"}, 0, Indents::UseSpaces, Amount::Single},
    {"restore_removes_a_mark", {"push", "restore"}, -1, Indents::UseSpaces, Amount::Single},
    {"restore_on_base", {"restore"}, -1, Indents::UseSpaces, Amount::Single},
    {"reset", {"push", "off", R"({"indents": "use_tabs"})", "push", "indents_only", "reset"}, -1,
     Indents::UseSpaces, Amount::Single},
    {"reset_on_base", {"reset"}, -1, Indents::UseSpaces, Amount::Single},
};

class FormatSettingsDirective : public testing::TestWithParam<DirectiveRow> {};

TEST_P(FormatSettingsDirective, GivesTheExpectedLayer) {
    const DirectiveRow& row = GetParam();
    // Both layers are of kind Base, so pop, restore and reset have to stop at the upper one and
    // not walk down to the empty one.
    const SettingsLayer::Ptr start = chain({R"({"indents": "use_spaces"})", "{}"});
    // Gets one entry per step, even when a step only returns to an older layer, so that a row's
    // result can index it by step number.
    std::vector<SettingsLayer::Ptr> made;
    SettingsLayer::Ptr current = start;
    for (const std::string& step : row.steps) {
        // A null directive marks the step as JSON, so a misspelt keyword in a row ends up in the
        // parser.
        const SettingsLayer::Directive directive = SettingsLayer::directive(step);
        current = directive ? directive(current) : SettingsLayer::applySettings(current, json(step));
        made.push_back(current);
    }
    const SettingsLayer::Ptr expected = row.result < 0 ? start : made.at(static_cast<size_t>(row.result));
    // Compares pointers: going back must give the very same layer, not a new one with equal
    // settings.
    EXPECT_EQ(current, expected);
    EXPECT_EQ(current->indents(), row.indents);
    EXPECT_EQ(current->spaces_after_commas(), row.spacesAfterCommas);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatSettingsDirective, testing::ValuesIn(kDirectives),
                         testing_support::NameBy(&DirectiveRow::name));

TEST(FormatSettingsDirective, LayersTheyMake) {
    const SettingsLayer::Ptr start = chain({"{}"});
    struct Made {
        const char* keyword;
        Kind kind;
        const Settings* settings;
    };
    // A pushed mark sets no key at all, so lookups pass through it to its parent.
    const Settings empty;
    for (const Made& made : {Made{"push", Kind::Pushed, &empty}, Made{"off", Kind::Applied, &Settings::allOff()},
                             Made{"indents_only", Kind::Applied, &Settings::indentsOnly()}}) {
        SCOPED_TRACE(made.keyword);
        const SettingsLayer::Ptr layer = SettingsLayer::directive(made.keyword)(start);
        EXPECT_EQ(layer->kind(), made.kind);
        // Compares the whole record, which also covers keys that the directive table does not look
        // at.
        EXPECT_EQ(layer->settings(), *made.settings);
        EXPECT_EQ(layer->parent(), start);
        EXPECT_EQ(layer->name(), "");
    }
    EXPECT_EQ(SettingsLayer::directive("autoformat"), nullptr);
    // Keywords are matched with their letter case.
    EXPECT_EQ(SettingsLayer::directive("OFF"), nullptr);
}

}  // namespace
