// The definition editor and the storing of a new definition, through the whole DBU function.

#include "dbu/definition_editor.h"

#include <gtest/gtest.h>

#include "dbu/dbu_rig.h"

namespace xq::test {
namespace {

// Line i of the file sits at index i - 1, so index 44 is DBU 45. The replacement has a description
// and two definitions, which gives the old-definitions column of the editor more to show than a
// plain line would.
std::vector<std::string> WithOld45() {
  std::vector<std::string> lines = PlainDbuLines(60);
  lines[44] = "FT/feet only,1=1',3=1yd";
  return lines;
}

// Redefine DBU n, then the given fields.
DbuRig& Redefine(DbuRig& rig, int n) {
  // For DBU 45, Pick sends (45 - 1) / 20 = 2 times Right and 44 % 20 = 4 times Down, then X; the R
  // that follows opens the editor. The count starts from item 1, so this only works while the mark
  // is still there.
  rig.Pick(n).script.Key("R");
  return rig;
}

// Fills fields 1 to 5 in order and leaves the editor waiting in field 6. The caller still has to
// end the entry with Escape and answer the prompt. Field 3 is 1", which agrees with .01=.01", so
// no warning comes between the prompt and the storing.
DbuRig& TypeTheWorkedExample(DbuRig& rig) {
  return rig.Field("Ft_In").Field("2 tolerance").Field("1\"").Field(".01=.01\"").Field("12=1'");
}

// From the command prompt: field f alone.
DbuRig& Reenter(DbuRig& rig, int f, const std::string& text) {
  // The field number is sent as a single key, so f must be one digit, 1 to 9. Definition k is
  // field k + 3.
  rig.script.Key(std::to_string(f));
  return rig.Field(text);
}

// A name, then Escape at the description: the prompt follows.
DbuRig& NameOnly(DbuRig& rig, int n, const std::string& name) {
  // Field 3 stays empty on this path, so definition 1 has nothing to be compared with and is
  // stored without a question.
  Redefine(rig, n).Field(name).script.Key(kEsc);
  return rig;
}

// Field 3 is missing from the stored line: it only serves to check definition 1.
constexpr std::string_view kWorkedExample = "Ft_In/2 tolerance,.01=.01\",12=1'";

// The run ends by running out of keys, so the screen examined is the one on which the editor waits
// for the new name. The bar glyph in row 11 marks the field being entered.
TEST(DefinitionEditor, ComposesTheExampleTheOldDefinitionAndTheFields) {
  DbuRig rig(WithOld45());
  Redefine(rig, 45).script.Later();
  rig.RunUntilWaiting();
  const std::vector<std::string> expected = {
      "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄",
      "▌     Example of defining the Data Base Unit :                                 ▐",
      "▌                        1)  DBU NAME   : Ft_In<ENTER>                         ▐",
      "▌                        2)  Description: 2 tolerance<ENTER>                   ▐",
      "▌                        3)  1 DBU      = 1\"<ENTER>                            ▐",
      "▌                        4)  definition : .01=.01\"<ENTER>                      ▐",
      "▌                        5)  definition : 12=1' <ENTER>                        ▐",
      "▌                        6)  definition : <ESC>                                ▐",
      "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀",
      "Define your  DBU  and <ENTER> at end or <ESC> to exit",
      "1)  DBU NAME   : FT                    1)  DBU NAME   : \xe2\x96\xac",
      "2)  Description: feet only             2)  Description:",
      "3)  1 DBU      =                       3)  1 DBU      =",
      "4)  definition : 1=1'                  4)  definition :",
      "5)  definition : 3=1yd                 5)  definition :",
      "6)  definition :                       6)  definition :",
      "7)  definition :                       7)  definition :",
      "8)  definition :                       8)  definition :",
      "9)  definition :                       9)  definition :",
      "",
      "           OLD DEFINITIONS                        NEW DEFINITIONS",
  };
  // Screen rows count from 1 and the vector from 0. Field f stands in row 10 + f, and its new text
  // starts in column 57.
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(rig.Row(row), expected[row - 1]) << "row " << row;
  struct Colour {
    int row, column, foreground, background;
  };
  // One or more cells from each coloured part of the screen. In row 21 both cells are the blank
  // before a heading, so the reversed bar must begin one cell ahead of the words.
  for (const Colour& c : {Colour{1, 1, 13, 0}, Colour{2, 80, 13, 0}, Colour{2, 7, 11, 0}, Colour{3, 26, 7, 0},
                          Colour{3, 43, 15, 0}, Colour{3, 48, 10, 0}, Colour{10, 1, 11, 0}, Colour{10, 23, 15, 0},
                          Colour{10, 41, 15, 0}, Colour{11, 1, 7, 0}, Colour{11, 18, 11, 0}, Colour{11, 40, 7, 0},
                          Colour{21, 11, 0, 7}, Colour{21, 50, 0, 7}}) {
    EXPECT_EQ(rig.At(c.row, c.column).foreground, c.foreground) << c.row << "," << c.column;
    EXPECT_EQ(rig.At(c.row, c.column).background, c.background) << c.row << "," << c.column;
  }
}

// The first Escape ends the entry at field 6, and Enter at the prompt stores the line. Storing
// changes the block and raises the changed flag, but the file keeps its old bytes until the
// function is left.
TEST(DefinitionEditor, TheWorkedExampleIsStoredMadeCurrentAndWrittenOnLeaving) {
  DbuRig rig(WithOld45());
  TypeTheWorkedExample(Redefine(rig, 45)).script.Key(kEsc).Key(kEnter).Later();
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.block.dbuLines[45], kWorkedExample);
  EXPECT_EQ(rig.block.currentDbuText, " 45");
  EXPECT_EQ(rig.m.frame.dbuTableChanged, 1);
  EXPECT_EQ(rig.block.workTable[0], (std::array<std::string, 3>{"Ft_In", "D", " 2"}));
  EXPECT_EQ(rig.Row(1), "                       USER  DEFINABLE  DATABASE  UNITS") << "the list again";
  EXPECT_EQ(rig.Text(7, 53, 13), " 45  Ft_In  2");
  EXPECT_EQ(rig.Row(24), " Current DBU is # 45");
  EXPECT_EQ(rig.File(), DbuFileOf(WithOld45())) << "nothing written before leaving";
}

TEST(DefinitionEditor, TwoRedefinitionsReachTheFileInOneWriteAndLinesAfterTheSixtiethSurvive) {
  std::vector<std::string> lines = PlainDbuLines(62);
  DbuRig rig(lines);
  TypeTheWorkedExample(Redefine(rig, 45)).script.Key(kEsc).Key(kEnter);
  // The mark comes back on DBU 45; one down is 46.
  rig.script.Key(ExtendedKey(kScanDown)).Key("X").Key("R");
  rig.Field("MM").script.Key(kEsc);
  Reenter(rig, 4, "1=1mm").script.Key(kEnter);
  rig.script.Key(" ");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  lines[44] = kWorkedExample;
  lines[45] = "MM,1=1mm";
  EXPECT_EQ(rig.File(), DbuFileOf(lines));
  EXPECT_EQ(rig.block.currentDbuText, " 46");
  // One directory entry means XQ.DBU alone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir.Path()), {}), 1) << "no temporary file left";
}

// Field 3 says 2, which is 0.5 DBUs to the unit, while .01=.01" says 1 to 1. The ratio is
// therefore 0.5, well outside the accepted range around 1.
DbuRig& ExampleWithFieldThreeTwo(DbuRig& rig) {
  Redefine(rig, 45).Field("Ft_In").Field("2 tolerance").Field("2").Field(".01=.01\"").Field("12=1'");
  rig.script.Key(kEsc).Key(kEnter);
  return rig;
}

TEST(DefinitionEditor, AFirstDefinitionThatDisagreesWithFieldThreeIsQuestioned) {
  DbuRig rig;
  ExampleWithFieldThreeTwo(rig).script.Later();
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Row(24), "Please double check definition #1.  Change ? (Y)es");
  EXPECT_EQ(rig.At(24, 1).foreground, 11);
  // While the question is open the block still holds the old line.
  EXPECT_EQ(rig.block.dbuLines[45], PlainDbuLine(45));
}

