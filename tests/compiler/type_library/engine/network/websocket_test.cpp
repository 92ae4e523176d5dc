// The declared `websocket`: the four `disconnect` overloads in order with their engine symbols,
// the read-only and the writable fields, the eight events in consecutive slots as members of the
// class, the state constants of the state's type, and the texts: the address's schemes and the
// close codes, which have no constants of their own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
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

// The tests share no fixture: each one asks for the class by name through this function whenever
// it needs it, directly or by way of `member`.
object_model::ClassPtr websocket() { return declared("websocket"); }

// The signature must match character for character: the method name, then the parameter types
// joined by a comma and a space, without return type or parameter names. That text is what tells
// "disconnect(string)" from "disconnect(uint16)".
object_model::MethodPtr member(const char* signature) {
    return websocket()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The symbols follow the Itanium C++ mangling, so each can be checked against its signature. In
// `10disconnectEtRK6string` the 10 is the length of the name, `t` an unsigned short and
// `RK6string` a reference to a const string; an empty parameter list is `v`. A changed parameter
// type has to change in both columns.
const MemberRow kWebsocketMembers[] = {
    {"connect(string)", "bool", Visibility::Public, 0, "__ZN6engine9websocket7connectERK6string", ""},
    {"disconnect(uint16, string)", "bool", Visibility::Public, 0, "__ZN6engine9websocket10disconnectEtRK6string", ""},
    {"disconnect(string)", "bool", Visibility::Public, 0, "__ZN6engine9websocket10disconnectERK6string", ""},
    {"disconnect(uint16)", "bool", Visibility::Public, 0, "__ZN6engine9websocket10disconnectEt", ""},
    {"disconnect()", "bool", Visibility::Public, 0, "__ZN6engine9websocket10disconnectEv", ""},
    {"send_binary(data)", "bool", Visibility::Public, 0, "__ZN6engine9websocket11send_binaryERK4data", ""},
    {"on_disconnected(uint16, string, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine9websocket15on_disconnectedEtRK6stringRK6string", ""},
    {"on_binary_received(data)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine9websocket18on_binary_receivedERK4data", ""},
};

TEST(Websocket, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kWebsocketMembers) class_facts::expectMember(websocket(), row);
    // The assertion ends the test here when there is no getter, because the next line dereferences
    // it.
    ASSERT_TRUE(websocket()->vTableGetter);
    EXPECT_EQ(websocket()->vTableGetter->engineSymbol, "__ZN6engine9websocket23___get_websocket_vTableEv");
}

TEST(Websocket, KeepsTheFourDisconnectOverloadsInOrder) {
    // One inner list per overload, holding its parameter names. Names are enough to tell the four
    // apart, since the two one-argument forms call theirs `reason` and `code`.
    std::vector<std::vector<std::string>> parameters;
    // The range covers just the entries filed under this name, in the order the container keeps
    // them, and that order is what the test compares.
    const auto [begin, end] = websocket()->methodsByName.equal_range("disconnect");
    for (auto it = begin; it != end; ++it) {
        EXPECT_EQ(it->second->getReturnType(), library().findType("bool"));
        std::vector<std::string> names;
        for (const object_model::Argument& argument : it->second->arguments) names.push_back(argument.name);
        parameters.push_back(names);
    }
    // Comparing the nested lists as a whole checks number and order together: a fifth overload or
    // two swapped ones would fail. The last, empty list is `disconnect()`.
    EXPECT_EQ(parameters, (std::vector<std::vector<std::string>>{{"code", "reason"}, {"reason"}, {"code"}, {}}));
    // The shortcuts refer to the full form.
    for (const char* shortcut : {"disconnect(string)", "disconnect(uint16)", "disconnect()"}) {
        // Only the link target is searched for, so the wording around it may change freely.
        EXPECT_NE(member(shortcut)->documentation.find("<websocket.disconnect>"), std::string::npos) << shortcut;
    }
    EXPECT_TRUE(member("disconnect(uint16, string)")->documentation.starts_with(".. attention::"));
}

// Plain fields: the engine fills three in, the script sets the subprotocols and the headers.
constexpr PropertyRow kWebsocketProperties[] = {
    {"state", "uint32", 272, Reach::ReadOnlyField},
    {"server", "string", 280, Reach::ReadOnlyField},
    {"desired_subprotocols", "list", 296, Reach::Field},
    {"selected_subprotocol", "string", 312, Reach::ReadOnlyField},
    {"headers", "map", 328, Reach::Field},
};

TEST(Websocket, HoldsPlainFieldsWithoutAccessors) {
    for (const PropertyRow& row : kWebsocketProperties) {
        class_facts::expectProperty(websocket(), row);
        // `at` throws for a missing field, which GoogleTest reports as a failure of this test.
        EXPECT_NE(websocket()->properties.at(row.name)->documentation, "") << row.name;
    }
    // Accessors are methods whose names end in these suffixes, as in `___ref_tracking___getter` of
    // `baseobj`. Finding one here would mean that a field is reached through a call and not at its
    // offset.
    for (const auto& [name, method] : websocket()->methodsByName) {
        EXPECT_FALSE(name.ends_with("___getter") || name.ends_with("___setter")) << name;
    }
    EXPECT_EQ(websocket()->properties.at("server")->documentation,
              "The value of the \"Server\" HTTP response header. It is set while connecting, and possibly also "
              "when the connection fails.");
}

