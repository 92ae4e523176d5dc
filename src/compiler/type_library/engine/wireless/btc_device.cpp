// The declaration of the engine class `btc_device`, one classic Bluetooth device: pairing, service
// discovery by SDP, and the data sockets opened on its services. The engine makes every device,
// so the class is sealed; its thirteen events are raised in the global script space with the
// device as their first parameter.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Four tables describe what a script can do with one device, and they mirror an asynchronous
// protocol: a method starts an operation, an event tells how it ended, and a property holds what
// was gained. So start_pairing() is answered by a paired or a pairing failure event,
// discover_services() by a completion or an error event, and open_socket() adds to the sockets
// property. The constants supply the flags and codes used along the way. kBtcDevice gathers the
// tables, with sizes and slots that have to agree with them, and units::btc_device publishes the
// record.
constexpr const char kBtcDeviceDoc[] =
    "A classic Bluetooth device. It must be paired before use; the only channel to it so far is a simple socket "
    "for serial communication, :k:class:`btc_socket<btc_socket>`. Bluetooth Low Energy devices are "
    ":k:class:`ble_device<ble_device>` objects.\n\n"
    "Bluetooth permission must be asked for first, and its granted and denied events handled: see "
    ":k:class:`btc<btc>`.\n\n"
    "Discovery\n"
    "---------\n\n"
    ":k:meth:`discover_devices()<bluetooth_common.discover_devices>` of the adapter raises "
    ":k:event:`on_btc_device_discovered<btc_device::on_btc_device_discovered>` for each device found and "
    ":k:event:`on_btc_devices_discovered<btc::on_btc_devices_discovered>` at the end. Devices that are already "
    "paired and in range are found too.\n\n"
    "Pairing\n"
    "-------\n\n"
    ":k:meth:`is_paired()<btc_device.is_paired>` tells whether a device is paired; "
    ":k:meth:`start_pairing()<btc_device.start_pairing>` and "
    ":k:meth:`start_unpairing()<btc_device.start_unpairing>` pair and unpair it, and "
    ":k:event:`on_btc_device_paired<btc_device::on_btc_device_paired>` and "
    ":k:event:`on_btc_device_unpaired<btc_device::on_btc_device_unpaired>` report success.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method main()\n"
    "      system.permissions.check_bluetooth_permission()\n"
    "  end\n\n"
    "  method on_bluetooth_permission_granted() override\n"
    "      if system.btc.enable() == btc.state_enabled\n"
    "          system.btc.discover_devices(12000)\n"
    "      end\n"
    "  end\n\n"
    "  method on_bluetooth_permission_denied() override\n"
    "      print(\"Bluetooth permission denied\")\n"
    "  end\n\n"
    "  method on_btc_enabled() override\n"
    "      system.btc.discover_devices(12000)\n"
    "  end\n\n"
    "  method on_btc_device_discovered(btc_device device) override\n"
    "      if device.device_name == \"My printer\"\n"
    "          if device.is_paired()\n"
    "              device.discover_services()\n"
    "          else\n"
    "              device.start_pairing()\n"
    "          end\n"
    "      end\n"
    "  end\n\n"
    "  method on_btc_device_paired(btc_device device) override\n"
    "      device.discover_services()\n"
    "  end\n\n"
    "  method on_btc_device_pairing_failure(btc_device device, string message) override\n"
    "      print(\"pairing failed: \" + message)\n"
    "  end\n\n"
    "Services\n"
    "--------\n\n"
    ":k:meth:`discover_services()<btc_device.discover_services>` queries the classic services of the device, and "
    ":k:event:`on_btc_device_discover_services_complete<btc_device::on_btc_device_discover_services_complete>` "
    "reports the end. Then :k:meth:`has_service()<btc_device.has_service>` tells whether a service is there, and "
    ":k:meth:`open_socket()<btc_device.open_socket>` opens a socket on it, such as on the standard serial-port "
    "service:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_btc_device_discover_services_complete(btc_device device) override\n"
    "      uuid serial_port\n"
    "      serial_port.from_string(\"00001101-0000-1000-8000-00805f9b34fb\")\n"
    "      if device.has_service(serial_port)\n"
    "          device.open_socket(btc_device.socket_io_read | btc_device.socket_io_write, serial_port)\n"
    "      end\n"
    "  end\n\n"
    "Only simple serial socket input and output is provided.";

