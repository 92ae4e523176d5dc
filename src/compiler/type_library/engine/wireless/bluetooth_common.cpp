// The declaration of the engine class `bluetooth_common`: what the Bluetooth Low Energy adapter
// `ble` and the classic Bluetooth adapter `btc` share: the adapter's state, the devices a scan
// found, the last error, enabling the adapter, the one-argument scan and the device list. Scripts
// meet it only as the base of the two adapters the engine hands out, so it is sealed; it raises
// no events of its own.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Kept to one sentence because the working samples belong to the classes that scripts use. The two
// links name the adapters, which refine what is declared here, such as the scan with UUID filters
// in `ble`.
constexpr const char kBluetoothCommonDoc[] =
    "The base class of the Bluetooth adapters :k:class:`ble<ble>` and :k:class:`btc<btc>`.";

// Shared by removal by id and by index. The device leaves the list at once but may disconnect
// later, so its disconnection events can arrive when has_device no longer finds it.
constexpr const char kRemoveDeviceDoc[] =
    "Removes the device from :k:prop:`devices<bluetooth_common.devices>` and tells it to disconnect. The "
    "disconnection may finish later, with a cascade of characteristic, service and device disconnection events.";

// enable() can return 1 (no hardware), 7 (on at once), 6 (an event follows) or, on Apple
// platforms, 5, so a nonzero result does not mean success. Devices are looked up by a string id,
// and get_device returns the common device type because both adapters share it. A time-out of
// 10000, or 10 seconds, is within the limits of all the platforms listed.
constexpr MethodDecl kBluetoothCommonMethods[] = {
    {.name = "is_enabled", .result = "bool", .documentation = "True when Bluetooth is enabled on the device."},
    {.name = "enable", .result = "uint32",
     .documentation =
         "Turns Bluetooth on if possible. Returns :k:const:`state_no_bt<bluetooth_common::state_no_bt>` when the "
         "device has no Bluetooth, :k:const:`state_enabled<bluetooth_common::state_enabled>` when Bluetooth is on "
         "at once, or :k:const:`state_enabling<bluetooth_common::state_enabling>`, followed by the adapter's "
         "enabled event when it is on. On Apple platforms it may return "
         ":k:const:`state_disabled<bluetooth_common::state_disabled>`, with the adapter's disabled event."},
    {.name = "discover_devices", .result = "void",
     .arguments = {{"uint32", "timeout_ms",
                    "The time-out in milliseconds: at most 25 seconds on Windows, OS X and iOS, 12 seconds on "
                    "Android."}},
     .documentation = "Starts an asynchronous scan for devices and their services that ends at the time-out. The "
                      "adapter's devices-discovered event reports the result."},
    {.name = "stop_device_discovery", .result = "void"},
    {.name = "has_device", .result = "bool", .arguments = {{"string", "id"}},
     .documentation = "Whether the device with this id is in :k:prop:`devices<bluetooth_common.devices>`; "
                      "meaningful once device discovery has completed."},
    {.name = "get_device", .result = "bluetooth_device_common", .arguments = {{"string", "id"}},
     .documentation = "The device of :k:prop:`devices<bluetooth_common.devices>` with this id."},
    {.name = "remove_device", .result = "void", .arguments = {{"string", "id"}}, .documentation = kRemoveDeviceDoc},
    {.name = "remove_device_at", .result = "void", .arguments = {{"uint32", "idx"}},
     .documentation = kRemoveDeviceDoc},
    {.name = "clear_devices", .result = "void",
     .documentation = "Empties :k:prop:`devices<bluetooth_common.devices>` and tells every device to disconnect. "
                      "The disconnections may finish later, with the cascade of disconnection events."},
};

// `state` is a uint32 here, while ble_service and ble_characteristic declare theirs as int32. A
// listed device need not be in range: entries stay, marked as disconnected, until they are
// removed, so a script should check a device's state before using it.
constexpr PropertyDecl kBluetoothCommonProperties[] = {
    {.name = "state", .type = "uint32", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation =
         "The adapter's state. After :k:meth:`enable()<bluetooth_common.enable>` it goes from "
         ":k:const:`state_unknown<bluetooth_common::state_unknown>` or "
         ":k:const:`state_disabled<bluetooth_common::state_disabled>` to "
         ":k:const:`state_enabling<bluetooth_common::state_enabling>`, then to "
         ":k:const:`state_enabled<bluetooth_common::state_enabled>` or "
         ":k:const:`state_disabled<bluetooth_common::state_disabled>` when the user is asked for permission, "
         "otherwise straight to :k:const:`state_enabled<bluetooth_common::state_enabled>`. After an error see "
         ":k:prop:`last_error<bluetooth_common.last_error>`."},
    {.name = "devices", .type = "list", .offset = 288, .flags = PropertyFlag::ReadOnly,
     .documentation = "The devices found by scanning. A device that moves out of range is set to disconnected and "
                      "stays in the list until :k:meth:`remove_device()<bluetooth_common.remove_device>` removes "
                      "it."},
    {.name = "last_error", .type = "int32", .offset = 304, .flags = PropertyFlag::ReadOnly,
     .documentation = "One of the ``error_`` constants."},
};

// Names the helper for the table below. Values repeat between the groups: 2 is state_granted,
// scan_result_devices_found and error_bluetooth_hw_support_lost, so only the prefix tells which
// meaning applies.
constexpr auto code = uint32Constant;

// Three groups of codes, each counted from 0; the states leave out 4.
constexpr ConstantDecl kBluetoothCommonConstants[] = {
    code("state_unknown", 0),
    code("state_no_bt", 1, "The device has no Bluetooth (or Bluetooth LE) hardware."),
    code("state_granted", 2),
    code("state_denied", 3),
    code("state_disabled", 5),
    code("state_enabling", 6),
    code("state_enabled", 7),
    code("state_scanning", 8),
    code("scan_result_none", 0),
    code("scan_result_timeout", 1),
    code("scan_result_devices_found", 2),
    code("error_unknown", 0xFFFFFFFF),
    code("error_none", 0),
    code("error_not_ready", 1),
    code("error_bluetooth_hw_support_lost", 2),
    code("error_device_discovery_failed", 3),
    code("error_exception", 4),
};

// With no event table, `vTableTail` stays at 32, the offset at which the first event of the other
// wireless classes stands, and GlobalEvents is left out. last_error ends at 304 + 4 = 308, which
// the alignment of 8 rounds up to the size of 312.
constexpr TypeDecl kBluetoothCommon{
    .name = "bluetooth_common",
    .size = 312,
    .alignment = 8,
    .tail = 312,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .properties = kBluetoothCommonProperties,
    .constants = kBluetoothCommonConstants,
    .methods = kBluetoothCommonMethods,
    .documentation = kBluetoothCommonDoc,
};

}  // namespace

// Publishes a view of the single declaration above; the tables it leads to stay private to this
// unit and are reached through the TypeDecl alone.
constexpr std::span<const TypeDecl> units::bluetooth_common{&kBluetoothCommon, 1};

}  // namespace type_library
