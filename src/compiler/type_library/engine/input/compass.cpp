// The declaration of the engine class `compass`: the device's heading sensor, its state and the
// current heading, switched on and off by two methods and reporting through four events. The one
// object is a member of `sensors`; its events are raised in the global script space, so the class
// is sealed and its handlers are global methods. Its states are numbered otherwise than the
// accelerometer's, as unsigned constants.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kCompassDoc[] =
    "The compass object is reached through :code:`system.sensors.compass`. All its events are raised "
    "in the global script space, so they are handled by global methods.\n"
    "\n"
    "The compass data are polled at a very high (\"game\") frequency, which costs battery: keep the "
    "compass disabled while nothing needs its data.\n"
    "\n"
    "Enable it and handle its updates in a global method:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "  method start_compass()\n"
    "      if !system.sensors.compass.enable()\n"
    "          print(\"The compass could not be enabled\")\n"
    "      end\n"
    "  end\n"
    "\n"
    "  method on_compass_update(real64 heading) override\n"
    "      // heading is the heading of the top of the device, in degrees\n"
    "  end\n"
    "\n"
    "Or poll its heading from a timer:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "  instance timer compass_poll\n"
    "      .interval = 16\n"
    "      method on_timer()\n"
    "          if system.sensors.compass.state == compass.enabled\n"
    "              real64 heading = system.sensors.compass.heading\n"
    "          end\n"
    "      end\n"
    "  end";

constexpr MethodDecl kCompassMethods[] = {
    {.name = "enable", .result = "bool",
     .documentation = "Turns the compass on. :k:prop:`state<compass.state>` becomes "
                      ":k:const:`enabling<compass::enabling>`, and :k:const:`enabled<compass::enabled>` once "
                      "compass data arrive."},
    {.name = "disable", .result = "bool"},
};

constexpr MethodDecl kCompassEvents[] = {
    {.name = "on_compass_enabling", .result = "void",
     .documentation = "Raised when the compass has just been enabled and no compass data have arrived yet.",
     .vTableOffset = 32},
    {.name = "on_compass_enabled", .result = "void",
     .documentation = "Raised when the first compass data have arrived.",
     .vTableOffset = 40},
    {.name = "on_compass_update", .result = "void", .arguments = {{"real64", "heading"}},
     .documentation = "Raised when new compass data arrive: heading is the heading of the top of the device, in "
                      "degrees.",
     .vTableOffset = 48},
    {.name = "on_compass_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 56},
};

constexpr PropertyDecl kCompassProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "The state of the compass, one of the class's constants: unknown before the first call of "
                      "enable or disable, and error after an error, when on_compass_error is raised too."},
    {.name = "heading", .type = "real64", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = "The current heading of the top of the device. With the device held flat, screen up, the top "
                      "is the edge at the top of the screen, taking into account whether the device is naturally "
                      "portrait (a phone) or landscape (a tablet)."},
};

constexpr auto state = uint32Constant;

// The states are unsigned, while `state` itself is a signed number.
constexpr ConstantDecl kCompassConstants[] = {
    state("unknown", 0, "The initial state, before any update has been received."),
    state("enabling", 3, "The compass is being enabled; no update has been received yet."),
    state("enabled", 4,
          "The compass is enabled; :k:event:`on_compass_enabled<compass::on_compass_enabled>` is raised when the "
          "compass is ready."),
    state("disabled", 2, "The compass is disabled; its updates stop."),
    state("error", 1, "An error occurred."),
};

constexpr TypeDecl kCompass{
    .name = "compass",
    .size = 296,
    .alignment = 8,
    .tail = 296,
    .vTableTail = 64,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kCompassProperties,
    .constants = kCompassConstants,
    .methods = kCompassMethods,
    .events = kCompassEvents,
    .documentation = kCompassDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::compass{&kCompass, 1};

}  // namespace type_library
