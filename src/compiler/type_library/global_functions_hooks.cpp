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
#define KESTRO_TWEEN_VARIANTS(NAME, ...)                                                                     \
    {.name = NAME, .result = "void", .arguments = {__VA_ARGS__, kDuration, kTweenType}},                         \
        {.name = NAME,                                                                                           \
         .result = "void",                                                                                       \
         .arguments = {__VA_ARGS__, kDuration, kTweenType, kAmplitude, kPeriod, kOvershoot}},                    \
        {.name = NAME, .result = "void", .arguments = {__VA_ARGS__, kDuration, kTweenType, kFromTimepoint}},     \
        {.name = NAME,                                                                                           \
         .result = "void",                                                                                       \
         .arguments = {__VA_ARGS__, kDuration, kTweenType, kFromTimepoint, kAmplitude, kPeriod, kOvershoot}}

// The same where the engine takes the scalar end value by constant reference, which the symbol
// rule does not produce: the symbols are given, as `STEM` plus the codes after the end value.
#define KESTRO_TWEEN_VARIANTS_BY_REFERENCE(NAME, STEM, ...)                                                  \
    {.name = NAME, .result = "void", .arguments = {__VA_ARGS__, kDuration, kTweenType}, .symbol = STEM "yj"}, \
        {.name = NAME,                                                                                       \
         .result = "void",                                                                                   \
         .arguments = {__VA_ARGS__, kDuration, kTweenType, kAmplitude, kPeriod, kOvershoot},                 \
         .symbol = STEM "yjddd"},                                                                            \
        {.name = NAME,                                                                                       \
         .result = "void",                                                                                   \
         .arguments = {__VA_ARGS__, kDuration, kTweenType, kFromTimepoint},                                  \
         .symbol = STEM "yjy"},                                                                              \
        {.name = NAME,                                                                                       \
         .result = "void",                                                                                   \
         .arguments = {__VA_ARGS__, kDuration, kTweenType, kFromTimepoint, kAmplitude, kPeriod, kOvershoot}, \
         .symbol = STEM "yjyddd"}

constexpr MethodDecl kRuntimeHooks[] = {
    // Scheduler, system object and traps.
    {.name = "___schedule_delayed_call", .result = "void", .arguments = {{"uint64", "delay"}, {"__delayed_call", ""}}},
    {.name = "___get_system", .result = "system"},
    {.name = "___event_is_not_handled_trap", .result = "void", .arguments = {{"string", "class_name"}, {"string", "method_signature"}}},
    {.name = "___null_dereference_trap",
     .result = "void",
     .arguments = {{"string", "class_name"}, {"string", "method_or_property"}, {"bool", "is_method"}}},

    // Tweens of a whole value. Types that cannot change gradually take only an end value and a
    // duration.
    {.name = "___end_tween", .result = "void", .arguments = {kPtr}},
    {.name = "___tween_in", .result = "void", .arguments = {kPtr, {"bool", "end_value"}, kDuration}},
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
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"color", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"quat", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"transform", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"vec2", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"vec3", "end_value"}),
    KESTRO_TWEEN_VARIANTS("___tween_in", kPtr, {"vec4", "end_value"}),

    // Tweens of one member of a value, named by a text.
    {.name = "___end_tween_color", .result = "void", .arguments = {kPtr, kPropName}},
    {.name = "___end_tween_transform", .result = "void", .arguments = {kPtr, kPropName}},
    {.name = "___end_tween_vec2", .result = "void", .arguments = {kPtr, kPropName}},
    {.name = "___end_tween_vec3", .result = "void", .arguments = {kPtr, kPropName}},
    {.name = "___end_tween_vec4", .result = "void", .arguments = {kPtr, kPropName}},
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
    {.name = "___end_tween_transform", .result = "void", .arguments = {kPtr, kPropName1, kPropName2}},
    KESTRO_TWEEN_VARIANTS("___tween_in_transform", kPtr, kPropName1, kPropName2, {"real32", "end_value"}),

    // The approximate comparison operators ~= !~= ~< <~= ~> >~= on numbers, real32 then real64.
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

    // Debugger hooks.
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

#undef KESTRO_TWEEN_VARIANTS
#undef KESTRO_TWEEN_VARIANTS_BY_REFERENCE

}  // namespace

std::span<const MethodDecl> runtimeHookFunctions() { return kRuntimeHooks; }

}  // namespace type_library
