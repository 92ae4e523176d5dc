// The declared `animation_timeline`: its current and delta times and its units as fields where
// stobj ends, and the five units, of the type of `units`.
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
using class_facts::PropertyRow;
using class_facts::Reach;

// Compares the declared class with its expected layout, constants and documentation, then follows
// the link from animator back to it. The offsets leave no gap: current takes the eight bytes from
// 272, delta those from 280, and units starts at 288. The type of units found here is also the one
// the constants are held to in the next test, so changing it means changing both.
TEST(AnimationTimeline, HoldsItsTimesAndUnitsAsPlainFields) {
    const object_model::ClassPtr timeline = declared("animation_timeline");
    const PropertyRow rows[] = {
        {"current", "real64", 272, Reach::Field},
        {"delta", "real64", 280, Reach::Field},
        {"units", "uint32", 288, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(timeline, row);
    EXPECT_EQ(timeline->vTableGetter->engineSymbol,
              "__ZN6engine18animation_timeline32___get_animation_timeline_vTableEv");
}

// The constants are collected into a sorted map and compared as a whole, so a missing, extra or
// renumbered unit fails, while the order of declaration does not matter.
TEST(AnimationTimeline, NamesItsFiveUnitsWithoutTexts) {
    const object_model::ClassPtr timeline = declared("animation_timeline");
    std::map<std::string, uint32_t> values;
    for (const auto& [name, constant] : timeline->constants) {
        EXPECT_EQ(constant->getType(), timeline->properties.at("units")->getType()) << name;
        // The declared type and the kind of the stored value are separate facts; both have to be
        // unsigned for the conversion below to give the number as declared.
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        values.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(values, (std::map<std::string, uint32_t>{
                          {"seconds", 0}, {"fractional", 1}, {"seconds_delta", 2}, {"fractional_delta", 3},
                          {"synchronized", 4}}));
}

// The text sends the reader to animator.override_time, so the test also checks that this
// property's type leads back to the same class.
TEST(AnimationTimeline, DocumentsHowToDriveAnAnimatorsTime) {
    EXPECT_EQ(declared("animation_timeline")->documentation,
              "Provides a way to override time on a per :k:class:`animator<animator>` basis.\n"
              "Create one, set the units, set the current and/or delta time,\n"
              "and call :k:prop:`animator.override_time<animator.override_time>` with it to let it drive the time.\n"
              "You must update the current and or delta time each frame before the skeleton is polled.");
    // The animators take it as their override time.
    EXPECT_EQ(declared("animator")->properties.at("override_time")->getType()->getClass(),
              declared("animation_timeline"));
}

}  // namespace
