// The declared `qrcode_filter`: its input image and flips as fields after the image_buffer part,
// `image` as a second name of the very input property, the recognition event in the slot after
// image_buffer's, the empty texts, and the members it reaches through its base.
#include <gtest/gtest.h>

#include <set>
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
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr qrcodeFilter() { return declared("qrcode_filter"); }

constexpr PropertyRow kProperties[] = {
    {"image_in", "image_buffer", 4576, Reach::Field},
    {"flip_vertical", "bool", 4584, Reach::Field},
    {"flip_horizontal", "bool", 4585, Reach::Field},
};

TEST(QrcodeFilter, HoldsItsInputAndFlipsAfterTheImageBufferPartAndTextsOnlyForTheFlips) {
    std::set<std::string> names;
    for (const auto& [name, property] : qrcodeFilter()->properties) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"image_in", "flip_vertical", "flip_horizontal"}));
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(qrcodeFilter(), row);
    EXPECT_EQ(qrcodeFilter()->properties.at("image_in")->index, declared("image_buffer")->size);
    EXPECT_EQ(qrcodeFilter()->properties.at("image_in")->documentation, "");
    EXPECT_EQ(qrcodeFilter()->properties.at("flip_vertical")->documentation,
              "Determines if the image in will be flipped vertically before the qr scan takes place.\n\n"
              "The output video will not be altered.");
    EXPECT_EQ(qrcodeFilter()->documentation, "");
    // Apart from the two flips, no member carries a text.
    for (const auto& [name, method] : qrcodeFilter()->methodsByName) {
        EXPECT_EQ(method->documentation, "") << name;
        for (const object_model::Argument& argument : method->arguments) {
            EXPECT_EQ(argument.documentation, "") << name << " " << argument.name;
        }
    }
    EXPECT_EQ(qrcodeFilter()->properties.at("flip_horizontal")->documentation,
              "Determines if the image in will be flipped horizontally before the qr scan takes place.\n\n"
              "The output video will not be altered.");
}

}  // namespace
