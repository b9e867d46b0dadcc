/*
 * Checks how a terminal's entry becomes the strings sent to that terminal. FakeEntry stands in for
 * the entry, PaletteDepthOf reads the colour depth from it, and ControlsOf turns both into
 * TerminalControls: plain strings, flags, and functions for moves and colours that are empty where
 * the entry has no pattern. Some tests pin single results; the sweeps compare moves, colours and
 * FilledIn with what tiparm makes of the same pattern. Those comparisons pass through
 * WithoutDelays, which has its own cases at the end.
 */
#include "platform/terminfo_controls.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include "platform/cell_grid.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace xq {
namespace {

// An entry as infocmp shows it, escapes already decoded.
struct FakeEntry final : TerminfoEntry {
  // A class with virtual functions is no aggregate, so the brace lists of the entries below need
  // this constructor.
  FakeEntry(std::map<std::string, std::string> s, std::set<std::string> f, std::map<std::string, int> n)
      : strings(std::move(s)), flags(std::move(f)), numbers(std::move(n)) {}

  std::map<std::string, std::string> strings;
  std::set<std::string> flags;
  std::map<std::string, int> numbers;

  // A missing string reads as empty, so it cannot be told from one that is there but empty. A
  // missing number reads as -1, which is how kVt100 answers for its colours.
  std::string String(const char* name) const override {
    const auto found = strings.find(name);
    return found == strings.end() ? std::string() : found->second;
  }
  bool Flag(const char* name) const override { return flags.contains(name); }
  int Number(const char* name) const override {
    const auto found = numbers.find(name);
    return found == numbers.end() ? -1 : found->second;
  }
};

const FakeEntry kXterm{
    {{"cup", "\033[%i%p1%d;%p2%dH"},
     {"hpa", "\033[%i%p1%dG"},
     {"setaf", "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"},
     {"setab", "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"},
     {"clear", "\033[H\033[2J"},
     {"sgr0", "\033(B\033[m"},
     {"bold", "\033[1m"},
     {"blink", "\033[5m"},
     {"rev", "\033[7m"},
     {"rmam", "\033[?7l"},
     {"smam", "\033[?7h"}},
    {"am", "bce", "xenl"},
    {{"colors", 256}}};

// Delays after nearly everything, no column move, no colours.
const FakeEntry kVt100{{{"cup", "\033[%i%p1%d;%p2%dH$<5>"},
                        {"clear", "\033[H\033[J$<50>"},
                        {"sgr0", "\033[m\017$<2>"},
                        {"bold", "\033[1m$<2>"},
                        {"blink", "\033[5m$<2>"},
                        {"rev", "\033[7m$<2>"},
                        {"rmam", "\033[?7l"},
                        {"smam", "\033[?7h"}},
                       {"am", "xenl"},
                       {}};

// Eight colours by setaf, no automatic margins.
const FakeEntry kLinux{{{"cup", "\033[%i%p1%d;%p2%dH"},
                        {"hpa", "\033[%i%p1%dG"},
                        {"setaf", "\033[3%p1%dm"},
                        {"setab", "\033[4%p1%dm"},
                        {"clear", "\033[H\033[J"},
                        {"sgr0", "\033[m"}},
                       {"bce"},
                       {{"colors", 8}}};

TEST(TerminfoControls, DecodesTheEntryOfEachTerminal) {
  const struct {
    const char* name;
    const FakeEntry& entry;
    PaletteDepth depth;
    // The %i in the patterns adds one to both parameters, as ANSI addresses count from 1: row 2,
    // column 4 becomes 3;5, and column 7 becomes 8.
    std::string move;        // to row 2, column 4 from 0
    std::string column;      // to column 7 from 0, or empty when there is no such move
    std::string foreground;  // colour 3, or empty without colours
    std::string clear;
    std::string bold;
    bool eraseWithBackground;
    bool autoMargins;
    bool waitsAtMargin;
  } cases[] = {
      {"xterm-256color", kXterm, PaletteDepth::Sixteen, "\033[3;5H", "\033[8G", "\033[33m", "\033[H\033[2J", "\033[1m",
       true, true, true},
      {"vt100", kVt100, PaletteDepth::None, "\033[3;5H", "", "", "\033[H\033[J", "\033[1m", false, true, true},
      {"linux", kLinux, PaletteDepth::Eight, "\033[3;5H", "\033[8G", "\033[33m", "\033[H\033[J", "", true, false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 256 colours still give Sixteen; the -1 of an entry without the number gives None.
    EXPECT_EQ(PaletteDepthOf(c.entry), c.depth);
    const TerminalControls controls = ControlsOf(c.entry, PaletteDepthOf(c.entry));
    // Fatal, because the next line calls it. The column move and the colours may rightly be
    // missing, so they are tested before each call.
    ASSERT_TRUE(controls.moveTo);
    EXPECT_EQ(controls.moveTo(2, 4), c.move);
    EXPECT_EQ(controls.moveToColumn ? controls.moveToColumn(7) : "", c.column);
    EXPECT_EQ(controls.foreground ? controls.foreground(3) : "", c.foreground);
    EXPECT_EQ(static_cast<bool>(controls.background), !c.foreground.empty());
    EXPECT_EQ(controls.clearScreen, c.clear);
    EXPECT_EQ(controls.bold, c.bold);
    EXPECT_EQ(controls.eraseWithBackground, c.eraseWithBackground);
    EXPECT_EQ(controls.autoMargins, c.autoMargins);
    EXPECT_EQ(controls.waitsAtMargin, c.waitsAtMargin);
  }
}

TEST(TerminfoControls, BrightColoursAndTheirBackgroundsOnSixteen) {
  const TerminalControls controls = ControlsOf(kXterm, PaletteDepth::Sixteen);
  // From 8 to 15 the pattern takes its second branch: 9 followed by 12 - 8 = 4. Background 7 is
  // still in the first branch, 4 followed by the colour.
  EXPECT_EQ(controls.foreground(12), "\033[94m");
  EXPECT_EQ(controls.background(7), "\033[47m");
}

TEST(TerminfoControls, ColoursThatKeepVariablesAreNotRepeatable) {
  EXPECT_TRUE(ControlsOf(kXterm, PaletteDepth::Sixteen).repeatable);
  // The setaf here keeps the last colour in A, which outlasts the call, and leaves the number out
  // when the same colour comes again: after another colour, 3 gives "\033[33m", and asked for once
  // more "\033[3m". A remembered answer would therefore be wrong. One such pattern is enough, as
  // the setab is a plain one.
  const FakeEntry stateful{{{"cup", "\033[%i%p1%d;%p2%dH"},
                            {"setaf", "\033[3%?%p1%gA%=%t%e%p1%PA%p1%d%;m"},
                            {"setab", "\033[4%p1%dm"}},
                           {},
                           {{"colors", 8}}};
  EXPECT_FALSE(ControlsOf(stateful, PaletteDepth::Eight).repeatable);
}

TEST(TerminfoControls, WithoutCursorAddressingThereIsNoMove) {
  EXPECT_FALSE(ControlsOf(FakeEntry{{{"clear", "\033[H\033[J"}}, {}, {}}, PaletteDepth::None).moveTo);
}

// The moves and colours are written out directly or remembered: each must still be what curses
// fills in from the pattern, on every cell and for every colour, asked for more than once.
TEST(TerminfoControls, MovesAndColoursAreWhatTheirPatternsGive) {
  // What curses gives, less the delays: kVt100's cup ends in one that the controls do not carry.
  // Patterns with a single parameter ignore the second.
  const auto filled = [](const std::string& pattern, int first, int second = 0) {
    return WithoutDelays(tiparm(pattern.c_str(), first, second));
  };
  // A terminal that addresses the cursor in single bytes, offset by a blank, as old ones did.
  const FakeEntry byteAddressed{{{"cup", "\033=%p1%' '%+%c%p2%' '%+%c"}}, {}, {}};
  for (const FakeEntry* entry : {&kXterm, &kVt100, &kLinux, &byteAddressed}) {
    SCOPED_TRACE(entry->String("cup"));
    const TerminalControls controls = ControlsOf(*entry, PaletteDepthOf(*entry));
    // The writer writes the ANSI address itself.
    EXPECT_EQ(controls.ansiCursorAddress, entry != &byteAddressed);
    // The second round asks for what was already given once, so an answer spoilt by being
    // remembered would show.
    for (int round = 0; round < 2; ++round) {
      for (int row0 = 0; row0 < kScreenRows; ++row0) {
        for (int column0 = 0; column0 < kScreenColumns; ++column0) {
          ASSERT_EQ(controls.moveTo(row0, column0), filled(entry->String("cup"), row0, column0)) << row0 << ',' << column0;
          if (controls.ansiCursorAddress) {
            std::string address;
            AppendAnsiCursorAddress(row0, column0, address);
            ASSERT_EQ(address, filled(entry->String("cup"), row0, column0)) << row0 << ',' << column0;
          }
        }
        // The row number serves as the column here, which spares another loop but asks only for
        // columns below kScreenRows.
        if (controls.moveToColumn) {
          ASSERT_EQ(controls.moveToColumn(row0), filled(entry->String("hpa"), row0));
        }
      }
      // Entries without colours skip the loop. kLinux is asked beyond its eight colours too: its
      // pattern has no branches, so 12 gives "\033[312m", and the controls must give the same.
      for (int colour = 0; colour < 16 && controls.foreground; ++colour) {
        ASSERT_EQ(controls.foreground(colour), filled(entry->String("setaf"), colour)) << colour;
        ASSERT_EQ(controls.background(colour), filled(entry->String("setab"), colour)) << colour;
      }
    }
  }
}

// The patterns of the ANSI terminals are filled in without curses: each value as curses fills it.
TEST(TerminfoControls, PatternsFilledInDirectlyAreWhatCursesFillsIn) {
  const std::string_view patterns[] = {
      "\033[%i%p1%dG",
      "\033[%i%p1%d;%p2%dr",
      "\033[3%p1%dm",
      "\033[4%p1%dm",
      "\033[38;5;%p1%dm",
      "\033[48;5;%p1%dm",
      "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
      "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m",
      "\033[?1006;1000%?%p1%{1}%=%th%el%;",
      "\033[?1000%?%p1%{1}%=%th%el%;",
      // Not one of them: still filled in, by curses.
      "\033[%p1%d;%p2%dX",
  };
  for (const std::string_view view : patterns) {
    // tiparm needs a terminated string, which a view does not promise.
    const std::string pattern(view);
    for (int first = -1; first <= 300; ++first) {
      // The second value runs from 300 down to -1 while the first runs up. The two are never
      // equal, since 299 is odd, so swapped parameters would show. The range crosses each branch
      // of the colour patterns: for the foreground 7 gives 37, 8 gives 90, 15 gives 97 and 16
      // gives 38;5;16.
      const int second = 299 - first;
      ASSERT_EQ(FilledIn(pattern, first, second), WithoutDelays(tiparm(pattern.c_str(), first, second)))
          << pattern << ' ' << first;
    }
  }
  EXPECT_EQ(FilledIn("", 1, 2), "");
}

TEST(TerminfoControls, TheLineDrawingSetNeedsItsCharactersAndBothSwitches) {
  // The entry is a temporary, gone before the checks below, so the controls must hold their
  // strings themselves.
  const TerminalControls vt100 = ControlsOf(
      FakeEntry{{{"cup", "\033[%i%p1%d;%p2%dH"}, {"acsc", "``aaqqxxjj"}, {"smacs", "\016$<2>"}, {"rmacs", "\017"},
                 {"enacs", "\033(B\033)0"}},
                {},
                {}},
      PaletteDepth::None);
  EXPECT_EQ(vt100.lineDrawingOn, "\016");
  EXPECT_EQ(vt100.lineDrawingEnable, "\033(B\033)0");
  EXPECT_EQ(vt100.lineDrawingOff, "\017");
  // acsc is a list of pairs, the name of a line-drawing character and then the byte that shows it.
  // The entry has no pair for l, which leaves '\0' in its place.
  EXPECT_EQ(vt100.lineDrawingCharacters['q'], 'q');
  EXPECT_EQ(vt100.lineDrawingCharacters['j'], 'j');
  EXPECT_EQ(vt100.lineDrawingCharacters['l'], '\0');
  // Shown by bytes from 0x80 up, which may be controls: as good as not there.
  const TerminalControls mapped =
      ControlsOf(FakeEntry{{{"acsc", "q\304xx"}, {"smacs", "\033[11m"}, {"rmacs", "\033[10m"}}, {}, {}},
                 PaletteDepth::None);
  // Octal 304 is 0xC4, so q is dropped, while x from the same list stays: each pair is judged
  // alone.
  EXPECT_EQ(mapped.lineDrawingCharacters['q'], '\0');
  EXPECT_EQ(mapped.lineDrawingCharacters['x'], 'x');
  // With no rmacs there would be no way back to ordinary text, so the smacs is not offered either.
  const TerminalControls noSwitch = ControlsOf(FakeEntry{{{"acsc", "qqxx"}, {"smacs", "\016"}}, {}, {}}, PaletteDepth::None);
  EXPECT_EQ(noSwitch.lineDrawingOn, "");
  // Nor told to have a set it will not be asked for.
  const TerminalControls noSet = ControlsOf(FakeEntry{{{"enacs", "\033)0"}}, {}, {}}, PaletteDepth::None);
  EXPECT_EQ(noSet.lineDrawingEnable, "");
}

// A delay is a number, perhaps with a fraction, and * or / after it, closed by >. Where "$<" opens
// none, it stays as text and the search goes on right behind it: that is how the "$<2>" inside
// "$<$<2>" is still found and taken out.
TEST(TerminfoControls, DelaysAreTakenOutAndEverythingElseStays) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"\033[H\033[J$<50>", "\033[H\033[J"},
      {"a$<5*>b$<2/>c$<1.5>", "abc"},
      {"$<", "$<"},
      {"$<x>", "$<x>"},       // not a delay
      {"$<12", "$<12"},       // unclosed
      {"$<x>a$<5>", "$<x>a"}, // a delay after what is none
      {"$<$<2>", "$<"},       // a delay inside what is none
      {"cost $5", "cost $5"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutDelays(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace xq
