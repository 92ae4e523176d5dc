// The declared `animation_blendspace`: its anchor value, untyped list of anchors and velocity
// limit where animator ends, and no method of its own beside the generated three.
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

TEST(AnimationBlendspace, HoldsItsAnchorsAsPlainFields) {
    const object_model::ClassPtr blendspace = declared("animation_blendspace");
    const PropertyRow rows[] = {
        {"anchor_value", "vec3", 320, Reach::Field},
        {"anchors", "list", 336, Reach::Field},
        {"max_anchor_velocity", "vec3", 352, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(blendspace, row);
    EXPECT_EQ(blendspace->properties.at("anchors")->documentation,
              "A list with one entry per animator child.  Each is where that child is anchored in the space.");
}

TEST(AnimationBlendspace, DeclaresNoMethodOfItsOwn) {
    const object_model::ClassPtr blendspace = declared("animation_blendspace");
    for (const auto& [name, method] : blendspace->methodsByName) {
        EXPECT_TRUE(method->has(object_model::MethodAttribute::Generated)) << name;
    }
    EXPECT_EQ(blendspace->vTableGetter->engineSymbol,
              "__ZN6engine20animation_blendspace34___get_animation_blendspace_vTableEv");
    // The synchronisation it relies on is animator's.
    EXPECT_EQ(blendspace->findProperty("synchronize")->getOwner(), declared("animator"));
}

}  // namespace
