// The declaration of the engine class `tcp_server`: a listener on a local address and port that
// hands each incoming connection to a `tcp_socket` the script passes to `accept`. The server has
// its own state with four constants, its local address, port and IP version, and four events.
// It keeps no record of the sockets it accepted; the script keeps them. Scripts make their own
// servers, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/network/tcp_error_texts.h"

namespace type_library {
namespace {

// --- the class text ---

constexpr const char kTcpServerDoc[] =
    "A TCP server: it listens at a local address and port and hands every incoming connection to a "
    ":k:class:`tcp_socket<tcp_socket>`, which then carries it.\n\n"
    "Simple echo server\n"
    "------------------\n\n"
    "A server at a loopback address that accepts every connection into a socket that sends each message back:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance tcp_server server\n"
    "     method on_incoming_connection(string remote_host, uint16 remote_port) override\n"
    "        instance tcp_socket socket\n"
    "           method on_received(data message) override\n"
    "              .send(message)\n"
    "           end\n"
    "        end\n"
    "        .accept(socket)\n"
    "     end\n"
    "  end\n\n"
    "  server.start(\"127.0.0.1\", 4242)\n\n"
    "Advanced echo server\n"
    "--------------------\n\n"
    "A :k:class:`udp<udp>` responder answers every discovery datagram with an empty datagram to its sender, so "
    "that clients find the servers. One server is started per usable network interface that "
    ":k:meth:`system.network_info()<system.network_info>` lists: on Windows on every address of each interface whose "
    "status is up, that has IPv4 enabled and a non-empty address list; elsewhere on the address of each interface "
    "flagged up and running that has one. Every server accepts every incoming connection into a socket that echoes "
    "and prints the messages and removes itself when the connection ends or fails:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  uint16 server_port = 4242\n"
    "  uint16 discovery_port = 4243\n\n"
    "  define tcp_socket echo_socket\n"
    "     method on_received(data message) override\n"
    "        println(.remote_ip + \" says: \" + message.encode_to_string())\n"
    "        .send(message)\n"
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
    "  define tcp_server echo_server\n"
    "     method on_incoming_connection(string remote_host, uint16 remote_port) override\n"
    "        instance echo_socket socket\n"
    "        end\n"
    "        .accept(socket)\n"
    "     end\n"
    "  end\n\n"
    "  method start_server(string ip)\n"
    "     instance echo_server server\n"
    "     end\n"
    "     server.start(ip, server_port)\n"
    "  end\n\n"
    "  instance udp discovery\n"
    "     .local_port = discovery_port\n"
    "     method on_received(string remote_host, uint16 remote_port, data message) override\n"
    "        .send_to(remote_host, remote_port, data())\n"
    "     end\n"
    "  end\n\n"
    "  discovery.open()\n"
    "  loop in system.network_info() : uint32 i, var interface\n"
    "  #if #win32\n"
    "     if interface[\"status\"] == \"up\" && interface[\"flags\"][\"ipv4_enabled\"]\n"
    "        list addresses = interface[\"addresses\"]\n"
    "        loop in addresses : uint32 j, var address\n"
    "           start_server(address)\n"
    "        end\n"
    "     end\n"
    "  #else\n"
    "     string address = interface[\"address\"]\n"
    "     if interface[\"flags\"][\"up\"] && interface[\"flags\"][\"running\"] && address != \"\"\n"
    "        start_server(address)\n"
    "     end\n"
    "  #end\n"
    "  end";

// --- properties ---

// The engine sets them all.
constexpr const char kLocalAddressDoc[] =
    "Set by the engine in :k:meth:`start()<tcp_server.start>`. Neither :k:event:`on_error<tcp_server::on_error>` "
    "nor :k:event:`on_stopped<tcp_server::on_stopped>` clears it, so the script still sees the last value.";

constexpr PropertyDecl kTcpServerProperties[] = {
    {.name = "state", .type = "uint32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "The state of the server: one of :k:const:`stopped<tcp_server::stopped>`, "
                      ":k:const:`starting<tcp_server::starting>`, :k:const:`started<tcp_server::started>` and "
                      ":k:const:`stopping<tcp_server::stopping>`. It starts as ``stopped``."},
    {.name = "local_ip", .type = "string", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = kLocalAddressDoc},
    {.name = "local_port", .type = "uint16", .offset = 296, .flags = PropertyFlag::ReadOnly,
     .documentation = kLocalAddressDoc},
    {.name = "is_v4", .type = "bool", .offset = 298, .flags = PropertyFlag::ReadOnly,
     .documentation = "Set by the engine before the :k:event:`on_started<tcp_server::on_started>` event."},
};

// --- methods ---

// The two forms of stop() share their text.
constexpr const char kStopDoc[] =
    "Begins stopping the server. Returns false when the :k:prop:`state<tcp_server.state>` is not "
    ":k:const:`started<tcp_server::started>`; on success :k:event:`on_stopped<tcp_server::on_stopped>` follows, on "
    "failure :k:event:`on_error<tcp_server::on_error>`.";

constexpr MethodDecl kTcpServerMethods[] = {
    {.name = "start", .result = "bool",
     .arguments = {{"string", "ip", "The address to listen at, in IPv4 or IPv6 form; not a host name."},
                   {"uint16", "port"}},
     .documentation = "Binds to the local port and starts listening for incoming connections.\n\n"
                      "Returns false when the :k:prop:`state<tcp_server.state>` is not "
                      ":k:const:`stopped<tcp_server::stopped>`, true when binding has begun: then "
                      ":k:event:`on_started<tcp_server::on_started>` follows on success, "
                      ":k:event:`on_error<tcp_server::on_error>` on failure."},
    {.name = "stop", .result = "bool", .documentation = kStopDoc},
    {.name = "stop", .result = "bool",
     .arguments = {{"bool", "sync",
                    "When true, the call blocks until the :k:prop:`state<tcp_server.state>` is "
                    ":k:const:`stopped<tcp_server::stopped>`."}},
     .documentation = kStopDoc},
    {.name = "accept", .result = "bool", .arguments = {{"tcp_socket", "socket"}},
     .documentation = "Hands the incoming connection to the socket, which takes it over. Call it once from the "
                      ":k:event:`on_incoming_connection<tcp_server::on_incoming_connection>` handler, with a socket "
                      "whose :k:prop:`state<tcp_base.state>` is :k:const:`disconnected<tcp_base::disconnected>`.\n\n"
                      "The server neither records the sockets it accepted nor becomes their parent: the script "
                      "keeps them and decides how long they live. Sockets may outlive the server: their "
                      "connections go on, while no new connection is processed."},
};

// --- events ---

// One slot each, from the end of the stobj table.
constexpr MethodDecl kTcpServerEvents[] = {
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "value", network_texts::kTcpErrorValueDoc},
                   {"string", "category", network_texts::kTcpErrorCategoryDoc},
                   {"string", "message"}},
     .vTableOffset = 32},
    {.name = "on_started", .result = "void", .vTableOffset = 40},
    {.name = "on_incoming_connection", .result = "void",
     .arguments = {{"string", "remote_host"}, {"uint16", "remote_port"}},
     .documentation = "To accept the connection, pass a :k:class:`tcp_socket<tcp_socket>` in the "
                      ":k:const:`disconnected<tcp_base::disconnected>` state to :k:meth:`accept()<tcp_server.accept>`.",
     .vTableOffset = 48},
    {.name = "on_stopped", .result = "void", .vTableOffset = 56},
};

// --- constants ---

// The server's own states, apart from those of a connection.
constexpr auto value = uint32Constant;
constexpr ConstantDecl kTcpServerConstants[] = {
    value("stopped", 0), value("starting", 1), value("started", 2), value("stopping", 3),
};

constexpr TypeDecl kTcpServer{
    .name = "tcp_server",
    .size = 312,
    .alignment = 8,
    .tail = 312,
    .vTableTail = 64,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kTcpServerProperties,
    .constants = kTcpServerConstants,
    .methods = kTcpServerMethods,
    .events = kTcpServerEvents,
    .documentation = kTcpServerDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::tcp_server{&kTcpServer, 1};

}  // namespace type_library
