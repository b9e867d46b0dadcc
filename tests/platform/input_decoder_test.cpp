/*
 * Feeds terminal input to InputDecoder and compares the key and tablet events it produces. Most
 * cases are rows of a table: Decoded passes the pieces to one decoder in order, and Text turns the
 * events into a short string to compare. The decoder keeps state from piece to piece, namely an
 * unfinished sequence and the mouse button held down, so where the input is split and where the
 * escape delay runs out are part of each case. The last tests drive the decoder directly, for what
 * the table form cannot express.
 */
#include "platform/input_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace xq {
namespace {

// A terminfo entry of the capabilities given.
struct KeysEntry final : TerminfoEntry {
  explicit KeysEntry(std::map<std::string, std::string> keys) : strings(std::move(keys)) {}
  std::map<std::string, std::string> strings;
  std::string String(const char* name) const override {
    // A capability that was not given reads as an empty string, so a test names just the keys it
    // cares about.
    const auto found = strings.find(name);
    return found == strings.end() ? std::string() : found->second;
  }
  bool Flag(const char*) const override { return false; }
  int Number(const char*) const override { return -1; }
};

// The keys of xterm-256color in keypad-transmit mode.
KeysEntry Xterm() {
  return KeysEntry({{"kcuu1", "\033OA"}, {"kcud1", "\033OB"}, {"kcub1", "\033OD"}, {"kcuf1", "\033OC"},
                    {"khome", "\033OH"}, {"kend", "\033OF"},  {"kpp", "\033[5~"},   {"knp", "\033[6~"},
                    {"kich1", "\033[2~"}, {"kdch1", "\033[3~"}, {"kf1", "\033OP"},  {"kf5", "\033[15~"},
                    {"kcbt", "\033[Z"},  {"kbs", "\177"},      {"kent", "\033OM"}, {"kmous", "\033[<"}});
}

// Stands between two pieces of input: the escape delay ran out.
const std::string kDelay = "<delay>";

// The events as text: a key as its character, or <code> for a control or <0,scan> for an
// extended key; a tablet report as T(column,row,pressed,held), the cell 1-based.
std::string Text(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::Tablet) {
      // Tablet y grows upward from the bottom row while screen rows grow downward, hence the
      // subtraction. The division drops the offset within the cell. It uses the default counts, so
      // this text is wrong for a decoder told to use others.
      const int column = event.x / kDefaultTabletCountsPerCell + 1;
      const int row = kScreenRows - event.y / kDefaultTabletCountsPerCell;
      text += "T(" + std::to_string(column) + "," + std::to_string(row) + "," +
              std::to_string(static_cast<int>(event.pressed)) + "," +
              std::to_string(static_cast<int>(event.held)) + ")";
    } else if (event.key.size() == 2 && event.key[0] == '\0') {
      // An extended key is two bytes, 0 and then the scan code. The casts keep bytes from 128 up
      // positive where char is signed; é must print as <130>.
      text += "<0," + std::to_string(static_cast<unsigned char>(event.key[1])) + ">";
    } else if (static_cast<unsigned char>(event.key[0]) < 0x20 || static_cast<unsigned char>(event.key[0]) >= 0x7f) {
      text += "<" + std::to_string(static_cast<unsigned char>(event.key[0])) + ">";
    } else {
      text += event.key;
    }
  }
  return text;
}

// Each piece decoded as it came, kDelay where the rest did not come in time, and the delay
// running out at the end.
std::string Decoded(const std::vector<std::string>& pieces, const KeysEntry& entry = Xterm()) {
  InputDecoder decoder(entry);
  std::vector<InputEvent> events;
  for (const std::string& piece : pieces) {
    if (piece == kDelay) {
      decoder.Expire(events);
    } else {
      decoder.Decode(piece, events);
    }
  }
  // Whatever is still held at the end is settled here, which is how a lone Escape becomes a key
  // and a sequence cut short disappears. Nothing may be held afterwards.
  decoder.Expire(events);
  EXPECT_FALSE(decoder.Holding());
  return Text(events);
}

struct Case {
  const char* what;
  std::vector<std::string> pieces;
  std::string events;
};

// GoogleTest finds this by its name and prints the case's title in place of the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class KeySequence : public testing::TestWithParam<Case> {};

TEST_P(KeySequence, GivesThePcKeyText) { EXPECT_EQ(Decoded(GetParam().pieces), GetParam().events); }

