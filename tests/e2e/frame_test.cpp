// Whole runs of the module that end without a function: the hand-back, and the refusal of a bad block.

#include <gtest/gtest.h>

#include <algorithm>

#include "module_dir.h"
#include "pty_session.h"
#include "support/private_mount.h"

namespace xq::e2e {
namespace {

using namespace std::chrono_literals;

// The first line ends in CRLF and the fourth only looks like a mark: both must come back
// unchanged, while the values " # " and "#" must each become a single blank.
const std::string kMarkedTable =
    "workTable[0][2] = \"2\"\r\n"
    "siblingLayer = \"WALLS\"\n"
    "workTable[1][2] = \" # \"\n"
    "#kept as it stands\n"
    "workTable[2][2] = \"#\"\n";

// No sibling is put beside the module here, so the run ends with the module's own status 11 and
// the name XQINFO.EXE left in its output.
TEST(ModuleRun, WithNothingToDoItResetsTheScreenAndHandsBackToTheInfoMenu) {
  ModuleDir dir;
  const std::string block = StandInBlockText("drawingTable[0][2] = 0\n# a comment\n") + kMarkedTable;
  dir.WriteBlock(block);
  PtySession session;
  session.Start({dir.Module()}, dir.WorkDir());
  EXPECT_EQ(session.WaitExit(10s), 11);
  EXPECT_NE(session.Transcript().find("XQINFO.EXE"), std::string::npos);
  const std::string written = dir.Block();
  std::string expected = block;
  expected.replace(expected.find("\" # \""), 5, "\" \"");
  // The needle includes the equals sign, so it matches an entry's value; its five characters are
  // replaced by five, and the length stays the same.
  expected.replace(expected.find("= \"#\""), 5, "= \" \"");
  // Only the front part is compared, because entries the block lacked are written after it.
  EXPECT_EQ(written.substr(0, expected.size()), expected);  // every line in place, the marks cleared
  EXPECT_NE(written.find("\nsymbolCount = 0\n"), std::string::npos);  // absent entries appended
}

// Two siblings stand ready, yet the record must hold exactly one start. The status is 0 here, not
// the 11 of a run without siblings.
TEST(ModuleRun, StartsTheSiblingBesideItselfInTheWorkingDirectory) {
  ModuleDir dir;
  dir.AddRecordingSibling("XQINFO.EXE");
  dir.AddRecordingSibling("XQ3.EXE");
  dir.WriteBlock(StandInBlockText("drawingTable[0][2] = 7\n"));
  PtySession session;
  session.Start({dir.Module()}, dir.WorkDir());
  EXPECT_EQ(session.WaitExit(10s), 0);
  EXPECT_EQ(dir.StartedSibling(), "started XQINFO.EXE\n");
}

// XQ_SIBLINGS names where the siblings are when they are not beside xqset (as installed); a
// relative value would reach into the working directory, so it is refused before anything is read.
TEST(ModuleRun, XqSiblingsNamesTheSiblingsDirectory) {
  struct Case {
    const char* name;
    const char* setting;  // XQ_SIBLINGS, LIB standing for the absolute path of lib/; unset when null
    std::vector<std::string> siblingFolders;  // where an INFO menu sibling stands
    int status;
    std::string said;  // how standard error starts
  };
  const std::vector<Case> cases = {
      {"unset", nullptr, {"bin"}, 0, ""},
      {"empty", "", {"bin"}, 0, ""},
      {"absolute", "LIB", {"lib"}, 0, ""},
      {"absolute, the sibling only beside xqset", "LIB", {"bin"}, 11,
       "xqset: would start XQINFO.EXE (LIB/XQINFO.EXE), which is not there; XQ_SIBLINGS names"},
      {"relative", "lib", {"bin", "work/lib"}, 2, "xqset: XQ_SIBLINGS is 'lib', not an absolute directory;"},
      {"the working directory", ".", {"bin", "work"}, 2, "xqset: XQ_SIBLINGS is '.', not an absolute directory;"},
  };
  const auto withLib = [](std::string text, const ModuleDir& dir) {
    if (const size_t at = text.find("LIB"); at != std::string::npos) text.replace(at, 3, dir.Folder("lib").string());
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleDir dir;
    for (const std::string& folder : c.siblingFolders) dir.AddRecordingSibling("XQINFO.EXE", folder);
    const std::string block = StandInBlockText("drawingTable[0][2] = 7\n");
    dir.WriteBlock(block);
    PtySession session;
    session.Start({dir.Module()}, dir.WorkDir(),
                  {c.setting ? "XQ_SIBLINGS=" + withLib(c.setting, dir) : std::string("XQ_SIBLINGS")});
    EXPECT_EQ(session.WaitExit(10s), c.status);
    EXPECT_EQ(dir.StartedSibling(), c.status == 0 ? "started XQINFO.EXE\n" : "");
    EXPECT_EQ(session.Transcript().rfind(withLib(c.said, dir), 0), 0u) << session.Transcript();
    if (c.status == 2) {
      EXPECT_EQ(dir.Block(), block);
    }
  }
}

// Where /proc cannot tell xqset its own directory (an empty one mounted over it here), no
// sibling is started at all, least of all one of the same name in the working directory. Where
// this skips (no mount, or the sanitizers' build), the refusal it rests on is made real in
// SiblingLaunch.ABareNameIsNeverStartedFromTheWorkingDirectory.
TEST(ModuleRun, WithoutItsOwnDirectoryItStartsNoSiblingOfTheWorkingDirectory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' run-time cannot start without /proc";
#endif
  if (!test::PrivateMount::Available()) GTEST_SKIP() << "no right to mount";
  ModuleDir dir;
  dir.AddRecordingSibling("XQINFO.EXE", "work");
  dir.WriteBlock(StandInBlockText("drawingTable[0][2] = 7\n"));
  const test::PrivateMount noProc = test::PrivateMount::Tmpfs("/proc", 4096);
  PtySession session;
  session.Start({dir.Module()}, dir.WorkDir(), {"XQ_SIBLINGS"});
  EXPECT_EQ(session.WaitExit(10s), 11);
  EXPECT_EQ(dir.StartedSibling(), "");
  EXPECT_NE(session.Transcript().find("xqset: cannot start XQINFO.EXE: the directory of the programs is not known"),
            std::string::npos)
      << session.Transcript();
}

TEST(ModuleRun, ABadBlockIsRefusedWithItsLineBeforeTheTerminalIsTouched) {
  struct Case {
    const char* line;
    const char* reason;
  };
  for (const Case& c : {Case{"tabletX = 40000", "out of range"}, Case{"symbolNames[121][0] = \"X\"", "outside"},
                        Case{"tabletType = 3", "twice"}, Case{"no equals sign", "="}}) {
    ModuleDir dir;
    const std::string before = StandInBlockText("# the next line is bad\n");
    const std::string block = before + c.line + "\n";
    const auto badLine = std::count(before.begin(), before.end(), '\n') + 1;
    const std::string message = "xqset: XQ.HND:" + std::to_string(badLine) + ": ";
    dir.WriteBlock(block);
    PtySession session;
    session.Start({dir.Module()}, dir.WorkDir());
    EXPECT_EQ(session.WaitExit(10s), 2) << c.line;
    const std::string& said = session.Transcript();
    EXPECT_NE(said.find(message), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason, said.find(message)), std::string::npos) << said;
    EXPECT_EQ(session.Transcript().find("\x1b["), std::string::npos) << "the terminal was touched";
    EXPECT_EQ(dir.Block(), block);
  }
}

// Someone who starts xqset by hand, outside a drawing's directory, learns what is missing and
// where to read on.
TEST(ModuleRun, AMissingBlockIsNamedAndExplained) {
  ModuleDir dir;
  PtySession session;
  session.Start({dir.Module()}, dir.WorkDir());
  EXPECT_EQ(session.WaitExit(10s), 2);
  EXPECT_EQ(session.Transcript(),
            "xqset: XQ.HND: No such file or directory\r\n"
            "xqset: XQ.HND is the handover block the sibling programs leave here (man xqset)\r\n");
}

}  // namespace
}  // namespace xq::e2e
