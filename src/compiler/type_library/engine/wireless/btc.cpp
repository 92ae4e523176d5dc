// The declaration of the engine class `btc`, classic Bluetooth as a whole: whether it is there, and
// the events of the adapter's life. The one object is the engine's (`system.btc`), so the class is
// sealed; its events are raised in the global script space and handled by global methods. Its
// constants repeat those of `bluetooth_common`.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Constant data describes one script class: a table of methods, a table of events and a table of
// constants are gathered by kBtc, and units::btc makes that record reachable from outside the
// anonymous namespace. All of it is constexpr, so there is no call order to keep, but each table
// must stand above the record that names it. The parts agree by text and numbers alone: the
// documentation names events and constants in strings, and the end of the virtual table in kBtc
// has to match the slots in the event table. Changing an event can therefore mean changing three
// places.
constexpr const char kBtcDoc[] =
    "Classic Bluetooth is reached through three abstractions:\n\n"
    "- :k:class:`btc<btc>`: classic Bluetooth on this device, the adapter (:code:`system.btc`).\n"
    "- :k:class:`btc_device<btc_device>`: a remote classic Bluetooth device.\n"
    "- :k:class:`btc_socket<btc_socket>`: a data socket opened on a service of a device.\n\n"
    "Everything classic Bluetooth does is asynchronous: a script starts an operation and learns of its outcome "
    "through events. The events of all three classes are raised in the global script space, so a script handles "
    "them with global methods that carry ``override``.\n\n"
    "Permission\n"
    "----------\n\n"
    "Ask for Bluetooth permission first, through the permissions object, and wait for its global granted or "
    "denied event:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method main()\n"
    "      system.permissions.check_bluetooth_permission()\n"
    "  end\n\n"
    "  method on_bluetooth_permission_granted() override\n"
    "      system.btc.enable()\n"
    "  end\n\n"
    "  method on_bluetooth_permission_denied() override\n"
    "      print(\"Bluetooth permission denied\")\n"
    "  end\n\n"
    "On Android the application's manifest needs these entries below API level 31:\n\n"
    ".. sourcecode:: xml\n\n"
    "  <uses-permission android:name=\"android.permission.BLUETOOTH\" />\n"
    "  <uses-permission android:name=\"android.permission.BLUETOOTH_ADMIN\" />\n"
    "  <uses-permission android:name=\"android.permission.ACCESS_FINE_LOCATION\" />\n\n"
    "and these from API level 31 on:\n\n"
    ".. sourcecode:: xml\n\n"
    "  <uses-permission android:name=\"android.permission.BLUETOOTH_SCAN\" />\n"
    "  <uses-permission android:name=\"android.permission.BLUETOOTH_CONNECT\" />\n\n"
    "Discovery also needs the device's location services to be switched on.\n\n"
    "Capability\n"
    "----------\n\n"
    ".. sourcecode:: kestro\n\n"
    "  if !system.btc.has_btc()\n"
    "      print(\"No classic Bluetooth on this device\")\n"
    "  end\n\n"
    "Enabling and disabling\n"
    "----------------------\n\n"
    ":k:meth:`enable()<bluetooth_common.enable>` may finish at once or later with "
    ":k:event:`on_btc_enabled<btc::on_btc_enabled>`. Bluetooth can be switched off at any time: "
    ":k:event:`on_btc_disabled<btc::on_btc_disabled>` is then raised, every connected device raises its "
    "disconnection event and every socket its own.\n\n"
    "Bluetooth Low Energy devices are reached through :k:class:`ble<ble>`.\n\n"
    "Discovering devices\n"
    "-------------------\n\n"
    ":k:meth:`discover_devices()<bluetooth_common.discover_devices>` finds the paired and the pairable classic "
    "devices in range, and :k:meth:`stop_device_discovery()<bluetooth_common.stop_device_discovery>` ends the "
    "search early. The longest discovery is 25 seconds on macOS and Windows and 12 seconds on Android.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_btc_enabled() override\n"
    "      system.btc.discover_devices(12000)\n"
    "  end\n\n"
    "  method on_btc_device_discovered(btc_device device) override\n"
    "      if !device.is_paired()\n"
    "          device.start_pairing()\n"
    "      end\n"
    "  end\n\n"
    "Pairing\n"
    "-------\n\n"
    "A classic device must be paired before use: :k:meth:`start_pairing()<btc_device.start_pairing>` starts it, "
    "and :k:event:`on_btc_device_paired<btc_device::on_btc_device_paired>` reports success. The device's "
    ":k:prop:`type<bluetooth_device_common.type>` tells a classic device from a Bluetooth LE or dual one, by the "
    "``type_`` constants of :k:class:`bluetooth_device_common<bluetooth_device_common>`.\n\n"
    "Services\n"
    "--------\n\n"
    "The services of a paired device are found by SDP with "
    ":k:meth:`discover_services()<btc_device.discover_services>`; on some Android versions wait for the end of "
    "device discovery first.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_btc_device_paired(btc_device device) override\n"
    "      device.discover_services()\n"
    "  end\n\n"
    "Sockets\n"
    "-------\n\n"
    "A socket is opened on a service, such as the standard serial-port service:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_btc_device_discover_services_complete(btc_device device) override\n"
    "      uuid serial_port\n"
    "      serial_port.from_string(\"00001101-0000-1000-8000-00805f9b34fb\")\n"
    "      if device.has_service(serial_port)\n"
    "          device.open_socket(btc_device.socket_io_read | btc_device.socket_io_write, serial_port)\n"
    "      end\n"
    "  end\n\n"
    "Written data are queued and sent in pieces of the connection's MTU size. A "
    ":k:meth:`write()<btc_socket.write>` result of zero means that the queue limit of 100 Mb was hit: wait for "
    ":k:event:`on_btc_socket_write_complete<btc_socket::on_btc_socket_write_complete>` before writing more. Read "
    "data arrive in pieces through :k:event:`on_btc_socket_read<btc_socket::on_btc_socket_read>`.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_btc_socket_connected(btc_socket socket) override\n"
    "      data hello\n"
    "      hello.append(\"hello\")\n"
    "      socket.write(hello)\n"
    "  end\n\n"
    "  method on_btc_socket_read(btc_socket socket, data dada) override\n"
    "      print(\"read \" + string(dada.length()) + \" bytes\")\n"
    "  end\n\n"
    "When Bluetooth is disabled\n"
    "--------------------------\n\n"
    ":k:event:`on_btc_disabled<btc::on_btc_disabled>` is followed by "
    ":k:event:`on_btc_device_disconnected<btc_device::on_btc_device_disconnected>` for every connected device and "
    ":k:event:`on_btc_socket_disconnected<btc_socket::on_btc_socket_disconnected>` for every socket. Discard the "
    "devices, services and sockets then, and discover them again once Bluetooth is back.\n\n"
    "Errors\n"
    "------\n\n"
    "An error that sets :k:prop:`last_error<bluetooth_common.last_error>` to "
    ":k:const:`error_unknown<btc::error_unknown>`, "
    ":k:const:`error_bluetooth_hw_support_lost<btc::error_bluetooth_hw_support_lost>` or "
    ":k:const:`error_exception<btc::error_exception>` is treated as an unanticipated disconnection: it is passed "
    "on to every known device and its sockets.";

