// The declared `text`: sixteen fields after the visobj part, twelve assigned through the engine,
// the last visible line and character and the ellipsis switch written in place, the line count
// only read; a property named like its class, a flow target of the class's own type, and the
// texts of the class and of five properties.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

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

// Shared lookup for the tests below; the class and its string property have the same name, so
// calls read text()->properties.at("text").
object_model::ClassPtr text() { return declared("text"); }

// A string takes 16 bytes, so empty_text follows text at 752 and style comes at 768. Styles and
// the flow target are eight bytes apart, the integers four, and the six switches fill 812 to 817
// one byte each. Inserting a field moves every later row.
constexpr PropertyRow kProperties[] = {
    {"text", "string", 736, Reach::SetField},
    {"empty_text", "string", 752, Reach::SetField},
    {"style", "style", 768, Reach::SetField},
    {"empty_style", "style", 776, Reach::SetField},
    {"flow_target", "text", 784, Reach::SetField},
    {"first_visible_line", "int32", 792, Reach::SetField},
    {"last_visible_line", "int32", 796, Reach::Field},
    {"line_count", "int32", 800, Reach::ReadOnlyField},
    {"first_visible_character", "int32", 804, Reach::SetField},
    {"last_visible_character", "int32", 808, Reach::Field},
    {"multiline", "bool", 812, Reach::SetField},
    {"word_wrap", "bool", 813, Reach::SetField},
    {"formatting_marks", "bool", 814, Reach::SetField},
    {"hide_password", "bool", 815, Reach::SetField},
    {"ellipsis", "bool", 816, Reach::Field},
    {"simple", "bool", 817, Reach::SetField},
};

TEST(Text, HoldsSixteenFieldsAfterTheVisobjPartOnlyTheLineCountReadOnly) {
    // With the count equal and every row matched, no property can exist without a row.
    ASSERT_EQ(text()->properties.size(), std::size(kProperties));
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(text(), row);
    // The first field starts exactly where the visobj part ends, at 736, so a larger visobj shifts
    // the whole table.
    EXPECT_EQ(text()->properties.at("text")->index, declared("visobj")->size);
    // text_edit lays its fields behind the class's size.
    EXPECT_EQ(declared("text_edit")->properties.at("cursor_offset")->index, text()->size);
    // Out of use for now, yet neither removed nor deprecated.
    const object_model::PropertyPtr ellipsis = text()->properties.at("ellipsis");
    EXPECT_EQ(ellipsis->removalText, "");
    EXPECT_EQ(ellipsis->deprecationText, "");
    EXPECT_EQ(ellipsis->documentation, "Temporarily disabled until text is fixed.");
}

TEST(Text, FindsItsStringUnderTheClassNameAndFlowsIntoATextOfItsOwnType) {
    // The name belongs to both the class and one of its properties; a property search must give
    // the string and not the class.
    const object_model::PropertyPtr found = text()->findProperty("text");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getType(), library().findType("string"));
    // The type is compared with the class's own type, since a text flows into another text and the
    // declaration refers to itself.
    EXPECT_EQ(text()->properties.at("flow_target")->getType(), text()->getType());
}

// The setters take their values by value: a string by its name, a style or a text by pointer.
const MemberRow kSetters[] = {
    {"___text___setter(string)", "void", Visibility::Private, 0, "__ZN6engine4text4textE6string", ""},
    {"___empty_text___setter(string)", "void", Visibility::Private, 0, "__ZN6engine4text10empty_textE6string", ""},
    {"___style___setter(style)", "void", Visibility::Private, 0, "__ZN6engine4text5styleEP5style", ""},
    {"___empty_style___setter(style)", "void", Visibility::Private, 0, "__ZN6engine4text11empty_styleEP5style", ""},
    {"___flow_target___setter(text)", "void", Visibility::Private, 0, "__ZN6engine4text11flow_targetEP4text", ""},
    {"___first_visible_line___setter(int32)", "void", Visibility::Private, 0,
     "__ZN6engine4text18first_visible_lineEi", ""},
    {"___first_visible_character___setter(int32)", "void", Visibility::Private, 0,
     "__ZN6engine4text23first_visible_characterEi", ""},
    {"___multiline___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine4text9multilineEb", ""},
    {"___word_wrap___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine4text9word_wrapEb", ""},
    {"___formatting_marks___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine4text16formatting_marksEb",
     ""},
    {"___hide_password___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine4text13hide_passwordEb", ""},
    {"___simple___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine4text6simpleEb", ""},
};

TEST(Text, AssignsItsFieldsThroughSettersNamedAfterTheProperties) {
    // Each field marked SetField in the property table has its setter here. In the symbols P5style
    // and P4text are pointers, while 6string is a string passed by value; the letters i and b
    // stand for int and bool.
    for (const MemberRow& row : kSetters) class_facts::expectMember(text(), row);
    EXPECT_EQ(text()->vTableGetter->engineSymbol, "__ZN6engine4text18___get_text_vTableEv");
    // The getter of the virtual table is kept outside methodsByName, so the walk below meets only
    // the setters.
    EXPECT_EQ(text()->methodsByName.count("___get_text_vTable"), 0u);
    // Fifteen names, one method each: no overloads, no getters, no ordinary methods.
    std::set<std::string> names;
    for (const auto& [name, method] : text()->methodsByName) {
        names.insert(name);
        EXPECT_EQ(method->documentation, "") << name;
        // An ordinary method would be public and fail here, so this check is what shows that the
        // class offers scripts nothing but properties.
        EXPECT_EQ(method->visibility, Visibility::Private) << name;
    }
    // Repeated names collapse in the set, so equal sizes mean that no name has a second method.
    EXPECT_EQ(names.size(), text()->methodsByName.size());
    // A constant's name falls through to the superclasses.
    EXPECT_EQ(text()->constants.size(), 0u);
    // The result must be visobj's own record, which the pointer comparison shows.
    EXPECT_EQ(text()->findConstant("depth_on"), declared("visobj")->constants.at("depth_on"));
}

TEST(Text, DocumentsTheClassAndFiveProperties) {
    EXPECT_EQ(text()->documentation, "Displays text, either one one line or multiple lines.");
    EXPECT_EQ(text()->properties.at("multiline")->documentation,
              "Set false to display only one line.\nNote false does not prevent word wrapping.\n\nDefault: True");
    EXPECT_EQ(text()->properties.at("word_wrap")->documentation,
              "Set false to prevent word wrapping.\nIf true, words may wrap offscreen if "
              ":k:prop:`multiline <text.multiline>` is false and the text doesn't fit the "
              ":k:prop:`width <visobj.width>`.\n\nDefault: True");
    EXPECT_EQ(text()->properties.at("simple")->documentation,
              "Disables embedded styles.  Use this if you want to display a single style\n"
              "and display raw html/xml etc.");
    // Only the link to native is looked for, so the rest of this longer text may change freely.
    EXPECT_NE(text()->properties.at("text")->documentation.find(":k:prop:`native <visobj.native>`"),
              std::string::npos);
    const std::set<std::string> documented = {"text", "multiline", "word_wrap", "ellipsis", "simple"};
    for (const auto& [name, property] : text()->properties) {
        // The equality works both ways: style is not in the set, so its text must be empty, while
        // ellipsis is, so its text must not be. A newly documented property has to be added to the
        // set.
        EXPECT_EQ(property->documentation.empty(), documented.count(name) == 0) << name;
    }
}

}  // namespace
