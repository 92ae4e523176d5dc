// The declaration of the engine class `websocket`: a client WebSocket connection that a script
// opens to an address, sends text or binary messages on and closes with a close code and a
// reason. Every outcome comes back as one of eight events of the class; the object publishes its
// state (four constants), the server's "Server" header, the subprotocols asked for and the one
// negotiated, and the headers to send. Scripts make their own connections, so the runner adds the
// generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- the class text ---

constexpr const char kWebsocketDoc[] =
    "Usage\n"
    "-----\n\n"
    "A class of its own overrides every event, prints what it brings and reports the state; the keys connect, "
    "disconnect, send, report, recreate the object and quit:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  define websocket client\n"
    "     method on_error(string message) override\n"
    "        println(\"error: \" + message)\n"
    "        .report()\n"
    "     end\n\n"
    "     method on_connected() override\n"
    "        println(\"connected\")\n"
    "        .report()\n"
    "     end\n\n"
    "     method on_connect_failed(string message) override\n"
    "        println(\"connect failed: \" + message)\n"
    "        .report()\n"
    "     end\n\n"
    "     method on_disconnected(uint16 code, string verbose_code, string reason) override\n"
    "        println(\"disconnected: \" + string(code) + \" \" + verbose_code + \" \" + reason)\n"
    "        .report()\n"
    "     end\n\n"
    "     method on_disconnect_failed(string message) override\n"
    "        println(\"disconnect failed: \" + message)\n"
    "        .report()\n"
    "     end\n\n"
    "     method on_send_failed(string message) override\n"
    "        println(\"send failed: \" + message)\n"
    "        .report()\n"
    "     end\n\n"
    "     method on_text_received(string message) override\n"
    "        println(\"text received: \" + message)\n"
    "        .report()\n"
    "     end\n\n"
    "     method on_binary_received(data message) override\n"
    "        println(\"binary received: \" + message.to_hex())\n"
    "        .report()\n"
    "     end\n\n"
    "     method report()\n"
    "        switch .state\n"
    "        case websocket::disconnected\n"
    "           println(\"state: disconnected\")\n"
    "        case websocket::connecting\n"
    "           println(\"state: connecting\")\n"
    "        case websocket::connected\n"
    "           println(\"state: connected\")\n"
    "        case websocket::disconnecting\n"
    "           println(\"state: disconnecting\")\n"
    "        end\n"
    "        if .server != \"\"\n"
    "           println(\"server: \" + .server)\n"
    "        end\n"
    "     end\n"
    "  end\n\n"
    "  client ws\n\n"
    "  method make_client()\n"
    "     instance client fresh\n"
    "     end\n"
    "     ws = fresh\n"
    "  end\n\n"
    "  method help()\n"
    "     println(\"1: connect to the local server\")\n"
    "     println(\"2: connect to a malformed address\")\n"
    "     println(\"3: connect to a local port where no server listens\")\n"
    "     println(\"4: connect to a remote address where no server listens\")\n"
    "     println(\"d: disconnect\")\n"
    "     println(\"t: send two text messages\")\n"
    "     println(\"b: send a binary message\")\n"
    "     println(\"s: print the status\")\n"
    "     println(\"r: recreate the object\")\n"
    "     println(\"q: quit\")\n"
    "  end\n\n"
    "  method on_key_down(int32 key, int32 mod) override\n"
    "     switch key\n"
    "     case key::one\n"
    "        ws.connect(\"ws://localhost:8080\")\n"
    "     case key::two\n"
    "        ws.connect(\"ws//localhost:8080\")\n"
    "     case key::three\n"
    "        ws.connect(\"ws://localhost:8081\")\n"
    "     case key::four\n"
    "        ws.connect(\"wss://example.com:8081\")\n"
    "     case key::d\n"
    "        ws.disconnect(1000, \"done\")\n"
    "     case key::t\n"
    "        ws.send_text(\"Hello\")\n"
    "        ws.send_text(\"World\")\n"
    "     case key::b\n"
    "        ws.send_binary(data::from_hex(\"48656c6c6f\"))\n"
    "     case key::s\n"
    "        ws.report()\n"
    "     case key::r\n"
    "        ws.remove()\n"
    "        make_client()\n"
    "     case key::q\n"
    "        system.quit()\n"
    "     else\n"
    "        help()\n"
    "     end\n"
    "  end\n\n"
    "  make_client()\n"
    "  help()";

// --- properties ---

