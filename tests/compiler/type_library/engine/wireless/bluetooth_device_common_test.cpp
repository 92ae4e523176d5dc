// The declared `bluetooth_device_common`: seven read-only fields that both kinds of device share,
// no method but the vTable getter, and the codes of state, type and errors, the states leaving out
// 1 and the unknown error unsigned while the property that reports it is signed.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/wireless/codes.h"

namespace {

using class_facts::declared;
using class_facts::PropertyRow;
using class_facts::Reach;

object_model::ClassPtr device() { return declared("bluetooth_device_common"); }

TEST(BluetoothDeviceCommon, ReadsEverythingADeviceSharesFromReadOnlyFields) {
    const PropertyRow rows[] = {
        {"state", "uint32", 280, Reach::ReadOnlyField},       {"type", "uint32", 284, Reach::ReadOnlyField},
        {"device_name", "string", 288, Reach::ReadOnlyField}, {"id", "string", 304, Reach::ReadOnlyField},
        {"services", "list", 320, Reach::ReadOnlyField},      {"signal_strength", "int32", 336, Reach::ReadOnlyField},
        {"last_error", "int32", 340, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(device(), row);
    std::set<std::string> undocumented;
    for (const auto& [name, property] : device()->properties) {
        if (property->documentation.empty()) undocumented.insert(name);
    }
    EXPECT_EQ(undocumented, std::set<std::string>{"state"});
    EXPECT_EQ(device()->properties.at("device_name")->documentation, "The device's name, which need not be unique.");
}

TEST(BluetoothDeviceCommon, HasNoMethodButTheVTableGetter) {
    EXPECT_TRUE(device()->methodsByName.empty());
    EXPECT_TRUE(device()->methodsBySignature.empty());
    ASSERT_TRUE(device()->vTableGetter);
    EXPECT_EQ(device()->vTableGetter->engineSymbol,
              "__ZN6engine23bluetooth_device_common37___get_bluetooth_device_common_vTableEv");
    EXPECT_TRUE(device()->sealed);
}

TEST(BluetoothDeviceCommon, NumbersTheStatesTypesAndErrorsOfADevice) {
    const std::map<std::string, int64_t> expected = {
        {"state_unknown", 0},
        {"state_discovered", 2},
        {"state_disconnected", 3},
        {"state_disconnecting", 4},
        {"state_connecting", 5},
        {"state_connected", 6},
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
    EXPECT_TRUE(wireless_codes::documentedCodes(device()).empty());
    EXPECT_EQ(device()->properties.at("last_error")->getType(), class_facts::library().findType("int32"));
}

TEST(BluetoothDeviceCommon, NamesBothKindsOfDeviceInItsText) {
    const std::string& text = device()->documentation;
    EXPECT_NE(text.find(":k:class:`ble_device<ble_device>`"), std::string::npos);
    EXPECT_NE(text.find(":k:class:`btc_device<btc_device>`"), std::string::npos);
}

}  // namespace
