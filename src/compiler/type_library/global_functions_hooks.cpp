// The private runtime hooks among the global functions: the scheduler and trap hooks, the tween
// helpers, the approximate comparisons and the debugger hooks. Scripts do not call them; the
// engine's generated code does, and the code model binds the approximate comparison operators
// to their hooks by signature text, so the parameter types here must stay exactly as they are.
#include "compiler/type_library/eased_tweens.h"
#include "compiler/type_library/global_functions.h"

namespace type_library {
namespace {

// The parameters the tween helpers share, each always with the same type, name and text; the
// easing type and the curve values are those of every eased tween (eased_tweens.h).
constexpr ArgumentDecl kPtr{"__voidptr", "ptr"};
constexpr ArgumentDecl kPropName{"string", "prop_name"};
constexpr ArgumentDecl kPropName1{"string", "prop_name1"};
constexpr ArgumentDecl kPropName2{"string", "prop_name2"};
constexpr ArgumentDecl kDuration{"uint64", "duration"};
constexpr ArgumentDecl kFromTimepoint{"uint64", "from_timepoint"};

// The debugger's description of one value.
constexpr ArgumentDecl kAddress{"__voidptr", "address"};
constexpr ArgumentDecl kTypeId{"uint64", "type_id"};
constexpr ArgumentDecl kVarName{"string", "name"};
constexpr ArgumentDecl kReadOnly{"bool", "read_only"};

constexpr ArgumentDecl kA32{"real32", "a"};
constexpr ArgumentDecl kB32{"real32", "b"};
constexpr ArgumentDecl kA64{"real64", "a"};
constexpr ArgumentDecl kB64{"real64", "b"};

// Scheduler, system object and traps.
constexpr MethodDecl kTraps[] = {
    {.name = "___schedule_delayed_call", .result = "void", .arguments = {{"uint64", "delay"}, {"__delayed_call", ""}}},
    {.name = "___get_system", .result = "system"},
    {.name = "___event_is_not_handled_trap", .result = "void", .arguments = {{"string", "class_name"}, {"string", "method_signature"}}},
    {.name = "___null_dereference_trap",
     .result = "void",
     .arguments = {{"string", "class_name"}, {"string", "method_or_property"}, {"bool", "is_method"}}},
};

// The hooks document neither the duration nor the offset, and do not enter script code.
constexpr eased_tweens::Style kHookTweens{.duration = kDuration, .fromTimepoint = kFromTimepoint};

// The leading parameters of a tween hook: the address of the value, then the names of the member
// (one) or of the member and its component (two).
constexpr ArgumentDecl kValuePath[] = {kPtr};
constexpr ArgumentDecl kMemberPath[] = {kPtr, kPropName};
constexpr ArgumentDecl kComponentPath[] = {kPtr, kPropName1, kPropName2};

// A gradual tween start comes in the four eased forms, after the leading rows `Path[Step]...` (a
// whole path here) to an end value of type `T`, with the rule's symbols ...
template <TypeName Name, const ArgumentDecl* Path, TypeName T, size_t... Step>
constexpr const auto& kEasedHook = eased_tweens::kForms<Name, kHookTweens, "", Path, T, Step...>;
// ... or, where the engine takes the scalar end value by constant reference, which the symbol
// rule does not produce, with symbols given as `Stem` plus the codes after the end value.
template <TypeName Name, TypeName Stem, TypeName T>
constexpr const auto& kEasedMemberHookByReference = eased_tweens::kForms<Name, kHookTweens, Stem, kMemberPath, T, 0, 1>;

template <TypeName... T>
constexpr auto kEasedValueHooks = joinRows(kEasedHook<"___tween_in", kValuePath, T, 0>...);

// Tweens of a whole value. Types that cannot change gradually take only an end value and a
// duration.
constexpr MethodDecl kValueTweenStart[] = {
    {.name = "___end_tween", .result = "void", .arguments = {kPtr}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"bool", "end_value"}, kDuration}},
};
constexpr MethodDecl kPlainValueTweens[] = {
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"string", "end_value"}, kDuration}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"list", "end_value"}, kDuration}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"map", "end_value"}, kDuration}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"data", "end_value"}, kDuration}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"datetime", "end_value"}, kDuration}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"mat4", "end_value"}, kDuration}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"uuid", "end_value"}, kDuration}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"vertex", "end_value"}, kDuration}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"xml_node", "end_value"}, kDuration}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"var", "end_value"}, kDuration}},
    // The one object end value the engine takes by constant reference, not by pointer.
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"baseobj", "end_value"}, kDuration},
     .symbol = "__ZN6engine11___tween_inEPKvRK7baseobjy"},
};

