// The declaration of the engine class `ble_service`, one service of a Bluetooth Low Energy device:
// its UUID, its characteristics and included services, their discovery and lookup, and the device
// it belongs to, read through the engine's getter. The engine makes every service, so the class is
// sealed; its seven events are raised in the global script space with the service as their first
// parameter.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The sample prints from two handlers to show the way back up: a characteristic leads to its
// service through the method get_parent_service(), and a service to its device through the
// property parent_device, written without parentheses. It calls discover_characteristics inside
// on_ble_service_discovered, once for each service, because finding a service does not by itself
// load its characteristics. The section underlines are as long as their titles, which
// reStructuredText requires at the least, so a longer title needs a longer line.
constexpr const char kBleServiceDoc[] =
    "A Bluetooth LE service, identified by a UUID, with characteristics whose values can be read or written. "
    "Bluetooth LE services differ markedly from the classic Bluetooth services found through SDP.\n\n"
    "Service discovery\n"
    "-----------------\n\n"
    "The services of a connected device are found by :k:meth:`discover_services()<ble_device.discover_services>` of "
    ":k:class:`ble_device<ble_device>`: each service found raises "
    ":k:event:`on_ble_service_discovered<ble_service::on_ble_service_discovered>`, and "
    ":k:event:`on_ble_services_discovered<ble_device::on_ble_services_discovered>` of the device ends the "
    "discovery.\n\n"
    "Characteristic discovery\n"
    "------------------------\n\n"
    ":k:meth:`discover_characteristics()<ble_service.discover_characteristics>` finds the characteristics of a "
    "service.\n\n"
    ".. attention::\n\n"
    "  When characteristic UUIDs were given as a filter to the four-argument "
    ":k:meth:`discover_devices()<ble.discover_devices>` of :k:class:`ble<ble>`, only the matching characteristics "
    "are returned.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_ble_service_discovered(ble_service service) override\n"
    "      string label = service.service_uuid.to_string()\n"
    "      if service.service_uuid.is_gatt()\n"
    "          label = label + \" (GATT)\"\n"
    "      end\n"
    "      print(\"service \" + label + \" of \" + service.parent_device.device_name)\n"
    "      service.discover_characteristics()\n"
    "  end\n\n"
    "  method on_ble_characteristic_discovered(ble_characteristic characteristic) override\n"
    "      ble_service service = characteristic.get_parent_service()\n"
    "      print(\"characteristic \" + characteristic.characteristic_uuid.to_string() + \" of service \" +\n"
    "            service.service_uuid.to_string() + \" of \" + service.parent_device.device_name)\n"
    "  end";

// Used by on_ble_service_invalidated. The characteristic discovery error says the same in the last
// sentence of its own text, so a change in what Linux supports has to be made in both places.
constexpr const char kNotOnLinux[] = ".. attention::\n\n  Not used on Linux.";

// discover_characteristics returns a state: 3 (state_loading_characteristics) means that
// on_ble_characteristics_discovered will follow, 4 that the characteristics are loaded, and any
// other value that the discovery error event follows. So 2 (state_discovered), a normal value of
// the `state` property, signals failure when it is returned here. discover_included_services
// returns a plain bool instead, and the two results can't be handled alike. The lookup and removal
// methods come in matching sets for the two lists, `characteristics` and `included_services`, by
// UUID or by index.
constexpr MethodDecl kBleServiceMethods[] = {
    {.name = "discover_characteristics", .result = "uint32",
     .documentation =
         "Starts characteristic discovery and returns a state: "
         ":k:const:`state_loading_characteristics<ble_service::state_loading_characteristics>`, after which "
         ":k:event:`on_ble_characteristics_discovered<ble_service::on_ble_characteristics_discovered>` follows, "
         ":k:const:`state_loaded_characteristics<ble_service::state_loaded_characteristics>`, or any other state, "
         "after which "
         ":k:event:`on_ble_service_characteristic_discovery_error<ble_service::on_ble_service_characteristic_discovery_error>` "
         "follows."},
    {.name = "discover_included_services", .result = "bool"},
    {.name = "has_characteristic", .result = "bool", .arguments = {{"uuid", "characteristic_uuid"}},
     .documentation = "Whether the service has the characteristic; meaningful only once characteristic discovery "
                      "has completed."},
    {.name = "get_characteristic", .result = "ble_characteristic", .arguments = {{"uuid", "characteristic_uuid"}}},
    {.name = "remove_characteristic", .result = "void", .arguments = {{"uuid", "characteristic_uuid"}}},
    {.name = "remove_characteristic_at", .result = "void", .arguments = {{"uint32", "idx"}}},
    {.name = "has_included_service", .result = "bool", .arguments = {{"uuid", "service_uuid"}}},
    {.name = "get_included_service", .result = "ble_service", .arguments = {{"uuid", "service_uuid"}}},
    {.name = "remove_included_service", .result = "void", .arguments = {{"uuid", "service_uuid"}}},
    {.name = "remove_included_service_at", .result = "void", .arguments = {{"uint32", "idx"}}},
};

