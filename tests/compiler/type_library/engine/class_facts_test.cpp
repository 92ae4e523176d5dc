// The numbers of every declared engine class as one value per class: superclass, layout, sealed
// flag, member counts, further names, global instance and whether it has a text of its own. The
// constant-only classes (key, tween, blendmode, modifier) have the layout of baseobj and no member
// but the vTable getter: scripts make none of them, so they get no lifecycle members. What a class
// holds beyond its numbers is in its own test.
#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

struct FactsRow {
    const char* name;
    class_facts::ClassFacts facts;
};

class EngineClassFacts : public testing::TestWithParam<FactsRow> {};

TEST_P(EngineClassFacts, AreThoseOfTheClassDeclaration) {
    const FactsRow& row = GetParam();
    const object_model::ClassPtr declared = class_facts::declared(row.name);
    EXPECT_EQ(class_facts::factsOf(declared), row.facts);
    // Every method is filed under a signature of its own: no overload repeats another.
    EXPECT_EQ(declared->methodsBySignature.size(), declared->methodsByName.size());
    EXPECT_FALSE(declared->abstract);
    ASSERT_TRUE(declared->vTableGetter);
    EXPECT_EQ(declared->vTableGetter->name, std::string("___get_") + row.name + "_vTable");
}

// A constant-only class: baseobj's layout, sealed, `constants` constants and nothing else.
constexpr class_facts::ClassFacts constantHolder(size_t constants, bool documented) {
    return {.superclass = "baseobj", .size = 136, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
            .sealed = true, .constants = constants, .documented = documented};
}

