#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace xq {
namespace {

TEST(Cp437Test, GlyphsThatTheScreensDependOn) {
  const struct {
    int byte;
    char32_t glyph;
  } cases[] = {
      {0, U' '},         {1, U'\u263A'},   {13, U'\u266A'},  {22, U'\u25AC'},  {27, U'\u2190'},
      {32, U' '},        {65, U'A'},       {127, U'\u2302'}, {130, U'\u00E9'}, {176, U'\u2591'},
      {177, U'\u2592'},  {178, U'\u2593'}, {179, U'\u2502'}, {196, U'\u2500'}, {218, U'\u250C'},
      {219, U'\u2588'},  {220, U'\u2584'}, {221, U'\u258C'}, {222, U'\u2590'}, {223, U'\u2580'},
      {224, U'\u03B1'},  {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437Glyph(static_cast<uint8_t>(c.byte)), c.glyph) << "byte " << c.byte;
  }
}

// Nothing from a text reaches the terminal as a control character, and every glyph takes one
// cell, so a row never shifts.
TEST(Cp437Test, EveryGlyphIsPrintableAndOneCellWide) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = Cp437Glyph(static_cast<uint8_t>(byte));
    EXPECT_GE(glyph, U' ') << "byte " << byte;
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << "byte " << byte;
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1) << "byte " << byte;
  }
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(Cp437Test, OnlyByteZeroSharesItsGlyph) {
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_TRUE(seen.insert(Cp437Glyph(static_cast<uint8_t>(byte))).second) << "byte " << byte;
  }
}

TEST(Cp437Test, TypedCharactersFindTheirUpperHalfByte) {
  for (int byte = 128; byte < 256; ++byte) {
    EXPECT_EQ(Cp437ByteForTyped(Cp437Glyph(static_cast<uint8_t>(byte))), byte);
  }
  // ASCII is typed as itself, and the pictures of the control codes are no keys.
  EXPECT_EQ(Cp437ByteForTyped(U'A'), std::nullopt);
  EXPECT_EQ(Cp437ByteForTyped(U'\u263A'), std::nullopt);
  EXPECT_EQ(Cp437ByteForTyped(U'\u20AC'), std::nullopt);
}

}  // namespace
}  // namespace xq