// Each event names the service it concerns (the characteristic discovery error calls it the
// device); the slots follow the order of declaration.
constexpr MethodDecl kBleServiceEvents[] = {
    {.name = "on_ble_characteristics_discovered", .result = "void", .arguments = {{"ble_service", "service"}},
     .vTableOffset = 32},
    {.name = "on_ble_service_discovered", .result = "void", .arguments = {{"ble_service", "service"}},
     .vTableOffset = 40},
    {.name = "on_ble_included_service_discovered", .result = "void", .arguments = {{"ble_service", "service"}},
     .vTableOffset = 48},
    {.name = "on_ble_service_error", .result = "void",
     .arguments = {{"ble_service", "service"}, {"string", "message"},
                   {"int32", "error_code", "One of the ``error_`` constants."}},
     .vTableOffset = 56},
    {.name = "on_ble_service_characteristic_discovery_error", .result = "void",
     .arguments = {{"ble_service", "device"}, {"string", "message"}},
     .documentation =
         "Characteristic discovery failed. The state stays "
         ":k:const:`state_discovered<ble_service::state_discovered>` and "
         ":k:prop:`last_error<ble_service.last_error>` becomes "
         ":k:const:`error_characteristic_discovery_failed<ble_service::error_characteristic_discovery_failed>`. "
         "Retry, but expect later attempts to fail too. Not used on Linux.",
     .vTableOffset = 64},
    {.name = "on_ble_service_invalidated", .result = "void", .arguments = {{"ble_service", "service"}},
     .documentation = kNotOnLinux, .vTableOffset = 72},
    {.name = "on_ble_service_disconnected", .result = "void", .arguments = {{"ble_service", "service"}},
     .vTableOffset = 80},
};

// The owning device has no field of its own: the engine reads it through its getter.
constexpr PropertyDecl kBleServiceProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "characteristics", .type = "list", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = "The :k:class:`ble_characteristic<ble_characteristic>` objects of this service."},
    {.name = "included_services", .type = "list", .offset = 296, .flags = PropertyFlag::ReadOnly,
     .documentation = "The :k:class:`ble_service<ble_service>` objects included in this service.\n\n"
                      ".. note::\n\n"
                      "  Not implemented yet, for want of devices to test with."},
    {.name = "service_uuid", .type = "uuid", .offset = 312, .flags = PropertyFlag::ReadOnly},
    {.name = "last_error", .type = "int32", .offset = 328, .flags = PropertyFlag::ReadOnly,
     .documentation = "One of the ``error_`` constants."},
    {.name = "parent_device", .type = "ble_device",
     .flags = PropertyFlag::ReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter},
};

// Used for every entry below. The numbers are particular to this class and can't be compared with
// those of its neighbours: error_exception is 2 here, 3 in ble_characteristic and 4 in ble_device.
// Likewise 3 is state_loading_characteristics here but state_disconnected for a device. Scripts
// should therefore use the constants of the class that the value came from. 0xFFFFFFFF appears as
// -1 in last_error, which is an int32.
constexpr auto code = uint32Constant;

// The states leave out 1.
constexpr ConstantDecl kBleServiceConstants[] = {
    code("state_unknown", 0),
    code("state_discovered", 2),
    code("state_loading_characteristics", 3),
    code("state_loaded_characteristics", 4),
    code("state_invalid", 5),
    code("error_unknown", 0xFFFFFFFF,
         "The service suffered an error outside every broad category; the state becomes "
         ":k:const:`state_unknown<ble_service::state_unknown>`."),
    code("error_none", 0, "The default; any message that comes with it is informative only."),
    code("error_characteristic_discovery_failed", 1,
         "A non-fatal characteristic discovery failure. A retry is allowed, but later attempts may fail as well."),
    code("error_exception", 2,
         "An attempted Bluetooth LE device operation threw an exception; the state is undetermined or "
         "disconnected."),
};

// The seven events take the slots from 32 to 80, 8 bytes each, and `vTableTail` is the next free
// offset, 88. parent_device adds nothing to the layout: it is read through a getter and has no
// offset, so last_error at 328 is the last declared field, although the object extends to 352.
// GlobalEvents goes with the event table, whose events are handled by script-level methods such as
// those in the sample above.
constexpr TypeDecl kBleService{
    .name = "ble_service",
    .size = 352,
    .alignment = 8,
    .tail = 352,
    .vTableTail = 88,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kBleServiceProperties,
    .constants = kBleServiceConstants,
    .methods = kBleServiceMethods,
    .events = kBleServiceEvents,
    .documentation = kBleServiceDoc,
};

}  // namespace

// `units::ble_service` and the script class share a name but are separate things: one is a C++
// variable, the other the string in `.name`, and renaming either leaves the other unchanged. The
// span points to kBleService without owning or copying it, which is sound because the object lives
// as long as the program.
constexpr std::span<const TypeDecl> units::ble_service{&kBleService, 1};

}  // namespace type_library
