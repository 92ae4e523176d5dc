// The declaration of the engine class `tcp_socket`: the server side of a TCP connection. A script
// makes one in a server's `on_incoming_connection` handler and passes it to `accept`; from then on
// it behaves like a client, with every member from `tcp_base`. Scripts make their own sockets, so
// the runner adds the generated constructors and destructor, the class's only members.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr TypeDecl kTcpSocket{
    .name = "tcp_socket",
    .size = 336,
    .alignment = 8,
    .tail = 336,
    .vTableTail = 72,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .documentation =
        "The data transfer on the server side of a TCP connection. A script makes an instance of a subclass and "
        "passes it to :k:meth:`accept()<tcp_server.accept>` of a :k:class:`tcp_server<tcp_server>` from its "
        ":k:event:`on_incoming_connection<tcp_server::on_incoming_connection>` handler.\n\n"
        "It is almost the same as a :k:class:`tcp_client<tcp_client>`: the server connects a socket when a "
        "connection comes in, while a client is connected by the script.\n\n"
        ".. sourcecode:: kestro\n\n"
        "  instance tcp_server server\n"
        "     method on_incoming_connection(string remote_host, uint16 remote_port) override\n"
        "        instance tcp_socket socket\n"
        "        end\n"
        "        .accept(socket)\n"
        "     end\n"
        "  end\n\n"
        "  server.start(\"127.0.0.1\", 4242)\n\n"
        "More examples are in :k:class:`tcp_server<tcp_server>`.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::tcp_socket{&kTcpSocket, 1};

}  // namespace type_library
