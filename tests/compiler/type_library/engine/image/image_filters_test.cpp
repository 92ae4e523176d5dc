// What the two recognising filters below image_buffer share: their input image and flips as fields
// after the image_buffer part, `image` as a second name of the very input property, the
// recognition event in the slot after image_buffer's, and the members of image_buffer reached
// through the base. What only the QR code filter has is in its own test.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "common/param_name.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

struct FilterRow {
    const char* name;
    const char* eventSymbol;
    const char* vTableGetterSymbol;
    const char* ownMethod;     // a method of the filter's own, reached through the class
    const char* baseConstant;  // a constant of image_buffer, reached through the class
    const char* flipVerticalText;
};

class ImageFilters : public testing::TestWithParam<FilterRow> {
protected:
    object_model::ClassPtr filter() const { return declared(GetParam().name); }
};

constexpr PropertyRow kProperties[] = {
    {"image_in", "image_buffer", 4576, Reach::Field},
    {"flip_vertical", "bool", 4584, Reach::Field},
    {"flip_horizontal", "bool", 4585, Reach::Field},
};

TEST_P(ImageFilters, HoldTheirInputAndFlipsAfterTheImageBufferPart) {
    std::set<std::string> names;
    for (const auto& [name, property] : filter()->properties) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"image_in", "flip_vertical", "flip_horizontal"}));
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(filter(), row);
    EXPECT_EQ(filter()->properties.at("image_in")->index, declared("image_buffer")->size);
    EXPECT_EQ(filter()->properties.at("image_in")->documentation, "");
    EXPECT_EQ(filter()->properties.at("flip_vertical")->documentation, GetParam().flipVerticalText);
    EXPECT_EQ(filter()->documentation, "");
}

TEST_P(ImageFilters, NameTheirInputImageAlsoImage) {
    ASSERT_EQ(filter()->propertyAliases().size(), 1u);
    // The very record, not a copy: a write through either name stores into the one field.
    EXPECT_EQ(filter()->propertyAliases().at("image"), filter()->properties.at("image_in"));
    EXPECT_EQ(filter()->findProperty("image"), filter()->properties.at("image_in"));
    EXPECT_EQ(filter()->properties.count("image"), 0u);
}

TEST_P(ImageFilters, RaiseTheirRecognitionInTheSlotAfterImageBuffers) {
    class_facts::expectMember(filter(), {"on_recognized(string)", "void", Visibility::Public, Attribute::EventDeclaration,
                                         GetParam().eventSymbol, ""});
    const object_model::MethodPtr event = filter()->findMethod("on_recognized(string)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->vTableOffset, declared("image_buffer")->vTableTail);
    EXPECT_EQ(event->vTableOffset + 8, filter()->vTableTail);
    EXPECT_EQ(event->arguments.at(0).name, "contents");
    EXPECT_EQ(event->arguments.at(0).documentation, "");
    EXPECT_NE(library().findGlobalEvent("on_recognized(string)"), event);
    EXPECT_EQ(filter()->vTableGetter->engineSymbol, GetParam().vTableGetterSymbol);
}

TEST_P(ImageFilters, ReachTheMembersOfImageBufferThroughTheirBase) {
    EXPECT_EQ(filter()->findProperty("size"), declared("image_buffer")->properties.at("size"));
    EXPECT_EQ(filter()->findAlias("width"), (std::pair<std::string, std::string>{"size", "x"}));
    EXPECT_TRUE(filter()->findMethod(GetParam().ownMethod, object_model::ChainMode::DerivedFirst));
    EXPECT_TRUE(filter()->findConstant(GetParam().baseConstant));
    EXPECT_TRUE(filter()->constants.empty());
}

const FilterRow kFilters[] = {
    {"barcode_filter", "__ZN6engine14barcode_filter13on_recognizedERK6string",
     "__ZN6engine14barcode_filter28___get_barcode_filter_vTableEv", "read_barcode(uint32)", "barcode_format_qr_code",
     "Determines if the image in will be flipped vertically before the barcode scan takes place.\n\n"
     "The output video will not be altered."},
    {"qrcode_filter", "__ZN6engine13qrcode_filter13on_recognizedERK6string",
     "__ZN6engine13qrcode_filter27___get_qrcode_filter_vTableEv", "read_qrcode()", "scale_filter_linear",
     "Determines if the image in will be flipped vertically before the qr scan takes place.\n\n"
     "The output video will not be altered."},
};

INSTANTIATE_TEST_SUITE_P(Library, ImageFilters, testing::ValuesIn(kFilters), testing_support::NameBy(&FilterRow::name));

}  // namespace
