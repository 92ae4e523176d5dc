// The public global functions of the language, in declaration order: scalar math, byte and word
// extraction, random numbers and time; generic arithmetic; platform services, delayed calls, call
// stack and introspection; output, and the functions kept only so that old scripts get a clear
// "removed" message instead of an unknown name.
#include "compiler/type_library/global_functions.h"

namespace type_library {
namespace {

// The marker byte of the calls through which control passes into script code.
constexpr uint8_t kEntersScript = 1;

constexpr const char kAcosDoc[] = "Returns acos, clamps the input to [-1, 1] to avoid returning :code:`nan`.";
constexpr const char kAsinDoc[] = "Returns asin, clamps the input to [-1, 1] to avoid returning :code:`nan`.";
constexpr const char kUptimeDoc[] =
    "Returns the number of milliseconds (with fractional part up to microseconds)\n"
    "from the start of the app.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   The return type was changed from uint64 to real64 in 4.21 \"Corvane\".\n"
    "\n"
    "   The resolution remained in milliseconds.";
constexpr const char kFrameStartDoc[] =
    "Returns the uptime milliseconds of the moment when the current frame was started.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   This value is used for tweens and timers.";
constexpr const char kFrameDeltaDoc[] = "Returns the delta milliseconds from the last frame_start_time to this one.";

constexpr const char kClampIntegerDoc[] =
    "Limits the :code:`value` to a range between the :code:`min_value` and\n"
    "the :code:`max_value`.\n"
    "\n"
    "Assumes the :code:`min_value` is less than the :code:`max_value`.";
constexpr const char kClampReal32Doc[] =
    "Limits the :code:`value` to a range between the :code:`min_value` and\n"
    "the :code:`max_value`.\n"
    "\n"
    "Assumes the :code:`min_value` is less than the :code:`max_value`.\n"
    "\n"
    "Assumes none of the arguments is :k:const:`NaN<real32::nan>` or :k:const:`Inf<real32::inf>`.";
constexpr const char kClampReal64Doc[] =
    "Limits the :code:`value` to a range between the :code:`min_value` and\n"
    "the :code:`max_value`.\n"
    "\n"
    "Assumes the :code:`min_value` is less than the :code:`max_value`.\n"
    "\n"
    "Assumes none of the arguments is :k:const:`NaN<real64::nan>` or :k:const:`Inf<real64::inf>`.";
// One text for the three vector types: their elements are real32.
constexpr const char kClampVectorDoc[] =
    "Limits the :code:`value`'s elements to ranges of corresponding elements\n"
    "between the :code:`min_values` and the :code:`max_values`.\n"
    "\n"
    "Assumes the :code:`min_values` is less than the :code:`max_values`.\n"
    "\n"
    "Assumes none of the arguments' elements is :k:const:`NaN<real32::nan>` or\n"
    ":k:const:`Inf<real32::inf>`.";
constexpr const char kAbsDiffIntegerDoc[] = "Returns the absolute difference between values.";
constexpr const char kAbsDiffReal32Doc[] =
    "Returns the absolute difference between values.\n"
    "\n"
    "Assumes none of the arguments is :k:const:`NaN<real32::nan>` or :k:const:`Inf<real32::inf>`.";
constexpr const char kAbsDiffReal64Doc[] =
    "Returns the absolute difference between values.\n"
    "\n"
    "Assumes none of the arguments is :k:const:`NaN<real64::nan>` or :k:const:`Inf<real64::inf>`.";

constexpr const char kRegistryWriteStringDoc[] =
    "Write a string name/value to the registry. This will add a name/value pair to an\n"
    "existing key. This will not create a new key.\n"
    "\n"
    "Win32 Only.";
constexpr const char kRegistryWriteIntDoc[] = "Not yet implemented, currently only string writing is supported.";
constexpr const char kRegistryReadDoc[] =
    "Read a registry key value. Currently only string (REG_SZ) is supported.\n"
    "\n"
    "An example of a key is:\n"
    " * HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\CommonFilesDir\n"
    " * HKLM\\\\SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\CommonFilesDir\n"
    "\n"
    "\n"
    "If you want to add this as a string literal in kestro you will need two backslashes.\n"
    "\n"
    " .. sourcecode:: kestro\n"
    "\n"
    "  string reg_key = \"HKLM\\\\SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\CommonFilesDir\"\n"
    "\n"
    "A Registry key is made of the following:\n"
    " * Hive \\\\ Key \\\\ Name\n"
    "\n"
    "The Hive can be one of the following\n"
    " * HKEY_LOCAL_MACHINE\n"
    " * HKEY_CURRENT_USER\n"
    " * HKEY_CLASSES_ROOT\n"
    " * HKEY_USERS\n"
    " * HKLM\n"
    " * HKCU\n"
    " * HKCR\n"
    " * HKU\n"
    "\n"
    "Win32 Only.";
constexpr const char kRegistryDeleteDoc[] =
    "Deletes a name/value pair from a registry key.\n"
    "\n"
    "Win32 only.";
constexpr const char kClipboardDoc[] = "Implemented on Windows (GUI only) and OS X only";
constexpr const char kInstantiateDoc[] =
    "Instantiates an object with specified type. If the type is a subclass of\n"
    ":k:class:`stobj<stobj>` it behaves like :code:`instantiate(type, \"\")`, otherwise it creates\n"
    "an instance of the specified type and returns it. If :code:`type` is not a valid object type it\n"
    "prints a warning message to the log and returns :code:`null`.";
constexpr const char kInstantiateNamedDoc[] =
    "Instantiates an object with specified type and name if the :code:`type` is a\n"
    "subclass of :k:class:`stobj<stobj>`. Otherwise it prints a warning message to the log and\n"
    "returns :code:`null`. The newly created object has :k:class:`window<window>` as a parent.";
constexpr const char kLastDelayedCallIdDoc[] =
    "Returns the id of the last delayed call to be able to\n"
    ":k:class:`reschedule <globals.reschedule_delayed_call>` or to\n"
    ":k:class:`cancel <globals.cancel_delayed_call>` that delayed call.\n"
    "\n"
    "Ids are never re-used.\n"
    "\n"
    "Id 0 is never used, so it can be used as an \"invalid\" id.";
constexpr const char kCancelDelayedCallDoc[] =
    "Cancels the delayed call by its id that is retreived using\n"
    ":k:class:`last_delayed_call_id() <globals.last_delayed_call_id>`.\n"
    "\n"
    "Returns true if it was cancelled successfully.";
constexpr const char kRescheduleDelayedCallDoc[] =
    "Reschedules the delayed call specified by its id (that is retreived using\n"
    ":k:class:`last_delayed_call_id() <globals.last_delayed_call_id>` ) to be triggered after the\n"
    ":code:`delay` milliseconds from now.\n"
    "\n"
    "Returns true if it was rescheduled successfully.";
constexpr const char kIntrusiveArgumentDoc[] =
    "Indicates whether to use engine-generated intrusive stack tracing (true)\n"
    "or language-independant stack unwinding (false).";
constexpr const char kCommonSuperclassDoc[] =
    "Returns the type id of the nearest common superclass for given type ids.\n"
    "\n"
    "Only works for object type ids.\n"
    "\n"
    "Otherwise returns 0.";
constexpr const char kChildTypesDoc[] =
    "Returns a list of the child type names of this superclass.\n"
    "\n"
    ".. warning::\n"
    "   Only works in JIT builds (for now).";

constexpr const char kPrintErrorDoc[] =
    "Prints comma-separated list of arguments with ScriptError log level.\n"
    "\n"
    ".. note::\n"
    " Note that ScriptError log level also prints stack dump";
constexpr const char kPrintlnErrorDoc[] =
    "Prints concatenated list of arguments with ScriptError log level\n"
    "\n"
    ".. note::\n"
    " Note that ScriptError log level also prints stack dump";

constexpr const char kRemovedIn34[] = "in 3.4";
constexpr const char kRemovedIn518[] = "in 5.18";

constexpr MethodDecl kPublicGlobalFunctions[] = {
    // Scalar math: each name over real32, then real64.
    {.name = "ceil", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "ceil", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "floor", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "floor", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "is_infinity", .result = "bool", .arguments = {{"real32", "v"}}},
    {.name = "is_infinity", .result = "bool", .arguments = {{"real64", "v"}}},
    {.name = "is_nan", .result = "bool", .arguments = {{"real32", "v"}}},
    {.name = "is_nan", .result = "bool", .arguments = {{"real64", "v"}}},
    {.name = "abs", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "abs", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "acos", .result = "real32", .arguments = {{"real32", "v"}}, .documentation = kAcosDoc},
    {.name = "acos", .result = "real64", .arguments = {{"real64", "v"}}, .documentation = kAcosDoc},
    {.name = "asin", .result = "real32", .arguments = {{"real32", "v"}}, .documentation = kAsinDoc},
    {.name = "asin", .result = "real64", .arguments = {{"real64", "v"}}, .documentation = kAsinDoc},
    {.name = "atan", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "atan", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "atan2", .result = "real32", .arguments = {{"real32", "y"}, {"real32", "x"}}},
    {.name = "atan2", .result = "real64", .arguments = {{"real64", "y"}, {"real64", "x"}}},
    {.name = "cos", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "cos", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "exp", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "exp", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "log", .result = "real32", .arguments = {{"real32", "v", "Log base 10"}}},
    {.name = "log", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "ln", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "ln", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "pow", .result = "real32", .arguments = {{"real32", "v"}, {"real32", "power"}}},
    {.name = "pow", .result = "real64", .arguments = {{"real64", "v"}, {"real64", "power"}}},
    {.name = "sin", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "sin", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "sqrt", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "sqrt", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "squared", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "squared", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "tan", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "tan", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "to_degrees", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "to_degrees", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "to_radians", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "to_radians", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "sign", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "sign", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "sinh", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "sinh", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "cosh", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "cosh", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "tanh", .result = "real32", .arguments = {{"real32", "v"}}},
    {.name = "tanh", .result = "real64", .arguments = {{"real64", "v"}}},

    // Byte and word extraction, random numbers, time.
    {.name = "lobyte", .result = "uint8", .arguments = {{"uint16", "v"}}},
    {.name = "hibyte", .result = "uint8", .arguments = {{"uint16", "v"}}},
    {.name = "loword", .result = "uint16", .arguments = {{"uint32", "v"}}},
    {.name = "hiword", .result = "uint16", .arguments = {{"uint32", "v"}}},
    {.name = "srand", .result = "void", .arguments = {{"uint32", "v"}}},
    {.name = "rand", .result = "real64"},
    {.name = "rand", .result = "real64", .arguments = {{"real64", "v"}}},
    {.name = "uptime", .result = "real64", .documentation = kUptimeDoc},
    {.name = "frame_start_time", .result = "real64", .documentation = kFrameStartDoc},
    {.name = "frame_delta_time", .result = "real64", .documentation = kFrameDeltaDoc},

    // Generic arithmetic: abs and sign go on with the signed integers.
    {.name = "abs", .result = "int8", .arguments = {{"int8", "v"}}},
    {.name = "abs", .result = "int16", .arguments = {{"int16", "v"}}},
    {.name = "abs", .result = "int32", .arguments = {{"int32", "v"}}},
    {.name = "abs", .result = "int64", .arguments = {{"int64", "v"}}},
    {.name = "sign", .result = "int8", .arguments = {{"int8", "v"}}},
    {.name = "sign", .result = "int16", .arguments = {{"int16", "v"}}},
    {.name = "sign", .result = "int32", .arguments = {{"int32", "v"}}},
    {.name = "sign", .result = "int64", .arguments = {{"int64", "v"}}},

    {.name = "max", .result = "uint8", .arguments = {{"uint8", "v"}}, .attributes = kVariadic},
    {.name = "max", .result = "uint16", .arguments = {{"uint16", "v"}}, .attributes = kVariadic},
    {.name = "max", .result = "uint32", .arguments = {{"uint32", "v"}}, .attributes = kVariadic},
    {.name = "max", .result = "uint64", .arguments = {{"uint64", "v"}}, .attributes = kVariadic},
    {.name = "max", .result = "int8", .arguments = {{"int8", "v"}}, .attributes = kVariadic},
    {.name = "max", .result = "int16", .arguments = {{"int16", "v"}}, .attributes = kVariadic},
    {.name = "max", .result = "int32", .arguments = {{"int32", "v"}}, .attributes = kVariadic},
    {.name = "max", .result = "int64", .arguments = {{"int64", "v"}}, .attributes = kVariadic},
    {.name = "max", .result = "real32", .arguments = {{"real32", "v"}}, .attributes = kVariadic},
    {.name = "max", .result = "real64", .arguments = {{"real64", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "uint8", .arguments = {{"uint8", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "uint16", .arguments = {{"uint16", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "uint32", .arguments = {{"uint32", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "uint64", .arguments = {{"uint64", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "int8", .arguments = {{"int8", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "int16", .arguments = {{"int16", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "int32", .arguments = {{"int32", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "int64", .arguments = {{"int64", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "real32", .arguments = {{"real32", "v"}}, .attributes = kVariadic},
    {.name = "min", .result = "real64", .arguments = {{"real64", "v"}}, .attributes = kVariadic},
    {.name = "sum", .result = "real64", .arguments = {{"real64", "v"}}, .attributes = kVariadic},

    {.name = "clamp", .result = "uint8", .arguments = {{"uint8", "value"}, {"uint8", "min_value"}, {"uint8", "max_value"}}, .documentation = kClampIntegerDoc},
    {.name = "clamp", .result = "uint16", .arguments = {{"uint16", "value"}, {"uint16", "min_value"}, {"uint16", "max_value"}}, .documentation = kClampIntegerDoc},
    {.name = "clamp", .result = "uint32", .arguments = {{"uint32", "value"}, {"uint32", "min_value"}, {"uint32", "max_value"}}, .documentation = kClampIntegerDoc},
    {.name = "clamp", .result = "uint64", .arguments = {{"uint64", "value"}, {"uint64", "min_value"}, {"uint64", "max_value"}}, .documentation = kClampIntegerDoc},
    {.name = "clamp", .result = "int8", .arguments = {{"int8", "value"}, {"int8", "min_value"}, {"int8", "max_value"}}, .documentation = kClampIntegerDoc},
    {.name = "clamp", .result = "int16", .arguments = {{"int16", "value"}, {"int16", "min_value"}, {"int16", "max_value"}}, .documentation = kClampIntegerDoc},
    {.name = "clamp", .result = "int32", .arguments = {{"int32", "value"}, {"int32", "min_value"}, {"int32", "max_value"}}, .documentation = kClampIntegerDoc},
    {.name = "clamp", .result = "int64", .arguments = {{"int64", "value"}, {"int64", "min_value"}, {"int64", "max_value"}}, .documentation = kClampIntegerDoc},
    {.name = "clamp", .result = "real32", .arguments = {{"real32", "value"}, {"real32", "min_value"}, {"real32", "max_value"}}, .documentation = kClampReal32Doc},
    {.name = "clamp", .result = "real64", .arguments = {{"real64", "value"}, {"real64", "min_value"}, {"real64", "max_value"}}, .documentation = kClampReal64Doc},
    {.name = "clamp", .result = "vec2", .arguments = {{"vec2", "value"}, {"vec2", "min_values"}, {"vec2", "max_values"}}, .documentation = kClampVectorDoc},
    {.name = "clamp", .result = "vec3", .arguments = {{"vec3", "value"}, {"vec3", "min_values"}, {"vec3", "max_values"}}, .documentation = kClampVectorDoc},
    {.name = "clamp", .result = "vec4", .arguments = {{"vec4", "value"}, {"vec4", "min_values"}, {"vec4", "max_values"}}, .documentation = kClampVectorDoc},

    {.name = "abs_diff", .result = "uint8", .arguments = {{"uint8", "a"}, {"uint8", "b"}}, .documentation = kAbsDiffIntegerDoc},
    {.name = "abs_diff", .result = "uint16", .arguments = {{"uint16", "a"}, {"uint16", "b"}}, .documentation = kAbsDiffIntegerDoc},
    {.name = "abs_diff", .result = "uint32", .arguments = {{"uint32", "a"}, {"uint32", "b"}}, .documentation = kAbsDiffIntegerDoc},
    {.name = "abs_diff", .result = "uint64", .arguments = {{"uint64", "a"}, {"uint64", "b"}}, .documentation = kAbsDiffIntegerDoc},
    {.name = "abs_diff", .result = "int8", .arguments = {{"int8", "a"}, {"int8", "b"}}, .documentation = kAbsDiffIntegerDoc},
    {.name = "abs_diff", .result = "int16", .arguments = {{"int16", "a"}, {"int16", "b"}}, .documentation = kAbsDiffIntegerDoc},
    {.name = "abs_diff", .result = "int32", .arguments = {{"int32", "a"}, {"int32", "b"}}, .documentation = kAbsDiffIntegerDoc},
    {.name = "abs_diff", .result = "int64", .arguments = {{"int64", "a"}, {"int64", "b"}}, .documentation = kAbsDiffIntegerDoc},
    {.name = "abs_diff", .result = "real32", .arguments = {{"real32", "a"}, {"real32", "b"}}, .documentation = kAbsDiffReal32Doc},
    {.name = "abs_diff", .result = "real64", .arguments = {{"real64", "a"}, {"real64", "b"}}, .documentation = kAbsDiffReal64Doc},

    // Platform services.
    {.name = "is_online", .result = "bool"},
    {.name = "registry_write", .result = "bool", .arguments = {{"string", "key"}, {"string", "value"}}, .documentation = kRegistryWriteStringDoc},
    {.name = "registry_write", .result = "bool", .arguments = {{"string", "key"}, {"int32", "value"}}, .documentation = kRegistryWriteIntDoc},
    {.name = "registry_read", .result = "string", .arguments = {{"string", "key"}}, .documentation = kRegistryReadDoc},
    {.name = "registry_enum", .result = "map", .arguments = {{"string", "key"}}, .documentation = "Not implemented"},
    {.name = "registry_delete", .result = "bool", .arguments = {{"string", "key"}}, .documentation = kRegistryDeleteDoc},
    {.name = "hit", .result = "list", .arguments = {{"vec2", "vec"}}},
    {.name = "hit", .result = "list", .arguments = {{"real32", "x"}, {"real32", "y"}}},
    {.name = "create_guid", .result = "string"},
    {.name = "from_clipboard", .result = "string", .documentation = kClipboardDoc},
    {.name = "to_clipboard", .result = "void", .arguments = {{"string", "text"}}, .documentation = kClipboardDoc},
    {.name = "instantiate", .result = "baseobj", .arguments = {{"string", "type"}}, .documentation = kInstantiateDoc, .entersScript = kEntersScript},
    {.name = "instantiate", .result = "stobj", .arguments = {{"string", "type"}, {"string", "name", "Can be an empty string"}}, .documentation = kInstantiateNamedDoc, .entersScript = kEntersScript},

    // Delayed calls.
    {.name = "last_delayed_call_id", .result = "uint64", .documentation = kLastDelayedCallIdDoc},
    {.name = "cancel_delayed_call", .result = "bool", .arguments = {{"uint64", "id"}}, .documentation = kCancelDelayedCallDoc},
    {.name = "reschedule_delayed_call", .result = "bool", .arguments = {{"uint64", "id"}, {"uint64", "delay"}}, .documentation = kRescheduleDelayedCallDoc},

    // Call stack.
    {.name = "dump_stack", .result = "string", .note = "in 5.18, use :k:meth:`call_stack()<globals.call_stack>` instead."},
    {.name = "call_stack", .result = "string", .arguments = {{"bool", "intrusive", kIntrusiveArgumentDoc}}},
    {.name = "call_stack", .result = "string", .documentation = "The same as call_stack(true)"},
    {.name = "call_stack_top", .result = "string", .documentation = "Returns the first entry of intrusive stack"},
    {.name = "call_stack_top_file", .result = "string", .documentation = "Returns the filename component from the first entry of intrusive stack"},
    {.name = "call_stack_top_method", .result = "string",
     .documentation = "Returns the method name component from the first entry of intrusive stack"},
    {.name = "call_stack_top_line", .result = "uint32", .documentation = "Returns the line component from first entry of intrusive stack"},
    {.name = "call_stack_top_column", .result = "uint32", .documentation = "Returns the column component from the first entry of intrusive stack"},

    // Type introspection.
    {.name = "is_a_type", .result = "bool", .arguments = {{"string", "type_name"}}, .documentation = "Returns true if this is a valid type."},
    {.name = "type_id", .result = "uint64", .arguments = {{"string", "type_name"}}, .documentation = "Returns type id for a given type name."},
    {.name = "is_a_type_id", .result = "bool", .arguments = {{"uint64", "type_id"}}, .documentation = "Returns true if this is a valid type id."},
    {.name = "type_name", .result = "string", .arguments = {{"uint64", "type_id"}}, .documentation = "Returns type name for a given type id."},
    {.name = "is_a", .result = "bool", .arguments = {{"uint64", "type_id"}, {"uint64", "target_type_id"}},
     .documentation = "Returns true if type_id is a subtype of target_type_id."},
    {.name = "find_common_object_type_id", .result = "uint64", .arguments = {{"uint64", "type_id1"}, {"uint64", "type_id2"}}, .documentation = kCommonSuperclassDoc},
    {.name = "get_child_types", .result = "list", .arguments = {{"string", "superclass"}}, .documentation = kChildTypesDoc},

    // Output.
    {.name = "list", .result = "list", .arguments = {{"var", "values"}}, .note = "in 5.18, use literal list ( :code:`[...]` ) instead.", .attributes = kVariadic},
    {.name = "print", .result = "void", .arguments = {{"var", "strings"}}, .documentation = "Prints comma-separated list of arguments with ScriptInfo log level",
     .attributes = kVariadic},
    {.name = "println", .result = "void", .arguments = {{"var", "strings"}}, .documentation = "Prints concatenated list of arguments with ScriptInfo log level",
     .attributes = kVariadic},
    {.name = "print_warning", .result = "void", .arguments = {{"var", "strings"}},
     .documentation = "Prints comma-separated list of arguments with ScriptWarn log level", .attributes = kVariadic},
    {.name = "println_warning", .result = "void", .arguments = {{"var", "strings"}}, .documentation = "Prints concatenated list of arguments with ScriptWarn log level", .attributes = kVariadic},
    {.name = "print_error", .result = "void", .arguments = {{"var", "strings"}}, .documentation = kPrintErrorDoc, .attributes = kVariadic},
    {.name = "println_error", .result = "void", .arguments = {{"var", "strings"}}, .documentation = kPrintlnErrorDoc, .attributes = kVariadic},

    // Removed functions: still declared so that a call names what replaced them.
    {.name = "fuptime", .result = "real64", .note = "in 4.21, renamed to :k:meth:`uptime()<globals.uptime>`.", .attributes = kRemoved},
    {.name = "hit_area", .result = "list", .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "w"}, {"real32", "h"}}, .note = kRemovedIn34,
     .attributes = kRemoved},
    {.name = "iff", .result = "var", .arguments = {{"bool", "test_value"}, {"var", "true_value"}, {"var", "false_value"}},
     .note = "in 3.3, use ternary ( :code:`?:` ) operator instead.", .attributes = kRemoved},
    {.name = "visible", .result = "list", .note = kRemovedIn34, .attributes = kRemoved},
    {.name = "visible_if_name_of", .result = "list", .arguments = {{"string", "name_of"}}, .note = kRemovedIn34, .attributes = kRemoved},
    {.name = "visible_if_type_of", .result = "list", .arguments = {{"string", "type_of"}}, .note = kRemovedIn34, .attributes = kRemoved},
    {.name = "ticks", .result = "real64",
     .note = "in 5.18, use :k:meth:`uptime()<globals.uptime>` or "
     ":k:prop:`system.metrics.frame_count<metrics.frame_count>` instead.",
     .attributes = kRemoved},
    {.name = "number", .result = "string", .arguments = {{"real64", "value"}, {"int32", "decimal_places"}},
     .note = "in 5.18, use :k:meth:`string::from_number()<string::from_number>` instead.", .attributes = kRemoved},
    {.name = "get_source_filename", .result = "string", .note = "in 5.18, use :code:`#file` instead.", .attributes = kRemoved},
    {.name = "override_source_filename", .result = "void", .arguments = {{"string"}}, .note = kRemovedIn518, .attributes = kRemoved},
    {.name = "get_source_line_number", .result = "int32", .note = "in 5.18, use :code:`#line` instead.", .attributes = kRemoved},
    {.name = "profile_enter", .result = "void", .arguments = {{"string"}},
     .note = "in 5.18, use :code:`on_enter_stack_scope` event or :code:`program.profiling` instead.", .attributes = kRemoved},
    {.name = "profile_leave", .result = "void", .arguments = {{"string"}},
     .note = "in 5.18, use :code:`on_exit_stack_scope` event or :code:`program.profiling` instead.", .attributes = kRemoved},
    {.name = "dump_profiling", .result = "string", .arguments = {{"bool"}}, .note = "in 5.18, use :code:`program.profiling_results` instead.", .attributes = kRemoved},
    {.name = "line_numbers_on", .result = "void", .note = kRemovedIn518, .attributes = kRemoved},
    {.name = "line_numbers_off", .result = "void", .note = kRemovedIn518, .attributes = kRemoved},
    {.name = "object_creation_recording_on", .result = "void", .note = kRemovedIn518, .attributes = kRemoved},
    {.name = "object_creation_recording_off", .result = "void", .note = kRemovedIn518, .attributes = kRemoved},
    {.name = "dump_orphaned_objects", .result = "void", .arguments = {{"bool", "clearOutData"}}, .note = kRemovedIn518, .attributes = kRemoved},
    {.name = "dump_created_objects", .result = "void", .arguments = {{"bool", "clearOutData"}}, .note = kRemovedIn518, .attributes = kRemoved},
};

}  // namespace

std::span<const MethodDecl> publicGlobalFunctions() { return kPublicGlobalFunctions; }

}  // namespace type_library
