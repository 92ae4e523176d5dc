// The declared `animation_group` and `animation_selector` share one layout: one field each where
// animator ends, the group's switch a bool and the selector's index a signed number.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::Reach;

// The class adds the switch but not the weights it acts on: weight is found through the base and
// belongs to animator.
TEST(AnimationGroup, NormalizesItsWeightsByOneSwitch) {
    const object_model::ClassPtr group = declared("animation_group");
    class_facts::expectProperty(group, {"normalize_weights", "bool", 320, Reach::Field});
    EXPECT_EQ(group->properties.at("normalize_weights")->documentation,
              "If true, normalize all the weights before applying.");
    EXPECT_EQ(group->vTableGetter->engineSymbol, "__ZN6engine15animation_group29___get_animation_group_vTableEv");
    EXPECT_EQ(group->findProperty("weight")->getOwner(), declared("animator"));
}

// Compares the two classes with each other instead of with literals, so a change to animator that
// moves both alike still passes. The switch and the index must start at the same offset, and size
// and alignment must agree although the fields differ in type.
TEST(AnimationGroup, SharesItsLayoutWithTheSelector) {
    const object_model::ClassPtr group = declared("animation_group");
    const object_model::ClassPtr selector = declared("animation_selector");
    EXPECT_EQ(group->size, selector->size);
    EXPECT_EQ(group->alignment, selector->alignment);
    EXPECT_EQ(group->properties.at("normalize_weights")->index, selector->properties.at("selected_child")->index);
    // The shared layout must not extend to the text: each class needs a description of its own.
    EXPECT_NE(group->documentation, selector->documentation);
}

}  // namespace
