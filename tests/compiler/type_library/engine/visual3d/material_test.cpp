// The declared `material`: the diffuse colour where the stobj part ends, the four texture slots
// without a field and reached only through private accessors, each slot also known by the two
// names of its role as the very same record, the rendering settings of earlier versions as
// removed properties (not further names), and the primitive-type constants without a 2.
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
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

// Shorthand for the lookup by name, used afresh in each test instead of a fixture with shared
// state.
object_model::ClassPtr material() { return declared("material"); }

// The zero offset of the texture rows is not a position in the object: these properties have no
// field, and their values pass through the accessors. Only diffuse_color has a real offset, 272.
constexpr PropertyRow kProperties[] = {
    {"diffuse_color", "color", 272, Reach::Field},
    {"texture0", "texture_buffer", 0, Reach::Accessors},
    {"texture1", "texture_buffer", 0, Reach::Accessors},
    {"texture2", "texture_buffer", 0, Reach::Accessors},
    {"texture3", "texture_buffer", 0, Reach::Accessors},
};

// The size of stobj is checked beside the rows because diffuse_color is the first field after it;
// if the base grows, 272 is wrong in both places.
TEST(Material, HoldsTheDiffuseColourAfterTheStobjPartAndTheTexturesInTheEngine) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(material(), row);
    EXPECT_EQ(declared("stobj")->size, 272u);
}

// The first and last slots stand for the four. A getter's symbol ends in `Ev`, no arguments, and
// says nothing of the result, so the return type column is the place where `texture_buffer` is
// checked. The setter takes the buffer by pointer, `P14texture_buffer`, and only the getter is
// constant, `__ZNK`.
const MemberRow kMembers[] = {
    {"___texture0___getter()", "texture_buffer", Visibility::Private, 0, "__ZNK6engine8material8texture0Ev", ""},
    {"___texture0___setter(texture_buffer)", "void", Visibility::Private, 0,
     "__ZN6engine8material8texture0EP14texture_buffer", ""},
    {"___texture3___getter()", "texture_buffer", Visibility::Private, 0, "__ZNK6engine8material8texture3Ev", ""},
    {"___texture3___setter(texture_buffer)", "void", Visibility::Private, 0,
     "__ZN6engine8material8texture3EP14texture_buffer", ""},
};

// Beyond the sample rows, all four slots are followed from property to method: each stored
// signature has to lead to a private method of the class itself. That makes eight lookups, and a
// slot whose signature and method drift apart in spelling fails here.
TEST(Material, ReachesEachTextureSlotThroughAPrivateGetterAndSetter) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(material(), row);
    // The record's accessor texts are the signatures under which the class files the accessors.
    for (const char* slot : {"texture0", "texture1", "texture2", "texture3"}) {
        const object_model::PropertyPtr property = material()->properties.at(slot);
        for (const std::string& signature : {property->getterSignature, property->setterSignature}) {
            // The search is limited to the class itself, so an accessor inherited from a base
            // would not satisfy the check.
            const object_model::MethodPtr accessor =
                material()->findMethod(signature, object_model::ChainMode::OwnOnly);
            ASSERT_TRUE(accessor) << signature;
            EXPECT_EQ(accessor->visibility, Visibility::Private) << signature;
        }
    }
    EXPECT_EQ(material()->methodsByName.count("___get_material_vTable"), 0u);
    EXPECT_EQ(material()->vTableGetter->engineSymbol, "__ZN6engine8material22___get_material_vTableEv");
}