// Two rigs, because each run stops for good once its keys are used up.
TEST(DefinitionEditor, AnswersToTheWarning) {
  {
    DbuRig rig;
    ExampleWithFieldThreeTwo(rig).script.Key(kEnter).Later();
    rig.RunUntilWaiting();
    EXPECT_EQ(rig.block.dbuLines[45], kWorkedExample) << "any key but Y stores all the same";
  }
  DbuRig rig;
  ExampleWithFieldThreeTwo(rig).script.Key("y");
  // Definition 1 alone, then the prompt; field 3 still holds 2, so the warning comes again.
  rig.Field(".02=.01\"").script.Key(kEnter).Later();
  rig.RunUntilWaiting();
  // Row 14 is field 4, the first definition: the retyped text has replaced .01=.01".
  EXPECT_EQ(rig.Text(14, 57, 8), ".02=.01\"");
  EXPECT_EQ(rig.Row(24), "Please double check definition #1.  Change ? (Y)es");
  EXPECT_EQ(rig.block.dbuLines[45], PlainDbuLine(45));
}

// Without definitions the assembled line has no comma and the decoder reports definition 0, which
// is worded as "No definition". In the other case 12=1 lacks a unit, so definition 2 is named.
TEST(DefinitionEditor, NoDefinitionAndAWrongOneAreRefused) {
  struct Case {
    std::vector<std::string> definitions;
    std::string message;
  };
  for (const Case& c : {Case{{}, "No definition"}, Case{{"1=1\"", "12=1"}, "ERROR, might be in definition # 2"}}) {
    DbuRig rig;
    NameOnly(rig, 45, "X");
    // Index 0 goes to field 4, where the definitions begin.
    for (size_t i = 0; i < c.definitions.size(); ++i) Reenter(rig, static_cast<int>(4 + i), c.definitions[i]);
    rig.script.Key(kEnter).Later();
    rig.RunUntilWaiting();
    EXPECT_EQ(rig.Row(24), c.message);
    EXPECT_EQ(rig.At(24, 1).foreground, 12);
    EXPECT_EQ(rig.Row(25), "Do you want to change it ? (Y)es");
  }
}

