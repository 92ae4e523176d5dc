// The declaration of the engine class `animation_timeline`: a time that a script sets each frame
// and hands to an animator's `override_time`, read as one of the five units. Scripts make
// timelines, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The two real64 fields and the uint32 lie back to back at 272, 280 and 288. They are plain
// fields, so setting one moves no animator until its next poll. Which number counts depends on
// units: with seconds_delta and a delta of 0.5, an animator advances by half a second whatever
// current holds.
constexpr PropertyDecl kAnimationTimelineProperties[] = {
    {.name = "current", .type = "real64", .offset = 272,
     .documentation =
         "The current time.  At their next poll, the animators whose "
         ":k:prop:`override_time<animator.override_time>` is this timeline advance to this time.\n"
         "Set it only when :k:prop:`units<animation_timeline.units>` is "
         ":k:const:`seconds<animation_timeline::seconds>`, :k:const:`fractional<animation_timeline::fractional>` or "
         ":k:const:`synchronized<animation_timeline::synchronized>`.\n"
         "It is ignored when the units are :k:const:`seconds_delta<animation_timeline::seconds_delta>` or "
         ":k:const:`fractional_delta<animation_timeline::fractional_delta>`."},
    {.name = "delta", .type = "real64", .offset = 280,
     .documentation =
         "The delta time from the last frame.  At their next poll, the animators whose "
         ":k:prop:`override_time<animator.override_time>` is this timeline add it to their current time.\n"
         "Set it only when :k:prop:`units<animation_timeline.units>` is "
         ":k:const:`seconds_delta<animation_timeline::seconds_delta>`, "
         ":k:const:`fractional_delta<animation_timeline::fractional_delta>` or "
         ":k:const:`synchronized<animation_timeline::synchronized>`.\n"
         "It is ignored when the units are :k:const:`seconds<animation_timeline::seconds>` or "
         ":k:const:`fractional<animation_timeline::fractional>`."},
    {.name = "units", .type = "uint32", .offset = 288,
     .documentation =
         "Determines how :k:prop:`current<animation_timeline.current>` (and "
         ":k:prop:`delta<animation_timeline.delta>`) are interpreted and applied:\n\n"
         "* :k:const:`seconds<animation_timeline::seconds>`: seeks to that point, in seconds.  Set only "
         "``current``; ``delta`` is ignored.\n"
         "* :k:const:`fractional<animation_timeline::fractional>`: seeks to that fraction.  Set only ``current``; "
         "``delta`` is ignored.\n"
         "* :k:const:`seconds_delta<animation_timeline::seconds_delta>`: advances the time by that many seconds.  "
         "Set only ``delta``; ``current`` is ignored.\n"
         "* :k:const:`fractional_delta<animation_timeline::fractional_delta>`: advances the time by that fractional "
         "delta.  Set only ``delta``; ``current`` is ignored.\n"
         "* :k:const:`synchronized<animation_timeline::synchronized>`: only for a "
         ":k:class:`blendspace<animation_blendspace>`, to override its synchronized value.  Needs both ``current`` "
         "and ``delta``."},
};

// A short local name that keeps the table below readable. The helper must be usable in constant
// expressions, because the table it fills is constexpr.
constexpr auto unit = uint32Constant;
// These are the values that scripts store in the units property, and the type is uint32 to match
// that field. The numbers are written out rather than counted, so reordering the entries is
// harmless, but renumbering them changes what the engine reads: 2 must remain seconds_delta, for
// instance.
constexpr ConstantDecl kAnimationTimelineConstants[] = {
    unit("seconds", 0), unit("fractional", 1), unit("seconds_delta", 2), unit("fractional_delta", 3),
    unit("synchronized", 4),
};

// The last field, units, starts at 288 and ends at 292; rounding up to the alignment of 8 gives
// the size of 296. The order within a frame matters: a script that writes the times after the
// skeleton is polled has them applied one poll late. With a delta unit, a value left unchanged is
// added again at the next poll, so a paused script must set delta to 0.
constexpr TypeDecl kAnimationTimeline{
    .name = "animation_timeline",
    .size = 296,
    .alignment = 8,
    .tail = 296,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationTimelineProperties,
    .constants = kAnimationTimelineConstants,
    .documentation = "Provides a way to override time on a per :k:class:`animator<animator>` basis.\n"
                     "Create one, set the units, set the current and/or delta time,\n"
                     "and call :k:prop:`animator.override_time<animator.override_time>` with it to let it drive the "
                     "time.\n"
                     "You must update the current and or delta time each frame before the skeleton is polled.",
};

}  // namespace

// The unit holds the class alone; its five constants travel inside kAnimationTimeline and need no
// entry of their own.
constexpr std::span<const TypeDecl> units::animation_timeline{&kAnimationTimeline, 1};

}  // namespace type_library
