// The declared `bluetooth_common`: the three read-only fields of the adapters' shared state, the
// nine methods with their symbols, the two removal methods sharing one text, no events, and the
// codes of three groups that share values, the states leaving out 4 and the unknown error unsigned.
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
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr common() { return declared("bluetooth_common"); }

const std::string& textOf(const char* signature) {
    return common()->findMethod(signature, object_model::ChainMode::OwnOnly)->documentation;
}

TEST(BluetoothCommon, ReadsTheAdapterStateFromReadOnlyFields) {
    const PropertyRow rows[] = {
        {"state", "uint32", 280, Reach::ReadOnlyField},
        {"devices", "list", 288, Reach::ReadOnlyField},
        {"last_error", "int32", 304, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(common(), row);
    EXPECT_EQ(common()->properties.at("last_error")->documentation, "One of the ``error_`` constants.");
}

const MemberRow kMembers[] = {
    {"is_enabled()", "bool", Visibility::Public, 0, "__ZN6engine16bluetooth_common10is_enabledEv", ""},
    {"enable()", "uint32", Visibility::Public, 0, "__ZN6engine16bluetooth_common6enableEv", ""},
    {"discover_devices(uint32)", "void", Visibility::Public, 0, "__ZN6engine16bluetooth_common16discover_devicesEj",
     ""},
    {"stop_device_discovery()", "void", Visibility::Public, 0, "__ZN6engine16bluetooth_common21stop_device_discoveryEv",
     ""},
    {"has_device(string)", "bool", Visibility::Public, 0, "__ZN6engine16bluetooth_common10has_deviceERK6string", ""},
    {"get_device(string)", "bluetooth_device_common", Visibility::Public, 0,
     "__ZN6engine16bluetooth_common10get_deviceERK6string", ""},
    {"remove_device(string)", "void", Visibility::Public, 0, "__ZN6engine16bluetooth_common13remove_deviceERK6string",
     ""},
    {"remove_device_at(uint32)", "void", Visibility::Public, 0, "__ZN6engine16bluetooth_common16remove_device_atEj",
     ""},
    {"clear_devices()", "void", Visibility::Public, 0, "__ZN6engine16bluetooth_common13clear_devicesEv", ""},
};

TEST(BluetoothCommon, DeclaresTheSharedAdapterMethodsAndNoEvents) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(common(), row);
    for (const auto& [name, method] : common()->methodsByName) {
        EXPECT_FALSE(method->has(Attribute::EventDeclaration)) << name;
        EXPECT_EQ(method->vTableOffset, 0u) << name;
        EXPECT_EQ(method->entersScript, 0u) << name;
    }
    EXPECT_EQ(common()->vTableGetter->engineSymbol, "__ZN6engine16bluetooth_common30___get_bluetooth_common_vTableEv");
    EXPECT_TRUE(common()->sealed);
}

TEST(BluetoothCommon, GivesTheTwoRemovalsOfADeviceOneText) {
    EXPECT_EQ(textOf("remove_device_at(uint32)"), textOf("remove_device(string)"));
    EXPECT_NE(textOf("remove_device(string)"), "");
    EXPECT_EQ(textOf("stop_device_discovery()"), "");
    EXPECT_EQ(textOf("is_enabled()"), "True when Bluetooth is enabled on the device.");
    const object_model::MethodPtr scan =
        common()->findMethod("discover_devices(uint32)", object_model::ChainMode::OwnOnly);
    EXPECT_NE(scan->arguments.at(0).documentation, "");
    EXPECT_EQ(
        common()->findMethod("get_device(string)", object_model::ChainMode::OwnOnly)->arguments.at(0).documentation,
        "");
}

TEST(BluetoothCommon, NumbersThreeGroupsOfCodesThatShareValues) {
    const std::map<std::string, int64_t> expected = {
        {"state_unknown", 0},
        {"state_no_bt", 1},
        {"state_granted", 2},
        {"state_denied", 3},
        {"state_disabled", 5},
        {"state_enabling", 6},
        {"state_enabled", 7},
        {"state_scanning", 8},
        {"scan_result_none", 0},
        {"scan_result_timeout", 1},
        {"scan_result_devices_found", 2},
        {"error_unknown", 4294967295},
        {"error_none", 0},
        {"error_not_ready", 1},
        {"error_bluetooth_hw_support_lost", 2},
        {"error_device_discovery_failed", 3},
        {"error_exception", 4},
    };
    EXPECT_EQ(wireless_codes::codesOf(common(), "uint32"), expected);
    EXPECT_EQ(wireless_codes::documentedCodes(common()), std::set<std::string>{"state_no_bt"});
}

TEST(BluetoothCommon, NamesBothAdaptersInItsText) {
    const std::string& text = common()->documentation;
    EXPECT_NE(text.find(":k:class:`ble<ble>`"), std::string::npos);
    EXPECT_NE(text.find(":k:class:`btc<btc>`"), std::string::npos);
}

}  // namespace
