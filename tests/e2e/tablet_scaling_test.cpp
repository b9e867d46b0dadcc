// Whole journeys through tablet scaling on the real terminal with the mouse as the tablet:
// declining, aborting at a corner and in a value, and a whole scaling with the block's results;
// and one with a pen tablet beside the mouse.

#include <gtest/gtest.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "module_dir.h"
#include "pty_session.h"
#include "tablet_pipe.h"

namespace xq::e2e {
namespace {

using namespace std::chrono_literals;

// Where the mouse at a 0-based cell stands on the tablet.
int CountsX(int column0) { return column0 * 112 + 56; }
int CountsY(int row0) { return (24 - row0) * 112 + 56; }

std::string Entry(const std::string& block, const std::string& name) {
  const std::string key = "\n" + name + " = ";
  const size_t at = block.find(key);
  if (at == std::string::npos) return "not in the block";
  return block.substr(at + key.size(), block.find('\n', at + key.size()) - at - key.size());
}
float FloatEntry(const std::string& block, const std::string& name) { return std::stof(Entry(block, name)); }

struct ScalingJourney : testing::Test {
  ModuleDir dir;
  PtySession session;
  void SetUp() override { Begin(3); }
  void Begin(int tabletType) {
    dir.WriteBlock(
        StandInBlockText("drawingTable[0][2] = 2\nscalingDeclined = 1\ntabletX = 4480\ntabletY = 1400\n", tabletType));
    session.Start({dir.Module()}, dir.WorkDir());
    ASSERT_TRUE(session.WaitForText(25, "Do you want to scale your tablet ?", 10s));
  }
  // "YES" with the mouse: the first touch moves nothing, seven cells right is the next option.
  void AcceptWithTheMouse() {
    session.MouseMove(24, 30);
    ASSERT_TRUE(session.WaitForQuiet(100ms, 5s));
    session.MouseMove(24, 37);
    ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.Cell(25, 44).background == 7; }, 5s,
                                "YES current"));
    session.MouseClick(24, 37, MouseButton::Left);
    ASSERT_TRUE(session.WaitForText(4, "To properly position your drawing on the tablet", 5s));
  }
  void PastTheGuide() {
    session.Key(NamedKey::Enter);
    ASSERT_TRUE(session.WaitForText(2, "Select lower left corner of MENU area", 5s));
  }
  void Corner(int row0, int column0, int promptRow) {
    session.MouseClick(row0, column0, MouseButton::Left);
    ASSERT_TRUE(session.WaitForText(promptRow, "Location Accepted", 5s));
  }
  // "y", past the guide, the menu from column 5 to 30, rows 20 up to 5, the drawing's lower left
  // at column 2, row 22: the X value's prompt waits.
  void ThreeCorners() {
    session.Send("y");
    ASSERT_TRUE(session.WaitForText(4, "To properly position", 5s));
    ASSERT_NO_FATAL_FAILURE(PastTheGuide());
    ASSERT_NO_FATAL_FAILURE(Corner(20, 5, 2));
    ASSERT_NO_FATAL_FAILURE(Corner(5, 30, 4));
    ASSERT_NO_FATAL_FAILURE(Corner(22, 2, 6));
    ASSERT_TRUE(session.WaitForText(8, "Enter X value (-30K to +30K)", 5s));
  }
  void Value(const std::string& typed, int row) {
    ASSERT_TRUE(session.WaitForText(row, "value (-30K to +30K)", 5s));
    session.Send(typed);
    ASSERT_TRUE(session.WaitForText(row, typed, 5s));
    session.Key(NamedKey::Enter);
  }
  std::string Leave() {
    EXPECT_EQ(session.WaitExit(10s), 11);
    EXPECT_TRUE(session.InputModesCooked());
    return dir.Block();
  }
};

TEST_F(ScalingJourney, DecliningWithButtonTwoLeavesTheFlagsOnly) {
  session.MouseClick(24, 50, MouseButton::Right);
  const std::string block = Leave();
  EXPECT_EQ(Entry(block, "scalingDeclined"), "1");
  EXPECT_EQ(Entry(block, "tabletEventFlag"), "1");
  EXPECT_EQ(Entry(block, "tabletSetupCode"), "131");
  EXPECT_EQ(Entry(block, "menuScaleX"), "0");
}

