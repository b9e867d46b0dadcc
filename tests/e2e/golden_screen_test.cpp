// The module's screens as the user's terminal shows them, cell by cell, against golden files:
// each function's first frame on the demo data, the error screen of a missing DBU file, and the
// screens after a few keys and mouse reports, on five terminals under a UTF-8 and the C locale.
// Whatever the terminal layer becomes, these screens stay as they are.
//
// A missing golden file fails. To write the files in tests/e2e/golden/ from the module as built:
//   XQ_UPDATE_GOLDEN=1 ctest --test-dir build -R GoldenScreens
// and read their diff before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "golden_screen.h"
#include "module_dir.h"
#include "pty_session.h"

namespace xq::e2e {
namespace {

using namespace std::chrono_literals;

// The cursor keys a terminal of the entry sends: the SS3 forms in keypad-transmit mode, the
// console's CSI forms.
struct CursorKeys {
  std::string up, down, left, right;
};
CursorKeys CursorKeysOf(const std::string& term) {
  if (term == "linux") return {"\x1b[A", "\x1b[B", "\x1b[D", "\x1b[C"};
  return {"\x1bOA", "\x1bOB", "\x1bOD", "\x1bOC"};
}

// What the user does, and how its answer is known to have come: the text on its row, or (with
// no text) any output at all, or nothing when `silent`. `screen` names the golden screen
// checked after it, if any.
struct Step {
  std::string bytes;
  int row = 0;
  std::string text;
  bool silent = false;
  std::string screen;
};

struct Journey {
  std::string name;      // of the test
  std::string fileName;  // of its golden files
  std::vector<std::pair<std::string, std::string>> entries;  // changed in the demo block
  bool dbuFile = true;
  Step start;
  std::vector<Step> (*steps)(const CursorKeys&) = nullptr;
};

std::vector<Step> SymbolSteps(const CursorKeys& keys) {
  return {{keys.down, 0, "", false, ""},
          {keys.down, 0, "", false, ""},
          {keys.right, 5, "[GULLY]", false, "mark moved down twice and right"}};
}

std::vector<Step> DbuSteps(const CursorKeys& keys) {
  return {{keys.right, 0, "", false, "mark moved right"},
          {keys.down, 0, "", false, ""},
          {keys.down, 0, "", false, "mark moved down twice"},
          {"x", 25, "BUTTON #2 for no change", false, "DBU 23 picked"}};
}

std::vector<Step> ScalingSteps(const CursorKeys&) {
  // The mouse stands in for the tablet: its first touch moves nothing, seven cells right is YES.
  return {{SgrMouseMove(24, 30), 0, "", true, ""},
          {SgrMouseMove(24, 37), 0, "", false, "YES current"},
          {"y", 4, "To properly position your drawing", false, "positioning guide"},
          {"\r", 2, "Select lower left corner of MENU area", false, "menu corner asked"}};
}

std::vector<Step> CursorSteps(const CursorKeys&) {
  return {{"1", 0, "", false, "digit typed"},
          {"\r", 22, "Select new radius (1 to 10)", false, "radius asked"},
          {"8", 0, "", false, ""},
          {"\r", 22, "Change?   1>Radius", false, "radius 8"},
          {"4", 0, "", false, ""},
          {"\r", 21, "Color is  14", false, "colour asked"},
          {"12", 0, "", false, "colour typed"},
          {"\r", 22, "Change?   1>Radius", false, "colour 12"}};
}

std::vector<Step> NoSteps(const CursorKeys&) { return {}; }

const std::vector<Journey>& Journeys() {
  static const std::vector<Journey> journeys = {
      {"SymbolInformation", "symbol-information", {{"functionCode", "13"}}, true,
       {"", 25, "BUTTON #2 to return", false, "first frame"}, SymbolSteps},
      {"DatabaseUnits", "database-units", {{"drawingTable[0][2]", "1"}}, true,
       {"", 25, "BUTTON #2 to return to INFO menu", false, "first frame"}, DbuSteps},
      {"MissingDbuFile", "missing-dbu-file", {{"drawingTable[0][2]", "1"}}, false,
       {"", 25, "Hit any key", false, "error message"}, NoSteps},
      {"TabletScaling", "tablet-scaling", {{"drawingTable[0][2]", "2"}}, true,
       {"", 25, "Do you want to scale your tablet ?", false, "offer"}, ScalingSteps},
      {"CursorSettings", "cursor-settings", {{"drawingTable[0][2]", "3"}}, true,
       {"", 22, "Change?   1>Radius 2>Gap", false, "first frame"}, CursorSteps},
  };
  return journeys;
}

struct Locale {
  std::string name;
  std::vector<std::string> environment;
};

// For GoogleTest's names of the cases.
void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.name; }
void PrintTo(const Locale& locale, std::ostream* out) { *out << locale.name; }

const std::vector<std::string> kTerms = {"xterm-256color", "vt100", "linux", "screen", "tmux-256color"};
const std::vector<Locale> kLocales = {{"UTF8", {"LANG=C.UTF-8"}}, {"C", {"LANG=C", "LC_ALL=C"}}};

using GoldenCase = std::tuple<Journey, std::string, Locale>;

std::string CaseName(const testing::TestParamInfo<GoldenCase>& info) {
  const auto& [journey, term, locale] = info.param;
  std::string name = journey.name + "_" + term + "_" + locale.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

struct GoldenScreens : testing::TestWithParam<GoldenCase> {
  ModuleDir dir;
  PtySession session;

  // Does the step and waits for its answer.
  testing::AssertionResult Take(const Step& step) {
    const size_t before = session.BytesReceived();
    if (!step.bytes.empty()) session.Send(step.bytes);
    if (step.silent) return session.WaitForQuiet(150ms, 10s);
    if (step.text.empty()) {
      return session.WaitFor([before](const PtySession& s) { return s.BytesReceived() > before; }, 10s, "an answer");
    }
    return session.WaitForText(step.row, step.text, 10s);
  }
};

TEST_P(GoldenScreens, EveryScreenAsBefore) {
  const auto& [journey, term, locale] = GetParam();
  std::string block = DemoFile("XQ.HND");
  for (const auto& [name, value] : journey.entries) block = WithEntry(block, name, value);
  dir.WriteBlock(block);
  if (journey.dbuFile) dir.WriteWorkFile("XQ.DBU", DemoFile("XQ.DBU"));
  std::vector<std::string> environment = locale.environment;
  environment.push_back("TERM=" + term);

  GoldenFile golden(std::filesystem::path(XQ_GOLDEN_DIR) / (journey.fileName + "." + term + "." + locale.name + ".txt"),
                    journey.name + " on " + term + " under " + locale.environment.front());
  session.Start({dir.Module()}, dir.WorkDir(), environment);
  ASSERT_TRUE(Take(journey.start));
  EXPECT_TRUE(golden.Check(journey.start.screen, session));
  for (const Step& step : journey.steps(CursorKeysOf(term))) {
    ASSERT_TRUE(Take(step));
    if (!step.screen.empty()) {
      EXPECT_TRUE(golden.Check(step.screen, session));
    }
  }
  EXPECT_TRUE(golden.Finish());
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenScreens,
                         testing::Combine(testing::ValuesIn(Journeys()), testing::ValuesIn(kTerms),
                                          testing::ValuesIn(kLocales)),
                         CaseName);

}  // namespace
}  // namespace xq::e2e
