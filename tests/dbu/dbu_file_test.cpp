// Reading and writing "XQ.DBU": what the block takes of the file, what a rewrite keeps, and a
// save that fails and keeps failing.

#include "dbu/dbu_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "dbu/dbu_list.h"
#include "dbu/dbu_rig.h"
#include "support/private_mount.h"

namespace xq::test {
namespace {

size_t FilesIn(const ScratchDir& dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
}

TEST(DbuFile, LoadTakesAtMostSixtyLinesAndCutsEachToTheBlocksLimit) {
  struct Case {
    std::string bytes;
    int count;
    std::string last;
  };
  const std::string longLine = "LONG," + std::string(300, 'x');
  const Case cases[] = {
      {DbuFileOf(PlainDbuLines(62)), 60, PlainDbuLine(60)},
      {DbuFileOf(PlainDbuLines(45)), 45, PlainDbuLine(45)},
      {"", 0, ""},
      {"A,1=1\"\nB,1=1'\n", 2, "B,1=1'"},
      {"A,1=1\"\r\nB,1=1'\r\n\x1a\r\nC,1=1m\r\n", 2, "B,1=1'"},
      {longLine + "\r\n", 1, longLine.substr(0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    DbuRig rig;
    rig.dir.WriteFile("XQ.DBU", c.bytes);
    LoadDbuFile(rig.m);
    EXPECT_EQ(rig.m.dbu.dbuLineCount, c.count);
    EXPECT_EQ(rig.block.dbuLines[static_cast<size_t>(c.count)], c.last);
    EXPECT_EQ(rig.m.frame.dbuFileOpening, 0);
  }
}

// Lines after the 60th, an end-of-file mark and whatever follows it are kept as they were read;
// the lines the block holds are ended by CR LF, a long one written whole.
TEST(DbuFile, ARewriteKeepsWhatTheBlockDidNotTakeAsItWasRead) {
  std::vector<std::string> lines = PlainDbuLines(60);
  lines[2] = "LONG," + std::string(300, 'x');
  std::string head;
  for (const std::string& line : lines) head += line + "\n";
  std::vector<std::string> saved = lines;
  saved[44] = "NEW,1=1\"";
  struct Case {
    std::string bytes;
    std::string saved;
  };
  const std::string pastTheSixtieth = "U61/unit 61,61=1\"\nU62/unit 62,62=1\"\r\n\x1a";
  const std::string afterTheMark = "\x1a" "AFTER-EOF garbage\r\n";
  const std::vector<std::string> fifty(lines.begin(), lines.begin() + 50);
  std::vector<std::string> fiftySaved(saved.begin(), saved.begin() + 50);
  const Case cases[] = {
      {head + pastTheSixtieth, DbuFileOf(saved) + pastTheSixtieth},
      {DbuFileOf(fifty) + afterTheMark, DbuFileOf(fiftySaved) + afterTheMark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(c.bytes.size() - 20));
    DbuRig rig;
    rig.dir.WriteFile("XQ.DBU", c.bytes);
    LoadDbuFile(rig.m);
    rig.block.dbuLines[45] = "NEW,1=1\"";
    rig.m.frame.dbuTableChanged = 1;
    SaveDbuFile(rig.m);
    EXPECT_EQ(rig.File(), c.saved);
    EXPECT_EQ(FilesIn(rig.dir), 1u);
  }
}

TEST(DbuFile, NothingIsWrittenUnlessARedefinitionWasStored) {
  DbuRig rig;
  rig.dir.WriteFile("XQ.DBU", "A,1=1\"\n");
  LoadDbuFile(rig.m);
  rig.block.dbuLines[1] = "changed but not stored";
  SaveDbuFile(rig.m);
  EXPECT_EQ(rig.File(), "A,1=1\"\n");
}

TEST(DbuFile, AMissingFileFailsWhileTheOpeningIsFlagged) {
  DbuRig rig;
  std::filesystem::remove(rig.dir / "XQ.DBU");
  try {
    LoadDbuFile(rig.m);
    FAIL() << "no failure";
  } catch (const std::system_error& failure) {
    EXPECT_EQ(failure.code().value(), ENOENT);
  }
  EXPECT_EQ(rig.m.frame.dbuFileOpening, 1);
}

// The file turns into a directory once it is read, so every save fails ("DISK IS WRITE
// PROTECTED") until the user gives up.
Step LoadThenBlockTheFile(Module& m) {
  const Step next = DatabaseUnits(m);
  std::filesystem::remove("XQ.DBU");
  std::filesystem::create_directory("XQ.DBU");
  std::filesystem::create_directory("XQ.DBU/inside");
  return next;
}

FunctionSteps BlockedFileFunctions() {
  FunctionSteps steps = ModuleFunctions();
  steps.databaseUnits = Step{LoadThenBlockTheFile};
  return steps;
}

DbuRig& StoreOneRedefinition(DbuRig& rig) {
  rig.Pick(45).script.Key("R");
  rig.Field("MM").script.Key(kEsc).Key("4");
  rig.Field("1=1mm").script.Key(kEnter).Key(" ");
  return rig;
}

TEST(DbuFile, ASaveThatKeepsFailingIsRetriedAfterEachKey) {
  DbuRig rig(PlainDbuLines(60), DbuBlock(), BlockedFileFunctions());
  StoreOneRedefinition(rig).script.Key("a").Later();
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Row(24), "DISK IS WRITE PROTECTED");
  EXPECT_EQ(rig.Row(25), "DOS Error # 70     Hit any key");
  EXPECT_EQ(rig.pauses.pauses.size(), 2u) << "shown again after the first key";
  EXPECT_EQ(FilesIn(rig.dir), 1u) << "no temporary file left";
}

TEST(DbuFile, EscapeAtTheSaveErrorOffersToLeaveWithoutSaving) {
  {
    DbuRig rig(PlainDbuLines(60), DbuBlock(), BlockedFileFunctions());
    StoreOneRedefinition(rig).script.Key(kEsc).Later();
    rig.RunUntilWaiting();
    EXPECT_EQ(rig.Row(24), "XQ.DBU  NOT SAVED");
    EXPECT_EQ(rig.Row(25), "Leave without saving ?  Y = leave, any other key = try again");
    EXPECT_EQ(rig.At(24, 1).foreground, 12);
    EXPECT_EQ(rig.At(25, 1).foreground, 12);
  }
  // Escape again at the offer tries again; then "y" leaves with the block as it stands.
  DbuRig rig(PlainDbuLines(60), DbuBlock(), BlockedFileFunctions());
  StoreOneRedefinition(rig).script.Key(kEsc).Key(kEsc).Key(kEsc).Key("y");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.block.dbuLines[45], "MM,1=1mm");
  EXPECT_EQ(rig.block.currentDbuText, " 45");
  EXPECT_TRUE(std::filesystem::is_directory(rig.dir / "XQ.DBU"));
  EXPECT_EQ(FilesIn(rig.dir), 1u);
  EXPECT_TRUE(rig.script.Empty());
}

// Each step of the save failing as on a full or a read-only disk, through the replace's seam, so
// that this holds also where no disk of the test's own can be mounted: the disk's message and
// number, the old file byte for byte, nothing left beside it.
TEST(DbuFile, AFailingStepOfTheSaveShowsTheDisksErrorAndKeepsTheOldFile) {
  struct Case {
    int errnoValue;
    std::string message;
    std::string number;
  };
  for (const ReplaceStep step : {ReplaceStep::Create, ReplaceStep::Write, ReplaceStep::Flush, ReplaceStep::Rename}) {
    for (const Case& c : {Case{ENOSPC, "DEVICE I/O ERROR", "57"}, Case{EROFS, "DISK IS WRITE PROTECTED", "70"}}) {
      SCOPED_TRACE(c.message + " at step " + std::to_string(static_cast<int>(step)));
      DbuRig rig;
      const std::string old = rig.File();
      rig.m.dbuSaveSeam.before = [&](ReplaceStep at) { return at == step ? c.errnoValue : 0; };
      StoreOneRedefinition(rig).script.Later();
      rig.RunUntilWaiting();
      EXPECT_EQ(rig.Row(24), c.message);
      EXPECT_EQ(rig.Row(25), "DOS Error # " + c.number + "     Hit any key");
      EXPECT_EQ(rig.File(), old);
      EXPECT_EQ(FilesIn(rig.dir), 1u) << "no temporary file left";
    }
  }
}

// On a real disk of the test's own, full or read-only once the file is there: the save fails with
// the disk's error number, the old file stays byte for byte, and nothing is left beside it.
// Where no disk can be mounted, the seam's test above makes both refusals real at every step.
TEST(DbuFile, ASaveOntoAFullOrAReadOnlyDiskKeepsTheOldFile) {
  if (!PrivateMount::Available()) GTEST_SKIP() << "no right to mount";
  struct Case {
    bool full;
    std::string message;
    std::string number;
  };
  for (const Case& c : {Case{true, "DEVICE I/O ERROR", "57"}, Case{false, "DISK IS WRITE PROTECTED", "70"}}) {
    SCOPED_TRACE(c.message);
    DbuRig rig;
    const std::string old = rig.File();
    std::filesystem::create_directory(rig.dir / "disk");
    const PrivateMount disk = PrivateMount::Tmpfs(rig.dir / "disk", 256 * 1024);
    rig.dir.WriteFile("disk/XQ.DBU", old);
    c.full ? disk.FillUp() : disk.MakeReadOnly();
    std::filesystem::current_path(rig.dir / "disk");
    StoreOneRedefinition(rig).script.Key(kEsc).Later();
    rig.RunUntilWaiting();
    EXPECT_EQ(rig.Row(24), "XQ.DBU  NOT SAVED");
    EXPECT_EQ(rig.pauses.pauses.size(), 1u) << "the error was shown once, acknowledged with Escape";
    EXPECT_EQ(rig.dir.ReadFile("disk/XQ.DBU"), old);
    for (const auto& entry : std::filesystem::directory_iterator(rig.dir / "disk")) {
      const std::string name = entry.path().filename();
      EXPECT_TRUE(name == "XQ.DBU" || name == "filler") << name;
    }
    std::filesystem::current_path(rig.dir.Path());

    // The message itself, at the error's key wait.
    DbuRig again;
    std::filesystem::create_directory(again.dir / "disk");
    const PrivateMount secondDisk = PrivateMount::Tmpfs(again.dir / "disk", 256 * 1024);
    again.dir.WriteFile("disk/XQ.DBU", old);
    c.full ? secondDisk.FillUp() : secondDisk.MakeReadOnly();
    std::filesystem::current_path(again.dir / "disk");
    StoreOneRedefinition(again).script.Later();
    again.RunUntilWaiting();
    EXPECT_EQ(again.Row(24), c.message);
    EXPECT_EQ(again.Row(25), "DOS Error # " + c.number + "     Hit any key");
    std::filesystem::current_path(again.dir.Path());
  }
}

}  // namespace
}  // namespace xq::test
