// The declaration of the engine class `tcp_base`: what a TCP client connection and a server's
// socket share: the connection state with its four constants, the receiving buffer size, the
// remote and local addresses and ports, closing the connection, sending bytes, and five events.
// Scripts never make one (it has no constructors), so the class is sealed: they meet it as a
// `tcp_client` or as the `tcp_socket` that a server accepts into. The host names gave way to the
// addresses, which the removed properties still point to.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/network/tcp_error_texts.h"

namespace type_library {
namespace {

// --- properties ---

// The engine fills everything in but the buffer size, which its setter hands over.
constexpr PropertyDecl kTcpBaseProperties[] = {
    {.name = "state", .type = "uint32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "The state of the connection: one of :k:const:`disconnected<tcp_base::disconnected>`, "
                      ":k:const:`connecting<tcp_base::connecting>`, :k:const:`connected<tcp_base::connected>` and "
                      ":k:const:`disconnecting<tcp_base::disconnecting>`. It starts as ``disconnected``."},
    {.name = "receiving_buffer_size", .type = "uint32", .offset = 276, .flags = PropertyFlag::Setter,
     .documentation = "The size of the receiving buffer. It may only be set while the "
                      ":k:prop:`state<tcp_base.state>` is :k:const:`disconnected<tcp_base::disconnected>`."},
    {.name = "remote_ip", .type = "string", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = "The address of the other side. The engine fills it in just before the "
                      ":k:prop:`state<tcp_base.state>` becomes :k:const:`connected<tcp_base::connected>`: for a "
                      ":k:class:`tcp_client<tcp_client>` before its :k:event:`on_connected<tcp_client::on_connected>` "
                      "event, for a :k:class:`tcp_socket<tcp_socket>` inside the "
                      ":k:meth:`accept()<tcp_server.accept>` of the server."},
    {.name = "remote_port", .type = "uint16", .offset = 296, .flags = PropertyFlag::ReadOnly},
    {.name = "local_ip", .type = "string", .offset = 304, .flags = PropertyFlag::ReadOnly},
    {.name = "local_port", .type = "uint16", .offset = 320, .flags = PropertyFlag::ReadOnly},
    {.name = "is_v4", .type = "bool", .offset = 322, .flags = PropertyFlag::ReadOnly},
    {.name = "remote_host", .type = "void", .removal = "in 6.8, use :k:prop:`remote_ip<tcp_base.remote_ip>` instead."},
    {.name = "local_host", .type = "void", .removal = "in 6.8, use :k:prop:`local_ip<tcp_base.local_ip>` instead."},
};

// --- methods ---

// Closing comes in two forms, the second able to wait for the end.
constexpr MethodDecl kTcpBaseMethods[] = {
    {.name = "disconnect", .result = "bool"},
    {.name = "disconnect", .result = "bool",
     .arguments = {{"bool", "sync",
                    "When true, the call blocks until the :k:prop:`state<tcp_base.state>` is "
                    ":k:const:`disconnected<tcp_base::disconnected>`."}}},
    {.name = "send", .result = "bool", .arguments = {{"data", "message"}}},
};

// --- events ---

// One slot each, from the end of the stobj table.
constexpr MethodDecl kTcpBaseEvents[] = {
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "value", network_texts::kTcpErrorValueDoc},
                   {"string", "category", network_texts::kTcpErrorCategoryDoc},
                   {"string", "message"}},
     .vTableOffset = 32},
    {.name = "on_disconnected", .result = "void",
     .documentation = "Posted when the script has called :k:meth:`disconnect()<tcp_base.disconnect>`. In some "
                      "cases :k:event:`on_error<tcp_base::on_error>` is posted instead.",
     .vTableOffset = 40},
    {.name = "on_dropped", .result = "void",
     .documentation = "Posted when the system detects that the other side closed the connection. Not every such "
                      "closing is detected or reported this way: :k:event:`on_error<tcp_base::on_error>` may come "
                      "instead. This event covers the usual error categories and values that a closing by the "
                      "other side causes.",
     .vTableOffset = 48},
    {.name = "on_sent", .result = "void", .arguments = {{"uint32", "size"}},
     .documentation = "Posted at most once per frame: ``size`` is the number of bytes sent since the previous "
                      "``on_sent``.",
     .vTableOffset = 56},
    {.name = "on_received", .result = "void", .arguments = {{"data", "message"}},
     .documentation = "Posted at most once per frame: ``message`` holds all the bytes received since the previous "
                      "``on_received``, joined in order.",
     .vTableOffset = 64},
};

// --- constants ---

constexpr auto value = uint32Constant;
constexpr ConstantDecl kTcpBaseConstants[] = {
    value("disconnected", 0), value("connecting", 1), value("connected", 2), value("disconnecting", 3),
};

constexpr TypeDecl kTcpBase{
    .name = "tcp_base",
    .size = 336,
    .alignment = 8,
    .tail = 336,
    .vTableTail = 72,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter,
    .properties = kTcpBaseProperties,
    .constants = kTcpBaseConstants,
    .methods = kTcpBaseMethods,
    .events = kTcpBaseEvents,
    .documentation = "The code that the TCP client, :k:class:`tcp_client<tcp_client>`, and the TCP socket, "
                     ":k:class:`tcp_socket<tcp_socket>`, have in common; the socket is the server side of the data "
                     "transfer.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::tcp_base{&kTcpBase, 1};

}  // namespace type_library
