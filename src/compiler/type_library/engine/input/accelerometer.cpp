// The declaration of the engine class `accelerometer`: the device's motion sensor, its state and
// the current acceleration per axis, switched on and off by two methods and reporting through four
// events. The one object is a member of `sensors`; its events are raised in the global script
// space, so the class is sealed and its handlers are global methods.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The samples depend on the tables below: they use enable, on_accelerometer_update with its three
// real64 arguments, the alias `x` and the constant `enabled`. Renaming one of those means editing
// this text too. The polling sample checks the state first, because the axes hold no measured
// values before data arrive.
constexpr const char kAccelerometerDoc[] =
    "The accelerometer object is reached through :code:`system.sensors.accelerometer`. All its events "
    "are raised in the global script space, so they are handled by global methods.\n"
    "\n"
    "The acceleration data are polled at a very high (\"game\") frequency, which costs battery: keep "
    "the accelerometer disabled while nothing needs its data.\n"
    "\n"
    "Enable it and handle its updates in a global method:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "  method start_accelerometer()\n"
    "      if !system.sensors.accelerometer.enable()\n"
    "          print(\"The accelerometer could not be enabled\")\n"
    "      end\n"
    "  end\n"
    "\n"
    "  method on_accelerometer_update(real64 x, real64 y, real64 z) override\n"
    "      // x, y and z are the acceleration along each axis, in G\n"
    "  end\n"
    "\n"
    "Or poll its values from a timer:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "  instance timer accelerometer_poll\n"
    "      .interval = 16\n"
    "      method on_timer()\n"
    "          if system.sensors.accelerometer.state == accelerometer.enabled\n"
    "              real64 x = system.sensors.accelerometer.x\n"
    "          end\n"
    "      end\n"
    "  end";

// A true result from enable does not mean that data are there: the state goes to enabling (2)
// first and to enabled (3) with the first data. The sample in the class text treats false as
// failure.
constexpr MethodDecl kAccelerometerMethods[] = {
    {.name = "enable", .result = "bool",
     .documentation = "Turns the motion sensor on. :k:prop:`state<accelerometer.state>` becomes "
                      ":k:const:`enabling<accelerometer::enabling>`, and "
                      ":k:const:`enabled<accelerometer::enabled>` once acceleration data arrive."},
    {.name = "disable", .result = "bool"},
};

// The slots start at 32, not at 40 as in the image classes, because this class has no image_buffer
// part. Handlers are global, so the long names show which object raised the event.
constexpr MethodDecl kAccelerometerEvents[] = {
    {.name = "on_accelerometer_enabling", .result = "void",
     .documentation = "Raised when the accelerometer has just been enabled and no acceleration data have arrived "
                      "yet.",
     .vTableOffset = 32},
    {.name = "on_accelerometer_enabled", .result = "void",
     .documentation = "Raised when the first acceleration data have arrived.", .vTableOffset = 40},
    {.name = "on_accelerometer_update", .result = "void",
     .arguments = {{"real64", "x"}, {"real64", "y"}, {"real64", "z"}},
     .documentation = "Raised when new acceleration data arrive: x, y and z are the acceleration along each axis "
                      "of the device, in G.",
     .vTableOffset = 48},
    {.name = "on_accelerometer_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 56},
};

// Scripts can only read both fields; they influence them through enable and disable. The vec3
// follows the four-byte state directly, so 276 is a multiple of 4 but not of 8 or 16.
constexpr PropertyDecl kAccelerometerProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "The state of the accelerometer, one of the class's constants. It is "
                      ":k:const:`unknown<accelerometer::unknown>` before the first call of "
                      ":k:meth:`enable()<accelerometer.enable>` or :k:meth:`disable()<accelerometer.disable>`, "
                      "and :k:const:`error<accelerometer::error>` after an error, when "
                      ":k:event:`on_accelerometer_error<accelerometer::on_accelerometer_error>` is raised too."},
    {.name = "axes", .type = "vec3", .offset = 276, .flags = PropertyFlag::ReadOnly,
     .documentation = "The current acceleration along each axis of the device, in G."},
};

// The names on the left equal the components here, so `accelerometer.y` is axes.y.
constexpr AliasDecl kAccelerometerAliases[] = {
    {"x", "axes", "x"},
    {"y", "axes", "y"},
    {"z", "axes", "z"},
};

// Signed, unlike the constants of lottie_source, because `state` is an int32 in this class.
constexpr auto state = int32Constant;

// The states do not count up in the order they are passed through: error is 1, disabled 4.
constexpr ConstantDecl kAccelerometerConstants[] = {
    state("unknown", 0), state("enabling", 2), state("enabled", 3), state("disabled", 4), state("error", 1),
};

// Sealed stands where the image classes have Lifecycle, as scripts use the existing object and do
// not create one. Four events from slot 32 on, eight bytes each, end at 64. GlobalEvents must stay
// as long as the handlers are global methods.
constexpr TypeDecl kAccelerometer{
    .name = "accelerometer",
    .size = 296,
    .alignment = 8,
    .tail = 296,
    .vTableTail = 64,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kAccelerometerProperties,
    .memberAliases = kAccelerometerAliases,
    .constants = kAccelerometerConstants,
    .methods = kAccelerometerMethods,
    .events = kAccelerometerEvents,
    .documentation = kAccelerometerDoc,
};

}  // namespace

// One class, hence the count of 1.
constexpr std::span<const TypeDecl> units::accelerometer{&kAccelerometer, 1};

}  // namespace type_library
