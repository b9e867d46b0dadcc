#include "platform/terminfo_controls.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "platform/cell_grid.h"

#include <map>
#include <memory>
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
    EXPECT_EQ(PaletteDepthOf(c.entry), c.depth);
    const TerminalControls controls = ControlsOf(c.entry, PaletteDepthOf(c.entry));
    ASSERT_TRUE(controls.moveTo);
    EXPECT_EQ(controls.moveTo(2, 4), c.move);
    EXPECT_EQ(controls.columnMoves[7], c.column);
    EXPECT_EQ(controls.foregrounds[3], c.foreground);
    EXPECT_EQ(controls.backgrounds[3].empty(), c.foreground.empty());
    EXPECT_EQ(controls.clearScreen, c.clear);
    EXPECT_EQ(controls.bold, c.bold);
    EXPECT_EQ(controls.eraseWithBackground, c.eraseWithBackground);
    EXPECT_EQ(controls.autoMargins, c.autoMargins);
    EXPECT_EQ(controls.waitsAtMargin, c.waitsAtMargin);
  }
}

TEST(TerminfoControls, BrightColoursAndTheirBackgroundsOnSixteen) {
  const TerminalControls controls = ControlsOf(kXterm, PaletteDepth::Sixteen);
  EXPECT_EQ(controls.foregrounds[12], "\033[94m");
  EXPECT_EQ(controls.backgrounds[7], "\033[47m");
  // An eight-colour terminal is never asked for the bright half.
  EXPECT_EQ(ControlsOf(kLinux, PaletteDepth::Eight).foregrounds[8], "");
}

TEST(TerminfoControls, WithoutCursorAddressingThereIsNoMove) {
  EXPECT_FALSE(ControlsOf(FakeEntry{{{"clear", "\033[H\033[J"}}, {}, {}}, PaletteDepth::None).moveTo);
}

// Each move and colour is what curses fills in from the pattern, on every cell and for every
// colour.
TEST(TerminfoControls, MovesAndColoursAreWhatTheirPatternsGive) {
  const auto filled = [](const std::string& pattern, int first, int second = 0) {
    return WithoutDelays(tiparm(pattern.c_str(), first, second));
  };
  // A terminal that addresses the cursor in single bytes, offset by a blank, as old ones did.
  const FakeEntry byteAddressed{{{"cup", "\033=%p1%' '%+%c%p2%' '%+%c"}}, {}, {}};
  for (const FakeEntry* entry : {&kXterm, &kVt100, &kLinux, &byteAddressed}) {
    SCOPED_TRACE(entry->String("cup"));
    const TerminalControls controls = ControlsOf(*entry, PaletteDepthOf(*entry));
    for (int row0 = 0; row0 < kScreenRows; ++row0) {
      for (int column0 = 0; column0 < kScreenColumns; ++column0) {
        ASSERT_EQ(controls.moveTo(row0, column0), filled(entry->String("cup"), row0, column0)) << row0 << ',' << column0;
      }
    }
    for (int column0 = 0; column0 < kScreenColumns && !entry->String("hpa").empty(); ++column0) {
      ASSERT_EQ(controls.columnMoves[static_cast<size_t>(column0)], filled(entry->String("hpa"), column0));
    }
    const int colours = PaletteDepthOf(*entry) == PaletteDepth::Sixteen ? 16 : PaletteDepthOf(*entry) == PaletteDepth::Eight ? 8 : 0;
    for (int colour = 0; colour < colours; ++colour) {
      ASSERT_EQ(controls.foregrounds[static_cast<size_t>(colour)], filled(entry->String("setaf"), colour)) << colour;
      ASSERT_EQ(controls.backgrounds[static_cast<size_t>(colour)], filled(entry->String("setab"), colour)) << colour;
    }
  }
}

