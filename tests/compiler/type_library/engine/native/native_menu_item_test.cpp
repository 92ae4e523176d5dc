// The declared `native_menu_item`: nine plain fields after stobj's part, each text ending with the
// reminder to set the menu again, the one event in the slot after stobj's (a member, not a global
// event), and the empty class text.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// The four bools fill 272 to 275 one byte each, and `text` starts at the next multiple of 8, 280.
// Each string takes 16 bytes, so `shortcut_key` is at 296 and `shortcut_modifiers` at 312. That
// uint32 ends at 316, and `shortcut_string` is aligned up to 320.
constexpr PropertyRow kProperties[] = {
    {"visible", "bool", 272, Reach::Field},
    {"enabled", "bool", 273, Reach::Field},
    {"checked", "bool", 274, Reach::Field},
    {"checkable", "bool", 275, Reach::Field},
    {"text", "string", 280, Reach::Field},
    {"shortcut_key", "string", 296, Reach::Field},
    {"shortcut_modifiers", "uint32", 312, Reach::Field},
    {"shortcut_string", "string", 320, Reach::Field},
    {"icon_filename", "string", 336, Reach::Field},
};

TEST(NativeMenuItem, HoldsNinePlainFieldsWhoseTextsEndWithTheReminder) {
    const object_model::ClassPtr item = declared("native_menu_item");
    const std::string reminder = "You must call :k:meth:`window.set_menu <window.set_menu>` for change to take effect.";
    for (const PropertyRow& row : kProperties) {
        class_facts::expectProperty(item, row);
        // Only the ending is compared, so the wording before the reminder is free to differ from
        // field to field. `visible` alone is compared as a whole text below.
        EXPECT_TRUE(item->properties.at(row.name)->documentation.ends_with(reminder)) << row.name;
    }
    EXPECT_EQ(item->properties.at("visible")->documentation,
              "Used to show or hide a menu item without having to change the scenetree.\n\n"
              "An invisible menu item cannot be selected.\n\n" + reminder);
    // The modifiers take the modifier class's key constants as they are.
    EXPECT_EQ(item->properties.at("shortcut_modifiers")->getType(),
              declared("modifier")->constants.at("key_meta")->getType());
}

// The expected slot comes from stobj's tail rather than from a number, so it follows changes to
// the base. Adding 8 must give the item's own tail, which leaves room for exactly one event.
TEST(NativeMenuItem, RaisesOnClickInTheSlotAfterStobjsAndNotGlobally) {
    const object_model::ClassPtr item = declared("native_menu_item");
    class_facts::expectMember(item, {"on_click()", "void", Visibility::Public, Attribute::EventDeclaration,
                                     "__ZN6engine16native_menu_item8on_clickEv", ""});
    const object_model::MethodPtr click = item->findMethod("on_click()", object_model::ChainMode::OwnOnly);
    // Stops the test on a failed lookup, since the lines below read through the pointer.
    ASSERT_TRUE(click);
    EXPECT_EQ(click->vTableOffset, declared("stobj")->vTableTail);
    EXPECT_EQ(click->vTableOffset + 8, item->vTableTail);
    EXPECT_NE(click->documentation, "");
    // Compares identity only: a global event with the same signature may exist, as long as it is
    // another method object.
    EXPECT_NE(library().findGlobalEvent("on_click()"), click);
    EXPECT_EQ(item->vTableGetter->engineSymbol, "__ZN6engine16native_menu_item30___get_native_menu_item_vTableEv");
    EXPECT_EQ(item->documentation, "");
}

}  // namespace
