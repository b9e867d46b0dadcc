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
  // Splits at white space with no quoting, so an argument cannot contain a blank, and an empty
  // string runs the program with no arguments at all.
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
  // A file named on the command line takes the place of XQ.DBU, and a count of one is written in
  // the singular.
  dir.WriteFile("one.dbu", "IN,1=1\"\r\n");
  EXPECT_EQ(RunIn(dir.Path(), "check one.dbu").out, "one.dbu: 1 DBU, all pass\n");
}

TEST(Xqdbu, NamesEveryBadLineInWords) {
  test::ScratchDir dir;
  std::string lines;
  for (int i = 1; i <= 61; ++i) {
    switch (i) {
      case 2: lines += "NOCOMMA 1=1\"\r\n"; break;
      // The name is what stands before the "/", here nothing.
      case 5: lines += "/empty name,1=1\"\r\n"; break;
      case 10: lines += "A,1=1\",,12=1'\r\n"; break;
      // Units have to grow along the line; 1 after 12 does not.
      case 41: lines += "FT,12=1',1=1\"\r\n"; break;
      // The "=" is byte 303 of this line, past the 255 that are used. The line therefore gets two
      // messages: the note on its length and the refusal for having no "=".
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
            "units.dbu:42: note: the line is longer than 255 bytes; the module keeps the rest but never uses it\n"
            "units.dbu:42: definition 1: no \"=\" between the DBUs and the length\n"
            "units.dbu:61: note: the file goes on after its 60th line; the module keeps the rest but never uses it\n");
}

TEST(Xqdbu, ShowsTheWorkTableOfOneDbu) {
  test::ScratchDir dir;
  // The MM line comes first so that the number 2 has to pick the second line. Its 1/16 is expected
  // as .0625 in row 1 with the 16 in row 0, and the last cell of row 0 counts the two definitions.
  dir.WriteFile("XQ.DBU", "MM,1=1 mm\r\nIN16/sixteenths,1=1/16\",192=1'\r\n");
  const ProgramOutcome outcome = RunIn(dir.Path(), "show 2");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "DBU 2: IN16/sixteenths,1=1/16\",192=1'\n"
            "workTable, as decoded and as the siblings receive it:\n"
            "            column 0        column 1        column 2\n"
            "  row 0     [IN16]          [16]            [ 2]\n"
            "  row 1     [1]             [ .0625]        [\"]\n"
            "  row 2     [192]           [1]             [']\n"
            "passes\n");
  // One past the last DBU; this call also names the file, which "show 2" above leaves out.
  EXPECT_EQ(RunIn(dir.Path(), "show XQ.DBU 3").status, 2) << "there is no DBU 3";
}

// The siblings never see a unit "#": the way back to the INFO menu blanks it, so show gives both.
TEST(Xqdbu, ShowsTheTableAsTheSiblingsReceiveIt) {
  test::ScratchDir dir;
  dir.WriteFile("XQ.DBU", "NS/numbers,1=1 # ,12=1 ft\r\n");
  const ProgramOutcome outcome = RunIn(dir.Path(), "show 1");
  EXPECT_EQ(outcome.status, 0);
  // The tables differ in one cell, row 1 column 2, where " # " becomes a single blank. When
  // nothing differs, show prints one table under a joint heading, as in the test above.
  EXPECT_EQ(outcome.out,
            "DBU 1: NS/numbers,1=1 # ,12=1 ft\n"
            "workTable as decoded:\n"
            "            column 0        column 1        column 2\n"
            "  row 0     [NS]            [D]             [ 2]\n"
            "  row 1     [1]             [1]             [ # ]\n"
            "  row 2     [12]            [1]             [ ft]\n"
            "workTable as the siblings receive it (a unit \"#\" blanked on the way back):\n"
            "            column 0        column 1        column 2\n"
            "  row 0     [NS]            [D]             [ 2]\n"
            "  row 1     [1]             [1]             [ ]\n"
            "  row 2     [12]            [1]             [ ft]\n"
            "passes\n");
}