// Filled in with a number where it reads a text, a pattern would read the number as an address:
// such a pattern is as good as missing.
TEST(TerminfoControls, APatternThatTakesATextCountsAsMissing) {
  const struct {
    const char* pattern;
    bool takesText;
  } patterns[] = {
      {"\033[%i%p1%d;%p2%sH", true},   {"\033[%p1%lG", true},         {"\033[%p1%:-5sm", true},
      {"\033[%p1%10.2sm", true},       {"\033[%i%p1%d;%p2%dH", false}, {"100%%s%p1%d", false},
      {"\033[%?%p1%'s'%=%t1%;m", false},
  };
  for (const auto& p : patterns) EXPECT_EQ(FilledIn(p.pattern, 3, 4).empty(), p.takesText) << p.pattern;
  const FakeEntry damaged{{{"cup", "\033[%i%p1%d;%p2%sH"},
                           {"hpa", "\033[%i%p1%sG"},
                           {"setaf", "\033[3%p1%sm"},
                           {"setab", "\033[4%p1%dm"},
                           {"sgr", "\033[0%?%p3%t;7%;%p9%sm"}},
                          {},
                          {{"colors", 8}}};
  EXPECT_EQ(PaletteDepthOf(damaged), PaletteDepth::None);
  const TerminalControls controls = ControlsOf(damaged, PaletteDepth::Eight);
  EXPECT_FALSE(controls.moveTo);
  EXPECT_EQ(controls.columnMoves[4], "");
  EXPECT_EQ(controls.foregrounds[1], "");
  EXPECT_EQ(controls.attributeSets[kReverseAttribute], "");
}

// The entry's one control for a set of attributes, where it has one.
TEST(TerminfoControls, EachSetOfAttributesHasTheEntrysOneControl) {
  const FakeEntry withSgr{{{"cup", "\033[%i%p1%d;%p2%dH"},
                           {"sgr", "%?%p9%t\033(0%e\033(B%;\033[0%?%p6%t;1%;%?%p1%p3%|%t;7%;%?%p4%t;5%;m"}},
                          {},
                          {}};
  const TerminalControls controls = ControlsOf(withSgr, PaletteDepth::None);
  EXPECT_EQ(controls.attributeSets[0], "\033(B\033[0m");
  EXPECT_EQ(controls.attributeSets[kBoldAttribute | kBlinkAttribute], "\033(B\033[0;1;5m");
  EXPECT_EQ(controls.attributeSets[kReverseAttribute], "\033(B\033[0;7m");
  EXPECT_EQ(ControlsOf(kLinux, PaletteDepth::Eight).attributeSets[kBlinkAttribute], "") << "no sgr";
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

namespace xq {
namespace {

// The DBU list's blinking mark moving between two items on xterm-256color as the system's
// terminfo library describes it: each pen change is one SGR, blink going off included.
TEST(TerminfoControls, TheBlinkingMarkMovesWithOneSgrEachWayOnXterm) {
  const std::unique_ptr<SystemTerminfo> xterm = SystemTerminfo::Load("xterm-256color");
  ASSERT_NE(xterm, nullptr);
  ScreenWriter writer(ControlsOf(*xterm, PaletteDepthOf(*xterm)));
  const Pen plain{7, 0, false, false, false};
  const Pen number{10, 0, false, false, false};
  const Pen mark{0, 7, false, true, false};
  Frame frame;
  frame.fill(ShownCell(u' ', plain));
  const auto item = [&frame](int row0, char16_t digit, const Pen& pen) {
    frame[static_cast<size_t>(row0 * kScreenColumns + 1)] = ShownCell(u' ', pen);
    frame[static_cast<size_t>(row0 * kScreenColumns + 2)] = ShownCell(digit, pen);
  };
  item(3, u'2', mark);
  item(4, u'3', number);
  const CursorPlace hidden{1, 1, false};
  writer.Update(frame, hidden);
  item(3, u'2', number);
  item(4, u'3', mark);
  EXPECT_EQ(writer.Update(frame, hidden), "\033[4;2H 2\033[5;2H\033[5;30;47m 3");
  item(3, u'2', mark);
  item(4, u'3', number);
  EXPECT_EQ(writer.Update(frame, hidden), "\033[4;2H 2\033[5;2H\033(B\033[0;92;40m 3");
}

}  // namespace
}  // namespace xq
