// The declared `quad`: nothing of its own but the generated members, so names it lacks (such as
// a box's subdivisions) are found nowhere up its chain, while the inherited size is; and its text.
#include <gtest/gtest.h>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;

TEST(Quad, HasNoPropertyOfItsOwnAndReachesThoseOfItsBases) {
    const object_model::ClassPtr quad = declared("quad");
    EXPECT_TRUE(quad->properties.empty());
    EXPECT_FALSE(quad->findProperty("nx"));
    EXPECT_TRUE(declared("box")->findProperty("nx"));
    EXPECT_EQ(quad->findProperty("size"), declared("visobj")->properties.at("size"));
}

TEST(Quad, DocumentsHowItsSizeIsSet) {
    const object_model::ClassPtr quad = declared("quad");
    EXPECT_EQ(quad->documentation,
              "Creates a quad in a 3d world.  Set the :k:prop:`size <visobj.size>` property to the size you want "
              "along the x y axes.");
    EXPECT_EQ(quad->vTableGetter->engineSymbol, "__ZN6engine4quad18___get_quad_vTableEv");
}

}  // namespace
