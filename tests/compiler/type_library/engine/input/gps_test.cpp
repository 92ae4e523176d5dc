// The declared `gps`: its global events in their slots and in the library's table of global
// events, the five read-only fields, the short names of latitude and longitude (the same records),
// and the states, which have none for a disabled service.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Visibility = object_model::Visibility;

const global_events::EventRow kEvents[] = {
    {"on_gps_locating()", 32, "__ZN6engine15on_gps_locatingEv"},
    {"on_gps_located()", 40, "__ZN6engine14on_gps_locatedEv"},
    {"on_gps_location_update()", 48, "__ZN6engine22on_gps_location_updateEv"},
    {"on_gps_error(string)", 56, "__ZN6engine12on_gps_errorERK6string"},
};

TEST(Gps, RaisesItsEventsInTheGlobalScriptSpace) {
    const object_model::ClassPtr gps = declared("gps");
    for (const global_events::EventRow& row : kEvents) global_events::expectGlobalEvent(gps, row);
    EXPECT_EQ(gps->methodsByName.find("on_gps_error")->second->documentation, "");
}

TEST(Gps, SwitchesTheServiceByMethodsOfTheClass) {
    const object_model::ClassPtr gps = declared("gps");
    const MemberRow members[] = {
        {"enable()", "bool", Visibility::Public, 0, "__ZN6engine3gps6enableEv", ""},
        {"disable()", "bool", Visibility::Public, 0, "__ZN6engine3gps7disableEv", ""},
    };
    for (const MemberRow& row : members) class_facts::expectMember(gps, row);
    EXPECT_EQ(gps->vTableGetter->engineSymbol, "__ZN6engine3gps17___get_gps_vTableEv");
}

TEST(Gps, ReadsItsPositionFromReadOnlyFields) {
    struct Field {
        const char* name;
        const char* type;
        uint64_t offset;
    };
    const Field fields[] = {
        {"state", "int32", 272},     {"latitude", "real64", 280}, {"longitude", "real64", 288},
        {"altitude", "real64", 296}, {"accuracy", "real32", 304},
    };
    const object_model::ClassPtr gps = declared("gps");
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        const object_model::PropertyPtr property = gps->properties.at(field.name);
        EXPECT_EQ(property->getType(), library().findType(field.type));
        EXPECT_EQ(property->index, field.offset);
        EXPECT_TRUE(property->readOnly);
        EXPECT_FALSE(property->accessorOnly);
    }
    EXPECT_EQ(gps->documentation,
              "The gps object is found at system.sensors.gps (see :k:class:`system<system>` and "
              ":k:class:`sensors<sensors>`).");
}

TEST(Gps, NamesLatitudeAndLongitudeShortWithTheSameRecords) {
    const object_model::ClassPtr gps = declared("gps");
    const std::map<std::string, std::string> shortNames = {{"lat", "latitude"}, {"long", "longitude"}};
    ASSERT_EQ(gps->propertyAliases().size(), shortNames.size());
    for (const auto& [alias, property] : shortNames) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(gps->properties.count(alias), 0u);
        EXPECT_EQ(gps->propertyAliases().at(alias), gps->properties.at(property));
        EXPECT_EQ(gps->findProperty(alias), gps->properties.at(property));
    }
    EXPECT_TRUE(gps->aliases().empty());
}

TEST(Gps, HasNoStateForADisabledService) {
    const std::map<std::string, int32_t> expected = {{"unknown", 0}, {"error", 1}, {"locating", 2}, {"located", 3}};
    std::map<std::string, int32_t> states;
    for (const auto& [name, constant] : declared("gps")->constants) {
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        states.emplace(name, constant->value.toInt32());
    }
    EXPECT_EQ(states, expected);
    EXPECT_FALSE(declared("gps")->findConstant("disabled"));
}

}  // namespace
