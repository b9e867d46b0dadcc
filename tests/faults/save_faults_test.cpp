// Saves that fail or are cut off: whatever step fails, and wherever the process is killed, the
// block is the old one or the new one, whole, and no temporary file is left.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "fault_run.h"
#include "platform/whole_file.h"
#include "support/private_mount.h"
#include "support/scratch_dir.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;
using test::FileNamesIn;
using test::PrivateMount;
using test::ScratchDir;

const std::string kOld = "tabletX = 1\n";
const std::string kNew = "tabletX = 2\n# longer than the old one\n";

const char* StepName(ReplaceStep step) {
  switch (step) {
    case ReplaceStep::Create:
      return "Create";
    case ReplaceStep::Write:
      return "Write";
    case ReplaceStep::Copy:
      return "Copy";
    case ReplaceStep::Flush:
      return "Flush";
    case ReplaceStep::Rename:
      return "Rename";
    case ReplaceStep::DirectoryFlush:
      return "DirectoryFlush";
  }
  return "?";
}

// --- a step that fails, with the errno of a full or a read-only disk ---

struct StepFailure {
  ReplaceStep step;
  int error;
  const char* message;  // how the failure is told, before the errno's text
};

void PrintTo(const StepFailure& failure, std::ostream* out) { *out << StepName(failure.step); }

class FailingStep : public testing::TestWithParam<StepFailure> {};

TEST_P(FailingStep, LeavesTheOldFileWholeAndNoTemporary) {
  const auto [step, error, message] = GetParam();
  ScratchDir dir;
  dir.WriteFile("XQ.HND", kOld);
  const ReplaceSeam seam{[step = step, error = error](ReplaceStep now) { return now == step ? error : 0; }, {}};
  try {
    ReplaceFileAtomically(dir / "XQ.HND", kNew, seam);
    FAIL() << "the save did not fail";
  } catch (const std::system_error& failure) {
    EXPECT_EQ(failure.code().value(), error);
    EXPECT_TRUE(std::string(failure.what()).starts_with(message)) << failure.what();
    EXPECT_TRUE(std::string(failure.what()).ends_with(std::strerror(error))) << failure.what();
  }
  EXPECT_EQ(dir.ReadFile("XQ.HND"), kOld);
  EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"XQ.HND"});
}

INSTANTIATE_TEST_SUITE_P(Save, FailingStep,
                         testing::Values(StepFailure{ReplaceStep::Create, EROFS, "creating "},
                                         StepFailure{ReplaceStep::Write, ENOSPC, "writing "},
                                         StepFailure{ReplaceStep::Flush, ENOSPC, "flushing "},
                                         StepFailure{ReplaceStep::Rename, EROFS, "replacing "}),
                         [](const testing::TestParamInfo<StepFailure>& failure) {
                           return StepName(failure.param.step);
                         });

TEST(FailingStep, AFailedFlushOfTheDirectoryComesAfterTheNewFileIsInPlace) {
  ScratchDir dir;
  dir.WriteFile("XQ.HND", kOld);
  ReplaceFileAtomically(dir / "XQ.HND", kNew,
                        ReplaceSeam{[](ReplaceStep now) { return now == ReplaceStep::DirectoryFlush ? EIO : 0; }, {}});
  EXPECT_EQ(dir.ReadFile("XQ.HND"), kNew);
  EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"XQ.HND"});
}

// --- a kill before the first step and after each one ---

struct KillPoint {
  const char* name;
  ReplaceStep step;
  bool afterIt;
  bool newFileInPlace;
};

void PrintTo(const KillPoint& point, std::ostream* out) { *out << point.name; }

class KilledSave : public testing::TestWithParam<KillPoint> {};

