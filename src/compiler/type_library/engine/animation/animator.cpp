// The declaration of the engine class `animator`, the base of every node of an animation blend
// tree: its blend-in time and blending weight, the synchronisation and preview switches, the
// timeline that may drive its time, and the two queries a parent node asks. Scripts make animators
// and derive from the class, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Declared in the engine's order, which is not that of the fields: the blend-in time lies after
// the weight.
constexpr PropertyDecl kAnimatorProperties[] = {
    {.name = "blend_in", .type = "real32", .offset = 276,
     .documentation = "Time in seconds to blend in a new animation or child"},
    {.name = "weight", .type = "real32", .offset = 272, .documentation = "Current blending weight, usually 0-1"},
    {.name = "synchronize", .type = "bool", .offset = 280,
     .documentation = "If false, will ignore fractional durations and calls to get_duration.\n"
                      "By default, animations under blendspaces will be synchronized, because we assume they are "
                      "walk or run cycles\n"
                      "or other things that need synchronizing.  But if you have something that's not, you would set "
                      "this false.\n"
                      "True by default."},
    {.name = "debug_previewable", .type = "bool", .offset = 281,
     .documentation = "If true will run in the :ref:`Model Converter<library-model-converter>` even when previewing a "
                      "specific animation.\n"
                      "Usually true for twist and other fixup style iks, and false for everyone else.  Is true by "
                      "default for IK classes."},
    {.name = "debug_disabled", .type = "bool", .offset = 282,
     .documentation = "If true is disabled when skeleton :k:prop:`is_debugging<skeleton.is_debugging>` is true.  Used "
                      "by the :ref:`Model Converter <library-model-converter>`.  False by default."},
    {.name = "override_time", .type = "animation_timeline", .offset = 288,
     .documentation = "If set, overrides the normal skeleton driven time with this time.\n"
                      "Use for fine control, seeking, etc.\n"
                      "See :k:class:`animation_timeline <animation_timeline>`."},
};

// The engine takes the duration by constant reference.
constexpr MethodDecl kAnimatorMethods[] = {
    {.name = "get_synchronization_duration", .result = "bool", .arguments = {{"real64", "duration_seconds"}},
     .documentation = "Returns the synchronization duration in seconds of the current thing.\n"
                      "Usually a weighted average of the synchronization durations of all the child animators.\n"
                      "At the lowest level this is the duration of the animation, or if it has a synchronization "
                      "track is the duration from fractional 0 to 1.",
     .attributes = kConstant, .symbol = "__ZNK6engine8animator28get_synchronization_durationERKd"},
    {.name = "is_disabled", .result = "uint32", .arguments = {{"skeleton", "skeleton"}},
     .documentation = "Returns a bitfield of whether it is currently disabled.  1 means debug_disabled, 2 means due "
                      "to previewable.  Both can be true.",
     .attributes = kConstant},
};

constexpr TypeDecl kAnimator{
    .name = "animator",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimatorProperties,
    .methods = kAnimatorMethods,
    .documentation = "This is the base class for all other animators.  They get called during PostEvent and pose all "
                     "the bones in the :k:class:`skeleton <skeleton>`.\n"
                     "   You can set their blend_in time and their weight, unless the weight is driven by the parent.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::animator{&kAnimator, 1};

}  // namespace type_library
