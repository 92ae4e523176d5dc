// The declared `btc`: its seven global events, whose slots leave the declaration order for the
// error, in the library's table of global events; the one method of its own; no properties; and
// the codes of bluetooth_common again under the same names.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"
#include "compiler/type_library/engine/wireless/codes.h"

namespace {

using class_facts::declared;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr btc() { return declared("btc"); }

// In the order of declaration: the error, declared fifth, takes the third slot.
const global_events::EventRow kEvents[] = {
    {"on_btc_enabled()", 32, "__ZN6engine14on_btc_enabledEv"},
    {"on_btc_disabled()", 40, "__ZN6engine15on_btc_disabledEv"},
    {"on_btc_error_unknown_state()", 56, "__ZN6engine26on_btc_error_unknown_stateEv"},
    {"on_btc_lost_bt_support()", 64, "__ZN6engine22on_btc_lost_bt_supportEv"},
    {"on_btc_error(string, int32)", 48, "__ZN6engine12on_btc_errorERK6stringi"},
    {"on_btc_devices_discovered(uint32)", 72, "__ZN6engine25on_btc_devices_discoveredEj"},
    {"on_btc_device_discovery_error(string)", 80, "__ZN6engine29on_btc_device_discovery_errorERK6string"},
};

TEST(Btc, RaisesItsEventsInTheGlobalScriptSpaceInSlotsOfTheEnginesOrder) {
    for (const global_events::EventRow& row : kEvents) global_events::expectGlobalEvent(btc(), row);
    const object_model::MethodPtr error =
        btc()->findMethod("on_btc_error(string, int32)", object_model::ChainMode::OwnOnly);
    EXPECT_EQ(error->arguments.at(0).documentation, "");
    EXPECT_EQ(error->arguments.at(1).documentation, "One of the ``error_`` constants.");
    EXPECT_EQ(btc()->findMethod("on_btc_lost_bt_support()", object_model::ChainMode::OwnOnly)->documentation,
              "The Bluetooth hardware has gone, for example a USB Bluetooth adapter was unplugged.");
}

TEST(Btc, TellsWhetherClassicBluetoothIsThereByAPlainMethod) {
    class_facts::expectMember(btc(), {"has_btc()", "bool", Visibility::Public, 0, "__ZN6engine3btc7has_btcEv", ""});
    EXPECT_EQ(btc()->vTableGetter->engineSymbol, "__ZN6engine3btc17___get_btc_vTableEv");
    EXPECT_TRUE(btc()->properties.empty());
    EXPECT_TRUE(btc()->sealed);
}

TEST(Btc, RepeatsTheAdapterCodesUnderTheSameNames) {
    const std::map<std::string, int64_t> codes = wireless_codes::codesOf(btc(), "uint32");
    EXPECT_EQ(codes, wireless_codes::codesOf(declared("bluetooth_common"), "uint32"));
    EXPECT_EQ(codes.at("error_unknown"), 4294967295);
    EXPECT_EQ(codes.at("state_denied"), 3);
    EXPECT_EQ(codes.at("state_disabled"), 5);
    // The class's own constants, not the base's.
    EXPECT_NE(btc()->findConstant("state_no_bt"), declared("bluetooth_common")->constants.at("state_no_bt"));
}

}  // namespace
