// The declaration of the engine class `uniform`: the common base of the shader uniforms, which
// carries no value itself. The engine makes its objects, so the class has no generated
// constructors or destructor; it is sealed. Two properties of earlier versions remain as removed
// members.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kUniformProperties[] = {
    {.name = "reg", .type = "void", .removal = "in 3.3"},
    {.name = "reg_count", .type = "void", .removal = "in 3.3"},
};

constexpr TypeDecl kUniform{
    .name = "uniform",
    .size = 280,
    .alignment = 8,
    .tail = 280,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .properties = kUniformProperties,
};

}  // namespace

constexpr std::span<const TypeDecl> units::uniform{&kUniform, 1};

}  // namespace type_library
