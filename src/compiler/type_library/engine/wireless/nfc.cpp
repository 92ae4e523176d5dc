// The declaration of the engine class `nfc`, the device's near-field communication service: its
// state, whether it is enabled, and the events of an error and of a device found. The one object is
// the engine's (`system.nfc`), so the class is sealed; its events are raised in the global script
// space.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr MethodDecl kNfcMethods[] = {
    {.name = "is_enabled", .result = "bool", .documentation = "Returns true if nfc is enabled on the device."},
};

constexpr MethodDecl kNfcEvents[] = {
    {.name = "on_nfc_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 32},
    {.name = "on_nfc_device_discovered", .result = "void", .arguments = {{"nfc_device", "device"}},
     .vTableOffset = 40},
};

constexpr PropertyDecl kNfcProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly},
};

constexpr auto state = int32Constant;

// Not numbered in declaration order: error is 2, no_nfc 1.
constexpr ConstantDecl kNfcConstants[] = {
    state("unknown", 0), state("error", 2),    state("no_nfc", 1),
    state("disabled", 3), state("enabling", 4), state("enabled", 5),
};

constexpr TypeDecl kNfc{
    .name = "nfc",
    .size = 288,
    .alignment = 8,
    .tail = 288,
    .vTableTail = 48,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kNfcProperties,
    .constants = kNfcConstants,
    .methods = kNfcMethods,
    .events = kNfcEvents,
    .documentation = "Found in :k:class:`system<system>`.nfc",
};

}  // namespace

constexpr std::span<const TypeDecl> units::nfc{&kNfc, 1};

}  // namespace type_library
