// The declared `native_text_edit`: fifteen fields after native_control's part, all but the text
// object assigned through the engine (texts by value, styles by pointer), the four removed offsets,
// the removed select-all, the two events in the slots after native_control's, and the eighteen
// keyboard kinds as uint32 values although `osk_type` is an int32.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Strings take 16 bytes, so 752 is followed by 768 and 784. The styles and the text object are
// pointers of 8 bytes. The seven bools from 804 to 810 are packed, then `text_object` is aligned
// up from 811 to 816. The bool at 824 is followed by a uint32 at 828. Adding another bool at 811
// would leave the later offsets alone, while a wider field there would move them.
constexpr PropertyRow kProperties[] = {
    {"text", "string", 752, Reach::SetField},
    {"empty_text", "string", 768, Reach::SetField},
    {"style", "style", 784, Reach::SetField},
    {"empty_style", "style", 792, Reach::SetField},
    {"osk_type", "int32", 800, Reach::SetField},
    {"spell_check", "bool", 804, Reach::SetField},
    {"autocapitalize", "bool", 805, Reach::SetField},
    {"text_prediction", "bool", 806, Reach::SetField},
    {"enabled", "bool", 807, Reach::SetField},
    {"multiline", "bool", 808, Reach::SetField},
    {"hide_password", "bool", 809, Reach::SetField},
    {"word_wrap", "bool", 810, Reach::SetField},
    {"text_object", "text", 816, Reach::Field},
    {"select_all_on_focus", "bool", 824, Reach::SetField},
    {"character_limit", "uint32", 828, Reach::SetField},
};

TEST(NativeTextEdit, DeclaresItsFieldsByFormAndOffset) {
    const object_model::ClassPtr edit = declared("native_text_edit");
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(edit, row);
    EXPECT_EQ(edit->properties.at("osk_type")->documentation, "Hints to the OS which type of keyboard it will show.");
    EXPECT_EQ(edit->properties.at("text")->documentation, "");
}

// The removed offsets remain in the property map, so a lookup by name still reaches the note. They
// have type void, index 0 and no setter, and so hold no place in the object's layout.
TEST(NativeTextEdit, KeepsItsRemovedOffsetsWithTheirText) {
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : declared("native_text_edit")->properties) {
        // An empty removal text marks a live property. Those are skipped here and checked against
        // the field table instead.
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_TRUE(property->accessorOnly) << name;
        EXPECT_EQ(property->index, 0u) << name;
        EXPECT_EQ(property->setterSignature, "") << name;
    }
    // Comparing whole maps catches a removed name that is missing, one too many, or one with a
    // different note.
    EXPECT_EQ(removed, (std::map<std::string, std::string>{{"x_offset", "in 3.3"},
                                                           {"y_offset", "in 3.3"},
                                                           {"w_offset", "in 3.3"},
                                                           {"h_offset", "in 3.3"}}));
}

// The symbols show how each setter receives its value: `6string` is a string by value, `P5style` a
// pointer to a style, `i` an int32, `b` a bool and `j` a uint32. Seven of the fourteen setters are
// listed. Those of the seven bools from `spell_check` to `word_wrap` are not, and enter this test
// only through the count of setters.
const MemberRow kNativeTextEditMembers[] = {
    {"___text___setter(string)", "void", Visibility::Private, 0, "__ZN6engine16native_text_edit4textE6string", ""},
    {"___empty_text___setter(string)", "void", Visibility::Private, 0,
     "__ZN6engine16native_text_edit10empty_textE6string", ""},
    {"___style___setter(style)", "void", Visibility::Private, 0, "__ZN6engine16native_text_edit5styleEP5style", ""},
    {"___empty_style___setter(style)", "void", Visibility::Private, 0,
     "__ZN6engine16native_text_edit11empty_styleEP5style", ""},
    {"___osk_type___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine16native_text_edit8osk_typeEi", ""},
    {"___select_all_on_focus___setter(bool)", "void", Visibility::Private, 0,
     "__ZN6engine16native_text_edit19select_all_on_focusEb", ""},
    {"___character_limit___setter(uint32)", "void", Visibility::Private, 0,
     "__ZN6engine16native_text_edit15character_limitEj", ""},
    {"select_all()", "void", Visibility::Public, Attribute::Removed, "",
     "in 4.15, use the :k:prop:`select_all_on_focus<native_text_edit.select_all_on_focus>` property instead."},
    {"on_text_changed()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine16native_text_edit15on_text_changedEv", ""},
    {"on_enter()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine16native_text_edit8on_enterEv",
     ""},
};

