// Tests of the single-byte UTF-8 tests.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct ByteCase {
    unsigned char byte;
    bool continues;
};

// The edges of each class: ASCII up to 0x7F, continuation bytes 0x80 to 0xBF, lead bytes from
// 0xC0 (and the bytes no well-formed text holds, which start nothing it could continue).
constexpr ByteCase kBytes[] = {
    {0x00, false}, {0x7F, false}, {0x80, true}, {0xBF, true}, {0xC0, false}, {0xF4, false}, {0xFF, false},
};

TEST(Utf8, OnlyTheBytesFrom0x80To0xBFContinueACharacter) {
    for (const ByteCase& c : kBytes) {
        // Through a plain char, which is signed here: the test reads the bits, not the sign.
        EXPECT_EQ(core::isContinuationByte(static_cast<char>(c.byte)), c.continues) << std::hex << int(c.byte);
    }
}

TEST(Utf8, TheLeadBytesOfATextCountItsCharacters) {
    constexpr std::string_view text = "a\u00e9\u20ac\U0001F600";  // 1 + 2 + 3 + 4 bytes
    size_t characters = 0;
    for (const char byte : text) characters += core::isContinuationByte(byte) ? 0 : 1;
    EXPECT_EQ(characters, 4u);
}

}  // namespace
