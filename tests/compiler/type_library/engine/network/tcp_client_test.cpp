// The declared `tcp_client`: the two ways to connect with their engine symbols, the one event in
// the slot after those of tcp_base, the own members against those reached through the base, and
// what the class text shows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr tcpClient() { return declared("tcp_client"); }

object_model::MethodPtr member(const char* signature) {
    return tcpClient()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const MemberRow kTcpClientMembers[] = {
    {"connect(string, uint16)", "bool", Visibility::Public, 0, "__ZN6engine10tcp_client7connectERK6stringt", ""},
    {"connect_by_ip(string, uint16)", "bool", Visibility::Public, 0,
     "__ZN6engine10tcp_client13connect_by_ipERK6stringt", ""},
    {"on_connected()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine10tcp_client12on_connectedEv", ""},
};

TEST(TcpClient, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kTcpClientMembers) class_facts::expectMember(tcpClient(), row);
    ASSERT_TRUE(tcpClient()->vTableGetter);
    EXPECT_EQ(tcpClient()->vTableGetter->engineSymbol, "__ZN6engine10tcp_client24___get_tcp_client_vTableEv");
    for (const char* signature : {"connect(string, uint16)", "connect_by_ip(string, uint16)"}) {
        for (const object_model::Argument& argument : member(signature)->arguments) {
            EXPECT_EQ(argument.documentation, "") << signature << " " << argument.name;
        }
    }
    EXPECT_EQ(member("connect_by_ip(string, uint16)")->documentation,
              "Tries to connect to the given address, written in IPv4 or IPv6 form.");
}

TEST(TcpClient, RaisesItsConnectionInTheSlotAfterThoseOfTheBase) {
    const object_model::MethodPtr connected = member("on_connected()");
    ASSERT_TRUE(connected);
    EXPECT_EQ(connected->vTableOffset, declared("tcp_base")->vTableTail);
    EXPECT_EQ(connected->vTableOffset, 72u);
    EXPECT_EQ(tcpClient()->vTableTail, 80u);
    EXPECT_EQ(connected->attributes, Attribute::EventDeclaration) << "not static";
    EXPECT_NE(library().findGlobalEvent("on_connected()"), connected);
    for (const auto& [signature, registered] : library().globalEvents()) {
        EXPECT_NE(registered->getOwner(), tcpClient()) << signature;
    }
}

TEST(TcpClient, HoldsOnlyItsOwnMembersAndReachesTheRestThroughTheBase) {
    std::set<std::string> own;
    for (const auto& [name, method] : tcpClient()->methodsByName) own.insert(method->getSignature());
    EXPECT_EQ(own, (std::set<std::string>{"connect(string, uint16)", "connect_by_ip(string, uint16)",
                                          "on_connected()", "___aconstructor(stobj, string)",
                                          "___bconstructor(uint64, uint64, stobj, __vtableptr, string)",
                                          "___destructor()"}));
    EXPECT_TRUE(tcpClient()->properties.empty());
    EXPECT_TRUE(tcpClient()->constants.empty());
    const object_model::ClassPtr base = declared("tcp_base");
    for (const char* signature : {"send(data)", "disconnect()", "on_received(data)"}) {
        const object_model::MethodPtr inherited = tcpClient()->findMethod(signature, object_model::ChainMode::DerivedFirst);
        ASSERT_TRUE(inherited) << signature;
        EXPECT_EQ(inherited->getOwner(), base) << signature;
    }
}

TEST(TcpClient, ShowsItsExamplesWithTheResolverTheDatagramsAndTheServer) {
    const std::string& text = tcpClient()->documentation;
    for (const char* part : {"  instance tcp_client client\n", ".connect_by_ip(", ":k:class:`tcp_server<tcp_server>`",
                             "  instance network_name_resolver resolver\n", "  instance udp discovery\n",
                             "     method on_dropped() override\n"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

}  // namespace
