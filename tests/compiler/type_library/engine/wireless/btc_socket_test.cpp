// The declared `btc_socket`: its six global events with the socket first, the read event taking
// its data by value under the parameter name the engine gives it; the device read through the
// engine's const getter; the two methods; the read-only fields; and two groups of codes.
#include <gtest/gtest.h>

#include <map>
#include <set>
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

object_model::ClassPtr btcSocket() { return declared("btc_socket"); }

object_model::MethodPtr own(const char* signature) {
    return btcSocket()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const global_events::EventRow kEvents[] = {
    {"on_btc_socket_error(btc_socket, string, int32)", 32, "__ZN6engine19on_btc_socket_errorEP10btc_socketRK6stringi"},
    {"on_btc_socket_disconnected(btc_socket)", 40, "__ZN6engine26on_btc_socket_disconnectedEP10btc_socket"},
    {"on_btc_socket_connecting(btc_socket)", 48, "__ZN6engine24on_btc_socket_connectingEP10btc_socket"},
    {"on_btc_socket_connected(btc_socket)", 56, "__ZN6engine23on_btc_socket_connectedEP10btc_socket"},
    {"on_btc_socket_write_complete(btc_socket)", 64, "__ZN6engine28on_btc_socket_write_completeEP10btc_socket"},
    // The data come by value, not by constant reference as `write` takes them.
    {"on_btc_socket_read(btc_socket, data)", 72, "__ZN6engine18on_btc_socket_readEP10btc_socket4data"},
};

TEST(BtcSocket, RaisesItsEventsInTheGlobalScriptSpaceWithTheSocketFirst) {
    for (const global_events::EventRow& row : kEvents) {
        global_events::expectGlobalEvent(btcSocket(), row);
        const object_model::MethodPtr event = own(row.signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->arguments.at(0).name, "socket") << row.signature;
        EXPECT_EQ(event->arguments.at(0).documentation, "") << row.signature;
        // Only the error has no text of its own.
        EXPECT_EQ(event->documentation.empty(), event->name == "on_btc_socket_error") << row.signature;
    }
    const object_model::MethodPtr read = own("on_btc_socket_read(btc_socket, data)");
    EXPECT_EQ(read->arguments.at(1).name, "dada");
    EXPECT_EQ(read->arguments.at(1).documentation, "The data read from the socket.");
}

TEST(BtcSocket, ReadsItsDeviceThroughTheEnginesGetterOnly) {
    class_facts::expectProperty(btcSocket(), {"parent_device", "btc_device", 0, Reach::ReadOnlyGetter});
    class_facts::expectMember(btcSocket(), {"___parent_device___getter()", "btc_device", Visibility::Private, 0,
                                            "__ZNK6engine10btc_socket13parent_deviceEv", ""});
    EXPECT_FALSE(own("___parent_device___setter(btc_device)"));
}

TEST(BtcSocket, ClosesAndWritesByPlainMethods) {
    const MemberRow members[] = {
        {"close()", "bool", Visibility::Public, 0, "__ZN6engine10btc_socket5closeEv", ""},
        {"write(data)", "int32", Visibility::Public, 0, "__ZN6engine10btc_socket5writeERK4data", ""},
    };
    for (const MemberRow& row : members) class_facts::expectMember(btcSocket(), row);
    EXPECT_EQ(own("write(data)")->arguments.at(0).documentation, "");
    EXPECT_EQ(own("close()")->documentation,
              "Closes the open socket. Returns false only when the socket really fails to close, otherwise true.");
    EXPECT_EQ(btcSocket()->vTableGetter->engineSymbol, "__ZN6engine10btc_socket24___get_btc_socket_vTableEv");
    EXPECT_TRUE(btcSocket()->sealed);
}

TEST(BtcSocket, ReadsItsStateServiceAndErrorFromReadOnlyFields) {
    const PropertyRow rows[] = {
        {"state", "int32", 272, Reach::ReadOnlyField},
        {"service_by_sdp", "uuid", 280, Reach::ReadOnlyField},
        {"last_error", "int32", 296, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(btcSocket(), row);
}

TEST(BtcSocket, NumbersItsStatesAndErrorsAsTwoGroupsInOneMap) {
    const std::map<std::string, int64_t> expected = {
        {"state_unknown", 0},      {"state_disconnected", 2},   {"state_disconnecting", 3},
        {"state_connecting", 4},   {"state_connected", 5},      {"error_unknown", 4294967295},
        {"error_none", 0},         {"error_connect_failed", 1}, {"error_read_failed", 2},
        {"error_write_failed", 3}, {"error_exception", 4},
    };
    EXPECT_EQ(wireless_codes::codesOf(btcSocket(), "uint32"), expected);
    EXPECT_EQ(wireless_codes::documentedCodes(btcSocket()), std::set<std::string>{"error_none"});
}

}  // namespace
