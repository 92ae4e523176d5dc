// The declared `image_rect_reflected`: the reflection settings and then the cropping settings as
// fields of its own, read in place and assigned through the engine's setters; the alignment names
// of earlier versions removed with notes that say what to assign instead; crop modes of its own,
// not image_rect's; and texts on the cropping settings only.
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

// The tests compare the class with tables of offsets, setter symbols, removal notes and constants,
// and look it up again for each check. The property table drives two of the checks: the layout of
// the fields and the absence of a getter for each of them. Several tests also read image_rect, to
// show that the cropping fields are shifted by a fixed distance and that the constants are
// separate records. A change to the layout or the constants of image_rect can therefore fail a
// test here.
object_model::ClassPtr imageRectReflected() { return declared("image_rect_reflected"); }

// The two alpha bounds take one byte each, at 900 and 901. The next real32 needs an offset
// divisible by 4, so 902 and 903 stay unused and reflection_scale starts at 904. From there the
// fields follow every 4 bytes.
constexpr PropertyRow kProperties[] = {
    {"gap", "int32", 896, Reach::SetField},
    {"min_alpha", "uint8", 900, Reach::SetField},
    {"max_alpha", "uint8", 901, Reach::SetField},
    {"reflection_scale", "real32", 904, Reach::SetField},
    {"align_x", "real32", 908, Reach::SetField},
    {"align_y", "real32", 912, Reach::SetField},
    {"crop_mode", "int32", 916, Reach::SetField},
};

// One setter for each row of kProperties, in the same order. The script side uses a generated name
// such as ___gap___setter, while the symbol names an engine method called just gap. Its last
// letter is the C++ parameter type: i for int32, h for uint8, f for real32. A changed property
// type has to change the signature and this letter together.
const MemberRow kSetters[] = {
    {"___gap___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine20image_rect_reflected3gapEi", ""},
    {"___min_alpha___setter(uint8)", "void", Visibility::Private, 0,
     "__ZN6engine20image_rect_reflected9min_alphaEh", ""},
    {"___max_alpha___setter(uint8)", "void", Visibility::Private, 0,
     "__ZN6engine20image_rect_reflected9max_alphaEh", ""},
    {"___reflection_scale___setter(real32)", "void", Visibility::Private, 0,
     "__ZN6engine20image_rect_reflected16reflection_scaleEf", ""},
    {"___align_x___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine20image_rect_reflected7align_xEf", ""},
    {"___align_y___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine20image_rect_reflected7align_yEf", ""},
    {"___crop_mode___setter(int32)", "void", Visibility::Private, 0,
     "__ZN6engine20image_rect_reflected9crop_modeEi", ""},
};

TEST(ImageRectReflected, ReadsItsSettingsInPlaceAndAssignsThemThroughTheEngine) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(imageRectReflected(), row);
    for (const MemberRow& row : kSetters) class_facts::expectMember(imageRectReflected(), row);
    for (const PropertyRow& row : kProperties) {
        // Builds names such as ___gap___getter() from the table. The search covers the base
        // classes too, so an inherited getter would also fail the check.
        const std::string getter = std::string("___") + row.name + "___getter()";
        EXPECT_FALSE(imageRectReflected()->findMethod(getter, object_model::ChainMode::DerivedFirst)) << getter;
    }
    // The cropping fields come after the reflection fields, so they lie elsewhere than image_rect's.
    for (const char* name : {"align_x", "align_y", "crop_mode"}) {
        // The 12 bytes are the reflection part, from 896 up to 908: gap takes 4, the two alpha
        // bounds with their padding 4, and reflection_scale 4. So align_x is at 908 here and at
        // 896 in image_rect, and crop_mode at 916 against 904.
        EXPECT_EQ(imageRectReflected()->properties.at(name)->index,
                  declared("image_rect")->properties.at(name)->index + 12)
            << name;
    }
    EXPECT_EQ(imageRectReflected()->vTableGetter->engineSymbol,
              "__ZN6engine20image_rect_reflected34___get_image_rect_reflected_vTableEv");
    // The generated function that returns the table is reached through vTableGetter and must not
    // appear among the methods by name.
    EXPECT_EQ(imageRectReflected()->methodsByName.count("___get_image_rect_reflected_vTable"), 0u);
}

// Shared by both spellings of the horizontal centre, so their notes cannot drift apart.
constexpr const char kForAlignXCentre[] = "in 3.3, use :code:`.align_x = 0.5` instead.";
constexpr const char kForAlignYCentre[] = "in 3.3, use :code:`.align_y = 0.5` instead.";

