// The declared `light`: seven plain fields from the end of the visobj part, every one assigned in
// place, the colour a vector (in lux) also known by its British name, no member of its own but the
// generated ones, and the class text with its table of attenuation values.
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
using class_facts::PropertyRow;
using class_facts::Reach;

object_model::ClassPtr light() { return declared("light"); }

constexpr PropertyRow kProperties[] = {
    {"diffuse_color", "vec3", 736, Reach::Field},
    {"direction", "vec3", 748, Reach::Field},
    {"constant_attenuation", "real32", 760, Reach::Field},
    {"quadratic_attenuation", "real32", 768, Reach::Field},
    {"falloff_exponent", "real32", 776, Reach::Field},
};

TEST(Light, HoldsPlainFieldsAfterTheVisobjPart) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(light(), row);
    // Every property is assigned in place: no accessor at all.
    for (const auto& [name, method] : light()->methodsByName) {
        EXPECT_FALSE(name.ends_with("___setter") || name.ends_with("___getter")) << name;
    }
    for (const auto& [name, property] : light()->properties) EXPECT_FALSE(property->readOnly) << name;
}

TEST(Light, KnowsTheDiffuseColourByItsBritishNameAsTheSameVector) {
    const object_model::PropertyPtr color = light()->properties.at("diffuse_color");
    EXPECT_EQ(light()->propertyAliases().at("diffuse_colour"), color);
    EXPECT_EQ(light()->findProperty("diffuse_colour"), color);
    EXPECT_EQ(light()->findProperty("diffuse_colour")->getType(), library().findType("vec3"));
    EXPECT_EQ(light()->properties.count("diffuse_colour"), 0u);
    EXPECT_TRUE(color->documentation.ends_with("Default: 100,100,100")) << color->documentation;
    EXPECT_EQ(light()->properties.at("falloff_angle")->documentation, "");
}

TEST(Light, HasOnlyTheGeneratedMembers) {
    EXPECT_EQ(light()->methodsByName.count("___get_light_vTable"), 0u);
    EXPECT_EQ(light()->vTableGetter->engineSymbol, "__ZN6engine5light19___get_light_vTableEv");
    EXPECT_EQ(light()->vTableGetter->visibility, object_model::Visibility::Hidden);
    EXPECT_TRUE(light()->constants.empty());
}

TEST(Light, DocumentsTheClassWithTheAttenuationTable) {
    const std::string& text = light()->documentation;
    for (const char* part : {"Only the first 3 lights are passed to shaders.",
                             "NOTE: the LightPosition values are set from the .x/y/z properties of the light.",
                             ":k:class:`camera<camera>`", ":k:class:`effect<effect>`",
                             "Light Attenuation\n#################\n",
                             "Distance  Constant  Linear  Quadratic", "20        1.0       0.22    0.20\n",
                             "3250      1.0       0.0014  0.000007\n"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

}  // namespace
