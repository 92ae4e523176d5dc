// core::Color: the colour value of the scripting language, four 8-bit channels.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace core {

// The channels stand in memory in the order of the packed form 0xRRGGBBAA from its most
// significant byte down, which is the layout the type library declares for the colour type.
struct Color {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    // Transparent black.
    Color() = default;

    // Sets the channels from the packed form 0xRRGGBBAA; returns this colour.
    Color& fromUInt32(uint32_t value);
    // The packed form 0xRRGGBBAA.
    uint32_t toUInt32() const;

    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const { return !(*this == other); }

    // "0x" and exactly eight lower-case hexadecimal digits of the packed form.
    static String toString(const Color& color);
};

static_assert(sizeof(Color) == 4 && alignof(Color) == 1, "a colour is four bytes, red first");

}  // namespace core
