#include "platform/input_pump.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

TEST(InputPump, APressIsReadWhereItWasMadeWhateverArrivesWithIt) {
  Rig rig;
  rig.script.Mouse(5, 5, TabletButton::One).Mouse(6, 9).Mouse(7, 9).Mouse(7, 10, TabletButton::Two).Mouse(8, 10);
  // A poll looks for keys before and after its wait, and so takes everything that arrived.
  EXPECT_FALSE(rig.pump.TakeKey());
  rig.pump.WaitIfIdle();
  EXPECT_FALSE(rig.pump.TakeKey());
  int16_t x = 0, y = 0, status = 0;
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(x, TabletXForCell(4));
  EXPECT_EQ(y, TabletYForCell(4));
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(status, 2);  // the motion before the next press is passed over
  EXPECT_EQ(y, TabletYForCell(6));
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(y, TabletYForCell(7));
  EXPECT_FALSE(rig.pump.TakeTabletReport(x, y, status));
}

TEST(InputPump, APressNobodyReadIsOverOnceAKeyTypedAfterItIsTaken) {
  int16_t x = 0, y = 0, status = 0;
  Rig before;  // a key typed before the press leaves it to be read
  before.script.Key("a").Mouse(5, 5, TabletButton::One).Mouse(5, 5);
  EXPECT_EQ(before.pump.TakeKey(), "a");
  EXPECT_TRUE(before.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(status, 1);

  Rig after;  // a click while a message waits for a key, then motion and the key
  after.script.Mouse(5, 5, TabletButton::One).Mouse(5, 5).Mouse(6, 7).Key("k");
  EXPECT_EQ(after.pump.TakeKey(), "k");
  EXPECT_TRUE(after.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(status, 0);  // the newest report's
  EXPECT_EQ(x, TabletXForCell(6));
  EXPECT_FALSE(after.pump.TakeTabletReport(x, y, status));
}

TEST(InputPump, HoldsOnlyAFewReportsBehindAnUnreadPress) {
  Rig rig;
  rig.script.Mouse(1, 1, TabletButton::One);
  for (int i = 0; i < 1000; ++i) rig.script.Mouse(2, 1 + i % 80, TabletButton::One).Mouse(3, 1 + i % 80);
  rig.script.Mouse(9, 9);
  EXPECT_FALSE(rig.pump.TakeKey());
  int16_t x = 0, y = 0, status = 0;
  int reads = 0;
  while (rig.pump.TakeTabletReport(x, y, status)) ++reads;
  EXPECT_LE(reads, 33);
  EXPECT_EQ(x, TabletXForCell(8));  // the newest is never lost
  EXPECT_EQ(y, TabletYForCell(8));
}

TEST(InputPump, KeepsAFewHundredKeysTypedAheadAndDropsTheRest) {
  Rig rig;
  for (int i = 0; i < 300; ++i) rig.script.Key(std::to_string(i));
  rig.script.Mouse(3, 3);
  std::vector<std::string> taken;
  while (std::optional<std::string> key = rig.pump.TakeKey()) taken.push_back(*key);
  ASSERT_EQ(taken.size(), 256u);
  EXPECT_EQ(taken.front(), "0");
  EXPECT_EQ(taken.back(), "255");
  int16_t x = 0, y = 0, status = 0;
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status)) << "the report after them is kept";
}

TEST(InputPump, KeysAndTabletReportsDoNotLoseEachOther) {
  Rig rig;
  rig.script.Key("a").Mouse(3, 3).Key("b");
  EXPECT_EQ(rig.pump.TakeKey(), "a");
  int16_t x = 0, y = 0, status = 0;
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(rig.pump.TakeKey(), "b");
}

TEST(InputPump, TheTabletStandsWhereTheBlockLeftItUntilTheMouseReportsThenWhereTheMouseIs) {
  Rig rig;
  rig.pump.StartTabletAt(1000, -2000);
  int16_t x = 0, y = 0, status = 0;
  EXPECT_FALSE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(y, -2000);
  EXPECT_FALSE(rig.pump.TabletHasReported());
  rig.script.Mouse(20, 70);
  EXPECT_TRUE(rig.pump.TakeTabletReport(x, y, status));
  EXPECT_EQ(x, TabletXForCell(69));
  EXPECT_EQ(y, TabletYForCell(19));
  EXPECT_TRUE(rig.pump.TabletHasReported());
}

}  // namespace
}  // namespace xq::test