// This stands above the event table because on_btc_error uses it as the third part of its
// error_code argument, after the type and the name; the message argument beside it stops at those
// two. The argument is an int32, while the constants it refers to are made as uint32. The codes 0
// to 4 read the same in both types, but error_unknown is 0xFFFFFFFF, and those same 32 bits read
// as an int32 are -1.
constexpr const char kErrorCodeDoc[] = "One of the ``error_`` constants.";

// Methods and events share the record type MethodDecl, so it is the table an entry stands in, and
// the field of kBtc which takes that table, that decides what the entry is. The entry here gives
// no vTableOffset, whereas each event below gives one. It also leaves out .arguments, which fits
// the capability sample, where has_btc() is called with empty parentheses and its bool is tested
// directly. The array takes its length from its entries, so a further method needs no count to be
// updated. Calls such as enable() and discover_devices() are documented under bluetooth_common and
// are not repeated here.
constexpr MethodDecl kBtcMethods[] = {
    {.name = "has_btc", .result = "bool", .documentation = "True when Bluetooth is available on the device."},
};

// The error takes the slot after the disabled event, before the two hardware events.
constexpr MethodDecl kBtcEvents[] = {
    {.name = "on_btc_enabled", .result = "void",
     .documentation = "Raised when Bluetooth becomes enabled after being disabled, whether at the application's "
                      "request or by any other means on the device.",
     .vTableOffset = 32},
    {.name = "on_btc_disabled", .result = "void",
     .documentation = "Raised when Bluetooth is disabled, by a denied request or otherwise. Each connected "
                      ":k:class:`btc_device<btc_device>` then raises its disconnection event, and each "
                      ":k:class:`btc_socket<btc_socket>` its own.",
     .vTableOffset = 40},
    {.name = "on_btc_error_unknown_state", .result = "void",
     .documentation = "The system reports that the Bluetooth hardware fell into an undetermined state after a "
                      "low-level error. :k:prop:`state<bluetooth_common.state>` is reset to "
                      ":k:const:`state_unknown<btc::state_unknown>`; retrying the enable or disable sequence is "
                      "advised.",
     .vTableOffset = 56},
    {.name = "on_btc_lost_bt_support", .result = "void",
     .documentation = "The Bluetooth hardware has gone, for example a USB Bluetooth adapter was unplugged.",
     .vTableOffset = 64},
    {.name = "on_btc_error", .result = "void",
     .arguments = {{"string", "message"}, {"int32", "error_code", kErrorCodeDoc}},
     .documentation =
         "An error of the adapter. :k:const:`error_none<btc::error_none>` is informative, "
         ":k:const:`error_not_ready<btc::error_not_ready>` can be retried, and "
         ":k:const:`error_device_discovery_failed<btc::error_device_discovery_failed>` goes to "
         ":k:event:`on_btc_device_discovery_error<btc::on_btc_device_discovery_error>` instead; all others are "
         "unrecoverable. On Android one non-fatal error names a known defect of the platform's Bluetooth stack.",
     .vTableOffset = 48},
    {.name = "on_btc_devices_discovered", .result = "void",
     .arguments = {{"uint32", "result",
                    ":k:const:`scan_result_timeout<btc::scan_result_timeout>` (nothing was found in time, which is "
                    "not an error) or :k:const:`scan_result_devices_found<btc::scan_result_devices_found>`."}},
     .documentation = "The requested discovery of paired and pairable devices is complete.\n\n"
                      "On Linux the result is one of the three ``scan_result_`` constants as well, and devices are "
                      "soon lost after discovery stops: check :k:meth:`is_paired()<btc_device.is_paired>` and call "
                      ":k:meth:`start_pairing()<btc_device.start_pairing>` while discovery runs.",
     .vTableOffset = 72},
    {.name = "on_btc_device_discovery_error", .result = "void", .arguments = {{"string", "message"}},
     .documentation = "A discovery of pairable devices failed. This is informative only: the object keeps working "
                      "without a reset, and a retry is advised.",
     .vTableOffset = 80},
};