const FactsRow kClasses[] = {
    {"baseobj", {.superclass = "", .size = 136, .alignment = 8, .tailOffset = 0, .vTableTail = 32, .sealed = false,
                 .properties = 5, .methods = 132, .events = 3, .constants = 6, .documented = true}},
    {"stobj", {.superclass = "baseobj", .size = 272, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
               .sealed = false, .properties = 3, .methods = 43, .documented = true}},
    {"visobj", {.superclass = "stobj", .size = 736, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                .sealed = true, .properties = 62, .methods = 67, .events = 24, .constants = 10, .memberAliases = 12,
                .documented = true}},
    // Scripts derive from group and style.
    {"group", {.superclass = "visobj", .size = 752, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
               .sealed = false, .properties = 3, .methods = 4, .constants = 4}},
    {"style", {.superclass = "stobj", .size = 432, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
               .sealed = false, .properties = 29, .methods = 30, .constants = 12, .propertyAliases = 8}},
    {"key", constantHolder(181, false)},
    {"tween", constantHolder(56, false)},
    {"blendmode", constantHolder(26, false)},
    {"modifier", constantHolder(29, true)},
    // The sensors, their container and io are one object each, reached through `system`; their
    // events (but the container's) are raised in the global script space.
    {"accelerometer", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 64,
                       .sealed = true, .properties = 2, .methods = 6, .events = 4, .constants = 5,
                       .memberAliases = 3, .documented = true}},
    {"compass", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 64,
                 .sealed = true, .properties = 2, .methods = 6, .events = 4, .constants = 5, .documented = true}},
    {"gps", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 64, .sealed = true,
             .properties = 5, .methods = 6, .events = 4, .constants = 4, .propertyAliases = 2, .documented = true}},
    {"sensors", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                 .sealed = true, .properties = 3, .methods = 3}},
    {"io", {.superclass = "stobj", .size = 272, .alignment = 8, .tailOffset = 0, .vTableTail = 64, .sealed = true,
            .methods = 65, .events = 4, .constants = 8, .instanceName = "io", .documented = true}},
    // Scripts make fingers and hands for a depth camera to fill: three generated members each.
    {"finger", {.superclass = "stobj", .size = 336, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                .sealed = false, .properties = 8, .methods = 3}},
    {"hand", {.superclass = "stobj", .size = 384, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
              .sealed = false, .properties = 13, .methods = 3}},
    // The application shell: scripts make timers; the one tuning object and the window are the
    // engine's.
    {"timer", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 40,
               .sealed = false, .properties = 4, .methods = 9, .events = 1, .constants = 4, .documented = true}},
    {"tuning", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                .sealed = true, .properties = 16, .methods = 2}},
    {"window", {.superclass = "visobj", .size = 1088, .alignment = 16, .tailOffset = 0, .vTableTail = 560,
                .sealed = true, .properties = 37, .methods = 70, .events = 42, .constants = 43,
                .propertyAliases = 1, .instanceName = "window"}},
    // The application shell: one object each, made by the engine. Program's 46 methods are its 23
    // methods (18 removed), 20 events (5 removed) and 3 accessors; system's 63 its 28 methods, 11
    // events and 24 accessors; metrics' 11 its 4 methods and 7 accessors.
    {"program", {.superclass = "stobj", .size = 592, .alignment = 8, .tailOffset = 0, .vTableTail = 152,
                 .sealed = true, .properties = 33, .methods = 46, .events = 20, .constants = 5,
                 .instanceName = "program"}},
    {"system", {.superclass = "stobj", .size = 1064, .alignment = 8, .tailOffset = 0, .vTableTail = 120,
                .sealed = true, .properties = 103, .methods = 63, .events = 11, .memberAliases = 14,
                .propertyAliases = 3, .instanceName = "system"}},
    {"metrics", {.superclass = "stobj", .size = 1368, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                 .sealed = true, .properties = 37, .methods = 11, .propertyAliases = 1, .documented = true}},
    // Scripts make and subclass the VR runtime, the depth camera and the networking classes; the
    // depth camera, e-mail and name resolver classes carry no text of their own.
    {"open_vr", {.superclass = "stobj", .size = 816, .alignment = 16, .tailOffset = 0, .vTableTail = 80,
                 .sealed = false, .properties = 18, .methods = 15, .events = 6, .constants = 4, .documented = true}},
    {"realsense_camera", {.superclass = "stobj", .size = 400, .alignment = 8, .tailOffset = 0, .vTableTail = 112,
                          .sealed = false, .properties = 39, .methods = 45, .events = 10, .constants = 5}},
    {"email", {.superclass = "stobj", .size = 368, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
               .sealed = false, .properties = 7, .methods = 11, .events = 3, .constants = 6}},
    {"network_name_resolver", {.superclass = "stobj", .size = 272, .alignment = 8, .tailOffset = 0,
                               .vTableTail = 48, .sealed = false, .methods = 6, .events = 2}},
    {"http", {.superclass = "stobj", .size = 488, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
              .sealed = false, .properties = 14, .methods = 24, .events = 3, .constants = 87, .documented = true}},
    // The wireless and device-link classes. The adapters, devices, services, characteristics and
    // sockets, NFC, Wi-Fi and the advertising identifier are the engine's objects, sealed; their
    // events (but advertising's none) are global. Scripts make and subclass the beacons and the
    // serial port. Ble_service's 18 methods are its 10 methods, 7 events and the device's getter;
    // btc_socket's 9 its 2 methods, 6 events and the getter; wifi's 9 include the 2 removed
    // switches; ibeacon's 14 are its 5 methods, the 3 generated members, 3 events and 3 setters;
    // serial_port's 21 its 6 methods, 3 generated members, 7 events and 5 setters.
    {"bluetooth_common", {.superclass = "stobj", .size = 312, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                          .sealed = true, .properties = 3, .methods = 9, .constants = 17, .documented = true}},
    {"bluetooth_device_common", {.superclass = "stobj", .size = 344, .alignment = 8, .tailOffset = 0,
                                 .vTableTail = 32, .sealed = true, .properties = 7, .constants = 16,
                                 .documented = true}},
    {"ble", {.superclass = "bluetooth_common", .size = 312, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
             .sealed = true, .methods = 9, .events = 7, .constants = 17, .documented = true}},
    {"ble_device", {.superclass = "bluetooth_device_common", .size = 400, .alignment = 8, .tailOffset = 0,
                    .vTableTail = 120, .sealed = true, .properties = 2, .methods = 20, .events = 11,
                    .constants = 17, .documented = true}},
    {"ble_service", {.superclass = "stobj", .size = 352, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
                     .sealed = true, .properties = 6, .methods = 18, .events = 7, .constants = 9,
                     .documented = true}},
    {"ble_characteristic", {.superclass = "stobj", .size = 344, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
                            .sealed = true, .properties = 4, .methods = 11, .events = 7, .constants = 9,
                            .documented = true}},
    {"btc", {.superclass = "bluetooth_common", .size = 312, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
             .sealed = true, .methods = 8, .events = 7, .constants = 17, .documented = true}},
    {"btc_device", {.superclass = "bluetooth_device_common", .size = 360, .alignment = 8, .tailOffset = 0,
                    .vTableTail = 136, .sealed = true, .properties = 1, .methods = 25, .events = 13,
                    .constants = 18, .documented = true}},
    {"btc_socket", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 80,
                    .sealed = true, .properties = 4, .methods = 9, .events = 6, .constants = 11,
                    .documented = true}},
    {"ibeacon_listener", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
                          .sealed = false, .properties = 3, .methods = 20, .events = 3, .constants = 14,
                          .documented = true}},
    {"ibeacon", {.superclass = "stobj", .size = 328, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
                 .sealed = false, .properties = 6, .methods = 14, .events = 3, .constants = 15, .documented = true}},
    {"advertising", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                     .sealed = true, .properties = 1, .methods = 1, .documented = true}},
    {"nfc", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 48, .sealed = true,
             .properties = 1, .methods = 3, .events = 2, .constants = 6, .documented = true}},
    {"nfc_device", {.superclass = "stobj", .size = 344, .alignment = 8, .tailOffset = 0, .vTableTail = 40,
                    .sealed = true, .properties = 6, .methods = 3, .events = 1, .constants = 3}},
    {"serial_port", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
                     .sealed = false, .properties = 6, .methods = 21, .events = 7, .constants = 18,
                     .documented = true}},
    {"wifi", {.superclass = "stobj", .size = 280, .alignment = 8, .tailOffset = 0, .vTableTail = 56, .sealed = true,
              .methods = 9, .events = 3, .constants = 5, .documented = true}},
};

