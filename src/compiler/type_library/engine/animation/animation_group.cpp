// The declaration of the engine class `animation_group`, the simplest blend-tree node: it plays
// all of its children at once, each at its weight times the group's. Scripts make groups, so the
// runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kAnimationGroupProperties[] = {
    {.name = "normalize_weights", .type = "bool", .offset = 320,
     .documentation = "If true, normalize all the weights before applying."},
};

constexpr TypeDecl kAnimationGroup{
    .name = "animation_group",
    .size = 328,
    .alignment = 8,
    .tail = 328,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationGroupProperties,
    .documentation =
        "This is the simplest animator class.  It plays all of its children, each at its own weight times the weight "
        "of the group.\n"
        "If :k:prop:`normalize_weights<animation_group.normalize_weights>` is true, it scales all the child weights "
        "down or up so that they sum to one.\n\n"
        "A group whose three children all act at the same time: one player keeps the character gesturing, one keeps "
        "it talking,\n"
        "and a look-at node turns its head: ::\n\n"
        "  instance animation_group upper_body\n"
        "      instance animation_player gesturing\n"
        "          .autoplay_key = \"gesture\"\n"
        "      end\n"
        "      instance animation_player talking\n"
        "          .autoplay_key = \"talk\"\n"
        "      end\n"
        "      instance animation_lookat look\n"
        "          .poll_order = 1\n"
        "          .target_bone = \"ball\"\n"
        "          .offset = vec3(0,0,0)\n"
        "          .forward = vec3(0,-1,0)\n"
        "          .joint_names = [\"head\", \"neck_01\", \"spine_03\", \"spine_02\", \"spine_01\"]\n"
        "          .ups = [vec3(1,0,0), vec3(1,0,0), vec3(1,0,0), vec3(1,0,0), vec3(1,0,0)]\n"
        "          .weights = [1, .75, .5, .25, .125]\n"
        "      end\n"
        "  end",
};

}  // namespace

constexpr std::span<const TypeDecl> units::animation_group{&kAnimationGroup, 1};

}  // namespace type_library
