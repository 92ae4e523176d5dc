// The declared `animation_lookat`: its target, forward and offset, and the per-joint names, up
// vectors and weights as plain lists whose texts say what the engine expects in them.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::PropertyRow;
using class_facts::Reach;

// The fields are packed from 328 on: a vec3 takes 12 bytes and a quat 16, so target_location at
// 344 leads to target_rotation at 356 and rotation_only at 372. Each list takes 16 bytes, which
// gives 400, 416 and 432 for the last three.
TEST(AnimationLookat, HoldsItsTargetAndJointListsAsPlainFields) {
    const object_model::ClassPtr lookat = declared("animation_lookat");
    const PropertyRow rows[] = {
        {"target_bone", "string", 328, Reach::Field}, {"target_location", "vec3", 344, Reach::Field},
        {"target_rotation", "quat", 356, Reach::Field}, {"rotation_only", "bool", 372, Reach::Field},
        {"offset", "vec3", 376, Reach::Field},        {"forward", "vec3", 388, Reach::Field},
        {"joint_names", "list", 400, Reach::Field},   {"ups", "list", 416, Reach::Field},
        {"weights", "list", 432, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(lookat, row);
}

// The declared type of all three properties is a bare list, so the element type appears nowhere
// but in the documentation. That makes these texts part of what a script author relies on.
TEST(AnimationLookat, SaysWhatItsListsHold) {
    const object_model::ClassPtr lookat = declared("animation_lookat");
    EXPECT_EQ(lookat->properties.at("weights")->documentation,
              "List of real32 relative weights, one per joint.\n"
              "These weight how much each joint moves relative to the others.\n"
              "They need not sum to one'");
    // Only the opening words are compared for these two, so the rest of each text can change
    // freely, while the text of weights above must match character for character.
    EXPECT_TRUE(lookat->properties.at("joint_names")->documentation.starts_with("List of string bone names"));
    EXPECT_TRUE(lookat->properties.at("ups")->documentation.starts_with("List of vec3 local up vectors"));
    EXPECT_EQ(lookat->findProperty("poll_order")->getOwner(), declared("animator_ik"));
    EXPECT_EQ(lookat->vTableGetter->engineSymbol, "__ZN6engine16animation_lookat30___get_animation_lookat_vTableEv");
}

}  // namespace