INSTANTIATE_TEST_SUITE_P(Library, EngineClassFacts, testing::ValuesIn(kClasses), testing_support::NameBy(&FactsRow::name));

// The classes below stobj whose objects scripts make (`instance timer t`, `define http H`) hold the
// generated constructors and destructor, named by the engine's rule for the class; the classes of
// the engine's own objects hold none.
struct MadeRow {
    const char* name;
    bool madeByScripts;
};

class ScriptMadeClasses : public testing::TestWithParam<MadeRow> {};

TEST_P(ScriptMadeClasses, HoldTheGeneratedConstructorsAndDestructor) {
    namespace Attribute = object_model::MethodAttribute;
    namespace Visibility = object_model::Visibility;
    const MadeRow& row = GetParam();
    const object_model::ClassPtr declared = class_facts::declared(row.name);
    const std::string name = row.name;
    const std::string owner = "__ZN6engine" + std::to_string(name.size()) + name;
    const class_facts::MemberRow generated[] = {
        {"___aconstructor(stobj, string)", "stobj", Visibility::Private, Attribute::Static | Attribute::Generated,
         "", ""},
        {"___bconstructor(uint64, uint64, stobj, __vtableptr, string)", row.name, Visibility::Private,
         Attribute::Static | Attribute::Generated, "", ""},
        {"___destructor()", "void", Visibility::Private, Attribute::Override | Attribute::Generated, "", ""},
    };
    const std::string symbols[] = {owner + "C3EP5stobjRK6string", owner + "C2EyyP5stobjPKyRK6string", owner + "D1Ev"};
    for (size_t i = 0; i < std::size(generated); ++i) {
        if (!row.madeByScripts) {
            EXPECT_FALSE(declared->findMethod(generated[i].signature, object_model::ChainMode::OwnOnly))
                << generated[i].signature;
            continue;
        }
        class_facts::MemberRow expected = generated[i];
        expected.symbol = symbols[i].c_str();
        class_facts::expectMember(declared, expected);
        // Only the allocating constructor passes control into script code.
        const object_model::MethodPtr method =
            declared->findMethod(generated[i].signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(method);
        EXPECT_EQ(method->entersScript, i == 0 ? 1u : 0u) << generated[i].signature;
    }
}

const MadeRow kMadeClasses[] = {
    {"stobj", true}, {"group", true}, {"style", true}, {"timer", true}, {"finger", true}, {"hand", true},
    {"open_vr", true}, {"realsense_camera", true}, {"email", true}, {"network_name_resolver", true},
    {"http", true},
    // The engine's own objects, reached through the global objects.
    {"visobj", false}, {"program", false}, {"system", false}, {"metrics", false}, {"tuning", false},
    {"window", false}, {"io", false}, {"sensors", false}, {"accelerometer", false}, {"compass", false},
    {"gps", false},
    // The wireless classes: scripts make the beacons and the serial port; the engine hands out all the
    // others, which declare no constructors.
    {"ibeacon_listener", true}, {"ibeacon", true}, {"serial_port", true},
    {"bluetooth_common", false}, {"bluetooth_device_common", false}, {"ble", false}, {"ble_device", false},
    {"ble_service", false}, {"ble_characteristic", false}, {"btc", false}, {"btc_device", false},
    {"btc_socket", false}, {"advertising", false}, {"nfc", false}, {"nfc_device", false}, {"wifi", false},
};

INSTANTIATE_TEST_SUITE_P(Library, ScriptMadeClasses, testing::ValuesIn(kMadeClasses),
                         testing_support::NameBy(&MadeRow::name));

}  // namespace
