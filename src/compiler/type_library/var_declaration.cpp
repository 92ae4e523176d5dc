// The declaration of the built-in value type `var`, the variant that holds a value of any other
// value type, an object or nothing: element access by key, type queries, JSON text in and out,
// the operators, and assignment, construction and conversion for every type a variant can hold,
// as rows of the declaration tables in registration order.
#include "compiler/type_library/var_declaration.h"

#include "compiler/object_model/items.h"

namespace type_library {
namespace {

constexpr auto kConstantOperator = kConstant | kOperator;

constexpr const char kContainsTypeDoc[] =
    "Returns the type of the content, for objects it returns the name of the last\n"
    "define of the object. (The same as .contains_type(false))";
constexpr const char kContainsRealTypeDoc[] =
    "Returns the type of the content, for objects it returns the name of the last\n"
    "define of the object if use_real_type is false or the real type name of the object otherwise .";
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
constexpr const char kNullValueDoc[] = "The value to be used when ``null`` is found in JSON";
constexpr const char kNumbersAsStringsDoc[] = "This flag controls whether to parse numbers as strings or numbers.";

// JSON output: each overload adds one parameter and documents only that one.
#define KESTRO_TO_JSON "Converts the var to JSON.\n\n"
#define KESTRO_SEE_CONSTANTS "\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info."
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
constexpr const char kToJsonIndentDoc[] =
    KESTRO_TO_JSON
    "This overload allows to control generation of indents in JSON.\n"
    "\n"
    "The same as\n"
    ":code:`var.to_json(indent_size, string::json_new_lines_default_human_readable)`" KESTRO_SEE_CONSTANTS;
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
constexpr const char kToJsonInvalidKeysDoc[] =
    KESTRO_TO_JSON
    "This overload allows to control filtering map keys (in nested layers) that are not JSON-compatible.\n"
    "\n"
    "The same as\n"
    ":code:`var.to_json(indent_size, new_lines, structures, invalid_keys, string::json_spaces_default_human_readable)`"
    KESTRO_SEE_CONSTANTS;
constexpr const char kToJsonSpacesDoc[] =
    KESTRO_TO_JSON "This overload allows to control all aspects of JSON generation." KESTRO_SEE_CONSTANTS;
constexpr const char kIndentSizeDoc[] =
    "An argument that controls indentations of JSON strucutre levels.\n"
    "\n"
    "If the value is negative\n"
    "(:k:const:`json_indent_tab<string::json_indent_tab>`) the conversion uses tabs for indentation, if\n"
    "positive it uses the specified amount of spaces (maximum 8) for indentation, or no indentation\n"
    "at all if it equals to 0 (:k:const:`json_indent_none<string::json_indent_none>`).";
constexpr const char kNewLinesDoc[] =
    "An argument that specifies what to use for line breaks. Use one of\n"
    ":k:const:`string::json_new_lines_* <string::json_new_lines_lf>` constants.";
constexpr const char kStructuresDoc[] =
    "An argument that controls the representation of the var. Use one of\n"
    ":k:const:`string::json_structures_as_* <string::json_structures_as_objects>` constants.";
constexpr const char kInvalidKeysDoc[] =
    "An argument that specifies which action should be taken when encountering\n"
    "a map key that is not JSON-compatible. Use\n"
    ":k:const:`string::json_invalid_keys_* <string::json_invalid_keys_convert>` constants.";
constexpr const char kSpacesDoc[] =
    "A bit field that specifies spaces around array and dictionary\n"
    "separators. Use :k:const:`string::json_spaces_* <string::json_spaces_none>`\n"
    "constants.";
#undef KESTRO_TO_JSON
#undef KESTRO_SEE_CONSTANTS

// Assignment from a held type, then construction from it.
#define KESTRO_ASSIGN_AND_CONSTRUCT(TYPE)                                      \
    {"=", "void", {{TYPE}}, "", "", kOperator},                                \
    {"___constructor", "void", {{TYPE}}, "", "", 0, nullptr, kPrivate}
// A conversion into a number or truth value.
#define KESTRO_CONVERT(TYPE) {"___convert", TYPE, {}, "", "", kConstant, nullptr, kPrivate}

constexpr TypeDecl kVar{
    .name = "var",
    .layoutName = "core::Var",
    .size = 40,
    .alignment = 8,
    .tail = 40,
    .methods = {
        // Element access by key, clearing, type queries.
        {"--", "void", {}, "", "", kOperator},
        {"++", "void", {}, "", "", kOperator},
        {"[]", "var", {{"var", "key"}}, "", "", kConstantOperator},
        {"get", "var", {{"var", "key"}}, "", "", kConstant},
        {"[]", "void", {{"var", "key"}, {"var", "value"}}, "", "", kOperator},
        {"set", "void", {{"var", "key"}, {"var", "value"}}},
        {"clear", "void", {}, "Clears the content."},
        {"get_type_id_of_content", "uint64", {}, "", "", kConstant, nullptr, kPrivate},
        {"contains_type", "string", {}, kContainsTypeDoc, "", kConstant},
        {"contains_type", "string", {{"bool", "use_real_type"}}, kContainsRealTypeDoc, "", kConstant},
        {"content_is_a", "bool", {{"uint64", "type_id"}}, "", "", kConstant, nullptr, kPrivate},
        {"is_valid", "bool", {}, "Returns true if the var contains a value.", "", kConstant},
        {"can_convert_to", "bool", {{"string", "type", "A target type name"}},
         "Checks whether a var content can be cast to another type.", "", kConstant},
        // JSON text in and out.
        {"parse_json", "var", {{"string", "str"}}, "A shortcut overload to ``parse_json(str, null, false)``", "", kStatic},
        {"parse_json", "var", {{"string", "str"}, {"var", "null_value", kNullValueDoc}},
         "A shortcut overload to ``parse_json(str, null_value, false)``", "", kStatic},
        {"parse_json", "var",
         {{"string", "str"}, {"var", "null_value"}, {"bool", "parse_numbers_as_strings", kNumbersAsStringsDoc}},
         kParseJsonDoc, "", kStatic},
        {"to_json", "string", {}, kToJsonDoc, "", kConstant},
        {"to_json", "string", {{"int32", "indent_size", kIndentSizeDoc}}, kToJsonIndentDoc, "", kConstant},
        {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, kToJsonNewLinesDoc,
         "", kConstant},
        {"to_json", "string",
         {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}},
         kToJsonStructuresDoc, "", kConstant},
        {"to_json", "string",
         {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"},
          {"uint32", "invalid_keys", kInvalidKeysDoc}},
         kToJsonInvalidKeysDoc, "", kConstant},
        {"to_json", "string",
         {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "invalid_keys"},
          {"uint32", "spaces", kSpacesDoc}},
         kToJsonSpacesDoc, "", kConstant},
        {"typeof", "string", {}, "", "in 5.18, use :k:meth:`contains_type()<var.contains_type>` instead.",
         kConstant | kRemoved},
        {"___new", "var", {}, "", "", kStatic, nullptr, kPrivate},
        {"___delete", "void", {}, "", "", 0, nullptr, kPrivate},
        // Unary, arithmetic, bitwise, logical, equality and approximate comparison operators.
        {"-", "var", {}, "", "", kConstantOperator},
        {"~", "var", {}, "", "", kConstantOperator},
        {"!", "bool", {}, "", "", kConstantOperator},
        {"+", "var", {{"var"}}, "", "", kConstantOperator},
        {"-", "var", {{"var"}}, "", "", kConstantOperator},
        {"*", "var", {{"var"}}, "", "", kConstantOperator},
        {"/", "var", {{"var"}}, "", "", kConstantOperator},
        {"%", "var", {{"var"}}, "", "", kConstantOperator},
        {"|", "var", {{"var"}}, "", "", kConstantOperator},
        {"&", "var", {{"var"}}, "", "", kConstantOperator},
        {"^", "var", {{"var"}}, "", "", kConstantOperator},
        {"<<", "var", {{"var"}}, "", "", kConstantOperator},
        {">>", "var", {{"var"}}, "", "", kConstantOperator},
        {"||", "bool", {{"var"}}, "", "", kConstantOperator},
        {"&&", "bool", {{"var"}}, "", "", kConstantOperator},
        {"==", "bool", {{"var"}}, "", "", kConstantOperator},
        {"!=", "bool", {{"var"}}, "", "", kConstantOperator},
        {"&&=", "void", {{"var"}}, "", "", kOperator},
        {"||=", "void", {{"var"}}, "", "", kOperator},
        {"~=", "bool", {{"var"}}, "", "", kConstantOperator},
        {"!~=", "bool", {{"var"}}, "", "", kConstantOperator},
        {"~<", "bool", {{"var"}}, "", "", kConstantOperator},
        {"<~=", "bool", {{"var"}}, "", "", kConstantOperator},
        {"~>", "bool", {{"var"}}, "", "", kConstantOperator},
        {">~=", "bool", {{"var"}}, "", "", kConstantOperator},
        {"<", "bool", {{"var"}}, "", "", kConstantOperator},
        {"<=", "bool", {{"var"}}, "", "", kConstantOperator},
        {">", "bool", {{"var"}}, "", "", kConstantOperator},
        {">=", "bool", {{"var"}}, "", "", kConstantOperator},
        // Assignment and construction from the variant itself and from every type it can hold.
        KESTRO_ASSIGN_AND_CONSTRUCT("var"),
        KESTRO_ASSIGN_AND_CONSTRUCT("bool"),
        KESTRO_ASSIGN_AND_CONSTRUCT("int8"),
        KESTRO_ASSIGN_AND_CONSTRUCT("uint8"),
        KESTRO_ASSIGN_AND_CONSTRUCT("int16"),
        KESTRO_ASSIGN_AND_CONSTRUCT("uint16"),
        KESTRO_ASSIGN_AND_CONSTRUCT("int32"),
        KESTRO_ASSIGN_AND_CONSTRUCT("uint32"),
        KESTRO_ASSIGN_AND_CONSTRUCT("int64"),
        KESTRO_ASSIGN_AND_CONSTRUCT("uint64"),
        KESTRO_ASSIGN_AND_CONSTRUCT("real32"),
        KESTRO_ASSIGN_AND_CONSTRUCT("real64"),
        // An object of any class is held as `baseobj`, which the engine takes by pointer.
        {"=", "void", {{"baseobj"}}, "", "", kOperator, "__ZN6engine3varaSEP7baseobj"},
        {"___constructor", "void", {{"baseobj"}}, "", "", 0, "__ZN6engine3varC1EP7baseobj", kPrivate},
        KESTRO_ASSIGN_AND_CONSTRUCT("string"),
        KESTRO_ASSIGN_AND_CONSTRUCT("list"),
        KESTRO_ASSIGN_AND_CONSTRUCT("map"),
        KESTRO_ASSIGN_AND_CONSTRUCT("color"),
        KESTRO_ASSIGN_AND_CONSTRUCT("data"),
        KESTRO_ASSIGN_AND_CONSTRUCT("datetime"),
        KESTRO_ASSIGN_AND_CONSTRUCT("mat4"),
        KESTRO_ASSIGN_AND_CONSTRUCT("quat"),
        KESTRO_ASSIGN_AND_CONSTRUCT("transform"),
        KESTRO_ASSIGN_AND_CONSTRUCT("uuid"),
        KESTRO_ASSIGN_AND_CONSTRUCT("vec2"),
        KESTRO_ASSIGN_AND_CONSTRUCT("vec3"),
        KESTRO_ASSIGN_AND_CONSTRUCT("vec4"),
        KESTRO_ASSIGN_AND_CONSTRUCT("vertex"),
        KESTRO_ASSIGN_AND_CONSTRUCT("xml_node"),
        // Compound assignments.
        {"+=", "void", {{"var"}}, "", "", kOperator},
        {"-=", "void", {{"var"}}, "", "", kOperator},
        {"*=", "void", {{"var"}}, "", "", kOperator},
        {"/=", "void", {{"var"}}, "", "", kOperator},
        {"%=", "void", {{"var"}}, "", "", kOperator},
        {"&=", "void", {{"var"}}, "", "", kOperator},
        {"|=", "void", {{"var"}}, "", "", kOperator},
        {"^=", "void", {{"var"}}, "", "", kOperator},
        {"<<=", "void", {{"var"}}, "", "", kOperator},
        {">>=", "void", {{"var"}}, "", "", kOperator},
        // Conversions into the numbers, truth values and objects; a text or another value type is
        // reached through its own constructor from `var` instead.
        KESTRO_CONVERT("bool"),
        KESTRO_CONVERT("int8"),
        KESTRO_CONVERT("uint8"),
        KESTRO_CONVERT("int16"),
        KESTRO_CONVERT("uint16"),
        KESTRO_CONVERT("int32"),
        KESTRO_CONVERT("uint32"),
        KESTRO_CONVERT("int64"),
        KESTRO_CONVERT("uint64"),
        KESTRO_CONVERT("real32"),
        KESTRO_CONVERT("real64"),
        {"___convert", "baseobj", {}, "", "", kConstant, "__ZNK6engine3varcvP7baseobjEv", kPrivate},
        // The default constructor, the static maker, destruction.
        {"___constructor", "void", {}, "", "", 0, nullptr, kPrivate},
        {"var", "var", {}, "", "", kStatic},
        {"___destructor", "void", {}, "", "", 0, nullptr, kPrivate},
    },
};

#undef KESTRO_ASSIGN_AND_CONSTRUCT
#undef KESTRO_CONVERT

}  // namespace

const TypeDecl& varTypeDeclaration() { return kVar; }

}  // namespace type_library
