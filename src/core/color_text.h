// Reading a colour from text: "#" or "0x" hexadecimal, or a named colour constant.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/color.h"
#include "core/string.h"

namespace core {

class Var;

// The colour that the text names; a text that names none gives the colour 0 (after a warning
// where the text looked like a colour). Hexadecimal: "#" or "0x" and the packed value 0xRRGGBBAA
// (six digits leave the alpha byte 0). Constants: "color::" or "colour::" and the name of a
// constant of the colour type ("color." and "colour." work too, with a warning).
Color colorFromText(const String& text);

// The constants of the colour type by name, each the value the constant holds. The values are
// shared with their declarations, so a value seen through this table is the declared one.
using ColorConstants = std::map<std::string, std::shared_ptr<const Var>>;
using ColorConstantProvider = ColorConstants (*)();

// Installs the function that lists the colour type's constants; the type library does so once
// it has declared them, before any colour text is read. The reader takes its table from the
// provider once, at the first constant lookup after the provider is installed, and keeps it; a
// null provider means no constants. Returns the provider installed before.
ColorConstantProvider setColorConstantProvider(ColorConstantProvider provider);

}  // namespace core
