/*
 * Writes kernel input event records into a pipe or socket pair and checks what a TabletDevice
 * makes of them: reports in counts with the origin at the top left, the button pressed, the button
 * held and the messages kept for the user. PipeTablet owns the write end and a PipeTabletSide that
 * the device's link shares, so a test can change the state the device reads back and see the grabs
 * it asked for. Events reach the device only when ReadReady is called, so a test writes first,
 * then reads, then compares. The last test checks WhyNotATablet on descriptions alone, with no
 * descriptor.
 */
#include "platform/tablet_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/pipe_tablet.h"
#include "support/tablet_reports_seen.h"

namespace xq::test {
namespace {

constexpr auto kNone = TabletButton::None;
constexpr auto kOne = TabletButton::One;
constexpr auto kTwo = TabletButton::Two;
// A press of some further button still makes a report, so kOther is distinct from kNone, which
// stands for motion or a release.
constexpr auto kOther = TabletButton::Other;

// A value of 1 is the button or tool going down or coming near, 0 its end. Nothing takes effect
// until a kSyn closes the frame.
TabletEvent Key(int code, int value) { return {EV_KEY, static_cast<uint16_t>(code), value}; }
TabletEvent X(int value) { return {EV_ABS, ABS_X, value}; }
// Takes raw device units, which grow upward, while reports count down from the top. FromTop(1000)
// is 15240 - 2540 = 12700, and the device must read that back as 1000.
TabletEvent Y(int value) { return {EV_ABS, ABS_Y, value}; }
TabletEvent Pressure(int value) { return {EV_ABS, ABS_PRESSURE, value}; }
const TabletEvent kSyn{EV_SYN, SYN_REPORT, 0};
// Tells the reader that events were lost. Unlike kSyn it does not complete a frame: what follows
// it, up to the next kSyn, has to be discarded.
const TabletEvent kDropped{EV_SYN, SYN_DROPPED, 0};

// The pen tablet's y counts up from its lower edge at 15240 units.
int FromTop(int counts) { return 15240 - counts * 254 / 100; }

// The pen tablet's events through a pipe (or the read end of a socket pair), read as the wait
// reads them: one read a wake.
struct PipeTablet {
  explicit PipeTablet(TabletDescription description = PenTablet(), int countsPerInch = kTabletCountsPerInch,
                      TabletDeviceState now = {}, bool socketPair = false) {
    int fds[2];
    // Either way both descriptors are close-on-exec. The socket pair is there for the unplug test,
    // which needs the end of input on both kinds of descriptor.
    const int made = socketPair ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) : pipe2(fds, O_CLOEXEC);
    EXPECT_EQ(made, 0);
    // A socket pair's first end is read, the second written; a pipe's likewise.
    writeFd = fds[1];
    // The description and state have to be in place before the device is made, because it looks at
    // them and asks for its grab while being constructed.
    side.description = std::move(description);
    side.state = now;
    device = std::make_unique<TabletDevice>("/dev/input/event7", std::make_unique<PipeTabletLink>(fds[0], side),
                                            countsPerInch);
  }
  // Unplug leaves writeFd at -1, so the descriptor is not closed a second time here, when its
  // number might already belong to something else.
  ~PipeTablet() {
    if (writeFd >= 0) close(writeFd);
  }
  // Makes one write and one read. Events with no kSyn among them give an empty result and stay
  // pending in the device, so a later Feed can finish the frame.
  std::vector<Report> Feed(const std::vector<TabletEvent>& events) {
    WriteTabletEvents(writeFd, events);
    std::vector<InputEvent> reports;
    device->ReadReady(reports);
    return Reports(reports);
  }
  void Unplug() {
    close(writeFd);
    writeFd = -1;
  }

