#pragma once
// Code page 437, the display's character set, as Unicode: what each byte looks like on screen.

#include <cstdint>
#include <optional>

namespace xq {

// The glyph of a byte as the PC draws it: control codes as their pictures, 0 as a blank.
char32_t Cp437Glyph(uint8_t byte);

// The byte from 128 to 255 whose glyph is the code point, for a typed non-ASCII character;
// nothing when the character set has no such glyph there.
std::optional<uint8_t> Cp437ByteForTyped(char32_t codePoint);

}  // namespace xq
