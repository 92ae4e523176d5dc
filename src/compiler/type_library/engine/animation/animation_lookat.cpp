// The declaration of the engine class `animation_lookat`, the inverse-kinematics node that turns a
// chain of bones so that its first joint looks at a bone or a model-space location. The per-joint
// lists are plain lists; their texts say what the engine expects in them. Scripts make these nodes,
// so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Two switches choose the target. With `rotation_only` false, the first joint is aimed at the
// bone, or at `target_location` when the bone's name is empty; with it true, the joint copies a
// rotation and positions play no part. The three lists run in parallel: index 0 is the child end
// of the chain, and index i in `ups` and `weights` describes the joint named at i. `offset` and
// `forward` apply to joint 0 alone, so putting another bone first means choosing them anew.
constexpr PropertyDecl kAnimationLookatProperties[] = {
    {.name = "target_bone", .type = "string", .offset = 328,
     .documentation = "Name of the bone to lookat.  Leave blank and use target_location if no bone"},
    {.name = "target_location", .type = "vec3", .offset = 344,
     .documentation = "Location in model space to lookat if target_bone is empty.  Will be set to target_bone "
                      "location if that's specified."},
    {.name = "target_rotation", .type = "quat", .offset = 356,
     .documentation = "Only used if :k:prop:`rotation_only<animation_lookat.rotation_only>` is true and "
                      ":k:prop:`target_bone<animation_lookat.target_bone>` is empty."},
    {.name = "rotation_only", .type = "bool", .offset = 372,
     .documentation = "If true, sets the joint[0] rotation to the :k:prop:`target_bone<animation_lookat.target_bone>` "
                      "rotation, if set, or :k:prop:`target_rotation<animation_lookat.target_rotation>` if not set,\n"
                      "completely ignoring :k:prop:`target_location<animation_lookat.target_location>` or the "
                      "position of the :k:prop:`target_bone<animation_lookat.target_bone>`."},
    {.name = "offset", .type = "vec3", .offset = 376,
     .documentation = "Local offset of joint[0], like to the eyeballs from the head bone."},
    {.name = "forward", .type = "vec3", .offset = 388,
     .documentation = "Local forward vector of joint[0].  This will be made to point at the target."},
    {.name = "joint_names", .type = "list", .offset = 400,
     .documentation = "List of string bone names for each joint.  Starting child-first.  So like head, neck, spine, "
                      "etc.  ."},
    {.name = "ups", .type = "list", .offset = 416,
     .documentation = "List of vec3 local up vectors, one per joint.  Generally this points at the next bone.  This "
                      "vector gets preserved in the lookat."},
    {.name = "weights", .type = "list", .offset = 432,
     .documentation = "List of real32 relative weights, one per joint.\n"
                      "These weight how much each joint moves relative to the others.\n"
                      "They need not sum to one'"},
};

// The three lists close the object at 16 bytes apiece: 400, 416 and 432, ending at 448, the size.
// In the example all three have five entries, and a sixth joint would need one more in each. The
// weights are relative: they sum to 2.625, so the head with 1 has about 38 percent of the total,
// and the head and the neck together, 1.75, have two thirds. That is what the sentence about those
// two doing most of the work rests on.
constexpr TypeDecl kAnimationLookat{
    .name = "animation_lookat",
    .size = 448,
    .alignment = 8,
    .tail = 448,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationLookatProperties,
    .documentation =
        "Gets a chain of bones to look at a bone or at a location in model space, spreading the look-at across "
        "several bones.\n\n"
        "A head that follows the bone named ball, the head and the neck doing most of the work: ::\n\n"
        "  instance animation_lookat look_at_ball\n"
        "      .poll_order = 1\n"
        "      .target_bone = \"ball\"\n"
        "      .offset = vec3(0,0,0)\n"
        "      .forward = vec3(0,-1,0)\n"
        "      .joint_names = [\"head\", \"neck_01\", \"spine_03\", \"spine_02\", \"spine_01\"]\n"
        "      .ups = [vec3(1,0,0), vec3(1,0,0), vec3(1,0,0), vec3(1,0,0), vec3(1,0,0)]\n"
        "      .weights = [1, .75, .5, .25, .125]\n"
        "  end\n\n"
        "The offset is local to the first joint, like the eyeballs to the head bone.",
};

}  // namespace

// The class name is written separately in the descriptor, in this unit's name and in the link
// targets inside the texts, such as `animation_lookat.target_bone`. The compiler checks only the
// unit's name against the header, so after a rename the strings have to be brought into line by
// hand.
constexpr std::span<const TypeDecl> units::animation_lookat{&kAnimationLookat, 1};

}  // namespace type_library
