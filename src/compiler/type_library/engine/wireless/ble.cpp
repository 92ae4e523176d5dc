// The declaration of the engine class `ble`, Bluetooth Low Energy as a whole: whether it is there
// and enabled, the filtered scan for devices, and the events of the adapter's life. The one object
// is the engine's (`system.ble`), so the class is sealed; its events are raised in the global
// script space and handled by global methods. Its constants repeat those of `bluetooth_common`,
// one of them under a name of its own.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Names in this text must match the declarations below. `error_bletooth_hw_support_lost` keeps its
// spelling here because the constant has it too, and changing one alone breaks the reference. Two
// event names differ by one letter: `on_ble_devices_discovered` ends a scan, while
// `on_ble_device_discovered` comes for each device found and is not in kBleEvents. The samples
// write their handlers as global methods with `override`, which goes with the GlobalEvents flag on
// kBle. Their time-out of 10000 is in milliseconds, so 10 seconds, which stays under both the
// 12-second limit on Android and the 25-second limit on macOS and Windows.
constexpr const char kBleDoc[] =
    "Bluetooth Low Energy (Bluetooth LE) is reached through four abstractions:\n\n"
    "- :k:class:`ble<ble>`: Bluetooth LE on this device, the adapter (:code:`system.ble`).\n"
    "- :k:class:`ble_device<ble_device>`: a remote Bluetooth LE device that a scan found.\n"
    "- :k:class:`ble_service<ble_service>`: a service that a device offers.\n"
    "- :k:class:`ble_characteristic<ble_characteristic>`: a characteristic of a service, a value that can be "
    "read, written and watched.\n\n"
    "Everything Bluetooth LE does is asynchronous: a script starts an operation and learns of its outcome through "
    "events. The events of all four classes are raised in the global script space, so a script handles them with "
    "global methods that carry ``override``.\n\n"
    "Permission\n"
    "----------\n\n"
    "Ask for Bluetooth permission first, through the permissions object, and wait for its global granted or "
    "denied event:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method main()\n"
    "      system.permissions.check_bluetooth_permission()\n"
    "  end\n\n"
    "  method on_bluetooth_permission_granted() override\n"
    "      system.ble.enable()\n"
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
    "Scanning also needs the device's location services to be switched on.\n\n"
    "Capability\n"
    "----------\n\n"
    ".. sourcecode:: kestro\n\n"
    "  if !system.ble.has_ble()\n"
    "      print(\"No Bluetooth LE on this device\")\n"
    "  end\n\n"
    "Enabling and disabling\n"
    "----------------------\n\n"
    ":k:meth:`enable()<bluetooth_common.enable>` may finish at once or later with "
    ":k:event:`on_ble_enabled<ble::on_ble_enabled>`. Bluetooth can be switched off at any time, by the user or "
    "otherwise: :k:event:`on_ble_disabled<ble::on_ble_disabled>` is then raised, and every connected device raises "
    "its disconnection event, followed by those of its services and characteristics.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_ble_enabled() override\n"
    "      system.ble.discover_devices(10000)\n"
    "  end\n\n"
    "  method on_ble_disabled() override\n"
    "      print(\"Bluetooth LE is off\")\n"
    "  end\n\n"
    "Errors\n"
    "------\n\n"
    "Errors are a normal part of Bluetooth LE: radios come and go. An error that sets "
    ":k:prop:`last_error<bluetooth_common.last_error>` to :k:const:`error_unknown<ble::error_unknown>`, "
    ":k:const:`error_bletooth_hw_support_lost<ble::error_bletooth_hw_support_lost>` or "
    ":k:const:`error_exception<ble::error_exception>` counts as an unanticipated disconnection: it is passed to "
    "every known device, and on to their services and characteristics.\n\n"
    "Scanning\n"
    "--------\n\n"
    "A scan takes one of three forms of :k:meth:`discover_devices()<ble.discover_devices>`: the time-out alone, "
    "or three filter lists and the time-out, each list empty or not:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  // every device in range\n"
    "  system.ble.discover_devices(10000)\n\n"
    "  // only the devices that offer a heart-rate service\n"
    "  uuid heart_rate\n"
    "  heart_rate.from_gatt_short_string(\"180D\")\n"
    "  list devices\n"
    "  list services = [heart_rate]\n"
    "  list characteristics\n"
    "  system.ble.discover_devices(devices, services, characteristics, 10000)\n\n"
    "The longest scan is 25 seconds on macOS and Windows and 12 seconds on Android. "
    ":k:event:`on_ble_devices_discovered<ble::on_ble_devices_discovered>` reports the end of the scan, and each "
    "device found raises its discovery event.\n\n"
    "Connecting and discovery\n"
    "------------------------\n\n"
    "Connect to a device found, then discover its services, then the characteristics of each service:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_ble_device_discovered(ble_device device) override\n"
    "      device.connect()\n"
    "  end\n\n"
    "  method on_ble_device_connected(ble_device device) override\n"
    "      device.discover_services()\n"
    "  end\n\n"
    "  method on_ble_service_discovered(ble_service service) override\n"
    "      service.discover_characteristics()\n"
    "  end\n\n"
    "Battery life\n"
    "------------\n\n"
    "Scanning and connections cost battery: scan only as long as needed, stop a scan with "
    ":k:meth:`stop_device_discovery()<bluetooth_common.stop_device_discovery>` once the devices wanted are found, "
    "and disconnect from devices no longer in use.\n\n"
    "Classic Bluetooth devices are reached through :k:class:`btc<btc>`.";