TEST_F(ScalingJourney, TheGuideFollowsTheMouseAndCarriageReturnAtACornerAborts) {
  ASSERT_NO_FATAL_FAILURE(AcceptWithTheMouse());
  session.MouseMove(10, 20);
  ASSERT_TRUE(session.WaitForText(1, "X = 2296", 5s));
  EXPECT_EQ(session.RowText(1).substr(30, 22), "X = 2296   Y = 1624   ");
  session.MouseMove(0, 79);
  ASSERT_TRUE(session.WaitForText(1, "X = 8904   Y = 2744", 5s));
  EXPECT_EQ(session.Cell(1, 35).foreground, 11);
  ASSERT_NO_FATAL_FAILURE(PastTheGuide());
  EXPECT_EQ(session.RowText(25).substr(28, 21), "<CR> to abort scaling");
  session.MouseMove(5, 5);
  ASSERT_TRUE(session.WaitForQuiet(100ms, 5s));  // read, though nothing shows it
  session.Key(NamedKey::Enter);
  const std::string block = Leave();
  EXPECT_EQ(Entry(block, "scalingDeclined"), "0");
  EXPECT_EQ(Entry(block, "tabletEventFlag"), "1");
  // The corner keeps the last reading taken in it.
  EXPECT_EQ(Entry(block, "menuLowerLeftX"), std::to_string(CountsX(5)));
  EXPECT_EQ(Entry(block, "menuLowerLeftY"), std::to_string(CountsY(5)));
  EXPECT_EQ(Entry(block, "menuScaleX"), "0");
}

TEST_F(ScalingJourney, EscapeInAValueAbortsWithTheCornersKept) {
  ASSERT_NO_FATAL_FAILURE(ThreeCorners());
  session.Send("12");
  ASSERT_TRUE(session.WaitForText(8, "12", 5s));
  session.Key(NamedKey::Escape);
  const std::string block = Leave();
  EXPECT_EQ(FloatEntry(block, "menuScaleX"), 57.0f / (25 * 112));
  EXPECT_EQ(FloatEntry(block, "menuScaleY"), 181.0f / (15 * 112));
  EXPECT_EQ(Entry(block, "drawLowerLeftX"), std::to_string(CountsX(2)));
  EXPECT_EQ(Entry(block, "drawLowerLeftValueX"), "0");
  EXPECT_EQ(Entry(block, "drawScaleX"), "0");
}

// The tablet read with the smaller divisor reports half the counts a cell: the factors follow them.
struct FastTabletScalingJourney : ScalingJourney {
  void SetUp() override { Begin(7); }
};

TEST_F(FastTabletScalingJourney, TheFactorsComeFromTheCoarserCounts) {
  ASSERT_NO_FATAL_FAILURE(ThreeCorners());
  session.Key(NamedKey::Escape);
  const std::string block = Leave();
  EXPECT_EQ(FloatEntry(block, "menuScaleX"), 57.0f / (25 * 56));
  EXPECT_EQ(FloatEntry(block, "menuScaleY"), 181.0f / (15 * 56));
  EXPECT_EQ(Entry(block, "drawLowerLeftX"), std::to_string(2 * 56 + 28));
  EXPECT_EQ(Entry(block, "drawLowerLeftY"), std::to_string(2 * 56 + 28));
}

// A press still held when Enter ends the guide was the guide's: the first corner waits for one
// made for it.
TEST_F(ScalingJourney, AButtonHeldWhenTheGuideEndsDoesNotTakeTheFirstCorner) {
  ASSERT_NO_FATAL_FAILURE(AcceptWithTheMouse());
  session.MousePress(10, 20, MouseButton::Left);
  ASSERT_TRUE(session.WaitForText(1, "X = 2296", 5s));
  ASSERT_NO_FATAL_FAILURE(PastTheGuide());
  ASSERT_TRUE(session.WaitForQuiet(200ms, 5s));
  EXPECT_EQ(session.RowText(2).find("Location Accepted"), std::string::npos) << session.Picture();
  session.MouseRelease(10, 20, MouseButton::Left);
  ASSERT_NO_FATAL_FAILURE(Corner(20, 5, 2));
  session.Key(NamedKey::Enter);
  const std::string block = Leave();
  EXPECT_EQ(Entry(block, "menuLowerLeftX"), std::to_string(CountsX(5)));
  EXPECT_EQ(Entry(block, "menuLowerLeftY"), std::to_string(CountsY(20)));
}

