// The declared `primitive`: the sealed base of the shapes, with no constructors and no method of
// its own, its one property a removed one, and its vTable getter reached only as such; the
// classes below it are not sealed.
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

TEST(Primitive, KeepsItsFormerUvScaleAsARemovedProperty) {
    const object_model::PropertyPtr removed = declared("primitive")->properties.at("uv_scale");
    EXPECT_EQ(removed->getType(), library().findType("void"));
    EXPECT_EQ(removed->removalText, class_facts::plain("in 6.9, unused."));
    EXPECT_EQ(removed->removalText, "in 6.9, unused");
    EXPECT_TRUE(removed->accessorOnly);
    EXPECT_FALSE(removed->readOnly);
    EXPECT_EQ(removed->index, 0u);
    EXPECT_EQ(removed->setterSignature, "");
    EXPECT_EQ(removed->getterSignature, "");
    EXPECT_EQ(removed->documentation, "");
    EXPECT_EQ(removed->getOwner(), declared("primitive"));
    // The shapes reach the same record through their base.
    EXPECT_EQ(declared("box")->findProperty("uv_scale"), removed);
}

TEST(Primitive, HasNoConstructorsAndOnlyItsHiddenVTableGetter) {
    const object_model::ClassPtr primitive = declared("primitive");
    EXPECT_TRUE(primitive->methodsByName.empty());
    EXPECT_TRUE(primitive->methodsBySignature.empty());
    ASSERT_TRUE(primitive->vTableGetter);
    EXPECT_EQ(primitive->vTableGetter->engineSymbol, "__ZN6engine9primitive23___get_primitive_vTableEv");
    EXPECT_FALSE(primitive->findMethod("___get_primitive_vTable()", object_model::ChainMode::OwnOnly));
    EXPECT_EQ(primitive->documentation, "");
}

TEST(Primitive, IsSealedWhileTheClassesBelowItAreNot) {
    EXPECT_TRUE(declared("primitive")->sealed);
    for (const char* name : {"line", "quad", "box", "sphere", "capsule", "plane", "axes"}) {
        const object_model::ClassPtr shape = declared(name);
        EXPECT_EQ(shape->getSuperclass(), declared("primitive")) << name;
        EXPECT_FALSE(shape->sealed) << name;
    }
}

}  // namespace
