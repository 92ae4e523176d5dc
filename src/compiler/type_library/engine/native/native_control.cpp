// The declaration of the engine class `native_control`, the sealed base of the controls that the
// platform itself draws and the engine places like any visible object (browser, image, maps, text
// edit, video, webcam): a background colour that scripts can name three ways, and the readiness
// query that every control once had. Scripts make controls of its subclasses only, so the base has
// no generated constructors or destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The one field, where the visobj part ends: reads take it, assignments go through the engine.
constexpr PropertyDecl kNativeControlProperties[] = {
    {.name = "background_color", .type = "color", .offset = 736, .flags = PropertyFlag::Setter},
};

constexpr AliasDecl kNativeControlPropertyAliases[] = {
    {"background", "background_color"},
    {"background_colour", "background_color"},
};

constexpr MethodDecl kNativeControlMethods[] = {
    {.name = "is_ready", .result = "bool", .note = "in 6.14.", .attributes = kRemoved},
};

// No events of its own: the virtual table ends where visobj's does.
constexpr TypeDecl kNativeControl{
    .name = "native_control",
    .size = 752,
    .alignment = 16,
    .tail = 752,
    .vTableTail = 224,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter,
    .properties = kNativeControlProperties,
    .propertyAliases = kNativeControlPropertyAliases,
    .methods = kNativeControlMethods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::native_control{&kNativeControl, 1};

}  // namespace type_library
