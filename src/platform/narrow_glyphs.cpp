#include "platform/narrow_glyphs.h"

#include <string_view>

namespace xq {

namespace {

// By code page 437 byte: what looks most like the glyph in plain ASCII.
constexpr std::string_view kAsciiStandIn =
    " oo*****#o#*****><|!PS_|^v><+-^v"  // 0x00: the pictures of the control codes
    " !\"#$%&'()*+,-./0123456789:;<=>?"  // 0x20
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"  // 0x40
    "`abcdefghijklmnopqrstuvwxyz{|}~^"  // 0x60
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 0x80: accented letters, currency
    "aiounNao?--%%!<>###|++++++|+++++"  // 0xA0: shades and box drawing from 0xB0
    "++++-++++++++-+++++++++++++#####"  // 0xC0
    "aBGpSsutFTOd8fen=+><()/~o..vn2# ";  // 0xE0: Greek letters, mathematics

// By code page 437 byte: the glyph's VT100 name in the line-drawing set, blank for none.
constexpr std::string_view kLineDrawing =
    "    `  ~        +,      -.+,m -."  // 0x00
    "                                "  // 0x20
    "                                "  // 0x40
    "                                "  // 0x60
    "                                "  // 0x80
    "                aaaxuuukkuxkjjjk"  // 0xA0
    "mvwtqnttmlvwtqnvvwwmmllnnjl00000"  // 0xC0
    "   {             gzy    f~    0 ";  // 0xE0

static_assert(kAsciiStandIn.size() == 256 && kLineDrawing.size() == 256, "one entry a byte");

}  // namespace

NarrowGlyph NarrowGlyphFor(uint8_t cp437Byte, bool hasLineDrawing) {
  const char line = kLineDrawing[cp437Byte];
  if (hasLineDrawing && line != ' ') return NarrowGlyph{static_cast<char32_t>(line), true};
  return NarrowGlyph{static_cast<char32_t>(kAsciiStandIn[cp437Byte]), false};
}

}  // namespace xq
