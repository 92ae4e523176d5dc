// The declaration of the built-in value type `var`, the variant that holds a value of any other
// value type, an object or nothing: element access by key, type queries, JSON text in and out,
// the operators, and assignment, construction and conversion for every type a variant can hold,
// as rows of the declaration tables in registration order.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {


// Belongs to the overload without arguments, which behaves as if `use_real_type` were false.
constexpr const char kContainsTypeDoc[] =
    "Returns the type of the content, for objects it returns the name of the last\n"
    "define of the object. (The same as .contains_type(false))";
// The flag matters only for objects. With false the name comes from the last define of the object,
// with true from its real type; for other content both calls give the same name.
constexpr const char kContainsRealTypeDoc[] =
    "Returns the type of the content, for objects it returns the name of the last\n"
    "define of the object if use_real_type is false or the real type name of the object otherwise .";
// An empty var is the only sign of broken text, as the result carries no separate status. A bare
// `null` is different: it yields the `null_value` argument. A caller who passes an empty var for
// that argument can no longer tell the two cases apart.
constexpr const char kParseJsonDoc[] =
    "The returned value can be an empty var if JSON is broken or the content of JSON mapped to Kestro\n"
    "types: list, map, string, null object, bool, or any primitive numericals.\n"
    "\n"
    "To check the vailidity of parsing use :k:meth:`.is_valid() <var.is_valid>` or\n"
    ":k:meth:`.contains_type() <var.contains_type>` :\n"
    "\n"
    "   .. sourcecode:: none\n"
    "\n"
    "      switch parsed_json_in_a_var.contains_type()\n"
    "      case 'list'\n"
    "         // the JSON text held an array, now a list\n"
    "      case 'map'\n"
    "         // the JSON text held an object, now a map\n"
    "      else\n"
    "         // a single value: a string, a number, false, true or null\n"
    "      case ''\n"
    "         // the text was not JSON\n"
    "      end";
// Attached to the two-argument overload, which introduces the parameter. The three-argument row
// lists `null_value` without a text, so this is the one place to edit.
constexpr const char kNullValueDoc[] = "The value to be used when ``null`` is found in JSON";
// Both shorter overloads use false. With true the numbers arrive as strings, and the script
// decides which numeric type to turn them into.
constexpr const char kNumbersAsStringsDoc[] = "This flag controls whether to parse numbers as strings or numbers.";

// JSON output: each overload adds one parameter and documents only that one.
#define KESTRO_TO_JSON "Converts the var to JSON.\n\n"
// Begins with two line breaks, so a text that ends with this macro must not add its own. It has to
// be a macro, since only string literals join by standing side by side; a constant array would
// not.
#define KESTRO_SEE_CONSTANTS "\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info."
// Two sets of defaults are in play. `to_json()` uses the human-readable set, while converting a
// var to a string uses the `to_string` set, so the two can give different text for the same
// content. Code that compares JSON text should keep to one of them.
constexpr const char kToJsonDoc[] =
    KESTRO_TO_JSON
    "The same as\n"
    ":code:`var.to_json(string::json_indent_default_human_readable)`.\n"
    "\n"
    "Note that the direct conversion of a var to a string is identical to\n"
    ":code:`var.to_json(string::json_indent_default_to_string, string::json_new_lines_default_to_string, "
    "string::json_structures_default_to_string, string::json_spaces_default_to_string)`\n"
    "\n"
    "Some of those constants are different, so the result is different.\n"
    "\n"
    "The set of :code:`*_default_to_string` constants makes a more compact (but not the most compact)\n"
    "representation suitable for logging but still more or less readable.\n"
    "\n"
    "The set of :code:`*_default_human_readable` constants makes more of a \"vertical\", expanded JSON that\n"
    "is significantly easier to read for humans.";
// With `to_json(2)` only the indent is chosen; line breaks come from the human-readable default,
// as they do for `to_json()`.
constexpr const char kToJsonIndentDoc[] =
    KESTRO_TO_JSON
    "This overload allows to control generation of indents in JSON.\n"
    "\n"
    "The same as\n"
    ":code:`var.to_json(indent_size, string::json_new_lines_default_human_readable)`" KESTRO_SEE_CONSTANTS;
// Indentation and line breaks are chosen separately here, so an indent of 0 removes the leading
// spaces and leaves the kind of line break to `new_lines`.
constexpr const char kToJsonNewLinesDoc[] =
    KESTRO_TO_JSON
    "This overload allows to control generation of new lines in JSON.\n"
    "\n"
    "The same as\n"
    ":code:`var.to_json(indent_size, new_lines, string::json_structures_default_human_readable)`" KESTRO_SEE_CONSTANTS;
