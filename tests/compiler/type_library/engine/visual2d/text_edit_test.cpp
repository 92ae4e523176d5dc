// The declared `text_edit`: thirteen fields behind the text part, seven assigned through the
// engine; the further names of the selection's position and colour (the very records) and the
// tip position's components; and the 36 editing commands, of which only the two insertions take
// an argument and only one carries a text.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

// Shared lookup for the tests below, made afresh on each call.
object_model::ClassPtr textEdit() { return declared("text_edit"); }

// Rows stand in the order of their offsets. A vec2 takes eight bytes, as from 888 to 896, and the
// colour four, from 904 to 908. The two switches fill 908 and 909, and tip_default_mode moves up
// to 912 for its alignment. Both offsets at the top and the four margins are written in place; the
// other seven go through setters.
constexpr PropertyRow kProperties[] = {
    {"cursor_offset", "int32", 880, Reach::Field},
    {"selection_offset", "int32", 884, Reach::Field},
    {"cursor_pos", "vec2", 888, Reach::SetField},
    {"selection_pos", "vec2", 896, Reach::SetField},
    {"selection_color", "color", 904, Reach::SetField},
    {"insert_mode", "bool", 908, Reach::SetField},
    {"tip_visible", "bool", 909, Reach::SetField},
    {"tip_default_mode", "int32", 912, Reach::SetField},
    {"tip_position", "vec2", 916, Reach::SetField},
    {"tip_margin_left", "int32", 924, Reach::Field},
    {"tip_margin_right", "int32", 928, Reach::Field},
    {"tip_margin_top", "int32", 932, Reach::Field},
    {"tip_margin_bottom", "int32", 936, Reach::Field},
};

TEST(TextEdit, HoldsThirteenFieldsBehindTheTextPart) {
    // Equal counts together with a match for every row mean that the class declares exactly these
    // properties. The further names must therefore stay out of this map.
    ASSERT_EQ(textEdit()->properties.size(), std::size(kProperties));
    for (const PropertyRow& row : kProperties) {
        class_facts::expectProperty(textEdit(), row);
        // Each field has to start inside the object, whose size also covers the text part in
        // front.
        EXPECT_LT(row.offset, textEdit()->size) << row.name;
        EXPECT_EQ(textEdit()->properties.at(row.name)->documentation, "") << row.name;
    }
    // Text's members are not declared again; a miss here continues in text.
    for (const char* inherited : {"text", "multiline", "line_count"}) {
        EXPECT_EQ(textEdit()->properties.count(inherited), 0u) << inherited;
        // Comparing the pointers shows that the search returns text's own record and not a copy
        // made for text_edit.
        EXPECT_EQ(textEdit()->findProperty(inherited), declared("text")->properties.at(inherited)) << inherited;
    }
    EXPECT_EQ(textEdit()->documentation, "");
}

// Two kinds of further names are kept apart. One stands for a whole property and leads to its
// record; the other stands for one component of a property and has no record of its own.
TEST(TextEdit, FindsTheSelectionUnderFurtherNamesAndTheTipPositionByItsComponents) {
    const std::map<std::string, std::string> furtherNames = {{"selection_start", "selection_pos"},
                                                             {"selection_colour", "selection_color"}};
    // The count rules out further names that the loop below would not visit.
    ASSERT_EQ(textEdit()->propertyAliases().size(), furtherNames.size());
    for (const auto& [alias, property] : furtherNames) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(textEdit()->properties.count(alias), 0u);
        // The alias table and the search must both lead to the same object, so a change to the
        // property shows under either name.
        EXPECT_EQ(textEdit()->propertyAliases().at(alias), textEdit()->properties.at(property));
        EXPECT_EQ(textEdit()->findProperty(alias), textEdit()->properties.at(property));
    }
    const object_model::PropertyPtr start = textEdit()->findProperty("selection_start");
    EXPECT_EQ(start->getType(), library().findType("vec2"));
    // The offset is that of selection_pos in the table above.
    EXPECT_EQ(start->index, 896u);
    // The setter keeps the property's real name, so there is no setter named after
    // selection_start.
    EXPECT_EQ(start->setterSignature, "___selection_pos___setter(vec2)");
    using Component = std::pair<std::string, std::string>;
    // Each entry gives the property and the component inside it: tip_y means y of tip_position.
    const std::map<std::string, Component> components = {{"tip_x", {"tip_position", "x"}},
                                                         {"tip_y", {"tip_position", "y"}}};
    EXPECT_EQ(textEdit()->aliases(), components);
    for (const char* alias : {"tip_x", "tip_y"}) {
        EXPECT_EQ(textEdit()->properties.count(alias), 0u) << alias;
        // A component name must not appear among the whole-property names, where it would stand
        // for the complete vec2.
        EXPECT_EQ(textEdit()->propertyAliases().count(alias), 0u) << alias;
    }
}

