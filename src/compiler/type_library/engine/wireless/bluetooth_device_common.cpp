// The declaration of the engine class `bluetooth_device_common`: what a Bluetooth Low Energy
// device (`ble_device`) and a classic Bluetooth device (`btc_device`) share: connection state,
// device type, name, identifier, services, signal strength and last error, all read-only, with the
// codes of the state, the type and the errors. The engine makes every device, so the class is
// sealed; it has no methods and no events.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kBluetoothDeviceCommonDoc[] =
    "The base class of the Bluetooth devices :k:class:`ble_device<ble_device>` and :k:class:`btc_device<btc_device>`.";

constexpr PropertyDecl kBluetoothDeviceCommonProperties[] = {
    {.name = "state", .type = "uint32", .offset = 280, .flags = PropertyFlag::ReadOnly},
    {.name = "type", .type = "uint32", .offset = 284, .flags = PropertyFlag::ReadOnly,
     .documentation = "The device's type: classic, Bluetooth LE, dual, or undetermined."},
    {.name = "device_name", .type = "string", .offset = 288, .flags = PropertyFlag::ReadOnly,
     .documentation = "The device's name, which need not be unique."},
    {.name = "id", .type = "string", .offset = 304, .flags = PropertyFlag::ReadOnly,
     .documentation = "The device's unique identifier, empty if it is unavailable. What it is depends on the "
                      "platform:\n\n"
                      "- macOS, iOS: a UUID that is valid only on the device that assigned it.\n"
                      "- Android: the MAC address.\n"
                      "- Windows: an identifier based on the MAC address.\n"
                      "- Linux: the D-Bus path."},
    {.name = "services", .type = "list", .offset = 320, .flags = PropertyFlag::ReadOnly,
     .documentation = "For a Bluetooth LE device a list of :k:class:`ble_service<ble_service>` objects, for a "
                      "classic Bluetooth device a list of the service UUIDs found by SDP."},
    {.name = "signal_strength", .type = "int32", .offset = 336, .flags = PropertyFlag::ReadOnly,
     .documentation = "The signal strength in decibels, 0 when it is unavailable. It is set when the device is "
                      "discovered and refreshed asynchronously on request, as the signal-strength-updated events "
                      "report. Poll connected devices for it rather than discovering them again."},
    {.name = "last_error", .type = "int32", .offset = 340, .flags = PropertyFlag::ReadOnly,
     .documentation = "One of the ``error_`` constants."},
};

constexpr auto code = uint32Constant;

// The states leave out 1.
constexpr ConstantDecl kBluetoothDeviceCommonConstants[] = {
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
    code("error_unknown", 0xFFFFFFFF),
    code("error_none", 0),
    code("error_connection_failed", 1),
    code("error_disconnection_failed", 2),
    code("error_service_discovery_failed", 3),
    code("error_exception", 4),
};

constexpr TypeDecl kBluetoothDeviceCommon{
    .name = "bluetooth_device_common",
    .size = 344,
    .alignment = 8,
    .tail = 344,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .properties = kBluetoothDeviceCommonProperties,
    .constants = kBluetoothDeviceCommonConstants,
    .documentation = kBluetoothDeviceCommonDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::bluetooth_device_common{&kBluetoothDeviceCommon, 1};

}  // namespace type_library
