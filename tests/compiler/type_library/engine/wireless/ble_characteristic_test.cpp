// The declared `ble_characteristic`: its seven global events with the characteristic first, the
// four methods of reading, writing and watching the value (two sharing one text), the read-only
// value and its fields, and the codes, which differ from a service's in names and values.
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
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr characteristic() { return declared("ble_characteristic"); }

object_model::MethodPtr own(const char* signature) {
    return characteristic()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const global_events::EventRow kEvents[] = {
    {"on_ble_characteristic_discovered(ble_characteristic)", 32,
     "__ZN6engine32on_ble_characteristic_discoveredEP18ble_characteristic"},
    {"on_ble_characteristic_updated(ble_characteristic)", 40,
     "__ZN6engine29on_ble_characteristic_updatedEP18ble_characteristic"},
    {"on_ble_characteristic_error(ble_characteristic, string, int32)", 48,
     "__ZN6engine27on_ble_characteristic_errorEP18ble_characteristicRK6stringi"},
    {"on_ble_characteristic_write_failed(ble_characteristic)", 56,
     "__ZN6engine34on_ble_characteristic_write_failedEP18ble_characteristic"},
    {"on_ble_characteristic_read_failed(ble_characteristic)", 64,
     "__ZN6engine33on_ble_characteristic_read_failedEP18ble_characteristic"},
    {"on_ble_characteristic_service_invalidated(ble_characteristic)", 72,
     "__ZN6engine41on_ble_characteristic_service_invalidatedEP18ble_characteristic"},
    {"on_ble_characteristic_disconnected(ble_characteristic)", 80,
     "__ZN6engine34on_ble_characteristic_disconnectedEP18ble_characteristic"},
};

TEST(BleCharacteristic, RaisesItsEventsInTheGlobalScriptSpaceWithTheCharacteristicFirst) {
    for (const global_events::EventRow& row : kEvents) {
        global_events::expectGlobalEvent(characteristic(), row);
        const object_model::MethodPtr event = own(row.signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->arguments.at(0).name, "characteristic") << row.signature;
        EXPECT_EQ(event->arguments.at(0).documentation, "") << row.signature;
    }
    // The read and write failures carry one attention note.
    EXPECT_EQ(own("on_ble_characteristic_read_failed(ble_characteristic)")->documentation,
              own("on_ble_characteristic_write_failed(ble_characteristic)")->documentation);
    EXPECT_EQ(own("on_ble_characteristic_error(ble_characteristic, string, int32)")->documentation, "");
    EXPECT_EQ(own("on_ble_characteristic_service_invalidated(ble_characteristic)")->documentation,
              ".. attention::\n\n  Not used on Linux.");
}

const MemberRow kMembers[] = {
    {"get_parent_service()", "ble_service", Visibility::Public, 0,
     "__ZN6engine18ble_characteristic18get_parent_serviceEv", ""},
    {"set_value_async(data)", "void", Visibility::Public, 0, "__ZN6engine18ble_characteristic15set_value_asyncERK4data",
     ""},
    {"refresh_value_async()", "void", Visibility::Public, 0, "__ZN6engine18ble_characteristic19refresh_value_asyncEv",
     ""},
    {"notify_on_change(bool)", "void", Visibility::Public, 0, "__ZN6engine18ble_characteristic16notify_on_changeEb",
     ""},
};

TEST(BleCharacteristic, ReadsWritesAndWatchesItsValueByMethods) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(characteristic(), row);
    EXPECT_EQ(own("set_value_async(data)")->documentation, own("refresh_value_async()")->documentation);
    EXPECT_NE(own("refresh_value_async()")->documentation, "");
    EXPECT_EQ(own("get_parent_service()")->documentation, "");
    EXPECT_EQ(own("set_value_async(data)")->arguments.at(0).documentation, "");
    EXPECT_NE(own("notify_on_change(bool)")->arguments.at(0).documentation, "");
    EXPECT_EQ(characteristic()->vTableGetter->engineSymbol,
              "__ZN6engine18ble_characteristic32___get_ble_characteristic_vTableEv");
    EXPECT_TRUE(characteristic()->sealed);
}

TEST(BleCharacteristic, KeepsItsValueReadOnlyAndWithoutAccessors) {
    const PropertyRow rows[] = {
        {"state", "int32", 272, Reach::ReadOnlyField},
        {"characteristic_uuid", "uuid", 280, Reach::ReadOnlyField},
        {"value", "data", 296, Reach::ReadOnlyField},
        {"last_error", "int32", 320, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(characteristic(), row);
    for (const auto& [name, method] : characteristic()->methodsByName) {
        EXPECT_FALSE(name.starts_with("___")) << name;
    }
    EXPECT_EQ(characteristic()->properties.at("last_error")->documentation, "One of the ``error_`` constants.");
}

TEST(BleCharacteristic, NumbersItsCodesOtherwiseThanAService) {
    const std::map<std::string, int64_t> expected = {
        {"state_unknown", 0},      {"state_discovered", 2},       {"state_loading", 3},
        {"state_loaded", 4},       {"error_unknown", 4294967295}, {"error_none", 0},
        {"error_write_failed", 1}, {"error_read_failed", 2},      {"error_exception", 3},
    };
    EXPECT_EQ(wireless_codes::codesOf(characteristic(), "uint32"), expected);
    EXPECT_EQ(declared("ble_service")->constants.at("error_exception")->value.toUInt32(), 2u);
    EXPECT_EQ(characteristic()->constants.count("state_invalid"), 0u);
}

}  // namespace
