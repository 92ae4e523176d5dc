// The declaration of the engine class `sensors`: the container of the device's position and motion
// sensors, one contained object of each sensor class and a query per sensor whether the device
// has it. The one object is a member of `system`; the class is sealed and has no text of its own.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The sensor objects are contained in the container, so they are read-only instances.
constexpr uint32_t kContained = PropertyFlag::ReadOnly | PropertyFlag::Instance;

constexpr PropertyDecl kSensorsProperties[] = {
    {.name = "gps", .type = "gps", .offset = 272, .flags = kContained, .documentation = ":k:class:`gps<gps>`"},
    {.name = "accelerometer", .type = "accelerometer", .offset = 280, .flags = kContained,
     .documentation = ":k:class:`accelerometer<accelerometer>`"},
    {.name = "compass", .type = "compass", .offset = 288, .flags = kContained,
     .documentation = ":k:class:`compass<compass>`"},
};

constexpr MethodDecl kSensorsMethods[] = {
    {.name = "has_gps", .result = "bool",
     .documentation = "Returns true if the current device has a GPS sensor, also when the sensor is disabled."},
    {.name = "has_accelerometer", .result = "bool",
     .documentation = "Returns true if the current device has an accelerometer, also when the sensor is "
                      "disabled."},
    {.name = "has_compass", .result = "bool",
     .documentation = "Returns true if the current device can provide a compass heading, also when the compass is "
                      "disabled."},
};

constexpr TypeDecl kSensors{
    .name = "sensors",
    .size = 296,
    .alignment = 8,
    .tail = 296,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .properties = kSensorsProperties,
    .methods = kSensorsMethods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::sensors{&kSensors, 1};

}  // namespace type_library
