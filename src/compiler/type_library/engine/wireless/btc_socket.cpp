// The declaration of the engine class `btc_socket`, an open classic Bluetooth data socket on a
// device: closing it and writing to it, the service it was opened for and its device, read through
// the engine's getter. `btc_device.open_socket` hands sockets out, so the class is sealed; its six
// events are raised in the global script space with the socket as their first parameter, and the
// read event takes its data by value.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kBtcSocketDoc[] =
    "An open classic Bluetooth data socket. A socket is obtained from "
    ":k:meth:`open_socket()<btc_device.open_socket>` of its :k:class:`btc_device<btc_device>`, given the socket "
    "I/O flags and the service found by SDP. The socket may come back still connecting or already connected, so "
    "wait for :k:event:`on_btc_socket_connecting<btc_socket::on_btc_socket_connecting>` and "
    ":k:event:`on_btc_socket_connected<btc_socket::on_btc_socket_connected>`.\n\n"
    "- Opened with :k:const:`socket_io_write<btc_device::socket_io_write>`, a connected socket takes "
    ":k:meth:`write()<btc_socket.write>`.\n"
    "- Opened with :k:const:`socket_io_read<btc_device::socket_io_read>`, incoming data arrive through "
    ":k:event:`on_btc_socket_read<btc_socket::on_btc_socket_read>`.\n\n"
    "Rather than queue too much at once, feed further waiting data from "
    ":k:event:`on_btc_socket_write_complete<btc_socket::on_btc_socket_write_complete>`. A disconnection can come "
    "at any time; :k:event:`on_btc_socket_disconnected<btc_socket::on_btc_socket_disconnected>` signals it.";

constexpr MethodDecl kBtcSocketMethods[] = {
    {.name = "close", .result = "bool",
     .documentation = "Closes the open socket. Returns false only when the socket really fails to close, otherwise "
                      "true."},
    {.name = "write", .result = "int32", .arguments = {{"data", "data"}},
     .documentation =
         "A non-blocking write. What the adapter cannot take at once is buffered and written by a worker thread, "
         "and :k:event:`on_btc_socket_write_complete<btc_socket::on_btc_socket_write_complete>` is raised at the "
         "end.\n\n"
         "Returns the number of bytes written before buffering: equal to the size of the data when everything went "
         "out, and then no completion event follows. A negative result is a failure, and "
         ":k:event:`on_btc_socket_error<btc_socket::on_btc_socket_error>` is raised."},
};

// Each event names the socket it concerns; the slots follow the order of declaration. The engine
// hands the data read over by value.
constexpr MethodDecl kBtcSocketEvents[] = {
    {.name = "on_btc_socket_error", .result = "void",
     .arguments = {{"btc_socket", "socket"}, {"string", "message"},
                   {"int32", "error_code", "One of the ``error_`` constants."}},
     .vTableOffset = 32},
    {.name = "on_btc_socket_disconnected", .result = "void", .arguments = {{"btc_socket", "socket"}},
     .documentation = "The socket was disconnected asynchronously.", .vTableOffset = 40},
    {.name = "on_btc_socket_connecting", .result = "void", .arguments = {{"btc_socket", "socket"}},
     .documentation = "An asynchronous connection of the socket is pending.", .vTableOffset = 48},
    {.name = "on_btc_socket_connected", .result = "void", .arguments = {{"btc_socket", "socket"}},
     .documentation = "The asynchronous connection of the socket has completed.", .vTableOffset = 56},
    {.name = "on_btc_socket_write_complete", .result = "void", .arguments = {{"btc_socket", "socket"}},
     .documentation = "An asynchronous write has finished, and the output queue has room again.\n\n"
                      ".. attention::\n\n"
                      "  This lets a script stream large amounts of data, answering the device's acknowledgements "
                      "from :k:event:`on_btc_socket_read<btc_socket::on_btc_socket_read>`.",
     .vTableOffset = 64},
    {.name = "on_btc_socket_read", .result = "void",
     .arguments = {{"btc_socket", "socket"}, {"data", "dada", "The data read from the socket."}},
     .documentation = "Data were read asynchronously and are available.",
     .symbol = "__ZN6engine18on_btc_socket_readEP10btc_socket4data", .vTableOffset = 72},
};

// The device has no field of its own here: the engine reads it through its getter.
constexpr PropertyDecl kBtcSocketProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "service_by_sdp", .type = "uuid", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = "The service, found by SDP, for which the socket was opened."},
    {.name = "parent_device", .type = "btc_device",
     .flags = PropertyFlag::ReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter},
    {.name = "last_error", .type = "int32", .offset = 296, .flags = PropertyFlag::ReadOnly,
     .documentation = "Holds one of the ``error_`` constants."},
};

constexpr auto code = uint32Constant;

// The states leave out 1.
constexpr ConstantDecl kBtcSocketConstants[] = {
    code("state_unknown", 0),
    code("state_disconnected", 2),
    code("state_disconnecting", 3),
    code("state_connecting", 4),
    code("state_connected", 5),
    code("error_unknown", 0xFFFFFFFF),
    code("error_none", 0, "The default; a message that comes with it is for information only."),
    code("error_connect_failed", 1),
    code("error_read_failed", 2),
    code("error_write_failed", 3),
    code("error_exception", 4),
};

constexpr TypeDecl kBtcSocket{
    .name = "btc_socket",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 80,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kBtcSocketProperties,
    .constants = kBtcSocketConstants,
    .methods = kBtcSocketMethods,
    .events = kBtcSocketEvents,
    .documentation = kBtcSocketDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::btc_socket{&kBtcSocket, 1};

}  // namespace type_library
