// The declaration of the engine class `sky_dome`: the background dome of a 3D scene, part of a
// sphere or the whole of it, built from segments around the vertical axis, its radius taking the
// place of the object's size. Its four settings are fields after the image part, written through
// the engine; three names of earlier versions stay as removed properties. Scripts make sky domes,
// so the runner adds the generated constructors and destructor; the class adds no slot to image's
// virtual table, and it carries no text of its own.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kSetter = PropertyFlag::Setter;

// Fields from 896, where the image part ends: the longitudes before the latitudes.
constexpr PropertyDecl kSkyDomeProperties[] = {
    {.name = "num_lats", .type = "int32", .offset = 900, .flags = kSetter,
     .documentation = "The number of latitudinal segments of the dome, clamped to 3 to 254. The circles of "
                      "latitude lie in the XZ plane; positive Y points north.\n\nDefault: 16"},
    {.name = "num_longs", .type = "int32", .offset = 896, .flags = kSetter,
     .documentation = "The number of longitudinal segments of the dome, clamped to 3 to 254.\n\nDefault: 240"},
    {.name = "radius", .type = "real32", .offset = 904, .flags = kSetter,
     .documentation = "The radius of the dome, used instead of :k:prop:`size<visobj.size>`: the width, height and "
                      "depth that follow from it are stored into ``size``, and changing ``size`` has no effect."},
    {.name = "sphere_amount", .type = "real32", .offset = 908, .flags = kSetter,
     .documentation = "How far the dome reaches down from its top, clamped to 0 to 2: 1 gives a half sphere, 2 a "
                      "full sphere.\n\nDefault: 1"},
    {.name = "texture_amount", .type = "void", .removal = "in 5.0"},
    {.name = "nx", .type = "void", .removal = "in 6.4, use :k:prop:`num_longs<sky_dome.num_longs>` instead."},
    {.name = "ny", .type = "void", .removal = "in 6.4, use :k:prop:`num_lats<sky_dome.num_lats>` instead."},
};

constexpr TypeDecl kSkyDome{
    .name = "sky_dome",
    .size = 912,
    .alignment = 16,
    .tail = 912,
    .vTableTail = 232,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kSkyDomeProperties,
};

}  // namespace

constexpr std::span<const TypeDecl> units::sky_dome{&kSkyDome, 1};

}  // namespace type_library
