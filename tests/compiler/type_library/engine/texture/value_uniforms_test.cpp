// The declared value uniforms: each holds its value in `data`, of its own type, right after the
// uniform part as the class's alignment places it; the vector uniforms name exactly the components
// their vector has; only the matrix uniform carries a text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/param_name.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::Reach;

struct ValueUniformRow {
    const char* name;
    const char* type;
    uint64_t offset;
    std::set<std::string> components;
};

class ValueUniforms : public testing::TestWithParam<ValueUniformRow> {};

TEST_P(ValueUniforms, HoldTheirValueAndNameItsComponents) {
    const ValueUniformRow& row = GetParam();
    const object_model::ClassPtr uniform = declared(row.name);
    class_facts::expectProperty(uniform, {"data", row.type, row.offset, Reach::Field});
    EXPECT_EQ(uniform->properties.at("data")->documentation, "");
    std::set<std::string> components;
    for (const auto& [alias, target] : uniform->aliases()) {
        EXPECT_EQ(target, (std::pair<std::string, std::string>{"data", alias})) << alias;
        components.insert(alias);
    }
    EXPECT_EQ(components, row.components);
    // Each component is a real32 of data's value.
    for (const std::string& component : row.components) {
        const auto [property, field] = uniform->findPropertyOrAlias(component, false);
        ASSERT_TRUE(field) << component;
        EXPECT_EQ(field->getType(), library().findType("real32")) << component;
        EXPECT_FALSE(field->readOnly) << component;
    }
    const std::string name = row.name;
    EXPECT_EQ(uniform->vTableGetter->engineSymbol, "__ZN6engine" + std::to_string(name.size()) + name +
                                                       std::to_string(name.size() + 14) + "___get_" + name +
                                                       "_vTableEv");
}

const ValueUniformRow kValueUniforms[] = {
    {"uniform_float", "real32", 280, {}},
    {"uniform_float2", "vec2", 280, {"x", "y"}},
    {"uniform_float3", "vec3", 280, {"x", "y", "z"}},
    {"uniform_float4", "vec4", 280, {"x", "y", "z", "w"}},
    // Aligned to 16, as the matrix is.
    {"uniform_matrix", "mat4", 288, {}},
};

INSTANTIATE_TEST_SUITE_P(Library, ValueUniforms, testing::ValuesIn(kValueUniforms),
                         testing_support::NameBy(&ValueUniformRow::name));

TEST(ValueUniformTexts, OnlyTheMatrixUniformHasOne) {
    EXPECT_EQ(declared("uniform_matrix")->documentation,
              "The uniform_matrix object exposes a 4x4 matrix to the shader.  \n"
              "Must be created as a child of the effect the uniform_matrix will be linked to.");
    for (const char* bare : {"uniform_float", "uniform_float2", "uniform_float3", "uniform_float4"}) {
        EXPECT_EQ(declared(bare)->documentation, "") << bare;
    }
}

}  // namespace
