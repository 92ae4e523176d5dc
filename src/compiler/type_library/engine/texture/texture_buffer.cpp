// The declaration of the engine class `texture_buffer`: what the texture classes have in common, a
// texture with a format and a size, and the format values. The engine makes its objects and those
// of the classes below it, so the class has no generated constructors or destructor, and it is
// sealed. It carries no text of its own.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The format is a field where the stobj part ends; the size has no field and is read and written
// through the engine, which rounds it to whole numbers.
constexpr PropertyDecl kTextureBufferProperties[] = {
    {.name = "format", .type = "uint32", .offset = 272},
    {.name = "size", .type = "vec2", .flags = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter,
     .documentation = "Size of the texture.  Will be rounded to integer on assignment, so you will only get integer "
                      "values on read."},
};

constexpr AliasDecl kTextureBufferMemberAliases[] = {{"width", "size", "x"}, {"height", "size", "y"}};

// The values of `format`.
constexpr auto format = uint32Constant;
constexpr ConstantDecl kTextureBufferConstants[] = {
    format("rgb_unorm", 0), format("rgba_unorm", 1), format("r_float", 2), format("rg_float", 3),
    format("rgba_float", 4),
};

constexpr TypeDecl kTextureBuffer{
    .name = "texture_buffer",
    .size = 288,
    .alignment = 8,
    .tail = 288,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .properties = kTextureBufferProperties,
    .memberAliases = kTextureBufferMemberAliases,
    .constants = kTextureBufferConstants,
};

}  // namespace

constexpr std::span<const TypeDecl> units::texture_buffer{&kTextureBuffer, 1};

}  // namespace type_library
