#include "platform/screen_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace xq {
namespace {

// The controls of an xterm-like terminal, written out so the expected bytes read plainly.
TerminalControls AnsiControls() {
  TerminalControls controls;
  controls.moveTo = [](int row0, int column0) {
    return "\x1b[" + std::to_string(row0 + 1) + ";" + std::to_string(column0 + 1) + "H";
  };
  for (size_t column0 = 0; column0 < controls.columnMoves.size(); ++column0) {
    controls.columnMoves[column0] = "\x1b[" + std::to_string(column0 + 1) + "G";
  }
  for (size_t colour = 0; colour < controls.foregrounds.size(); ++colour) {
    controls.foregrounds[colour] = "\x1b[" + std::to_string(colour < 8 ? 30 + colour : 82 + colour) + "m";
    controls.backgrounds[colour] = "\x1b[" + std::to_string(colour < 8 ? 40 + colour : 92 + colour) + "m";
  }
  controls.clearScreen = "\x1b[H\x1b[2J";
  controls.normal = "\x1b[m";
  controls.bold = "\x1b[1m";
  controls.blink = "\x1b[5m";
  controls.reverse = "\x1b[7m";
  controls.autoMarginsOff = "\x1b[?7l";
  controls.autoMarginsOn = "\x1b[?7h";
  controls.eraseWithBackground = true;
  controls.autoMargins = true;
  controls.waitsAtMargin = true;
  return controls;
}

constexpr Pen kGrey{7, 0, false, false, false};
constexpr Pen kGreen{10, 0, false, false, false};
constexpr Pen kYellow{11, 0, false, false, false};

Frame BlankFrame() {
  Frame frame;
  frame.fill(ShownCell(u' ', kGrey));
  return frame;
}

// Rows and columns from 1.
void Put(Frame& frame, int row, int column, std::u32string_view text, const Pen& pen) {
  size_t index = static_cast<size_t>((row - 1) * kScreenColumns + column - 1);
  for (const char32_t glyph : text) frame.at(index++) = ShownCell(static_cast<char16_t>(glyph), pen);
}

constexpr CursorPlace kHidden{1, 1, false};

// The symbol list's first column with the mark on the first item, as a writer has drawn it.
struct ListOnScreen : testing::Test {
  ScreenWriter writer{AnsiControls()};
  Frame frame = BlankFrame();
  void SetUp() override {
    Put(frame, 3, 11, U"[", kYellow);
    Put(frame, 3, 12, U"DOOR", kGreen);
    Put(frame, 3, 16, U"]", kYellow);
    Put(frame, 4, 12, U"WINDOW", kGreen);
    writer.Update(frame, kHidden);
  }
};

TEST_F(ListOnScreen, AMarkMovingDownRedrawsTheFourBracketsAndNothingElse) {
  Put(frame, 3, 11, U" ", kYellow);
  Put(frame, 3, 16, U" ", kYellow);
  Put(frame, 4, 11, U"[", kYellow);
  Put(frame, 4, 18, U"]", kYellow);
  // The names between the brackets are in another colour: moving over them is cheaper than
  // writing them again, and the pen stays set from one cell to the next.
  EXPECT_EQ(writer.Update(frame, kHidden), "\x1b[3;11H\x1b[93m \x1b[16G \x1b[4;11H[\x1b[18G]");
  EXPECT_EQ(writer.Update(frame, kHidden), "") << "an unchanged frame writes nothing";
}

TEST_F(ListOnScreen, AShortRunInTheSamePenIsWrittenAgainInsteadOfMovedOver) {
  Put(frame, 4, 12, U"WANDOWS", kGreen);
  // The I becomes an A and an S is added: "NDOW" lies between, green already like the pen.
  EXPECT_EQ(writer.Update(frame, kHidden), "\x1b[13GANDOWS");
}

TEST_F(ListOnScreen, AVisibleCursorIsPlacedAfterTheCells) {
  Put(frame, 10, 1, U"x", kGrey);
  EXPECT_EQ(writer.Update(frame, CursorPlace{12, 5, true}), "\x1b[10;1H\x1b[37mx\x1b[12;5H");
}

TEST_F(ListOnScreen, AFullScreenGoingBlankIsClearedOnceInItsBlankPen) {
  for (int row = 3; row <= 22; ++row) Put(frame, row, 11, U"NAME NAME NAME NAME NAME NAME NAME NAME", kGreen);
  writer.Update(frame, kHidden);
  EXPECT_EQ(writer.Update(BlankFrame(), kHidden), "\x1b[37m\x1b[H\x1b[2J");
}

TEST_F(ListOnScreen, AfterForgettingTheScreenEverythingIsDrawnAgainFromAClearOne) {
  writer.Forget();
  const std::string bytes = writer.Update(frame, kHidden);
  EXPECT_EQ(bytes.rfind("\x1b[0;37;40m\x1b[H\x1b[2J", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("DOOR"), std::string::npos);
  EXPECT_NE(bytes.find("WINDOW"), std::string::npos);
}

// A blank shows its background only: blanks in another foreground over the same background,
// after a clear or drawn before, are not sent again; a reversed blank or another background is.
TEST(ScreenWriterTest, ABlankIsNotSentOverABlankTheTerminalShows) {
  ScreenWriter writer(AnsiControls());
  Frame frame = BlankFrame();
  Put(frame, 21, 1, U"                                        ", kYellow);
  Put(frame, 22, 1, U"Change?", kYellow);
  const std::string first = writer.Update(frame, kHidden);
  EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 0) << first;
  Put(frame, 22, 1, U"       ", kGreen);
  Put(frame, 23, 1, U" ", Pen{7, 0, false, false, true});
  Put(frame, 24, 1, U" ", Pen{7, 4, false, false, false});
  EXPECT_EQ(writer.Update(frame, kHidden), "\x1b[1G\x1b[92m       \x1b[23;1H\x1b[7;37m \x1b[24;1H\x1b[0;37;44m ");
}

// The writer's own frame, filled in place: drawn once, and again whole only once forgotten.
TEST(ScreenWriterTest, TheFrameFilledInPlaceIsDrawnAndDrawnAgainAfterForgetting) {
  ScreenWriter writer(AnsiControls());
  EXPECT_FALSE(writer.HasFrame());
  EXPECT_EQ(writer.Update(kHidden), "") << "nothing filled, nothing to draw";
  Frame& frame = writer.FrameToFill();
  frame = BlankFrame();
  Put(frame, 2, 3, U"ab", kGreen);
  ASSERT_TRUE(writer.HasFrame());
  const std::string first = writer.Update(kHidden);
  EXPECT_EQ(first, "\x1b[0;37;40m\x1b[H\x1b[2J\x1b[2;3H\x1b[92mab");
  EXPECT_EQ(writer.Update(kHidden), "") << "the frame drawn is what the terminal shows";
  writer.Forget();
  EXPECT_EQ(writer.Update(kHidden), first) << "the last frame, drawn again from nothing";
  // The next frame to fill starts with anything in it: every cell is written.
  Frame& next = writer.FrameToFill();
  next = BlankFrame();
  Put(next, 2, 3, U"ac", kGreen);
  EXPECT_EQ(writer.Update(kHidden), "\x1b[4Gc");
}

TEST(ScreenWriterTest, AttributesAreTurnedOffTogetherAndTheColoursSetAgain) {
  ScreenWriter writer(AnsiControls());
  Frame frame = BlankFrame();
  writer.Update(frame, kHidden);
  const Pen blinking{0, 7, false, true, false};
  const Pen boxed{7, 0, false, false, true};
  Put(frame, 5, 10, U"3", blinking);
  Put(frame, 5, 11, U"4", boxed);
  Put(frame, 5, 12, U"5", kGrey);
  EXPECT_EQ(writer.Update(frame, kHidden), "\x1b[5;10H\x1b[5;30;47m3\x1b[0;7;37;40m4\x1b[0;37;40m5");
  EXPECT_EQ(writer.Release(), "\x1b[m");
  EXPECT_EQ(writer.Release(), "") << "the pen is normal already";
}

// A pen change is one SGR where its controls are SGRs, and the entry's control for a set of
// attributes where that is shorter than the normal pen and each attribute.
TEST(ScreenWriterTest, APenChangeIsJoinedIntoOneSequenceWhereTheControlsAllow) {
  const Pen blinking{0, 7, false, true, false};
  const Pen green{10, 0, false, false, false};
  TerminalControls charsetReset = AnsiControls();
  charsetReset.normal = "\x1b(B\x1b[m";
  // A terminal without colours whose normal pen also leaves the line-drawing set.
  TerminalControls shifted = AnsiControls();
  shifted.foregrounds = {};
  shifted.backgrounds = {};
  shifted.normal = "\x1b[m\x0f";
  shifted.attributeSets[kReverseAttribute] = "\x1b[0;7m\x0f";
  const Pen plain{-1, -1, false, false, false};
  const Pen blinkingPlain{-1, -1, false, true, false};
  const Pen reversePlain{-1, -1, false, false, true};
  const struct {
    const char* change;
    const TerminalControls& controls;
    Pen from;
    Pen to;
    std::string expected;
  } cases[] = {
      {"blink and colours added", AnsiControls(), kGrey, blinking, "\x1b[5;30;47m"},
      {"blink taken off", AnsiControls(), blinking, green, "\x1b[0;92;40m"},
      {"blink taken off after a charset reset", charsetReset, blinking, green, "\x1b(B\x1b[0;92;40m"},
      {"only a colour", AnsiControls(), kGrey, green, "\x1b[92m"},
      {"separate controls where they are no SGRs", shifted, plain, blinkingPlain, "\x1b[5m"},
      {"the set's own control, shorter", shifted, blinkingPlain, reversePlain, "\x1b[0;7m\x0f"},
  };
  for (const auto& c : cases) {
    ScreenWriter writer(c.controls);
    Frame frame = BlankFrame();
    Put(frame, 5, 10, U"a", c.from);
    writer.Update(frame, kHidden);
    Put(frame, 5, 11, U"b", c.to);
    EXPECT_EQ(writer.Update(frame, kHidden), c.expected + "b") << c.change;
  }
}

TEST(ScreenWriterTest, TheBottomRightCellNeverScrollsTheScreen) {
  const struct {
    const char* terminal;
    bool waitsAtMargin;
    bool canTurnMarginsOff;
    std::string expected;
  } cases[] = {
      {"waits at the margin", true, true, "\x1b[25;80H\x1b[92mX"},
      {"would wrap", false, true, "\x1b[25;80H\x1b[92m\x1b[?7lX\x1b[?7h"},
      {"would wrap, cannot be stopped", false, false, ""},
  };
  for (const auto& c : cases) {
    TerminalControls controls = AnsiControls();
    controls.waitsAtMargin = c.waitsAtMargin;
    if (!c.canTurnMarginsOff) controls.autoMarginsOff.clear();
    ScreenWriter writer(controls);
    Frame frame = BlankFrame();
    writer.Update(frame, kHidden);
    Put(frame, 25, 80, U"X", kGreen);
    EXPECT_EQ(writer.Update(frame, kHidden), c.expected) << c.terminal;
  }
}

TEST(ScreenWriterTest, AfterTheLastColumnTheCursorIsPlacedAbsolutely) {
  ScreenWriter writer(AnsiControls());
  Frame frame = BlankFrame();
  writer.Update(frame, kHidden);
  Put(frame, 7, 80, U"a", kGrey);
  Put(frame, 8, 1, U"b", kGrey);
  // Whether the terminal wrapped or waits at the margin, the next row is reached by address.
  EXPECT_EQ(writer.Update(frame, kHidden), "\x1b[7;80Ha\x1b[8;1Hb");
}

TEST(ScreenWriterTest, WithoutErasingInColourEveryCellIsWritten) {
  TerminalControls controls = AnsiControls();
  controls.eraseWithBackground = false;
  ScreenWriter writer(controls);
  const std::string bytes = writer.Update(BlankFrame(), kHidden);
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos) << "a clear would leave the terminal's own colours";
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), ' '), kScreenRows * kScreenColumns);
}

