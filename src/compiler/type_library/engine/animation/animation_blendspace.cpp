// The declaration of the engine class `animation_blendspace`, the blend-tree node that weights its
// animator children by how close its anchor value lies to each child's anchor. Scripts make blend
// spaces, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// `anchors` is matched to the animator children by position, so adding, removing or reordering a
// child means the same change in the list. The list starts at 336 although the vec3 at 320 ends at
// 332, because it is aligned to 8 bytes. A zero `max_anchor_velocity` means no limit, not a
// standstill.
constexpr PropertyDecl kAnimationBlendspaceProperties[] = {
    {.name = "anchor_value", .type = "vec3", .offset = 320,
     .documentation = "The current position in the blendspace, that and the anchors determine the weights."},
    {.name = "anchors", .type = "list", .offset = 336,
     .documentation = "A list with one entry per animator child.  Each is where that child is anchored in the space."},
    {.name = "max_anchor_velocity", .type = "vec3", .offset = 352,
     .documentation = "If nonzero, limits the motion of value in the space to this velocity.  Used to prevent "
                      "jerkiness and popping when changing the value too quickly."},
};

// The described fields end at 364 (a vec3 of 12 bytes at 352) while the object is 400 bytes long,
// so the size can't be worked out from the rows. In the example, an `anchor_value` of x = 1.0 lies
// 0.219 from the anchor of `slow_walk` (0.781) and 0.168 from that of `walk` (1.168), so `walk` is
// the closer child. The blank line after "::" and the indentation make the script a literal block
// in the generated text; dropping either turns it into running prose.
constexpr TypeDecl kAnimationBlendspace{
    .name = "animation_blendspace",
    .size = 400,
    .alignment = 8,
    .tail = 400,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationBlendspaceProperties,
    .documentation =
        "Places its animator children on a number line or in a 2D space, and weights each child by how close\n"
        ":k:prop:`anchor_value<animation_blendspace.anchor_value>` is to that child's anchor.\n"
        "For example, to blend from standing still to walks to runs, with the speed on the x axis: ::\n\n"
        "  instance animation_blendspace locomotion\n"
        "      instance animation_player standing\n"
        "          .autoplay_key = \"idle\"\n"
        "          .synchronize = false\n"
        "      end\n"
        "      instance animation_player slow_walk\n"
        "          .autoplay_key = \"slow_walk\"\n"
        "          .synchronize = true\n"
        "      end\n"
        "      instance animation_player walk\n"
        "          .autoplay_key = \"walk\"\n"
        "          .synchronize = true\n"
        "      end\n"
        "      instance animation_player run\n"
        "          .autoplay_key = \"run\"\n"
        "          .synchronize = true\n"
        "      end\n"
        "      .anchors = [vec3(0, 0, 0), vec3(0.781, 0, 0), vec3(1.168, 0, 0), vec3(2.819, 0, 0)]\n"
        "  end\n\n"
        "The anchors lie along x, in metres per second.",
};

}  // namespace

// The span holds just a pointer and a count. That is enough because the descriptor has static
// storage: the view stays valid for the whole run, even though the descriptor's own name can't be
// used from another source file.
constexpr std::span<const TypeDecl> units::animation_blendspace{&kAnimationBlendspace, 1};

}  // namespace type_library
