#include "console/option_selector.h"

#include <gtest/gtest.h>

#include "console/key_input.h"
#include "frame/startup.h"
#include "rig/rig.h"

namespace xq::test {
namespace {

constexpr int16_t kCountsPerUnit = 14;  // the divisor after start-up
constexpr int kOptionRow = 25;
constexpr int kFirstColumn = 40;
// The caller prints the options; light grey tells its printing apart from the selector's.
constexpr uint8_t kCallerForeground = 7;

// A module after start-up, its tablet at rest where the block left it (0, 0), with the options
// printed on the row two blanks apart, as a caller leaves them. Events arrive one at a time,
// only once the module waits.
struct OptionRig : Rig {
  explicit OptionRig(std::vector<std::string> options, std::string displayType = "C") {
    block.displayType = std::move(displayType);
    StartUp(m);
    TouchTablet();
    m.entry.optionCount = static_cast<int16_t>(options.size());
    m.text.lineRow = kOptionRow;
    int column = kFirstColumn;
    console.SetColour(kCallerForeground, 0);
    for (size_t i = 0; i < options.size(); ++i) {
      m.entry.optionText[i + 1] = options[i];
      m.entry.optionColumn[i + 1] = static_cast<int16_t>(column);
      console.Locate(kOptionRow, column);
      console.Print(options[i]);
      column += static_cast<int>(options[i].size()) + 2;
    }
  }
  void Move(int units, TabletButton button = TabletButton::None) {
    tabletX = static_cast<int16_t>(tabletX + units * kCountsPerUnit);
    script.Later().Tablet(tabletX, 0, button);
  }
  void Press(TabletButton button) { Move(0, button); }
  void Type(const std::string& key) { script.Later().Key(key); }

  // Whether every cell of option i has these colours.
  bool OptionIn(int i, uint8_t foreground, uint8_t background) const {
    const int column = m.entry.optionColumn[i];
    for (size_t k = 0; k < m.entry.optionText[i].size(); ++k) {
      const Cell& cell = At(kOptionRow, column + static_cast<int>(k));
      if (cell.foreground != foreground || cell.background != background) return false;
    }
    return true;
  }