// The case with code 0 gives its length, because a string built from the bare literal would end at
// the zero byte and never test the b.
INSTANTIATE_TEST_SUITE_P(Plain, KeySequence, testing::Values(
    Case{"letters, Enter, Tab, Backspace both ways", {"ab\r\n\t\x7f\b"}, "ab<13><13><9><8><8>"},
    Case{"Ctrl-C is a key", {"\x03"}, "<3>"},
    Case{"code 0 alone is no key", {std::string("a\0b", 3)}, "ab"},
    Case{"arrows, CSI and SS3", {"\033[A\033[B\033[C\033[D\033OA\033OB\033OC\033OD"},
         "<0,72><0,80><0,77><0,75><0,72><0,80><0,77><0,75>"},
    Case{"Home and End in all their forms", {"\033[H\033OH\033[1~\033[7~\033[F\033OF\033[4~\033[8~"},
         "<0,71><0,71><0,71><0,71><0,79><0,79><0,79><0,79>"},
    Case{"PgUp, PgDn, Ins, Del", {"\033[5~\033[6~\033[2~\033[3~"}, "<0,73><0,81><0,82><0,83>"},
    Case{"F1 to F4, both forms", {"\033OP\033OQ\033OR\033OS\033[11~\033[14~"}, "<0,59><0,60><0,61><0,62><0,59><0,62>"},
    Case{"F5 to F12", {"\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~\033[23~\033[24~"},
         "<0,63><0,64><0,65><0,66><0,67><0,68><0,133><0,134>"},
    Case{"the keypad's Enter", {"\033OM"}, "<13>"},
    Case{"Shift-Tab", {"\033[Z"}, "<0,15>"}));

// The number after the semicolon is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl. So 6 is Shift
// with Ctrl and gives the Ctrl code, 7 is Alt with Ctrl and gives the Alt code, and 17 lies past
// these and is dropped. In \0331 the octal escape ends after three digits: Escape, then the
// character 1.
INSTANTIATE_TEST_SUITE_P(Modified, KeySequence, testing::Values(
    Case{"Shift and a cursor key: the key itself",
         {"\033[1;2A\033[1;2B\033[1;2D\033[1;2C\033[1;2H\033[1;2F\033[5;2~\033[6;2~"},
         "<0,72><0,80><0,75><0,77><0,71><0,79><0,73><0,81>"},
    Case{"Shift and F1, F5, F10, F12; the old SS3 form", {"\033[1;2P\033[15;2~\033[21;2~\033[24;2~\033O2P"},
         "<0,84><0,88><0,93><0,136><0,84>"},
    Case{"Ctrl and the arrows", {"\033[1;5A\033[1;5B\033[1;5D\033[1;5C"}, "<0,141><0,145><0,115><0,116>"},
    Case{"Ctrl-Home, Ctrl-End, Ctrl-PgUp, Ctrl-PgDn, Ctrl-Del", {"\033[1;5H\033[1;5F\033[5;5~\033[6;5~\033[3;5~"},
         "<0,119><0,117><0,132><0,118><0,147>"},
    Case{"Ctrl and F1, F10, F11", {"\033[1;5P\033[21;5~\033[23;5~"}, "<0,94><0,103><0,137>"},
    Case{"Alt and the cursor keys", {"\033[1;3A\033[1;3D\033[1;3H\033[5;3~"}, "<0,152><0,155><0,151><0,153>"},
    Case{"Alt and F1, F12", {"\033[1;3P\033[24;3~"}, "<0,104><0,140>"},
    Case{"Ctrl with Shift is Ctrl, Alt with Ctrl is Alt", {"\033[1;6D\033[1;7C\033[1;4A"}, "<0,115><0,157><0,152>"},
    Case{"Alt and a letter or digit: Escape and it at once", {"\033q\033x\033A\0331\0330\033="},
         "<0,16><0,45><0,30><0,120><0,129><0,131>"},
    Case{"keys the PC has no code for are dropped", {"a\033[1;5Z\033,\033[25~\033[1;2E\033[1;17Ab"}, "ab"}));