// Replaces the working directory's file with bytes in a child process killed at the point.
void ReplaceAndDie(const ModuleDir& dir, const std::string& name, const std::string& bytes, const KillPoint& point) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const auto killHere = [&](ReplaceStep now, bool after) {
      if (now == point.step && after == point.afterIt) raise(SIGKILL);
    };
    ReplaceFileAtomically(dir.WorkDir() / name, bytes,
                          ReplaceSeam{[&](ReplaceStep now) { return killHere(now, false), 0; },
                                      [&](ReplaceStep now) { killHere(now, true); }});
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The next run of the module clears what the killed one left, of both files.
TEST_P(KilledSave, LeavesTheOldOrTheNewFileWholeAndTheNextRunNoTemporary) {
  const KillPoint point = GetParam();
  FaultRun run(WithEntry(DemoFile("XQ.HND"), "drawingTable[0][2]", "0"));
  const std::string newBlock = run.block + "# the new one\n";
  const std::string newDbu = run.dbu + "NEW/new unit,1=1\n";
  run.dir.WriteBlock(run.block);
  run.dir.WriteWorkFile("XQ.DBU", run.dbu);
  ASSERT_NO_FATAL_FAILURE(ReplaceAndDie(run.dir, "XQ.HND", newBlock, point));
  ASSERT_NO_FATAL_FAILURE(ReplaceAndDie(run.dir, "XQ.DBU", newDbu, point));
  EXPECT_EQ(run.dir.Block(), point.newFileInPlace ? newBlock : run.block);
  EXPECT_EQ(run.dir.ReadWorkFile("XQ.DBU"), point.newFileInPlace ? newDbu : run.dbu);

  run.session.Start({run.dir.Module()}, run.dir.WorkDir());
  EXPECT_EQ(run.session.WaitExit(10s), 11);
  EXPECT_EQ(FileNamesIn(run.dir.WorkDir()), (std::vector<std::string>{"XQ.DBU", "XQ.HND"}));
}

INSTANTIATE_TEST_SUITE_P(Save, KilledSave,
                         testing::Values(KillPoint{"BeforeCreating", ReplaceStep::Create, false, false},
                                         KillPoint{"AfterCreating", ReplaceStep::Create, true, false},
                                         KillPoint{"AfterWriting", ReplaceStep::Write, true, false},
                                         KillPoint{"AfterFlushing", ReplaceStep::Flush, true, false},
                                         KillPoint{"BeforeRenaming", ReplaceStep::Rename, false, false},
                                         KillPoint{"AfterRenaming", ReplaceStep::Rename, true, true},
                                         KillPoint{"AfterFlushingTheDirectory", ReplaceStep::DirectoryFlush, true,
                                                   true}),
                         [](const testing::TestParamInfo<KillPoint>& point) { return point.param.name; });

// Only leftovers of the save's own naming whose writer is gone are removed.
TEST(Leftovers, OfAWriterStillThereOrOfAnotherNamingStay) {
  FaultRun run(WithEntry(DemoFile("XQ.HND"), "drawingTable[0][2]", "0"));
  const std::vector<std::string> kept = {
      "XQ.HND." + std::to_string(getpid()) + ".abcdefghij.tmp",  // this test is its writer
      "XQ.HND.backup", "XQ.HND.1.abc.tmp", "XQ.DBU.tmp", "OTHER.999999.abcdefghij.tmp"};
  for (const std::string& name : kept) run.dir.WriteWorkFile(name, "mine");
  run.Start();
  EXPECT_EQ(run.session.WaitExit(10s), 11);
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"XQ.DBU", "XQ.HND"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FileNamesIn(run.dir.WorkDir()), expected);
}

// The leftovers of both files whose writer is gone are removed, by a run that hands back at once
// as by one that shows a screen first (it removes them once the screen is out).
TEST(Leftovers, OfAGoneWriterGoForBothFiles) {
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  for (const bool showsAScreen : {false, true}) {
    SCOPED_TRACE(showsAScreen ? "shows a screen" : "hands back at once");
    FaultRun run(showsAScreen ? DemoFile("XQ.HND") : WithEntry(DemoFile("XQ.HND"), "drawingTable[0][2]", "0"));
    for (const char* file : {"XQ.HND", "XQ.DBU"}) {
      run.dir.WriteWorkFile(std::string(file) + "." + std::to_string(gone) + ".abcdefghij.tmp", "cut off");
    }
    if (showsAScreen) {
      ASSERT_TRUE(run.StartAt(FunctionScreens()[0]));
      run.session.Key(e2e::NamedKey::Enter);
      EXPECT_EQ(run.session.WaitExit(10s), 10);
    } else {
      run.Start();
      EXPECT_EQ(run.session.WaitExit(10s), 11);
    }
    EXPECT_EQ(FileNamesIn(run.dir.WorkDir()), (std::vector<std::string>{"XQ.DBU", "XQ.HND"}));
  }
}

