#include "platform/narrow_glyphs.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(NarrowGlyphs, EveryByteBecomesAPrintableAsciiCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    for (const bool hasLineDrawing : {false, true}) {
      const NarrowGlyph narrow = NarrowGlyphFor(static_cast<uint8_t>(byte), hasLineDrawing);
      // The range holds for line drawing too, because such a glyph is the ASCII letter that
      // selects the line.
      EXPECT_GE(narrow.glyph, U' ') << byte;
      EXPECT_LT(narrow.glyph, U'\x7F') << byte;
      EXPECT_TRUE(hasLineDrawing || !narrow.lineDrawing) << byte;
    }
  }
}

TEST(NarrowGlyphs, LinesInTheLineDrawingSetWhereThereIsOneAndStandInsOtherwise) {
  const struct {
    uint8_t byte;
    char32_t lineDrawing;  // 0: not in the set
    char32_t standIn;
  } cases[] = {
      {0xC4, U'q', U'-'}, {0xCD, U'q', U'-'}, {0xB3, U'x', U'|'}, {0xBA, U'x', U'|'}, {0xDA, U'l', U'+'},
      {0xC9, U'l', U'+'}, {0xBC, U'j', U'+'}, {0xBD, U'j', U'+'}, {0xBE, U'j', U'+'}, {0xC5, U'n', U'+'},
      {0xDB, U'0', U'#'}, {0xB0, U'a', U'#'}, {0xF8, U'f', U'o'}, {0x1A, U'+', U'>'},
      {0x80, 0, U'C'},    {0x9B, 0, U'c'},    {0x9C, 0, U'L'},    {0x9D, 0, U'Y'},    {0x01, 0, U'o'},
      {0x00, 0, U' '},    {0x41, 0, U'A'},    {0x7F, 0, U'^'},    {0xFF, 0, U' '},
  };
  for (const auto& c : cases) {
    const NarrowGlyph withSet = NarrowGlyphFor(c.byte, true);
    EXPECT_EQ(withSet.lineDrawing, c.lineDrawing != 0) << int{c.byte};
    EXPECT_EQ(withSet.glyph, c.lineDrawing != 0 ? c.lineDrawing : c.standIn) << int{c.byte};
    const NarrowGlyph without = NarrowGlyphFor(c.byte, false);
    EXPECT_FALSE(without.lineDrawing);
    EXPECT_EQ(without.glyph, c.standIn) << int{c.byte};
  }
}

}  // namespace
}  // namespace xq
