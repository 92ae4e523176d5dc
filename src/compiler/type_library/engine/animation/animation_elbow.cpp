// The declaration of the engine class `animation_elbow`, the inverse-kinematics node that brings a
// hand to a target and then places the elbow. The debugging fields come first although they lie
// at the end of the object; how far an overstretched hand was pulled back is the engine's to
// write. Scripts make these nodes, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The rows don't follow memory order, so a new row's position can't be read off the row before it:
// `soften` at 412 is listed before `right_hand` at 408. Sorted by offset, the arm lengths (440 and
// 444) run straight into `debug` at 448. A set `target_bone` wins over `target_location`, which is
// then overwritten with the bone's location, so a script can't keep its own value there. An arm
// length of 0 is a marker for the model's length, not a real length. `over_stretch` is marked
// read-only because it is a result of the solve.
constexpr PropertyDecl kAnimationElbowProperties[] = {
    {.name = "debug", .type = "bool", .offset = 448},
    {.name = "debug_string", .type = "string", .offset = 456, .documentation = "Is set if debug is true."},
    {.name = "target_bone", .type = "string", .offset = 328,
     .documentation = "Name of the bone to bring the end_bone to. Leave blank and use target_location/rotation if no "
                      "bone"},
    {.name = "target_location", .type = "vec3", .offset = 344,
     .documentation = "Location in model space to bring the end_bone to. Will be set to target_bone location if "
                      "that's specified."},
    {.name = "target_rotation", .type = "quat", .offset = 356,
     .documentation = "Rotation in model space to set the end bone to."},
    {.name = "hand_bone", .type = "string", .offset = 376, .documentation = "Name of the hand bone."},
    {.name = "spine03_bone", .type = "string", .offset = 392, .documentation = "Name of the spine_03 bone."},
    {.name = "upper_arm_length", .type = "real32", .offset = 440,
     .documentation = "Length of upper arm, leave 0 to use model length."},
    {.name = "lower_arm_length", .type = "real32", .offset = 444,
     .documentation = "Length of lower arm, leave 0 to use model length."},
    {.name = "soften", .type = "real32", .offset = 412,
     .documentation = "How much to prevent snap at full extension. Slows full extension, basically. Defaults to .98."},
    {.name = "right_hand", .type = "bool", .offset = 408,
     .documentation = "Set true if this is for the right hand, false if left hand."},
    {.name = "capsule", .type = "capsule", .offset = 416,
     .documentation = "A collision capsule, to prevent collision with the body."},
    {.name = "over_stretch", .type = "vec3", .offset = 424, .flags = PropertyFlag::ReadOnly,
     .documentation = "If the hand reached too far (suspiciously), this is the delta it was pulled back."},
};

// The size follows from the field at the highest offset, not from the last row: `debug_string` at
// 456 takes 16 bytes and ends at 472. The poll order in the example matters because the node aims
// at the ball bone: whatever moves that bone or twists the body has to be polled before 3, or the
// hand would reach for an outdated place. Defaults such as .98 for `soften` appear here as text
// only, so editing the text doesn't change the engine's value.
constexpr TypeDecl kAnimationElbow{
    .name = "animation_elbow",
    .size = 472,
    .alignment = 8,
    .tail = 472,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationElbowProperties,
    .documentation =
        "Moves the hand by inverse kinematics to a position and rotation, then positions the elbow.\n"
        "Placing the elbow is a minimisation problem over these costs:\n\n"
        "* The torque on the shoulder due to gravity: the further the elbow is pushed out, the more it droops.\n"
        "* The strain on the shoulder due to rotation.\n"
        "* The strain on the wrist from bending it up and down.\n"
        "* The strain on the wrist from bending it side to side, which is very limited.\n"
        "* The strain on the wrist from rotation.\n"
        "* The interpenetration of the upper or lower arm with the body; a simple spheroid model might do.\n\n"
        "The right elbow, polled after the look-at node, which twists the body, and before the twist nodes: ::\n\n"
        "  instance animation_elbow right_elbow\n"
        "      .poll_order = 3\n"
        "      .target_bone = \"ball\"\n"
        "      .right_hand = true\n"
        "      .soften = .95\n"
        "  end",
};

}  // namespace

// The definition has to match the name and type declared in the included header, so renaming the
// unit means changing both places. The property rows come along through the descriptor and need no
// entry of their own.
constexpr std::span<const TypeDecl> units::animation_elbow{&kAnimationElbow, 1};

}  // namespace type_library
