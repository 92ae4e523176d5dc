// The declared `image_rect`: its three cropping settings in the fields after the image part, read
// in place and assigned through the engine's setters, the crop modes as constants of its own, and
// its quoted texts.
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

// The tests fetch the class by name for each check and hold it against two tables, one of fields
// and one of setters, plus literal texts and constants. The base class image serves as a second
// reference: its size gives the place where the first own field must start, and its filename
// record must be the very one that a lookup here returns. No test leaves anything behind for
// another.
object_model::ClassPtr imageRect() { return declared("image_rect"); }

// Three fields of 4 bytes in a row, from 896 up to 908. The first offset is also the size of
// image, so a field added to image moves all three.
constexpr PropertyRow kProperties[] = {
    {"align_x", "real32", 896, Reach::SetField},
    {"align_y", "real32", 900, Reach::SetField},
    {"crop_mode", "int32", 904, Reach::SetField},
};

// The symbol ends in the parameter's C++ type, f for real32 and i for int32, and must agree with
// the signature on the left and with the type in kProperties.
const MemberRow kSetters[] = {
    {"___align_x___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine10image_rect7align_xEf", ""},
    {"___align_y___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine10image_rect7align_yEf", ""},
    {"___crop_mode___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine10image_rect9crop_modeEi", ""},
};

// Reading needs no method, so no getter may exist even in a base class, while each assignment
// needs a setter declared by image_rect itself.
TEST(ImageRect, ReadsItsSettingsInPlaceAndAssignsThemThroughTheEngine) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(imageRect(), row);
    for (const MemberRow& row : kSetters) class_facts::expectMember(imageRect(), row);
    for (const char* getter : {"___align_x___getter()", "___align_y___getter()", "___crop_mode___getter()"}) {
        EXPECT_FALSE(imageRect()->findMethod(getter, object_model::ChainMode::DerivedFirst)) << getter;
    }
    const object_model::MethodPtr setter =
        imageRect()->findMethod("___crop_mode___setter(int32)", object_model::ChainMode::OwnOnly);
    // Both assertions stop the test at once, because the lines below use the setter and its first
    // argument.
    ASSERT_TRUE(setter);
    ASSERT_EQ(setter->arguments.size(), 1u);
    EXPECT_EQ(setter->arguments.at(0).name, "value");
    EXPECT_EQ(setter->arguments.at(0).type.lock(), library().findType("int32"));
    // The fields follow the image part and end below the class's size.
    EXPECT_EQ(imageRect()->properties.at("align_x")->index, declared("image")->size);
    // The 4 is the size of the int32 at 904, so the class must reach at least 908. Less-or-equal
    // leaves room for padding at the end.
    EXPECT_LE(imageRect()->properties.at("crop_mode")->index + 4, imageRect()->size);
    EXPECT_EQ(imageRect()->vTableGetter->engineSymbol, "__ZN6engine10image_rect24___get_image_rect_vTableEv");
    // The table's getter is kept in a member of its own and stays out of the methods by name.
    EXPECT_EQ(imageRect()->methodsByName.count("___get_image_rect_vTable"), 0u);
}

// Collects every constant of the class before comparing, so a fourth mode would fail the test as
// well as a changed number.
TEST(ImageRect, OwnsTheCropModes) {
    const std::map<std::string, int32_t> expected = {{"crop_fill", 0}, {"crop_fit", 1}, {"crop_stretch", 2}};
    std::map<std::string, int32_t> modes;
    for (const auto& [name, constant] : imageRect()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->owner.lock(), imageRect()) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        modes.emplace(name, constant->value.toInt32());
    }
    EXPECT_EQ(modes, expected);
}

// An inherited member is missing from the class's own map but found by a search up the chain.
// Comparing the records shows that the search yields image's own property and not a second one
// with the same name.
TEST(ImageRect, InheritsTheImageMembers) {
    EXPECT_EQ(imageRect()->properties.count("filename"), 0u);
    EXPECT_EQ(imageRect()->findProperty("filename"), declared("image")->properties.at("filename"));
    EXPECT_FALSE(imageRect()->findMethod("on_load()", object_model::ChainMode::OwnOnly));
    EXPECT_TRUE(imageRect()->findMethod("on_load()", object_model::ChainMode::DerivedFirst));
}

TEST(ImageRect, GivesItsQuotedTexts) {
    EXPECT_EQ(imageRect()->documentation,
              "Crops a source image to the size of the image_rect. The cropping behaviour can be controlled through "
              "cropmode and the align and valign properties.");
    EXPECT_EQ(imageRect()->properties.at("align_x")->documentation,
              "Horizontal alignment used for cropping the image.");
    EXPECT_EQ(imageRect()->properties.at("align_y")->documentation, "Vertical alignment used for cropping the image.");
    // The crop mode's text names the modes of this class.
    const std::string& mode = imageRect()->properties.at("crop_mode")->documentation;
    // Each mode must appear as a link to this class, such as <image_rect::crop_fill>, since
    // image_rect_reflected has modes with the same names.
    for (const char* constant : {"crop_fill", "crop_fit", "crop_stretch"}) {
        EXPECT_NE(mode.find(std::string("<image_rect::") + constant + ">`"), std::string::npos) << constant;
    }
}

}  // namespace
