#pragma once
// What the fault cases share: the first screen of every function built so far (adding a
// function is one line of kFunctionScreens), a run of the real module on a copy of the demo
// data, and the checks that the terminal was given back and the files were left alone.

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "module_dir.h"
#include "pty_session.h"
#include "support/process_stats.h"

namespace xq::faults {

using e2e::DemoFile;
using e2e::ModuleDir;
using e2e::PtySession;
using e2e::WithEntry;
using test::CpuTicks;
using test::MemoryKiB;
using test::ProcessState;

// Waits for a condition that nothing on the screen shows, looking every few milliseconds; false
// when the bound passes first.
bool Eventually(const std::function<bool()>& holds, std::chrono::milliseconds bound);

// The address sanitizer's own allocator and shadow memory grow on their own: there a run's memory
// is not measured, the run only run.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryMeasured = false;
#else
inline constexpr bool kMemoryMeasured = true;
#endif

struct FunctionScreen {
  const char* name;  // part of the test's name
  // Entries of the demo block set to start the function.
  std::vector<std::pair<std::string, std::string>> entries;
  // What the screen shows once it waits for the user.
  int row;
  const char* text;
};

const std::vector<FunctionScreen>& FunctionScreens();
inline void PrintTo(const FunctionScreen& function, std::ostream* out) { *out << function.name; }

// What the user sees: every row's text and colours, one string a row.
std::vector<std::string> Seen(const e2e::TerminalScreen& screen);
inline std::vector<std::string> Seen(const PtySession& session) { return Seen(session.Terminal()); }

// One run of the module on a copy of the demo block and DBU file.
class FaultRun {
 public:
  explicit FaultRun(std::string block = DemoFile("XQ.HND"), std::string dbu = DemoFile("XQ.DBU"),
                    ModuleDir::Build build = ModuleDir::Build::Real);

  void Start(std::vector<std::string> envChanges = {});
  // Starts the function and waits for its first screen.
  [[nodiscard]] testing::AssertionResult StartAt(const FunctionScreen& function,
                                                 std::vector<std::string> envChanges = {});

  // Both files as they were, and nothing else left beside them.
  [[nodiscard]] testing::AssertionResult FilesUntouched() const;
  // The terminal modes cooked, the cursor shown, mouse reports off and the normal screen back.
  [[nodiscard]] testing::AssertionResult TerminalGivenBack() const;

  // Put before the module on its command line: a program that starts it.
  std::vector<std::string> launcher;
  ModuleDir dir;
  PtySession session;
  std::string block;
  std::string dbu;
};

}  // namespace xq::faults
