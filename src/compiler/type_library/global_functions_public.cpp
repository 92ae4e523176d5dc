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
    {"ceil", "real32", {{"real32", "v"}}},
    {"ceil", "real64", {{"real64", "v"}}},
    {"floor", "real32", {{"real32", "v"}}},
    {"floor", "real64", {{"real64", "v"}}},
    {"is_infinity", "bool", {{"real32", "v"}}},
    {"is_infinity", "bool", {{"real64", "v"}}},
    {"is_nan", "bool", {{"real32", "v"}}},
    {"is_nan", "bool", {{"real64", "v"}}},
    {"abs", "real32", {{"real32", "v"}}},
    {"abs", "real64", {{"real64", "v"}}},
    {"acos", "real32", {{"real32", "v"}}, kAcosDoc},
    {"acos", "real64", {{"real64", "v"}}, kAcosDoc},
    {"asin", "real32", {{"real32", "v"}}, kAsinDoc},
    {"asin", "real64", {{"real64", "v"}}, kAsinDoc},
    {"atan", "real32", {{"real32", "v"}}},
    {"atan", "real64", {{"real64", "v"}}},
    {"atan2", "real32", {{"real32", "y"}, {"real32", "x"}}},
    {"atan2", "real64", {{"real64", "y"}, {"real64", "x"}}},
    {"cos", "real32", {{"real32", "v"}}},
    {"cos", "real64", {{"real64", "v"}}},
    {"exp", "real32", {{"real32", "v"}}},
    {"exp", "real64", {{"real64", "v"}}},
    {"log", "real32", {{"real32", "v", "Log base 10"}}},
    {"log", "real64", {{"real64", "v"}}},
    {"ln", "real32", {{"real32", "v"}}},
    {"ln", "real64", {{"real64", "v"}}},
    {"pow", "real32", {{"real32", "v"}, {"real32", "power"}}},
    {"pow", "real64", {{"real64", "v"}, {"real64", "power"}}},
    {"sin", "real32", {{"real32", "v"}}},
    {"sin", "real64", {{"real64", "v"}}},
    {"sqrt", "real32", {{"real32", "v"}}},
    {"sqrt", "real64", {{"real64", "v"}}},
    {"squared", "real32", {{"real32", "v"}}},
    {"squared", "real64", {{"real64", "v"}}},
    {"tan", "real32", {{"real32", "v"}}},
    {"tan", "real64", {{"real64", "v"}}},
    {"to_degrees", "real32", {{"real32", "v"}}},
    {"to_degrees", "real64", {{"real64", "v"}}},
    {"to_radians", "real32", {{"real32", "v"}}},
    {"to_radians", "real64", {{"real64", "v"}}},
    {"sign", "real32", {{"real32", "v"}}},
    {"sign", "real64", {{"real64", "v"}}},
    {"sinh", "real32", {{"real32", "v"}}},
    {"sinh", "real64", {{"real64", "v"}}},
    {"cosh", "real32", {{"real32", "v"}}},
    {"cosh", "real64", {{"real64", "v"}}},
    {"tanh", "real32", {{"real32", "v"}}},
    {"tanh", "real64", {{"real64", "v"}}},

    // Byte and word extraction, random numbers, time.
    {"lobyte", "uint8", {{"uint16", "v"}}},
    {"hibyte", "uint8", {{"uint16", "v"}}},
    {"loword", "uint16", {{"uint32", "v"}}},
    {"hiword", "uint16", {{"uint32", "v"}}},
    {"srand", "void", {{"uint32", "v"}}},
    {"rand", "real64"},
    {"rand", "real64", {{"real64", "v"}}},
    {"uptime", "real64", {}, kUptimeDoc},
    {"frame_start_time", "real64", {}, kFrameStartDoc},
    {"frame_delta_time", "real64", {}, kFrameDeltaDoc},

    // Generic arithmetic: abs and sign go on with the signed integers.
    {"abs", "int8", {{"int8", "v"}}},
    {"abs", "int16", {{"int16", "v"}}},
    {"abs", "int32", {{"int32", "v"}}},
    {"abs", "int64", {{"int64", "v"}}},
    {"sign", "int8", {{"int8", "v"}}},
    {"sign", "int16", {{"int16", "v"}}},
    {"sign", "int32", {{"int32", "v"}}},
    {"sign", "int64", {{"int64", "v"}}},

    {"max", "uint8", {{"uint8", "v"}}, "", "", kVariadic},
    {"max", "uint16", {{"uint16", "v"}}, "", "", kVariadic},
    {"max", "uint32", {{"uint32", "v"}}, "", "", kVariadic},
    {"max", "uint64", {{"uint64", "v"}}, "", "", kVariadic},
    {"max", "int8", {{"int8", "v"}}, "", "", kVariadic},
    {"max", "int16", {{"int16", "v"}}, "", "", kVariadic},
    {"max", "int32", {{"int32", "v"}}, "", "", kVariadic},
    {"max", "int64", {{"int64", "v"}}, "", "", kVariadic},
    {"max", "real32", {{"real32", "v"}}, "", "", kVariadic},
    {"max", "real64", {{"real64", "v"}}, "", "", kVariadic},
    {"min", "uint8", {{"uint8", "v"}}, "", "", kVariadic},
    {"min", "uint16", {{"uint16", "v"}}, "", "", kVariadic},
    {"min", "uint32", {{"uint32", "v"}}, "", "", kVariadic},
    {"min", "uint64", {{"uint64", "v"}}, "", "", kVariadic},
    {"min", "int8", {{"int8", "v"}}, "", "", kVariadic},
    {"min", "int16", {{"int16", "v"}}, "", "", kVariadic},
    {"min", "int32", {{"int32", "v"}}, "", "", kVariadic},
    {"min", "int64", {{"int64", "v"}}, "", "", kVariadic},
    {"min", "real32", {{"real32", "v"}}, "", "", kVariadic},
    {"min", "real64", {{"real64", "v"}}, "", "", kVariadic},
    {"sum", "real64", {{"real64", "v"}}, "", "", kVariadic},

    {"clamp", "uint8", {{"uint8", "value"}, {"uint8", "min_value"}, {"uint8", "max_value"}}, kClampIntegerDoc},
    {"clamp", "uint16", {{"uint16", "value"}, {"uint16", "min_value"}, {"uint16", "max_value"}}, kClampIntegerDoc},
    {"clamp", "uint32", {{"uint32", "value"}, {"uint32", "min_value"}, {"uint32", "max_value"}}, kClampIntegerDoc},
    {"clamp", "uint64", {{"uint64", "value"}, {"uint64", "min_value"}, {"uint64", "max_value"}}, kClampIntegerDoc},
    {"clamp", "int8", {{"int8", "value"}, {"int8", "min_value"}, {"int8", "max_value"}}, kClampIntegerDoc},
    {"clamp", "int16", {{"int16", "value"}, {"int16", "min_value"}, {"int16", "max_value"}}, kClampIntegerDoc},
    {"clamp", "int32", {{"int32", "value"}, {"int32", "min_value"}, {"int32", "max_value"}}, kClampIntegerDoc},
    {"clamp", "int64", {{"int64", "value"}, {"int64", "min_value"}, {"int64", "max_value"}}, kClampIntegerDoc},
    {"clamp", "real32", {{"real32", "value"}, {"real32", "min_value"}, {"real32", "max_value"}}, kClampReal32Doc},
    {"clamp", "real64", {{"real64", "value"}, {"real64", "min_value"}, {"real64", "max_value"}}, kClampReal64Doc},
    {"clamp", "vec2", {{"vec2", "value"}, {"vec2", "min_values"}, {"vec2", "max_values"}}, kClampVectorDoc},
    {"clamp", "vec3", {{"vec3", "value"}, {"vec3", "min_values"}, {"vec3", "max_values"}}, kClampVectorDoc},
    {"clamp", "vec4", {{"vec4", "value"}, {"vec4", "min_values"}, {"vec4", "max_values"}}, kClampVectorDoc},

    {"abs_diff", "uint8", {{"uint8", "a"}, {"uint8", "b"}}, kAbsDiffIntegerDoc},
    {"abs_diff", "uint16", {{"uint16", "a"}, {"uint16", "b"}}, kAbsDiffIntegerDoc},
    {"abs_diff", "uint32", {{"uint32", "a"}, {"uint32", "b"}}, kAbsDiffIntegerDoc},
    {"abs_diff", "uint64", {{"uint64", "a"}, {"uint64", "b"}}, kAbsDiffIntegerDoc},
    {"abs_diff", "int8", {{"int8", "a"}, {"int8", "b"}}, kAbsDiffIntegerDoc},
    {"abs_diff", "int16", {{"int16", "a"}, {"int16", "b"}}, kAbsDiffIntegerDoc},
    {"abs_diff", "int32", {{"int32", "a"}, {"int32", "b"}}, kAbsDiffIntegerDoc},
    {"abs_diff", "int64", {{"int64", "a"}, {"int64", "b"}}, kAbsDiffIntegerDoc},
    {"abs_diff", "real32", {{"real32", "a"}, {"real32", "b"}}, kAbsDiffReal32Doc},
    {"abs_diff", "real64", {{"real64", "a"}, {"real64", "b"}}, kAbsDiffReal64Doc},

    // Platform services.
    {"is_online", "bool"},
    {"registry_write", "bool", {{"string", "key"}, {"string", "value"}}, kRegistryWriteStringDoc},
    {"registry_write", "bool", {{"string", "key"}, {"int32", "value"}}, kRegistryWriteIntDoc},
    {"registry_read", "string", {{"string", "key"}}, kRegistryReadDoc},
    {"registry_enum", "map", {{"string", "key"}}, "Not implemented"},
    {"registry_delete", "bool", {{"string", "key"}}, kRegistryDeleteDoc},
    {"hit", "list", {{"vec2", "vec"}}},
    {"hit", "list", {{"real32", "x"}, {"real32", "y"}}},
    {"create_guid", "string"},
    {"from_clipboard", "string", {}, kClipboardDoc},
    {"to_clipboard", "void", {{"string", "text"}}, kClipboardDoc},
    {"instantiate", "baseobj", {{"string", "type"}}, kInstantiateDoc, "", 0, nullptr, -1, kEntersScript},
    {"instantiate", "stobj", {{"string", "type"}, {"string", "name", "Can be an empty string"}}, kInstantiateNamedDoc,
     "", 0, nullptr, -1, kEntersScript},

    // Delayed calls.
    {"last_delayed_call_id", "uint64", {}, kLastDelayedCallIdDoc},
    {"cancel_delayed_call", "bool", {{"uint64", "id"}}, kCancelDelayedCallDoc},
    {"reschedule_delayed_call", "bool", {{"uint64", "id"}, {"uint64", "delay"}}, kRescheduleDelayedCallDoc},

    // Call stack.
    {"dump_stack", "string", {}, "", "in 5.18, use :k:meth:`call_stack()<globals.call_stack>` instead."},
    {"call_stack", "string", {{"bool", "intrusive", kIntrusiveArgumentDoc}}},
    {"call_stack", "string", {}, "The same as call_stack(true)"},
    {"call_stack_top", "string", {}, "Returns the first entry of intrusive stack"},
    {"call_stack_top_file", "string", {}, "Returns the filename component from the first entry of intrusive stack"},
    {"call_stack_top_method", "string", {},
     "Returns the method name component from the first entry of intrusive stack"},
    {"call_stack_top_line", "uint32", {}, "Returns the line component from first entry of intrusive stack"},
    {"call_stack_top_column", "uint32", {}, "Returns the column component from the first entry of intrusive stack"},

    // Type introspection.
    {"is_a_type", "bool", {{"string", "type_name"}}, "Returns true if this is a valid type."},
    {"type_id", "uint64", {{"string", "type_name"}}, "Returns type id for a given type name."},
    {"is_a_type_id", "bool", {{"uint64", "type_id"}}, "Returns true if this is a valid type id."},
    {"type_name", "string", {{"uint64", "type_id"}}, "Returns type name for a given type id."},
    {"is_a", "bool", {{"uint64", "type_id"}, {"uint64", "target_type_id"}},
     "Returns true if type_id is a subtype of target_type_id."},
    {"find_common_object_type_id", "uint64", {{"uint64", "type_id1"}, {"uint64", "type_id2"}}, kCommonSuperclassDoc},
    {"get_child_types", "list", {{"string", "superclass"}}, kChildTypesDoc},

    // Output.
    {"list", "list", {{"var", "values"}}, "", "in 5.18, use literal list ( :code:`[...]` ) instead.", kVariadic},
    {"print", "void", {{"var", "strings"}}, "Prints comma-separated list of arguments with ScriptInfo log level", "",
     kVariadic},
    {"println", "void", {{"var", "strings"}}, "Prints concatenated list of arguments with ScriptInfo log level", "",
     kVariadic},
    {"print_warning", "void", {{"var", "strings"}},
     "Prints comma-separated list of arguments with ScriptWarn log level", "", kVariadic},
    {"println_warning", "void", {{"var", "strings"}}, "Prints concatenated list of arguments with ScriptWarn log level",
     "", kVariadic},
    {"print_error", "void", {{"var", "strings"}}, kPrintErrorDoc, "", kVariadic},
    {"println_error", "void", {{"var", "strings"}}, kPrintlnErrorDoc, "", kVariadic},

    // Removed functions: still declared so that a call names what replaced them.
    {"fuptime", "real64", {}, "", "in 4.21, renamed to :k:meth:`uptime()<globals.uptime>`.", kRemoved},
    {"hit_area", "list", {{"real32", "x"}, {"real32", "y"}, {"real32", "w"}, {"real32", "h"}}, "", kRemovedIn34,
     kRemoved},
    {"iff", "var", {{"bool", "test_value"}, {"var", "true_value"}, {"var", "false_value"}}, "",
     "in 3.3, use ternary ( :code:`?:` ) operator instead.", kRemoved},
    {"visible", "list", {}, "", kRemovedIn34, kRemoved},
    {"visible_if_name_of", "list", {{"string", "name_of"}}, "", kRemovedIn34, kRemoved},
    {"visible_if_type_of", "list", {{"string", "type_of"}}, "", kRemovedIn34, kRemoved},
    {"ticks", "real64", {}, "",
     "in 5.18, use :k:meth:`uptime()<globals.uptime>` or "
     ":k:prop:`system.metrics.frame_count<metrics.frame_count>` instead.",
     kRemoved},
    {"number", "string", {{"real64", "value"}, {"int32", "decimal_places"}}, "",
     "in 5.18, use :k:meth:`string::from_number()<string::from_number>` instead.", kRemoved},
    {"get_source_filename", "string", {}, "", "in 5.18, use :code:`#file` instead.", kRemoved},
    {"override_source_filename", "void", {{"string"}}, "", kRemovedIn518, kRemoved},
    {"get_source_line_number", "int32", {}, "", "in 5.18, use :code:`#line` instead.", kRemoved},
    {"profile_enter", "void", {{"string"}}, "",
     "in 5.18, use :code:`on_enter_stack_scope` event or :code:`program.profiling` instead.", kRemoved},
    {"profile_leave", "void", {{"string"}}, "",
     "in 5.18, use :code:`on_exit_stack_scope` event or :code:`program.profiling` instead.", kRemoved},
    {"dump_profiling", "string", {{"bool"}}, "", "in 5.18, use :code:`program.profiling_results` instead.", kRemoved},
    {"line_numbers_on", "void", {}, "", kRemovedIn518, kRemoved},
    {"line_numbers_off", "void", {}, "", kRemovedIn518, kRemoved},
    {"object_creation_recording_on", "void", {}, "", kRemovedIn518, kRemoved},
    {"object_creation_recording_off", "void", {}, "", kRemovedIn518, kRemoved},
    {"dump_orphaned_objects", "void", {{"bool", "clearOutData"}}, "", kRemovedIn518, kRemoved},
    {"dump_created_objects", "void", {{"bool", "clearOutData"}}, "", kRemovedIn518, kRemoved},
};

}  // namespace

std::span<const MethodDecl> publicGlobalFunctions() { return kPublicGlobalFunctions; }

}  // namespace type_library
