/*
 * Runs the module on a block and DBU text and then judges what it left behind. Start writes the
 * block and dbu fields into the working directory and launches the module there, and
 * FilesUntouched later compares the files with those same fields. Changing either field after
 * Start therefore changes what counts as untouched. TerminalGivenBack judges the whole transcript
 * so far, so call it once the module has stopped writing.
 */
#include "fault_run.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace xq::faults {

using namespace std::chrono_literals;

bool Eventually(const std::function<bool()>& holds, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!holds()) {
    // The clock is read only after a failed look, so the condition is tried at least once, even
    // with a bound of zero.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

const std::vector<FunctionScreen>& FunctionScreens() {
  static const std::vector<FunctionScreen> screens = {
      {"SymbolInformation", {{"functionCode", "13"}}, 25, "BUTTON #2 to return"},
      {"DatabaseUnits", {{"functionCode", "0"}, {"drawingTable[0][2]", "1"}}, 25, "BUTTON #2 to return to INFO menu"},
      {"TabletScaling", {{"functionCode", "0"}, {"drawingTable[0][2]", "2"}}, 25, "Do you want to scale your tablet ?"},
      {"CursorSettings", {{"functionCode", "0"}, {"drawingTable[0][2]", "3"}}, 22, "Change?   1>Radius 2>Gap"},
  };
  return screens;
}

std::vector<std::string> Seen(const e2e::TerminalScreen& screen) {
  std::vector<std::string> seen;
  // Screen rows count from 1, so row n ends up at index n - 1.
  for (int row = 1; row <= screen.Rows(); ++row) {
    seen.push_back(screen.RowText(row) + "|" + screen.ForegroundRow(row) + "|" + screen.BackgroundRow(row));
  }
  return seen;
}

FaultRun::FaultRun(std::string blockText, std::string dbuText, ModuleDir::Build build)
    : dir(build), block(std::move(blockText)), dbu(std::move(dbuText)) {}

void FaultRun::Start(std::vector<std::string> envChanges) {
  dir.WriteBlock(block);
  // An empty dbu means a run without that file, and FilesUntouched then expects only the block.
  if (!dbu.empty()) dir.WriteWorkFile("XQ.DBU", dbu);
  std::vector<std::string> argv = launcher;
  argv.push_back(dir.Module());
  session.Start(argv, dir.WorkDir(), std::move(envChanges));
}

testing::AssertionResult FaultRun::StartAt(const FunctionScreen& function, std::vector<std::string> envChanges) {
  // The entries go into the field itself, before Start writes it, so that FilesUntouched compares
  // with the block the module was really given.
  for (const auto& [name, value] : function.entries) block = WithEntry(block, name, value);
  Start(std::move(envChanges));
  return session.WaitForText(function.row, function.text, 10s);
}

testing::AssertionResult FaultRun::FilesUntouched() const {
  if (dir.Block() != block) return testing::AssertionFailure() << "XQ.HND changed";
  std::vector<std::string> expected = {"XQ.HND"};
  if (!dbu.empty()) {
    if (dir.ReadWorkFile("XQ.DBU") != dbu) return testing::AssertionFailure() << "XQ.DBU changed";
    // The lists are compared in order, and XQ.DBU sorts before XQ.HND.
    expected.insert(expected.begin(), "XQ.DBU");
  }
  const std::vector<std::string> found = test::FileNamesIn(dir.WorkDir());
  if (found != expected) {
    testing::AssertionResult failure = testing::AssertionFailure() << "the working directory holds";
    for (const std::string& name : found) failure << " " << name;
    return failure;
  }
  return testing::AssertionSuccess();
}

namespace {

// The later of two controls in what the program wrote: the one it left in force.
bool LastIs(const std::string& said, std::string_view last, std::string_view before) {
  const size_t at = said.rfind(last);
  if (at == std::string::npos) return false;
  // With "before" at offset 0 and "last" at 40, 0 < 40 holds; a later "before" at 90 makes it
  // false.
  const size_t other = said.rfind(before);
  return other == std::string::npos || other < at;
}

}  // namespace

testing::AssertionResult FaultRun::TerminalGivenBack() const {
  const std::string& said = session.Transcript();
  if (!session.InputModesCooked()) return testing::AssertionFailure() << "the terminal modes are still raw";
  if (!LastIs(said, "\033[?25h", "\033[?25l")) return testing::AssertionFailure() << "the cursor is hidden";
  // A run that never turned mouse reports on passes without the control that turns them off.
  if (said.find("\033[?1003h") != std::string::npos && !LastIs(said, "\033[?1003l", "\033[?1003h")) {
    return testing::AssertionFailure() << "mouse motion reports are on";
  }
  if (!LastIs(said, "\033[?1049l", "\033[?1049h")) return testing::AssertionFailure() << "the alternate screen is on";
  return testing::AssertionSuccess();
}

}  // namespace xq::faults
