// Reading a colour from text: "#" or "0x" hexadecimal, or a named colour constant.
#pragma once

#include "core/color.h"
#include "core/string.h"

namespace core {

// The colour that the text names; a text that names none gives the colour 0 (after a warning
// where the text looked like a colour).
Color colorFromText(const String& text);

}  // namespace core