// A true result from start_pairing() or start_unpairing() says that the operation is possible, not
// that it succeeded; success comes with the event. Type names are strings, so open_socket() can
// return a btc_socket although that class isn't declared in this unit. Three open_socket() cases
// need care: a first call opens a socket, a repeat with the same flags changes nothing, and a
// repeat with other flags gives null. Where a link is split over two literals, as after
// on_btc_device_user_confirmation_requested, the first piece has no trailing space, so that the
// name and its target in angle brackets join directly.
constexpr MethodDecl kBtcDeviceMethods[] = {
    {.name = "start_pairing", .result = "bool",
     .documentation = "True when the device can be paired. Pairing always completes asynchronously, and "
                      ":k:event:`on_btc_device_paired<btc_device::on_btc_device_paired>` reports success."},
    {.name = "start_unpairing", .result = "bool",
     .documentation = "True when the device can be unpaired. Unpairing always completes asynchronously, and "
                      ":k:event:`on_btc_device_unpaired<btc_device::on_btc_device_unpaired>` reports success. Not "
                      "supported on Linux."},
    {.name = "is_paired", .result = "bool"},
    {.name = "send_user_confirmation", .result = "bool",
     .arguments = {{"bool", "match_confirmed",
                    "True when the user says that the passkey matches the one shown on the device."}},
     .documentation = "Answers :k:event:`on_btc_device_user_confirmation_requested"
                      "<btc_device::on_btc_device_user_confirmation_requested>` with the user's confirmation; the "
                      "passkey must match the one that the device expects."},
    {.name = "discover_services", .result = "uint32",
     .documentation = "Discovers the classic services (not Low Energy services) that the device offers, always "
                      "asynchronously: :k:event:`on_btc_device_discover_services_complete"
                      "<btc_device::on_btc_device_discover_services_complete>` reports the end. The result is "
                      "cached in :k:prop:`services<bluetooth_device_common.services>`; calling again refreshes it."},
    {.name = "has_service", .result = "bool", .arguments = {{"uuid", "service_uuid"}},
     .documentation = "Whether the service UUID is present, once "
                      ":k:meth:`discover_services()<btc_device.discover_services>` has completed."},
    {.name = "remove_service", .result = "void", .arguments = {{"uuid", "service_uuid"}},
     .documentation = "Removes the service with the given UUID from "
                      ":k:prop:`services<bluetooth_device_common.services>`."},
    {.name = "remove_service_at", .result = "void", .arguments = {{"uint32", "index"}},
     .documentation = "Removes the service at the given index of "
                      ":k:prop:`services<bluetooth_device_common.services>`."},
    {.name = "clear_services", .result = "void"},
    {.name = "open_socket", .result = "btc_socket",
     .arguments = {{"uint32", "io_flags",
                    "The socket's I/O flags, :k:const:`socket_io_read<btc_device::socket_io_read>` and "
                    ":k:const:`socket_io_write<btc_device::socket_io_write>`, combined with OR."},
                   {"uuid", "service_uuid",
                    "A classic service that :k:meth:`discover_services()<btc_device.discover_services>` found "
                    "(cached in :k:prop:`services<bluetooth_device_common.services>`)."}},
     .documentation =
         "Opens an I/O socket for one service, asynchronously: "
         ":k:event:`on_btc_socket_connecting<btc_socket::on_btc_socket_connecting>` follows, then "
         ":k:event:`on_btc_socket_connected<btc_socket::on_btc_socket_connected>`. Opening it again with the same "
         "flags changes nothing; opening it again with other flags returns null. Reading needs a handler of "
         ":k:event:`on_btc_socket_read<btc_socket::on_btc_socket_read>`. The socket joins "
         ":k:prop:`sockets<btc_device.sockets>`."},
    {.name = "remove_socket", .result = "void", .arguments = {{"btc_socket", "socket"}},
     .documentation = "Removes the socket from :k:prop:`sockets<btc_device.sockets>`, closing it first when it is "
                      "connected."},
    {.name = "clear_sockets", .result = "void",
     .documentation = "Removes all sockets from :k:prop:`sockets<btc_device.sockets>`, closing the connected ones "
                      "first."},
};