TEST(NativeTextEdit, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr edit = declared("native_text_edit");
    for (const MemberRow& row : kNativeTextEditMembers) class_facts::expectMember(edit, row);
    EXPECT_EQ(edit->vTableGetter->engineSymbol, "__ZN6engine16native_text_edit30___get_native_text_edit_vTableEv");
    // The text object has no setter: fourteen setters for fifteen fields.
    size_t setters = 0;
    // Adds 1 for each bare name with the setter suffix. Names such as `select_all` and the events
    // add 0, so the sum is the number of assignable fields. A new SetField row in the table above
    // needs this number raised too.
    for (const auto& [name, method] : edit->methodsByName) setters += name.ends_with("___setter") ? 1 : 0;
    EXPECT_EQ(setters, 14u);
    EXPECT_EQ(edit->methodsByName.count("___text_object___setter"), 0u);
}

TEST(NativeTextEdit, HasItsTwoEventsInTheSlotsAfterNativeControls) {
    const object_model::ClassPtr edit = declared("native_text_edit");
    const std::vector<std::pair<const char*, uint64_t>> slots = {{"on_text_changed()", 224}, {"on_enter()", 232}};
    // Ties the fixed 224 to the base's tail. If native_control gains an event, this line fails
    // along with the offsets, which points to the base as the cause.
    EXPECT_EQ(slots.front().second, declared("native_control")->vTableTail);
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = edit->findMethod(signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_TRUE(event->arguments.empty()) << signature;
        EXPECT_EQ(event->documentation, "") << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    // The second event at 232 plus its 8 bytes gives 240, so no slot follows it.
    EXPECT_EQ(edit->vTableTail, 240u);
}

// The position in the list is the expected value: `osk_default` is 0, `osk_number` is 3 and
// `osk_nativeScript`, the eighteenth, is 17. Inserting a name anywhere but at the end renumbers
// those after it.
TEST(NativeTextEdit, NamesItsKeyboardKindsAsUnsignedNumbers) {
    const std::vector<const char*> inValueOrder = {
        "osk_default", "osk_url", "osk_email", "osk_number", "osk_telephone", "osk_search",
        "osk_number_full_width", "osk_alphanumeric", "osk_alphanumeric_full_width", "osk_hiragana",
        "osk_katakana", "osk_katakana_full_width", "osk_hangja", "osk_hangul", "osk_hangul_full_width",
        "osk_chinese", "osk_chinese_full_width", "osk_nativeScript"};
    const object_model::ClassPtr edit = declared("native_text_edit");
    ASSERT_EQ(edit->constants.size(), inValueOrder.size());
    for (size_t value = 0; value < inValueOrder.size(); ++value) {
        // The name is made a std::string so that the comparison with "osk_number" below looks at
        // the characters. Two `const char*` would be compared by address.
        const std::string name = inValueOrder[value];
        const object_model::ConstantPtr constant = edit->constants.at(name);
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->value.toUInt32(), value) << name;
        EXPECT_EQ(constant->documentation, name == "osk_number" ? "Decimal number input." : "") << name;
    }
    // The property and its constants differ in signedness. All the values lie between 0 and 17,
    // which both types can represent.
    EXPECT_EQ(edit->properties.at("osk_type")->getType(), library().findType("int32"));
}

}  // namespace
