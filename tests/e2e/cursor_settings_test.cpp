// Whole journeys through cursor settings on the real terminal: each parameter changed with the
// digit bar by keys and by the mouse, the gap clamped, the refusals, cancelling at the menu, and
// the style the block holds afterwards.

#include <gtest/gtest.h>

#include "module_dir.h"
#include "pty_session.h"

namespace xq::e2e {
namespace {

using namespace std::chrono_literals;

// The sample's centre cell, and the row and first column of the digit bar.
constexpr int kCentreRow = 10;
constexpr int kCentreColumn = 21;
constexpr int kBarRow = 25;
constexpr int kBarColumn = 29;

struct Style {
  int radius, gap, type, colour;
};

std::string CursorBlock(Style s, int tabletType) {
  return StandInBlockText("drawingTable[0][2] = 3\ncursorParams[1] = " + std::to_string(s.radius) +
                          "\ncursorParams[2] = " + std::to_string(s.gap) + "\ncursorParams[3] = " +
                          std::to_string(s.type) + "\ncursorParams[4] = " + std::to_string(s.colour) +
                          "\nsampleLimit = 319\ncursorLimitA = 199\ncursorLimitB = 639\n",
                          tabletType);
}

bool Has(const std::string& block, const std::string& line) { return block.find("\n" + line + "\n") != std::string::npos; }

struct CursorJourney : testing::Test {
  ModuleDir dir;
  PtySession session;
  int mouseColumn0 = -1;

  void Start(Style style, int tabletType = 3) {
    dir.AddRecordingSibling("XQINFO.EXE");
    dir.WriteBlock(CursorBlock(style, tabletType));
    session.Start({dir.Module()}, dir.WorkDir());
    ASSERT_TRUE(AtMenu());
  }
  testing::AssertionResult AtMenu() { return session.WaitForText(22, "Change?   1>Radius 2>Gap 3>Type 4>Color", 10s); }
  // Types a value into the field and accepts it.
  void Enter(const std::string& digits) {
    session.Send(digits);
    session.Key(NamedKey::Enter);
  }
  // Leaves at the menu and checks the style handed back to the INFO menu.
  void LeaveExpecting(Style s) {
    ASSERT_TRUE(AtMenu());
    session.Send("C");
    EXPECT_EQ(session.WaitExit(10s), 0);
    EXPECT_EQ(dir.StartedSibling(), "started XQINFO.EXE\n");
    const std::string block = dir.Block();
    EXPECT_TRUE(Has(block, "cursorParams[1] = " + std::to_string(s.radius))) << block;
    EXPECT_TRUE(Has(block, "cursorParams[2] = " + std::to_string(s.gap)));
    EXPECT_TRUE(Has(block, "cursorParams[3] = " + std::to_string(s.type)));
    EXPECT_TRUE(Has(block, "cursorParams[4] = " + std::to_string(s.colour)));
  }
  std::u32string Glyphs(int row, int first, int last) const {
    std::u32string glyphs;
    for (int column = first; column <= last; ++column) glyphs += session.Cell(row, column).codePoint;
    return glyphs;
  }
  testing::AssertionResult WaitForGlyphs(int row, int first, std::u32string glyphs) {
    const int last = first + static_cast<int>(glyphs.size()) - 1;
    return session.WaitFor([&](const PtySession&) { return Glyphs(row, first, last) == glyphs; }, 5s,
                           "the sample's cells");
  }

