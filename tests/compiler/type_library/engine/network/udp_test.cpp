// The declared `udp`: the setters of the local port and the IP version named after their
// properties, the read-only rest, the members with their engine symbols, the three events as
// members of the class, and the texts: only the two defaults and the class text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr udp() { return declared("udp"); }

object_model::MethodPtr member(const char* signature) {
    return udp()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const MemberRow kUdpMembers[] = {
    // The setters name the property and take the value as it is.
    {"___local_port___setter(uint16)", "void", Visibility::Private, 0, "__ZN6engine3udp10local_portEt", ""},
    {"___is_v4___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine3udp5is_v4Eb", ""},
    {"open()", "bool", Visibility::Public, 0, "__ZN6engine3udp4openEv", ""},
    {"close()", "bool", Visibility::Public, 0, "__ZN6engine3udp5closeEv", ""},
    {"send_to(string, uint16, data)", "bool", Visibility::Public, 0, "__ZN6engine3udp7send_toERK6stringtRK4data", ""},
    {"on_error(int32, string, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine3udp8on_errorEiRK6stringRK6string", ""},
    {"on_sent()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine3udp7on_sentEv", ""},
    {"on_received(string, uint16, data)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine3udp11on_receivedERK6stringtRK4data", ""},
};

TEST(Udp, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kUdpMembers) class_facts::expectMember(udp(), row);
    ASSERT_TRUE(udp()->vTableGetter);
    EXPECT_EQ(udp()->vTableGetter->engineSymbol, "__ZN6engine3udp17___get_udp_vTableEv");
}

// Only the local port and the IP version are the script's to set.
constexpr PropertyRow kUdpProperties[] = {
    {"opened", "bool", 272, Reach::ReadOnlyField},
    {"local_host", "string", 280, Reach::ReadOnlyField},
    {"local_port", "uint16", 296, Reach::SetField},
    {"is_v4", "bool", 298, Reach::SetField},
    {"receive_buffer_size", "uint32", 300, Reach::ReadOnlyField},
    {"send_buffer_size", "uint32", 304, Reach::ReadOnlyField},
};

TEST(Udp, SetsItsPortAndIpVersionThroughTheEngineAndReadsTheRest) {
    for (const PropertyRow& row : kUdpProperties) class_facts::expectProperty(udp(), row);
    EXPECT_EQ(udp()->properties.size(), std::size(kUdpProperties));
    EXPECT_TRUE(udp()->constants.empty());
}

TEST(Udp, RaisesItsEventsAsMembersOfTheClass) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_error(int32, string, string)", 32}, {"on_sent()", 40}, {"on_received(string, uint16, data)", 48}};
    for (const auto& [signature, offset] : slots) {
        SCOPED_TRACE(signature);
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, offset);
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration) << "not static";
        EXPECT_NE(library().findGlobalEvent(signature), event) << "a member, not a global event";
    }
    for (const auto& [signature, registered] : library().globalEvents()) {
        EXPECT_NE(registered->getOwner(), udp()) << signature;
    }
}

TEST(Udp, DocumentsOnlyItsTwoDefaultsAndTheClass) {
    for (const auto& [name, property] : udp()->properties) {
        const bool defaulted = name == "local_port" || name == "is_v4";
        EXPECT_EQ(property->documentation.empty(), !defaulted) << name;
    }
    EXPECT_EQ(udp()->properties.at("local_port")->documentation, "The default is 0.");
    EXPECT_EQ(udp()->properties.at("is_v4")->documentation, "The default is true.");
    for (const auto& [name, method] : udp()->methodsByName) {
        EXPECT_EQ(method->documentation, "") << name;
        for (const object_model::Argument& argument : method->arguments) {
            EXPECT_EQ(argument.documentation, "") << name << " " << argument.name;
        }
    }
    const std::string& text = udp()->documentation;
    EXPECT_NE(text.find("  instance udp echo\n"), std::string::npos);
    EXPECT_NE(text.find("\"255.255.255.255\""), std::string::npos);
    EXPECT_NE(text.find(".. attention::\n\n   With the engine's current application life cycle"), std::string::npos);
}

}  // namespace
