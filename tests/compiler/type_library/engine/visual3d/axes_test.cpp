// The declared `axes`: no property of its own, so its lengths are the inherited size of visobj;
// and its text, with the two blanks after its first sentence and its two line breaks.
#include <gtest/gtest.h>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;

TEST(Axes, TakesItsLengthsFromTheInheritedSize) {
    const object_model::ClassPtr axes = declared("axes");
    EXPECT_TRUE(axes->properties.empty());
    EXPECT_EQ(axes->findProperty("size"), declared("visobj")->properties.at("size"));
    EXPECT_EQ(axes->vTableGetter->engineSymbol, "__ZN6engine4axes18___get_axes_vTableEv");
}

TEST(Axes, DocumentsItsColoursAndLengths) {
    EXPECT_EQ(declared("axes")->documentation,
              "Creates an axis display in a 3d world.  The axes appear colored by axis: RGB corresponds to XYZ.\n"
              "Set the :k:prop:`size<visobj.size>` property to set the axes lengths.\n"
              "You may set any :k:prop:`size<visobj.size>` element zero or even negative to point the axis in the "
              "other direction.");
}

}  // namespace
