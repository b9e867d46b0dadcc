#include "platform/input_pump.h"

#include <gtest/gtest.h>

#include "rig/rig.h"

namespace xq::test {
namespace {

TEST(InputPump, APassThatFoundNothingWaitsOnTheTerminal) {
  Rig rig;
  rig.pump.WaitIfIdle();  // the first pass after start never waits
  rig.script.Later().Key("k");
  EXPECT_FALSE(rig.pump.TakeKey());
  rig.pump.WaitIfIdle();  // nothing came: waits, and the key arrives
  EXPECT_EQ(rig.pump.TakeKey(), "k");
  EXPECT_EQ(rig.script.shows(), 1);  // the screen was shown before waiting
}

TEST(InputPump, AReportThatArrivedWhileLookingForKeysIsNotWaitedPast) {
  Rig rig;
  rig.pump.WaitIfIdle();  // from here a pass that takes nothing waits
  rig.script.Mouse(5, 5);
  EXPECT_FALSE(rig.pump.TakeKey());  // drains the report
  EXPECT_NO_THROW(rig.pump.WaitIfIdle());
  int16_t x = 0, y = 0, status = 9;
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(x, TabletXForCell(4));
  EXPECT_EQ(status, 0);
}

TEST(InputPump, APressIsKeptUntilReadWhateverMotionFollows) {
  Rig rig;
  rig.script.Mouse(5, 5, TabletButton::One).Mouse(6, 9).Mouse(7, 9);
  int16_t x = 0, y = 0, status = 0;
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(x, TabletXForCell(4));  // delivered where it was pressed
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(y, TabletYForCell(6));  // the motions after it merge into one report
  EXPECT_FALSE(rig.pump.TakeTabletReport(x, y, status));
}

TEST(InputPump, KeysAndTabletReportsDoNotLoseEachOther) {
  Rig rig;
  rig.script.Key("a").Mouse(3, 3).Key("b");
  EXPECT_EQ(rig.pump.TakeKey(), "a");
  int16_t x = 0, y = 0, status = 0;
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(rig.pump.TakeKey(), "b");
}

TEST(InputPump, AMouseTakesTheTabletUpWhereTheSiblingLeftIt) {
  Rig rig;
  rig.pump.FollowMouseFrom(1000, -2000);
  int16_t x = 0, y = 0, status = 0;
  rig.pump.TakeTabletReport(x, y, status);
  EXPECT_EQ(x, 1000);  // before the mouse reports
  rig.script.Mouse(20, 70);
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(x, 1000);  // the first report moves nothing
  EXPECT_EQ(y, -2000);
  rig.script.Mouse(19, 72, TabletButton::One);
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(x, 1000 + 2 * kTabletCountsPerCell);  // later ones by the mouse's travel
  EXPECT_EQ(y, -2000 + kTabletCountsPerCell);
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace xq::test
