// The declaration of the engine class `udp`: a UDP socket that a script binds to a local port,
// opens, sends datagrams from and closes, told of errors, sends and incoming datagrams by three
// events of the class. Scripts make their own sockets, so the runner adds the generated
// constructors and destructor. Besides its two defaults and the class text nothing carries a text.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kUdpDoc[] =
    "A UDP socket.\n\n"
    "Echo server\n"
    "-----------\n\n"
    "A socket that listens on a local port and sends every datagram straight back to its sender:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance udp echo\n"
    "     .local_port = 4243\n"
    "     method on_received(string remote_host, uint16 remote_port, data message) override\n"
    "        .send_to(remote_host, remote_port, message)\n"
    "     end\n"
    "  end\n\n"
    "  echo.open()\n\n"
    "Broadcasting client\n"
    "-------------------\n\n"
    "A socket that sends a short text to the IPv4 broadcast address and prints every reply with its sender:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance udp client\n"
    "     method on_received(string remote_host, uint16 remote_port, data message) override\n"
    "        println(remote_host + \":\" + string(remote_port) + \" replied: \" + message.encode_to_string())\n"
    "     end\n"
    "  end\n\n"
    "  client.open()\n"
    "  client.send_to(\"255.255.255.255\", 4243, data(\"Hello\"))\n\n"
    ".. attention::\n\n"
    "   With the engine's current application life cycle, every socket left open keeps the application from "
    "quitting.";

// The local port and the IP version are handed over through the engine's setters.
constexpr PropertyDecl kUdpProperties[] = {
    {.name = "opened", .type = "bool", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "local_host", .type = "string", .offset = 280, .flags = PropertyFlag::ReadOnly},
    {.name = "local_port", .type = "uint16", .offset = 296, .flags = PropertyFlag::Setter,
     .documentation = "The default is 0."},
    {.name = "is_v4", .type = "bool", .offset = 298, .flags = PropertyFlag::Setter,
     .documentation = "The default is true."},
    {.name = "receive_buffer_size", .type = "uint32", .offset = 300, .flags = PropertyFlag::ReadOnly},
    {.name = "send_buffer_size", .type = "uint32", .offset = 304, .flags = PropertyFlag::ReadOnly},
};

constexpr MethodDecl kUdpMethods[] = {
    {.name = "open", .result = "bool"},
    {.name = "close", .result = "bool"},
    {.name = "send_to", .result = "bool",
     .arguments = {{"string", "remote_host"}, {"uint16", "remote_port"}, {"data", "message"}}},
};

// One slot each, from the end of the stobj table.
constexpr MethodDecl kUdpEvents[] = {
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "value"}, {"string", "category"}, {"string", "message"}}, .vTableOffset = 32},
    {.name = "on_sent", .result = "void", .vTableOffset = 40},
    {.name = "on_received", .result = "void",
     .arguments = {{"string", "remote_host"}, {"uint16", "remote_port"}, {"data", "message"}}, .vTableOffset = 48},
};

constexpr TypeDecl kUdp{
    .name = "udp",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kUdpProperties,
    .methods = kUdpMethods,
    .events = kUdpEvents,
    .documentation = kUdpDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::udp{&kUdp, 1};

}  // namespace type_library
