// The declaration of the engine class `ble_device`, one Bluetooth Low Energy device that a scan of
// `ble` found: connecting and disconnecting, its signal strength, the discovery and lookup of its
// services, and its advertising data. The engine makes every device, so the class is sealed; its
// eleven events are raised in the global script space with the device as their first parameter.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The sample starts each step in the handler of the step before: the scan finds a device, its
// discovery event connects, the connected event starts service discovery, and the last event reads
// the list. Calling discover_services straight after connect would run ahead of a connection that
// may still be in progress. Singular and plural event names differ in meaning and owner:
// on_ble_device_discovered comes once for each device and is declared here, while
// on_ble_devices_discovered ends the scan and belongs to `ble`. For services it is the reverse,
// with the singular event in ble_service and the plural one here.
constexpr const char kBleDeviceDoc[] =
    "A Bluetooth LE device. Classic Bluetooth devices are :k:class:`btc_device<btc_device>` objects.\n\n"
    "Discovery\n"
    "---------\n\n"
    "Devices are found by one of the :k:meth:`discover_devices()<ble.discover_devices>` methods of "
    ":k:class:`ble<ble>`, which may filter them. Each device found raises "
    ":k:event:`on_ble_device_discovered<ble_device::on_ble_device_discovered>`, and "
    ":k:event:`on_ble_devices_discovered<ble::on_ble_devices_discovered>` of :k:class:`ble<ble>` ends the scan.\n\n"
    "Connecting\n"
    "----------\n\n"
    "Connecting is asynchronous: :k:meth:`connect()<ble_device.connect>` starts it, and the device is ready for "
    "use once :k:event:`on_ble_device_connected<ble_device::on_ble_device_connected>` is raised, which a script "
    "must therefore handle.\n\n"
    "Service discovery\n"
    "-----------------\n\n"
    ":k:meth:`discover_services()<ble_device.discover_services>` raises "
    ":k:event:`on_ble_service_discovered<ble_service::on_ble_service_discovered>` of "
    ":k:class:`ble_service<ble_service>` for each service found, then "
    ":k:event:`on_ble_services_discovered<ble_device::on_ble_services_discovered>`, after which the services are "
    "in :k:prop:`services<bluetooth_device_common.services>`.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method main()\n"
    "      system.ble.discover_devices(10000)\n"
    "  end\n\n"
    "  method on_ble_device_discovered(ble_device device) override\n"
    "      print(\"found \" + device.device_name)\n"
    "      device.connect()\n"
    "  end\n\n"
    "  method on_ble_device_connected(ble_device device) override\n"
    "      device.discover_services()\n"
    "  end\n\n"
    "  method on_ble_services_discovered(ble_device device) override\n"
    "      print(device.device_name + \" offers \" + string(device.services.length()) + \" services\")\n"
    "  end";

