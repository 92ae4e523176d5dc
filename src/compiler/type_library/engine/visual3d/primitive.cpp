// The declaration of the engine class `primitive`, the sealed base of the simple shapes of the 3D
// world (quad, box, sphere, capsule, plane, axes and line). Scripts use only its descendants: it
// has no constructors, and its one property is a former one, kept so that its uses are told it
// went.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kPrimitiveProperties[] = {
    {.name = "uv_scale", .type = "void", .removal = "in 6.9, unused."},
};

constexpr TypeDecl kPrimitive{
    .name = "primitive",
    .size = 752,
    .alignment = 16,
    .tail = 752,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .properties = kPrimitiveProperties,
};

}  // namespace

constexpr std::span<const TypeDecl> units::primitive{&kPrimitive, 1};

}  // namespace type_library
