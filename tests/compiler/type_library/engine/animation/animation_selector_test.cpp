// The declared `animation_selector`: the index of the selected child, a signed number so that
// any index type-checks (one out of range is the engine's business), where animator ends.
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

TEST(AnimationSelector, SelectsItsChildByASignedIndex) {
    const object_model::ClassPtr selector = declared("animation_selector");
    class_facts::expectProperty(selector, {"selected_child", "int32", 320, Reach::Field});
    EXPECT_EQ(selector->properties.at("selected_child")->documentation,
              "If in range, makes that child have all the weight, but does so with the blend_in time.");
    EXPECT_EQ(selector->vTableGetter->engineSymbol,
              "__ZN6engine18animation_selector32___get_animation_selector_vTableEv");
    // The blend-in time it blends with is animator's.
    EXPECT_EQ(selector->findProperty("blend_in")->getOwner(), declared("animator"));
}

}  // namespace
