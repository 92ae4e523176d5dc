// The declaration of the engine class `animation_attachment`, the inverse-kinematics node that
// poses a child object, or else a bone, to match the transform of another bone. Scripts make
// these nodes, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Each row ties a script-visible name to a byte position in the engine object, so a position has
// to follow the engine's layout, not the order of the rows. The neighbours show the widths: a
// string takes 16 bytes (336 to 352) and a real32 takes 4 (368 to 372). The weights end at 376,
// yet the transform starts at 384, the next multiple of 16. In the last row the name "offset" is a
// script property, while the designator `.offset` is its byte position.
constexpr PropertyDecl kAnimationAttachmentProperties[] = {
    {.name = "target", .type = "visobj", .offset = 328,
     .documentation = "The target object to pose, is assumed to be a direct child of the same model."},
    {.name = "target_bone", .type = "string", .offset = 336,
     .documentation = "The name of the bone to pose, will do this if no "
                      ":k:prop:`target<animation_attachment.target>`."},
    {.name = "source_bone", .type = "string", .offset = 352,
     .documentation = "The name of the bone to pose the target object with."},
    {.name = "translation_weight", .type = "real32", .offset = 368,
     .documentation = "Weight you can use to just affect the position.  So set to 0 if you don't want to animate the "
                      "position.  Defaults to 1."},
    {.name = "rotation_weight", .type = "real32", .offset = 372,
     .documentation = "Weight you can use to just affect the rotation.  So set to 0 if you don't want to animate the "
                      "rotation.  Defaults to 1."},
    {.name = "offset", .type = "transform", .offset = 384,
     .documentation = "Optional transform to apply to the source bone before posing the target."},
};

// The last field closes the object: the transform at 384 takes 48 bytes and ends at 432, which is
// both the size and the tail, and 432 is a multiple of the alignment 16. In the second example the
// poll order carries the data: `ball_to_hand` poses the ball bone at 2, and `sphere_to_ball` reads
// that bone as its source at 3. With the two numbers swapped, the sphere would take the bone's
// transform from before the hand moved it.
constexpr TypeDecl kAnimationAttachment{
    .name = "animation_attachment",
    .size = 432,
    .alignment = 16,
    .tail = 432,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationAttachmentProperties,
    .documentation =
        "Poses a target bone, or a :k:class:`visobj <visobj>` child object, to match the transform of another bone, "
        "with offsets.\n"
        "The transform is interpolated linearly by the weights.\n\n"
        "A bone named ball that follows a finger of the right hand, polled after the look-at node and before the node "
        "that holds the object: ::\n\n"
        "  instance animation_attachment ball_to_hand\n"
        "      .poll_order = 2\n"
        "      .source_bone = \"index_03_r\"\n"
        "      .target_bone = \"ball\"\n"
        "  end\n\n"
        "A sphere that follows the ball bone: ::\n\n"
        "  instance sphere ball\n"
        "      .radius = .1\n"
        "      .tint = color::red\n"
        "  end\n"
        "  instance animation_attachment sphere_to_ball\n"
        "      .poll_order = 3\n"
        "      .source_bone = \"ball\"\n"
        "      .target = ball\n"
        "  end",
};

}  // namespace

// Stands outside the unnamed namespace because a qualified name can be defined only in a namespace
// that encloses its declaration. The count 1 belongs to the address of a single object, so a
// second class here would need an array.
constexpr std::span<const TypeDecl> units::animation_attachment{&kAnimationAttachment, 1};

}  // namespace type_library