// The three methods that start an operation return the state reached so far, not a success flag.
// For connect, 6 (state_connected) means ready, 5 (state_connecting) means that an event will
// follow, and 3 (state_disconnected) or another value means failure. For disconnect the meaning of
// 3 is the opposite: it is the success value, and 6 means that the attempt failed.
// discover_services returns to 6 when it is complete and gives 7 while it runs. A caller must
// therefore compare with the constant that suits the method and never test for nonzero.
constexpr MethodDecl kBleDeviceMethods[] = {
    {.name = "disconnect", .result = "uint32",
     .documentation =
         "Returns the state after the attempt: :k:const:`state_disconnected<ble_device::state_disconnected>` when "
         "it is done, :k:const:`state_disconnecting<ble_device::state_disconnecting>` when it finishes "
         "asynchronously, :k:const:`state_connected<ble_device::state_connected>` or any other state when it failed "
         "and the device stays connected; "
         ":k:event:`on_ble_device_disconnection_error<ble_device::on_ble_device_disconnection_error>` gives the "
         "details."},
    {.name = "connect", .result = "uint32",
     .documentation =
         "Bluetooth LE devices are connected to, not paired, and their radios switch on and off as needed.\n\n"
         "Returns the state after the attempt: :k:const:`state_connected<ble_device::state_connected>` when the "
         "device is ready, :k:const:`state_connecting<ble_device::state_connecting>` when it finishes "
         "asynchronously, :k:const:`state_disconnected<ble_device::state_disconnected>` or any other state when it "
         "failed; :k:event:`on_ble_device_connection_error<ble_device::on_ble_device_connection_error>` gives the "
         "details."},
    {.name = "update_signal_strength", .result = "void",
     .documentation = "On iOS the signal strength is refreshed only on request, asynchronously: "
                      ":k:event:`on_ble_device_signal_strength_updated<ble_device::on_ble_device_signal_strength_updated>` "
                      "reports when the request has completed."},
    {.name = "discover_services", .result = "uint32",
     .documentation = "Returns :k:const:`state_connected<ble_device::state_connected>` when service discovery is "
                      "complete, :k:const:`state_discovering_services<ble_device::state_discovering_services>` when "
                      "it finishes asynchronously, or any other state, after which "
                      ":k:event:`on_ble_device_service_discovery_error<ble_device::on_ble_device_service_discovery_error>` "
                      "follows."},
    {.name = "has_service", .result = "bool", .arguments = {{"uuid", "service_uuid"}},
     .documentation = "Whether the service is present, once service discovery has completed."},
    {.name = "get_service", .result = "ble_service", .arguments = {{"uuid", "service_uuid"}},
     .documentation = "The discovered service with that UUID."},
    {.name = "remove_service", .result = "void", .arguments = {{"uuid", "service_uuid"}},
     .documentation = "Removes the service with that UUID from :k:prop:`services<bluetooth_device_common.services>`."},
    {.name = "remove_service_at", .result = "void", .arguments = {{"uint32", "index"}},
     .documentation = "Removes the service at that index of :k:prop:`services<bluetooth_device_common.services>`."},
    {.name = "clear_services", .result = "void"},
};

// Each event names the device it concerns; the slots follow the order of declaration.
constexpr MethodDecl kBleDeviceEvents[] = {
    {.name = "on_ble_device_discovered", .result = "void", .arguments = {{"ble_device", "device"}},
     .documentation = "A device has just been found and is not connected yet; connect to it if it is wanted.\n\n"
                      "On iOS a device can be reported first without its service data; "
                      ":k:event:`on_ble_device_service_data_update<ble_device::on_ble_device_service_data_update>` "
                      "follows when the data arrive.",
     .vTableOffset = 32},
    {.name = "on_ble_device_service_data_update", .result = "void", .arguments = {{"ble_device", "device"}},
     .documentation = "On iOS, raised when service data become available for a device that was first reported "
                      "without them.",
     .vTableOffset = 40},
    {.name = "on_ble_device_disconnected", .result = "void", .arguments = {{"ble_device", "device"}},
     .documentation = "The device has just disconnected, on its own or on request.", .vTableOffset = 48},
    {.name = "on_ble_device_connected", .result = "void", .arguments = {{"ble_device", "device"}},
     .vTableOffset = 56},
    {.name = "on_ble_device_signal_strength_updated", .result = "void",
     .arguments = {{"ble_device", "device",
                    "Its :k:prop:`signal_strength<bluetooth_device_common.signal_strength>` holds the new value."}},
     .vTableOffset = 64},
    {.name = "on_ble_device_error", .result = "void",
     .arguments = {{"ble_device", "device"}, {"string", "message"},
                   {"int32", "error_code", "One of the ``error_`` constants."}},
     .documentation = "The device has met an error. Applies to Bluetooth LE and both device kinds.",
     .vTableOffset = 72},
    {.name = "on_ble_device_connection_error", .result = "void",
     .arguments = {{"ble_device", "device"}, {"string", "message"}},
     .documentation = "The device has met an error while connecting. Applies to Bluetooth LE and both device "
                      "kinds.",
     .vTableOffset = 80},
    {.name = "on_ble_device_disconnection_error", .result = "void",
     .arguments = {{"ble_device", "device"}, {"string", "message"}},
     .documentation = "The device has met an error while disconnecting. Applies to Bluetooth LE and both device "
                      "kinds.",
     .vTableOffset = 88},
    {.name = "on_ble_device_service_discovery_error", .result = "void",
     .arguments = {{"ble_device", "device"}, {"string", "message"}},
     .documentation = "Service discovery failed while the device stays connected. Retry, and expect the event "
                      "again on later attempts. Not used on Linux.",
     .vTableOffset = 96},
    {.name = "on_ble_services_discovered", .result = "void", .arguments = {{"ble_device", "device"}},
     .documentation = "The device's services are now in :k:prop:`services<bluetooth_device_common.services>`.",
     .vTableOffset = 104},
    {.name = "on_ble_services_invalidated", .result = "void", .arguments = {{"ble_device", "device"}},
     .documentation = "The device's services have been invalidated. Not used on Linux.", .vTableOffset = 112},
};

