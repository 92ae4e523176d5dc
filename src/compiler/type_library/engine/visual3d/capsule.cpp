// The declaration of the engine class `capsule`: a cylinder along Y capped by two hemispheres,
// whose own fields (segment counts, radius and length, assigned through the engine) take the
// place of the inherited size. It also answers how deep a point lies inside it, and fits a capsule
// to the geometry skinned to a bone.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kCapsuleProperties[] = {
    {.name = "num_lats", .type = "int32", .offset = 752, .flags = PropertyFlag::Setter,
     .documentation = "The number of latitudinal segments in each of the two hemispheres. The default is 8."},
    {.name = "num_longs", .type = "int32", .offset = 756, .flags = PropertyFlag::Setter,
     .documentation = "The number of longitudinal segments. The default is 16."},
    {.name = "radius", .type = "real32", .offset = 760, .flags = PropertyFlag::Setter,
     .documentation = "The radius of the hemisphere at minimum Y."},
    {.name = "capsule_length", .type = "real32", .offset = 764, .flags = PropertyFlag::Setter,
     .documentation = "The length of the capsule along Y between the two hemispheres."},
};

constexpr MethodDecl kCapsuleMethods[] = {
    // The engine declares no result for it.
    {.name = "get_collision_distance", .result = "void",
     .arguments = {{"vec3", "point", "The point, in the same parent space as the capsule."}},
     .documentation = "Gives the positive distance by which the point lies inside the capsule.",
     .attributes = kConstant},
    // The centre is written back through a pointer.
    {.name = "fit_to_bone", .result = "real32",
     .arguments = {{"skeleton", "skeleton"}, {"uint32", "bone_index"}, {"real32", "start_value"},
                   {"real32", "end_value"}, {"real32", "direction"}, {"vec3", "center"}},
     .documentation = "Fits a capsule to the geometry skinned to the bone ``bone_index`` of ``skeleton``. The "
                      "capsule lies along the bone's Y axis, between the distances ``start_value`` and "
                      "``end_value`` along it; ``direction`` is the sign, positive or negative, along the bone's X "
                      "axis. Writes the centre of the capsule, in the bone's space, into ``center`` and returns the "
                      "radius of the capsule.",
     .attributes = kStatic,
     .symbol = "__ZN6engine7capsule11fit_to_boneEP8skeletonjfffP4vec3"},
};

constexpr TypeDecl kCapsule{
    .name = "capsule",
    .size = 768,
    .alignment = 16,
    .tail = 768,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kCapsuleProperties,
    .methods = kCapsuleMethods,
    .documentation = "A capsule, which is a cylinder along Y capped by two hemispheres of differing radii.\n"
                     "It is centered at the middle of the cylinder part.\n"
                     "When constructing, will ignore :k:prop:`size<visobj.size>` in favor of its own properties.\n"
                     "Both :k:prop:`size<visobj.size>` and :k:prop:`native<visobj.native>` will be updated after "
                     "each property set.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::capsule{&kCapsule, 1};

}  // namespace type_library