  int16_t tabletX = 0;
};

TEST(ChooseOption, AlwaysStartsOnOptionOne) {
  OptionRig rig({"ONE", "TWO", "THREE"});
  rig.m.entry.choiceIndex = 3;
  rig.m.entry.drawnOption = 3;
  rig.m.entry.optionPointer = 170;
  rig.Type("\r");
  ChooseOption(rig.m);
  EXPECT_EQ(rig.m.entry.entryText, "1");
  EXPECT_EQ(rig.m.entry.optionPointer, 50);
  EXPECT_TRUE(rig.OptionIn(1, 14, 0));
}

// The block's tabletX and tabletY are where the sibling left the tablet, not motion: option 1 is
// current at the start whatever they hold, and a tablet type that makes no reading keeps them.
TEST(ChooseOption, StartsOnOptionOneWhateverPositionTheBlockBroughtIn) {
  for (const int16_t type : {int16_t{2}, int16_t{4}, int16_t{3}}) {
    OptionRig rig({"NO", "YES"});
    rig.block.tabletType = type;
    rig.block.tabletX = 4480;
    rig.block.tabletY = 1400;
    rig.Type("\r");
    ChooseOption(rig.m);
    EXPECT_EQ(rig.m.entry.entryText, "1") << "type " << type;
    if (type == 3) continue;
    EXPECT_EQ(rig.block.tabletX, 4480) << "type " << type;
    EXPECT_EQ(rig.block.tabletY, 1400) << "type " << type;
  }
}

TEST(ChooseOption, AnOptionsInitialInEitherCaseChoosesItAtOnce) {
  struct Case {
    std::vector<std::string> options;
    const char* keys;
    const char* answer;
  };
  for (const Case& c : {Case{{"NO", "YES"}, "y", "2"}, Case{{"NO", "YES"}, "Y", "2"}, Case{{"NO", "YES"}, "n", "1"},
                        Case{{"NO", "YES"}, "N", "1"}, Case{{"ALPHA", "BETA", "GAMMA"}, "g", "3"},
                        Case{{"ALPHA", "BETA", "GAMMA", "DELTA"}, "D", "4"},
                        // a key that is no option's initial is dropped
                        Case{{"ALPHA", "BETA", "GAMMA"}, "qb", "2"}}) {
    OptionRig rig(c.options);
    for (const char* key = c.keys; *key; ++key) rig.Type(std::string(1, *key));
    ChooseOption(rig.m);
    EXPECT_EQ(rig.m.entry.entryText, c.answer) << c.keys;
    EXPECT_EQ(rig.m.entry.entryCancelled, 0) << c.keys;
    const int chosen = c.answer[0] - '0';
    EXPECT_TRUE(rig.OptionIn(chosen, 14, 0)) << c.keys;
    if (chosen != 1) {
      EXPECT_TRUE(rig.OptionIn(1, 10, 0)) << c.keys;
    }
  }
}

TEST(ChooseOption, OnlyTheOptionsPresentHaveInitials) {
  OptionRig rig({"NO", "YES"});
  rig.m.entry.optionText[3] = "MAYBE";  // left from a caller with three options
  rig.m.entry.optionInitial[3] = 'M';
  rig.m.entry.optionInitialOther[3] = 'm';
  rig.Type("m");
  rig.Type("\r");
  ChooseOption(rig.m);
  EXPECT_EQ(rig.m.entry.entryText, "1");
}

TEST(ChooseOption, ChoosesWithButtonOneOrCarriageReturnAndLeavesWithSpaceOrButtonTwo) {
  struct Case {
    const char* name;
    void (*end)(OptionRig&);
    const char* answer;
    int16_t cancelled;
  };
  for (const Case& c : {Case{"carriage return", [](OptionRig& rig) { rig.Type("\r"); }, "2", 0},
                        Case{"button 1", [](OptionRig& rig) { rig.Press(TabletButton::One); }, "2", 0},
                        Case{"X", [](OptionRig& rig) { rig.Type("x"); }, "2", 0},
                        Case{"space", [](OptionRig& rig) { rig.Type(" "); }, " ", 1},
                        Case{"button 2", [](OptionRig& rig) { rig.Press(TabletButton::Two); }, " ", 1}}) {
    OptionRig rig({"NO", "YES", "MAYBE"});
    rig.Type(ExtendedKey(kScanRight));
    c.end(rig);
    ChooseOption(rig.m);
    EXPECT_EQ(rig.m.entry.entryText, c.answer) << c.name;
    EXPECT_EQ(rig.m.entry.entryCancelled, c.cancelled) << c.name;
    // chosen in yellow; left as current, blinking black on light grey
    EXPECT_TRUE(c.cancelled ? rig.OptionIn(2, 16, 7) : rig.OptionIn(2, 14, 0)) << c.name;
    EXPECT_TRUE(rig.OptionIn(1, 10, 0)) << c.name;
    EXPECT_TRUE(rig.OptionIn(3, kCallerForeground, 0)) << c.name;
    EXPECT_EQ(rig.m.text.lineColumn, rig.m.entry.optionColumn[2]) << c.name;
  }
}

TEST(ChooseOption, ThePointerMovesFiftyUnitsAnOptionBetweenTheFirstAndTheLast) {
  struct Move {
    int units;
    bool arrow;  // an arrow key of that direction instead of the tablet
  };
  struct Case {
    std::vector<Move> moves;
    int16_t pointer;
    const char* answer;
  };
  const Move right{50, true};
  const Move left{-50, true};
  for (const Case& c : {Case{{right}, 100, "2"}, Case{{right, right, right}, 200, "4"},
                        Case{{right, right, right, right, right}, 249, "4"}, Case{{right, left}, 50, "1"},
                        Case{{left}, 50, "1"}, Case{{{50, false}}, 100, "2"}, Case{{{49, false}}, 99, "1"},
                        Case{{{49, false}, {1, false}}, 100, "2"},
                        // the tablet's motion has no limit of its own
                        Case{{{1000, false}}, 249, "4"}, Case{{{1000, false}, {-100, false}}, 149, "2"},
                        Case{{{-1000, false}}, 50, "1"}}) {
    OptionRig rig({"ALPHA", "BETA", "GAMMA", "DELTA"});
    // Keys after an arrow come at once, so no tablet poll clears tabletX behind the selector's back.
    for (const Move& move : c.moves) {
      if (move.arrow) {
        rig.script.Key(ExtendedKey(move.units > 0 ? kScanRight : kScanLeft));
      } else {
        rig.Move(move.units);
      }
    }
    if (c.moves.back().arrow) {
      rig.script.Key("\r");
    } else {
      rig.Type("\r");
    }
    ChooseOption(rig.m);
    EXPECT_EQ(rig.m.entry.optionPointer, c.pointer) << c.answer << " " << c.moves.size();
    EXPECT_EQ(rig.m.entry.entryText, c.answer) << c.pointer;
    EXPECT_EQ(rig.block.tabletX, 0);
    EXPECT_TRUE(rig.pauses.pauses.empty());
  }
}

TEST(ChooseOption, TheMaximumOfThePointerFollowsTheNumberOfOptions) {
  for (const auto& [options, maximum] : {std::pair{std::vector<std::string>{"A1", "B2"}, 149},
                                         std::pair{std::vector<std::string>{"A1", "B2", "C3"}, 199},
                                         std::pair{std::vector<std::string>{"A1", "B2", "C3", "D4"}, 249}}) {
    OptionRig rig(options);
    rig.Move(500);
    rig.Type("\r");
    ChooseOption(rig.m);
    EXPECT_EQ(rig.m.entry.optionPointerMax, maximum);
    EXPECT_EQ(rig.m.entry.entryText, std::to_string(options.size()));
  }
}

TEST(ChooseOption, WithoutColoursOnlyTheCurrentOptionIsBracketed) {
  for (const char* end : {" ", "\r"}) {
    OptionRig rig({"NO", "YES"}, "M");
    rig.Type(ExtendedKey(kScanRight));
    rig.Type(end);
    ChooseOption(rig.m);
    EXPECT_EQ(rig.Text(kOptionRow, kFirstColumn - 1, 10), " NO [YES] ") << int{end[0]};
    // the texts stay as the caller printed them
    EXPECT_TRUE(rig.OptionIn(1, kCallerForeground, 0));
    EXPECT_TRUE(rig.OptionIn(2, kCallerForeground, 0));
  }
}

TEST(ChooseOption, WithoutColoursTheFirstOptionIsBracketedAtTheStart) {
  OptionRig rig({"NO", "YES"}, "M");
  rig.script.Later();  // the module waits here: the screen as the user sees it
  EXPECT_THROW(ChooseOption(rig.m), ScriptExhausted);
  EXPECT_EQ(rig.Text(kOptionRow, kFirstColumn - 1, 10), "[NO] YES  ");
  EXPECT_TRUE(rig.OptionIn(1, kCallerForeground, 0));
}

}  // namespace
}  // namespace xq::test
