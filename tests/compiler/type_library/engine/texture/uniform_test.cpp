// The declared `uniform`, the sealed base of the shader uniforms: no value, no method of its own
// (not even the generated ones: the engine makes its objects), and the two removed register
// properties.
#include <gtest/gtest.h>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;

TEST(Uniform, KeepsOnlyItsRemovedRegisters) {
    const object_model::ClassPtr uniform = declared("uniform");
    ASSERT_EQ(uniform->properties.size(), 2u);
    for (const char* removed : {"reg", "reg_count"}) {
        const object_model::PropertyPtr property = uniform->properties.at(removed);
        EXPECT_EQ(property->removalText, "in 3.3") << removed;
        EXPECT_EQ(property->getType(), library().findType("void")) << removed;
        EXPECT_FALSE(property->readOnly) << removed;
        EXPECT_EQ(property->documentation, "") << removed;
    }
    EXPECT_TRUE(uniform->methodsByName.empty());
    EXPECT_TRUE(uniform->methodsBySignature.empty());
    EXPECT_EQ(uniform->vTableGetter->engineSymbol, "__ZN6engine7uniform21___get_uniform_vTableEv");
    EXPECT_EQ(uniform->documentation, "");
}

TEST(Uniform, ItsRemovedRegistersReachTheDerivedUniforms) {
    for (const char* derived : {"uniform_float", "uniform_matrix", "uniform_texture"}) {
        EXPECT_EQ(declared(derived)->findProperty("reg"), declared("uniform")->properties.at("reg")) << derived;
    }
}

}  // namespace