// A lone Escape looks like the start of a sequence, and only the delay or the next byte tells them
// apart: Escape and x in time are Alt-X, with the delay between them two keys. A sequence broken
// off by the delay is dropped, so a final byte that comes late is typed as a letter: C, not
// Ctrl-Right.
INSTANTIATE_TEST_SUITE_P(Escape, KeySequence, testing::Values(
    Case{"a lone Escape once the delay ran out", {"\033"}, "<27>"},
    Case{"Escape, the delay, a letter", {"\033", kDelay, "x"}, "<27>x"},
    Case{"Escape and a letter within the delay", {"\033", "x"}, "<0,45>"},
    Case{"two Escapes", {"\033\033"}, "<27><27>"},
    Case{"Escape, then Enter", {"\033\r"}, "<27><13>"},
    Case{"Escape before an arrow", {"\033\033[A"}, "<27><0,72>"},
    Case{"sequences split between reads", {"\033[", "A", "\033[1;", "5C", "\033", "OB"}, "<0,72><0,116><0,80>"},
    Case{"a sequence the delay broke off goes whole", {"\033[1;5", kDelay, "C"}, "C"},
    Case{"an introducer alone goes", {"\033[", kDelay, "\033O", kDelay, "z"}, "z"},
    Case{"broken off by a control or another Escape", {"\033[1\r\033[1;\033[Ab"}, "<13><0,72>b"},
    Case{"an unknown SS3 key goes whole", {"\033Oxc"}, "c"},
    Case{"sequences that are no keys go whole", {"a\033[200~b\033[201~\033[?1;2c\033[I\033[O\033[27;5;9~c"}, "abc"},
    Case{"an overlong sequence goes whole to its final byte",
         {"\033[" + std::string(40, '1'), std::string(40, '2') + "~z"}, "z"}));

// A broken character is dropped without taking the next key along: the z after \xc3 survives. Byte
// \x9b must not open a sequence, so the A behind it is typed. That literal is split because a hex
// escape would otherwise swallow the A as a further digit.
INSTANTIATE_TEST_SUITE_P(Characters, KeySequence, testing::Values(
    Case{"UTF-8 to code page 437", {"\xc3\xa9\xe2\x96\x91"}, "<130><176>"},
    Case{"a character split between reads", {"\xe2\x96", "\x91"}, "<176>"},
    Case{"a character with no glyph is nothing", {"\xe2\x82\xac" "y"}, "y"},
    Case{"a character broken off", {"\xc3z", "\xe2\x96", kDelay, "w"}, "zw"},
    Case{"8-bit bytes that start no character", {"\xa9w\xff\x9b" "A\xe9"}, "wA"}));

class MouseReport : public testing::TestWithParam<Case> {};

TEST_P(MouseReport, GivesTabletReportsOrNothing) { EXPECT_EQ(Decoded(GetParam().pieces), GetParam().events); }

// The fields are button, column and row, with M for a press or motion and m for a release. Adding
// 32 to the button marks motion, so 32 is a drag with the left button and 35 motion with none; 64
// and 65 are the wheel. Only a fresh press fills the pressed field: the drag to column 12 reads
// 0,1, not pressed but held.
INSTANTIATE_TEST_SUITE_P(Sgr, MouseReport, testing::Values(
    Case{"left press, drag, release", {"\033[<0;10;5M\033[<32;12;6M\033[<0;12;6m"},
         "T(10,5,1,1)T(12,6,0,1)T(12,6,0,0)"},
    Case{"middle and right are button two", {"\033[<1;1;1M\033[<1;1;1m\033[<2;80;25M"},
         "T(1,1,2,2)T(1,1,0,0)T(80,25,2,2)"},
    Case{"motion without a button", {"\033[<35;3;4M"}, "T(3,4,0,0)"},
    Case{"a press of a button already down is a drag", {"\033[<0;1;1M\033[<0;2;1M"}, "T(1,1,1,1)T(2,1,0,1)"},
    Case{"motion without a button ends a press", {"\033[<0;1;1M\033[<35;2;1M"}, "T(1,1,1,1)T(2,1,0,0)"},
    Case{"modifiers held are ignored", {"\033[<16;3;4M"}, "T(3,4,1,1)"},
    Case{"the wheel is no report", {"\033[<64;3;4M\033[<65;3;4M"}, ""},
    Case{"beyond the grid: its edge", {"\033[<35;200;100M\033[<35;81;1M"}, "T(80,25,0,0)T(80,1,0,0)"},
    Case{"split between reads", {"\033[<0;1", "0;5M"}, "T(10,5,1,1)"},
    Case{"Escape, then a report", {"\033\033[<0;1;1M"}, "<27>T(1,1,1,1)"}));

