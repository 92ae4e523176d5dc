// The declaration of the engine class `gps`: the device's location service, its state and the
// current position, switched on and off by two methods and reporting through four events. The one
// object is a member of `sensors`; its events are raised in the global script space, so the class
// is sealed and its handlers are global methods. Latitude and longitude are also reached by their
// short names.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kGpsDoc[] =
    "The gps object is found at system.sensors.gps (see :k:class:`system<system>` and :k:class:`sensors<sensors>`).";

constexpr MethodDecl kGpsMethods[] = {
    {.name = "enable", .result = "bool",
     .documentation = "Turns the location service on. :k:prop:`state<gps.state>` becomes "
                      ":k:const:`locating<gps::locating>`, and :k:const:`located<gps::located>` once a location "
                      "arrives. On Android, enabling the service does not guarantee that coordinates will ever be "
                      "received."},
    {.name = "disable", .result = "bool"},
};

// A handler of the update reads the position from the properties.
constexpr MethodDecl kGpsEvents[] = {
    {.name = "on_gps_locating", .result = "void",
     .documentation = "Raised when the location service has just been enabled and no location has been received "
                      "yet.",
     .vTableOffset = 32},
    {.name = "on_gps_located", .result = "void", .documentation = "Raised when the first position has arrived.",
     .vTableOffset = 40},
    {.name = "on_gps_location_update", .result = "void",
     .documentation = "Raised when the position has been updated; read it from the properties.", .vTableOffset = 48},
    {.name = "on_gps_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 56},
};

constexpr PropertyDecl kGpsProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "The state of the location service, one of the class's constants. It is "
                      ":k:const:`unknown<gps::unknown>` before the first call of :k:meth:`enable()<gps.enable>` or "
                      ":k:meth:`disable()<gps.disable>`; :k:const:`locating<gps::locating>` while a location is "
                      "sought (enable was called and nothing has been received yet), when "
                      ":k:event:`on_gps_locating<gps::on_gps_locating>` is raised; "
                      ":k:const:`located<gps::located>` once a location has been received, when "
                      ":k:event:`on_gps_located<gps::on_gps_located>` is raised; and :k:const:`error<gps::error>` "
                      "after an error, when :k:event:`on_gps_error<gps::on_gps_error>` is raised."},
    {.name = "latitude", .type = "real64", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = "The current latitude of the device, also reached as lat."},
    {.name = "longitude", .type = "real64", .offset = 288, .flags = PropertyFlag::ReadOnly,
     .documentation = "The current longitude of the device, also reached as long."},
    {.name = "altitude", .type = "real64", .offset = 296, .flags = PropertyFlag::ReadOnly,
     .documentation = "The current altitude, in meters; -10000 when no altitude is available (for example with "
                      "coarse location data)."},
    {.name = "accuracy", .type = "real32", .offset = 304, .flags = PropertyFlag::ReadOnly,
     .documentation = "The accuracy of the current location, in meters: the device lies within this radius of the "
                      "given latitude and longitude with a 68% chance."},
};

constexpr AliasDecl kGpsPropertyAliases[] = {
    {"lat", "latitude"},
    {"long", "longitude"},
};

constexpr auto state = int32Constant;

// There is no state for a disabled service.
constexpr ConstantDecl kGpsConstants[] = {
    state("unknown", 0), state("locating", 2), state("located", 3), state("error", 1),
};

constexpr TypeDecl kGps{
    .name = "gps",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 64,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kGpsProperties,
    .propertyAliases = kGpsPropertyAliases,
    .constants = kGpsConstants,
    .methods = kGpsMethods,
    .events = kGpsEvents,
    .documentation = kGpsDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::gps{&kGps, 1};

}  // namespace type_library
