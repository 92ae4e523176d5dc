// The documentation texts of the `to_json` overloads that the value types share: the method
// texts, which differ between the types only by the type's name, the argument texts, and those
// that only the two containers, `list` and `map`, have (the handling of keys that JSON cannot
// hold, the check of delimiter-separated rows).
#pragma once

// The texts of the `to_json` overloads, which differ between the types only by the type's name
// (a string literal): the plain form, then the forms that add indents, line breaks (whose
// text names the default of the argument that follows), structures and spaces.
#define KESTRO_TO_JSON_TEXT(T)                                                                                   \
    "Converts the " T " to JSON.\n\nThe same as\n:code:`" T ".to_json(string::json_indent_default_human_readable)`." \
    "\n\nNote that the direct conversion of a " T " to a string is identical to\n:code:`" T                         \
    ".to_json(string::json_indent_default_to_string, string::json_new_lines_default_to_string, "                   \
    "string::json_structures_default_to_string, string::json_spaces_default_to_string)`\n\nSome of those constants " \
    "are different, so the result is different.\n\nThe set of :code:`*_default_to_string` constants makes a more "   \
    "compact (but not the most compact)\nrepresentation suitable for logging but still more or less readable.\n\n"  \
    "The set of :code:`*_default_human_readable` constants makes more of a \"vertical\", expanded JSON that\nis "    \
    "significantly easier to read for humans."
#define KESTRO_TO_JSON_SEE_ALSO "\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info."
#define KESTRO_TO_JSON_INDENT_TEXT(T)                                                                 \
    "Converts the " T " to JSON.\n\nThis overload allows to control generation of indents in JSON.\n\n" \
    "The same as\n:code:`" T ".to_json(indent_size, string::json_new_lines_default_human_readable)`"   \
    KESTRO_TO_JSON_SEE_ALSO
#define KESTRO_TO_JSON_NEW_LINES_TEXT(T, NEXT_DEFAULT)                                                    \
    "Converts the " T " to JSON.\n\nThis overload allows to control generation of new lines in JSON.\n\n" \
    "The same as\n:code:`" T ".to_json(indent_size, new_lines, string::" NEXT_DEFAULT ")`" KESTRO_TO_JSON_SEE_ALSO
#define KESTRO_TO_JSON_STRUCTURES_TEXT(T)                                                                    \
    "Converts the " T " to JSON.\n\nThis overload allows to control presentation of structures in JSON.\n\n" \
    "The same as\n:code:`" T                                                                                 \
    ".to_json(indent_size, new_lines, structures, string::json_spaces_default_human_readable)`"              \
    KESTRO_TO_JSON_SEE_ALSO
#define KESTRO_TO_JSON_ALL_TEXT(T) \
    "Converts the " T " to JSON.\n\nThis overload allows to control all aspects of JSON generation." KESTRO_TO_JSON_SEE_ALSO
#define KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT(T)                      \
    "An argument that controls the representation of the " T ". Use one of\n" \
    ":k:const:`string::json_structures_as_* <string::json_structures_as_objects>` constants."

// The `to_json` overload that adds the handling of keys that JSON cannot hold; `WHICH` names the
// keys it filters (with the blanks around it), which the list words differently from the map.
#define KESTRO_TO_JSON_INVALID_KEYS_TEXT(T, WHICH)                                                              \
    "Converts the " T " to JSON.\n\nThis overload allows to control filtering map keys" WHICH                   \
    "that are not JSON-compatible.\n\nThe same as\n:code:`" T                                                  \
    ".to_json(indent_size, new_lines, structures, invalid_keys, string::json_spaces_default_human_readable)`" \
    KESTRO_TO_JSON_SEE_ALSO

namespace type_library {

inline constexpr const char kIndentDoc[] =
    "An argument that controls indentations of JSON strucutre levels.\n\nIf the value is negative\n"
    "(:k:const:`json_indent_tab<string::json_indent_tab>`) the conversion uses tabs for indentation, if\n"
    "positive it uses the specified amount of spaces (maximum 8) for indentation, or no indentation\n"
    "at all if it equals to 0 (:k:const:`json_indent_none<string::json_indent_none>`).";
inline constexpr const char kNewLinesDoc[] =
    "An argument that specifies what to use for line breaks. Use one of\n"
    ":k:const:`string::json_new_lines_* <string::json_new_lines_lf>` constants.";
inline constexpr const char kSpacesDoc[] =
    "A bit field that specifies spaces around array and dictionary\n"
    "separators. Use :k:const:`string::json_spaces_* <string::json_spaces_none>`\nconstants.";
// The handling of map keys that JSON cannot hold.
inline constexpr const char kInvalidKeysDoc[] =
    "An argument that specifies which action should be taken when encountering\na map key that is not "
    "JSON-compatible. Use\n:k:const:`string::json_invalid_keys_* <string::json_invalid_keys_convert>` constants.";
// The check of a rectangular table of rows (CSV and its kin).
inline constexpr const char kStrictRowsDoc[] =
    "If set to true additional check is performed: Each row should contain\nthe same number of items";

}  // namespace type_library
