// The argument texts of the `to_json` overloads that every math value type shares (the one
// naming the type itself stays with each type).
#pragma once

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

}  // namespace type_library
