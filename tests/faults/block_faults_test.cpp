// Blocks the module must refuse before it touches the terminal: status 2, one line on standard
// error saying where and why (a missing block adds what the block is), no byte of control to the
// terminal, and no file changed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "fault_run.h"

namespace xq::faults {
namespace {

using namespace std::chrono_literals;

// One refused block, run as one test. The name becomes part of the test's name, so it has to be
// unique and free of blanks and punctuation.
struct BlockFault {
  const char* name;
  // Puts the block (or what stands in its place) into the working directory.
  std::function<void(const ModuleDir&)> plant;
  // What the module says after its name, from its start.
  std::string said;
};

void PrintTo(const BlockFault& fault, std::ostream* out) { *out << fault.name; }

// The text is captured by value, because the function is called long after the argument is gone.
std::function<void(const ModuleDir&)> Text(std::string text) {
  return [text](const ModuleDir& dir) { dir.WriteBlock(text); };
}

const std::string kDemo = DemoFile("XQ.HND");

std::string DemoLineNumber(std::string_view ofEntry) {
  const size_t at = kDemo.find("\n" + std::string(ofEntry));
  return std::to_string(std::count(kDemo.begin(), kDemo.begin() + static_cast<long>(at) + 1, '\n') + 1);
}

// Shared by the cases whose file can be read but yields neither entry.
const std::string kNothingAsked = "XQ.HND: neither functionCode nor drawingTable[0][2] is given";

// Leaves no line feed in the block, so none of the demo's entries is expected to be found.
std::string CrAlone(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

std::vector<BlockFault> Faults() {
  return {
      {"Missing", [](const ModuleDir&) {},
       "XQ.HND: No such file or directory\r\n"
       "xqset: XQ.HND is the handover block the sibling programs leave here (man xqset)"},
      {"ADirectory", [](const ModuleDir& dir) { std::filesystem::create_directory(dir.WorkDir() / "XQ.HND"); },
       "XQ.HND: Is a directory"},
      {"APipe", [](const ModuleDir& dir) { mkfifo((dir.WorkDir() / "XQ.HND").c_str(), 0644); },
       "XQ.HND: not a regular file"},
      {"LinkedToADevice",
       [](const ModuleDir& dir) { std::filesystem::create_symlink("/dev/zero", dir.WorkDir() / "XQ.HND"); },
       "XQ.HND: not a regular file"},
      {"LargerThanAnyBlock", Text(std::string(1024 * 1024 + 1, '#')), "XQ.HND: larger than 1048576 bytes"},
      {"Empty", Text(""), kNothingAsked},
      {"OfCommentsOnly", Text("# a block\n\n# of comments\n"), kNothingAsked},
      {"OfSiblingEntriesOnly", Text("layerName = \"WALLS\"\ndrawingTable[1][0] = 12\n"), kNothingAsked},
      {"WithLinesEndedByCrAlone", Text(CrAlone(kDemo)), kNothingAsked},
      {"NoEqualsSign", Text(kDemo + "no equals sign\n"), "XQ.HND:240: missing '=' after no"},
      {"OutOfRange", Text(WithEntry(kDemo, "tabletX", "40000")),
       "XQ.HND:" + DemoLineNumber("tabletX") + ": value out of range for 16-bit field tabletX"},
      {"IndexOutsideItsTable", Text(kDemo + "symbolNames[121][0] = \"X\"\n"),
       "XQ.HND:240: index outside table symbolNames[121][0]"},
      {"GivenTwice", Text(kDemo + "functionCode = 13\n"),
       "XQ.HND:240: functionCode given twice (first on line " + DemoLineNumber("functionCode") + ")"},
      {"TextTooLong", Text(kDemo + "symbolNames[100][0] = \"" + std::string(256, 'A') + "\"\n"),
       "XQ.HND:240: text longer than 255 bytes for field symbolNames[100][0]"},
      {"RawControlByteInText", Text(kDemo + "symbolNames[100][0] = \"A\033[2JB\"\n"),
       "XQ.HND:240: byte outside 32 to 126 in text, not escaped"},
  };
}

class Refused : public testing::TestWithParam<BlockFault> {};

TEST_P(Refused, WithOneLineAndNothingTouched) {
  ModuleDir dir;
  GetParam().plant(dir);
  // Only a regular file is read for the comparison: opening the pipe would wait for a writer, and
  // /dev/zero has no end.
  const auto before = std::filesystem::exists(dir.WorkDir() / "XQ.HND") &&
                              std::filesystem::is_regular_file(dir.WorkDir() / "XQ.HND")
                          ? dir.Block()
                          : std::string();
  PtySession session;
  session.Start({dir.Module()}, dir.WorkDir());
  // The time limit also catches a module that hangs on the pipe or keeps reading the device.
  EXPECT_EQ(session.WaitExit(10s), 2);
  // Compares everything the terminal received, so a single control sequence before or after the
  // message fails the test. The line ends in "\r\n" because the terminal puts a carriage return
  // before each line feed.
  EXPECT_EQ(session.Transcript(), "xqset: " + GetParam().said + "\r\n");
  if (!before.empty()) {
    EXPECT_TRUE(dir.Block() == before) << "the block changed";
  }
  // Nothing may be left beside the block, such as a half-written copy; in the Missing case the
  // directory has to stay empty.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.WorkDir()), {}),
            std::filesystem::exists(dir.WorkDir() / "XQ.HND") ? 1 : 0);
}

// Names each test after its fault; without this they would only be numbered.
INSTANTIATE_TEST_SUITE_P(Blocks, Refused, testing::ValuesIn(Faults()),
                         [](const testing::TestParamInfo<BlockFault>& fault) { return fault.param.name; });

}  // namespace
}  // namespace xq::faults
