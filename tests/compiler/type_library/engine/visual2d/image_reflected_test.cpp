// The declared `image_reflected`: its four reflection settings in the fields after the image part
// (the two alpha bounds a byte each, side by side), read in place and assigned through the
// engine's setters, and no texts at all.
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
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

// Two tables hold the expected fields and setters, and the first also supplies the names and types
// from which accessor signatures are built, so one row is checked against the property and the
// method at once. The other tests go through all the properties and methods the class lists, or
// follow a lookup into image. Each test fetches the class anew and depends on no other.
object_model::ClassPtr imageReflected() { return declared("image_reflected"); }

// The byte-sized bounds fill 900 and 901; reflection_scale must start at a multiple of 4, so it
// follows at 904 after two unused bytes.
constexpr PropertyRow kProperties[] = {
    {"gap", "int32", 896, Reach::SetField},
    {"min_alpha", "uint8", 900, Reach::SetField},
    {"max_alpha", "uint8", 901, Reach::SetField},
    {"reflection_scale", "real32", 904, Reach::SetField},
};

// The h that ends the two alpha symbols is the mangled unsigned char, which matches uint8; i and f
// stand for int32 and real32.
const MemberRow kSetters[] = {
    {"___gap___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine15image_reflected3gapEi", ""},
    {"___min_alpha___setter(uint8)", "void", Visibility::Private, 0, "__ZN6engine15image_reflected9min_alphaEh", ""},
    {"___max_alpha___setter(uint8)", "void", Visibility::Private, 0, "__ZN6engine15image_reflected9max_alphaEh", ""},
    {"___reflection_scale___setter(real32)", "void", Visibility::Private, 0,
     "__ZN6engine15image_reflected16reflection_scaleEf", ""},
};

TEST(ImageReflected, ReadsItsSettingsInPlaceAndAssignsThemThroughTheEngine) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(imageReflected(), row);
    for (const MemberRow& row : kSetters) class_facts::expectMember(imageReflected(), row);
    for (const PropertyRow& row : kProperties) {
        const std::string name = row.name;
        EXPECT_FALSE(imageReflected()->findMethod("___" + name + "___getter()", object_model::ChainMode::DerivedFirst))
            << name;
        // The signature comes from the property's row, for example ___min_alpha___setter(uint8),
        // so a setter whose parameter type differs from its property's type is not found.
        const object_model::MethodPtr setter = imageReflected()->findMethod(
            "___" + name + "___setter(" + row.type + ")", object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(setter) << name;
        ASSERT_EQ(setter->arguments.size(), 1u) << name;
        EXPECT_EQ(setter->arguments.at(0).type.lock(), library().findType(row.type)) << name;
    }
    // The first own field starts exactly where image ends, with no gap between them.
    EXPECT_EQ(imageReflected()->properties.at("gap")->index, declared("image")->size);
    EXPECT_LT(imageReflected()->properties.at("reflection_scale")->index, imageReflected()->size);
    EXPECT_EQ(imageReflected()->vTableGetter->engineSymbol,
              "__ZN6engine15image_reflected29___get_image_reflected_vTableEv");
    EXPECT_EQ(imageReflected()->methodsByName.count("___get_image_reflected_vTable"), 0u);
}

// The loops take whatever the class lists, generated methods included, so a text added to any
// property, method or argument fails here without a table to update.
TEST(ImageReflected, HasNoTexts) {
    EXPECT_EQ(imageReflected()->documentation, "");
    for (const auto& [name, property] : imageReflected()->properties) EXPECT_EQ(property->documentation, "") << name;
    for (const auto& [name, method] : imageReflected()->methodsByName) {
        EXPECT_EQ(method->documentation, "") << name;
        for (const auto& argument : method->arguments) EXPECT_EQ(argument.documentation, "") << name;
    }
}

TEST(ImageReflected, InheritsTheImageMembers) {
    EXPECT_EQ(imageReflected()->properties.count("filename"), 0u);
    // The same record as image's, not a copy made for this class.
    EXPECT_EQ(imageReflected()->findProperty("filename"), declared("image")->properties.at("filename"));
    EXPECT_FALSE(imageReflected()->findMethod("on_load()", object_model::ChainMode::OwnOnly));
}

}  // namespace