// Plain fields: the engine fills in the state, the server header and the negotiated subprotocol.
constexpr PropertyDecl kWebsocketProperties[] = {
    {.name = "state", .type = "uint32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "The state of the connection: one of :k:const:`disconnected<websocket::disconnected>`, "
                      ":k:const:`connecting<websocket::connecting>`, :k:const:`connected<websocket::connected>` and "
                      ":k:const:`disconnecting<websocket::disconnecting>`. It starts as ``disconnected``."},
    {.name = "server", .type = "string", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = "The value of the \"Server\" HTTP response header. It is set while connecting, and possibly "
                      "also when the connection fails."},
    {.name = "desired_subprotocols", .type = "list", .offset = 296,
     .documentation = "The subprotocols to request during the connection handshake."},
    {.name = "selected_subprotocol", .type = "string", .offset = 312, .flags = PropertyFlag::ReadOnly,
     .documentation = "The name of the negotiated subprotocol; valid while connected."},
    {.name = "headers", .type = "map", .offset = 328,
     .documentation = "The headers to be transferred after the connection handshake."},
};

// --- methods ---

constexpr const char kCloseCodeDoc[] =
    "The close code. Valid codes are 1000 to 4999 inclusive. The codes 1000 to 2999 belong to the WebSocket protocol "
    "itself, although sending normal and going_away is fine; the codes from 3000 on belong to subprotocols.\n\n"
    "- normal (1000): the connection has done its work.\n"
    "- going_away (1001): the endpoint is going away.\n"
    "- protocol_error (1002): the endpoint met a protocol error.\n"
    "- unsupported_data (1003): the endpoint received data of a type it cannot accept.\n"
    "- no_status (1005): no status code was given; never valid on the wire.\n"
    "- abnormal_close (1006): the connection closed without a close frame; never valid on the wire.\n"
    "- invalid_payload (1007): a message's data did not match its type.\n"
    "- policy_violation (1008): a message violated the endpoint's policy.\n"
    "- message_too_big (1009): a message was too big to process.\n"
    "- extension_required (1010): the client expected the server to negotiate an extension.\n"
    "- internal_endpoint_error (1011): the endpoint met an unexpected condition.\n"
    "- service_restart (1012): the service is restarting.\n"
    "- try_again_later (1013): a temporary condition; try again later.\n"
    "- tls_handshake (1015): the TLS handshake failed; never valid on the wire.\n"
    "- subprotocol_error (3000): a subprotocol failed.\n"
    "- invalid_subprotocol_data (3001): the data did not match what the subprotocol expects.";

constexpr MethodDecl kWebsocketMethods[] = {
    {.name = "connect", .result = "bool",
     .arguments = {{"string", "uri", "The address to connect to; the schemes ws:, wss:, http: and https: are "
                                     "accepted."}}},
    {.name = "disconnect", .result = "bool", .arguments = {{"uint16", "code", kCloseCodeDoc}, {"string", "reason"}},
     .documentation = ".. attention::\n\n"
                      "   A failing disconnect is very unlikely; it raises "
                      ":k:event:`on_disconnect_failed<websocket::on_disconnect_failed>`. As a last resort, recreate "
                      "the object before connecting again."},
    {.name = "disconnect", .result = "bool", .arguments = {{"string", "reason"}},
     .documentation = "The same as :k:meth:`disconnect(code, reason)<websocket.disconnect>` with the code 1000 "
                      "(normal) and this reason."},
    {.name = "disconnect", .result = "bool", .arguments = {{"uint16", "code"}},
     .documentation = "The same as :k:meth:`disconnect(code, reason)<websocket.disconnect>` with this code and an "
                      "empty reason."},
    {.name = "disconnect", .result = "bool",
     .documentation = "The same as :k:meth:`disconnect(code, reason)<websocket.disconnect>` with the code 1000 "
                      "(normal) and an empty reason."},
    {.name = "send_text", .result = "bool", .arguments = {{"string", "message"}}},
    {.name = "send_binary", .result = "bool", .arguments = {{"data", "message"}}},
};

// --- events ---

// One slot each, from the end of the stobj table, in declaration order.
constexpr MethodDecl kWebsocketEvents[] = {
    {.name = "on_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 32},
    {.name = "on_connected", .result = "void", .vTableOffset = 40},
    {.name = "on_connect_failed", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 48},
    {.name = "on_disconnected", .result = "void",
     .arguments = {{"uint16", "code"}, {"string", "verbose_code"}, {"string", "reason"}}, .vTableOffset = 56},
    {.name = "on_disconnect_failed", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 64},
    {.name = "on_send_failed", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 72},
    {.name = "on_text_received", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 80},
    {.name = "on_binary_received", .result = "void", .arguments = {{"data", "message"}}, .vTableOffset = 88},
};

// --- constants ---

// The values of `state`.
constexpr auto value = uint32Constant;
constexpr ConstantDecl kWebsocketConstants[] = {
    value("disconnected", 0), value("connecting", 1), value("connected", 2), value("disconnecting", 3),
};

constexpr TypeDecl kWebsocket{
    .name = "websocket",
    .size = 368,
    .alignment = 8,
    .tail = 368,
    .vTableTail = 96,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kWebsocketProperties,
    .constants = kWebsocketConstants,
    .methods = kWebsocketMethods,
    .events = kWebsocketEvents,
    .documentation = kWebsocketDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::websocket{&kWebsocket, 1};

}  // namespace type_library
