// The declared `box`: its subdivisions and wireframe switch as fields right after the primitive
// part, up to the end of the box, each assigned through a setter that takes its value by value;
// the setter signatures of the properties name the class's own setters; and its text.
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
namespace Visibility = object_model::Visibility;

constexpr PropertyRow kProperties[] = {
    {"nx", "int32", 752, Reach::SetField},
    {"ny", "int32", 756, Reach::SetField},
    {"nz", "int32", 760, Reach::SetField},
    {"wireframe", "bool", 764, Reach::SetField},
};

TEST(Box, HoldsItsFieldsFromTheEndOfThePrimitivePartToItsOwnEnd) {
    const object_model::ClassPtr box = declared("box");
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(box, row);
    EXPECT_EQ(kProperties[0].offset, declared("primitive")->size);
    EXPECT_EQ(kProperties[3].offset + 4, box->size);
    EXPECT_EQ(box->properties.at("wireframe")->documentation,
              "When true, the box is drawn as a wireframe. The default is false.");
    EXPECT_NE(box->properties.at("nz")->documentation.find("The default is 2."), std::string::npos);
}

const MemberRow kMembers[] = {
    {"___nx___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine3box2nxEi", ""},
    {"___ny___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine3box2nyEi", ""},
    {"___nz___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine3box2nzEi", ""},
    {"___wireframe___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine3box9wireframeEb", ""},
};

TEST(Box, AssignsItsFieldsThroughSettersThatTakeTheValue) {
    const object_model::ClassPtr box = declared("box");
    for (const MemberRow& row : kMembers) class_facts::expectMember(box, row);
    EXPECT_EQ(box->vTableGetter->engineSymbol, "__ZN6engine3box17___get_box_vTableEv");
    // A property holds its setter's signature only; the method is the class's own.
    const object_model::MethodPtr setter =
        box->findMethod(box->properties.at("wireframe")->setterSignature, object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(setter);
    EXPECT_EQ(setter->getOwner(), box);
    EXPECT_EQ(setter->arguments.at(0).name, "value");
}

TEST(Box, DocumentsHowItsSizeIsSet) {
    EXPECT_EQ(declared("box")->documentation,
              "Creates a box in a 3d world.  Set the :k:prop:`size <visobj.size>` property to the size you want "
              "along each axis.");
}

}  // namespace