// The two axes run in different directions in these notes: left is 0 and right is 1, but top is 1
// and bottom is 0. Copying the horizontal rows for the vertical ones would swap top and bottom.
// The last two entries, valign and align, had no single value to map to, so their notes name the
// property instead.
TEST(ImageRectReflected, KeepsTheEarlierAlignmentNamesAsRemoved) {
    const std::map<std::string, std::string> expected = {
        {"align_left", "in 3.3, use :code:`.align_x = 0` instead."},
        {"align_centre", kForAlignXCentre},
        {"align_center", kForAlignXCentre},
        {"align_right", "in 3.3, use :code:`.align_x = 1` instead."},
        {"valign_top", "in 3.3, use :code:`.align_y = 1` instead."},
        {"valign_centre", kForAlignYCentre},
        {"valign_center", kForAlignYCentre},
        {"valign_bottom", "in 3.3, use :code:`.align_y = 0` instead."},
        {"valign", "in 3.3, use :k:prop:`align_y<image_rect_reflected.align_y>` instead."},
        {"align", "in 3.3, use :k:prop:`align_x<image_rect_reflected.align_x>` instead."},
    };
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : imageRectReflected()->properties) {
        // An empty note marks a live property, which kProperties already covers.
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        // With index 0 and both accessor signatures empty, the record offers no field and no
        // accessor, just the note.
        EXPECT_EQ(property->index, 0u) << name;
        EXPECT_EQ(property->getterSignature, "") << name;
        EXPECT_EQ(property->setterSignature, "") << name;
        EXPECT_EQ(property->documentation, "") << name;
    }
    EXPECT_EQ(removed, class_facts::plain(expected));
    // The two spellings of a centre are two records with one note.
    EXPECT_NE(imageRectReflected()->properties.at("align_centre"), imageRectReflected()->properties.at("align_center"));
    // These two show both kinds of markup after reduction: a property link keeps its short label,
    // align_y, without the class, and a code span keeps its content, .align_y = 0.5.
    EXPECT_EQ(imageRectReflected()->properties.at("valign")->removalText, "in 3.3, use align_y instead");
    EXPECT_EQ(imageRectReflected()->properties.at("valign_center")->removalText, "in 3.3, use .align_y = 0.5 instead");
}

// Names and numbers are the same as in image_rect, so comparing values could not tell the two sets
// apart. The owner and the identity of each record do.
TEST(ImageRectReflected, OwnsCropModesOfItsOwn) {
    const std::map<std::string, int32_t> expected = {{"crop_fill", 0}, {"crop_fit", 1}, {"crop_stretch", 2}};
    std::map<std::string, int32_t> modes;
    for (const auto& [name, constant] : imageRectReflected()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->owner.lock(), imageRectReflected()) << name;
        // The lookup by name also requires image_rect to have a constant of this name; what must
        // differ is the record.
        EXPECT_NE(constant, declared("image_rect")->constants.at(name)) << name;
        modes.emplace(name, constant->value.toInt32());
    }
    EXPECT_EQ(modes, expected);
}

TEST(ImageRectReflected, DocumentsItsCroppingSettingsOnly) {
    EXPECT_EQ(imageRectReflected()->documentation, "");
    EXPECT_EQ(imageRectReflected()->properties.at("align_x")->documentation,
              "Horizontal alignment used for cropping the image.");
    EXPECT_EQ(imageRectReflected()->properties.at("align_y")->documentation,
              "Vertical alignment used for cropping the image.");
    const std::string& mode = imageRectReflected()->properties.at("crop_mode")->documentation;
    for (const char* constant : {"crop_fill", "crop_fit", "crop_stretch"}) {
        // The link target is matched with its opening bracket and its class, for example
        // <image_rect_reflected::crop_fit>, so a mention of the bare constant name is not enough.
        EXPECT_NE(mode.find(std::string("<image_rect_reflected::") + constant + ">`"), std::string::npos) << constant;
    }
    // The two colons directly after image_rect keep this search from matching the longer class
    // name, which begins the same way.
    EXPECT_EQ(mode.find("<image_rect::"), std::string::npos);
    for (const char* name : {"gap", "min_alpha", "max_alpha", "reflection_scale"}) {
        EXPECT_EQ(imageRectReflected()->properties.at(name)->documentation, "") << name;
    }
}

}  // namespace
