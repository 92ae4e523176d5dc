// The declaration of the engine class `database`: the common base of the engine's database
// classes. It has no members of its own but the vTable getter, no text, and no constructors:
// scripts cannot make or subclass it; they make its subclasses.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr TypeDecl kDatabase{
    .name = "database",
    .size = 272,
    .alignment = 8,
    .tail = 272,
    .vTableTail = 32,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter,
};

}  // namespace

constexpr std::span<const TypeDecl> units::database{&kDatabase, 1};

}  // namespace type_library
