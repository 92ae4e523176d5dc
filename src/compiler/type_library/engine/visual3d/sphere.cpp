// The declaration of the engine class `sphere`: a sphere built of latitudinal and longitudinal
// segments, whose counts are its two fields, assigned through the engine. Its former radii, now
// the inherited width, height and depth, and its former subdivision counts stay as removed
// properties that name what replaced them.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kSphereProperties[] = {
    {.name = "num_lats", .type = "int32", .offset = 752, .flags = PropertyFlag::Setter,
     .documentation = "The number of latitudinal segments of the sphere. The default is 16."},
    {.name = "num_longs", .type = "int32", .offset = 756, .flags = PropertyFlag::Setter,
     .documentation = "The number of longitudinal segments of the sphere. The default is 16."},
    {.name = "x_radius", .type = "void", .removal = "in 3.3, use :k:prop:`width<visobj.width>` instead."},
    {.name = "y_radius", .type = "void", .removal = "in 3.3, use :k:prop:`height<visobj.height>` instead."},
    {.name = "z_radius", .type = "void", .removal = "in 3.3, use :k:prop:`depth<visobj.depth>` instead."},
    {.name = "nx", .type = "void", .removal = "in 6.4, use :k:prop:`num_lats<sphere.num_lats>` instead."},
    {.name = "ny", .type = "void", .removal = "in 6.4, use :k:prop:`num_longs<sphere.num_longs>` instead."},
};

constexpr TypeDecl kSphere{
    .name = "sphere",
    .size = 768,
    .alignment = 16,
    .tail = 768,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kSphereProperties,
};

}  // namespace

constexpr std::span<const TypeDecl> units::sphere{&kSphere, 1};

}  // namespace type_library