// Only the advertising data are declared here; the texts above link `services` and
// `signal_strength` to bluetooth_device_common. The offsets leave 24 bytes for the `data` value,
// 344 + 24 = 368, and the map runs from there to the end of the object at 400. The map's keys are
// integers, not `uuid` values as in has_service or get_service: data for the 16-bit UUID 0x180F
// are found under the key 6159. On iOS the map may still lack its data when the device is first
// reported, so a script that needs them also handles on_ble_device_service_data_update.
constexpr PropertyDecl kBleDeviceProperties[] = {
    {.name = "advertisement_data", .type = "data", .offset = 344, .flags = PropertyFlag::ReadOnly,
     .documentation = "The raw advertising data that the remote device offers. They are device specific, usually "
                      "in a published format (iBeacon, for example) that can be decoded. Decoding them to recognise "
                      "a device or a kind of device is preferable to relying on its id."},
    {.name = "service_data", .type = "map", .offset = 368, .flags = PropertyFlag::ReadOnly,
     .documentation = "The service data bytes taken from the advertising data, keyed by the 16-bit service UUID as "
                      "an integer."},
};

// Shortens the table below, whose entries fall into three groups, told apart by the prefix of the
// name and not by the value: 3 is state_disconnected, type_dual and
// error_service_discovery_failed. A value is thus meaningful only together with the property,
// result or argument it came from. error_unknown is written as 0xFFFFFFFF because the constants
// are unsigned; the same 32 bits read as -1 in an int32 such as the `error_code` of
// on_ble_device_error, so a test for a positive error code would miss it.
constexpr auto code = uint32Constant;

// The codes of bluetooth_device_common again, and the state of a running service discovery.
constexpr ConstantDecl kBleDeviceConstants[] = {
    code("state_unknown", 0),
    code("state_discovered", 2),
    code("state_disconnected", 3),
    code("state_disconnecting", 4),
    code("state_connecting", 5),
    code("state_connected", 6),
    code("state_discovering_services", 7),
    code("type_unknown", 0),
    code("type_classic", 1),
    code("type_ble", 2),
    code("type_dual", 3),
    code("error_unknown", 0xFFFFFFFF,
         "The device has suffered an error outside every broad category. It is beyond recovery, and its state "
         "will be :k:const:`state_unknown<ble_device::state_unknown>`."),
    code("error_none", 0, "The default; any message that comes with it is informative only."),
    code("error_connection_failed", 1),
    code("error_disconnection_failed", 2),
    code("error_service_discovery_failed", 3,
         "A non-fatal service discovery error. A retry is allowed, but all later attempts may fail as well."),
    code("error_exception", 4,
         "An attempted device operation threw an exception; the state is now undetermined or disconnected."),
};

// Eleven events in 8-byte slots from offset 32 to 112 give a `vTableTail` of 32 + 11 * 8 = 120. An
// event inserted in the middle would shift the offsets of those after it, so a new one fits at 120
// and moves the tail to 128. `size` and `tail` are both 400, where service_data ends, and have to
// grow together with any property added behind it. The members are set by designated initializers,
// which C++ accepts only in the order in which TypeDecl declares them, so a new line has to go in
// its proper place.
constexpr TypeDecl kBleDevice{
    .name = "ble_device",
    .size = 400,
    .alignment = 8,
    .tail = 400,
    .vTableTail = 120,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kBleDeviceProperties,
    .constants = kBleDeviceConstants,
    .methods = kBleDeviceMethods,
    .events = kBleDeviceEvents,
    .documentation = kBleDeviceDoc,
};

}  // namespace

// Makes the one declaration of this unit reachable from outside, since kBleDevice itself sits in
// the unnamed namespace and can't be named elsewhere. Everything is constexpr, so the tables and
// this span are ready before any code runs and do not depend on the order in which units are
// initialised. A second class in this unit would need an array of TypeDecl here, as the span
// covers exactly one object.
constexpr std::span<const TypeDecl> units::ble_device{&kBleDevice, 1};

}  // namespace type_library
