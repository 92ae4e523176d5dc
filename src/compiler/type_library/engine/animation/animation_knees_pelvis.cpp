// The declaration of the engine class `animation_knees_pelvis`, the inverse-kinematics node that
// brings both feet to model-space transforms. The debugging fields and the ball radius come first
// although they lie at the end of the object; they and the class carry no text. Scripts make these
// nodes, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kAnimationKneesPelvisProperties[] = {
    {.name = "debug", .type = "bool", .offset = 528},
    {.name = "debug_string", .type = "string", .offset = 536},
    {.name = "ball_radius", .type = "real32", .offset = 512},
    {.name = "left_foot_transform", .type = "transform", .offset = 336,
     .documentation = "Model space transform to bring the left foot to."},
    {.name = "left_foot_bone", .type = "string", .offset = 384,
     .documentation = "Name of the left foot bone. Defaults to foot_l."},
    {.name = "right_foot_transform", .type = "transform", .offset = 400,
     .documentation = "Model space transform to bring the right foot to."},
    {.name = "right_foot_bone", .type = "string", .offset = 448,
     .documentation = "Name of the right foot bone. Defaults to foot_r."},
    {.name = "pelvis_bone", .type = "string", .offset = 464,
     .documentation = "Name of the pelvis bone. Defaults to pelvis."},
    {.name = "calf_length", .type = "real32", .offset = 520,
     .documentation = "Desired length of the calf bone, leave 0 to use model."},
    {.name = "thigh_length", .type = "real32", .offset = 524,
     .documentation = "Desired length of the thight bone, leave 0 to use model."},
};

constexpr TypeDecl kAnimationKneesPelvis{
    .name = "animation_knees_pelvis",
    .size = 560,
    .alignment = 16,
    .tail = 560,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationKneesPelvisProperties,
};

}  // namespace

constexpr std::span<const TypeDecl> units::animation_knees_pelvis{&kAnimationKneesPelvis, 1};

}  // namespace type_library
