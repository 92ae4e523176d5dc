// The declared `ibeacon_listener`: its fourteen methods with their symbols, four names of them
// overloaded in declaration order; the three events as members of the class, not global events; the
// read-only fields without accessors; the error list shared by a property and a parameter; and the
// states, error types and suppression bits.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/wireless/codes.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr listener() { return declared("ibeacon_listener"); }

object_model::MethodPtr own(const char* signature) {
    return listener()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const MemberRow kMembers[] = {
    {"start_monitoring_always(map)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener23start_monitoring_alwaysERK3map", ""},
    {"start_monitoring_in_use_only(map)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener28start_monitoring_in_use_onlyERK3map", ""},
    {"start_monitoring_always()", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener23start_monitoring_alwaysEv", ""},
    {"start_monitoring_in_use_only()", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener28start_monitoring_in_use_onlyEv", ""},
    {"add_proximity_uuid(uuid, string)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener18add_proximity_uuidERK4uuidRK6string", ""},
    {"remove_proximity_uuid(uuid, string)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener21remove_proximity_uuidERK4uuidRK6string", ""},
    {"clear()", "void", Visibility::Public, 0, "__ZN6engine16ibeacon_listener5clearEv", ""},
    {"stop()", "void", Visibility::Public, 0, "__ZN6engine16ibeacon_listener4stopEv", ""},
    {"silence_beacons_for(uuid, uint32, int32)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener19silence_beacons_forERK4uuidji", ""},
    {"unsilence_beacons_for(uuid, uint32)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener21unsilence_beacons_forERK4uuidj", ""},
    {"silence_beacons_for(uuid, uint16, uint32, int32)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener19silence_beacons_forERK4uuidtji", ""},
    {"unsilence_beacons_for(uuid, uint16, uint32)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener21unsilence_beacons_forERK4uuidtj", ""},
    {"silence_beacon_for(uuid, uint16, uint16, uint32, int32)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener18silence_beacon_forERK4uuidttji", ""},
    {"unsilence_beacon_for(uuid, uint16, uint16, uint32)", "void", Visibility::Public, 0,
     "__ZN6engine16ibeacon_listener20unsilence_beacon_forERK4uuidttj", ""},
};

TEST(IbeaconListener, DeclaresItsMethodsWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(listener(), row);
    EXPECT_EQ(listener()->vTableGetter->engineSymbol,
              "__ZN6engine16ibeacon_listener30___get_ibeacon_listener_vTableEv");
    EXPECT_FALSE(listener()->sealed);
}

TEST(IbeaconListener, KeepsItsOverloadsInDeclarationOrder) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"start_monitoring_always", {"start_monitoring_always(map)", "start_monitoring_always()"}},
        {"start_monitoring_in_use_only", {"start_monitoring_in_use_only(map)", "start_monitoring_in_use_only()"}},
        {"silence_beacons_for",
         {"silence_beacons_for(uuid, uint32, int32)", "silence_beacons_for(uuid, uint16, uint32, int32)"}},
        {"unsilence_beacons_for",
         {"unsilence_beacons_for(uuid, uint32)", "unsilence_beacons_for(uuid, uint16, uint32)"}},
        {"silence_beacon_for", {"silence_beacon_for(uuid, uint16, uint16, uint32, int32)"}},
        {"unsilence_beacon_for", {"unsilence_beacon_for(uuid, uint16, uint16, uint32)"}},
    };
    for (const auto& [name, signatures] : expected) {
        std::vector<std::string> overloads;
        const auto [begin, end] = listener()->methodsByName.equal_range(name);
        for (auto it = begin; it != end; ++it) overloads.push_back(it->second->getSignature());
        EXPECT_EQ(overloads, signatures) << name;
    }
}