// Each event names the device it concerns; the slots follow the order of declaration.
constexpr MethodDecl kBtcDeviceEvents[] = {
    {.name = "on_btc_device_disconnected", .result = "void", .arguments = {{"btc_device", "device"}},
     .documentation = "The device disconnected, by itself or on request: ``device`` is the classic device that "
                      "just disconnected. Each of its :k:class:`btc_socket<btc_socket>` objects then raises "
                      ":k:event:`on_btc_socket_disconnected<btc_socket::on_btc_socket_disconnected>`.",
     .vTableOffset = 32},
    {.name = "on_btc_device_error", .result = "void",
     .arguments = {{"btc_device", "device"}, {"string", "message"},
                   {"int32", "error_code", "One of the ``error_`` constants."}},
     .documentation = "The device has met an error.", .vTableOffset = 40},
    {.name = "on_btc_device_discovered", .result = "void", .arguments = {{"btc_device", "device"}},
     .documentation = "A pairable device was just discovered and is not paired yet; call "
                      ":k:meth:`start_pairing()<btc_device.start_pairing>` on it to pair it.",
     .vTableOffset = 48},
    {.name = "on_btc_device_signal_strength_updated", .result = "void",
     .arguments = {{"btc_device", "device",
                    "Its :k:prop:`signal_strength<bluetooth_device_common.signal_strength>` holds the new value."}},
     .vTableOffset = 56},
    {.name = "on_btc_device_paired", .result = "void", .arguments = {{"btc_device", "device"}},
     .documentation = "An asynchronous pairing has completed.", .vTableOffset = 64},
    {.name = "on_btc_device_pairing_failure", .result = "void",
     .arguments = {{"btc_device", "device"}, {"string", "message"}},
     .documentation = "Pairing the device failed.", .vTableOffset = 72},
    {.name = "on_btc_device_unpairing_failure", .result = "void",
     .arguments = {{"btc_device", "device"}, {"string", "message"}},
     .documentation = "Unpairing the device failed.", .vTableOffset = 80},
    {.name = "on_btc_device_service_discovery_error", .result = "void",
     .arguments = {{"btc_device", "device"}, {"string", "message"}},
     .documentation = "Discovering the device's services failed.", .vTableOffset = 88},
    {.name = "on_btc_device_unpaired", .result = "void", .arguments = {{"btc_device", "device"}},
     .documentation = "An asynchronous unpairing has completed.", .vTableOffset = 96},
    {.name = "on_btc_device_pin_notification", .result = "void", .arguments = {{"btc_device", "device"}},
     .documentation = "The user has to enter a PIN code on the device. Not used on Linux.", .vTableOffset = 104},
    {.name = "on_btc_device_user_confirmation_requested", .result = "void", .arguments = {{"btc_device", "device"}},
     .documentation = "The user has to confirm a passkey, which must match the one that the device expects: the "
                      "script obtains the answer and calls "
                      ":k:meth:`send_user_confirmation()<btc_device.send_user_confirmation>`. Not used on Linux.",
     .vTableOffset = 112},
    {.name = "on_btc_device_user_confirmation_notification", .result = "void",
     .arguments = {{"btc_device", "device"}, {"uint32", "passkey", "The passkey to be entered on the device."}},
     .documentation = "The user has to enter a passkey on the device. Not used on Linux.", .vTableOffset = 120},
    {.name = "on_btc_device_discover_services_complete", .result = "void", .arguments = {{"btc_device", "device"}},
     .documentation = "An asynchronous interrogation of the device for its services by SDP has completed.",
     .vTableOffset = 128},
};

