// The run's end and its bounds in time: a choice made is in the block before the terminal is
// given back, whatever is typed then; and one run at a time in a directory, the lock held from
// the start to the hand-back and not handed on to the sibling.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fault_run.h"
#include "support/scratch_dir.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Ctrl-C the moment the terminal is in its own modes again, where the key raises SIGINT: the
// choice is in the block by then, and no temporary file is left, whether the run then ends by
// the signal or hands back first.
TEST(TypedAhead, CtrlCOnceTheChoiceIsMadeLeavesTheChoiceInTheBlock) {
  FaultRun run;
  ASSERT_TRUE(run.StartAt(FunctionScreens()[0]));
  run.session.Key(e2e::NamedKey::Down);
  run.session.Send("x");
  const Clock::time_point bound = Clock::now() + 10s;
  while (!run.session.InputModesCooked() && Clock::now() < bound) {
  }
  run.session.Send("\x03");
  const int status = run.session.WaitExit(10s);
  EXPECT_TRUE(status == 10 || status == 128 + SIGINT) << status;
  EXPECT_NE(run.dir.Block().find("\nactiveSymbol = 2\n"), std::string::npos) << "the choice was lost";
  EXPECT_EQ(test::FileNamesIn(run.dir.WorkDir()), (std::vector<std::string>{"XQ.DBU", "XQ.HND"}));
}

// A second run beside one still in the DBU function is refused before it touches the terminal
// or a file; the first goes on and saves as if alone.
TEST(TwoRuns, TheSecondInTheSameDirectoryIsRefusedAtTheStart) {
  FaultRun first;
  ASSERT_TRUE(first.StartAt(FunctionScreens()[1]));
  PtySession second;
  second.Start({first.dir.Module()}, first.dir.WorkDir());
  EXPECT_EQ(second.WaitExit(10s), 2);
  EXPECT_EQ(second.Transcript(), "xqset: another run of xqset is working in " + first.dir.WorkDir().string() +
                                     "; finish that one before starting xqset there again\r\n");
  EXPECT_TRUE(first.FilesUntouched());
  first.session.Send(" ");
  EXPECT_EQ(first.session.WaitExit(10s), 11);
}

// The sibling started at the end finds the directory free (the lock is not passed on through
// exec), and so does a run after one ended by a signal.
TEST(TwoRuns, TheLockIsGoneOnceTheRunHandsBackOrIsEnded) {
  FaultRun run;
  const std::filesystem::path sibling = std::filesystem::path(run.dir.Module()).parent_path() / "XQINFO.EXE";
  std::ofstream(sibling) << "#!/bin/sh\nif flock -n . true; then echo free; else echo held; fi > sibling\n";
  std::filesystem::permissions(sibling, std::filesystem::perms::owner_all);
  ASSERT_TRUE(run.StartAt(FunctionScreens()[1]));
  run.session.Send(" ");
  EXPECT_EQ(run.session.WaitExit(10s), 0);
  EXPECT_EQ(run.dir.StartedSibling(), "free\n");

  const FunctionScreen& list = FunctionScreens()[1];
  PtySession ended;
  ended.Start({run.dir.Module()}, run.dir.WorkDir());
  ASSERT_TRUE(ended.WaitForText(list.row, list.text, 10s));
  ended.Kill(SIGTERM);
  EXPECT_EQ(ended.WaitExit(10s), 128 + SIGTERM);
  PtySession next;
  next.Start({run.dir.Module()}, run.dir.WorkDir());
  EXPECT_TRUE(next.WaitForText(list.row, list.text, 10s));
}

}  // namespace
}  // namespace xq::faults
