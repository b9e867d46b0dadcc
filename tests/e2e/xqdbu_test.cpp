// The offline checker of "XQ.DBU" as someone who edits the file by hand runs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "module_dir.h"
#include "program_run.h"

namespace xq::e2e {
namespace {

// The words of `arguments` as the command line, standard output and standard error as one, as
// someone at a shell sees them.
ProgramOutcome RunIn(const std::filesystem::path& dir, const std::string& arguments) {
  // Words split at white space and quotes mean nothing, so an argument cannot contain a blank. An
  // empty string runs the program without arguments.
  std::vector<std::string> words;
  std::istringstream in(arguments);
  for (std::string word; in >> word;) words.push_back(word);
  return RunProgram(XQDBU_PATH, words, dir, ErrorStream::IntoOut);
}

TEST(Xqdbu, TheDemoFilePasses) {
  test::ScratchDir dir;
  dir.WriteFile("XQ.DBU", DemoFile("XQ.DBU"));
  const ProgramOutcome outcome = RunIn(dir.Path(), "check");
  EXPECT_EQ(outcome.status, 0) << outcome.out;
  EXPECT_EQ(outcome.out, "XQ.DBU: 60 DBUs, all pass\n");
  // A second file pins the singular "1 DBU" and the file argument; the check above names no file
  // and takes XQ.DBU.
  dir.WriteFile("one.dbu", "IN,1=1\"\r\n");
  EXPECT_EQ(RunIn(dir.Path(), "check one.dbu").out, "one.dbu: 1 DBU, all pass\n");
}

TEST(Xqdbu, NamesEveryBadLineInWords) {
  test::ScratchDir dir;
  std::string lines;
  // 61 lines are one more than the 60 that count as DBUs. Five of them are spoilt and the others
  // get valid, distinct names, so each message can be traced to its case.
  for (int i = 1; i <= 61; ++i) {
    switch (i) {
      case 2: lines += "NOCOMMA 1=1\"\r\n"; break;
      case 5: lines += "/empty name,1=1\"\r\n"; break;
      case 10: lines += "A,1=1\",,12=1'\r\n"; break;
      // The foot comes before the inch, so the second unit is smaller than the first.
      case 41: lines += "FT,12=1',1=1\"\r\n"; break;
      // The "=" comes after 302 bytes, beyond the 255 that are used, so this one line earns two
      // messages: too long, and no "=".
      case 42: lines += "B," + std::string(300, 'x') + "=1\"\r\n"; break;
      default: lines += "IN" + std::to_string(i) + ",1=1\"\r\n";
    }
  }
  dir.WriteFile("units.dbu", lines);
  const ProgramOutcome outcome = RunIn(dir.Path(), "check units.dbu");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out,
            "units.dbu:2: the DBU list stops here (\"Error in XQ.DBU...\"): no \",\" after the name\n"
            "units.dbu:5: the DBU list stops here (\"Error in XQ.DBU...\"): the name is empty\n"
            "units.dbu:10: definition 2: the definition is empty (two \",\" in a row, or a \",\" at the end)\n"
            "units.dbu:41: definition 2: the unit is not larger than the one before\n"
            "units.dbu:42: the line is longer than 255 bytes; only that much is used\n"
            "units.dbu:42: definition 1: no \"=\" between the DBUs and the length\n"
            "units.dbu:61: the file has 61 lines; only the first 60 are DBUs, the rest is kept but never used\n");
}

// Without a file name, "show 2" takes the second line of XQ.DBU. The fraction 1/16 appears as
// .0625, and each definition fills a row with its DBUs, length and unit mark: 192, 1 and ' for the
// foot.
TEST(Xqdbu, ShowsTheWorkTableOfOneDbu) {
  test::ScratchDir dir;
  dir.WriteFile("XQ.DBU", "MM,1=1 mm\r\nIN16/sixteenths,1=1/16\",192=1'\r\n");
  const ProgramOutcome outcome = RunIn(dir.Path(), "show 2");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "DBU 2: IN16/sixteenths,1=1/16\",192=1'\n"
            "workTable   column 0        column 1        column 2\n"
            "  row 0     [IN16]          [16]            [ 2]\n"
            "  row 1     [1]             [ .0625]        [\"]\n"
            "  row 2     [192]           [1]             [']\n"
            "passes\n");
  // The file has two lines, so 3 is the first number out of range.
  EXPECT_EQ(RunIn(dir.Path(), "show XQ.DBU 3").status, 2) << "there is no DBU 3";
}

TEST(Xqdbu, AFileThatCannotBeReadOrAWrongCommandExitsWithTwo) {
  test::ScratchDir dir;
  EXPECT_EQ(RunIn(dir.Path(), "check").out, "xqdbu: cannot read XQ.DBU: No such file or directory\n");
  EXPECT_EQ(RunIn(dir.Path(), "check").status, 2);
  EXPECT_EQ(RunIn(dir.Path(), "").status, 2);
  // A file without a number, neither of them, and a number in letters. The directory is empty, yet
  // the message is about the number, so that is checked before the file is read.
  for (const char* show : {"show XQ.DBU", "show", "show XQ.DBU twelve"}) {
    const ProgramOutcome outcome = RunIn(dir.Path(), show);
    EXPECT_EQ(outcome.status, 2) << show;
    EXPECT_EQ(outcome.out, "xqdbu: show needs the number of a DBU: xqdbu show [FILE] N\n") << show;
  }
  EXPECT_EQ(RunIn(dir.Path(), "verify XQ.DBU").status, 2);
}

}  // namespace
}  // namespace xq::e2e
