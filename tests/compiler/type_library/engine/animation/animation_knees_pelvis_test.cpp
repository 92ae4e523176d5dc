// The declared `animation_knees_pelvis`: the feet, their bones and the pelvis bone as fields, the
// debugging fields and the ball radius declared first though they lie last, and the class and
// those three fields without text.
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
using class_facts::PropertyRow;
using class_facts::Reach;

// A transform takes 48 bytes and starts on a multiple of 16, a string takes 16. So the left foot
// runs from 336 to 384, its bone to 400, the right foot to 448, its bone to 464, where pelvis_bone
// starts. The rows do not cover every byte: pelvis_bone ends at 480 and the next listed field is
// ball_radius at 512.
TEST(AnimationKneesPelvis, HoldsItsFeetAndPelvisAsPlainFields) {
    const object_model::ClassPtr node = declared("animation_knees_pelvis");
    const PropertyRow rows[] = {
        {"debug", "bool", 528, Reach::Field},
        {"debug_string", "string", 536, Reach::Field},
        {"ball_radius", "real32", 512, Reach::Field},
        {"left_foot_transform", "transform", 336, Reach::Field},
        {"left_foot_bone", "string", 384, Reach::Field},
        {"right_foot_transform", "transform", 400, Reach::Field},
        {"right_foot_bone", "string", 448, Reach::Field},
        {"pelvis_bone", "string", 464, Reach::Field},
        {"calf_length", "real32", 520, Reach::Field},
        {"thigh_length", "real32", 524, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(node, row);
    // Follows from the two transforms, as in animation_attachment.
    EXPECT_EQ(node->alignment, 16u);
}

// Pins down which texts are absent as well as one that is present, so adding a description to the
// declaration means updating this test.
TEST(AnimationKneesPelvis, LeavesItsClassAndThreeFieldsWithoutText) {
    const object_model::ClassPtr node = declared("animation_knees_pelvis");
    EXPECT_EQ(node->documentation, "");
    // Collecting the names first lets a single comparison catch both a missing and an unexpected
    // one, and a failure prints the whole set. The set sorts its names, so the order of the
    // literal below does not matter.
    std::set<std::string> undocumented;
    for (const auto& [name, property] : node->properties) {
        if (property->documentation.empty()) undocumented.insert(name);
    }
    EXPECT_EQ(undocumented, (std::set<std::string>{"debug", "debug_string", "ball_radius"}));
    EXPECT_EQ(node->properties.at("thigh_length")->documentation,
              "Desired length of the thight bone, leave 0 to use model.");
    EXPECT_EQ(node->vTableGetter->engineSymbol,
              "__ZN6engine22animation_knees_pelvis36___get_animation_knees_pelvis_vTableEv");
}

}  // namespace
