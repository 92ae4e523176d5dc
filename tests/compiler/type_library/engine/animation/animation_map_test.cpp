// The declared `animation_map`: its resource file read and replaced through the engine's private
// accessors, the map's methods with their symbols, the static maker of a new animation resource,
// and the texts of the two methods whose arguments carry them.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// The attribute column is not simply read off the symbol. The filename getter has a const symbol,
// marked by ZNK, yet its row expects no attribute, and a static member's symbol looks like that of
// an ordinary one, so Static shows up only in the row. Both accessors bind to an engine function
// called filename, told apart by the parameter and the const mark.
const MemberRow kMapMembers[] = {
    {"save_as(string)", "bool", Visibility::Public, 0, "__ZN6engine13animation_map7save_asERK6string", ""},
    {"enum_animation_keys()", "list", Visibility::Public, Attribute::Constant,
     "__ZNK6engine13animation_map19enum_animation_keysEv", ""},
    {"add_animation(string, string)", "void", Visibility::Public, 0,
     "__ZN6engine13animation_map13add_animationERK6stringRK6string", ""},
    {"create_and_save_animation(string, string, string, string)", "void", Visibility::Public, Attribute::Static,
     "__ZN6engine13animation_map25create_and_save_animationERK6stringRK6stringRK6stringRK6string", ""},
    // The setter takes the name by value.
    {"___filename___getter()", "string", Visibility::Private, 0, "__ZNK6engine13animation_map8filenameEv", ""},
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine13animation_map8filenameE6string",
     ""},
};

// Private accessors are checked in the same pass as the public methods, because the filename
// property depends on them being declared with these exact symbols.
TEST(AnimationMap, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr map = declared("animation_map");
    for (const MemberRow& row : kMapMembers) class_facts::expectMember(map, row);
    EXPECT_EQ(map->vTableGetter->engineSymbol, "__ZN6engine13animation_map27___get_animation_map_vTableEv");
    EXPECT_TRUE(map->constants.empty());
}

TEST(AnimationMap, ReadsAndReplacesItsResourceThroughTheEngine) {
    const object_model::ClassPtr map = declared("animation_map");
    // The property is reached by calling the getter and setter listed above, not by reading
    // memory, so the row carries 0 where a field would have its offset.
    class_facts::expectProperty(map, {"filename", "string", 0, Reach::Accessors});
    EXPECT_EQ(map->properties.at("filename")->documentation,
              "The filename of the animation_map resource.  Set at runtime to load a different one.");
}

// Documentation is kept per argument, so it is read from the arguments of each method and not from
// the method itself.
TEST(AnimationMap, DocumentsTheArgumentsOfItsAddingAndMakingMethods) {
    const object_model::ClassPtr map = declared("animation_map");
    const object_model::MethodPtr add =
        map->findMethod("add_animation(string, string)", object_model::ChainMode::OwnOnly);
    // Stops the test here if the signature is not found, before the pointer is used. OwnOnly means
    // a method inherited from a base would not count.
    ASSERT_TRUE(add);
    EXPECT_EQ(add->arguments.at(0).documentation,
              "The key to associate the animation with; there can be more than one animation per key.");
    const object_model::MethodPtr make =
        map->findMethod("create_and_save_animation(string, string, string, string)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(make);
    // Index 3 is the last of four string arguments. As all four share one type, the signature
    // would not reveal a changed order, but the name does.
    EXPECT_EQ(make->arguments.at(3).name, "format_filename");
    EXPECT_EQ(make->arguments.at(3).documentation, "Optional Skeleton Format filename, can be empty");
    // The counterpart to the checks above: the argument of save_as is expected to have no text.
    EXPECT_EQ(map->findMethod("save_as(string)", object_model::ChainMode::OwnOnly)->arguments.at(0).documentation, "");
}

}  // namespace