  // The mouse as the tablet on the digit bar: the first touch moves nothing,
  // then each cell of travel to the right moves the box one cell. Every field starts on cell 0.
  int pointerCell = 0;
  testing::AssertionResult PointAtCell(int cell) {
    if (mouseColumn0 < 0) {
      mouseColumn0 = kBarColumn - 1;
      session.MouseMove(kBarRow - 1, mouseColumn0);
      if (auto quiet = session.WaitForQuiet(100ms, 5s); !quiet) return quiet;
    }
    // One cell a move, each waited for: moves read in one poll count as one, and the field
    // takes at most two cells of motion a poll.
    for (; pointerCell < cell; ++pointerCell) {
      session.MouseMove(kBarRow - 1, ++mouseColumn0);
      if (auto boxed = WaitForBox(pointerCell + 1); !boxed) return boxed;
    }
    return testing::AssertionSuccess();
  }
  testing::AssertionResult WaitForBox(int cell) {
    return session.WaitFor([cell](const PtySession& s) { return s.Cell(kBarRow, kBarColumn + cell).reverse; }, 5s,
                           "the box on digit cell " + std::to_string(cell));
  }
  // Button 1 on each digit (in rising order: the pointer only moves right here), each waited for at
  // the field's end in column 23, then button 2 to accept.
  void EnterByMouse(const std::vector<int>& digits) {
    pointerCell = 0;
    for (int digit : digits) {
      ASSERT_TRUE(PointAtCell(digit));
      session.MouseClick(kBarRow - 1, mouseColumn0, MouseButton::Left);
      ASSERT_TRUE(session.WaitFor(
          [digit](const PtySession& s) { return s.Cell(kBarRow, 23).codePoint == static_cast<char32_t>('0' + digit); },
          5s, "the digit in the field"));
    }
    session.MouseClick(kBarRow - 1, mouseColumn0, MouseButton::Right);
  }
};

TEST_F(CursorJourney, EachParameterByKeysWithTheSampleFollowing) {
  ASSERT_NO_FATAL_FAILURE(Start({5, 3, 0, 142}));
  EXPECT_TRUE(WaitForGlyphs(kCentreRow, 16, U"────   ────"));
  EXPECT_EQ(session.Cell(kCentreRow, 16).foreground, 14);

  Enter("1");
  ASSERT_TRUE(session.WaitForText(21, "Radius = 5", 5s));
  ASSERT_TRUE(session.WaitForText(22, "Select new radius (1 to 10)", 5s));
  Enter("8");
  ASSERT_TRUE(WaitForGlyphs(kCentreRow, 13, U"───────   ───────"));
  EXPECT_EQ(Glyphs(kCentreRow, 1, 80), std::u32string(12, U' ') + U"───────   ───────" + std::u32string(51, U' '));

  ASSERT_TRUE(AtMenu());
  Enter("2");
  ASSERT_TRUE(session.WaitForText(22, "Select new gap ( Odd #, 1 to 15 )", 5s));
  Enter("07");
  ASSERT_TRUE(WaitForGlyphs(kCentreRow, 13, U"─────       ─────"));

  ASSERT_TRUE(AtMenu());
  Enter("3");
  ASSERT_TRUE(session.WaitForText(21, "Type = 1    Select new type (1-3)", 5s));
  Enter("2");
  ASSERT_TRUE(WaitForGlyphs(kCentreRow - 2, 17, U"\\       /"));  // unit 4 of the X
  EXPECT_EQ(Glyphs(kCentreRow, 1, 80), std::u32string(80, U' ')) << "the + is gone";

  ASSERT_TRUE(AtMenu());
  Enter("4");
  ASSERT_TRUE(session.WaitForText(21, "Color is  14", 5s));
  Enter("12");
  ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.Cell(kCentreRow - 2, 17).foreground == 12; }, 5s));

  LeaveExpecting({8, 7, 1, 140});
}

TEST_F(CursorJourney, EachParameterByTheMouseAndTheCellMarkedCLeaves) {
  ASSERT_NO_FATAL_FAILURE(Start({10, 19, 0, 131}));
  EXPECT_TRUE(WaitForGlyphs(kCentreRow, 11, U"─" + std::u32string(19, U' ') + U"─"));
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({1}));
  ASSERT_TRUE(session.WaitForText(22, "Select new radius (1 to 10)", 5s));
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({3}));
  // Radius 3 leaves room for a gap of 5 at most: one cell of arm each side.
  ASSERT_TRUE(WaitForGlyphs(kCentreRow, 11, U"       ─     ─       "));

  ASSERT_TRUE(AtMenu());
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({2}));
  ASSERT_TRUE(session.WaitForText(22, "Select new gap ( Odd #, 1 to 5 )", 5s));
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({3}));
  ASSERT_TRUE(WaitForGlyphs(kCentreRow, 11, U"       ──   ──       "));

  ASSERT_TRUE(AtMenu());
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({3}));
  ASSERT_TRUE(session.WaitForText(22, "(1) +     (2) X     (3) full screen", 5s));
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({2}));
  ASSERT_TRUE(WaitForGlyphs(kCentreRow - 2, 18, U"\\     /"));

  ASSERT_TRUE(AtMenu());
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({4}));
  ASSERT_TRUE(session.WaitForText(21, "Color is  3", 5s));
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({0, 9}));  // 03, then 30, then 09
  ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.Cell(kCentreRow - 2, 18).foreground == 9; }, 5s));

  ASSERT_TRUE(AtMenu());
  pointerCell = 0;
  ASSERT_TRUE(PointAtCell(10));
  session.MouseClick(kBarRow - 1, mouseColumn0, MouseButton::Left);
  EXPECT_EQ(session.WaitExit(10s), 0);
  const std::string block = dir.Block();
  EXPECT_TRUE(Has(block, "cursorParams[1] = 3")) << block;
  EXPECT_TRUE(Has(block, "cursorParams[2] = 3"));
  EXPECT_TRUE(Has(block, "cursorParams[3] = 1"));
  EXPECT_TRUE(Has(block, "cursorParams[4] = 137"));
}

