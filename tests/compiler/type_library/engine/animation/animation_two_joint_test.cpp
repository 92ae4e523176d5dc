// The declared `animation_two_joint`: its target and the three bones of the chain as fields, its
// hinge and next-joint axes as vectors, declared out of the order of their offsets.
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

// Checks the layout of the class, one of its texts, and what it inherits from animator_ik. Sorted
// by offset, the rows fit together: target_bone 328, target_location 344, target_rotation 356,
// position_only 372, start_bone 376, mid_bone 392, end_bone 408, mid_axis 424, mid_to_next 436,
// soften 448. A row is matched by name, so its place in the table is free, but a field that
// changes size moves those after it in this sequence.
TEST(AnimationTwoJoint, HoldsItsChainAndTargetAsPlainFields) {
    const object_model::ClassPtr chain = declared("animation_two_joint");
    const PropertyRow rows[] = {
        {"target_bone", "string", 328, Reach::Field}, {"target_location", "vec3", 344, Reach::Field},
        {"target_rotation", "quat", 356, Reach::Field}, {"start_bone", "string", 376, Reach::Field},
        {"mid_bone", "string", 392, Reach::Field},    {"mid_axis", "vec3", 424, Reach::Field},
        {"mid_to_next", "vec3", 436, Reach::Field},   {"end_bone", "string", 408, Reach::Field},
        {"position_only", "bool", 372, Reach::Field}, {"soften", "real32", 448, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(chain, row);
    EXPECT_EQ(chain->properties.at("mid_axis")->documentation,
              "The hinge axis of the mid bone in its local space, usually the X axis for elbows and knees.\n"
              "The sign does not matter.\n"
              "X axis by default.");
}

// The owner is compared, not just the presence of the property, so a poll_order declared again in
// this class would fail.
TEST(AnimationTwoJoint, TakesItsPollOrderFromTheIkBase) {
    const object_model::ClassPtr chain = declared("animation_two_joint");
    EXPECT_EQ(chain->findProperty("poll_order")->getOwner(), declared("animator_ik"));
    EXPECT_EQ(chain->vTableGetter->engineSymbol,
              "__ZN6engine19animation_two_joint33___get_animation_two_joint_vTableEv");
}

}  // namespace