  // Declared before device so that it is destroyed after it: the device's link keeps using this
  // object for as long as the device lives.
  PipeTabletSide side;
  int writeFd = -1;
  std::unique_ptr<TabletDevice> device;
};

// BTN_TOUCH is among the keys on purpose, so that a case can show that touch on a puck presses
// nothing. The caller chooses the buttons because pucks number them differently, from BTN_LEFT or
// from BTN_0.
TabletDescription Puck(std::vector<int> buttons) {
  TabletDescription puck;
  puck.name = "puck digitizer";
  puck.absolute = true;
  puck.x = {0, 20000, 40};  // 1016 units are 1000 counts
  puck.y = {0, 20000, 40};
  for (const int code : {BTN_TOOL_MOUSE, BTN_TOOL_LENS, BTN_TOUCH}) puck.keys.set(code);
  for (const int code : buttons) puck.keys.set(code);
  return puck;
}

// Keeps the pen tablet's tools and buttons and replaces only the axes. An axis is minimum, maximum
// and units per millimetre, where 0 means that the device gives no resolution.
TabletDescription PenWithRanges(TabletAxis x, TabletAxis y) {
  TabletDescription tablet = PenTablet();
  tablet.x = x;
  tablet.y = y;
  return tablet;
}

// Counts come from units by way of inches: at 100 units a millimetre, 2540 units are 25.4 mm, one
// inch, hence 1000 counts. Without a resolution a unit is a count unless the range passes 32767. A
// range of 100000 is then divided by 4, since 3 would still leave 33333, so 100000 reads as 25000
// and 99999 as 24999. With a resolution the counts are clamped instead: 50000 units at 10 a
// millimetre would be about 196850 counts and read as 32767.
TEST(TabletDeviceReports, EventSequencesBecomeTheModulesTabletReports) {
  const struct {
    const char* what;
    // Each inner list is one write followed by one read, so the grouping decides where a frame is
    // split between reads.
    std::vector<std::vector<TabletEvent>> writes;
    // The reports of all the writes in order, as x, y and the button newly pressed. A button that
    // stays down gives kNone in later reports.
    std::vector<Report> reports;
    TabletDescription device = PenTablet();
    int countsPerInch = kTabletCountsPerInch;
  } cases[] = {
      {"the tip down and up: button one, then its release",
       {{Key(BTN_TOOL_PEN, 1), X(2540), Y(FromTop(1000)), kSyn}, {Key(BTN_TOUCH, 1), kSyn}, {Key(BTN_TOUCH, 0), kSyn}},
       {{1000, 1000, kNone}, {1000, 1000, kOne}, {1000, 1000, kNone}}},
      {"a frame is read whole at its SYN_REPORT, split over writes or not",
       {{Key(BTN_TOOL_PEN, 1), X(2540)}, {Y(FromTop(500)), Key(BTN_TOUCH, 1)}, {kSyn}},
       {{1000, 500, kOne}}},
      {"moves report each new count; pressure alone and less than a count report nothing",
       {{Key(BTN_TOOL_PEN, 1), X(254), Y(FromTop(100)), kSyn},
        {X(508), kSyn},
        {Pressure(300), kSyn},
        {X(509), kSyn},
        {X(254), Y(FromTop(3000)), kSyn}},
       {{100, 100, kNone}, {200, 100, kNone}, {100, 3000, kNone}}},
      {"the side button is button two, the second side button another report",
       {{Key(BTN_TOOL_PEN, 1), X(0), Y(15240), kSyn},
        {Key(BTN_STYLUS, 1), kSyn},
        {Key(BTN_STYLUS, 0), kSyn},
        {Key(BTN_STYLUS2, 1), kSyn}},
       {{0, 0, kNone}, {0, 0, kTwo}, {0, 0, kNone}, {0, 0, kOther}}},
      {"the tip and the side button down in one frame: a press each; the eraser's tip is button one",
       {{Key(BTN_TOOL_PEN, 1), X(254), Y(FromTop(100)), Key(BTN_TOUCH, 1), Key(BTN_STYLUS, 1), kSyn},
        {Key(BTN_TOUCH, 0), Key(BTN_STYLUS, 0), Key(BTN_TOOL_PEN, 0), kSyn},
        {Key(BTN_TOOL_RUBBER, 1), Key(BTN_TOUCH, 1), kSyn}},
       {{100, 100, kOne}, {100, 100, kTwo}, {100, 100, kNone}, {100, 100, kOne}}},
      {"out of proximity no reading: neither motion nor buttons; back in, where it is",
       {{Key(BTN_TOOL_PEN, 1), X(2540), Y(FromTop(1000)), kSyn},
        {Key(BTN_TOOL_PEN, 0), kSyn},
        {X(5080), kSyn},
        {Key(BTN_STYLUS, 1), kSyn},
        {Key(BTN_STYLUS, 0), Key(BTN_TOOL_PEN, 1), kSyn}},
       {{1000, 1000, kNone}, {2000, 1000, kNone}}},
      {"leaving with the tip down: its release at the last place",
       {{Key(BTN_TOOL_PEN, 1), Key(BTN_TOUCH, 1), X(2540), Y(FromTop(1000)), kSyn}, {Key(BTN_TOOL_PEN, 0), X(0), kSyn}},
       {{1000, 1000, kOne}, {1000, 1000, kNone}}},
      {"a finger on a tablet that also takes touch is no tool",
       {{Key(BTN_TOOL_FINGER, 1), Key(BTN_TOUCH, 1), X(2540), Y(FromTop(1000)), kSyn}},
       {}},
      {"a puck: its first button is one, its second two, any other another report; its touch is none",
       {{Key(BTN_TOOL_MOUSE, 1), X(1016), Y(20000 - 2032), kSyn},
        {Key(BTN_LEFT, 1), kSyn},
        {Key(BTN_LEFT, 0), Key(BTN_RIGHT, 1), kSyn},
        {Key(BTN_RIGHT, 0), Key(BTN_MIDDLE, 1), kSyn},
        {Key(BTN_MIDDLE, 0), Key(BTN_TOUCH, 1), kSyn}},
       {{1000, 2000, kNone}, {1000, 2000, kOne}, {1000, 2000, kTwo}, {1000, 2000, kOther}, {1000, 2000, kNone}},
       Puck({BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE})},
      {"a lens cursor with numbered buttons",
       {{Key(BTN_TOOL_LENS, 1), X(0), Y(20000), kSyn},
        {Key(BTN_0, 1), kSyn},
        {Key(BTN_1, 1), kSyn},
        {Key(BTN_2, 1), kSyn}},
       {{0, 0, kNone}, {0, 0, kOne}, {0, 0, kTwo}, {0, 0, kOther}},
       Puck({BTN_0, BTN_1, BTN_2, BTN_3})},
      {"negative minimums: counted from the minimum, y from the maximum",
       {{Key(BTN_TOOL_PEN, 1), X(-5080), Y(5080), kSyn}, {X(0), Y(-5080), kSyn}},
       {{0, 0, kNone}, {2000, 4000, kNone}},
       PenWithRanges({-5080, 5080, 100}, {-5080, 5080, 100})},
      {"no resolution: a unit a count",
       {{Key(BTN_TOOL_PEN, 1), X(800), Y(200), kSyn}},
       {{800, 800, kNone}},
       PenWithRanges({0, 1000, 0}, {0, 1000, 0})},
      {"no resolution, read coarse",
       {{Key(BTN_TOOL_PEN, 1), X(800), Y(200), kSyn}},
       {{400, 400, kNone}},
       PenWithRanges({0, 1000, 0}, {0, 1000, 0}),
       kTabletCountsPerInch / 2},
      {"no resolution and a range beyond 16 bits: as many units a count as bring it inside",
       {{Key(BTN_TOOL_PEN, 1), X(100000), Y(0), kSyn}, {X(99999), kSyn}},
       {{25000, 25000, kNone}, {24999, 25000, kNone}},
       PenWithRanges({0, 100000, 0}, {0, 100000, 0})},
      {"a range beyond 16 bits in units, at the device's resolution",
       {{Key(BTN_TOOL_PEN, 1), X(127000), Y(0), kSyn}},
       {{5000, 7874, kNone}},
       PenWithRanges({0, 200000, 1000}, {0, 200000, 1000})},
      {"a range beyond 16 bits in counts: the far part reads as the edge",
       {{Key(BTN_TOOL_PEN, 1), X(50000), Y(0), kSyn}, {X(8128), Y(50000), kSyn}},
       {{32767, 32767, kNone}, {32000, 0, kNone}},
       PenWithRanges({0, 50000, 10}, {0, 50000, 20})},
      {"the coarse tablet has 500 counts an inch",
       {{Key(BTN_TOOL_PEN, 1), X(2540), Y(FromTop(1000)), kSyn}},
       {{500, 500, kNone}},
       PenTablet(),
       kTabletCountsPerInch / 2},
  };
  for (const auto& c : cases) {
    // A new device for each case, so no position, button or proximity carries over from the one
    // before.
    PipeTablet tablet(c.device, c.countsPerInch);
    std::vector<Report> read;
    for (const std::vector<TabletEvent>& write : c.writes) {
      for (const Report& report : tablet.Feed(write)) read.push_back(report);
    }
    EXPECT_EQ(read, c.reports) << c.what;
    EXPECT_TRUE(tablet.device->Trouble().empty()) << c.what;
  }
}

TEST(TabletDeviceReports, AfterSynDroppedTheFrameIsTheDevicesStateAsReadFromIt) {
  PipeTablet tablet;
  EXPECT_EQ(tablet.Feed({Key(BTN_TOOL_PEN, 1), X(2540), Y(FromTop(1000)), kSyn}),
            (std::vector<Report>{{1000, 1000, kNone}}));
  // The kernel lost events: what it still sends of that frame is stale, the device's state is not.
  tablet.side.state.x = 7620;
  // Set before the Feed below, because the device fetches this state while it handles the dropped
  // frame.
  tablet.side.state.y = FromTop(1000);
  // The side button is left up here although the stale events press it. If those events were
  // applied, a kTwo report would follow the kOne.
  tablet.side.state.down.set(BTN_TOOL_PEN).set(BTN_TOUCH);
  // X(9999) belongs to the same broken frame although it came before kDropped, so it must vanish
  // too. The position is the state's 7620 units, 3000 counts, and the tip, up before and down now,
  // counts as a press.
  EXPECT_EQ(tablet.Feed({X(9999), kDropped, X(12345), Key(BTN_STYLUS, 1), kSyn}),
            (std::vector<Report>{{3000, 1000, kOne}}));
  // From there on as before; the tip held since is no new press.
  EXPECT_EQ(tablet.Feed({X(7874), kSyn}), (std::vector<Report>{{3100, 1000, kNone}}));
  // The pen taken away while events were lost: no reading until it is back.
  tablet.side.state.down.reset();
  // The tip was down when the pen vanished, so its release is reported at the last known place,
  // 3100. The motion fed next gives nothing because no tool is near.
  EXPECT_EQ(tablet.Feed({kDropped, kSyn}), (std::vector<Report>{{3100, 1000, kNone}}));
  EXPECT_EQ(tablet.Feed({X(0), kSyn}), (std::vector<Report>{}));
}

TEST(TabletDeviceReports, APenThereAtTheStartIsNoPressAndMovesFromWhereItIs) {
  TabletDeviceState now;
  now.x = 2540;
  now.y = FromTop(1000);
  // The tip is already down when the device is made. That is the starting state, not a change, so
  // it must not reach the module as a click.
  now.down.set(BTN_TOOL_PEN).set(BTN_TOUCH);
  PipeTablet tablet(PenTablet(), kTabletCountsPerInch, now);
  // A complete frame that changes neither place nor buttons: a press wrongly kept from the start
  // would show up here.
  EXPECT_EQ(tablet.Feed({Pressure(10), kSyn}), (std::vector<Report>{}));
  EXPECT_EQ(tablet.Feed({X(2794), kSyn}), (std::vector<Report>{{1100, 1000, kNone}}));
  // Two frames in one write give two reports. The release has to be seen first for the same tip to
  // count as a new press.
  EXPECT_EQ(tablet.Feed({Key(BTN_TOUCH, 0), kSyn, Key(BTN_TOUCH, 1), kSyn}),
            (std::vector<Report>{{1100, 1000, kNone}, {1100, 1000, kOne}}));
}

// The pump reads a press still held as pressed: each report says which button is down after it,
// button one before button two.
TEST(TabletDeviceReports, EachReportSaysTheButtonHeldAfterIt) {
  PipeTablet tablet;
  std::vector<TabletButton> held;
  // Keeps the input events themselves instead of using PipeTablet::Feed, since the button held is
  // compared here, not the one pressed.
  const auto feed = [&](const std::vector<TabletEvent>& events) {
    WriteTabletEvents(tablet.writeFd, events);
    std::vector<InputEvent> reports;
    tablet.device->ReadReady(reports);
    for (const InputEvent& report : reports) held.push_back(report.held);
  };
  feed({Key(BTN_TOOL_PEN, 1), X(0), Y(0), kSyn});
  feed({Key(BTN_TOUCH, 1), kSyn});
  feed({X(2540), kSyn});  // drawn with the tip down
  // This press is button two, yet the tip is still down and comes first, so held stays kOne. Once
  // the tip lifts in the next frame, held becomes kTwo.
  feed({Key(BTN_STYLUS, 1), kSyn});
  feed({Key(BTN_TOUCH, 0), kSyn});
  // The second side button is reported when pressed but is not counted as held, so with the first
  // one up the result is kNone.
  feed({Key(BTN_STYLUS2, 1), Key(BTN_STYLUS, 0), kSyn});
  feed({Key(BTN_TOUCH, 1), kSyn});
  feed({Key(BTN_TOOL_PEN, 0), kSyn});  // lifted away with the tip down
  EXPECT_EQ(held, (std::vector<TabletButton>{kNone, kOne, kOne, kOne, kTwo, kNone, kOne, kNone}));
}

// The writer's end closed is the device unplugged: what came before it is still read, then the
// descriptor is closed (no wait wakes for it again) and the user is told on leaving.
TEST(TabletDeviceUnplug, TheWriteEndClosedEndsTheTabletNotTheRun) {
  for (const bool socketPair : {false, true}) {
    PipeTablet tablet(PenTablet(), kTabletCountsPerInch, {}, socketPair);
    EXPECT_EQ(tablet.Feed({Key(BTN_TOOL_PEN, 1), X(2540), Y(FromTop(1000)), kSyn}).size(), 1u);
    EXPECT_GE(tablet.device->WaitFd(), 0);
    // Written before the close, so the records stay in the buffer and can still be read after the
    // writer has gone.
    WriteTabletEvents(tablet.writeFd, {Key(BTN_TOUCH, 1), kSyn});
    tablet.Unplug();
    std::vector<InputEvent> reports;
    // This read returns the buffered press. The end of input shows only on the read after it,
    // which is why ReadReady is called twice before WaitFd is checked.
    tablet.device->ReadReady(reports);
    ASSERT_EQ(reports.size(), 1u) << socketPair;
    EXPECT_EQ(reports[0].pressed, kOne);
    tablet.device->ReadReady(reports);  // the end of the records, once they are read
    // A negative descriptor is skipped by poll. If the old one were kept, its end of input would
    // wake every wait at once.
    EXPECT_EQ(tablet.device->WaitFd(), -1);
    EXPECT_EQ(tablet.device->Trouble(),
              std::vector<std::string>{
                  "the tablet /dev/input/event7 (\"pipe pen tablet\") went away during the run (No such device); "
                  "the mouse stood in for it from then on"});
    // Whatever the wait still asks of it does nothing.
    tablet.device->ReadReady(reports);
    tablet.device->Release();
    tablet.device->Take();
    EXPECT_EQ(reports.size(), 1u);
    // Only the grab made at construction is listed: after the unplug, Release and Take must not
    // ask anything of the closed descriptor.
    EXPECT_EQ(tablet.side.grabs, (std::vector<bool>{true}));
  }
}

TEST(TabletDeviceGrab, TakenAtTheStartLetGoAndTakenAgainWithoutWhatCameMeanwhile) {
  PipeTablet tablet;
  // The link notes each request, true for taking and false for letting go. The first comes from
  // the constructor, with no call to Take.
  EXPECT_EQ(tablet.side.grabs, (std::vector<bool>{true}));
  EXPECT_EQ(tablet.Feed({Key(BTN_TOOL_PEN, 1), X(2540), Y(FromTop(1000)), kSyn}).size(), 1u);
  tablet.device->Release();
  tablet.device->Release();  // once is enough
  // Others had the tablet: their press and motion are not the module's.
  WriteTabletEvents(tablet.writeFd, {Key(BTN_TOUCH, 1), X(5080), kSyn});
  // Set before Take, which has to start again from the device's present state and not from the
  // place last reported.
  tablet.side.state.x = 5080;
  tablet.side.state.y = FromTop(1000);
  tablet.side.state.down.set(BTN_TOOL_PEN).set(BTN_TOUCH);
  tablet.device->Take();
  tablet.device->Take();
  // The second Release and the second Take add no entry, so repeated calls send no further request
  // to the device.
  EXPECT_EQ(tablet.side.grabs, (std::vector<bool>{true, false, true}));
  // 5334 units are 2100 counts. The jump to 2000 made meanwhile gives no report of its own, and
  // the tip, already down when the tablet was taken back, is no press.
  EXPECT_EQ(tablet.Feed({X(5334), kSyn}), (std::vector<Report>{{2100, 1000, kNone}}));
  EXPECT_TRUE(tablet.device->Trouble().empty());
}

TEST(TabletDeviceGrab, ARefusedGrabIsToldOnceAndTheTabletStillRead) {
  PipeTabletSide side;
  side.description = PenTablet();
  // Has to be set before the device exists, as the constructor already asks for the grab.
  // PipeTablet offers no way to do that, so this test builds its parts by hand.
  side.refuseGrabs = EBUSY;
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  TabletDevice device("/dev/input/by-id/usb-pen-event-stylus", std::make_unique<PipeTabletLink>(fds[0], side),
                      kTabletCountsPerInch);
  device.Release();  // never taken: nothing to let go
  device.Take();
  // Two attempts, both refused, and no false between them: a grab that was not granted is not let
  // go. Take tries again each time, while the message below appears once.
  EXPECT_EQ(side.grabs, (std::vector<bool>{true, true}));
  EXPECT_EQ(
      device.Trouble(),
      std::vector<std::string>{
          "the tablet /dev/input/by-id/usb-pen-event-stylus (\"pipe pen tablet\") could not be taken for the module "
          "alone (Device or resource busy): another program holds it, and the module may get none of its reports"});
  WriteTabletEvents(fds[1], {Key(BTN_TOOL_PEN, 1), kSyn});
  std::vector<InputEvent> reports;
  device.ReadReady(reports);
  // A refused grab does not stop reading: the pen coming near is reported as usual.
  EXPECT_EQ(reports.size(), 1u);
  close(fds[1]);
}

TEST(TabletDeviceProbe, APenOrAPuckOnAbsoluteAxesIsATabletNothingElse) {
  // Sets just what the decision rests on, the absolute flag and the keys. The name and the axis
  // ranges stay at their defaults.
  const auto device = [](bool absolute, std::vector<int> keys) {
    TabletDescription description;
    description.absolute = absolute;
    for (const int code : keys) description.keys.set(code);
    return description;
  };
  const std::string noTool = "it has no pen and no puck (a touchpad or a touchscreen?)";
  // This reason is given first when both apply: the mouse below has neither absolute axes nor a
  // tool, and is told about its axes.
  const std::string notAbsolute = "it reports no absolute X and Y";
  const struct {
    const char* what;
    TabletDescription description;
    // Empty when the device is accepted as a tablet, otherwise the exact reason. A finger tool
    // beside a pen does not rule a device out, but a finger or touch alone is not enough.
    std::optional<std::string> why;
  } cases[] = {
      {"a pen tablet", PenTablet(), std::nullopt},
      {"a puck digitizer", Puck({BTN_LEFT, BTN_RIGHT}), std::nullopt},
      {"a lens cursor alone", device(true, {BTN_TOOL_LENS, BTN_0}), std::nullopt},
      {"a pen display that takes touch too", device(true, {BTN_TOOL_PEN, BTN_TOOL_FINGER, BTN_TOUCH}), std::nullopt},
      {"a touchpad", device(true, {BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP, BTN_TOUCH, BTN_LEFT}), noTool},
      {"a touchscreen", device(true, {BTN_TOUCH}), noTool},
      {"a mouse", device(false, {BTN_LEFT, BTN_RIGHT}), notAbsolute},
      {"a pen without absolute axes", device(false, {BTN_TOOL_PEN, BTN_TOUCH}), notAbsolute},
  };
  for (const auto& c : cases) EXPECT_EQ(WhyNotATablet(c.description), c.why) << c.what;
}

}  // namespace
}  // namespace xq::test