// The offset continues the layout of bluetooth_device_common: its last property, the int32
// last_error, lies at 340 and ends at 344, which is that class's size, and sockets begins there. A
// list takes 16 bytes, as services shows there by running from 320 to 336, so sockets ends at 344
// + 16 = 360, the size given in kBtcDevice. If the common class grows, this offset and that size
// have to move with it. The property is marked read-only, and its contents change through
// open_socket(), remove_socket() and clear_sockets().
constexpr PropertyDecl kBtcDeviceProperties[] = {
    {.name = "sockets", .type = "list", .offset = 344, .flags = PropertyFlag::ReadOnly,
     .documentation = "The :k:class:`btc_socket<btc_socket>` objects created for this device."},
};

// The anonymous namespace lets each unit define its own code without a clash at link time. Most
// groups in the table below are plain numberings, but the socket constants are bits:
// socket_io_read | socket_io_write is 1 | 2 = 3, so 3 already means both, and a further flag would
// need 0x4. Elsewhere the same 3 is state_disconnected, type_dual and
// error_service_discovery_failed, so a value can be read only within its own prefix. The states go
// from 0 to 2 with no 1 between them. A value changed in the common class has to be changed here
// too, as the two tables are separate literals.
constexpr auto code = uint32Constant;

// The codes of bluetooth_device_common again, with the socket flags between the types and the
// errors.
constexpr ConstantDecl kBtcDeviceConstants[] = {
    code("state_unknown", 0),
    code("state_discovered", 2),
    code("state_disconnected", 3),
    code("state_disconnecting", 4),
    code("state_connecting", 5),
    code("state_connected", 6),
    code("type_unknown", 0),
    code("type_classic", 1),
    code("type_ble", 2),
    code("type_dual", 3),
    code("socket_io_read", 0x1),
    code("socket_io_write", 0x2),
    code("error_unknown", 0xFFFFFFFF,
         "The device suffered an error that fits no broad category; its state becomes undetermined."),
    code("error_none", 0, "The default; any message that comes with it is informative only."),
    code("error_connection_failed", 1, "Pairing failed."),
    code("error_disconnection_failed", 2, "Unpairing failed."),
    code("error_service_discovery_failed", 3,
         "A non-fatal service discovery error. A retry is possible, but all later service discovery attempts may "
         "fail too."),
    code("error_exception", 4,
         "An attempted device operation threw an exception; the state is undetermined or disconnected."),
};

// Two sums tie this record to its tables. The object ends at 360, where the sockets list ends, and
// 360 is a multiple of the alignment, 8, so no padding follows. The virtual table ends at 136: the
// thirteen events take 8 bytes each from slot 32, and 32 + 13 * 8 = 136, one slot past the last
// event at 128. The common class has its own end at 32, where these events begin. A new event at
// the end would take slot 136 and raise the end to 144. GlobalEvents goes with the device
// argument: a global handler has no other way to tell which device raised the event.
constexpr TypeDecl kBtcDevice{
    .name = "btc_device",
    .size = 360,
    .alignment = 8,
    .tail = 360,
    .vTableTail = 136,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kBtcDeviceProperties,
    .constants = kBtcDeviceConstants,
    .methods = kBtcDeviceMethods,
    .events = kBtcDeviceEvents,
    .documentation = kBtcDeviceDoc,
};

}  // namespace

// Because kBtcDevice is local to this source file, other code reaches it through this span and not
// by its name. The tables are reached the same way, through the record's fields, which is why none
// of them is published separately. The unit's identifier and the string "btc_device" in the record
// are independent: C++ code uses the first, while type names in the tables, such as the arguments
// of the events, use the second. Renaming the script class therefore means changing the strings
// and the documentation links, and the compiler can't point out one that was left behind.
constexpr std::span<const TypeDecl> units::btc_device{&kBtcDevice, 1};

}  // namespace type_library