// Without a tablet the block's position (tabletX 4480) is no motion: NO stays current, Enter
// declines, and the position goes back as it came.
struct NoTabletScalingJourney : ScalingJourney {
  void SetUp() override { Begin(2); }
};

TEST_F(NoTabletScalingJourney, TheOfferStaysOnNoAndThePositionIsKept) {
  ASSERT_TRUE(session.WaitForQuiet(100ms, 5s));
  EXPECT_EQ(session.Cell(25, 38).background, 7) << session.Picture();
  EXPECT_EQ(session.Cell(25, 44).background, 0);
  session.Key(NamedKey::Enter);
  const std::string block = Leave();
  EXPECT_EQ(Entry(block, "scalingDeclined"), "1");
  EXPECT_EQ(Entry(block, "tabletX"), "4480");
  EXPECT_EQ(Entry(block, "tabletY"), "1400");
}

TEST_F(ScalingJourney, AWholeScalingWithAMenuAreaAndAllTheRefusals) {
  ASSERT_NO_FATAL_FAILURE(AcceptWithTheMouse());
  ASSERT_NO_FATAL_FAILURE(PastTheGuide());
  ASSERT_NO_FATAL_FAILURE(Corner(8, 10, 2));  // the menu from column 10 to 40, rows 8 up to 2
  ASSERT_NO_FATAL_FAILURE(Corner(2, 40, 4));
  session.MouseClick(5, 20, MouseButton::Left);  // inside the menu
  ASSERT_TRUE(session.WaitForText(17, "INSIDE MENU", 5s));
  EXPECT_TRUE(session.Cell(17, 30).blink);
  EXPECT_EQ(session.Cell(17, 30).foreground, 12);
  ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.RowText(17).find("INSIDE") == std::string::npos; },
                              5s, "the flash erased"));
  EXPECT_EQ(session.RowText(6).find("Location Accepted"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(Corner(5, 10, 6));  // on the menu's left border
  // Out of range: the field is blanked and the prompt waits again.
  ASSERT_NO_FATAL_FAILURE(Value("30001", 8));
  ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.RowText(8).find("30001") == std::string::npos; },
                              5s, "the refused value blanked"));
  ASSERT_NO_FATAL_FAILURE(Value("-1000", 8));
  ASSERT_NO_FATAL_FAILURE(Value("0", 9));
  ASSERT_NO_FATAL_FAILURE(Corner(20, 70, 11));
  ASSERT_NO_FATAL_FAILURE(Value("30000", 13));
  ASSERT_NO_FATAL_FAILURE(Value("-30001", 14));
  ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.RowText(14).find("30001") == std::string::npos; },
                              5s, "the refused value blanked"));
  ASSERT_NO_FATAL_FAILURE(Value("5000", 14));
  const std::string block = Leave();
  EXPECT_EQ(Entry(block, "scalingDeclined"), "0");
  EXPECT_EQ(Entry(block, "tabletEventFlag"), "1");
  EXPECT_EQ(Entry(block, "menuLowerLeftX"), std::to_string(CountsX(10)));
  EXPECT_EQ(Entry(block, "menuUpperRightY"), std::to_string(CountsY(2)));
  EXPECT_EQ(FloatEntry(block, "menuScaleX"), 57.0f / (30 * 112));
  EXPECT_EQ(FloatEntry(block, "menuScaleY"), 181.0f / (6 * 112));
  EXPECT_EQ(Entry(block, "drawLowerLeftX"), std::to_string(CountsX(10)));
  EXPECT_EQ(Entry(block, "drawLowerLeftY"), std::to_string(CountsY(5)));
  EXPECT_EQ(FloatEntry(block, "drawLowerLeftValueX"), -1000.0f);
  EXPECT_EQ(FloatEntry(block, "drawUpperRightValueY"), 5000.0f);
  EXPECT_EQ(FloatEntry(block, "drawScaleX"), 31000.0f / (60 * 112));
  EXPECT_EQ(FloatEntry(block, "drawScaleY"), 5000.0f / (-15 * 112));  // below the lower left: negative
}

