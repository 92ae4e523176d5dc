// The declaration of the engine class `animation_two_joint`, the inverse-kinematics node that
// brings the end of a two-joint chain, such as an arm or a leg, to a target. Its axes are vectors
// in the mid bone's space. Scripts make these nodes, so the runner adds the generated constructors
// and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Declared in the engine's order, which is not that of the fields.
constexpr PropertyDecl kAnimationTwoJointProperties[] = {
    {.name = "target_bone", .type = "string", .offset = 328,
     .documentation = "Name of the bone to bring the end_bone to.  Leave blank and use target_location/rotation if no "
                      "bone"},
    {.name = "target_location", .type = "vec3", .offset = 344,
     .documentation = "Location in model space to bring the end_bone to.  Will be set to target_bone location if "
                      "that's specified."},
    {.name = "target_rotation", .type = "quat", .offset = 356,
     .documentation = "Rotation in model space to set the end bone to.  Only used if "
                      ":k:prop:`position_only<animation_two_joint.position_only>` is set false."},
    {.name = "start_bone", .type = "string", .offset = 376,
     .documentation = "Name of the first bone in the chain, like the upper arm.  Bones need not be successive"},
    {.name = "mid_bone", .type = "string", .offset = 392,
     .documentation = "Name of the second bone in the chain, like the lower arm."},
    {.name = "mid_axis", .type = "vec3", .offset = 424,
     .documentation = "The hinge axis of the mid bone in its local space, usually the X axis for elbows and knees.\n"
                      "The sign does not matter.\n"
                      "X axis by default."},
    {.name = "mid_to_next", .type = "vec3", .offset = 436,
     .documentation = "Mid bone local space vector that points at the next joint in the chain.  Used for limiting "
                      "angle.\n"
                      "Y axis by default."},
    {.name = "end_bone", .type = "string", .offset = 408,
     .documentation = "Name of the last bone in the chain, the one that will try to reach the target.  Like the hand "
                      "or finger bone."},
    {.name = "position_only", .type = "bool", .offset = 372,
     .documentation = "If set true, only sets the position, not orientation.  Defaults to true."},
    {.name = "soften", .type = "real32", .offset = 448,
     .documentation = "How much to prevent snap at full extension.  Slows full extension, basically.  Defaults to "
                      ".98."},
};

// Sorted by offset, the fields fill the end of the object: target_bone at 328, target_location at
// 344, target_rotation at 356, position_only at 372, then the three chain bones at 376, 392 and
// 408, mid_axis at 424, mid_to_next at 436 and soften at 448. A string takes 16 bytes, a vec3 12
// and a quat 16. The bool is followed by three bytes of padding so that start_bone is aligned to
// 8. soften ends at 452, which rounds up to the size of 456. Check any new field against this
// sequence, not against its neighbours in the property list.
constexpr TypeDecl kAnimationTwoJoint{
    .name = "animation_two_joint",
    .size = 456,
    .alignment = 8,
    .tail = 456,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationTwoJointProperties,
    .documentation =
        "Brings the end of a two-joint system, such as the hands or the legs, to touch a target bone or location.\n"
        "That may not always be possible, for example when the target is too far away, or when the forearm is much "
        "shorter\n"
        "than the upper arm and the hand is to touch its own elbow: the node does its best.\n\n"
        "A right hand that holds a ball, polled before the twist nodes and after the look-at node that twists the "
        "body: ::\n\n"
        "  instance animation_two_joint hold_ball\n"
        "      .poll_order = 3\n"
        "      .target_bone = \"ball\"\n"
        "      .start_bone = \"upperarm_r\"\n"
        "      .mid_bone = \"lowerarm_r\"\n"
        "      .end_bone = \"index_03_r\"\n"
        "      .soften = 1\n"
        "  end",
};

}  // namespace

// As in the other units, the declaration has internal linkage and is reached through this span,
// which points at it without owning or copying it. The address of kAnimationTwoJoint can be used
// in a constexpr initialiser only because the object has static storage; a local variable would
// not do. The qualified name requires a matching declaration in the units namespace, so this line
// and that declaration have to change together.
constexpr std::span<const TypeDecl> units::animation_two_joint{&kAnimationTwoJoint, 1};

}  // namespace type_library
