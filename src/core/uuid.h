// core::Uuid: a 128-bit identifier value, written as 8-4-4-4-12 lower-case hexadecimal digits.
#pragma once

#include <compare>
#include <cstdint>

#include "core/string.h"

namespace core {

// Any 128-bit value is an identifier; no version or variant bits are looked at. The layout is
// the 128-bit number in little-endian order: the low half first, then the high half.
class Uuid {
public:
    Uuid() = default;
    Uuid(uint64_t high, uint64_t low) : leastSignificantBits(low), mostSignificantBits(high) {}
    // The value of an identifier text, or zero (without a message) for any other text.
    explicit Uuid(const String& text) { parse(text); }

    // Reads an identifier text; on failure the value becomes zero and the result is false.
    // A text of several lines is read from its first line that is exactly an identifier.
    bool parse(const String& text);
    String toString() const;

    bool operator==(const Uuid& other) const = default;
    // The order of the 128-bit numbers, which is also the order of their texts.
    std::strong_ordering operator<=>(const Uuid& other) const {
        if (auto order = mostSignificantBits <=> other.mostSignificantBits; order != 0) return order;
        return leastSignificantBits <=> other.leastSignificantBits;
    }

    uint64_t leastSignificantBits = 0;  // bits 0 to 63: the last 16 digits of the text
    uint64_t mostSignificantBits = 0;   // bits 64 to 127: the first 16 digits of the text
};

}  // namespace core
