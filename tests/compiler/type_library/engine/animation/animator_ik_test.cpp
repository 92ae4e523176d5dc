// The declared `animator_ik`, the base of the inverse-kinematics nodes: its one field, the poll
// order, where animator ends, and no method of its own beside the generated three.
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

TEST(AnimatorIk, PlacesItsPollOrderWhereAnimatorEnds) {
    const object_model::ClassPtr ik = declared("animator_ik");
    class_facts::expectProperty(ik, {"poll_order", "real32", 320, Reach::Field});
    EXPECT_EQ(ik->properties.at("poll_order")->index, declared("animator")->size);
    EXPECT_EQ(ik->properties.at("poll_order")->documentation,
              "A poll ordering weight.  When this gets polled, higher values will poll later.\n"
              "Default is 100, so you can leave twist iks alone, and use whole numbers for ordering.");
    // Every IK node places its own fields from here on.
    EXPECT_EQ(ik->size, 328u);
}

TEST(AnimatorIk, DeclaresNoMethodOfItsOwn) {
    const object_model::ClassPtr ik = declared("animator_ik");
    for (const auto& [name, method] : ik->methodsByName) {
        EXPECT_TRUE(method->has(object_model::MethodAttribute::Generated)) << name;
    }
    EXPECT_EQ(ik->vTableGetter->engineSymbol, "__ZN6engine11animator_ik25___get_animator_ik_vTableEv");
    EXPECT_TRUE(ik->documentation.starts_with("This is the base class for performing Inverse Kinematics."));
}

}  // namespace