// A file linked in under the name the save would once have chosen (the name and the pid) is
// neither written through nor has its mode changed.
TEST(PlantedLink, UnderAGuessableTemporaryNameIsLeftAlone) {
  FaultRun run;
  const ScratchDir elsewhere;
  elsewhere.WriteFile("victim", "precious\n");
  ASSERT_EQ(chmod((elsewhere / "victim").c_str(), 0640), 0);
  ASSERT_TRUE(run.StartAt(FunctionScreens()[0]));
  const std::filesystem::path planted = run.dir.WorkDir() / ("XQ.HND." + std::to_string(run.session.Pid()) + ".tmp");
  ASSERT_EQ(link((elsewhere / "victim").c_str(), planted.c_str()), 0);
  run.session.Key(e2e::NamedKey::Enter);
  EXPECT_EQ(run.session.WaitExit(10s), 10);
  EXPECT_TRUE(elsewhere.ReadFile("victim") == "precious\n") << "written through the link";
  struct stat status {};
  ASSERT_EQ(stat((elsewhere / "victim").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// --- the real module on a disk of its own ---
// (Where no disk can be mounted these skip: the full disk is made real at each step of the save
// through the replace's seam (FailingStep above), the read-only one by the tests after them,
// through the permissions of the files' owner.)

// A run that does nothing but hand back, so it writes the block at once.
class OwnDisk : public testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateMount::Available()) GTEST_SKIP() << "no right to mount";
  }
  // A small tmpfs as the working directory, with the block and the DBU file on it.
  PrivateMount DiskWithTheFiles() const {
    PrivateMount disk = PrivateMount::Tmpfs(run.dir.WorkDir(), 64 * 1024);
    run.dir.WriteBlock(run.block);
    run.dir.WriteWorkFile("XQ.DBU", run.dbu);
    return disk;
  }
  FaultRun run{WithEntry(DemoFile("XQ.HND"), "drawingTable[0][2]", "0")};
};

TEST_F(OwnDisk, AFullOneFailsTheSaveWithItsReasonAndKeepsTheOldBlock) {
  const PrivateMount disk = DiskWithTheFiles();
  disk.FillUp();
  run.session.Start({run.dir.Module()}, run.dir.WorkDir());
  EXPECT_EQ(run.session.WaitExit(10s), 3);
  EXPECT_NE(run.session.Transcript().find("xqset: cannot write XQ.HND: writing "), std::string::npos)
      << run.session.Transcript();
  EXPECT_NE(run.session.Transcript().find(": No space left on device"), std::string::npos);
  EXPECT_EQ(run.dir.Block(), run.block);
  EXPECT_EQ(FileNamesIn(run.dir.WorkDir()), (std::vector<std::string>{"XQ.DBU", "XQ.HND", "filler"}));
}

// Refused at the start, before the user does any work that could not be saved.
TEST_F(OwnDisk, AReadOnlyOneIsRefusedBeforeTheTerminalIsTouched) {
  const PrivateMount disk = DiskWithTheFiles();
  disk.MakeReadOnly();
  run.session.Start({run.dir.Module()}, run.dir.WorkDir());
  EXPECT_EQ(run.session.WaitExit(10s), 2);
  EXPECT_EQ(run.session.Transcript(), "xqset: XQ.HND is read-only\r\n");
  EXPECT_TRUE(run.FilesUntouched());
}

// The run's files written and given to their owner (see RunAsOwnerOfTheFiles), whose permissions
// then bind the module: change() alters them before the module starts as that owner.
void StartAsTheFilesOwner(FaultRun& run, const std::function<void()>& change) {
  run.dir.WriteBlock(run.block);
  run.dir.WriteWorkFile("XQ.DBU", run.dbu);
  std::vector<std::string> argv = run.dir.RunAsOwnerOfTheFiles();
  change();
  argv.push_back(run.dir.Module());
  run.session.Start(argv, run.dir.WorkDir());
}

