// The documentation texts that the two containers, `list` and `map`, share: the argument texts of
// their JSON and delimiter-separated text methods (the `to_json` method texts themselves come from
// math_json_texts.h, which names the type).
#pragma once

#include "compiler/type_library/math_json_texts.h"

// The `to_json` overload that adds the handling of keys that JSON cannot hold; `WHICH` names the
// keys it filters (with the blanks around it), which the list words differently from the map.
#define KESTRO_TO_JSON_INVALID_KEYS_TEXT(T, WHICH)                                                              \
    "Converts the " T " to JSON.\n\nThis overload allows to control filtering map keys" WHICH                   \
    "that are not JSON-compatible.\n\nThe same as\n:code:`" T                                                  \
    ".to_json(indent_size, new_lines, structures, invalid_keys, string::json_spaces_default_human_readable)`" \
    KESTRO_TO_JSON_SEE_ALSO

namespace type_library {

inline constexpr const char kInvalidKeysDoc[] =
    "An argument that specifies which action should be taken when encountering\na map key that is not "
    "JSON-compatible. Use\n:k:const:`string::json_invalid_keys_* <string::json_invalid_keys_convert>` constants.";
// The check of a rectangular table of rows (CSV and its kin).
inline constexpr const char kStrictRowsDoc[] =
    "If set to true additional check is performed: Each row should contain\nthe same number of items";

}  // namespace type_library
