// Whole journeys through the user-definable database units on the real terminal: making a DBU
// current with the keys and the mouse, the refusals of "Change", the editor and its refusals,
// storing, leaving with and without changes, and a save the disk refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "module_dir.h"
#include "pty_session.h"
#include "support/private_mount.h"

namespace xq::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kInfoMenuExit = 11;
constexpr std::string_view kPickPrompt = "BUTTON #2 to return to INFO menu";
constexpr std::string_view kEditorPrompt = "to cancel new definitions";

// The demo's 60 DBUs, with DBU `bad` (when given) replaced by a line without "=".
std::string DbuFile(int bad = 0) {
  std::string bytes = DemoFile("XQ.DBU");
  if (bad == 0) return bytes;
  size_t start = 0;
  for (int i = 1; i < bad; ++i) start = bytes.find("\r\n", start) + 2;
  const size_t end = bytes.find("\r\n", start);
  return bytes.replace(start, end - start, "BAD/no equals,1 1\"");
}

bool Has(const std::string& block, const std::string& line) { return block.find("\n" + line + "\n") != std::string::npos; }

// The line of DBU n in the file's bytes.
std::string DbuLine(const std::string& bytes, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
  return bytes.substr(start, bytes.find("\r\n", start) - start);
}

struct DbuJourney : testing::Test {
  ModuleDir dir;
  PtySession session;
  std::string before;

  // asOwner: the module runs as the owner of the files, whom their permissions bind.
  void Start(const std::string& dbuFile = DbuFile(), bool asOwner = false) {
    before = dbuFile;
    dir.WriteBlock(StandInBlockText("drawingTable[0][2] = 1\ncurrentDbuText = \" 41\"\ntabletX = 4536\ntabletY = 1400\n"));
    dir.WriteWorkFile("XQ.DBU", dbuFile);
    std::vector<std::string> argv = asOwner ? dir.RunAsOwnerOfTheFiles() : std::vector<std::string>{};
    argv.push_back(dir.Module());
    session.Start(argv, dir.WorkDir());
    ASSERT_TRUE(session.WaitForText(25, kPickPrompt, 10s));
  }
  // The picker's mark from where it is down and right, then X.
  void Pick(int right, int down) {
    session.Key(NamedKey::Right, right);
    session.Key(NamedKey::Down, down);
    session.Send("x");
    ASSERT_TRUE(session.WaitForText(25, "BUTTON #2 for no change", 5s));
  }
  void Field(const std::string& text) {
    session.Send(text);
    session.Key(NamedKey::Enter);
  }
  // Escape alone, seen by the module before anything follows it.
  void Escape(int row, std::string_view then) {
    session.Key(NamedKey::Escape);
    ASSERT_TRUE(session.WaitForText(row, then, 5s));
  }
  // DBU 43 picked and made current by "Change", which ends the function.
  void ChangeTo43() {
    ASSERT_NO_FATAL_FAILURE(Pick(2, 2));
    session.Key(NamedKey::Enter);
    ASSERT_EQ(session.WaitExit(10s), kInfoMenuExit);
  }
  // "Redefine" on the DBU picked so; the editor's screen is up.
  void Redefine(int right, int down) {
    ASSERT_NO_FATAL_FAILURE(Pick(right, down));
    session.Send("R");
    ASSERT_TRUE(session.WaitForText(21, "NEW DEFINITIONS", 5s));
  }
  // The fields one after another, up to definition 2, then Escape at definition 3 and ENTER at
  // the prompt: the save.
  void TypeAndSave(const std::vector<std::string>& fields) {
    for (const std::string& text : fields) Field(text);
    ASSERT_TRUE(session.WaitForText(16, "6)  definition : ", 5s));
    ASSERT_NO_FATAL_FAILURE(Escape(24, kEditorPrompt));
    session.Key(NamedKey::Enter);
  }
  void Leave() {
    ASSERT_TRUE(session.WaitForText(25, kPickPrompt, 5s));
    session.Send(" ");
    EXPECT_EQ(session.WaitExit(10s), kInfoMenuExit);
    EXPECT_TRUE(session.InputModesCooked());
  }
  std::string File() const { return dir.ReadWorkFile("XQ.DBU"); }
  // DBU 45 redefined and stored, then the list left: the save, which fails with the disk's
  // message and error number. Escape offers the way out, another key tries again (the same
  // error), makeRoom() is called, and "Y" leaves with the file as it was.
  void GiveUpAFailingSave(std::string_view message, std::string_view number, const std::function<void()>& makeRoom) {
    ASSERT_NO_FATAL_FAILURE(Redefine(2, 4));
    Field("MM");
    ASSERT_NO_FATAL_FAILURE(Escape(24, kEditorPrompt));
    session.Send("4");
    Field("1=1mm");
    ASSERT_TRUE(session.WaitForText(24, kEditorPrompt, 5s));
    session.Key(NamedKey::Enter);
    ASSERT_TRUE(session.WaitForText(25, kPickPrompt, 5s));
    session.Send(" ");
    ASSERT_TRUE(session.WaitForText(24, message, 5s));
    EXPECT_EQ(session.RowText(25).substr(0, 30), "DOS Error # " + std::string(number) + "     Hit any key");
    ASSERT_NO_FATAL_FAILURE(Escape(24, "XQ.DBU  NOT SAVED"));
    EXPECT_EQ(session.RowText(25).substr(0, 60), "Leave without saving ?  Y = leave, any other key = try again");
    session.Send("a");  // try again: the same error
    ASSERT_TRUE(session.WaitForText(24, message, 5s));
    ASSERT_NO_FATAL_FAILURE(Escape(24, "XQ.DBU  NOT SAVED"));
    makeRoom();
    session.Send("Y");
    EXPECT_EQ(session.WaitExit(10s), kInfoMenuExit);
    EXPECT_EQ(File(), before);
    for (const std::string& name : test::FileNamesIn(dir.WorkDir())) {
      EXPECT_TRUE(name == "XQ.DBU" || name == "XQ.HND") << name;
    }
  }
};

