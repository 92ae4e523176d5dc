// Pieces shared by the writers of the JSON-like text forms (core/var_text.cpp, core/math_text.cpp).
#pragma once

#include <string>
#include <string_view>

#include "core/string.h"

namespace core {

class TextStyle;

namespace json_text {

// Appends the bytes as a JSON string, quotes included: the quote and the backslash escaped,
// control characters as \b, \f, \n, \r, \t or \u00XX, valid UTF-8 as it is, and each byte that
// is not part of a valid UTF-8 sequence as the code point of the same value (\u0080 to \u00ff),
// which is how incoming message bytes that are not UTF-8 are read as well.
void appendString(std::string& out, std::string_view bytes);

// A float component of a math value: 6 significant digits; in strict JSON a NaN or an infinity
// is null, which is the only JSON value that can stand for it.
String component(float value, const TextStyle& style);

}  // namespace json_text
}  // namespace core
