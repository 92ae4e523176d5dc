// The declared `ibeacon`: the identity written through the engine's setters (the proximity UUID's
// taking its value by value), the payload a plain field and the state read-only; the five methods,
// the unsigned seconds of silencing; the three parameterless-or-error events as members of the
// class, not global events; and the codes, shared by name and value with ibeacon_listener.
#include <gtest/gtest.h>

#include <map>
#include <string>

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

object_model::ClassPtr beacon() { return declared("ibeacon"); }

object_model::MethodPtr own(const char* signature) {
    return beacon()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

TEST(Ibeacon, WritesItsIdentityThroughTheEnginesSetters) {
    const PropertyRow rows[] = {
        {"state", "int32", 272, Reach::ReadOnlyField},    {"last_error", "int32", 276, Reach::ReadOnlyField},
        {"proximity_uuid", "uuid", 280, Reach::SetField}, {"major", "uint16", 296, Reach::SetField},
        {"minor", "uint16", 298, Reach::SetField},        {"payload", "string", 304, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(beacon(), row);
    // The engine takes the proximity UUID by value.
    const MemberRow setters[] = {
        {"___proximity_uuid___setter(uuid)", "void", Visibility::Private, 0,
         "__ZN6engine7ibeacon14proximity_uuidE4uuid", ""},
        {"___major___setter(uint16)", "void", Visibility::Private, 0, "__ZN6engine7ibeacon5majorEt", ""},
        {"___minor___setter(uint16)", "void", Visibility::Private, 0, "__ZN6engine7ibeacon5minorEt", ""},
    };
    for (const MemberRow& row : setters) {
        class_facts::expectMember(beacon(), row);
        EXPECT_EQ(own(row.signature)->documentation, "") << row.signature;
        EXPECT_EQ(own(row.signature)->arguments.at(0).documentation, "") << row.signature;
    }
    for (const auto& [name, method] : beacon()->methodsByName) EXPECT_FALSE(name.ends_with("___getter")) << name;
    EXPECT_FALSE(own("___payload___setter(string)"));
    EXPECT_EQ(beacon()->properties.at("minor")->documentation,
              "A 16-bit, manufacturer-specific value subordinate to :k:prop:`major<ibeacon.major>`.");
}

const MemberRow kMembers[] = {
    {"start_monitoring_always()", "void", Visibility::Public, 0, "__ZN6engine7ibeacon23start_monitoring_alwaysEv", ""},
    {"start_monitoring_in_use_only()", "void", Visibility::Public, 0,
     "__ZN6engine7ibeacon28start_monitoring_in_use_onlyEv", ""},
    {"stop()", "void", Visibility::Public, 0, "__ZN6engine7ibeacon4stopEv", ""},
    // Unlike ibeacon_listener's, the seconds are unsigned.
    {"silence_beacon_for(uint32, uint32)", "void", Visibility::Public, 0, "__ZN6engine7ibeacon18silence_beacon_forEjj",
     ""},
    {"unsilence_beacon_for(uint32)", "void", Visibility::Public, 0, "__ZN6engine7ibeacon20unsilence_beacon_forEj", ""},
    {"on_enter_region()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine7ibeacon15on_enter_regionEv", ""},
    {"on_leave_region()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine7ibeacon15on_leave_regionEv", ""},
    {"on_error(int32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine7ibeacon8on_errorEiRK6string", ""},
};

TEST(Ibeacon, DeclaresItsMethodsAndMemberEventsWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(beacon(), row);
    const std::map<std::string, uint64_t> slots = {
        {"on_enter_region()", 32}, {"on_leave_region()", 40}, {"on_error(int32, string)", 48}};
    for (const auto& [signature, slot] : slots) {
        EXPECT_EQ(own(signature.c_str())->vTableOffset, slot) << signature;
        EXPECT_NE(library().findGlobalEvent(signature), own(signature.c_str())) << signature;
    }
    const object_model::MethodPtr error = own("on_error(int32, string)");
    EXPECT_EQ(error->documentation, "");
    EXPECT_NE(error->arguments.at(0).documentation, "");
    EXPECT_EQ(error->arguments.at(1).documentation, "");
    EXPECT_EQ(beacon()->vTableGetter->engineSymbol, "__ZN6engine7ibeacon21___get_ibeacon_vTableEv");
    EXPECT_FALSE(beacon()->sealed);
}

TEST(Ibeacon, SharesTheErrorTypesAndSuppressionBitsOfTheListener) {
    const std::map<std::string, int64_t> codes = wireless_codes::codesOf(beacon(), "uint32");
    const std::map<std::string, int64_t> states = {
        {"unknown", 0}, {"out_of_region", 3}, {"in_region", 4}, {"error", 1}};
    const std::map<std::string, int64_t> listener = wireless_codes::codesOf(declared("ibeacon_listener"), "uint32");
    size_t shared = 0;
    for (const auto& [name, value] : codes) {
        if (name.starts_with("error_type_") || name.starts_with("suppress_")) {
            EXPECT_EQ(listener.at(name), value) << name;
            ++shared;
        } else {
            EXPECT_EQ(states.at(name), value) << name;
        }
    }
    EXPECT_EQ(shared, 11u);
    EXPECT_EQ(codes.size(), 15u);
    EXPECT_TRUE(wireless_codes::documentedCodes(beacon()).empty());
}

}  // namespace