TEST_F(DbuJourney, TheKeysMakeADbuCurrentAndTheFileStaysAsItWas) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(session.RowText(1).substr(23, 32), "USER  DEFINABLE  DATABASE  UNITS");
  EXPECT_EQ(session.RowText(3).substr(52, 26), " 41  Ft_In  2 tolerance   ");
  EXPECT_EQ(session.RowText(24).substr(0, 20), " Current DBU is # 41");
  ASSERT_NO_FATAL_FAILURE(ChangeTo43());
  const std::string block = dir.Block();
  EXPECT_TRUE(Has(block, "currentDbuText = \" 43\"")) << block;
  EXPECT_TRUE(Has(block, "workTable[0][0] = \"IN16\"")) << block;
  EXPECT_TRUE(Has(block, "workTable[0][1] = \"16\"")) << block;
  EXPECT_EQ(File(), before);
}

TEST_F(DbuJourney, TheMouseMovesTheMarkAndItsLeftButtonChoosesAndChanges) {
  ASSERT_NO_FATAL_FAILURE(Start());
  session.MouseMove(9, 9);  // the first touch moves nothing
  ASSERT_TRUE(session.WaitForQuiet(200ms, 5s));
  session.MouseMove(9 + 4, 9);  // four rows down: DBU 5
  ASSERT_TRUE(session.WaitFor([](const PtySession& s) { return s.Cell(7, 3).background == 7; }, 5s, "the mark on DBU 5"));
  EXPECT_EQ(session.Cell(3, 3).background, 0) << "the mark left DBU 1";
  session.MouseClick(9 + 4, 9, MouseButton::Left);
  ASSERT_TRUE(session.WaitForText(25, "BUTTON #2 for no change", 5s));
  session.MouseClick(9 + 4, 9, MouseButton::Left);  // the current option, "Change"
  EXPECT_EQ(session.WaitExit(10s), kInfoMenuExit);
  EXPECT_TRUE(Has(dir.Block(), "currentDbuText = \" 5\""));
}

