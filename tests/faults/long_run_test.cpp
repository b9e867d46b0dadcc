// A long run keeps its resident set flat: ten thousand moves through the DBU list and a
// thousand rounds through the refusal of a broken definition and back to the list, in one run.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "fault_run.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;

// Down and up again, the mark back where it was after an even number.
std::string ListMoves(int moves) {
  std::string keys;
  for (int i = 0; i < moves; ++i) keys += e2e::KeyBytes(i % 2 == 0 ? e2e::NamedKey::Down : e2e::NamedKey::Up);
  return keys;
}

// The marked DBU chosen for a change, its definition refused, "NO" to redefining it: the list again.
std::string RefusalRounds(int rounds) {
  std::string keys;
  for (int i = 0; i < rounds; ++i) keys += "x\r\r";
  return keys;
}

// Bytes a write: fewer keys than the module keeps typed ahead (it drops the rest), each burst
// let settle before the next.
constexpr size_t kBurst = 240;

// Sends the keys a burst at a time, each taken in and answered before the next.
testing::AssertionResult Type(PtySession& session, const std::string& keys) {
  for (size_t at = 0; at < keys.size(); at += kBurst) {
    session.Send(keys.substr(at, kBurst));
    if (testing::AssertionResult settled = session.WaitForQuiet(20ms, 10s); !settled) return settled;
  }
  return testing::AssertionSuccess();
}

TEST(LongRun, KeepsTheResidentSetFlat) {
  std::string dbu = DemoFile("XQ.DBU");
  const size_t second = dbu.find('\n') + 1;
  dbu.replace(second, dbu.find('\n', second) - second, "IN.1/tenth inch,broken");
  FaultRun run(WithEntry(WithEntry(DemoFile("XQ.HND"), "functionCode", "0"), "drawingTable[0][2]", "1"), dbu);
  run.dbu = dbu;
  run.Start();
  ASSERT_TRUE(run.session.WaitForText(25, "BUTTON #2 to return to INFO menu", 10s));
  run.session.Key(e2e::NamedKey::Down);
  ASSERT_TRUE(run.session.WaitForText(4, "IN.1", 5s));

  // Once through everything, so that what is allocated once is there at the start.
  ASSERT_TRUE(Type(run.session, ListMoves(640) + RefusalRounds(640)));
  const long long start = MemoryKiB(run.session.Pid(), "VmRSS").value_or(-1);

  ASSERT_TRUE(Type(run.session, ListMoves(10'000)));
  ASSERT_TRUE(Type(run.session, RefusalRounds(1'000)));
  const long long end = MemoryKiB(run.session.Pid(), "VmRSS").value_or(-1);

  ASSERT_GT(start, 0);
  if (kMemoryMeasured) {
    EXPECT_LT(end - start, 256) << "resident set " << start << " KiB at the start, " << end << " KiB at the end";
  }
  EXPECT_TRUE(run.session.WaitForText(25, "BUTTON #2 to return to INFO menu", 5s));
  run.session.Kill(SIGTERM);
  EXPECT_EQ(run.session.WaitExit(10s), 128 + SIGTERM);
  EXPECT_TRUE(run.FilesUntouched());
}

}  // namespace
}  // namespace xq::faults
