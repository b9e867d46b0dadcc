// Feeds terminal bytes to a MouseReportReader and checks that mouse reports are decoded while
// everything else is passed on in order. The reader holds back the bytes of a report until it is
// complete, and Flush ends whatever is left open. The define stands above the includes because
// curses.h reads it while it is being included.
#define NCURSES_WIDECHAR 1
#include "platform/mouse_reports.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace xq {

// GoogleTest finds this through the namespace of MouseReport, so it has to stay in xq itself and
// out of the unnamed namespace.
void PrintTo(const MouseReport& report, std::ostream* out) {
  *out << "{" << report.column0 << ", " << report.row0 << ", 0x" << std::hex << report.buttonState << std::dec << "}";
}

namespace {

struct Read {
  std::vector<int> passedOn;
  std::vector<MouseReport> reports;
};

Read ReadAll(const std::string& bytes) {
  MouseReportReader reader;
  Read read;
  for (const char byte : bytes) reader.Feed(static_cast<unsigned char>(byte), read.passedOn, read.reports);
  // Flush can add to passedOn but not to reports: a lone Escape comes out as a key, and a report
  // cut short is discarded.
  reader.Flush(read.passedOn);
  return read;
}

// Widens each char to an int for comparison with passedOn. A char may be signed, so this suits the
// ASCII bytes used here.
std::vector<int> Codes(const std::string& bytes) { return std::vector<int>(bytes.begin(), bytes.end()); }

// An X10 release does not say which button went up, so it is reported for all three.
constexpr uint32_t kAllReleased = BUTTON1_RELEASED | BUTTON2_RELEASED | BUTTON3_RELEASED;

TEST(MouseReportReader, DecodesWellFormedReportsAndDropsTheRest) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<MouseReport> reports;
    std::string passedOn;
  } cases[] = {
      {"left press", "\033[<0;10;5M", {{9, 4, BUTTON1_PRESSED}}, ""},
      {"left release", "\033[<0;10;5m", {{9, 4, BUTTON1_RELEASED}}, ""},
      {"middle and right", "\033[<1;1;1M\033[<2;80;25M", {{0, 0, BUTTON2_PRESSED}, {79, 24, BUTTON3_PRESSED}}, ""},
      {"motion", "\033[<35;3;4M", {{2, 3, REPORT_MOUSE_POSITION}}, ""},
      {"drag with the left held", "\033[<32;3;4M", {{2, 3, BUTTON1_PRESSED}}, ""},
      {"modifiers are ignored", "\033[<16;3;4M", {{2, 3, BUTTON1_PRESSED}}, ""},
      {"wheel", "\033[<64;3;4M", {}, ""},
      {"empty fields", "\033[<;;M", {}, ""},
      {"empty position", "\033[<0;;M", {}, ""},
      {"zero position", "\033[<0;0;0M", {}, ""},
      {"two fields", "\033[<0;5M", {}, ""},
      {"four fields", "\033[<0;5;5;5M", {}, ""},
      {"too long", "\033[<0;5;55555555555555555M", {}, ""},
      {"cut short, then a key", "\033[<0;5x", {}, "x"},
      {"cut short at the end", "\033[<0;5", {}, ""},
      {"X10 press and release", "\033[M +&\033[M#+&", {{10, 5, BUTTON1_PRESSED}, {10, 5, kAllReleased}}, ""},
      {"X10 motion", "\033[MC+&", {{10, 5, REPORT_MOUSE_POSITION}}, ""},
      {"X10 below the origin", "\033[M   ", {}, ""},
      {"keys pass", "ab\033[A\033OB\033x", {}, "ab\033[A\033OB\033x"},
      {"a lone Escape", "\033", {}, "\033"},
      {"Escape, then a report", "\033\033[<0;1;1M", {{0, 0, BUTTON1_PRESSED}}, "\033"},
  };
  // Positions count from 1 on the wire and from 0 in a report, so 10;5 becomes column 9, row 4.
  // X10 adds 32 to each value: '+' is 43, which gives 11 and so column 10, and '&' is 38, which
  // gives row 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = ReadAll(c.bytes);
    EXPECT_EQ(read.reports, c.reports);
    EXPECT_EQ(read.passedOn, Codes(c.passedOn));
  }
}

TEST(MouseReportReader, WaitsForTheRestOnlyInsideAReport) {
  MouseReportReader reader;
  std::vector<int> passedOn;
  std::vector<MouseReport> reports;
  EXPECT_FALSE(reader.AwaitingRest());
  // curses gives a lone Escape only once nothing followed it in time.
  reader.Feed('\033', passedOn, reports);
  EXPECT_FALSE(reader.AwaitingRest());
  // The Escape fed above is the start of this report, and from the bracket on the reader has to
  // wait.
  for (const char byte : std::string("[<0;1")) {
    reader.Feed(byte, passedOn, reports);
    EXPECT_TRUE(reader.AwaitingRest());
  }
  reader.Feed(';', passedOn, reports);
  reader.Feed('1', passedOn, reports);
  reader.Feed('M', passedOn, reports);
  EXPECT_FALSE(reader.AwaitingRest());
  EXPECT_EQ(reports.size(), 1u);
  // Keys that curses already made of a sequence pass at once.
  reader.Feed(KEY_UP, passedOn, reports);
  // KEY_UP standing alone also proves that no byte of the finished report, its Escape included,
  // was passed on.
  EXPECT_EQ(passedOn, std::vector<int>{KEY_UP});
}

}  // namespace
}  // namespace xq