TEST(ScreenWriterTest, GlyphsAreSentAsUtf8) {
  const struct {
    char32_t codePoint;
    std::string_view bytes;
  } cases[] = {{U'A', "A"}, {U'\u00E9', "\xC3\xA9"}, {U'\u2588', "\xE2\x96\x88"}, {U'\U0001F600', "\xF0\x9F\x98\x80"}};
  for (const auto& c : cases) {
    std::string out;
    AppendUtf8(c.codePoint, out);
    EXPECT_EQ(out, c.bytes) << static_cast<uint32_t>(c.codePoint);
  }
}

}  // namespace
}  // namespace xq

namespace xq {
namespace {

// A box top drawn from the line-drawing set: in once for the run of lines, out for the text, and
// out again before anything else writes.
TEST(ScreenWriterLineDrawing, SwitchesOncePerRunAndLeavesTheSetOnRelease) {
  TerminalControls controls = AnsiControls();
  controls.lineDrawingOn = "\x0e";
  controls.lineDrawingOff = "\x0f";
  for (const char name : {'l', 'q', 'k'}) controls.lineDrawingCharacters[static_cast<size_t>(name)] = name;
  ScreenWriter writer(controls);
  writer.Update(BlankFrame(), kHidden);
  Frame frame = BlankFrame();
  Put(frame, 1, 1, U"lqqk", kGrey);
  Put(frame, 1, 5, U"AB", kGrey);
  for (int column = 1; column <= 4; ++column) {
    ShownCell& cell = frame[static_cast<size_t>(column - 1)];
    cell = ShownCell(cell.glyph(), cell.pen(), true);
  }
  EXPECT_EQ(writer.Update(frame, kHidden), "\x0elqqk\x0f" "AB");
  frame[0] = ShownCell(u'q', kGrey, true);
  EXPECT_EQ(writer.Update(frame, kHidden), "\x1b[1G\x0eq");
  EXPECT_EQ(writer.Release(), "\x0f\x1b[m");
}

}  // namespace
}  // namespace xq