TEST_F(DbuJourney, ButtonTwoAtTheSelectorAndAtThePickerLeavesTheFileByteForByte) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Pick(1, 0));
  session.MouseClick(5, 5, MouseButton::Right);
  ASSERT_TRUE(session.WaitForText(25, kPickPrompt, 5s));
  session.MouseClick(5, 5, MouseButton::Right);
  EXPECT_EQ(session.WaitExit(10s), kInfoMenuExit);
  EXPECT_EQ(File(), before);
  EXPECT_TRUE(Has(dir.Block(), "currentDbuText = \" 41\""));
}

TEST_F(DbuJourney, ChangeOnAFailingLineOffersRedefineAndBothAnswersWork) {
  ASSERT_NO_FATAL_FAILURE(Start(DbuFile(45)));
  ASSERT_NO_FATAL_FAILURE(Pick(2, 4));
  session.Key(NamedKey::Enter);
  ASSERT_TRUE(session.WaitForText(24, "Error in DBU # 45", 5s));
  EXPECT_EQ(session.RowText(25).substr(0, 10), "Redefine ?");
  session.Key(NamedKey::Enter);  // NO
  ASSERT_TRUE(session.WaitForText(25, kPickPrompt, 5s));
  session.Send("x");
  ASSERT_TRUE(session.WaitForText(25, "BUTTON #2 for no change", 5s));
  session.Key(NamedKey::Enter);
  ASSERT_TRUE(session.WaitForText(24, "Error in DBU # 45", 5s));
  session.Send("Y");
  ASSERT_TRUE(session.WaitForText(21, "NEW DEFINITIONS", 5s));
  EXPECT_EQ(session.RowText(11).substr(17, 3), "BAD");
  ASSERT_NO_FATAL_FAILURE(Escape(24, kEditorPrompt));  // at field 1: straight to the prompt
  ASSERT_NO_FATAL_FAILURE(Escape(24, "Canceling new definitions..."));
  ASSERT_NO_FATAL_FAILURE(Leave());
  EXPECT_EQ(File(), before);
  EXPECT_TRUE(Has(dir.Block(), "currentDbuText = \" 41\""));
}

TEST_F(DbuJourney, TheWorkedExampleTypedInTheEditorLandsInTheFile) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Redefine(2, 4));  // DBU 45
  ASSERT_NO_FATAL_FAILURE(TypeAndSave({"Ft_In", "2 tolerance", "1\"", ".01=.01\"", "12=1'"}));
  ASSERT_TRUE(session.WaitForText(24, " Current DBU is # 45", 5s));
  EXPECT_EQ(session.RowText(7).substr(52, 26), " 45  Ft_In  2 tolerance   ");
  ASSERT_NO_FATAL_FAILURE(Leave());
  std::string expected = before;
  const std::string old = DbuLine(before, 45);
  expected.replace(expected.find(old), old.size(), "Ft_In/2 tolerance,.01=.01\",12=1'");
  EXPECT_EQ(File(), expected);
  EXPECT_TRUE(Has(dir.Block(), "currentDbuText = \" 45\""));
}

TEST_F(DbuJourney, AFirstDefinitionAgainstFieldThreeIsQuestionedAndStoredOnAnotherKey) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Redefine(2, 5));  // DBU 46
  ASSERT_NO_FATAL_FAILURE(TypeAndSave({"IN2", "two inches", "2", ".01=.01\"", "12=1'"}));
  ASSERT_TRUE(session.WaitForText(24, "Please double check definition #1.  Change ? (Y)es", 5s));
  session.Send("n");
  ASSERT_NO_FATAL_FAILURE(Leave());
  EXPECT_EQ(DbuLine(File(), 46), "IN2/two inches,.01=.01\",12=1'");
}

