// The declaration of the engine class `plane`: a flat shape subdivided along x and y by its two
// fields, assigned through the engine. The engine gives it no documentation.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kPlaneProperties[] = {
    {.name = "nx", .type = "int32", .offset = 752, .flags = PropertyFlag::Setter},
    {.name = "ny", .type = "int32", .offset = 756, .flags = PropertyFlag::Setter},
};

constexpr TypeDecl kPlane{
    .name = "plane",
    .size = 768,
    .alignment = 16,
    .tail = 768,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kPlaneProperties,
};

}  // namespace

constexpr std::span<const TypeDecl> units::plane{&kPlane, 1};

}  // namespace type_library
