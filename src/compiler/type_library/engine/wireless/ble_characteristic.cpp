// The declaration of the engine class `ble_characteristic`, one characteristic of a Bluetooth Low
// Energy service: a `data` value identified by a UUID that scripts read, write and watch, all
// asynchronously. The engine makes every characteristic, so the class is sealed; its seven events
// are raised in the global script space with the characteristic as their first parameter.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Becomes the class's `documentation` below. The text is reStructuredText, in which a blank line
// must follow the `sourcecode` line and the sample must stay indented, so the doubled newlines and
// the two leading spaces are part of the markup. The sample is a chain of events: the control
// write waits for on_ble_characteristics_discovered, which ble_service declares, and its
// completion starts the measurement's refresh. Both completions arrive in the same handler, so the
// comparison of UUIDs there is what tells them apart.
constexpr const char kBleCharacteristicDoc[] =
    "The services of Bluetooth LE devices have characteristics, which can be read from and written to. Both "
    "operations are asynchronous.\n\n"
    "Characteristic discovery and use\n"
    "--------------------------------\n\n"
    ".. sourcecode:: kestro\n\n"
    "  uuid device_id\n"
    "  uuid service_id\n"
    "  uuid control_id\n"
    "  uuid measurement_id\n"
    "  ble_characteristic control\n"
    "  ble_characteristic measurement\n\n"
    "  method main()\n"
    "      device_id.from_string(\"c3a1f4d2-5b6e-4f70-8a91-2b3c4d5e6f70\")\n"
    "      service_id.from_string(\"6e400001-b5a3-f393-e0a9-e50e24dcca9e\")\n"
    "      control_id.from_string(\"6e400002-b5a3-f393-e0a9-e50e24dcca9e\")\n"
    "      measurement_id.from_string(\"6e400003-b5a3-f393-e0a9-e50e24dcca9e\")\n"
    "      list devices = [device_id]\n"
    "      list services = [service_id]\n"
    "      list characteristics = [control_id, measurement_id]\n"
    "      system.ble.discover_devices(devices, services, characteristics, 10000) // time-out in milliseconds\n"
    "  end\n\n"
    "  method on_ble_characteristic_discovered(ble_characteristic characteristic) override\n"
    "      if characteristic.characteristic_uuid == control_id\n"
    "          control = characteristic\n"
    "      end\n"
    "      if characteristic.characteristic_uuid == measurement_id\n"
    "          measurement = characteristic\n"
    "      end\n"
    "  end\n\n"
    "  method on_ble_characteristics_discovered(ble_service service) override\n"
    "      // initialise the device through its control characteristic\n"
    "      data command\n"
    "      command.append(\"init\")\n"
    "      control.set_value_async(command)\n"
    "  end\n\n"
    "  method on_ble_characteristic_updated(ble_characteristic characteristic) override\n"
    "      if characteristic.characteristic_uuid == control_id\n"
    "          // the write has completed: ask for a measurement\n"
    "          measurement.refresh_value_async()\n"
    "      end\n"
    "      if characteristic.characteristic_uuid == measurement_id\n"
    "          // the value read is in characteristic.value\n"
    "      end\n"
    "  end";

// Adjacent literals are joined with nothing between them, so a space at a break has to stand
// inside one of the pieces, as after `value:` here. The link target in angle brackets joins class
// and event with `::`, as it does for constants, while methods and properties are joined to their
// class with a dot.
constexpr const char kRefreshValueDoc[] =
    "Forces a refresh of the characteristic's value: "
    ":k:event:`on_ble_characteristic_updated<ble_characteristic::on_ble_characteristic_updated>` is raised when it "
    "completes.";

// The asynchronous methods return void, so a script learns how they ended from the events:
// on_ble_characteristic_updated on success, on_ble_characteristic_write_failed or
// on_ble_characteristic_read_failed otherwise. Result and argument types are given by name, which
// lets get_parent_service refer to ble_service although that class is declared in another unit and
// itself refers back to ble_characteristic. The names are plain strings, so C++ does not tie them
// to the other declaration when a class is renamed.
constexpr MethodDecl kBleCharacteristicMethods[] = {
    {.name = "get_parent_service", .result = "ble_service"},
    {.name = "set_value_async", .result = "void", .arguments = {{"data", "new_data"}},
     .documentation = kRefreshValueDoc},
    {.name = "refresh_value_async", .result = "void", .documentation = kRefreshValueDoc},
    {.name = "notify_on_change", .result = "void",
     .arguments = {{"bool", "notify",
                    "True: every change of the value raises "
                    ":k:event:`on_ble_characteristic_updated<ble_characteristic::on_ble_characteristic_updated>`; "
                    "false: no event is raised."}},
     .documentation =
         "With ``notify`` true the characteristic raises "
         ":k:event:`on_ble_characteristic_updated<ble_characteristic::on_ble_characteristic_updated>` whenever the "
         "device reports a change of its value, otherwise not.\n\n"
         ".. note::\n\n"
         "  Some devices implement notifications improperly. On iOS and Android the errors that the system reports "
         "when notifications are switched on for such devices are therefore reported as warnings, since those "
         "devices send notifications anyway."},
};

// Shared by the write-failed and the read-failed events. On Linux one failed write thus reaches a
// script twice, first as on_ble_characteristic_write_failed and then as
// on_ble_characteristic_error with the message, so a script that retries in both handlers would
// write twice. The leading spaces keep the sentence inside the `attention` block.
constexpr const char kFollowedByErrorOnLinux[] =
    ".. attention::\n\n"
    "  On Linux this event is always followed by "
    ":k:event:`on_ble_characteristic_error<ble_characteristic::on_ble_characteristic_error>`, with a message on the "
    "nature of the failure.";