// A pen tablet fed through a pipe, 1000 counts an inch: the guide shows where the pen is, its tip
// digitizes the corners, and the mouse still works beside it.
TEST(PenTabletScalingJourney, TheGuideShowsThePensCountsAndItsTipTakesTheCorners) {
  ModuleDir dir(ModuleDir::Build::PipeTablet);
  TabletPipe pen;
  PtySession session;
  dir.WriteBlock(StandInBlockText("drawingTable[0][2] = 2\nscalingDeclined = 1\ntabletX = 4480\ntabletY = 1400\n"));
  session.Start({dir.Module()}, dir.WorkDir(), {pen.Variable()});
  pen.Started();
  ASSERT_TRUE(session.WaitForText(25, "Do you want to scale your tablet ?", 10s));
  session.Send("y");
  ASSERT_TRUE(session.WaitForText(4, "To properly position your drawing on the tablet", 5s));
  ASSERT_TRUE(session.WaitForText(1, "X = 4480   Y = 1400", 5s));  // where the block left it

  pen.MoveTo(1000, 1000);
  ASSERT_TRUE(session.WaitForText(1, "X = 1000   Y = 1000", 5s));
  pen.MoveTo(10000, 6000);
  ASSERT_TRUE(session.WaitForText(1, "X = 10000  Y = 6000", 5s));
  pen.MoveTo(100, 5);
  ASSERT_TRUE(session.WaitForText(1, "X = 100    Y = 5 ", 5s));
  EXPECT_EQ(session.RowText(1).substr(30, 22), "X = 100    Y = 5      ");
  pen.Tap(BTN_TOUCH);  // buttons have no meaning here
  session.Key(NamedKey::Enter);
  ASSERT_TRUE(session.WaitForText(2, "Select lower left corner of MENU area", 5s));

  // The pen's pipe is not the terminal: a tap waits for its prompt, not to be read before the
  // keys typed for the value before it.
  const auto corner = [&](int x, int y, int promptRow) {
    if (testing::AssertionResult prompted = session.WaitForText(promptRow, "Select", 5s); !prompted) return prompted;
    pen.MoveTo(x, y);
    pen.Tap(BTN_TOUCH);
    return session.WaitForText(promptRow, "Location Accepted", 5s);
  };
  ASSERT_TRUE(corner(3000, 2000, 2));
  ASSERT_TRUE(corner(8000, 5000, 4));
  // The mouse beside the pen: its cell's counts, far outside the menu.
  session.MouseClick(22, 2, MouseButton::Left);
  ASSERT_TRUE(session.WaitForText(6, "Location Accepted", 5s));
  for (const auto& [typed, row] : {std::pair{"0", 8}, std::pair{"0", 9}}) {
    ASSERT_TRUE(session.WaitForText(row, "value (-30K to +30K)", 5s));
    session.Send(typed);
    session.Key(NamedKey::Enter);
  }
  ASSERT_TRUE(corner(9500, 5900, 11));
  for (const auto& [typed, row] : {std::pair{"20000", 13}, std::pair{"15000", 14}}) {
    ASSERT_TRUE(session.WaitForText(row, "value (-30K to +30K)", 5s));
    session.Send(typed);
    ASSERT_TRUE(session.WaitForText(row, typed, 5s));
    session.Key(NamedKey::Enter);
  }
  EXPECT_EQ(session.WaitExit(10s), 11);
  EXPECT_TRUE(session.InputModesCooked());
  const std::string block = dir.Block();
  EXPECT_EQ(Entry(block, "menuLowerLeftX"), "3000");
  EXPECT_EQ(Entry(block, "menuLowerLeftY"), "2000");
  EXPECT_EQ(Entry(block, "menuUpperRightX"), "8000");
  EXPECT_EQ(Entry(block, "menuUpperRightY"), "5000");
  EXPECT_EQ(FloatEntry(block, "menuScaleX"), 57.0f / 5000);
  EXPECT_EQ(FloatEntry(block, "menuScaleY"), 181.0f / 3000);
  EXPECT_EQ(Entry(block, "drawLowerLeftX"), std::to_string(CountsX(2)));
  EXPECT_EQ(Entry(block, "drawLowerLeftY"), std::to_string(CountsY(22)));
  EXPECT_EQ(FloatEntry(block, "drawScaleX"), 20000.0f / static_cast<float>(9500 - CountsX(2)));
  EXPECT_EQ(FloatEntry(block, "drawScaleY"), 15000.0f / static_cast<float>(5900 - CountsY(22)));
  EXPECT_EQ(session.Transcript().find("the mouse stood in"), std::string::npos) << "nothing to tell of the tablet";
}