TEST_F(DbuJourney, RefusedDefinitionsGoBackToThePromptWithTheFieldsKept) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Redefine(2, 6));  // DBU 47
  Field("X");
  ASSERT_NO_FATAL_FAILURE(Escape(24, kEditorPrompt));  // no description: the prompt
  session.Key(NamedKey::Enter);
  ASSERT_TRUE(session.WaitForText(24, "No definition", 5s));
  session.Send("Y");
  ASSERT_TRUE(session.WaitForText(24, kEditorPrompt, 5s));
  session.Send("4");
  Field("1=1\"");
  ASSERT_TRUE(session.WaitForText(24, kEditorPrompt, 5s));
  session.Send("5");
  Field("12=1");
  ASSERT_TRUE(session.WaitForText(24, kEditorPrompt, 5s));
  session.Key(NamedKey::Enter);
  ASSERT_TRUE(session.WaitForText(24, "ERROR, might be in definition # 2", 5s));
  session.Send("y");
  ASSERT_TRUE(session.WaitForText(24, kEditorPrompt, 5s));
  EXPECT_EQ(session.RowText(14).substr(56, 5), "1=1\" ");
  EXPECT_EQ(session.RowText(15).substr(56, 5), "12=1 ");
  session.Send("5");
  Field("12=1'");
  ASSERT_TRUE(session.WaitForText(24, kEditorPrompt, 5s));
  session.Key(NamedKey::Enter);
  ASSERT_NO_FATAL_FAILURE(Leave());
  EXPECT_EQ(DbuLine(File(), 47), "X,1=1\",12=1'");
}

// The work table's lines of a block, in their order.
std::string WorkTableOf(const std::string& block) {
  std::string lines;
  for (size_t at = block.find("\nworkTable["); at != std::string::npos; at = block.find("\nworkTable[", at + 1)) {
    lines += block.substr(at + 1, block.find('\n', at + 1) - at);
  }
  return lines;
}

// A list that cannot be shown puts back only what this run set aside, which is nothing: the work
// table stays as the block brought it, the demo's (DBU 41 decoded, nothing set aside) as well as
// the one a "Change" on DBU 43 left (43 decoded, 41's set aside by that run).
TEST_F(DbuJourney, AFailingListLeavesTheWorkTableAsTheBlockBroughtIt) {
  const std::string demoBlock = WithEntry(DemoFile("XQ.HND"), "drawingTable[0][2]", "1");
  dir.WriteBlock(demoBlock);
  dir.WriteWorkFile("XQ.DBU", DbuFile());
  session.Start({dir.Module()}, dir.WorkDir());
  ASSERT_TRUE(session.WaitForText(25, kPickPrompt, 10s));
  ASSERT_NO_FATAL_FAILURE(ChangeTo43());
  const std::string afterChange = dir.Block();
  ASSERT_TRUE(Has(afterChange, "workTable[0][0] = \"IN16\"")) << afterChange;
  ASSERT_TRUE(Has(afterChange, "workTableBackup[0][0] = \"Ft_In\"")) << afterChange;

  std::string noComma = DbuFile();
  const std::string fifth = DbuLine(noComma, 5);
  noComma.replace(noComma.find(fifth), fifth.size(), "NO COMMA");
  for (const std::string* block : {&demoBlock, &afterChange}) {
    for (const bool missing : {false, true}) {
      SCOPED_TRACE(std::string(block == &demoBlock ? "the demo block" : "after Change on 43") +
                   (missing ? ", no XQ.DBU" : ", a line without a comma"));
      dir.WriteBlock(*block);
      std::filesystem::remove(dir.WorkDir() / "XQ.DBU");
      if (!missing) dir.WriteWorkFile("XQ.DBU", noComma);
      PtySession run;
      run.Start({dir.Module()}, dir.WorkDir());
      ASSERT_TRUE(run.WaitForText(24, missing ? "FILE  XQ.DBU  NOT FOUND" : "Error in XQ.DBU...", 10s));
      run.Send("q");
      ASSERT_EQ(run.WaitExit(10s), kInfoMenuExit);
      EXPECT_EQ(WorkTableOf(dir.Block()), WorkTableOf(*block));
    }
  }
}

