// The declaration of the engine class `line`: a white line from the object's origin to the point
// of its inherited size. It adds nothing to a primitive but the generated constructors and
// destructor of a class whose objects scripts make.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr TypeDecl kLine{
    .name = "line",
    .size = 752,
    .alignment = 16,
    .tail = 752,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .documentation = "Creates a white line a 3d world.\n"
                     "Set the :k:prop:`size<visobj.size>` property to set the endpoint of the line.\n"
                     "The line starts at 0,0,0",
};

}  // namespace

constexpr std::span<const TypeDecl> units::line{&kLine, 1};

}  // namespace type_library