constexpr const char kToJsonStructuresDoc[] =
    KESTRO_TO_JSON
    "This overload allows to control presentation of structures in JSON.\n"
    "\n"
    "The same as\n"
    ":code:`var.to_json(indent_size, new_lines, structures, string::json_spaces_default_human_readable)`"
    KESTRO_SEE_CONSTANTS;
// For var the fourth argument is `invalid_keys` and `spaces` comes fifth. For `transform` the
// fourth argument is `spaces`. Both are uint32, so a call carried over from one type to the other
// is still accepted but means something else.
constexpr const char kToJsonInvalidKeysDoc[] =
    KESTRO_TO_JSON
    "This overload allows to control filtering map keys (in nested layers) that are not JSON-compatible.\n"
    "\n"
    "The same as\n"
    ":code:`var.to_json(indent_size, new_lines, structures, invalid_keys, string::json_spaces_default_human_readable)`"
    KESTRO_SEE_CONSTANTS;
// The longest overload leaves nothing to a default, so its text names no equivalent call.
constexpr const char kToJsonSpacesDoc[] =
    KESTRO_TO_JSON "This overload allows to control all aspects of JSON generation." KESTRO_SEE_CONSTANTS;
// The parameter is a signed int32 because its sign carries meaning, unlike the uint32 options
// after it: -1 selects tabs, 0 gives no indentation, and 4 gives four spaces per level.
constexpr const char kIndentSizeDoc[] =
    "An argument that controls indentations of JSON strucutre levels.\n"
    "\n"
    "If the value is negative\n"
    "(:k:const:`json_indent_tab<string::json_indent_tab>`) the conversion uses tabs for indentation, if\n"
    "positive it uses the specified amount of spaces (maximum 8) for indentation, or no indentation\n"
    "at all if it equals to 0 (:k:const:`json_indent_none<string::json_indent_none>`).";
// Applies to the rows of var alone. `transform` uses a text of the same name from elsewhere, so a
// change in wording here does not reach it.
constexpr const char kNewLinesDoc[] =
    "An argument that specifies what to use for line breaks. Use one of\n"
    ":k:const:`string::json_new_lines_* <string::json_new_lines_lf>` constants.";
// Shown on the three-argument overload only; the longer rows repeat the parameter without a text.
constexpr const char kStructuresDoc[] =
    "An argument that controls the representation of the var. Use one of\n"
    ":k:const:`string::json_structures_as_* <string::json_structures_as_objects>` constants.";
// The option exists because `set` takes a var as its key, so a map can have keys of other types,
// while JSON allows only strings as object keys.
constexpr const char kInvalidKeysDoc[] =
    "An argument that specifies which action should be taken when encountering\n"
    "a map key that is not JSON-compatible. Use\n"
    ":k:const:`string::json_invalid_keys_* <string::json_invalid_keys_convert>` constants.";
// Being a bit field, its constants can be combined with `|`, whereas `new_lines` takes one
// constant from its group.
constexpr const char kSpacesDoc[] =
    "A bit field that specifies spaces around array and dictionary\n"
    "separators. Use :k:const:`string::json_spaces_* <string::json_spaces_none>`\n"
    "constants.";
#undef KESTRO_TO_JSON
#undef KESTRO_SEE_CONSTANTS

