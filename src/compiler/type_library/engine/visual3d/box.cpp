// The declaration of the engine class `box`: a rectangular box whose extent along each axis is the
// inherited size; its own fields, right after the primitive part, set how finely it is built along
// each axis and whether it is drawn as a wireframe. Each is assigned through the engine.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kBoxProperties[] = {
    {.name = "nx", .type = "int32", .offset = 752, .flags = PropertyFlag::Setter,
     .documentation = "The number of subdivisions the box is built with along the x direction. The default is 2."},
    {.name = "ny", .type = "int32", .offset = 756, .flags = PropertyFlag::Setter,
     .documentation = "The number of subdivisions the box is built with along the y direction. The default is 2."},
    {.name = "nz", .type = "int32", .offset = 760, .flags = PropertyFlag::Setter,
     .documentation = "The number of subdivisions the box is built with along the z direction. The default is 2."},
    {.name = "wireframe", .type = "bool", .offset = 764, .flags = PropertyFlag::Setter,
     .documentation = "When true, the box is drawn as a wireframe. The default is false."},
};

constexpr TypeDecl kBox{
    .name = "box",
    .size = 768,
    .alignment = 16,
    .tail = 768,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kBoxProperties,
    .documentation = "Creates a box in a 3d world.  Set the :k:prop:`size <visobj.size>` property to the size you "
                     "want along each axis.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::box{&kBox, 1};

}  // namespace type_library