// Tweens of one member of a value, named by a text, and of one component of a vec3 member of a
// transform.
constexpr MethodDecl kMemberTweenEnds[] = {
    {.name = "___end_tween_color", .result = "void", .arguments = {kPtr, kPropName}},
    {.name = "___end_tween_transform", .result = "void", .arguments = {kPtr, kPropName}},
    {.name = "___end_tween_vec2", .result = "void", .arguments = {kPtr, kPropName}},
    {.name = "___end_tween_vec3", .result = "void", .arguments = {kPtr, kPropName}},
    {.name = "___end_tween_vec4", .result = "void", .arguments = {kPtr, kPropName}},
};
constexpr MethodDecl kComponentTweenEnd[] = {
    {.name = "___end_tween_transform", .result = "void", .arguments = {kPtr, kPropName1, kPropName2}},
};

// The approximate comparison operators ~= !~= ~< <~= ~> >~= on numbers, real32 then real64.
constexpr MethodDecl kApproxComparisons[] = {
    {.name = "___approx_equal", .result = "bool", .arguments = {kA32, kB32}},
    {.name = "___not_approx_equal", .result = "bool", .arguments = {kA32, kB32}},
    {.name = "___approx_less", .result = "bool", .arguments = {kA32, kB32}},
    {.name = "___less_or_approx_equal", .result = "bool", .arguments = {kA32, kB32}},
    {.name = "___approx_greater", .result = "bool", .arguments = {kA32, kB32}},
    {.name = "___greater_or_approx_equal", .result = "bool", .arguments = {kA32, kB32}},
    {.name = "___approx_equal", .result = "bool", .arguments = {kA64, kB64}},
    {.name = "___not_approx_equal", .result = "bool", .arguments = {kA64, kB64}},
    {.name = "___approx_less", .result = "bool", .arguments = {kA64, kB64}},
    {.name = "___less_or_approx_equal", .result = "bool", .arguments = {kA64, kB64}},
    {.name = "___approx_greater", .result = "bool", .arguments = {kA64, kB64}},
    {.name = "___greater_or_approx_equal", .result = "bool", .arguments = {kA64, kB64}},
};

// Debugger hooks.
constexpr MethodDecl kDebuggerHooks[] = {
    {.name = "___debug_enter_method", .result = "void"},
    {.name = "___debug_exit_method", .result = "void"},
    {.name = "___debug_enter_scope", .result = "void"},
    {.name = "___debug_exit_scope", .result = "void"},
    {.name = "___debug_step", .result = "void"},
    {.name = "___debug_global_var", .result = "void", .arguments = {kAddress, kTypeId, kVarName, kReadOnly}},
    {.name = "___debug_local_var", .result = "void", .arguments = {kAddress, kTypeId, kVarName, kReadOnly}},
    {.name = "___debug_arg", .result = "void", .arguments = {kAddress, kTypeId, kVarName, kReadOnly}},
    {.name = "___debug_return_value", .result = "void", .arguments = {kAddress, kTypeId}},
};

// Every hook in registration order.
constexpr auto kRuntimeHooks = joinRows(
    kTraps,
    kValueTweenStart,
    kEasedValueHooks<"int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64", "real32", "real64">,
    kPlainValueTweens,
    kEasedValueHooks<"color", "quat", "transform", "vec2", "vec3", "vec4">,
    kMemberTweenEnds,
    kEasedMemberHookByReference<"___tween_in_color", "__ZN6engine17___tween_in_colorEPKvRK6stringRKh", "uint8">,
    kEasedHook<"___tween_in_transform", kMemberPath, "vec3", 0, 1>,
    kEasedMemberHookByReference<"___tween_in_vec2", "__ZN6engine16___tween_in_vec2EPKvRK6stringRKf", "real32">,
    kEasedMemberHookByReference<"___tween_in_vec3", "__ZN6engine16___tween_in_vec3EPKvRK6stringRKf", "real32">,
    kEasedMemberHookByReference<"___tween_in_vec4", "__ZN6engine16___tween_in_vec4EPKvRK6stringRKf", "real32">,
    kComponentTweenEnd,
    // Here the engine takes the real32 end value by value.
    kEasedHook<"___tween_in_transform", kComponentPath, "real32", 0, 1, 2>,
    kApproxComparisons,
    kDebuggerHooks);

}  // namespace

std::span<const MethodDecl> runtimeHookFunctions() { return kRuntimeHooks; }

}  // namespace type_library