// The two `[]` rows differ in their arguments: a key alone reads and returns a var, a key with a
// value writes and returns nothing. `get` and `set` have the same signatures under plain names.
// `++` and `--` return void, so they cannot stand inside a larger expression. The private rows
// work with numeric type ids, and scripts have the name-based `contains_type` and `can_convert_to`
// instead. `typeof` stays as a row marked removed, with a note that names its replacement.
constexpr MethodDecl kVarOwnMethods[] = {
    // Element access by key, clearing, type queries.
    {.name = "--", .result = "void", .attributes = kOperator},
    {.name = "++", .result = "void", .attributes = kOperator},
    {.name = "[]", .result = "var", .arguments = {{"var", "key"}}, .attributes = kConstantOperator},
    {.name = "get", .result = "var", .arguments = {{"var", "key"}}, .attributes = kConstant},
    {.name = "[]", .result = "void", .arguments = {{"var", "key"}, {"var", "value"}}, .attributes = kOperator},
    {.name = "set", .result = "void", .arguments = {{"var", "key"}, {"var", "value"}}},
    {.name = "clear", .result = "void", .documentation = "Clears the content."},
    {.name = "get_type_id_of_content", .result = "uint64", .attributes = kConstant, .visibility = kPrivate},
    {.name = "contains_type", .result = "string", .documentation = kContainsTypeDoc, .attributes = kConstant},
    {.name = "contains_type", .result = "string", .arguments = {{"bool", "use_real_type"}}, .documentation = kContainsRealTypeDoc, .attributes = kConstant},
    {.name = "content_is_a", .result = "bool", .arguments = {{"uint64", "type_id"}}, .attributes = kConstant, .visibility = kPrivate},
    {.name = "is_valid", .result = "bool", .documentation = "Returns true if the var contains a value.", .attributes = kConstant},
    {.name = "can_convert_to", .result = "bool", .arguments = {{"string", "type", "A target type name"}},
     .documentation = "Checks whether a var content can be cast to another type.", .attributes = kConstant},
    // JSON text in and out.
    {.name = "parse_json", .result = "var", .arguments = {{"string", "str"}}, .documentation = "A shortcut overload to ``parse_json(str, null, false)``", .attributes = kStatic},
    {.name = "parse_json", .result = "var", .arguments = {{"string", "str"}, {"var", "null_value", kNullValueDoc}},
     .documentation = "A shortcut overload to ``parse_json(str, null_value, false)``", .attributes = kStatic},
    {.name = "parse_json", .result = "var",
     .arguments = {{"string", "str"}, {"var", "null_value"}, {"bool", "parse_numbers_as_strings", kNumbersAsStringsDoc}},
     .documentation = kParseJsonDoc, .attributes = kStatic},
    {.name = "to_json", .result = "string", .documentation = kToJsonDoc, .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentSizeDoc}}, .documentation = kToJsonIndentDoc, .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, .documentation = kToJsonNewLinesDoc, .attributes = kConstant},
    {.name = "to_json", .result = "string",
     .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}},
     .documentation = kToJsonStructuresDoc, .attributes = kConstant},
    {.name = "to_json", .result = "string",
     .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"},
      {"uint32", "invalid_keys", kInvalidKeysDoc}},
     .documentation = kToJsonInvalidKeysDoc, .attributes = kConstant},
    {.name = "to_json", .result = "string",
     .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "invalid_keys"},
      {"uint32", "spaces", kSpacesDoc}},
     .documentation = kToJsonSpacesDoc, .attributes = kConstant},
    {.name = "typeof", .result = "string", .note = "in 5.18, use :k:meth:`contains_type()<var.contains_type>` instead.",
     .attributes = kConstant | kRemoved},
};

// The unary operators.
constexpr MethodDecl kVarUnary[] = {
    {.name = "-", .result = "var", .attributes = kConstantOperator},
    {.name = "~", .result = "var", .attributes = kConstantOperator},
    {.name = "!", .result = "bool", .attributes = kConstantOperator},
};

// An object of any class is held as `baseobj`, which the engine takes by pointer.
constexpr auto kVarMethods = joinRows(
    kVarOwnMethods, kValueMaking<"var">, kVarUnary,
    kOperators<"var", "var", kConstantOperator, "+", "-", "*", "/", "%", "|", "&", "^", "<<", ">>">,
    kOperators<"bool", "var", kConstantOperator, "||", "&&", "==", "!=">, kOperators<"void", "var", kOperator, "&&=", "||=">,
    kApproxEquality<"var">, kApproxOrdering<"var">, kOrdering<"var">,
    kAssignAndConstructEach<"var", "bool", "int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64",
                            "real32", "real64", "baseobj", "string", "list", "map", "color", "data", "datetime", "mat4",
                            "quat", "transform", "uuid", "vec2", "vec3", "vec4", "vertex", "xml_node">,
    kOperators<"void", "var", kOperator, "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=">,
    kConversions<"bool", "int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64", "real32", "real64",
                 "baseobj">,
    kValueEnd<"var">);

// The size is not that of the largest content: a transform needs 48 bytes and cannot fit into
// these 40, so such content has to live outside the var itself. No properties are declared, which
// leaves the methods as the only way in.
constexpr TypeDecl kVar{
    .name = "var",
    .size = 40,
    .alignment = 8,
    .tail = 40,
    .methods = kVarMethods,
};

}  // namespace

// Publishes the single declaration. Supporting another value type takes two edits: its name in the
// `kAssignAndConstructEach` list above, for storing it, and `kAssignAndConstruct<"var">` in its
// own unit, for reading it back, as transform and uuid do. The conversion list here covers only
// bool, the numbers and `baseobj`.
constexpr std::span<const TypeDecl> units::var{&kVar, 1};

}  // namespace type_library
