// The declared `capsule`: its segment counts, radius and length as fields that fill the object
// after the primitive part, assigned through setters; the constant collision query without a
// result, the static fitting to a bone whose centre comes back through a pointer; and its text.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Four fields of four bytes follow one another without a gap: 752, 756, 760 and 764. A field
// inserted among them moves the later rows.
constexpr PropertyRow kProperties[] = {
    {"num_lats", "int32", 752, Reach::SetField},
    {"num_longs", "int32", 756, Reach::SetField},
    {"radius", "real32", 760, Reach::SetField},
    {"capsule_length", "real32", 764, Reach::SetField},
};

// The last field starts at 764 and takes 4 bytes, so the object must be 768 bytes long. This fails
// if a field or tail padding is added after capsule_length, even when all four rows still match.
TEST(Capsule, HoldsItsFieldsUpToTheEndOfTheObject) {
    const object_model::ClassPtr capsule = declared("capsule");
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(capsule, row);
    EXPECT_EQ(kProperties[3].offset + 4, capsule->size);
    EXPECT_NE(capsule->properties.at("num_lats")->documentation.find("The default is 8."), std::string::npos);
    EXPECT_NE(capsule->properties.at("num_longs")->documentation.find("The default is 16."), std::string::npos);
}

// Both methods show a plain `vec3` in their signatures, and the symbols tell them apart: `RK4vec3`
// is a constant reference that is read, `P4vec3` a pointer that can be written through. The K in
// `__ZNK` marks a constant method. A static method has no such mark in its symbol, so for
// fit_to_bone the attribute column is what records it. Its `jfff` stands for the unsigned index
// and the three floats.
const MemberRow kMembers[] = {
    {"get_collision_distance(vec3)", "void", Visibility::Public, Attribute::Constant,
     "__ZNK6engine7capsule22get_collision_distanceERK4vec3", ""},
    {"fit_to_bone(skeleton, uint32, real32, real32, real32, vec3)", "real32", Visibility::Public, Attribute::Static,
     "__ZN6engine7capsule11fit_to_boneEP8skeletonjfffP4vec3", ""},
    {"___num_lats___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine7capsule8num_latsEi", ""},
    {"___num_longs___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine7capsule9num_longsEi", ""},
    {"___radius___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine7capsule6radiusEf", ""},
    {"___capsule_length___setter(real32)", "void", Visibility::Private, 0,
     "__ZN6engine7capsule14capsule_lengthEf", ""},
};

// After the rows are checked, the two public methods are looked up again for what the rows do not
// hold: their texts and argument names.
TEST(Capsule, DeclaresItsQueryItsFittingAndItsSetters) {
    const object_model::ClassPtr capsule = declared("capsule");
    for (const MemberRow& row : kMembers) class_facts::expectMember(capsule, row);
    EXPECT_EQ(capsule->vTableGetter->engineSymbol, "__ZN6engine7capsule21___get_capsule_vTableEv");
    const object_model::MethodPtr query =
        capsule->findMethod("get_collision_distance(vec3)", object_model::ChainMode::OwnOnly);
    // A missing method has to end the test here, because the next lines read through the pointer.
    ASSERT_TRUE(query);
    EXPECT_NE(query->documentation, "");
    EXPECT_NE(query->arguments.at(0).documentation, "");
    const object_model::MethodPtr fit =
        capsule->findMethod("fit_to_bone(skeleton, uint32, real32, real32, real32, vec3)",
                            object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(fit);
    EXPECT_NE(fit->documentation, "");
    // The method has a text but its arguments have none; the argument name is printed so that a
    // failure tells which of the six gained one.
    for (const object_model::Argument& argument : fit->arguments) {
        EXPECT_EQ(argument.documentation, "") << argument.name;
    }
    EXPECT_EQ(fit->arguments.at(1).name, "bone_index");
}

// The whole text is compared, so line breaks count: the adjacent literals join into one string,
// and a new line starts only where `\n` is written. The last two literals therefore form a single
// line.
TEST(Capsule, DocumentsThatItsPropertiesTakeThePlaceOfItsSize) {
    EXPECT_EQ(declared("capsule")->documentation,
              "A capsule, which is a cylinder along Y capped by two hemispheres of differing radii.\n"
              "It is centered at the middle of the cylinder part.\n"
              "When constructing, will ignore :k:prop:`size<visobj.size>` in favor of its own properties.\n"
              "Both :k:prop:`size<visobj.size>` and :k:prop:`native<visobj.native>` will be updated after each "
              "property set.");
}

}  // namespace
