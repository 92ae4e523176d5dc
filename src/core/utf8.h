// Tests of single UTF-8 bytes, for code that walks the bytes of a text without decoding it.
#pragma once

namespace core {

// Whether the byte continues a character (10xxxxxx) rather than starting one: a place before it
// lies inside a character.
constexpr bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace core
