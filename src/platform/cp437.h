#pragma once
// Code page 437, the display's character set, as Unicode: what each byte looks like on screen.

#include <array>
#include <cstdint>
#include <optional>

namespace xq {

// Every entry is in the Basic Multilingual Plane, so 16 bits a glyph are enough.
extern const std::array<char16_t, 256> kCp437Glyphs;

// The glyph of a byte as the PC draws it: control codes as their pictures, 0 as a blank. Inline:
// every cell of every frame asks.
inline char32_t Cp437Glyph(uint8_t byte) { return kCp437Glyphs[byte]; }

// The byte from 128 to 255 whose glyph is the code point, for a typed non-ASCII character;
// nothing when the character set has no such glyph there.
std::optional<uint8_t> Cp437ByteForTyped(char32_t codePoint);

}  // namespace xq