// The short name keeps the table readable: name, value, then an optional documentation text. Since
// it is called with both two and three arguments, uint32Constant has to be a callable object: auto
// would turn a plain function into a pointer, which loses default arguments, and could not choose
// among overloads. Values are distinct only within one prefix. For example, 2 is state_granted,
// scan_result_devices_found and error_bluetooth_hw_support_lost, so a number means something only
// together with the property or argument it came from. The states skip 4, so they can't be treated
// as an unbroken range.
constexpr auto code = uint32Constant;

// The codes of bluetooth_common again.
constexpr ConstantDecl kBtcConstants[] = {
    code("state_unknown", 0),
    code("state_no_bt", 1,
         "No classic or Low Energy Bluetooth hardware support. This can be temporary when the adapter is a USB "
         "device."),
    code("state_granted", 2),
    code("state_denied", 3),
    code("state_disabled", 5),
    code("state_enabling", 6),
    code("state_enabled", 7),
    code("state_scanning", 8, "Actively scanning for pairable or paired classic Bluetooth devices."),
    code("scan_result_none", 0),
    code("scan_result_timeout", 1),
    code("scan_result_devices_found", 2),
    code("error_unknown", 0xFFFFFFFF,
         "The error fits no category. Bluetooth is likely dead, and the state may be "
         ":k:const:`state_unknown<btc::state_unknown>` or :k:const:`state_no_bt<btc::state_no_bt>`."),
    code("error_none", 0, "The default; any message that comes with it is informative only."),
    code("error_not_ready", 1, "The hardware was not ready although everything looked ready; retry."),
    code("error_bluetooth_hw_support_lost", 2, "The Bluetooth hardware was removed (USB) or died otherwise."),
    code("error_device_discovery_failed", 3,
         "Depending on how the failure happened, the state may be undetermined, enabled or disabled."),
    code("error_exception", 4,
         "An attempted Bluetooth operation threw an exception; the state is now undetermined or "
         ":k:const:`state_no_bt<btc::state_no_bt>`."),
};

// The virtual table end follows from the events: seven slots of 8 bytes starting at 32 give 32 + 7
// * 8 = 88, which is also the highest slot, 80, plus 8. The last entry of kBtcEvents isn't a
// general guide to it, since the entries are not in slot order: 48 comes after 64. An eighth event
// at slot 88 would move the end to 96. Both numbers are literals, so they must be changed
// together. The designators must keep the order in which TypeDecl declares its members, or C++
// rejects the initializer. No .properties is given because this class adds none.
constexpr TypeDecl kBtc{
    .name = "btc",
    .size = 312,
    .alignment = 8,
    .tail = 312,
    .vTableTail = 88,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .constants = kBtcConstants,
    .methods = kBtcMethods,
    .events = kBtcEvents,
    .documentation = kBtcDoc,
};

}  // namespace

// The definition stands after the anonymous namespace closes because a qualified name such as
// units::btc can only be defined from a namespace that encloses units. It must also match an
// earlier declaration, so renaming it here alone doesn't compile. The span copies nothing: it
// holds the address of kBtc and the count 1, treating the single record as an array of one. That
// address is a constant expression because kBtc has static storage, and it stays valid for the
// whole run. A second record would have to lie next to the first in an array, with the count
// raised to match.
constexpr std::span<const TypeDecl> units::btc{&kBtc, 1};

}  // namespace type_library
