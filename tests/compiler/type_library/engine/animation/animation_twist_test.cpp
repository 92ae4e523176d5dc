// The declared `animation_twist`: its bones, axes and interpolation as fields, the axes plain
// unsigned numbers for the global axis indices, and its two twist types, the only constants of
// the IK nodes and their bases.
#include <gtest/gtest.h>

#include <map>
#include <string>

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
using class_facts::PropertyRow;
using class_facts::Reach;

// Checks the layout of the class first, then its constants and the texts that refer to them. The
// two tests meet in twist_type: the first places it as a uint32 field, the second requires its
// type to be that of the constants and its documentation to end with links to them. A new twist
// type therefore needs a change both in the map of values and in that listing.
TEST(AnimationTwist, HoldsItsBonesAxesAndInterpolationAsPlainFields) {
    const object_model::ClassPtr twist = declared("animation_twist");
    // The gaps come from alignment: twist_type ends at 332 but the string after it starts at 336,
    // strings take 16 bytes each (336, 352, 368), and negate_axis at 380 is followed by a real32
    // at 384.
    const PropertyRow rows[] = {
        {"twist_type", "uint32", 328, Reach::Field},         {"twist_bone", "string", 336, Reach::Field},
        {"source_bone", "string", 352, Reach::Field},        {"from_source_bone_axis", "uint32", 368, Reach::Field},
        {"to_twist_bone_axis", "uint32", 372, Reach::Field}, {"reference_axis", "uint32", 376, Reach::Field},
        {"negate_axis", "bool", 380, Reach::Field},          {"lerp_fraction", "real32", 384, Reach::Field},
        {"lerp_translation", "bool", 388, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(twist, row);
    EXPECT_EQ(twist->properties.at("from_source_bone_axis")->documentation,
              "The axis (use :k:const:`axis_x|y|z constants <globals::axis_x>`) to grab from the source bone.\n"
              "This should be the axis along which the lower joint hinges, usually the X axis.\n"
              "Defaults to the X axis.");
}

TEST(AnimationTwist, NamesItsTwoTwistTypes) {
    const object_model::ClassPtr twist = declared("animation_twist");
    std::map<std::string, uint32_t> values;
    for (const auto& [name, constant] : twist->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        // Unlike the units of animation_timeline, these constants have to carry a text.
        EXPECT_NE(constant->documentation, "") << name;
        values.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(values, (std::map<std::string, uint32_t>{{"default", 0}, {"lower_arm", 1}}));
    // The type the twist type is assigned from.
    EXPECT_EQ(twist->properties.at("twist_type")->getType(), twist->constants.at("lower_arm")->getType());
    // Just the end of the text is compared, so the description before the blank line can be
    // reworded freely, but the links must stay last, default before lower_arm.
    const std::string& listing = twist->properties.at("twist_type")->documentation;
    EXPECT_TRUE(listing.ends_with("\n\n* :k:const:`default<animation_twist::default>`\n"
                                  "* :k:const:`lower_arm<animation_twist::lower_arm>`"))
        << listing;
    // Covers a sibling node and the two bases, so moving the twist types up into a shared base
    // would fail here.
    for (const char* other : {"animation_two_joint", "animator_ik", "animator"}) {
        EXPECT_TRUE(declared(other)->constants.empty()) << other;
    }
    EXPECT_EQ(twist->vTableGetter->engineSymbol, "__ZN6engine15animation_twist29___get_animation_twist_vTableEv");
}

}  // namespace
