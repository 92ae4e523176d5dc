// The declared `animation_elbow`: the debugging fields declared first though they lie last, the
// capsule an engine object, and the overstretch the one read-only field.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::PropertyRow;
using class_facts::Reach;

// Sorted by offset, the fields run from target_bone at 328 to debug_string at 456, so the row
// order says nothing about memory. Alignment leaves gaps: target_rotation ends at 372 but
// hand_bone, a string, starts at 376, and the bool at 408 is followed by soften at 412.
TEST(AnimationElbow, HoldsItsArmAsFieldsAndItsOverstretchReadOnly) {
    const object_model::ClassPtr elbow = declared("animation_elbow");
    const PropertyRow rows[] = {
        {"debug", "bool", 448, Reach::Field},
        {"debug_string", "string", 456, Reach::Field},
        {"target_bone", "string", 328, Reach::Field},
        {"target_location", "vec3", 344, Reach::Field},
        {"target_rotation", "quat", 356, Reach::Field},
        {"hand_bone", "string", 376, Reach::Field},
        {"spine03_bone", "string", 392, Reach::Field},
        {"upper_arm_length", "real32", 440, Reach::Field},
        {"lower_arm_length", "real32", 444, Reach::Field},
        {"soften", "real32", 412, Reach::Field},
        {"right_hand", "bool", 408, Reach::Field},
        {"capsule", "capsule", 416, Reach::Field},
        {"over_stretch", "vec3", 424, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(elbow, row);
    // A capsule is held as an object and not inline, which fits the 8 bytes between its offset 416
    // and over_stretch at 424.
    EXPECT_EQ(library().findType("capsule")->kind, object_model::TypeKind::Object);
}

// Inherited properties are not in this map, so poll_order is looked up separately below.
TEST(AnimationElbow, LeavesOnlyItsDebugSwitchWithoutText) {
    const object_model::ClassPtr elbow = declared("animation_elbow");
    for (const auto& [name, property] : elbow->properties) {
        // Fails both when debug gains a text and when any other field loses its own. debug_string
        // must be documented here, unlike the field of that name in animation_knees_pelvis.
        EXPECT_EQ(property->documentation.empty(), name == "debug") << name;
    }
    EXPECT_EQ(elbow->properties.at("over_stretch")->documentation,
              "If the hand reached too far (suspiciously), this is the delta it was pulled back.");
    EXPECT_EQ(elbow->findProperty("poll_order")->getOwner(), declared("animator_ik"));
    EXPECT_EQ(elbow->vTableGetter->engineSymbol, "__ZN6engine15animation_elbow29___get_animation_elbow_vTableEv");
}

}  // namespace
