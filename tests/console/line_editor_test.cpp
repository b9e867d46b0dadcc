/*
 * Runs EditLine and StepBack on the simulated console. EditorRig fills the field's row with the
 * letter o, so that a cell the editor writes or clears stands out, and sets the two values that
 * decide the capacity and the accepted characters. The keys are queued before EditLine starts;
 * Enter on a filled field, or Escape, makes it return with its result in workText. Tests of a
 * field still being edited let the script run out and look at fieldText, the mark and the cursor
 * instead.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_input.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

constexpr int kRow = 10;
// The longest field, 20 characters, and the mark behind it end in column 77, so they fit on the
// row.
constexpr int kStart = 57;

// A rig with the field's row full of old text and the console cursor at the field's start.
struct EditorRig : Rig {
  EditorRig(int16_t fieldKind, int16_t numericField) {
    console.SetColour(7, 0);
    console.Locate(kRow, 1);
    console.Print(std::string(80, 'o'));
    console.Locate(kRow, kStart);
    m.editor.fieldKind = fieldKind;
    m.editor.numericField = numericField;
  }
  // Runs the editor until the script is used up while it still waits for a key.
  void EditUntilWaiting() { EXPECT_THROW(EditLine(m), ScriptExhausted); }
};

TEST(EditLine, EachFieldKindTakesItsCapacityAndRefusesTheNextCharacter) {
  struct Case {
    int16_t fieldKind;
    int16_t numericField;
    size_t capacity;
  };
  const std::string typed = "1234567890123456789012";
  // A numericField of 1 limits the field to 6 for both kinds tried. Otherwise kind 1 takes 6
  // characters, kind 2 takes 14, and kinds 0 and 9 take 20. The 22 typed digits exceed the largest
  // of these.
  for (const Case& c : {Case{0, 1, 6}, Case{2, 1, 6}, Case{1, 0, 6}, Case{2, 0, 14}, Case{0, 0, 20}, Case{9, 0, 20}}) {
    EditorRig rig(c.fieldKind, c.numericField);
    rig.script.Keys(typed).Key("\r");
    EditLine(rig.m);
    const std::string accepted = typed.substr(0, c.capacity);
    EXPECT_EQ(rig.m.text.workText, accepted) << c.fieldKind << " " << c.numericField;
    // The mark after the text is blanked and the cursor stands where it was.
    EXPECT_EQ(rig.Text(kRow, kStart, static_cast<int>(c.capacity) + 1), accepted + " ");
    // For 6 characters the text fills columns 57 to 62, the blanked mark is in 63 and the cursor
    // in 64.
    EXPECT_EQ(rig.console.Column(), kStart + static_cast<int>(c.capacity) + 1);
    // The kind falls back to 0 at the end, so it has to be set again for the next field;
    // numericField stays as it was.
    EXPECT_EQ(rig.m.editor.fieldKind, 0);
    EXPECT_EQ(rig.m.editor.numericField, c.numericField);
  }
}

// A refused character is skipped and the ones after it are still taken. A numeric field checks
// characters and not the number they form, so --5- is returned as typed.
TEST(EditLine, RefusesTheCharactersItsFieldDoesNotTake) {
  struct Case {
    int16_t fieldKind;
    int16_t numericField;
    std::string typed;
    std::string accepted;
  };
  const Case cases[] = {
      {1, 0, "ab/c,d", "abcd"},          // name: no "/" and no ","
      {2, 0, "ft/in,x", "ft/inx"},       // description: "/" is fine
      {0, 0, "a/b,c", "a/bc"},           // general
      {0, 1, "--5-", "--5-"},            // numeric: minus signs anywhere, any number of times
      {0, 1, "1a.2+/,3 e", "123"},       // numeric: digits and "-" only
      {0, 0, "a\x7f\xe9\x01\tb", "ab"},  // codes below 32 and above 126
  };
  for (const Case& c : cases) {
    EditorRig rig(c.fieldKind, c.numericField);
    rig.script.Keys(c.typed).Key("\r");
    EditLine(rig.m);
    EXPECT_EQ(rig.m.text.workText, c.accepted) << c.typed;
    EXPECT_EQ(rig.Text(kRow, kStart, static_cast<int>(c.accepted.size()) + 1), c.accepted + " ") << c.typed;
  }
}

TEST(EditLine, ExtendedAndControlKeysChangeNothing) {
  EditorRig rig(0, 0);
  rig.script.Keys("ab");
  // 59 and 83 are also the character codes of the semicolon and of S, so an editor that looked at
  // the scan code alone would add them to the text.
  for (unsigned char scan : {kScanLeft, kScanRight, kScanUp, kScanDown, static_cast<unsigned char>(59),
                             static_cast<unsigned char>(83)}) {
    rig.script.Key(ExtendedKey(scan));
  }
  rig.script.Key("\t").Key("\x0e").Key("\x12");
  rig.EditUntilWaiting();
  EXPECT_EQ(rig.m.editor.fieldText, "ab");
  EXPECT_EQ(rig.Text(kRow, kStart, 4), "ab\u25ACo");
  EXPECT_EQ(rig.console.Column(), kStart + 2);
}

TEST(EditLine, DrawsTheBlinkingMarkWhereTheNextCharacterGoes) {
  EditorRig rig(0, 0);
  rig.script.Key("a");
  rig.EditUntilWaiting();
  EXPECT_EQ(rig.At(kRow, kStart), (Cell{'a', 15, 0}));
  EXPECT_EQ(rig.At(kRow, kStart + 1), (Cell{kFieldMark, 27, 0}));
  EXPECT_EQ(rig.At(kRow, kStart + 2).glyph, 'o');
  EXPECT_EQ(rig.console.Row(), kRow);
  EXPECT_EQ(rig.console.Column(), kStart + 1);
  // The mark is drawn in colour 27, but the console is back at 15 for the next typed character.
  EXPECT_EQ(rig.console.Foreground(), 15);
  EXPECT_EQ(rig.m.text.textRow, kRow);
  EXPECT_EQ(rig.m.text.textColumn, kStart + 1);
}

TEST(EditLine, BackspaceLeavesTheFirstLetterTheMarkAndABlankWhereTheOldMarkWas) {
  EditorRig rig(0, 0);
  rig.script.Keys("ab").Key("\b");
  rig.EditUntilWaiting();
  EXPECT_EQ(rig.m.editor.fieldText, "a");
  // The mark behind ab was in column 59. After the backspace it is in 58, column 59 is blank and
  // 60 keeps its o.
  EXPECT_EQ(rig.Text(kRow, kStart, 4), "a\u25AC o");
  EXPECT_EQ(rig.At(kRow, kStart + 1).foreground, 27);
  EXPECT_EQ(rig.console.Column(), kStart + 1);
  EXPECT_EQ(rig.console.Foreground(), 15);
}

TEST(EditLine, BackspaceOnAnEmptyFieldDoesNothing) {
  EditorRig rig(0, 0);
  rig.script.Key("\b").Key("\b").Key("x").Key("\r");
  EditLine(rig.m);
  EXPECT_EQ(rig.m.text.workText, "x");
  // The o in column 56 shows that the two backspaces did not step out of the field.
  EXPECT_EQ(rig.Text(kRow, kStart - 1, 4), "ox o");
}

TEST(EditLine, EnterOnAnEmptyFieldKeepsWaiting) {
  EditorRig rig(1, 0);
  rig.script.Key("\r").Key("\r");
  rig.EditUntilWaiting();
  // 5 is one less than the 6 characters that kind 1 takes.
  EXPECT_EQ(rig.m.editor.fieldKind, 5);  // still editing: the limit is held there
  EXPECT_EQ(rig.At(kRow, kStart).glyph, kFieldMark);
}

TEST(EditLine, EscapeBlanksTheFieldToColumn79AndLeavesTheCursorAtItsStart) {
  EditorRig rig(2, 0);
  rig.script.Keys("abc").Key("\x1b");
  EditLine(rig.m);
  // Enter does not end an empty field, so an empty workText means Escape.
  EXPECT_EQ(rig.m.text.workText, "");
  EXPECT_EQ(rig.m.editor.fieldKind, 0);
  // The 23 cells from column 57 to 79 are blank, and the o in column 80 stays.
  EXPECT_EQ(rig.Row(kRow), std::string(kStart - 1, 'o') + std::string(80 - kStart, ' ') + "o");
  EXPECT_EQ(rig.m.text.lineRow, kRow);
  EXPECT_EQ(rig.m.text.lineColumn, kStart);
  EXPECT_EQ(rig.console.Row(), kRow);
  EXPECT_EQ(rig.console.Column(), kStart);
}

TEST(StepBack, MovesTheCursorOneLeftAndRemembersWhere) {
  Rig rig;
  rig.console.Locate(5, 30);
  StepBack(rig.m);
  EXPECT_EQ(rig.m.text.textRow, 5);
  EXPECT_EQ(rig.m.text.textColumn, 29);
  EXPECT_EQ(rig.console.Column(), 29);
}

}  // namespace
}  // namespace xq::test
