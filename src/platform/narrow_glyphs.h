#pragma once
// The code page 437 glyphs on a terminal that is not in UTF-8: there any byte from 0x80 up may
// act as a control (0x9B to 0x9D begin control sequences on an 8-bit terminal), so only bytes
// below 0x80 are drawn: the terminal's line-drawing set for lines, blocks and a few symbols
// where it has one, a plain ASCII stand-in otherwise.

#include <cstdint>

namespace xq {

struct NarrowGlyph {
  // A printable ASCII character: the stand-in itself, or, in the line-drawing set, the VT100
  // name of the glyph there ('q' a horizontal line, 'l' an upper left corner, ...).
  char32_t glyph = U' ';
  bool lineDrawing = false;
};

NarrowGlyph NarrowGlyphFor(uint8_t cp437Byte, bool hasLineDrawing);

}  // namespace xq