// Nine further names lead to five records: one for the colour and two for each of the four
// textures. With equal sizes and each name found, no unexpected alias can remain.
TEST(Material, KnowsEachSlotByTheNamesOfItsRoleAsTheSameRecord) {
    const std::map<std::string, std::string> roles = {
        {"diffuse_colour", "diffuse_color"}, {"diffuse_map", "texture0"},      {"diffuse_texture", "texture0"},
        {"ambient_map", "texture1"},         {"ambient_texture", "texture1"},  {"normal_map", "texture2"},
        {"normal_texture", "texture2"},      {"specular_map", "texture3"},     {"specular_texture", "texture3"},
    };
    ASSERT_EQ(material()->propertyAliases().size(), roles.size());
    for (const auto& [alias, name] : roles) {
        EXPECT_EQ(material()->propertyAliases().at(alias), material()->properties.at(name)) << alias;
        EXPECT_EQ(material()->findProperty(alias), material()->properties.at(name)) << alias;
        // A further name must not be a key of `properties`, or code that walks that map would
        // handle the same slot more than once.
        EXPECT_EQ(material()->properties.count(alias), 0u) << alias;
    }
    // One record under two names: the map's getter and setter are the slot's own.
    const object_model::PropertyPtr map = material()->findProperty("diffuse_map");
    // Looking up by a further name returns the record under its main name, so a caller sees
    // `texture0` and not the name it asked for.
    EXPECT_EQ(map->name, "texture0");
    EXPECT_EQ(map->getterSignature, "___texture0___getter()");
    EXPECT_EQ(map->setterSignature, "___texture0___setter(texture_buffer)");
    EXPECT_EQ(material()->findProperty("diffuse_texture"), map);
}

// The names stay known so that a use of one can be answered with its note, which holds the version
// and sometimes the replacement. Each must be a full entry in `properties`, unlike the further
// names of the texture slots, which live in the alias map.
TEST(Material, KeepsItsFormerRenderingSettingsAsRemovedProperties) {
    const std::map<std::string, std::string> removed = class_facts::plain(std::map<std::string, std::string>{
        {"primitive_type", "in 6.2, write a shader instead."},
        {"render_mode", "in 3.3"},
        {"normalize_normals", "in 3.3"},
        {"backface_culling", "in 3.3"},
        {"lighting", "in 3.3"},
        {"ambient_color", "in 3.3"},
        {"ambient_colour", "in 3.3"},
        {"effect", "in 4.4"},
        {"smoothing_group", "in 5.19"},
        {"depth_testing", "in 6.0, use :k:prop:`visobj.depth_testing<visobj.depth_testing>` instead."},
        {"depth_writing", "in 6.0, use :k:prop:`visobj.depth_writing<visobj.depth_writing>` instead."},
    });
    for (const auto& [name, text] : removed) {
        const object_model::PropertyPtr property = material()->findProperty(name);
        ASSERT_TRUE(property) << name;
        // The lookup by name also follows aliases, so the same pointer has to be found in
        // `properties` itself to prove that the record is an entry of its own.
        EXPECT_EQ(property, material()->properties.at(name)) << name;
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_EQ(property->removalText, text) << name;
        // An index of zero alone could mean a field at the very start of the object. Together with
        // the accessor-only mark it means there is no storage, and the empty setter signature
        // means there is nothing to assign through.
        EXPECT_TRUE(property->accessorOnly) << name;
        EXPECT_EQ(property->index, 0u) << name;
        EXPECT_EQ(property->setterSignature, "") << name;
    }
    // The British ambient colour is a removed property of its own, not a further name.
    EXPECT_EQ(material()->propertyAliases().count("ambient_colour"), 0u);
    // The counterpart: a property still in use has an empty removal text, which is what separates
    // it from the removed ones.
    EXPECT_EQ(material()->properties.at("diffuse_color")->removalText, "");
}

// The gap matters: triangle is 3, so the values cannot be produced by numbering the names in
// order. They are signed, in contrast to the unsigned constants of camera.
TEST(Material, NumbersThePrimitiveTypesWithoutATwo) {
    const std::map<std::string, int32_t> expected = {{"point", 0}, {"line", 1}, {"triangle", 3}};
    ASSERT_EQ(material()->constants.size(), expected.size());
    for (const auto& [name, value] : expected) {
        const object_model::ConstantPtr constant = material()->constants.at(name);
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->value.toInt32(), value) << name;
    }
}

// The walk over `properties` includes the removed settings. Their notes are kept in `removalText`,
// so their documentation is empty as well.
TEST(Material, CarriesNoText) {
    EXPECT_EQ(material()->documentation, "");
    for (const auto& [name, property] : material()->properties) EXPECT_EQ(property->documentation, "") << name;
    for (const auto& [name, constant] : material()->constants) EXPECT_EQ(constant->documentation, "") << name;
    for (const auto& [name, method] : material()->methodsByName) EXPECT_EQ(method->documentation, "") << name;
}

}  // namespace