// Escape at field 3 passes over that field instead of ending the entry: the next text, 1=1",
// becomes definition 1. After the refusal only field 5 is typed again, and the stored line shows
// that the name, the description and definition 1 were kept.
TEST(DefinitionEditor, YesAfterARefusalGoesBackToThePromptWithTheFieldsKept) {
  DbuRig rig;
  Redefine(rig, 45).Field("X").Field("d").script.Key(kEsc);
  rig.Field("1=1\"").Field("12=1").script.Key(kEsc).Key(kEnter).Key("Y");
  Reenter(rig, 5, "12=1'").script.Key(kEnter).Key(" ");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.block.dbuLines[45], "X/d,1=1\",12=1'");
}

// The n drops the definition and returns to the list, and the blank then leaves the function. The
// work table is compared with a copy taken before the run, since the editor must give back what it
// found.
TEST(DefinitionEditor, AnyOtherKeyAfterARefusalAbandonsTheDefinition) {
  DbuRig rig;
  const WorkTable before = rig.block.workTable;
  Redefine(rig, 45).Field("X").Field("d").script.Key(kEsc);
  rig.Field("1=1\"").Field("12=1").script.Key(kEsc).Key(kEnter).Key("n").Key(" ");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.block.workTable, before);
  EXPECT_EQ(rig.File(), DbuFileOf(PlainDbuLines(60)));
}

