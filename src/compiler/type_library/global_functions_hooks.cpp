// The private runtime hooks among the global functions: the scheduler and trap hooks, the tween
// helpers, the approximate comparisons and the debugger hooks. Scripts do not call them; the
// engine's generated code does, and the code model binds the approximate comparison operators
// to their hooks by signature text, so the parameter types here must stay exactly as they are.
#include "compiler/type_library/global_functions.h"

namespace type_library {
namespace {

// The parameters the tween helpers share, each always with the same type, name and text.
constexpr ArgumentDecl kPtr{"__voidptr", "ptr"};
constexpr ArgumentDecl kPropName{"string", "prop_name"};
constexpr ArgumentDecl kPropName1{"string", "prop_name1"};
constexpr ArgumentDecl kPropName2{"string", "prop_name2"};
constexpr ArgumentDecl kDuration{"uint64", "duration"};
constexpr ArgumentDecl kTweenType{"uint32", "tween_type", "Any of the tweener constants"};
constexpr ArgumentDecl kFromTimepoint{"uint64", "from_timepoint"};
constexpr ArgumentDecl kAmplitude{
    "real64", "amplitude",
    "Used in elastic and bounce, this value adjusts peak amplitude of curve. The higher the number, the "
    "higher the amplitude. Default value is 1.0."};
constexpr ArgumentDecl kPeriod{
    "real64", "period",
    "Used in elastic, this value adjusts period of decay of curve. A small period value will give a high "
    "frequency, a large value a small frequency. Default value is 0.3."};
constexpr ArgumentDecl kOvershoot{
    "real64", "overshoot",
    "Used in back. Adjusts overshoot of curve. 0 produces no overshoot, 1.70158 produces an overshoot of "
    "10%. Default value is 1.70158."};

// The debugger's description of one value.
constexpr ArgumentDecl kAddress{"__voidptr", "address"};
constexpr ArgumentDecl kTypeId{"uint64", "type_id"};
constexpr ArgumentDecl kVarName{"string", "name"};
constexpr ArgumentDecl kReadOnly{"bool", "read_only"};

constexpr ArgumentDecl kA32{"real32", "a"};
constexpr ArgumentDecl kB32{"real32", "b"};
constexpr ArgumentDecl kA64{"real64", "a"};
constexpr ArgumentDecl kB64{"real64", "b"};

// A gradual tween start comes in four variants after the easing curve: nothing more, the curve
// parameters, a start point, or both. The leading parameters (address, member names, end value)
// are the macro's arguments.
#define KESTRO_TWEEN_VARIANTS(name, ...)                                                                              \
    {name, "void", {__VA_ARGS__, kDuration, kTweenType}},                                                             \
        {name, "void", {__VA_ARGS__, kDuration, kTweenType, kAmplitude, kPeriod, kOvershoot}},                        \
        {name, "void", {__VA_ARGS__, kDuration, kTweenType, kFromTimepoint}},                                         \
        {name, "void", {__VA_ARGS__, kDuration, kTweenType, kFromTimepoint, kAmplitude, kPeriod, kOvershoot}}

// The same where the engine takes the scalar end value by constant reference, which the symbol
// rule does not produce: the symbols are given, as `stem` plus the codes after the end value.
#define KESTRO_TWEEN_VARIANTS_BY_REFERENCE(name, stem, ...)                                                           \
    {name, "void", {__VA_ARGS__, kDuration, kTweenType}, "", "", 0, stem "yj"},                                       \
        {name, "void", {__VA_ARGS__, kDuration, kTweenType, kAmplitude, kPeriod, kOvershoot}, "", "", 0,              \
         stem "yjddd"},                                                                                               \
        {name, "void", {__VA_ARGS__, kDuration, kTweenType, kFromTimepoint}, "", "", 0, stem "yjy"},                  \
        {name, "void", {__VA_ARGS__, kDuration, kTweenType, kFromTimepoint, kAmplitude, kPeriod, kOvershoot},         \
         "", "", 0, stem "yjyddd"}

constexpr MethodDecl kRuntimeHooks[] = {
    // Scheduler, system object and traps.
    {"___schedule_delayed_call", "void", {{"uint64", "delay"}, {"__delayed_call", ""}}},
    {"___get_system", "system"},
    {"___event_is_not_handled_trap", "void", {{"string", "class_name"}, {"string", "method_signature"}}},
    {"___null_dereference_trap",
     "void",
     {{"string", "class_name"}, {"string", "method_or_property"}, {"bool", "is_method"}}},

    // Tweens of a whole value. Types that cannot change gradually take only an end value and a
    // duration.
    {"___end_tween", "void", {kPtr}},
    {"___tween_in", "void", {kPtr, {"bool", "end_value"}, kDuration}},
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"int8", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"uint8", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"int16", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"uint16", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"int32", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"uint32", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"int64", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"uint64", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"real32", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"real64", "end_value"}),
    {"___tween_in", "void", {kPtr, {"string", "end_value"}, kDuration}},
    {"___tween_in", "void", {kPtr, {"list", "end_value"}, kDuration}},
    {"___tween_in", "void", {kPtr, {"map", "end_value"}, kDuration}},
    {"___tween_in", "void", {kPtr, {"data", "end_value"}, kDuration}},
    {"___tween_in", "void", {kPtr, {"datetime", "end_value"}, kDuration}},
    {"___tween_in", "void", {kPtr, {"mat4", "end_value"}, kDuration}},
    {"___tween_in", "void", {kPtr, {"uuid", "end_value"}, kDuration}},
    {"___tween_in", "void", {kPtr, {"vertex", "end_value"}, kDuration}},
    {"___tween_in", "void", {kPtr, {"xml_node", "end_value"}, kDuration}},
    {"___tween_in", "void", {kPtr, {"var", "end_value"}, kDuration}},
    // The one object end value the engine takes by constant reference, not by pointer.
    {"___tween_in", "void", {kPtr, {"baseobj", "end_value"}, kDuration}, "", "", 0,
     "__ZN6engine11___tween_inEPKvRK7baseobjy"},
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"color", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"quat", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"transform", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"vec2", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"vec3", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"vec4", "end_value"}),

    // Tweens of one member of a value, named by a text.
    {"___end_tween_color", "void", {kPtr, kPropName}},
    {"___end_tween_transform", "void", {kPtr, kPropName}},
    {"___end_tween_vec2", "void", {kPtr, kPropName}},
    {"___end_tween_vec3", "void", {kPtr, kPropName}},
    {"___end_tween_vec4", "void", {kPtr, kPropName}},
    KESTRO_TWEEN_VARIANTS_BY_REFERENCE("___tween_in_color", "__ZN6engine17___tween_in_colorEPKvRK6stringRKh", kPtr,
                                       kPropName, {"uint8", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in_transform", kPtr, kPropName, {"vec3", "end_value"}),
    KESTRO_TWEEN_VARIANTS_BY_REFERENCE("___tween_in_vec2", "__ZN6engine16___tween_in_vec2EPKvRK6stringRKf", kPtr,
                                       kPropName, {"real32", "end_value"}),
    KESTRO_TWEEN_VARIANTS_BY_REFERENCE("___tween_in_vec3", "__ZN6engine16___tween_in_vec3EPKvRK6stringRKf", kPtr,
                                       kPropName, {"real32", "end_value"}),
    KESTRO_TWEEN_VARIANTS_BY_REFERENCE("___tween_in_vec4", "__ZN6engine16___tween_in_vec4EPKvRK6stringRKf", kPtr,
                                       kPropName, {"real32", "end_value"}),
    // One component of a vec3 member of a transform; here the engine takes the real32 by value.
    {"___end_tween_transform", "void", {kPtr, kPropName1, kPropName2}},
    KESTRO_TWEEN_VARIANTS("___tween_in_transform", kPtr, kPropName1, kPropName2, {"real32", "end_value"}),

    // The approximate comparison operators ~= !~= ~< <~= ~> >~= on numbers, real32 then real64.
    {"___approx_equal", "bool", {kA32, kB32}},
    {"___not_approx_equal", "bool", {kA32, kB32}},
    {"___approx_less", "bool", {kA32, kB32}},
    {"___less_or_approx_equal", "bool", {kA32, kB32}},
    {"___approx_greater", "bool", {kA32, kB32}},
    {"___greater_or_approx_equal", "bool", {kA32, kB32}},
    {"___approx_equal", "bool", {kA64, kB64}},
    {"___not_approx_equal", "bool", {kA64, kB64}},
    {"___approx_less", "bool", {kA64, kB64}},
    {"___less_or_approx_equal", "bool", {kA64, kB64}},
    {"___approx_greater", "bool", {kA64, kB64}},
    {"___greater_or_approx_equal", "bool", {kA64, kB64}},

    // Debugger hooks.
    {"___debug_enter_method", "void"},
    {"___debug_exit_method", "void"},
    {"___debug_enter_scope", "void"},
    {"___debug_exit_scope", "void"},
    {"___debug_step", "void"},
    {"___debug_global_var", "void", {kAddress, kTypeId, kVarName, kReadOnly}},
    {"___debug_local_var", "void", {kAddress, kTypeId, kVarName, kReadOnly}},
    {"___debug_arg", "void", {kAddress, kTypeId, kVarName, kReadOnly}},
    {"___debug_return_value", "void", {kAddress, kTypeId}},
};

#undef KESTRO_TWEEN_VARIANTS
#undef KESTRO_TWEEN_VARIANTS_BY_REFERENCE

}  // namespace

std::span<const MethodDecl> runtimeHookFunctions() { return kRuntimeHooks; }

}  // namespace type_library
