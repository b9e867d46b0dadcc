// Whole runs of the module that end without a function: the hand-back, and the refusal of a bad block.

#include <gtest/gtest.h>

#include <algorithm>

#include "module_dir.h"
#include "pty_session.h"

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
    const std::string message = "XQ.HND:" + std::to_string(badLine) + ": ";
    dir.WriteBlock(block);
    PtySession session;
    session.Start({dir.Module()}, dir.WorkDir());
    EXPECT_EQ(session.WaitExit(10s), 2) << c.line;
    const std::string& said = session.Transcript();
    EXPECT_NE(said.find(message), std::string::npos) << said;
    // The reason is looked for only from the message onwards; were the message absent, this search
    // would start at npos and fail too.
    EXPECT_NE(said.find(c.reason, said.find(message)), std::string::npos) << said;
    EXPECT_EQ(session.Transcript().find("\x1b["), std::string::npos) << "the terminal was touched";
    EXPECT_EQ(dir.Block(), block);
  }
}

// With no line to blame, a blank follows the colon directly, where a bad line would put its
// number.
TEST(ModuleRun, AMissingBlockIsRefusedWithItsReason) {
  ModuleDir dir;
  PtySession session;
  session.Start({dir.Module()}, dir.WorkDir());
  EXPECT_EQ(session.WaitExit(10s), 2);
  EXPECT_NE(session.Transcript().find("XQ.HND: "), std::string::npos) << session.Transcript();
}

}  // namespace
}  // namespace xq::e2e
