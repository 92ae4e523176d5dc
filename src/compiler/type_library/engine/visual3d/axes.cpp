// The declaration of the engine class `axes`: the three coordinate axes, as long as the elements
// of the inherited size. It adds nothing to a primitive but the generated constructors and
// destructor of a class whose objects scripts make.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr TypeDecl kAxes{
    .name = "axes",
    .size = 752,
    .alignment = 16,
    .tail = 752,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .documentation = "Creates an axis display in a 3d world.  The axes appear colored by axis: RGB corresponds to "
                     "XYZ.\n"
                     "Set the :k:prop:`size<visobj.size>` property to set the axes lengths.\n"
                     "You may set any :k:prop:`size<visobj.size>` element zero or even negative to point the axis in "
                     "the other direction.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::axes{&kAxes, 1};

}  // namespace type_library
