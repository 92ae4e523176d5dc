// The declared `tcp_server`: its members with their engine symbols, the socket that `accept`
// takes, the two `stop` overloads with one text, the read-only fields the engine sets, the four
// events as members of the class, and the server's states apart from those of a connection.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr tcpServer() { return declared("tcp_server"); }

object_model::MethodPtr member(const char* signature) {
    return tcpServer()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const MemberRow kTcpServerMembers[] = {
    {"start(string, uint16)", "bool", Visibility::Public, 0, "__ZN6engine10tcp_server5startERK6stringt", ""},
    {"stop()", "bool", Visibility::Public, 0, "__ZN6engine10tcp_server4stopEv", ""},
    {"stop(bool)", "bool", Visibility::Public, 0, "__ZN6engine10tcp_server4stopEb", ""},
    // The socket is an engine object, passed by pointer.
    {"accept(tcp_socket)", "bool", Visibility::Public, 0, "__ZN6engine10tcp_server6acceptEP10tcp_socket", ""},
    {"on_error(int32, string, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine10tcp_server8on_errorEiRK6stringRK6string", ""},
    {"on_incoming_connection(string, uint16)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine10tcp_server22on_incoming_connectionERK6stringt", ""},
};

TEST(TcpServer, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kTcpServerMembers) class_facts::expectMember(tcpServer(), row);
    ASSERT_TRUE(tcpServer()->vTableGetter);
    EXPECT_EQ(tcpServer()->vTableGetter->engineSymbol, "__ZN6engine10tcp_server24___get_tcp_server_vTableEv");
}

TEST(TcpServer, AcceptsIntoASocketParameter) {
    const object_model::MethodPtr accept = member("accept(tcp_socket)");
    ASSERT_TRUE(accept);
    ASSERT_EQ(accept->arguments.size(), 1u);
    EXPECT_EQ(accept->arguments[0].name, "socket");
    EXPECT_EQ(accept->arguments[0].type.lock(), library().findType("tcp_socket"));
    EXPECT_EQ(accept->arguments[0].documentation, "");
    EXPECT_NE(accept->documentation.find("<tcp_base::disconnected>"), std::string::npos)
        << "the socket's state is that of a connection";
}

TEST(TcpServer, KeepsBothStopOverloadsInOrderWithOneText) {
    std::vector<std::string> overloads;
    const auto [begin, end] = tcpServer()->methodsByName.equal_range("stop");
    for (auto it = begin; it != end; ++it) overloads.push_back(it->second->getSignature());
    EXPECT_EQ(overloads, (std::vector<std::string>{"stop()", "stop(bool)"}));
    EXPECT_EQ(member("stop()")->documentation, member("stop(bool)")->documentation);
    EXPECT_NE(member("stop()")->documentation, "");
    EXPECT_NE(member("stop(bool)")->arguments.at(0).documentation.find("blocks"), std::string::npos);
}

// The engine sets all four; none has an accessor.
constexpr PropertyRow kTcpServerProperties[] = {
    {"state", "uint32", 272, Reach::ReadOnlyField},
    {"local_ip", "string", 280, Reach::ReadOnlyField},
    {"local_port", "uint16", 296, Reach::ReadOnlyField},
    {"is_v4", "bool", 298, Reach::ReadOnlyField},
};

TEST(TcpServer, HoldsReadOnlyFieldsThatTheEngineSets) {
    for (const PropertyRow& row : kTcpServerProperties) class_facts::expectProperty(tcpServer(), row);
    EXPECT_EQ(tcpServer()->properties.size(), std::size(kTcpServerProperties));
    EXPECT_EQ(tcpServer()->properties.at("is_v4")->documentation,
              "Set by the engine before the :k:event:`on_started<tcp_server::on_started>` event.");
    for (const auto& [name, method] : tcpServer()->methodsByName) {
        EXPECT_FALSE(name.ends_with("___getter") || name.ends_with("___setter")) << name;
    }
}

TEST(TcpServer, RaisesItsEventsAsMembersOfTheClass) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {{"on_error(int32, string, string)", 32},
                                                                 {"on_started()", 40},
                                                                 {"on_incoming_connection(string, uint16)", 48},
                                                                 {"on_stopped()", 56}};
    for (const auto& [signature, offset] : slots) {
        SCOPED_TRACE(signature);
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, offset);
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration) << "not static";
        EXPECT_NE(library().findGlobalEvent(signature), event) << "a member, not a global event";
    }
    EXPECT_EQ(tcpServer()->vTableTail, 64u);
    EXPECT_EQ(member("on_started()")->documentation, "");
    EXPECT_EQ(member("on_stopped()")->documentation, "");
    // The same failure values as the connections'.
    EXPECT_EQ(member("on_error(int32, string, string)")->arguments.at(0).documentation,
              declared("tcp_base")
                  ->findMethod("on_error(int32, string, string)", object_model::ChainMode::OwnOnly)
                  ->arguments.at(0)
                  .documentation);
}

TEST(TcpServer, NamesItsOwnStatesApartFromThoseOfAConnection) {
    const std::map<std::string, uint32_t> expected = {{"stopped", 0}, {"starting", 1}, {"started", 2}, {"stopping", 3}};
    std::map<std::string, uint32_t> states;
    for (const auto& [name, constant] : tcpServer()->constants) {
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        EXPECT_EQ(declared("tcp_base")->constants.count(name), 0u) << name;
        states.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(states, expected);
}

TEST(TcpServer, ShowsASimpleAndAnAdvancedEchoServer) {
    const std::string& text = tcpServer()->documentation;
    for (const char* part : {"  instance tcp_server server\n", "  define tcp_server echo_server\n",
                             "  instance udp discovery\n", "system.network_info()", "#win32"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

}  // namespace