// Shared by the `error_code` argument of `on_ble_error` and of `on_ble_device_discovery_error`, so
// an edit changes the help of both. The prefix matters, because the three families of constants
// reuse the same numbers: 2 is `error_bletooth_hw_support_lost`, but also `state_granted` and
// `scan_result_devices_found`. The argument is an int32 while the constants are built as uint32
// values, so `error_unknown`, 0xFFFFFFFF, has the bit pattern that reads as -1 in the signed
// argument; the other error codes, 0 to 4, read the same either way.
constexpr const char kErrorCodeDoc[] = "One of the ``error_`` constants.";

// `discover_devices` returns nothing: its outcome arrives later through
// `on_ble_devices_discovered` or `on_ble_device_discovery_error`. An empty list switches its
// filter off and does not mean that nothing matches. With no devices, the one service 180D and no
// characteristics, a scan keeps every device that offers that service, whatever its identifier.
// The service filter outlasts the scan, since later service discovery is narrowed by the same
// list; a service left out here will not turn up then. The long UUIDs in the sample are the short
// forms 180d and 2a37 set into the standard Bluetooth base UUID.
constexpr MethodDecl kBleMethods[] = {
    {.name = "has_ble", .result = "bool", .documentation = "True when Bluetooth LE is enabled on the device."},
    {.name = "discover_devices", .result = "void",
     .arguments = {{"list", "devices",
                    "Scan only for the devices listed, or for all devices when the list is empty. Device "
                    "identifiers differ by platform (a UUID per device on iOS, the adapter's MAC address on "
                    "Android, a text with the MAC address on Windows), so filtering by services is the advised "
                    "way."},
                   {"list", "services_filter",
                    "Keep only the devices that offer the services listed, or all when the list is empty. Service "
                    "discovery is filtered by the same list. Service UUIDs are the same on every platform."},
                   {"list", "characteristics_filter",
                    "Keep only the characteristics listed, or all when the list is empty. Characteristic discovery "
                    "is filtered by the same list. Ignored on Linux."},
                   {"uint32", "timeout_ms"}},
     .documentation = "Starts an asynchronous scan that ends at the time-out, filtered by device identifiers, "
                      "service UUIDs and characteristic UUIDs.\n\n"
                      ".. sourcecode:: kestro\n\n"
                      "  uuid service\n"
                      "  service.from_string(\"0000180d-0000-1000-8000-00805f9b34fb\")\n"
                      "  uuid characteristic\n"
                      "  characteristic.from_string(\"00002a37-0000-1000-8000-00805f9b34fb\")\n"
                      "  list devices\n"
                      "  list services = [service]\n"
                      "  list characteristics = [characteristic]\n"
                      "  system.ble.discover_devices(devices, services, characteristics, 10000)"},
};

