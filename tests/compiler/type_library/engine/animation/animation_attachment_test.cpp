// The declared `animation_attachment`: the object or bone it poses and the bone it follows, the
// two weights and the offset, all plain fields from where animator_ik ends.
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

// Each row gives a field's name, its type, its byte offset in the engine object and how script
// reaches it. The offsets follow from the sizes: a string takes 16 bytes, so target_bone at 336
// puts source_bone at 352 and the first weight at 368.
TEST(AnimationAttachment, HoldsItsTargetsWeightsAndOffsetAsPlainFields) {
    const object_model::ClassPtr attachment = declared("animation_attachment");
    const PropertyRow rows[] = {
        {"target", "visobj", 328, Reach::Field},          {"target_bone", "string", 336, Reach::Field},
        {"source_bone", "string", 352, Reach::Field},     {"translation_weight", "real32", 368, Reach::Field},
        {"rotation_weight", "real32", 372, Reach::Field}, {"offset", "transform", 384, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(attachment, row);
    EXPECT_EQ(attachment->properties.at("translation_weight")->documentation,
              "Weight you can use to just affect the position.  So set to 0 if you don't want to animate the "
              "position.  Defaults to 1.");
    // The transform sets this. The weights end at 376, which is not a multiple of 16, so offset
    // moves up to 384.
    EXPECT_EQ(attachment->alignment, 16u);
}

// The properties map holds only what the class declares itself, while findProperty also climbs to
// the bases. A count of zero together with an owner of animator_ik therefore proves that
// poll_order is inherited and not redeclared.
TEST(AnimationAttachment, TakesItsPollOrderFromTheIkBase) {
    const object_model::ClassPtr attachment = declared("animation_attachment");
    EXPECT_EQ(attachment->properties.count("poll_order"), 0u);
    EXPECT_EQ(attachment->findProperty("poll_order")->getOwner(), declared("animator_ik"));
    EXPECT_EQ(attachment->vTableGetter->engineSymbol,
              "__ZN6engine20animation_attachment34___get_animation_attachment_vTableEv");
}

}  // namespace
