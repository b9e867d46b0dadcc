/*
 * Checks the way from curses codes to the key texts a program reads. KeyTextForCode translates one
 * code by itself, while KeyDecoder takes a stream of codes through Feed and joins those that
 * belong together, such as escape sequences and the bytes of a UTF-8 character. Flush settles what
 * is still open when no more input follows.
 */
#include "platform/key_translation.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace xq {
namespace {

// Built from a character list because a string made from a literal that starts with a NUL would
// come out empty.
std::string Extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

TEST(KeyTextForCodeTest, MapsCursesCodesToPcKeyTexts) {
  const struct {
    int code;
    std::string text;
  } cases[] = {
      {'a', "a"},
      {' ', " "},
      {'~', "~"},
      {3, "\x03"},  // Ctrl-C is a key, not a signal
      {27, "\x1b"},
      {'\r', "\r"},
      {'\n', "\r"},
      {KEY_ENTER, "\r"},
      {KEY_BACKSPACE, "\b"},
      {127, "\b"},
      {8, "\b"},
      {KEY_UP, Extended(72)},
      {KEY_LEFT, Extended(75)},
      {KEY_RIGHT, Extended(77)},
      {KEY_DOWN, Extended(80)},
      {KEY_HOME, Extended(71)},
      {KEY_END, Extended(79)},
      {KEY_PPAGE, Extended(73)},
      {KEY_NPAGE, Extended(81)},
      {KEY_IC, Extended(82)},
      {KEY_DC, Extended(83)},
      {KEY_F(1), Extended(59)},
      {KEY_F(10), Extended(68)},
      {KEY_A1, Extended(71)},
      {KEY_C3, Extended(81)},
      {KEY_BTAB, Extended(15)},
  };
  // Different codes may share a text: 8, 127 and KEY_BACKSPACE all give a backspace, and the
  // keypad corner KEY_A1 gives the same as Home. Function keys count up from 59, so F10 is 59 + 9
  // = 68.
  for (const auto& c : cases) {
    EXPECT_EQ(KeyTextForCode(c.code), c.text) << "code " << c.code;
  }
}

// KEY_* values must never be cut to a byte: KEY_DC would become 'J'.
TEST(KeyTextForCodeTest, CodesThatAreNoKeysGiveNothing) {
  // 200 and 255 mean nothing alone, since a byte above ASCII is only part of a typed character,
  // which KeyDecoder puts together.
  for (const int code : {0, KEY_RESIZE, KEY_MOUSE, KEY_F(11), KEY_F(12), KEY_SLEFT, KEY_B2, 200, 255, KEY_MAX + 5}) {
    EXPECT_EQ(KeyTextForCode(code), std::nullopt) << "code " << code;
  }
}

std::vector<std::string> Decode(std::initializer_list<int> codes) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  for (const int code : codes) decoder.Feed(code, keys);
  // Without the flush, an Escape at the very end would still be waiting to see whether a sequence
  // follows.
  decoder.Flush(keys);
  return keys;
}

TEST(KeyDecoderTest, EscapeStandsAloneOrBeforeAnOrdinaryKey) {
  using Keys = std::vector<std::string>;
  EXPECT_EQ(Decode({27}), Keys({"\x1b"}));
  EXPECT_EQ(Decode({27, 'x'}), Keys({"\x1b", "x"}));
  EXPECT_EQ(Decode({27, 27}), Keys({"\x1b", "\x1b"}));
  EXPECT_EQ(Decode({27, KEY_UP}), Keys({"\x1b", Extended(72)}));
  EXPECT_EQ(Decode({27, '\r'}), Keys({"\x1b", "\r"}));
}

TEST(KeyDecoderTest, DropsEscapeSequencesCursesDidNotKnow) {
  using Keys = std::vector<std::string>;
  const struct {
    std::initializer_list<int> codes;
    Keys keys;
  } cases[] = {
      {{27, '[', '2', '0', '0', '~', 'a'}, {"a"}},                 // bracketed paste start
      {{27, '[', '1', ';', '5', 'C', 'b'}, {"b"}},                 // Ctrl-Right
      {{27, 'O', 'x', 'c'}, {"c"}},                                // unknown SS3 key
      {{27, '[', '<', '0', ';', '1', '0', ';', '5', 'M', 'd'}, {"d"}},  // mouse report in the wrong format
      {{27, '[', '[', 'A', 'e'}, {"e"}},                           // Linux console F1
      {{27, '[', '1', '2'}, {}},                                   // broken off at the end
      {{27, '[', '1', '\r'}, {"\r"}},                              // broken off by a key
  };
  // The letter after a sequence shows where it ended: swallowing too much would lose the letter,
  // and stopping early would let digits through as keys. A carriage return inside a sequence ends
  // it and still counts as a key.
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.codes), c.keys);
  }
}

TEST(KeyDecoderTest, AnOverlongSequenceStopsSwallowingInput) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  decoder.Feed(27, keys);
  decoder.Feed('[', keys);
  // No final byte ever comes, so the decoder has to give up at some length and let the remaining
  // digits through as keys.
  for (int i = 0; i < 40; ++i) decoder.Feed('1', keys);
  decoder.Flush(keys);
  EXPECT_FALSE(keys.empty());
  EXPECT_EQ(keys.back(), "1");
}

TEST(KeyDecoderTest, TypedUtf8CharactersBecomeTheirCp437Byte) {
  using Keys = std::vector<std::string>;
  // C3 A9 decodes to U+00E9, which is byte 0x82 in code page 437. A broken or unmapped character
  // is dropped without taking the next key with it.
  EXPECT_EQ(Decode({0xC3, 0xA9}), Keys({"\x82"}));              // é
  EXPECT_EQ(Decode({0xE2, 0x96, 0x91, 'x'}), Keys({"\xb0", "x"}));  // ░
  EXPECT_EQ(Decode({0xE2, 0x82, 0xAC, 'y'}), Keys({"y"}));       // € has no glyph
  EXPECT_EQ(Decode({0xC3, 'z'}), Keys({"z"}));                    // broken off
  EXPECT_EQ(Decode({0xA9, 'w'}), Keys({"w"}));                    // stray continuation byte
}

TEST(KeyDecoderTest, WantsTheRestOnlyInsideASequenceOrCharacter) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  decoder.Feed(27, keys);
  // curses already waited for what follows an ESC.
  EXPECT_FALSE(decoder.AwaitingRest());
  decoder.Feed('[', keys);
  EXPECT_TRUE(decoder.AwaitingRest());
  decoder.Feed('Z', keys);
  EXPECT_FALSE(decoder.AwaitingRest());
  decoder.Feed(0xE2, keys);
  EXPECT_TRUE(decoder.AwaitingRest());
  // The sequence ending in Z was dropped, and E2 is only the first of three bytes, so neither has
  // produced a key.
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace xq