TEST_F(CursorJourney, TheFastTabletReachesEveryDigitCellByTheMouse) {
  // Read with the smaller divisor, the tablet's counts are coarser: still one cell a cell.
  ASSERT_NO_FATAL_FAILURE(Start({5, 3, 0, 142}, 7));
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({1}));
  ASSERT_TRUE(session.WaitForText(22, "Select new radius (1 to 10)", 5s));
  ASSERT_NO_FATAL_FAILURE(EnterByMouse({9}));  // the box on each cell from 0 to 9 on the way
  LeaveExpecting({9, 3, 0, 142});
}

TEST_F(CursorJourney, FullScreenRefusesRadiusAndGapButNotTypeOrColour) {
  ASSERT_NO_FATAL_FAILURE(Start({4, 3, 2, 139}));
  EXPECT_TRUE(WaitForGlyphs(kCentreRow, 20, U"─┼─"));
  EXPECT_TRUE(WaitForGlyphs(1, 21, U"│"));
  Enter("1");
  ASSERT_TRUE(session.WaitForText(22, "No RADIUS on Cursor Type 3", 5s));
  ASSERT_TRUE(AtMenu());
  Enter("2");
  ASSERT_TRUE(session.WaitForText(22, "No GAP on Cursor Type 3", 5s));
  ASSERT_TRUE(AtMenu());
  Enter("4");
  ASSERT_TRUE(session.WaitForText(21, "Color is  11", 5s));
  Enter("09");
  ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.Cell(1, kCentreColumn).foreground == 9; }, 5s));
  ASSERT_TRUE(AtMenu());
  Enter("3");
  Enter("1");
  ASSERT_TRUE(WaitForGlyphs(kCentreRow, 17, U"───   ───"));
  EXPECT_EQ(Glyphs(1, kCentreColumn, kCentreColumn), U" ") << "the cross-hair is gone";
  // An even gap asks again; radius 4 allows up to 7.
  ASSERT_TRUE(AtMenu());
  Enter("2");
  ASSERT_TRUE(session.WaitForText(21, "Gap = 3", 5s));
  Enter("4");
  ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.RowText(25).substr(19, 4) == "   0"; }, 5s,
                              "the gap field asking again"));
  EXPECT_NE(session.RowText(22).find("Select new gap ( Odd #, 1 to 7 )"), std::string::npos);
  Enter("5");
  ASSERT_TRUE(WaitForGlyphs(kCentreRow, 17, U"──     ──"));
  LeaveExpecting({4, 5, 0, 137});
}

TEST_F(CursorJourney, CancelAtTheMenuKeepsWhiteStoredThoughTheSampleIsGrey) {
  ASSERT_NO_FATAL_FAILURE(Start({2, 1, 1, 143}));
  ASSERT_TRUE(WaitForGlyphs(kCentreRow - 1, 19, U"\\\\ //"));
  EXPECT_EQ(session.Cell(kCentreRow - 1, 19).foreground, 7);
  LeaveExpecting({2, 1, 1, 143});
}

// Without a tablet the block's position is no motion: each digit bar opens on cell 0, and the
// position goes back as it came.
TEST_F(CursorJourney, WithoutATabletTheDigitBarOpensOnCellZero) {
  dir.AddRecordingSibling("XQINFO.EXE");
  dir.WriteBlock(WithEntry(WithEntry(CursorBlock({5, 3, 0, 142}, 2), "tabletX", "4480"), "tabletY", "1400"));
  session.Start({dir.Module()}, dir.WorkDir());
  ASSERT_TRUE(AtMenu());
  ASSERT_TRUE(session.WaitForQuiet(100ms, 5s));
  EXPECT_TRUE(session.Cell(kBarRow, kBarColumn).reverse) << session.Picture();
  EXPECT_FALSE(session.Cell(kBarRow, kBarColumn + 2).reverse);
  Enter("1");
  ASSERT_TRUE(session.WaitForText(22, "Select new radius (1 to 10)", 5s));
  ASSERT_TRUE(session.WaitForQuiet(100ms, 5s));
  EXPECT_TRUE(session.Cell(kBarRow, kBarColumn).reverse) << session.Picture();
  session.Key(NamedKey::Enter);  // 0 is below the range: the field asks again
  session.Send("C");
  ASSERT_NO_FATAL_FAILURE(LeaveExpecting({5, 3, 0, 142}));
  EXPECT_TRUE(Has(dir.Block(), "tabletX = 4480"));
  EXPECT_TRUE(Has(dir.Block(), "tabletY = 1400"));
}

TEST_F(CursorJourney, RadiusOneRefusesTheGap) {
  ASSERT_NO_FATAL_FAILURE(Start({1, 1, 0, 142}));
  ASSERT_TRUE(WaitForGlyphs(kCentreRow, 20, U"─ ─"));
  Enter("2");
  ASSERT_TRUE(session.WaitForText(22, "Radius too small for gap change", 5s));
  LeaveExpecting({1, 1, 0, 142});
}

}  // namespace
}  // namespace xq::e2e
