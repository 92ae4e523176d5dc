// The declared `image_slicer`: four slice distances read in place and assigned through the
// engine's setters, the position and the size of its contents as read-only vectors, whose
// components are reached by names of their own, and no texts at all.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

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

// Besides fields and setters, these tests check aliases: extra names that lead to one component of
// a vector field. The property table covers settable and read-only fields together, while the
// setter table covers just the four slices. The alias test then relies on the two vector
// properties from the first table as its targets. The class is looked up again for each check, and
// no order of tests is needed.
object_model::ClassPtr imageSlicer() { return declared("image_slicer"); }

// Four int32 fields run from 896 up to 912, then two vec2 fields of 8 bytes each, at 912 and 920.
constexpr PropertyRow kProperties[] = {
    {"slice_left", "int32", 896, Reach::SetField},
    {"slice_right", "int32", 900, Reach::SetField},
    {"slice_top", "int32", 904, Reach::SetField},
    {"slice_bottom", "int32", 908, Reach::SetField},
    {"contents_position", "vec2", 912, Reach::ReadOnlyField},
    {"contents_size", "vec2", 920, Reach::ReadOnlyField},
};

// Has no rows for contents_position and contents_size, because those two are read-only.
const MemberRow kSetters[] = {
    {"___slice_left___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine12image_slicer10slice_leftEi", ""},
    {"___slice_right___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine12image_slicer11slice_rightEi",
     ""},
    {"___slice_top___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine12image_slicer9slice_topEi", ""},
    {"___slice_bottom___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine12image_slicer12slice_bottomEi",
     ""},
};

TEST(ImageSlicer, ReadsItsSlicesInPlaceAndAssignsThemThroughTheEngine) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(imageSlicer(), row);
    for (const MemberRow& row : kSetters) class_facts::expectMember(imageSlicer(), row);
    for (const PropertyRow& row : kProperties) {
        // Runs over all six rows, so the read-only vectors too must be readable without a getter.
        const std::string getter = std::string("___") + row.name + "___getter()";
        EXPECT_FALSE(imageSlicer()->findMethod(getter, object_model::ChainMode::DerivedFirst)) << getter;
    }
    // The contents have no setter; the size, the last field, ends where the class ends.
    EXPECT_FALSE(imageSlicer()->findMethod("___contents_size___setter(vec2)", object_model::ChainMode::OwnOnly));
    EXPECT_EQ(imageSlicer()->properties.at("slice_left")->index, declared("image")->size);
    // A vec2 is two real32, 8 bytes, so the class ends at 920 + 8 = 928. Equality rather than a
    // bound means that a field added after contents_size fails here.
    EXPECT_EQ(imageSlicer()->properties.at("contents_size")->index + 8, imageSlicer()->size);
    EXPECT_EQ(imageSlicer()->vTableGetter->engineSymbol, "__ZN6engine12image_slicer26___get_image_slicer_vTableEv");
    EXPECT_EQ(imageSlicer()->methodsByName.count("___get_image_slicer_vTable"), 0u);
}

// Reading contents_width means reading x of contents_size. The test compares the complete map,
// then checks how it is ordered and how a single name is looked up.
TEST(ImageSlicer, NamesTheComponentsOfItsContents) {
    using Target = std::pair<std::string, std::string>;
    // The size's width and height are its x and y: a vec2 has no other components.
    const std::map<std::string, Target> expected = {
        {"contents_x", {"contents_position", "x"}},
        {"contents_y", {"contents_position", "y"}},
        {"contents_width", {"contents_size", "x"}},
        {"contents_height", {"contents_size", "y"}},
    };
    EXPECT_EQ(imageSlicer()->aliases(), expected);
    std::vector<std::string> order;
    for (const auto& [alias, target] : imageSlicer()->aliases()) {
        order.push_back(alias);
        // An alias is not a property of its own; a record with the same name would make the name
        // ambiguous.
        EXPECT_EQ(imageSlicer()->properties.count(alias), 0u) << alias;
    }
    // The order is alphabetical, not that of the fields: height comes before width, and both
    // before x and y.
    EXPECT_EQ(order, (std::vector<std::string>{"contents_height", "contents_width", "contents_x", "contents_y"}));
    EXPECT_EQ(imageSlicer()->findAlias("contents_width"), Target("contents_size", "x"));
    // Names for components are listed apart from property aliases, and this class has none of the
    // latter.
    EXPECT_TRUE(imageSlicer()->propertyAliases().empty());
}

// Covers the aliased vectors as well, since they are ordinary entries among the properties.
TEST(ImageSlicer, HasNoTexts) {
    EXPECT_EQ(imageSlicer()->documentation, "");
    for (const auto& [name, property] : imageSlicer()->properties) EXPECT_EQ(property->documentation, "") << name;
    for (const auto& [name, method] : imageSlicer()->methodsByName) {
        EXPECT_EQ(method->documentation, "") << name;
        for (const auto& argument : method->arguments) EXPECT_EQ(argument.documentation, "") << name;
    }
}

}  // namespace