// A current DBU far past 16 bits is shown as its text holds it, and left so in the block.
TEST_F(DbuJourney, ACurrentDbuPastSixteenBitsIsShownWhole) {
  dir.WriteBlock(StandInBlockText("drawingTable[0][2] = 1\ncurrentDbuText = \" 99999999999\"\n"));
  dir.WriteWorkFile("XQ.DBU", DbuFile());
  session.Start({dir.Module()}, dir.WorkDir());
  ASSERT_TRUE(session.WaitForText(25, kPickPrompt, 10s));
  EXPECT_EQ(session.RowText(24).substr(0, 30), " Current DBU is # 99999999999 ");
  ASSERT_NO_FATAL_FAILURE(Leave());
  EXPECT_TRUE(Has(dir.Block(), "currentDbuText = \" 99999999999\""));
}

TEST_F(DbuJourney, OnlyDbus41To56MayBeRedefined) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Pick(0, 11));  // DBU 12
  session.Send("R");
  ASSERT_TRUE(session.WaitForText(24, "DBU # 12  may NOT be redefined", 5s));
  EXPECT_EQ(session.RowText(25).substr(0, 49), "DBU #'s 41 - 56 are user definable.   Hit any key");
  session.Send("q");
  ASSERT_TRUE(session.WaitForText(25, kPickPrompt, 5s));
  ASSERT_NO_FATAL_FAILURE(Pick(2, 6));  // from DBU 12 to DBU 58
  session.Send("R");
  ASSERT_TRUE(session.WaitForText(24, "DBU # 58  is used by database translator and may NOT be redefined", 5s));
  session.Send("q");
  ASSERT_NO_FATAL_FAILURE(Leave());
  EXPECT_EQ(File(), before);
}


// On a full disk of the test's own. (Room is made before leaving, for the block.) Where none can
// be mounted, the full disk is made real at each step of the save through the replace's seam
// (DbuFile.AFailingStepOfTheSaveShowsTheDisksErrorAndKeepsTheOldFile), and the way out of a
// failing save end to end by the read-only directory below.
TEST_F(DbuJourney, ASaveOntoAFullDiskCanBeGivenUp) {
  if (!test::PrivateMount::Available()) GTEST_SKIP() << "no right to mount";
  const test::PrivateMount disk = test::PrivateMount::Tmpfs(dir.WorkDir(), 512 * 1024);
  dir.WriteWorkFile("XQ.DBU", DbuFile());
  ASSERT_NO_FATAL_FAILURE(Start());
  disk.FillUp();
  GiveUpAFailingSave("DEVICE I/O ERROR", "57", [&] { std::filesystem::remove(dir.WorkDir() / "filler"); });
}

// The same refusal by the disk made real without a disk of the test's own, where none can be
// mounted: the working directory made read-only under the running module, which its owner may
// not write then. (Made writable again before leaving, for the block.)
TEST_F(DbuJourney, ASaveIntoADirectoryMadeReadOnlyCanBeGivenUp) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(Start(DbuFile(), true));
  fs::permissions(dir.WorkDir(), fs::perms(0555));
  GiveUpAFailingSave("DISK IS WRITE PROTECTED", "70", [&] { fs::permissions(dir.WorkDir(), fs::perms(0755)); });
}

// The user's own protection of the file holds as the disk's would: a read-only XQ.DBU in a
// directory its owner may write is not replaced, and keeps its mode.
TEST_F(DbuJourney, ASaveOfAReadOnlyFileIsRefusedAsByTheDiskAndCanBeGivenUp) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(Start(DbuFile(), true));
  fs::permissions(dir.WorkDir() / "XQ.DBU", fs::perms(0444));
  GiveUpAFailingSave("DISK IS WRITE PROTECTED", "70", [] {});
  EXPECT_EQ(fs::status(dir.WorkDir() / "XQ.DBU").permissions(), fs::perms(0444));
}

}  // namespace
}  // namespace xq::e2e
