// The declared `sky_dome`: its four settings as fields written through the engine right after the
// image part (the longitudes before the latitudes), the three names of earlier versions as removed
// properties with their notes, the setters' symbols, and a class without a text of its own whose
// settings each have one.
#include <gtest/gtest.h>

#include <map>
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

object_model::ClassPtr skyDome() { return declared("sky_dome"); }

// The rows go by name, not by place. In memory the order is num_longs at 896, num_lats at 900,
// radius at 904 and sphere_amount at 908, each four bytes wide.
constexpr PropertyRow kProperties[] = {
    {"num_lats", "int32", 900, Reach::SetField},
    {"num_longs", "int32", 896, Reach::SetField},
    {"radius", "real32", 904, Reach::SetField},
    {"sphere_amount", "real32", 908, Reach::SetField},
};

TEST(SkyDome, HoldsItsSettingsAfterTheImagePartEachWithItsText) {
    for (const PropertyRow& row : kProperties) {
        class_facts::expectProperty(skyDome(), row);
        EXPECT_NE(skyDome()->properties.at(row.name)->documentation, "") << row.name;
    }
    // sphere_amount is the last field and nothing follows it: 908 + 4 = 912 must be the size of
    // the whole class, without padding at the end.
    EXPECT_EQ(skyDome()->properties.at("sphere_amount")->index + 4, skyDome()->size);
    EXPECT_EQ(skyDome()->documentation, "");
}

TEST(SkyDome, KeepsItsFormerNamesAsRemovedProperties) {
    // The notes are written here with their markup and are reduced only at the comparison below.
    // Here nx became num_longs and ny became num_lats, the opposite of the sphere, so the two
    // tables must not be copied from each other.
    const std::map<std::string, std::string> notes = {
        {"texture_amount", "in 5.0"},
        {"nx", "in 6.4, use :k:prop:`num_longs<sky_dome.num_longs>` instead."},
        {"ny", "in 6.4, use :k:prop:`num_lats<sky_dome.num_lats>` instead."},
    };
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : skyDome()->properties) {
        // An empty removal note marks a live property. The four settings therefore drop out here,
        // and only removed names reach the checks below, which expect a void type, index 0 and no
        // accessor signatures.
        if (property->removalText.empty()) continue;
        SCOPED_TRACE(name);
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void"));
        EXPECT_EQ(property->index, 0u);
        EXPECT_TRUE(property->accessorOnly);
        EXPECT_EQ(property->setterSignature, "");
        EXPECT_EQ(property->getterSignature, "");
        EXPECT_EQ(property->documentation, "");
    }
    // The properties hold the reduced form of each note, so the expected ones go through plain
    // first: the note of nx becomes "in 6.4, use num_longs instead", without markup or final full
    // stop. Equality of the maps also catches a removed name that is missing or unexpected.
    EXPECT_EQ(removed, class_facts::plain(notes));
}

const MemberRow kMembers[] = {
    {"___num_lats___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine8sky_dome8num_latsEi", ""},
    {"___num_longs___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine8sky_dome9num_longsEi", ""},
    {"___radius___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine8sky_dome6radiusEf", ""},
    {"___sphere_amount___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine8sky_dome13sphere_amountEf",
     ""},
};

// The table checks the four setters one by one; the loop then shows that nothing else is declared
// under an ordinary name, since every method name must start with three underscores.
TEST(SkyDome, WritesItsSettingsThroughSettersAndDeclaresNoOtherMethod) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(skyDome(), row);
    for (const auto& [name, method] : skyDome()->methodsByName) {
        EXPECT_TRUE(name.starts_with("___")) << name;
        EXPECT_EQ(method->documentation, "") << name;
    }
    EXPECT_EQ(skyDome()->vTableGetter->engineSymbol, "__ZN6engine8sky_dome22___get_sky_dome_vTableEv");
    // The vTable getter also starts with three underscores, so the loop above would let it pass;
    // its absence from the map needs a check of its own.
    EXPECT_EQ(skyDome()->methodsByName.count("___get_sky_dome_vTable"), 0u);
}

}  // namespace
