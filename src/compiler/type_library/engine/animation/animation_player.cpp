// The declaration of the engine class `animation_player`, the blend-tree node that plays
// animations: forever by its autoplay key, or one at a time by `play`. Scripts make players, so the
// runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// With no flags and an offset of 320, this is a plain field: assigning it only stores the string,
// and the player acts on what it finds there. As an example of the early end, if a synchronization
// track puts fraction 1 at frame 40 of 50, the last ten frames remain for the cross-blend.
constexpr PropertyDecl kAnimationPlayerProperties[] = {
    {.name = "autoplay_key", .type = "string", .offset = 320,
     .documentation = "If not empty, the player plays an animation of this key, and keeps playing new ones, each "
                      "blended in as the previous one ends.\n"
                      "That only happens while the current animation does not loop: a looping animation is looped "
                      "forever.\n"
                      "The end is the actual end of the animation, or the fractional end that its synchronization "
                      "track gives.\n"
                      "The synchronization track marks the primary playable portion of the animation, from fractional "
                      "0 to 1;\n"
                      "by default that is the whole animation.\n"
                      "Moving the end earlier lets the next animation cross-blend with real data of the previous one "
                      "past 1,\n"
                      "instead of with its held last frame, which avoids a visible disturbance."},
};

// The three calls differ in how they relate to autoplay_key: play runs one animation without
// needing it, and stop halts the playback but leaves it set, so a script that wants lasting
// silence has to empty the key as well. get_current_fraction is kConstant because it only reports.
constexpr MethodDecl kAnimationPlayerMethods[] = {
    {.name = "play", .result = "void", .arguments = {{"string", "key_name"}},
     .documentation = "Start a new animation playing, using the `blend_in`.  Will not autoplay, will just play to the "
                      "end and stop."},
    {.name = "stop", .result = "void",
     .documentation = "Stops all animations instantly.  Does not clear :k:prop:`autoplay_key "
                      "<animation_player.autoplay_key>`."},
    {.name = "get_current_fraction", .result = "real64",
     .documentation = "Returns the current fraction of the zeroth layer.", .attributes = kConstant},
};

// A string takes 16 bytes, as the neighbouring twist_bone and source_bone at 336 and 352 show, so
// autoplay_key ends at 336. No property covers the bytes from there to 368, so the size can't be
// worked out from the property list and has to follow the engine class.
constexpr TypeDecl kAnimationPlayer{
    .name = "animation_player",
    .size = 368,
    .alignment = 8,
    .tail = 368,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationPlayerProperties,
    .methods = kAnimationPlayerMethods,
    .documentation =
        "Plays animations.  Every skinned character has one by default, the "
        ":k:prop:`animation_player<model.animation_player>` of its :k:class:`model <model>`, and you can add more.\n"
        "With :k:prop:`autoplay_key<animation_player.autoplay_key>` set, it plays animations forever: when the "
        "current one is finished,\n"
        "it blends in a new one over the :k:prop:`blend_in<animator.blend_in>` time.\n"
        "Without it, :k:meth:`play<animation_player.play>` plays one animation by hand, which holds its last frame "
        "when finished,\n"
        "unless it is marked as perfectly looping.\n"
        "This class is the biggest user of :k:prop:`synchronize<animator.synchronize>`.\n\n"
        "A character that keeps talking: ::\n\n"
        "  instance animation_player talking\n"
        "      .autoplay_key = \"talk\"\n"
        "  end",
};

}  // namespace

// Spans exactly one declaration, so the count has to stay 1 while kAnimationPlayer is a single
// object rather than an array.
constexpr std::span<const TypeDecl> units::animation_player{&kAnimationPlayer, 1};

}  // namespace type_library