// None of them may type anything.
INSTANTIATE_TEST_SUITE_P(Malformed, MouseReport, testing::Values(
    Case{"empty fields", {"\033[<;;Ma"}, "a"},
    Case{"an empty or zero position", {"\033[<0;;M\033[<0;0;0M\033[<0;5;0Ma"}, "a"},
    Case{"two fields, four fields", {"\033[<0;5M\033[<0;5;5;5Ma"}, "a"},
    Case{"a negative position", {"\033[<0;-5;-5Ma"}, "a"},
    Case{"a fraction", {"\033[<0;3.5;1Ma"}, "a"},
    Case{"signs", {"\033[<+1;+1;+1Ma"}, "a"},
    Case{"a blank", {"\033[< 1;1;1Ma"}, "a"},
    Case{"a number too large", {"\033[<0;5;99999999999Ma"}, "a"},
    Case{"longer than any report", {"\033[<0;5;" + std::string(60, '5') + "Ma"}, "a"},
    Case{"cut short at the end", {"\033[<0;5"}, ""},
    Case{"a button byte out of range", {"\033[<999;5;5Ma"}, "a"}));

// Three bytes follow the introducer, button, column and row, each raised by 32: + is 43 and so
// column 11, & is 38 and so row 6. A # gives button 3, a release, C gives 35, motion, and three
// blanks give position 0, which is no cell. Those bytes must be consumed even when the report is
// dropped, or they would be typed.
INSTANTIATE_TEST_SUITE_P(X10, MouseReport, testing::Values(
    Case{"press and release", {"\033[M +&\033[M#+&"}, "T(11,6,1,1)T(11,6,0,0)"},
    Case{"motion", {"\033[MC+&"}, "T(11,6,0,0)"},
    Case{"split between reads", {"\033[M ", "+&"}, "T(11,6,1,1)"},
    Case{"below the origin", {"\033[M   a"}, "a"},
    Case{"the wheel", {"\033[M`+&a"}, "a"},
    Case{"cut short", {"\033[M +", kDelay, "a"}, "a"}));

// Terminals whose entry has forms of its own: the entry's form wins, and a key that a longer one
// begins with waits for the delay.
TEST(InputDecoder, TheEntrysOwnFormsOfKeysWin) {
  // The first form would otherwise read as Alt-A. The End form is also how the F12 form begins, so
  // it counts only once another byte or the delay rules F12 out. F5 is not in the entry, yet its
  // \033[[E is still known.
  const KeysEntry entry({{"kcuu1", "\033A"}, {"kf1", "\033[[A"}, {"kend", "\033[4"}, {"kf12", "\033[4;2~"}});
  EXPECT_EQ(Decoded({"\033A"}, entry), "<0,72>");
  EXPECT_EQ(Decoded({"\033[[A\033[[E"}, entry), "<0,59><0,63>");
  EXPECT_EQ(Decoded({"\033[4x"}, entry), "<0,79>x");
  EXPECT_EQ(Decoded({"\033[4", kDelay}, entry), "<0,79>");
  EXPECT_EQ(Decoded({"\033[4;2~"}, entry), "<0,134>");
}

TEST(InputDecoder, HoldsOnlyTheStartOfASequence) {
  InputDecoder decoder(Xterm());
  std::vector<InputEvent> events;
  decoder.Decode("a\033[1;", events);
  EXPECT_TRUE(decoder.Holding());
  decoder.Decode("5D", events);
  EXPECT_FALSE(decoder.Holding());
  decoder.Decode("\033[<0;1", events);
  // Forget drops the held start without an event, so the rest of the report that follows is
  // ordinary typing.
  decoder.Forget();
  decoder.Decode(";1Mb", events);
  EXPECT_EQ(Text(events), "a<0,115>;1Mb");
}

TEST(InputDecoder, ReportsTheCountsACellGivesWhenTold) {
  InputDecoder decoder(Xterm());
  decoder.UseTabletCountsPerCell(56);
  std::vector<InputEvent> events;
  // The raw counts are checked, each at the middle of its cell: 56 / 2 is 28 for the bottom left
  // cell, and column 80 lies 79 cells further on.
  decoder.Decode("\033[<35;1;25M\033[<35;80;1M", events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].x, 28);
  EXPECT_EQ(events[0].y, 28);
  EXPECT_EQ(events[1].x, 79 * 56 + 28);
  EXPECT_EQ(events[1].y, 24 * 56 + 28);
}

}  // namespace
}  // namespace xq
