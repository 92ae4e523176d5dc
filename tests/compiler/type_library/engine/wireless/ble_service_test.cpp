// The declared `ble_service`: its seven global events with the service first (which one event
// calls the device), the owning device read through the engine's const getter and no setter, the
// characteristic and included-service methods, the read-only fields, and the codes of a service.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"
#include "compiler/type_library/engine/wireless/codes.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr service() { return declared("ble_service"); }

object_model::MethodPtr own(const char* signature) {
    return service()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const global_events::EventRow kEvents[] = {
    {"on_ble_characteristics_discovered(ble_service)", 32,
     "__ZN6engine33on_ble_characteristics_discoveredEP11ble_service"},
    {"on_ble_service_discovered(ble_service)", 40, "__ZN6engine25on_ble_service_discoveredEP11ble_service"},
    {"on_ble_included_service_discovered(ble_service)", 48,
     "__ZN6engine34on_ble_included_service_discoveredEP11ble_service"},
    {"on_ble_service_error(ble_service, string, int32)", 56,
     "__ZN6engine20on_ble_service_errorEP11ble_serviceRK6stringi"},
    {"on_ble_service_characteristic_discovery_error(ble_service, string)", 64,
     "__ZN6engine45on_ble_service_characteristic_discovery_errorEP11ble_serviceRK6string"},
    {"on_ble_service_invalidated(ble_service)", 72, "__ZN6engine26on_ble_service_invalidatedEP11ble_service"},
    {"on_ble_service_disconnected(ble_service)", 80, "__ZN6engine27on_ble_service_disconnectedEP11ble_service"},
};

TEST(BleService, RaisesItsEventsInTheGlobalScriptSpaceWithTheServiceFirst) {
    std::set<std::string> calledDevice;
    for (const global_events::EventRow& row : kEvents) {
        global_events::expectGlobalEvent(service(), row);
        const object_model::MethodPtr event = own(row.signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->arguments.at(0).type.lock(), library().findType("ble_service")) << row.signature;
        if (event->arguments.at(0).name != "service")
            calledDevice.insert(event->name + " " + event->arguments.at(0).name);
    }
    // One event calls its service the device.
    EXPECT_EQ(calledDevice, std::set<std::string>{"on_ble_service_characteristic_discovery_error device"});
    EXPECT_EQ(own("on_ble_service_error(ble_service, string, int32)")->documentation, "");
    EXPECT_EQ(own("on_ble_service_error(ble_service, string, int32)")->arguments.at(2).documentation,
              "One of the ``error_`` constants.");
}

TEST(BleService, ReadsItsDeviceThroughTheEnginesGetterOnly) {
    class_facts::expectProperty(service(), {"parent_device", "ble_device", 0, Reach::ReadOnlyGetter});
    class_facts::expectMember(service(), {"___parent_device___getter()", "ble_device", Visibility::Private, 0,
                                          "__ZNK6engine11ble_service13parent_deviceEv", ""});
    EXPECT_FALSE(own("___parent_device___setter(ble_device)"));
    EXPECT_NE(library().findGlobalEvent("___parent_device___getter()"), own("___parent_device___getter()"));
    EXPECT_EQ(own("___parent_device___getter()")->documentation, "");
}

TEST(BleService, ReadsItsStateAndContentsFromReadOnlyFields) {
    const PropertyRow rows[] = {
        {"state", "int32", 272, Reach::ReadOnlyField},
        {"characteristics", "list", 280, Reach::ReadOnlyField},
        {"included_services", "list", 296, Reach::ReadOnlyField},
        {"service_uuid", "uuid", 312, Reach::ReadOnlyField},
        {"last_error", "int32", 328, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(service(), row);
    EXPECT_EQ(service()->properties.at("characteristics")->documentation,
              "The :k:class:`ble_characteristic<ble_characteristic>` objects of this service.");
}

const MemberRow kMembers[] = {
    {"discover_characteristics()", "uint32", Visibility::Public, 0,
     "__ZN6engine11ble_service24discover_characteristicsEv", ""},
    {"discover_included_services()", "bool", Visibility::Public, 0,
     "__ZN6engine11ble_service26discover_included_servicesEv", ""},
    {"has_characteristic(uuid)", "bool", Visibility::Public, 0, "__ZN6engine11ble_service18has_characteristicERK4uuid",
     ""},
    {"get_characteristic(uuid)", "ble_characteristic", Visibility::Public, 0,
     "__ZN6engine11ble_service18get_characteristicERK4uuid", ""},
    {"remove_characteristic(uuid)", "void", Visibility::Public, 0,
     "__ZN6engine11ble_service21remove_characteristicERK4uuid", ""},
    {"remove_characteristic_at(uint32)", "void", Visibility::Public, 0,
     "__ZN6engine11ble_service24remove_characteristic_atEj", ""},
    {"has_included_service(uuid)", "bool", Visibility::Public, 0,
     "__ZN6engine11ble_service20has_included_serviceERK4uuid", ""},
    {"get_included_service(uuid)", "ble_service", Visibility::Public, 0,
     "__ZN6engine11ble_service20get_included_serviceERK4uuid", ""},
    {"remove_included_service(uuid)", "void", Visibility::Public, 0,
     "__ZN6engine11ble_service23remove_included_serviceERK4uuid", ""},
    {"remove_included_service_at(uint32)", "void", Visibility::Public, 0,
     "__ZN6engine11ble_service26remove_included_service_atEj", ""},
};

TEST(BleService, FindsItsCharacteristicsAndIncludedServicesByMethods) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(service(), row);
    EXPECT_EQ(service()->vTableGetter->engineSymbol, "__ZN6engine11ble_service25___get_ble_service_vTableEv");
    EXPECT_TRUE(service()->sealed);
}

TEST(BleService, NumbersTheStatesOfAServiceAndItsErrors) {
    const std::map<std::string, int64_t> expected = {
        {"state_unknown", 0},
        {"state_discovered", 2},
        {"state_loading_characteristics", 3},
        {"state_loaded_characteristics", 4},
        {"state_invalid", 5},
        {"error_unknown", 4294967295},
        {"error_none", 0},
        {"error_characteristic_discovery_failed", 1},
        {"error_exception", 2},
    };
    EXPECT_EQ(wireless_codes::codesOf(service(), "uint32"), expected);
}

}  // namespace
