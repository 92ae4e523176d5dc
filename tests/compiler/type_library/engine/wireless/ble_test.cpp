// The declared `ble`: its seven global events in their slots and in the library's table of global
// events, the four-argument scan beside the base's one-argument form, no properties, and the codes
// of bluetooth_common again with the hardware-lost error under the engine's own spelling.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"
#include "compiler/type_library/engine/wireless/codes.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr ble() { return declared("ble"); }

const global_events::EventRow kEvents[] = {
    {"on_ble_enabled()", 32, "__ZN6engine14on_ble_enabledEv"},
    {"on_ble_disabled()", 40, "__ZN6engine15on_ble_disabledEv"},
    {"on_ble_error(string, int32)", 48, "__ZN6engine12on_ble_errorERK6stringi"},
    {"on_ble_error_unknown_state()", 56, "__ZN6engine26on_ble_error_unknown_stateEv"},
    {"on_ble_lost_bt_support()", 64, "__ZN6engine22on_ble_lost_bt_supportEv"},
    {"on_ble_devices_discovered(uint32)", 72, "__ZN6engine25on_ble_devices_discoveredEj"},
    {"on_ble_device_discovery_error(string, int32)", 80, "__ZN6engine29on_ble_device_discovery_errorERK6stringi"},
};

TEST(Ble, RaisesItsEventsInTheGlobalScriptSpace) {
    for (const global_events::EventRow& row : kEvents) global_events::expectGlobalEvent(ble(), row);
    EXPECT_EQ(ble()->findMethod("on_ble_enabled()", object_model::ChainMode::OwnOnly)->documentation,
              "Raised when Bluetooth becomes enabled after being disabled, whether at the application's request or "
              "by any other means on the device.");
    const object_model::MethodPtr error =
        ble()->findMethod("on_ble_error(string, int32)", object_model::ChainMode::OwnOnly);
    EXPECT_EQ(error->arguments.at(0).documentation, "");
    EXPECT_EQ(error->arguments.at(1).documentation, "One of the ``error_`` constants.");
}

TEST(Ble, ScansWithThreeFiltersBesideTheBaseOneArgumentScan) {
    const MemberRow members[] = {
        {"has_ble()", "bool", Visibility::Public, 0, "__ZN6engine3ble7has_bleEv", ""},
        {"discover_devices(list, list, list, uint32)", "void", Visibility::Public, 0,
         "__ZN6engine3ble16discover_devicesERK4listRK4listRK4listj", ""},
    };
    for (const MemberRow& row : members) class_facts::expectMember(ble(), row);
    EXPECT_FALSE(ble()->findMethod("discover_devices(uint32)", object_model::ChainMode::OwnOnly));
    const object_model::MethodPtr inherited =
        ble()->findMethod("discover_devices(uint32)", object_model::ChainMode::DerivedFirst);
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->getOwner(), declared("bluetooth_common"));
    const object_model::MethodPtr scan =
        ble()->findMethod("discover_devices(list, list, list, uint32)", object_model::ChainMode::OwnOnly);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(scan->arguments.at(i).documentation, "") << scan->arguments.at(i).name;
    EXPECT_EQ(scan->arguments.at(3).documentation, "");
    EXPECT_EQ(ble()->vTableGetter->engineSymbol, "__ZN6engine3ble17___get_ble_vTableEv");
    EXPECT_TRUE(ble()->properties.empty());
    EXPECT_TRUE(ble()->sealed);
}

TEST(Ble, RepeatsTheAdapterCodesWithTheEnginesSpellingOfTheHardwareLoss) {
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
        {"error_bletooth_hw_support_lost", 2},
        {"error_device_discovery_failed", 3},
        {"error_exception", 4},
    };
    EXPECT_EQ(wireless_codes::codesOf(ble(), "uint32"), expected);
    // The base's spelling still resolves on ble, to the base's constant.
    const object_model::ConstantPtr base = ble()->findConstant("error_bluetooth_hw_support_lost");
    EXPECT_EQ(base, declared("bluetooth_common")->constants.at("error_bluetooth_hw_support_lost"));
    const std::set<std::string> documented = {"state_no_bt",
                                              "state_scanning",
                                              "error_unknown",
                                              "error_none",
                                              "error_not_ready",
                                              "error_bletooth_hw_support_lost",
                                              "error_device_discovery_failed",
                                              "error_exception"};
    EXPECT_EQ(wireless_codes::documentedCodes(ble()), documented);
}

TEST(Ble, NamesTheFourBluetoothLeClassesAndTheClassicAdapterInItsText) {
    const std::string& text = ble()->documentation;
    for (const char* reference :
         {":k:class:`ble<ble>`", ":k:class:`ble_device<ble_device>`", ":k:class:`ble_service<ble_service>`",
          ":k:class:`ble_characteristic<ble_characteristic>`", ":k:class:`btc<btc>`"}) {
        EXPECT_NE(text.find(reference), std::string::npos) << reference;
    }
}

}  // namespace