// The save puts a new file beside the block; where the user may not, the run is refused at the
// start instead of failing after the user's work.
TEST(NotWritableDirectory, IsRefusedBeforeTheTerminalIsTouched) {
  FaultRun run;
  namespace fs = std::filesystem;
  StartAsTheFilesOwner(run, [&] { fs::permissions(run.dir.WorkDir(), fs::perms(0555)); });
  EXPECT_EQ(run.session.WaitExit(10s), 2);
  fs::permissions(run.dir.WorkDir(), fs::perms(0755));
  EXPECT_EQ(run.session.Transcript(), "xqset: XQ.HND cannot be written back: its directory is read-only\r\n");
  EXPECT_TRUE(run.FilesUntouched());
}

// A block its owner may not write is refused at the start as on a read-only disk, where no disk
// of the test's own can be mounted too.
TEST(ReadOnlyBlock, IsRefusedBeforeTheTerminalIsTouched) {
  FaultRun run;
  namespace fs = std::filesystem;
  StartAsTheFilesOwner(run, [&] { fs::permissions(run.dir.WorkDir() / "XQ.HND", fs::perms(0444)); });
  EXPECT_EQ(run.session.WaitExit(10s), 2);
  EXPECT_EQ(run.session.Transcript(), "xqset: XQ.HND is read-only\r\n");
  EXPECT_TRUE(run.FilesUntouched());
}

// The block's save at the end refused for real without a disk of the test's own (as the full one
// above fails it): the working directory made read-only under the running module. The save fails
// with its reason, and the old block stays with nothing left beside it.
TEST(DirectoryMadeReadOnlyDuringTheRun, FailsTheSaveWithItsReasonAndKeepsTheOldBlock) {
  FaultRun run(WithEntry(DemoFile("XQ.HND"), "functionCode", "13"));
  namespace fs = std::filesystem;
  StartAsTheFilesOwner(run, [] {});
  ASSERT_TRUE(run.session.WaitForText(FunctionScreens()[0].row, FunctionScreens()[0].text, 10s));
  fs::permissions(run.dir.WorkDir(), fs::perms(0555));
  run.session.Key(e2e::NamedKey::Enter);
  EXPECT_EQ(run.session.WaitExit(10s), 3);
  fs::permissions(run.dir.WorkDir(), fs::perms(0755));
  EXPECT_NE(run.session.Transcript().find("xqset: cannot write XQ.HND: "), std::string::npos)
      << run.session.Transcript();
  EXPECT_NE(run.session.Transcript().find(": Permission denied"), std::string::npos);
  EXPECT_TRUE(run.FilesUntouched());
}

// The link stays, and the file it points to is replaced in its own directory.
TEST(SymlinkedBlock, ReplacesTheFileItPointsTo) {
  FaultRun run;
  const ScratchDir elsewhere;
  const std::string block = WithEntry(DemoFile("XQ.HND"), "functionCode", "13");
  elsewhere.WriteFile("block", block);
  ASSERT_EQ(symlink((elsewhere / "block").c_str(), (run.dir.WorkDir() / "XQ.HND").c_str()), 0);
  run.dir.WriteWorkFile("XQ.DBU", run.dbu);
  run.session.Start({run.dir.Module()}, run.dir.WorkDir());
  ASSERT_TRUE(run.session.WaitForText(25, "BUTTON #2 to return", 10s));
  run.session.Key(e2e::NamedKey::Down);
  run.session.Send("x");
  EXPECT_EQ(run.session.WaitExit(10s), 10);
  EXPECT_TRUE(std::filesystem::is_symlink(run.dir.WorkDir() / "XQ.HND"));
  EXPECT_EQ(std::filesystem::read_symlink(run.dir.WorkDir() / "XQ.HND"), elsewhere / "block");
  EXPECT_NE(elsewhere.ReadFile("block").find("\nactiveSymbol = 2\n"), std::string::npos);
  EXPECT_EQ(FileNamesIn(run.dir.WorkDir()), (std::vector<std::string>{"XQ.DBU", "XQ.HND"}));
  EXPECT_EQ(FileNamesIn(elsewhere.Path()), std::vector<std::string>{"block"});
}

}  // namespace
}  // namespace xq::faults