// Each event names the characteristic it concerns; the slots follow the order of declaration.
constexpr MethodDecl kBleCharacteristicEvents[] = {
    {.name = "on_ble_characteristic_discovered", .result = "void",
     .arguments = {{"ble_characteristic", "characteristic"}}, .vTableOffset = 32},
    {.name = "on_ble_characteristic_updated", .result = "void",
     .arguments = {{"ble_characteristic", "characteristic"}},
     .documentation =
         "Raised when a requested value arrives, and after a successful write has updated "
         ":k:prop:`value<ble_characteristic.value>`.\n\n"
         ".. note::\n\n"
         "  Some devices implement notifications improperly: see "
         ":k:meth:`notify_on_change()<ble_characteristic.notify_on_change>`.\n\n"
         ".. attention::\n\n"
         "  On Linux the event is always posted after "
         ":k:meth:`refresh_value_async()<ble_characteristic.refresh_value_async>`, whether the value changed or "
         "not, and also on each change detected while "
         ":k:meth:`notify_on_change()<ble_characteristic.notify_on_change>` is on. A refresh can therefore bring two events, of which only the first carries the new value, and the "
         "event can come without any change.",
     .vTableOffset = 40},
    {.name = "on_ble_characteristic_error", .result = "void",
     .arguments = {{"ble_characteristic", "characteristic"}, {"string", "message"},
                   {"int32", "error_code", "One of the ``error_`` constants."}},
     .vTableOffset = 48},
    {.name = "on_ble_characteristic_write_failed", .result = "void",
     .arguments = {{"ble_characteristic", "characteristic"}}, .documentation = kFollowedByErrorOnLinux,
     .vTableOffset = 56},
    {.name = "on_ble_characteristic_read_failed", .result = "void",
     .arguments = {{"ble_characteristic", "characteristic"}}, .documentation = kFollowedByErrorOnLinux,
     .vTableOffset = 64},
    {.name = "on_ble_characteristic_service_invalidated", .result = "void",
     .arguments = {{"ble_characteristic", "characteristic"}},
     .documentation = ".. attention::\n\n  Not used on Linux.", .vTableOffset = 72},
    {.name = "on_ble_characteristic_disconnected", .result = "void",
     .arguments = {{"ble_characteristic", "characteristic"}}, .vTableOffset = 80},
};

// A script changes the value only through set_value_async, so every property is read-only.
constexpr PropertyDecl kBleCharacteristicProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "characteristic_uuid", .type = "uuid", .offset = 280, .flags = PropertyFlag::ReadOnly},
    {.name = "value", .type = "data", .offset = 296, .flags = PropertyFlag::ReadOnly,
     .documentation =
         "The characteristic's value. Assigning it is asynchronous: a script changes it with "
         ":k:meth:`set_value_async()<ble_characteristic.set_value_async>`, and ``value`` keeps the old value until "
         ":k:event:`on_ble_characteristic_updated<ble_characteristic::on_ble_characteristic_updated>` arrives.\n\n"
         ".. sourcecode:: kestro\n\n"
         "  data new_value\n"
         "  new_value.append(\"on\")\n"
         "  characteristic.set_value_async(new_value)\n\n"
         "and in the event:\n\n"
         ".. sourcecode:: kestro\n\n"
         "  method on_ble_characteristic_updated(ble_characteristic characteristic) override\n"
         "      if characteristic.value == new_value\n"
         "          print(\"written\")\n"
         "      end\n"
         "  end"},
    {.name = "last_error", .type = "int32", .offset = 320, .flags = PropertyFlag::ReadOnly,
     .documentation = "One of the ``error_`` constants."},
};

// A short local name for the table below. Some entries pass two arguments and others add a text as
// the third. A plain function pointer would lose a default argument, so this copy works because
// uint32Constant is an object that can be called, and replacing it with an ordinary function would
// break the two-argument entries.
constexpr auto code = uint32Constant;

// The states leave out 1.
constexpr ConstantDecl kBleCharacteristicConstants[] = {
    code("state_unknown", 0),
    code("state_discovered", 2),
    code("state_loading", 3),
    code("state_loaded", 4),
    code("error_unknown", 0xFFFFFFFF,
         "The characteristic suffered an error outside every broad category; the state becomes undetermined."),
    code("error_none", 0, "The default; any message that comes with it is informative only."),
    code("error_write_failed", 1),
    code("error_read_failed", 2),
    code("error_exception", 3,
         "An attempted Bluetooth LE device operation threw an exception; the state is undetermined."),
};

// The layout numbers are written by hand and have to agree with the tables above. The seven events
// fill 8-byte slots from offset 32 to 80, so `vTableTail` is 32 + 7 * 8 = 88; an eighth event
// would take offset 88 and move the tail to 96. The size can't be worked out from the properties
// alone: the last one, an int32 at 320, ends at 324, while the object ends at 344, a multiple of
// the alignment of 8.
constexpr TypeDecl kBleCharacteristic{
    .name = "ble_characteristic",
    .size = 344,
    .alignment = 8,
    .tail = 344,
    .vTableTail = 88,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kBleCharacteristicProperties,
    .constants = kBleCharacteristicConstants,
    .methods = kBleCharacteristicMethods,
    .events = kBleCharacteristicEvents,
    .documentation = kBleCharacteristicDoc,
};

}  // namespace

// The span holds only a pointer and a count. It stays valid because kBleCharacteristic has static
// storage, even though its name is local to this unit. The qualified name defines a variable that
// must already be declared in `units`, so a new unit needs its declaration first. The count of 1
// is not checked against the object behind the pointer.
constexpr std::span<const TypeDecl> units::ble_characteristic{&kBleCharacteristic, 1};

}  // namespace type_library