const MemberRow kMembers[] = {
    {"___cursor_pos___setter(vec2)", "void", Visibility::Private, 0, "__ZN6engine9text_edit10cursor_posE4vec2", ""},
    {"___selection_pos___setter(vec2)", "void", Visibility::Private, 0, "__ZN6engine9text_edit13selection_posE4vec2",
     ""},
    {"___selection_color___setter(color)", "void", Visibility::Private, 0,
     "__ZN6engine9text_edit15selection_colorE5color", ""},
    {"___insert_mode___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine9text_edit11insert_modeEb", ""},
    {"___tip_visible___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine9text_edit11tip_visibleEb", ""},
    {"___tip_default_mode___setter(int32)", "void", Visibility::Private, 0,
     "__ZN6engine9text_edit16tip_default_modeEi", ""},
    {"___tip_position___setter(vec2)", "void", Visibility::Private, 0, "__ZN6engine9text_edit12tip_positionE4vec2",
     ""},
    {"set_insert_mode()", "void", Visibility::Public, 0, "__ZN6engine9text_edit15set_insert_modeEv", ""},
    {"delete_to_start_of_text()", "void", Visibility::Public, 0, "__ZN6engine9text_edit23delete_to_start_of_textEv",
     ""},
    {"select_up()", "void", Visibility::Public, 0, "__ZN6engine9text_edit9select_upEv", ""},
    {"cursor_right_extend()", "void", Visibility::Public, 0, "__ZN6engine9text_edit19cursor_right_extendEv", ""},
    {"cursor_down_extend()", "void", Visibility::Public, 0, "__ZN6engine9text_edit18cursor_down_extendEv", ""},
    {"insert_left(uint32)", "void", Visibility::Public, 0, "__ZN6engine9text_edit11insert_leftEj", ""},
    {"insert_right(uint32)", "void", Visibility::Public, 0, "__ZN6engine9text_edit12insert_rightEj", ""},
    {"cut()", "void", Visibility::Public, 0, "__ZN6engine9text_edit3cutEv", ""},
    {"copy()", "void", Visibility::Public, 0, "__ZN6engine9text_edit4copyEv", ""},
};

// All seven setters have a row, but only a sample of the commands; the rest are covered by the
// counting test below. A setter's script name is built from the property, as in
// ___cursor_pos___setter, while its symbol names an engine member called just cursor_pos that
// takes the value.
TEST(TextEdit, DeclaresItsSettersAndCommandsWithTheEngineSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(textEdit(), row);
    EXPECT_EQ(textEdit()->vTableGetter->engineSymbol, "__ZN6engine9text_edit23___get_text_edit_vTableEv");
    // The getter of the virtual table is held in its own member, so it does not disturb the tests
    // that walk or count methodsByName.
    EXPECT_EQ(textEdit()->methodsByName.count("___get_text_edit_vTable"), 0u);
    // The extending moves go right and down only.
    for (const char* absent : {"cursor_left_extend", "cursor_up_extend"}) {
        EXPECT_EQ(textEdit()->methodsByName.count(absent), 0u) << absent;
    }
}

TEST(TextEdit, TakesACharacterOnlyInTheTwoInsertionsAndDocumentsOnlyTheLeftOne) {
    size_t commands = 0;
    std::set<std::string> names;
    for (const auto& [name, method] : textEdit()->methodsByName) {
        // Names are collected before the private ones are skipped, so the uniqueness check further
        // down covers the setters too.
        names.insert(name);
        // The setters are private and are left out here; only commands a script can call are
        // counted.
        if (method->visibility != Visibility::Public) continue;
        ++commands;
        SCOPED_TRACE(name);
        EXPECT_EQ(method->getReturnType(), library().findType("void"));
        // No attribute is set, so no command is a const member or an event.
        EXPECT_EQ(method->attributes, 0u);
        if (name == "insert_left" || name == "insert_right") {
            // Asserted because the lines below index the first argument.
            ASSERT_EQ(method->arguments.size(), 1u);
            EXPECT_EQ(method->arguments[0].name, "character");
            // The argument holds its type weakly. An expired type would lock to an empty pointer
            // and fail the comparison.
            EXPECT_EQ(method->arguments[0].type.lock(), library().findType("uint32"));
            EXPECT_EQ(method->arguments[0].documentation, "");
        } else {
            EXPECT_TRUE(method->arguments.empty());
        }
        // insert_left must carry exactly this text and every other command must have none,
        // insert_right included.
        EXPECT_EQ(method->documentation, name == "insert_left" ? "Not yet implemented" : "");
    }
    EXPECT_EQ(commands, 36u);
    // Every name once: the class has no overloads.
    EXPECT_EQ(names.size(), textEdit()->methodsByName.size());
    EXPECT_EQ(textEdit()->constants.size(), 0u);
}

}  // namespace
