// "XQ.DBU" beyond what the module uses, and changed under a running module: a redefinition is
// saved with everything the block did not take copied as it was, the file saved is always one
// the next run reads, and a file that is no longer the one read is not written over.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "fault_run.h"
#include "platform/whole_file.h"
#include "support/scratch_dir.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;
using e2e::NamedKey;

constexpr std::string_view kPickPrompt = "BUTTON #2 to return to INFO menu";
constexpr std::string_view kEditorPrompt = "to cancel new definitions";

// Where line n (from 1) of the file's bytes starts.
size_t LineStart(const std::string& bytes, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
  return start;
}

std::string WithLine(std::string bytes, int n, const std::string& line) {
  const size_t start = LineStart(bytes, n);
  return bytes.replace(start, bytes.find("\r\n", start) - start, line);
}

// On the DBU list: DBU 45 redefined as "MM" of one millimetre a unit, and the list left.
[[nodiscard]] testing::AssertionResult RedefineAndLeave(PtySession& session) {
  session.Key(NamedKey::Right, 2);
  session.Key(NamedKey::Down, 4);
  session.Send("x");
  if (auto shown = session.WaitForText(25, "BUTTON #2 for no change", 5s); !shown) return shown;
  session.Send("R");
  if (auto shown = session.WaitForText(21, "NEW DEFINITIONS", 5s); !shown) return shown;
  session.Send("MM");
  session.Key(NamedKey::Enter);
  session.Key(NamedKey::Escape);
  if (auto shown = session.WaitForText(24, kEditorPrompt, 5s); !shown) return shown;
  session.Send("4");
  session.Send("1=1mm");
  session.Key(NamedKey::Enter);
  if (auto shown = session.WaitForText(24, kEditorPrompt, 5s); !shown) return shown;
  session.Key(NamedKey::Enter);
  if (auto shown = session.WaitForText(25, kPickPrompt, 5s); !shown) return shown;
  session.Send(" ");
  return testing::AssertionSuccess();
}

// A file of about 1 MiB (a short line 45 and a tail of 10,000 lines after the 60th) that the
// redefinition makes longer than 1 MiB: saved with the tail byte for byte, and the next run
// reads it as it did the first.
TEST(LargeDbuFile, IsSavedWithItsTailAsReadAndReadAgainByTheNextRun) {
  std::string dbu = WithLine(DemoFile("XQ.DBU"), 45, "X,1=1m");
  std::string tail;
  for (int i = 0; i < 10'000; ++i) tail += "tail line " + std::to_string(i) + std::string(88, '.') + "\n";
  tail += std::string(1024 * 1024 - 1 - dbu.size() - tail.size(), 'z');
  dbu += tail;
  ASSERT_EQ(dbu.size(), kMostWholeFileBytes - 1);
  FaultRun run(DemoFile("XQ.HND"), dbu);
  ASSERT_TRUE(run.StartAt(FunctionScreens()[1]));
  ASSERT_TRUE(RedefineAndLeave(run.session));
  EXPECT_EQ(run.session.WaitExit(10s), 11);

  const std::string saved = run.dir.ReadWorkFile("XQ.DBU");
  EXPECT_GT(saved.size(), kMostWholeFileBytes);
  const size_t line45 = LineStart(saved, 45);
  const std::string newLine = saved.substr(line45, saved.find("\r\n", line45) - line45);
  EXPECT_TRUE(newLine.starts_with("MM,")) << newLine;
  EXPECT_TRUE(saved == WithLine(dbu, 45, newLine)) << "not the old file with line 45 replaced";

  PtySession next;
  next.Start({run.dir.Module()}, run.dir.WorkDir());
  EXPECT_TRUE(next.WaitForText(FunctionScreens()[1].row, FunctionScreens()[1].text, 10s));
  EXPECT_EQ(next.RowText(24).substr(0, 20), " Current DBU is # 45");
}

// Another program replaces the file while the list waits: the save refuses to write over what
// it did not read, after each key, until the user leaves without saving; the other program's
// file stays, with nothing left beside it.
TEST(DbuFileReplacedMeanwhile, IsNotWrittenOverAndTheSaveCanBeGivenUp) {
  FaultRun run;
  ASSERT_TRUE(run.StartAt(FunctionScreens()[1]));
  const std::string theirs = WithLine(run.dbu, 50, "THEIRS,1=1m");
  run.dir.WriteWorkFile("XQ.DBU.theirs", theirs);
  std::filesystem::rename(run.dir.WorkDir() / "XQ.DBU.theirs", run.dir.WorkDir() / "XQ.DBU");
  ASSERT_TRUE(RedefineAndLeave(run.session));
  ASSERT_TRUE(run.session.WaitForText(24, "DEVICE I/O ERROR", 5s));
  run.session.Send("a");  // tried again: refused again
  ASSERT_TRUE(run.session.WaitForText(25, "DOS Error # 57", 5s));
  run.session.Key(NamedKey::Escape);
  ASSERT_TRUE(run.session.WaitForText(24, "XQ.DBU  NOT SAVED", 5s));
  run.session.Send("Y");
  EXPECT_EQ(run.session.WaitExit(10s), 11);
  EXPECT_TRUE(run.dir.ReadWorkFile("XQ.DBU") == theirs) << "written over";
  EXPECT_EQ(test::FileNamesIn(run.dir.WorkDir()), (std::vector<std::string>{"XQ.DBU", "XQ.HND"}));
}

// A block that its save would make larger than a run reads (a module entry missing from a file
// of 1 MiB, which the save appends) is refused before anything is written: the message, status
// 3, the old block whole.
TEST(LargeBlock, WhoseSaveWouldPassTheBoundIsNotWritten) {
  std::string block = DemoFile("XQ.HND");
  block.erase(block.find("snapX = 0\n"), 10);
  block = WithEntry(block, "drawingTable[0][2]", "0");
  block += "# padding\n";
  block += std::string(kMostWholeFileBytes - block.size() - 1, '#') + "\n";
  ASSERT_EQ(block.size(), kMostWholeFileBytes);
  FaultRun run(block);
  run.Start();
  EXPECT_EQ(run.session.WaitExit(10s), 3);
  const std::string& said = run.session.Transcript();
  EXPECT_TRUE(said.starts_with("xqset: cannot write XQ.HND: it would be ")) << said;
  EXPECT_NE(said.find(" bytes, more than the 1048576 a run reads"), std::string::npos) << said;
  EXPECT_TRUE(run.FilesUntouched());
}

}  // namespace
}  // namespace xq::faults
