// The declared `tcp_socket`: the three generated members are all it holds; every other member of
// a socket comes from tcp_base, with whose numbers its own agree, and its class text points to
// the server that accepts into it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;

object_model::ClassPtr tcpSocket() { return declared("tcp_socket"); }

TEST(TcpSocket, HoldsOnlyTheGeneratedMembers) {
    std::set<std::string> own;
    for (const auto& [name, method] : tcpSocket()->methodsByName) own.insert(method->getSignature());
    EXPECT_EQ(own, (std::set<std::string>{"___aconstructor(stobj, string)",
                                          "___bconstructor(uint64, uint64, stobj, __vtableptr, string)",
                                          "___destructor()"}));
    EXPECT_TRUE(tcpSocket()->properties.empty());
    EXPECT_TRUE(tcpSocket()->constants.empty());
    ASSERT_TRUE(tcpSocket()->vTableGetter);
    EXPECT_EQ(tcpSocket()->vTableGetter->engineSymbol, "__ZN6engine10tcp_socket24___get_tcp_socket_vTableEv");
}

TEST(TcpSocket, TakesEverythingElseFromTheConnectionBase) {
    const object_model::ClassPtr base = declared("tcp_base");
    EXPECT_EQ(tcpSocket()->getSuperclass(), base);
    EXPECT_EQ(tcpSocket()->size, base->size);
    EXPECT_EQ(tcpSocket()->vTableTail, base->vTableTail) << "no event of its own";
    for (const char* signature : {"send(data)", "disconnect(bool)", "on_dropped()", "on_error(int32, string, string)"}) {
        const object_model::MethodPtr inherited = tcpSocket()->findMethod(signature, object_model::ChainMode::DerivedFirst);
        ASSERT_TRUE(inherited) << signature;
        EXPECT_EQ(inherited->getOwner(), base) << signature;
    }
    // Unlike its base, scripts may derive from it.
    EXPECT_FALSE(tcpSocket()->sealed);
    EXPECT_TRUE(base->sealed);
}

TEST(TcpSocket, PointsToTheServerThatAcceptsIntoIt) {
    const std::string& text = tcpSocket()->documentation;
    for (const char* part : {":k:meth:`accept()<tcp_server.accept>`",
                             ":k:event:`on_incoming_connection<tcp_server::on_incoming_connection>`",
                             ":k:class:`tcp_client<tcp_client>`", "        .accept(socket)\n"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_TRUE(text.ends_with("More examples are in :k:class:`tcp_server<tcp_server>`."));
}

}  // namespace
