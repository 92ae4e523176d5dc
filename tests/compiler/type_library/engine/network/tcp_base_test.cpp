// The declared `tcp_base`: its members with their engine symbols, the two `disconnect` overloads in
// order, the fields and the one setter, the removed host names with their notes and how the
// library text shows them, the five events in consecutive slots as members of the class, and the
// connection states.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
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

constexpr const char kRemoteHostRemoval[] = "in 6.8, use :k:prop:`remote_ip<tcp_base.remote_ip>` instead.";
constexpr const char kLocalHostRemoval[] = "in 6.8, use :k:prop:`local_ip<tcp_base.local_ip>` instead.";

object_model::ClassPtr tcpBase() { return declared("tcp_base"); }

object_model::MethodPtr member(const char* signature) {
    return tcpBase()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The line of the library text that an item of it was read from.
std::string stdLibLine(const compiler::TokenPtr& token) {
    const std::string& text = library().stdLibText();
    if (!token || token->position.line() < 1) return "(no line)";
    size_t start = 0;
    for (size_t line = 1; line < token->position.line() && start != std::string::npos; ++line) {
        start = text.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "(past the end)";
    return text.substr(start, text.find('\n', start) - start);
}

const MemberRow kTcpBaseMembers[] = {
    {"disconnect()", "bool", Visibility::Public, 0, "__ZN6engine8tcp_base10disconnectEv", ""},
    {"disconnect(bool)", "bool", Visibility::Public, 0, "__ZN6engine8tcp_base10disconnectEb", ""},
    {"send(data)", "bool", Visibility::Public, 0, "__ZN6engine8tcp_base4sendERK4data", ""},
    // The setter names the property and takes the value as it is; it carries no attribute.
    {"___receiving_buffer_size___setter(uint32)", "void", Visibility::Private, 0,
     "__ZN6engine8tcp_base21receiving_buffer_sizeEj", ""},
    {"on_error(int32, string, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine8tcp_base8on_errorEiRK6stringRK6string", ""},
    {"on_disconnected()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine8tcp_base15on_disconnectedEv", ""},
    {"on_dropped()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine8tcp_base10on_droppedEv", ""},
    {"on_sent(uint32)", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine8tcp_base7on_sentEj", ""},
    {"on_received(data)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine8tcp_base11on_receivedERK4data", ""},
};

TEST(TcpBase, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kTcpBaseMembers) class_facts::expectMember(tcpBase(), row);
    ASSERT_TRUE(tcpBase()->vTableGetter);
    EXPECT_EQ(tcpBase()->vTableGetter->engineSymbol, "__ZN6engine8tcp_base22___get_tcp_base_vTableEv");
    EXPECT_EQ(member("___receiving_buffer_size___setter(uint32)")->entersScript, 0u);
}

TEST(TcpBase, KeepsBothDisconnectOverloadsInOrderUnderSignaturesOfTheirOwn) {
    std::vector<std::string> overloads;
    const auto [begin, end] = tcpBase()->methodsByName.equal_range("disconnect");
    for (auto it = begin; it != end; ++it) overloads.push_back(it->second->getSignature());
    EXPECT_EQ(overloads, (std::vector<std::string>{"disconnect()", "disconnect(bool)"}));
    for (const std::string& signature : overloads) {
        const auto found = tcpBase()->methodsBySignature.find(signature);
        ASSERT_NE(found, tcpBase()->methodsBySignature.end()) << signature;
        EXPECT_EQ(found->second->getSignature(), signature);
    }
    // Only the overload that waits documents its parameter.
    const object_model::Argument& sync = member("disconnect(bool)")->arguments.at(0);
    EXPECT_EQ(sync.name, "sync");
    EXPECT_NE(sync.documentation.find("blocks"), std::string::npos);
    EXPECT_EQ(member("disconnect()")->documentation, "");
    EXPECT_EQ(member("disconnect(bool)")->documentation, "");
}

// The engine fills the connection's fields in; the script sets only the buffer size.
constexpr PropertyRow kTcpBaseProperties[] = {
    {"state", "uint32", 272, Reach::ReadOnlyField},
    {"receiving_buffer_size", "uint32", 276, Reach::SetField},
    {"remote_ip", "string", 280, Reach::ReadOnlyField},
    {"remote_port", "uint16", 296, Reach::ReadOnlyField},
    {"local_ip", "string", 304, Reach::ReadOnlyField},
    {"local_port", "uint16", 320, Reach::ReadOnlyField},
    {"is_v4", "bool", 322, Reach::ReadOnlyField},
};

TEST(TcpBase, ReachesItsFieldsInPlaceAndItsBufferSizeThroughTheSetter) {
    for (const PropertyRow& row : kTcpBaseProperties) class_facts::expectProperty(tcpBase(), row);
    for (const char* name : {"remote_port", "local_ip", "local_port", "is_v4"}) {
        EXPECT_EQ(tcpBase()->properties.at(name)->documentation, "") << name;
    }
    EXPECT_NE(tcpBase()->properties.at("remote_ip")->documentation.find("<tcp_server.accept>"), std::string::npos);
}

TEST(TcpBase, KeepsTheRemovedHostNamesWithTheirNotes) {
    const std::map<std::string, std::string> expected =
        class_facts::plain({{"remote_host", kRemoteHostRemoval}, {"local_host", kLocalHostRemoval}});
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : tcpBase()->properties) {
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_EQ(property->index, 0u) << name;
        EXPECT_TRUE(property->accessorOnly) << name << ": no field";
        EXPECT_FALSE(property->readOnly) << name;
        EXPECT_EQ(property->setterSignature, "") << name;
        EXPECT_EQ(property->getterSignature, "") << name;
        EXPECT_EQ(property->visibility, Visibility::Public) << name;
    }
    EXPECT_EQ(removed, expected);
}

TEST(TcpBase, ShowsItsReadOnlyFieldsAndRemovedHostNamesInTheLibraryText) {
    const std::vector<std::pair<const char*, const char*>> lines = {
        {"state", "   /*read_only*/ property uint32 state"},
        {"receiving_buffer_size", "   property uint32 receiving_buffer_size"},
        {"remote_ip", "   /*read_only*/ property string remote_ip"},
        {"remote_port", "   /*read_only*/ property uint16 remote_port"},
        {"local_ip", "   /*read_only*/ property string local_ip"},
        {"local_port", "   /*read_only*/ property uint16 local_port"},
        {"is_v4", "   /*read_only*/ property bool is_v4"},
        {"remote_host", "   property void remote_host"},
        {"local_host", "   property void local_host"},
    };
    for (const auto& [name, line] : lines) {
        EXPECT_EQ(stdLibLine(tcpBase()->properties.at(name)->syntaxNode), line) << name;
    }
    const std::string& text = library().stdLibText();
    for (const auto& [name, note] : {std::pair{"remote_host", kRemoteHostRemoval}, {"local_host", kLocalHostRemoval}}) {
        const std::string removed = "   property void " + std::string(name) + "\n      // REMOVED " + note + "\n   end\n";
        EXPECT_NE(text.find(removed), std::string::npos) << name;
    }
}

TEST(TcpBase, RaisesItsEventsInConsecutiveSlotsAsMembersOfTheClass) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_error(int32, string, string)", 32}, {"on_disconnected()", 40}, {"on_dropped()", 48},
        {"on_sent(uint32)", 56},                 {"on_received(data)", 64}};
    for (const auto& [signature, offset] : slots) {
        SCOPED_TRACE(signature);
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, offset);
        EXPECT_EQ(event->entersScript, 1u);
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration) << "not static";
        EXPECT_NE(library().findGlobalEvent(signature), event) << "a member, not a global event";
    }
    EXPECT_EQ(tcpBase()->vTableTail, 72u) << "just past the last slot";
    EXPECT_EQ(member("on_disconnected()")->documentation,
              "Posted when the script has called :k:meth:`disconnect()<tcp_base.disconnect>`. In some cases "
              ":k:event:`on_error<tcp_base::on_error>` is posted instead.");
}

TEST(TcpBase, ListsTheKestroFailuresInTheErrorValueText) {
    const object_model::MethodPtr error = member("on_error(int32, string, string)");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->documentation, "");
    const std::string& value = error->arguments.at(0).documentation;
    for (const char* failure : {"- 1: starting", "- 2: stopping", "- 3: accepting", "- 4: sending", "- 5: changing"}) {
        EXPECT_NE(value.find(failure), std::string::npos) << failure;
    }
    EXPECT_NE(error->arguments.at(1).documentation.find("\"kestro\""), std::string::npos);
    EXPECT_EQ(error->arguments.at(2).documentation, "");
}

TEST(TcpBase, NamesTheConnectionStates) {
    const std::map<std::string, uint32_t> expected = {
        {"disconnected", 0}, {"connecting", 1}, {"connected", 2}, {"disconnecting", 3}};
    std::map<std::string, uint32_t> states;
    for (const auto& [name, constant] : tcpBase()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        states.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(states, expected);
}

}  // namespace