TEST(Websocket, RaisesItsEventsInConsecutiveSlotsAsMembersOfTheClass) {
    // Each slot is eight bytes after the one before, from 32 to 88. The start, 32, follows 24, the
    // last slot that the `baseobj` test expects. An event inserted in the middle shifts all the
    // later offsets.
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_error(string)", 32},
        {"on_connected()", 40},
        {"on_connect_failed(string)", 48},
        {"on_disconnected(uint16, string, string)", 56},
        {"on_disconnect_failed(string)", 64},
        {"on_send_failed(string)", 72},
        {"on_text_received(string)", 80},
        {"on_binary_received(data)", 88},
    };
    for (const auto& [signature, offset] : slots) {
        SCOPED_TRACE(signature);
        const object_model::MethodPtr event = member(signature);
        // The lines below dereference the event, so a missing one ends the test here, with its
        // signature in the trace.
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, offset);
        // The whole attribute value is compared, not just one bit, so an additional flag such as
        // `Static` fails too.
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration) << "not static";
        EXPECT_EQ(event->documentation, "");
        // The global lookup may find nothing or some other method; it must not return this one.
        EXPECT_NE(library().findGlobalEvent(signature), event) << "a member, not a global event";
    }
    // The tail is the first offset after the last event: 88 + 8 = 96.
    EXPECT_EQ(websocket()->vTableTail, 96u);
}

TEST(Websocket, NamesItsStatesInTheTypeOfTheState) {
    const std::map<std::string, uint32_t> expected = {
        {"disconnected", 0}, {"connecting", 1}, {"connected", 2}, {"disconnecting", 3}};
    std::map<std::string, uint32_t> states;
    for (const auto& [name, constant] : websocket()->constants) {
        // Taking the type from the field itself keeps the constants and `state` in step if the
        // type of the field ever changes.
        EXPECT_EQ(constant->getType(), websocket()->properties.at("state")->getType()) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        states.emplace(name, constant->value.toUInt32());
    }
    // Equality of the maps also rejects any constant beyond these four.
    EXPECT_EQ(states, expected);
}

TEST(Websocket, DocumentsOnlyTheAddressAndTheCloseCodeAmongTheArguments) {
    for (const auto& [name, method] : websocket()->methodsByName) {
        for (const object_model::Argument& argument : method->arguments) {
            const std::string signature = method->getSignature();
            // Both signature and argument name are needed: `disconnect(uint16)` has a `code`
            // argument as well, and that one must stay without text.
            const bool documented = (signature == "connect(string)" && argument.name == "uri") ||
                                    (signature == "disconnect(uint16, string)" && argument.name == "code");
            // The comparison works both ways: a listed argument without text fails, and so does an
            // unlisted one with text.
            EXPECT_EQ(argument.documentation.empty(), !documented) << signature << " " << argument.name;
        }
    }
    // The reference points into the method, so it relies on the class keeping the method alive
    // after the temporary pointer from `member` is gone.
    const std::string& uri = member("connect(string)")->arguments.at(0).documentation;
    // The colon makes every scheme count for itself: "ws:" does not occur inside "wss:", nor
    // "http:" inside "https:".
    for (const char* scheme : {"ws:", "wss:", "http:", "https:"}) EXPECT_NE(uri.find(scheme), std::string::npos);
    // Every close code by its name and number; none is a constant of the class.
    const std::string& code = member("disconnect(uint16, string)")->arguments.at(0).documentation;
    const std::vector<std::pair<const char*, int>> codes = {
        {"normal", 1000},           {"going_away", 1001},         {"protocol_error", 1002},
        {"unsupported_data", 1003}, {"no_status", 1005},          {"abnormal_close", 1006},
        {"invalid_payload", 1007},  {"policy_violation", 1008},   {"message_too_big", 1009},
        {"extension_required", 1010}, {"internal_endpoint_error", 1011}, {"service_restart", 1012},
        {"try_again_later", 1013},  {"tls_handshake", 1015},      {"subprotocol_error", 3000},
        {"invalid_subprotocol_data", 3001}};
    for (const auto& [name, number] : codes) {
        // The search text is a complete list entry up to its colon, for example "- normal (1000):
        // ", so name and number must stand together.
        EXPECT_NE(code.find("- " + std::string(name) + " (" + std::to_string(number) + "): "), std::string::npos)
            << name;
        EXPECT_EQ(websocket()->constants.count(name), 0u) << name;
    }
    size_t neverOnTheWire = 0;
    // Each search resumes one character past the previous hit, so no occurrence is counted twice
    // and the loop ends at the first `npos`.
    for (size_t at = code.find("never valid on the wire"); at != std::string::npos;
         at = code.find("never valid on the wire", at + 1)) {
        ++neverOnTheWire;
    }
    EXPECT_EQ(neverOnTheWire, 3u) << "no_status, abnormal_close and tls_handshake";
    EXPECT_NE(code.find("1000 to 4999"), std::string::npos);
}

}  // namespace