// xqdbu as a filter: whatever the file is and wherever the output goes, as typed at a shell.
TEST(Xqdbu, ReadsFilesPipesAndStandardInputAndSaysPlainlyWhatFails) {
  // Output and errors are held apart here, unlike in RunIn, so each case also fixes which stream a
  // message goes to.
  struct Case {
    const char* what;
    std::string command;  // for sh -c, "xqdbu" the program under test
    int status;
    std::string out;
    std::string err;
  };
  std::string notes = "IN,1=1\"\r\nFT,1=1'" + std::string(300, ' ') + "\r\n";
  for (int i = 3; i <= 61; ++i) notes += "U" + std::to_string(i) + ",1=1\"\r\n";
  const std::string noteLines =
      "notes.dbu:2: note: the line is longer than 255 bytes; the module keeps the rest but never uses it\n"
      "notes.dbu:61: note: the file goes on after its 60th line; the module keeps the rest but never uses it\n";
  const std::string allPass = "60 DBUs, all pass\n";
  // The statuses follow one scheme: 0 when the DBUs pass, 1 for a refused DBU, for notes under
  // --strict or for output that cannot be written, 2 when the input cannot be read or has no DBU
  // to show.
  const std::vector<Case> cases = {
      {"a file", "xqdbu check XQ.DBU", 0, "XQ.DBU: " + allPass, ""},
      {"- from a pipe", "cat XQ.DBU | xqdbu check -", 0, "(standard input): " + allPass, ""},
      {"show - N from a pipe", "head -n 1 XQ.DBU | xqdbu show - 1", 0,
       "DBU 1: IN/inches,1=1\"\n"
       "workTable, as decoded and as the siblings receive it:\n"
       "            column 0        column 1        column 2\n"
       "  row 0     [IN]            [D]             [ 1]\n"
       "  row 1     [1]             [1]             [\"]\n"
       "passes\n",
       ""},
      {"/dev/stdin, a file", "xqdbu check /dev/stdin < XQ.DBU", 0, "/dev/stdin: " + allPass, ""},
      {"/dev/stdin, a pipe", "cat XQ.DBU | xqdbu check /dev/stdin", 0, "/dev/stdin: " + allPass, ""},
      {"a FIFO", "mkfifo fifo && { cat XQ.DBU > fifo & } && xqdbu check fifo", 0, "fifo: " + allPass, ""},
      {"a directory", "xqdbu check .", 2, "", "xqdbu: cannot read .: not a regular file\n"},
      {"missing", "xqdbu check gone.dbu", 2, "", "xqdbu: cannot read gone.dbu: No such file or directory\n"},
      {"empty", "xqdbu check empty.dbu", 0, "empty.dbu: note: the file has no DBUs\n", ""},
      {"empty, show", "xqdbu show empty.dbu 1", 2, "", "xqdbu: empty.dbu: the file has no DBUs\n"},
      {"notes only", "xqdbu check notes.dbu", 0, noteLines + "notes.dbu: 60 DBUs, all pass; notes do not count\n", ""},
      {"--strict", "xqdbu check --strict notes.dbu", 1,
       noteLines + "notes.dbu: 60 DBUs, all pass, but --strict counts the notes\n", ""},
      {"a refused DBU", "xqdbu check refused.dbu", 1,
       "refused.dbu:2: definition 2: the unit is not larger than the one before\n", ""},
      {"a refused DBU, --strict", "xqdbu check --strict refused.dbu", 1,
       "refused.dbu:2: definition 2: the unit is not larger than the one before\n", ""},
      {"check, stdout /dev/full", "xqdbu check XQ.DBU > /dev/full", 1, "",
       "xqdbu: write error: No space left on device\n"},
      {"show, stdout /dev/full", "xqdbu show XQ.DBU 1 > /dev/full", 1, "",
       "xqdbu: write error: No space left on device\n"},
      {"refused, stdout /dev/full", "xqdbu check refused.dbu > /dev/full", 1, "",
       "xqdbu: write error: No space left on device\n"},
      {"control bytes in the name", "xqdbu check \"$(printf 'a\\n\\033[31m')\"", 2, "",
       "xqdbu: cannot read a\\x0A\\x1B[31m: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.command);
    // Each case gets a fresh directory, so the fifo one of them makes is not there for the others.
    test::ScratchDir dir;
    dir.WriteFile("XQ.DBU", DemoFile("XQ.DBU"));
    dir.WriteFile("empty.dbu", "");
    dir.WriteFile("notes.dbu", notes);
    dir.WriteFile("refused.dbu", "IN,1=1\"\r\nFT,12=1',1=1\"\r\n");
    std::string command = c.command;
    // The blank in the search text leaves file names such as notes.dbu alone, and only the five
    // letters before it are replaced. The search goes on behind the inserted path; from the same
    // place it would find a path ending in "xqdbu" again and never finish.
    for (size_t at = 0; (at = command.find("xqdbu ", at)) != std::string::npos; at += std::string(XQDBU_PATH).size()) {
      command.replace(at, 5, XQDBU_PATH);
    }
    // The shell gets the command as one argument, so pipes, redirections and quotes work, which
    // the word splitting of RunIn would break.
    const ProgramOutcome outcome = RunProgram("/bin/sh", {"-c", command}, dir.Path());
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }
}

TEST(Xqdbu, AFileThatCannotBeReadOrAWrongCommandExitsWithTwo) {
  test::ScratchDir dir;
  // The directory is empty, so check without a file name falls back to XQ.DBU and reports it
  // missing.
  EXPECT_EQ(RunIn(dir.Path(), "check").out, "xqdbu: cannot read XQ.DBU: No such file or directory\n");
  EXPECT_EQ(RunIn(dir.Path(), "check").status, 2);
  EXPECT_EQ(RunIn(dir.Path(), "").status, 2);
  // Three ways to lack a number: a file alone, nothing at all, and a word where the number
  // belongs. They share one message.
  for (const char* show : {"show XQ.DBU", "show", "show XQ.DBU twelve"}) {
    const ProgramOutcome outcome = RunIn(dir.Path(), show);
    EXPECT_EQ(outcome.status, 2) << show;
    EXPECT_EQ(outcome.out, "xqdbu: show needs the number of a DBU: xqdbu show [FILE] N\n") << show;
  }
  // An unknown command ends with 2 like the others, even with a file name after it.
  EXPECT_EQ(RunIn(dir.Path(), "verify XQ.DBU").status, 2);
}

}  // namespace
}  // namespace xq::e2e
