// The declaration of the engine class `quad`: a flat four-cornered shape whose extent in x and y
// is the inherited size. It adds no field to a primitive, only the generated constructors and
// destructor of a class whose objects scripts make.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr TypeDecl kQuad{
    .name = "quad",
    .size = 752,
    .alignment = 16,
    .tail = 752,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .documentation = "Creates a quad in a 3d world.  Set the :k:prop:`size <visobj.size>` property to the size you "
                     "want along the x y axes.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::quad{&kQuad, 1};

}  // namespace type_library
