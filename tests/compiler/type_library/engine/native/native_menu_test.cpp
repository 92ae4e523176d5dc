// The declared `native_menu`: stobj's layout and no member beyond the generated ones, so that a
// name stobj does not declare finds nothing on it, and its long class text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;

TEST(NativeMenu, HasStobjsLayoutAndOnlyTheGeneratedMembers) {
    const object_model::ClassPtr menu = declared("native_menu");
    const object_model::ClassPtr stobj = declared("stobj");
    EXPECT_EQ(menu->getSuperclass(), stobj);
    EXPECT_EQ(menu->size, stobj->size);
    EXPECT_EQ(menu->vTableTail, stobj->vTableTail);
    EXPECT_TRUE(menu->properties.empty());
    std::set<std::string> names;
    for (const auto& [name, method] : menu->methodsByName) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"___aconstructor", "___bconstructor", "___destructor"}));
    // Nothing of a menu item's reaches the menu.
    EXPECT_FALSE(menu->findProperty("text"));
    EXPECT_FALSE(menu->findMethod("on_click()", object_model::ChainMode::DerivedFirst));
    EXPECT_EQ(menu->vTableGetter->engineSymbol, "__ZN6engine11native_menu25___get_native_menu_vTableEv");
}

TEST(NativeMenu, TellsHowMenusAreBuiltAndShown) {
    const std::string& text = declared("native_menu")->documentation;
    EXPECT_TRUE(text.starts_with("The native_menu is used to show a system level menu in your Kestro application."));
    EXPECT_TRUE(text.ends_with(".. attention:: Implemented for OSX, Win32, and Linux only."));
    EXPECT_NE(text.find("window.set_menu(main_menu)"), std::string::npos);
    EXPECT_NE(text.find("window.show_menu(null)"), std::string::npos);
}

}  // namespace
