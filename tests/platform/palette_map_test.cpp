#include "platform/palette_map.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace xq {

void PrintTo(const CellLook& look, std::ostream* out) {
  *out << "{pair " << look.pair << (look.bold ? " bold" : "") << (look.blink ? " blink" : "")
       << (look.reverse ? " reverse" : "") << "}";
}

namespace {

TEST(PaletteMapTest, DepthFollowsColoursAndPairs) {
  EXPECT_EQ(PaletteDepthFor(256, 65536), PaletteDepth::Sixteen);
  EXPECT_EQ(PaletteDepthFor(16, 129), PaletteDepth::Sixteen);
  EXPECT_EQ(PaletteDepthFor(16, 128), PaletteDepth::Eight);
  EXPECT_EQ(PaletteDepthFor(8, 64), PaletteDepth::Eight);
  EXPECT_EQ(PaletteDepthFor(8, 63), PaletteDepth::None);
  EXPECT_EQ(PaletteDepthFor(-1, -1), PaletteDepth::None);
}

TEST(PaletteMapTest, CursesColoursSwapRedAndBlue) {
  const struct {
    int palette;
    int16_t sixteen;
    int16_t eight;
  } cases[] = {{0, 0, 0}, {1, 4, 4}, {4, 1, 1}, {6, 3, 3}, {7, 7, 7}, {9, 12, 4}, {14, 11, 3}, {15, 15, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(CursesColourFor(c.palette, PaletteDepth::Sixteen), c.sixteen) << c.palette;
    EXPECT_EQ(CursesColourFor(c.palette, PaletteDepth::Eight), c.eight) << c.palette;
  }
}

Cell Coloured(int foreground, int background) {
  return Cell{'x', static_cast<uint8_t>(foreground), static_cast<uint8_t>(background)};
}

TEST(PaletteMapTest, LooksOfTheScreensColours) {
  const struct {
    int foreground;
    int background;
    bool boxed;
    PaletteDepth depth;
    CellLook look;
  } cases[] = {
      {7, 0, false, PaletteDepth::Sixteen, {57, false, false, false}},
      {16, 7, false, PaletteDepth::Sixteen, {8, false, true, false}},   // blinking black on grey
      {27, 0, false, PaletteDepth::Sixteen, {89, false, true, false}},  // blinking light cyan
      {14, 1, true, PaletteDepth::Sixteen, {114, false, false, true}},
      {7, 0, false, PaletteDepth::Eight, {0, false, false, false}},
      {15, 0, false, PaletteDepth::Eight, {0, true, false, false}},
      {28, 0, false, PaletteDepth::Eight, {24, true, true, false}},     // blinking light red
      {0, 7, true, PaletteDepth::Eight, {63, false, false, true}},
      {10, 0, false, PaletteDepth::None, {0, true, false, false}},
      {16, 7, false, PaletteDepth::None, {0, false, true, true}},
      {16, 7, true, PaletteDepth::None, {0, false, true, false}},  // reverse of reverse
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LookFor(Coloured(c.foreground, c.background), c.boxed, c.depth), c.look)
        << c.foreground << " on " << c.background << (c.boxed ? " boxed" : "");
  }
}

// One pair per combination the depth can show, within the range curses gives.
TEST(PaletteMapTest, PairsAreDistinctAndInRange) {
  const struct {
    PaletteDepth depth;
    int foregroundMask;
    int highestPair;
  } cases[] = {{PaletteDepth::Sixteen, 15, 128}, {PaletteDepth::Eight, 7, 63}};
  for (const auto& c : cases) {
    std::map<int16_t, std::pair<int, int>> owners;
    for (int foreground = 0; foreground < 32; ++foreground) {
      for (int background = 0; background < 8; ++background) {
        const int16_t pair = LookFor(Coloured(foreground, background), false, c.depth).pair;
        EXPECT_GE(pair, 0);
        EXPECT_LE(pair, c.highestPair);
        const auto shown = std::make_pair(foreground & c.foregroundMask, background);
        const auto [owner, fresh] = owners.emplace(pair, shown);
        EXPECT_EQ(owner->second, shown) << "pair " << pair;
      }
    }
    EXPECT_EQ(owners.size(), static_cast<size_t>((c.foregroundMask + 1) * 8));
  }
}

}  // namespace
}  // namespace xq