TEST(IbeaconListener, HasItsEventsAsMembersInSlotsFromTheEndOfStobj) {
    const MemberRow events[] = {
        {"on_enter_region(uuid, uint16, uint16, string)", "void", Visibility::Public, Attribute::EventDeclaration,
         "__ZN6engine16ibeacon_listener15on_enter_regionERK4uuidttRK6string", ""},
        {"on_leave_region(uuid, uint16, uint16, string)", "void", Visibility::Public, Attribute::EventDeclaration,
         "__ZN6engine16ibeacon_listener15on_leave_regionERK4uuidttRK6string", ""},
        {"on_error(int32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
         "__ZN6engine16ibeacon_listener8on_errorEiRK6string", ""},
    };
    uint64_t slot = 32;
    for (const MemberRow& row : events) {
        class_facts::expectMember(listener(), row);
        const object_model::MethodPtr event = own(row.signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, slot) << row.signature;
        EXPECT_NE(library().findGlobalEvent(row.signature), event) << row.signature;
        slot += 8;
    }
}

TEST(IbeaconListener, ReadsItsStateErrorAndBeaconsFromReadOnlyFieldsWithoutAccessors) {
    const PropertyRow rows[] = {
        {"state", "int32", 272, Reach::ReadOnlyField},
        {"last_error", "int32", 276, Reach::ReadOnlyField},
        {"proximity_uuid_payloads", "map", 280, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(listener(), row);
    for (const auto& [name, method] : listener()->methodsByName) {
        EXPECT_FALSE(name.ends_with("___getter") || name.ends_with("___setter")) << name;
    }
}

TEST(IbeaconListener, SilencesForSignedSecondsAndUnsignedEventBits) {
    for (const char* signature :
         {"silence_beacons_for(uuid, uint32, int32)", "silence_beacons_for(uuid, uint16, uint32, int32)",
          "silence_beacon_for(uuid, uint16, uint16, uint32, int32)"}) {
        const object_model::MethodPtr silence = own(signature);
        ASSERT_TRUE(silence) << signature;
        EXPECT_EQ(silence->arguments.back().name, "seconds") << signature;
        EXPECT_EQ(silence->arguments.back().type.lock(), library().findType("int32")) << signature;
        EXPECT_EQ(silence->arguments.back().documentation, "How many seconds enter and leave events stay suppressed.");
    }
}

TEST(IbeaconListener, DocumentsOnlyTheParametersOfItsErrorEvent) {
    const object_model::MethodPtr error = own("on_error(int32, string)");
    EXPECT_EQ(error->documentation, "");
    EXPECT_EQ(error->arguments.at(1).documentation, "An optional message, possibly an empty string.");
    // The error type's text is the list that closes the text of last_error.
    const std::string& list = error->arguments.at(0).documentation;
    ASSERT_NE(list, "");
    EXPECT_TRUE(listener()->properties.at("last_error")->documentation.ends_with(list));
    EXPECT_EQ(own("add_proximity_uuid(uuid, string)")->arguments.at(1).documentation, "");
}

TEST(IbeaconListener, NumbersItsStatesOutOfDeclarationOrder) {
    const std::map<std::string, int64_t> expected = {
        {"unknown", 0},
        {"monitoring", 2},
        {"error", 1},
        {"error_type_none", 0},
        {"error_type_authorization_undetermined", 1},
        {"error_type_authorization_denied", 2},
        {"error_type_malformed_ibeacon_id", 3},
        {"error_type_out_of_memory", 4},
        {"error_type_unsupported", 5},
        {"error_type_unknown_error", 6},
        {"suppress_none", 0},
        {"suppress_enter", 1},
        {"suppress_leave", 2},
        {"suppress_both", 3},
    };
    const std::map<std::string, int64_t> codes = wireless_codes::codesOf(listener(), "uint32");
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(codes.at("suppress_both"), codes.at("suppress_enter") | codes.at("suppress_leave"));
    EXPECT_TRUE(wireless_codes::documentedCodes(listener()).empty());
}

}  // namespace
