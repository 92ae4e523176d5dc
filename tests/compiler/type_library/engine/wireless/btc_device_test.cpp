// The declared `btc_device`: its thirteen global events with the device first, in consecutive slots
// and in the library's table of global events; the pairing, service and socket methods; the
// read-only socket list; and the codes of bluetooth_device_common with the two socket flags.
#include <gtest/gtest.h>

#include <map>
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
namespace Visibility = object_model::Visibility;

object_model::ClassPtr device() { return declared("btc_device"); }

object_model::MethodPtr own(const char* signature) {
    return device()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const global_events::EventRow kEvents[] = {
    {"on_btc_device_disconnected(btc_device)", 32, "__ZN6engine26on_btc_device_disconnectedEP10btc_device"},
    {"on_btc_device_error(btc_device, string, int32)", 40, "__ZN6engine19on_btc_device_errorEP10btc_deviceRK6stringi"},
    {"on_btc_device_discovered(btc_device)", 48, "__ZN6engine24on_btc_device_discoveredEP10btc_device"},
    {"on_btc_device_signal_strength_updated(btc_device)", 56,
     "__ZN6engine37on_btc_device_signal_strength_updatedEP10btc_device"},
    {"on_btc_device_paired(btc_device)", 64, "__ZN6engine20on_btc_device_pairedEP10btc_device"},
    {"on_btc_device_pairing_failure(btc_device, string)", 72,
     "__ZN6engine29on_btc_device_pairing_failureEP10btc_deviceRK6string"},
    {"on_btc_device_unpairing_failure(btc_device, string)", 80,
     "__ZN6engine31on_btc_device_unpairing_failureEP10btc_deviceRK6string"},
    {"on_btc_device_service_discovery_error(btc_device, string)", 88,
     "__ZN6engine37on_btc_device_service_discovery_errorEP10btc_deviceRK6string"},
    {"on_btc_device_unpaired(btc_device)", 96, "__ZN6engine22on_btc_device_unpairedEP10btc_device"},
    {"on_btc_device_pin_notification(btc_device)", 104, "__ZN6engine30on_btc_device_pin_notificationEP10btc_device"},
    {"on_btc_device_user_confirmation_requested(btc_device)", 112,
     "__ZN6engine41on_btc_device_user_confirmation_requestedEP10btc_device"},
    {"on_btc_device_user_confirmation_notification(btc_device, uint32)", 120,
     "__ZN6engine44on_btc_device_user_confirmation_notificationEP10btc_devicej"},
    {"on_btc_device_discover_services_complete(btc_device)", 128,
     "__ZN6engine40on_btc_device_discover_services_completeEP10btc_device"},
};

TEST(BtcDevice, RaisesItsEventsInTheGlobalScriptSpaceWithTheDeviceFirst) {
    for (const global_events::EventRow& row : kEvents) {
        global_events::expectGlobalEvent(device(), row);
        const object_model::MethodPtr event = own(row.signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->arguments.at(0).type.lock(), library().findType("btc_device")) << row.signature;
    }
    // The signal-strength event tells of the new value through its parameter's text only.
    const object_model::MethodPtr strength = own("on_btc_device_signal_strength_updated(btc_device)");
    EXPECT_EQ(strength->documentation, "");
    EXPECT_NE(strength->arguments.at(0).documentation, "");
    EXPECT_EQ(own("on_btc_device_paired(btc_device)")->documentation, "An asynchronous pairing has completed.");
    EXPECT_EQ(own("on_btc_device_paired(btc_device)")->arguments.at(0).documentation, "");
}

const MemberRow kMembers[] = {
    {"start_pairing()", "bool", Visibility::Public, 0, "__ZN6engine10btc_device13start_pairingEv", ""},
    {"start_unpairing()", "bool", Visibility::Public, 0, "__ZN6engine10btc_device15start_unpairingEv", ""},
    {"is_paired()", "bool", Visibility::Public, 0, "__ZN6engine10btc_device9is_pairedEv", ""},
    {"send_user_confirmation(bool)", "bool", Visibility::Public, 0, "__ZN6engine10btc_device22send_user_confirmationEb",
     ""},
    {"discover_services()", "uint32", Visibility::Public, 0, "__ZN6engine10btc_device17discover_servicesEv", ""},
    {"has_service(uuid)", "bool", Visibility::Public, 0, "__ZN6engine10btc_device11has_serviceERK4uuid", ""},
    {"remove_service(uuid)", "void", Visibility::Public, 0, "__ZN6engine10btc_device14remove_serviceERK4uuid", ""},
    {"remove_service_at(uint32)", "void", Visibility::Public, 0, "__ZN6engine10btc_device17remove_service_atEj", ""},
    {"clear_services()", "void", Visibility::Public, 0, "__ZN6engine10btc_device14clear_servicesEv", ""},
    {"open_socket(uint32, uuid)", "btc_socket", Visibility::Public, 0, "__ZN6engine10btc_device11open_socketEjRK4uuid",
     ""},
    {"remove_socket(btc_socket)", "void", Visibility::Public, 0, "__ZN6engine10btc_device13remove_socketEP10btc_socket",
     ""},
    {"clear_sockets()", "void", Visibility::Public, 0, "__ZN6engine10btc_device13clear_socketsEv", ""},
};

TEST(BtcDevice, PairsFindsServicesAndOpensSocketsByPlainMethods) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(device(), row);
    EXPECT_EQ(device()->vTableGetter->engineSymbol, "__ZN6engine10btc_device24___get_btc_device_vTableEv");
    EXPECT_TRUE(device()->sealed);
}

TEST(BtcDevice, ListsItsSocketsInAReadOnlyField) {
    class_facts::expectProperty(device(), {"sockets", "list", 344, class_facts::Reach::ReadOnlyField});
    EXPECT_EQ(device()->properties.at("sockets")->documentation,
              "The :k:class:`btc_socket<btc_socket>` objects created for this device.");
}

TEST(BtcDevice, AddsTheSocketFlagsToTheCodesOfADevice) {
    std::map<std::string, int64_t> expected = wireless_codes::codesOf(declared("bluetooth_device_common"), "uint32");
    expected.emplace("socket_io_read", 1);
    expected.emplace("socket_io_write", 2);
    EXPECT_EQ(wireless_codes::codesOf(device(), "uint32"), expected);
    // Both flags together open a socket for reading and writing.
    EXPECT_EQ(expected.at("socket_io_read") | expected.at("socket_io_write"), 3);
    EXPECT_EQ(device()->constants.at("error_connection_failed")->documentation, "Pairing failed.");
}

}  // namespace