// The slots follow the order of declaration.
constexpr MethodDecl kBleEvents[] = {
    {.name = "on_ble_enabled", .result = "void",
     .documentation = "Raised when Bluetooth becomes enabled after being disabled, whether at the application's "
                      "request or by any other means on the device.",
     .vTableOffset = 32},
    {.name = "on_ble_disabled", .result = "void",
     .documentation = "Raised when Bluetooth is disabled, by a denied request or otherwise. Each connected device "
                      "then raises its disconnection event, and so do its services and characteristics.",
     .vTableOffset = 40},
    {.name = "on_ble_error", .result = "void",
     .arguments = {{"string", "message"}, {"int32", "error_code", kErrorCodeDoc}},
     .documentation = "Reports the one non-fatal error, which a known defect of the Android Bluetooth stack causes. "
                      "Its message begins with a fixed phrase that names the defect, and work goes on.",
     .vTableOffset = 48},
    {.name = "on_ble_error_unknown_state", .result = "void",
     .documentation = "The Bluetooth hardware is in an undetermined state after a low-level hardware error.",
     .vTableOffset = 56},
    {.name = "on_ble_lost_bt_support", .result = "void",
     .documentation = "The Bluetooth hardware has gone, for example a USB Bluetooth adapter was unplugged.",
     .vTableOffset = 64},
    {.name = "on_ble_devices_discovered", .result = "void",
     .arguments = {{"uint32", "result",
                    ":k:const:`scan_result_timeout<ble::scan_result_timeout>` (nothing was found, which is not an "
                    "error) or :k:const:`scan_result_devices_found<ble::scan_result_devices_found>`."}},
     .documentation = "The requested scan is complete.\n\n"
                      "On Linux the result is one of the three ``scan_result_`` constants as well; connect to a "
                      "device there before discovery stops.",
     .vTableOffset = 72},
    {.name = "on_ble_device_discovery_error", .result = "void",
     .arguments = {{"string", "message"}, {"int32", "error_code", kErrorCodeDoc}},
     .documentation = "Device discovery failed. This can be non-fatal: check "
                      ":k:prop:`last_error<bluetooth_common.last_error>` and :k:prop:`state<bluetooth_common.state>`, "
                      "and retry while the state is still :k:const:`state_enabled<ble::state_enabled>`.",
     .vTableOffset = 80},
};

// A short name for the table below, whose entries pass two arguments or three. That works because
// `uint32Constant` is a function object: for a plain function, `auto` would deduce a pointer, and
// a call through a pointer cannot leave out a defaulted argument. Turning it into an ordinary
// function would therefore break the entries without a text. The values are fixed numbers, not
// positions: the states run from 0 to 3 and then from 5 to 8, so the gap at 4 must stay when
// entries are added or moved. `state_scanning` is 8 and `state_enabled` is 7, so a test for
// equality with the latter fails while the state is scanning.
constexpr auto code = uint32Constant;

// The codes of bluetooth_common again; the hardware-lost error keeps the engine's spelling.
constexpr ConstantDecl kBleConstants[] = {
    code("state_unknown", 0),
    code("state_no_bt", 1,
         "No Bluetooth or Bluetooth LE hardware support. This can be temporary when the adapter is a USB device."),
    code("state_granted", 2),
    code("state_denied", 3),
    code("state_disabled", 5),
    code("state_enabling", 6),
    code("state_enabled", 7),
    code("state_scanning", 8, "Actively scanning for Bluetooth LE devices."),
    code("scan_result_none", 0),
    code("scan_result_timeout", 1),
    code("scan_result_devices_found", 2),
    code("error_unknown", 0xFFFFFFFF,
         "The error fits no category. Bluetooth LE is likely dead, and the state may be "
         ":k:const:`state_unknown<ble::state_unknown>` or :k:const:`state_no_bt<ble::state_no_bt>`."),
    code("error_none", 0, "The default; any message that comes with it is informative only."),
    code("error_not_ready", 1, "The hardware was not ready although everything looked ready; retry."),
    code("error_bletooth_hw_support_lost", 2, "The Bluetooth LE hardware was removed (USB) or died otherwise."),
    code("error_device_discovery_failed", 3,
         "Depending on how the failure happened, the state may be undetermined, enabled or disabled."),
    code("error_exception", 4,
         "An attempted Bluetooth LE operation threw an exception; the state is now undetermined or "
         ":k:const:`state_no_bt<ble::state_no_bt>`."),
};

// The virtual table tail follows from the events: seven slots of 8 bytes starting at 32 give 32 +
// 7 * 8 = 88, and the last event, at 80, ends exactly there. One more event at the end would take
// offset 88 and move the tail to 96; one put in the middle would shift the offsets of those after
// it. GlobalEvents is what sets these events apart as raised in the global script space and not on
// the object. No properties are listed, as `state` and `last_error` are documented under
// `bluetooth_common`. Sealed without Lifecycle leaves scripts to use `system.ble` and not make an
// object themselves.
constexpr TypeDecl kBle{
    .name = "ble",
    .size = 312,
    .alignment = 8,
    .tail = 312,
    .vTableTail = 88,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .constants = kBleConstants,
    .methods = kBleMethods,
    .events = kBleEvents,
    .documentation = kBleDoc,
};

}  // namespace

// The span is a view that owns nothing: it holds the address of kBle and the count 1, treating the
// single object as an array of one. The address can be used in a constant expression because kBle
// is a namespace-scope constant with static storage, which also keeps the view valid for the whole
// run. A second class in this unit would need an array of TypeDecl in place of the single object;
// raising the count alone would reach past kBle. The definition stands outside the unnamed
// namespace because it defines a member of `units`, while the tables behind it stay private to
// this source.
constexpr std::span<const TypeDecl> units::ble{&kBle, 1};

}  // namespace type_library
