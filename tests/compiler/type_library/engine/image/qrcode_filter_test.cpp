// The declared `qrcode_filter` beyond what it shares with barcode_filter (image_filters_test): no
// member carries a text but its two flips.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;

object_model::ClassPtr qrcodeFilter() { return declared("qrcode_filter"); }

TEST(QrcodeFilter, CarriesTextsOnlyForTheFlips) {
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