// A pen tablet the kernel makes, where it can (/dev/uinput): XQ_TABLET=auto finds it among the
// input devices, and the guide shows its counts. Where the kernel has no uinput, everything after
// the device's reading is made real through a pipe tablet
// (PenTabletScalingJourney.TheGuideShowsThePensCountsAndItsTipTakesTheCorners); the reading of a
// real device itself then goes untested.
TEST(VirtualPenTablet, IsFoundByAutoAndItsCountsShowInTheGuide) {
  if (!std::filesystem::exists("/dev/uinput")) GTEST_SKIP() << "no /dev/uinput here";
  libevdev* description = libevdev_new();
  libevdev_set_name(description, "virtual pen tablet");
  const input_absinfo x{0, 0, 25400, 0, 0, 100};  // 10 inches at 100 units a millimetre
  const input_absinfo y{0, 0, 15240, 0, 0, 100};
  libevdev_enable_event_code(description, EV_ABS, ABS_X, &x);
  libevdev_enable_event_code(description, EV_ABS, ABS_Y, &y);
  for (const unsigned code : {BTN_TOOL_PEN, BTN_TOUCH, BTN_STYLUS}) {
    libevdev_enable_event_code(description, EV_KEY, code, nullptr);
  }
  libevdev_uinput* device = nullptr;
  const int made = libevdev_uinput_create_from_device(description, LIBEVDEV_UINPUT_OPEN_MANAGED, &device);
  libevdev_free(description);
  if (made != 0) GTEST_SKIP() << "/dev/uinput refused a device: " << std::strerror(-made);
  const std::unique_ptr<libevdev_uinput, void (*)(libevdev_uinput*)> owned(device, libevdev_uinput_destroy);
  const auto write = [device](std::vector<std::array<int, 3>> events) {
    for (const auto& [type, code, value] : events) libevdev_uinput_write_event(device, type, code, value);
    libevdev_uinput_write_event(device, EV_SYN, SYN_REPORT, 0);
  };

  ModuleDir dir;
  PtySession session;
  dir.WriteBlock(StandInBlockText("drawingTable[0][2] = 2\nscalingDeclined = 1\n"));
  session.Start({dir.Module()}, dir.WorkDir(), {"XQ_TABLET=auto"});
  ASSERT_TRUE(session.WaitForText(25, "Do you want to scale your tablet ?", 10s));
  session.Send("y");
  ASSERT_TRUE(session.WaitForText(4, "To properly position your drawing on the tablet", 5s));
  write({{EV_KEY, BTN_TOOL_PEN, 1}, {EV_ABS, ABS_X, 2540}, {EV_ABS, ABS_Y, 15240 - 5080}});
  ASSERT_TRUE(session.WaitForText(1, "X = 1000   Y = 2000", 5s));
  session.Key(NamedKey::Enter);
  ASSERT_TRUE(session.WaitForText(2, "Select lower left corner of MENU area", 5s));
  session.Key(NamedKey::Enter);
  EXPECT_EQ(session.WaitExit(10s), 11);
  EXPECT_EQ(session.Transcript().find("the mouse stood in"), std::string::npos) << session.Transcript();
}

}  // namespace
}  // namespace xq::e2e
