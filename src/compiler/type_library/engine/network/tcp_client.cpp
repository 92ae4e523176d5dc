// The declaration of the engine class `tcp_client`: an outgoing TCP connection that a script opens
// by host name or by address. Everything that follows the connection comes from `tcp_base`; the
// client adds the two ways to connect and the event that reports the connection. Scripts make
// their own clients, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kTcpClientDoc[] =
    "A TCP client connection. The state, the addresses, sending, disconnecting and the events that follow the "
    "connection come from :k:class:`tcp_base<tcp_base>`.\n\n"
    "Echo client\n"
    "-----------\n\n"
    "A client that connects to a server at a loopback address, greets it and prints what comes back:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance tcp_client client\n"
    "     method on_connected() override\n"
    "        .send(data(\"Hello, server\"))\n"
    "     end\n\n"
    "     method on_received(data message) override\n"
    "        println(\"received: \" + message.encode_to_string())\n"
    "     end\n"
    "  end\n\n"
    "  client.connect_by_ip(\"127.0.0.1\", 4242)\n\n"
    "Finding servers\n"
    "---------------\n\n"
    "A client that works with the advanced example of :k:class:`tcp_server<tcp_server>`. It resolves the configured "
    "server name with a :k:class:`network_name_resolver<network_name_resolver>`; when no name is set it discovers "
    "servers instead, by sending an empty :k:class:`udp<udp>` datagram to the broadcast address, which every server "
    "answers. For every address found it makes a client that connects, greets the server, disconnects after the "
    "first answer and removes itself when the connection ends or fails:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  // The server to talk to; when empty, the servers on the local network are discovered.\n"
    "  string server_name = \"\"\n"
    "  uint16 server_port = 4242\n"
    "  uint16 discovery_port = 4243\n\n"
    "  define tcp_client echo_client\n"
    "     method on_connected() override\n"
    "        .send(data(\"Hello from a client\"))\n"
    "     end\n\n"
    "     method on_received(data message) override\n"
    "        println(.remote_ip + \" answered: \" + message.encode_to_string())\n"
    "        .disconnect()\n"
    "     end\n\n"
    "     method on_error(int32 value, string category, string message) override\n"
    "        println(\"error \" + category + \" \" + string(value) + \": \" + message)\n"
    "        .remove()\n"
    "     end\n\n"
    "     method on_disconnected() override\n"
    "        println(\"disconnected from \" + .remote_ip)\n"
    "        .remove()\n"
    "     end\n\n"
    "     method on_dropped() override\n"
    "        println(\"dropped by \" + .remote_ip)\n"
    "        .remove()\n"
    "     end\n"
    "  end\n\n"
    "  method connect_to(string ip)\n"
    "     instance echo_client client\n"
    "     end\n"
    "     client.connect_by_ip(ip, server_port)\n"
    "  end\n\n"
    "  instance network_name_resolver resolver\n"
    "     method on_resolved(string request, map results) override\n"
    "        loop in results : var ip, var is_v4\n"
    "           connect_to(string(ip))\n"
    "        end\n"
    "     end\n\n"
    "     method on_error(string request, int32 value, string category, string message) override\n"
    "        println(\"cannot resolve \" + request + \": \" + message)\n"
    "     end\n"
    "  end\n\n"
    "  instance udp discovery\n"
    "     method on_received(string remote_host, uint16 remote_port, data message) override\n"
    "        connect_to(remote_host)\n"
    "     end\n"
    "  end\n\n"
    "  if server_name != \"\"\n"
    "     resolver.resolve(server_name)\n"
    "  else\n"
    "     discovery.open()\n"
    "     discovery.send_to(\"255.255.255.255\", discovery_port, data())\n"
    "  end";

constexpr MethodDecl kTcpClientMethods[] = {
    {.name = "connect", .result = "bool", .arguments = {{"string", "host"}, {"uint16", "port"}},
     .documentation = "Resolves the host name asynchronously and, if the name resolves, tries to connect to one of "
                      "the addresses returned."},
    {.name = "connect_by_ip", .result = "bool", .arguments = {{"string", "ip"}, {"uint16", "port"}},
     .documentation = "Tries to connect to the given address, written in IPv4 or IPv6 form."},
};

// The one slot after the five of tcp_base.
constexpr MethodDecl kTcpClientEvents[] = {
    {.name = "on_connected", .result = "void", .vTableOffset = 72},
};

constexpr TypeDecl kTcpClient{
    .name = "tcp_client",
    .size = 336,
    .alignment = 8,
    .tail = 336,
    .vTableTail = 80,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .methods = kTcpClientMethods,
    .events = kTcpClientEvents,
    .documentation = kTcpClientDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::tcp_client{&kTcpClient, 1};

}  // namespace type_library
