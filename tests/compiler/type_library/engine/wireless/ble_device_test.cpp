// The declared `ble_device`: its eleven global events, each naming the device as its first
// parameter, in their slots and in the library's table of global events; the connection and
// service methods returning states; the read-only advertising fields; the texts left empty; and
// the codes of bluetooth_device_common again with the state of a running service discovery.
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
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr device() { return declared("ble_device"); }

object_model::MethodPtr own(const char* signature) {
    return device()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const global_events::EventRow kEvents[] = {
    {"on_ble_device_discovered(ble_device)", 32, "__ZN6engine24on_ble_device_discoveredEP10ble_device"},
    {"on_ble_device_service_data_update(ble_device)", 40,
     "__ZN6engine33on_ble_device_service_data_updateEP10ble_device"},
    {"on_ble_device_disconnected(ble_device)", 48, "__ZN6engine26on_ble_device_disconnectedEP10ble_device"},
    {"on_ble_device_connected(ble_device)", 56, "__ZN6engine23on_ble_device_connectedEP10ble_device"},
    {"on_ble_device_signal_strength_updated(ble_device)", 64,
     "__ZN6engine37on_ble_device_signal_strength_updatedEP10ble_device"},
    {"on_ble_device_error(ble_device, string, int32)", 72, "__ZN6engine19on_ble_device_errorEP10ble_deviceRK6stringi"},
    {"on_ble_device_connection_error(ble_device, string)", 80,
     "__ZN6engine30on_ble_device_connection_errorEP10ble_deviceRK6string"},
    {"on_ble_device_disconnection_error(ble_device, string)", 88,
     "__ZN6engine33on_ble_device_disconnection_errorEP10ble_deviceRK6string"},
    {"on_ble_device_service_discovery_error(ble_device, string)", 96,
     "__ZN6engine37on_ble_device_service_discovery_errorEP10ble_deviceRK6string"},
    {"on_ble_services_discovered(ble_device)", 104, "__ZN6engine26on_ble_services_discoveredEP10ble_device"},
    {"on_ble_services_invalidated(ble_device)", 112, "__ZN6engine27on_ble_services_invalidatedEP10ble_device"},
};

TEST(BleDevice, RaisesItsEventsInTheGlobalScriptSpaceWithTheDeviceFirst) {
    for (const global_events::EventRow& row : kEvents) {
        global_events::expectGlobalEvent(device(), row);
        const object_model::MethodPtr event = own(row.signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->arguments.at(0).name, "device") << row.signature;
        EXPECT_EQ(event->arguments.at(0).type.lock(), class_facts::library().findType("ble_device")) << row.signature;
    }
}

const MemberRow kMembers[] = {
    {"disconnect()", "uint32", Visibility::Public, 0, "__ZN6engine10ble_device10disconnectEv", ""},
    {"connect()", "uint32", Visibility::Public, 0, "__ZN6engine10ble_device7connectEv", ""},
    {"update_signal_strength()", "void", Visibility::Public, 0, "__ZN6engine10ble_device22update_signal_strengthEv",
     ""},
    {"discover_services()", "uint32", Visibility::Public, 0, "__ZN6engine10ble_device17discover_servicesEv", ""},
    {"has_service(uuid)", "bool", Visibility::Public, 0, "__ZN6engine10ble_device11has_serviceERK4uuid", ""},
    {"get_service(uuid)", "ble_service", Visibility::Public, 0, "__ZN6engine10ble_device11get_serviceERK4uuid", ""},
    {"remove_service(uuid)", "void", Visibility::Public, 0, "__ZN6engine10ble_device14remove_serviceERK4uuid", ""},
    {"remove_service_at(uint32)", "void", Visibility::Public, 0, "__ZN6engine10ble_device17remove_service_atEj", ""},
    {"clear_services()", "void", Visibility::Public, 0, "__ZN6engine10ble_device14clear_servicesEv", ""},
};

TEST(BleDevice, ConnectsAndFindsServicesByMethodsReturningStates) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(device(), row);
    EXPECT_EQ(device()->vTableGetter->engineSymbol, "__ZN6engine10ble_device24___get_ble_device_vTableEv");
    EXPECT_TRUE(device()->sealed);
}

TEST(BleDevice, ReadsItsAdvertisingDataFromReadOnlyFields) {
    const PropertyRow rows[] = {
        {"advertisement_data", "data", 344, Reach::ReadOnlyField},
        {"service_data", "map", 368, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(device(), row);
    EXPECT_EQ(device()->properties.at("service_data")->documentation,
              "The service data bytes taken from the advertising data, keyed by the 16-bit service UUID as an "
              "integer.");
}

TEST(BleDevice, LeavesTheTextsOfTheConnectedEventAndOfClearingTheServicesEmpty) {
    for (const char* signature : {"clear_services()", "on_ble_device_connected(ble_device)",
                                  "on_ble_device_signal_strength_updated(ble_device)"}) {
        EXPECT_EQ(own(signature)->documentation, "") << signature;
    }
    // The signal-strength event tells of the new value through its parameter's text only.
    EXPECT_NE(own("on_ble_device_signal_strength_updated(ble_device)")->arguments.at(0).documentation, "");
    EXPECT_EQ(own("on_ble_device_connected(ble_device)")->arguments.at(0).documentation, "");
    const object_model::MethodPtr error = own("on_ble_device_error(ble_device, string, int32)");
    EXPECT_EQ(error->arguments.at(1).documentation, "");
    EXPECT_EQ(error->arguments.at(2).documentation, "One of the ``error_`` constants.");
}

TEST(BleDevice, AddsTheServiceDiscoveryStateToTheCodesOfADevice) {
    const std::map<std::string, int64_t> expected = {
        {"state_unknown", 0},
        {"state_discovered", 2},
        {"state_disconnected", 3},
        {"state_disconnecting", 4},
        {"state_connecting", 5},
        {"state_connected", 6},
        {"state_discovering_services", 7},
        {"type_unknown", 0},
        {"type_classic", 1},
        {"type_ble", 2},
        {"type_dual", 3},
        {"error_unknown", 4294967295},
        {"error_none", 0},
        {"error_connection_failed", 1},
        {"error_disconnection_failed", 2},
        {"error_service_discovery_failed", 3},
        {"error_exception", 4},
    };
    EXPECT_EQ(wireless_codes::codesOf(device(), "uint32"), expected);
    EXPECT_EQ(
        wireless_codes::documentedCodes(device()),
        (std::set<std::string>{"error_unknown", "error_none", "error_service_discovery_failed", "error_exception"}));
    EXPECT_TRUE(device()->findConstant("state_discovering_services"));
    EXPECT_FALSE(declared("bluetooth_device_common")->findConstant("state_discovering_services"));
}

}  // namespace