// The first Escape ends the entry at field 6 and the second one answers the prompt. The current
// DBU stays at the 7 that DbuBlock sets.
TEST(DefinitionEditor, EscAtThePromptCancelsWithNothingStored) {
  DbuRig rig;
  const WorkTable before = rig.block.workTable;
  TypeTheWorkedExample(Redefine(rig, 45)).script.Key(kEsc).Key(kEsc).Later();
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.block.workTable, before);
  EXPECT_EQ(rig.block.currentDbuText, " 7");
  EXPECT_EQ(rig.Row(24), " Current DBU is # 7");
  EXPECT_EQ(rig.pauses.pauses.size(), 1u) << "the pause after \"Canceling new definitions...\"";
}

// Without a name Enter at the prompt stores nothing.
TEST(DefinitionEditor, TheNameMustBeGiven) {
  DbuRig rig;
  Redefine(rig, 45).script.Key(kEsc).Key(kEnter).Later();
  rig.RunUntilWaiting();
  EXPECT_EQ(rig.Row(24), "DBU NAME must be specified");
  EXPECT_EQ(rig.At(24, 1).foreground, 12);
  EXPECT_EQ(rig.Text(11, 57, 1), "\xe2\x96\xac") << "field 1 entered again";
}

// The mark is back in row 13 with a blank after it, so the rejected text has been cleared, and row
// 14 is empty because the entry has not moved on to field 4.
TEST(DefinitionEditor, AnUnusableFieldThreeIsEnteredAgain) {
  for (const char* bad : {"0", "-2", "1/0"}) {
    DbuRig rig;
    Redefine(rig, 45).Field("X").Field("d").Field(bad).script.Later();
    rig.RunUntilWaiting();
    EXPECT_EQ(rig.Text(13, 57, 2), "\xe2\x96\xac ") << bad;
    EXPECT_EQ(rig.Text(14, 57, 2), "  ") << bad;
  }
}

// Each re-entry returns to the prompt and does not run on into the next field, so the fields can
// be filled in the order 4, 5, 2.
TEST(DefinitionEditor, AKeyAtThePromptReentersThatFieldOnly) {
  DbuRig rig;
  NameOnly(rig, 45, "X");
  Reenter(rig, 4, "1=1\"");
  Reenter(rig, 5, "12=1'");
  Reenter(rig, 2, "desc").script.Key(kEnter).Key(" ");
  EXPECT_EQ(rig.Run(), Sibling::InfoMenu);
  EXPECT_EQ(rig.block.dbuLines[45], "X/desc,1=1\",12=1'");
}

// 12 lies below the allowed range and 58 above it, and each has its own message. The editor's
// screen is drawn before the refusal appears.
TEST(DefinitionEditor, OnlyDbus41To56MayBeRedefined) {
  struct Case {
    int dbu;
    std::string row24;
  };
  for (const Case& c : {Case{12, "DBU # 12  may NOT be redefined"},
                        Case{58, "DBU # 58  is used by database translator and may NOT be redefined"}}) {
    DbuRig rig;
    const WorkTable before = rig.block.workTable;
    Redefine(rig, c.dbu).script.Later();
    rig.RunUntilWaiting();
    EXPECT_EQ(rig.Text(21, 50, 17), " NEW DEFINITIONS ") << "the editor's screen is shown";
    EXPECT_EQ(rig.Row(24), c.row24);
    // Column 7 is the first digit of the number, after the six cells of "DBU # ".
    EXPECT_EQ(rig.At(24, 7).foreground, 10);
    EXPECT_EQ(rig.Row(25), "DBU #'s 41 - 56 are user definable.   Hit any key");
    EXPECT_EQ(rig.At(25, 1).foreground, 11);

    // A fresh rig repeats the refusal and adds a key, which must lead back to the list with the
    // work table restored.
    DbuRig again;
    Redefine(again, c.dbu).script.Key("q").Later();
    again.RunUntilWaiting();
    EXPECT_EQ(again.Row(1), "                       USER  DEFINABLE  DATABASE  UNITS");
    EXPECT_EQ(again.block.workTable, before);
  }
}

}  // namespace
}  // namespace xq::test
