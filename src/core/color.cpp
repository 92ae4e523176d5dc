// The packed form and the text of colour values.
#include "core/color.h"

namespace core {

// Converts between four 8-bit channels and one 32-bit number with matching shifts, so a value
// survives the round trip: 0x11223344 gives red 0x11 and alpha 0x44. The text form is built from
// that same number.
Color& Color::fromUInt32(uint32_t value) {
    red = static_cast<uint8_t>(value >> 24);
    green = static_cast<uint8_t>(value >> 16);
    blue = static_cast<uint8_t>(value >> 8);
    alpha = static_cast<uint8_t>(value);
    return *this;
}

uint32_t Color::toUInt32() const {
    // Widened before shifting: a uint8_t would promote to signed int, where 0xFF << 24 does not
    // fit.
    return (uint32_t(red) << 24) | (uint32_t(green) << 16) | (uint32_t(blue) << 8) | uint32_t(alpha);
}

bool Color::operator==(const Color& other) const {
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}

String Color::toString(const Color& color) {
    return String::number(color.toUInt32(), String::Hexadecimal, 8, true);
}

}  // namespace core
