/*
 * Checks how the screen's colour numbers become curses pens. The number of colours a terminal has
 * picks a PaletteDepth, and PenFor uses that depth to choose between real colours and attributes
 * such as bold, blink and reverse.
 */
#include "platform/palette_map.h"

#include <gtest/gtest.h>

#include <ostream>

namespace xq {

// Has to stay in Pen's own namespace, where GoogleTest looks it up.
void PrintTo(const Pen& pen, std::ostream* out) {
  *out << "{" << int{pen.foreground} << " on " << int{pen.background} << (pen.bold ? " bold" : "") << (pen.blink ? " blink" : "")
       << (pen.reverse ? " reverse" : "") << "}";
}

namespace {

TEST(PaletteMapTest, DepthFollowsColours) {
  EXPECT_EQ(PaletteDepthFor(256), PaletteDepth::Sixteen);
  EXPECT_EQ(PaletteDepthFor(16), PaletteDepth::Sixteen);
  EXPECT_EQ(PaletteDepthFor(15), PaletteDepth::Eight);
  EXPECT_EQ(PaletteDepthFor(8), PaletteDepth::Eight);
  EXPECT_EQ(PaletteDepthFor(7), PaletteDepth::None);
  EXPECT_EQ(PaletteDepthFor(-1), PaletteDepth::None);
}

TEST(PaletteMapTest, CursesColoursSwapRedAndBlue) {
  const struct {
    int palette;
    int16_t sixteen;
    int16_t eight;
  } cases[] = {{0, 0, 0}, {1, 4, 4}, {4, 1, 1}, {6, 3, 3}, {7, 7, 7}, {9, 12, 4}, {14, 11, 3}, {15, 15, 7}};
  // Red and blue trade places as bits 4 and 1, so 6 (4 + 2) becomes 3 (1 + 2). 9 is 8 + 1 and
  // becomes 8 + 4 = 12, or just 4 with eight colours.
  for (const auto& c : cases) {
    EXPECT_EQ(CursesColourFor(c.palette, PaletteDepth::Sixteen), c.sixteen) << c.palette;
    EXPECT_EQ(CursesColourFor(c.palette, PaletteDepth::Eight), c.eight) << c.palette;
  }
}

Cell Coloured(int foreground, int background) {
  return Cell{'x', static_cast<uint8_t>(foreground), static_cast<uint8_t>(background)};
}

TEST(PaletteMapTest, PensOfTheScreensColours) {
  const struct {
    int foreground;
    int background;
    bool boxed;
    PaletteDepth depth;
    Pen pen;
  } cases[] = {
      {7, 0, false, PaletteDepth::Sixteen, {7, 0, false, false, false}},
      {16, 7, false, PaletteDepth::Sixteen, {0, 7, false, true, false}},   // blinking black on grey
      {27, 0, false, PaletteDepth::Sixteen, {14, 0, false, true, false}},  // blinking light cyan
      {14, 1, true, PaletteDepth::Sixteen, {11, 4, false, false, true}},
      {7, 0, false, PaletteDepth::Eight, {7, 0, false, false, false}},
      {15, 0, false, PaletteDepth::Eight, {7, 0, true, false, false}},
      {28, 0, false, PaletteDepth::Eight, {1, 0, true, true, false}},  // blinking light red
      {0, 7, true, PaletteDepth::Eight, {0, 7, false, false, true}},
      {10, 0, false, PaletteDepth::None, {-1, -1, true, false, false}},
      {16, 7, false, PaletteDepth::None, {-1, -1, false, true, true}},
      {16, 7, true, PaletteDepth::None, {-1, -1, false, true, false}},  // reverse of reverse
  };
  // Foregrounds from 16 up blink: 27 is 16 + 11, and 11 maps to 14. With eight colours, brightness
  // turns into bold, so 28 is a blinking bold 1. Without colours both numbers are -1 and a grey
  // background shows as reverse, which a box then flips back.
  for (const auto& c : cases) {
    EXPECT_EQ(PenFor(Coloured(c.foreground, c.background), c.boxed, c.depth), c.pen)
        << c.foreground << " on " << c.background << (c.boxed ? " boxed" : "");
  }
}

}  // namespace
}  // namespace xq
