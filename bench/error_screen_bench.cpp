/*
 * Measures the module where it can only report an error: the database units are asked for, but
 * their file is absent. The constructor drops that file from the demo data, so each RunOnce lays
 * out a directory without it. The run waits for the message, takes the idle cost and the memory,
 * and then times one key up to the exit.
 */
#include "error_screen_bench.h"

#include <string>

#include "module_dir.h"

namespace xq::bench {

namespace {

constexpr int kDatabaseUnits = 1;
constexpr int kMessageRow = 24;
constexpr int kPromptRow = 25;

// The message has to begin in the first column, while the prompt may stand anywhere in its row.
bool ShowsTheMessage(const PtySession& s) {
  return s.RowText(kMessageRow).find("FILE  XQ.DBU  NOT FOUND") == 0 &&
         s.RowText(kPromptRow).find("Hit any key") != std::string::npos;
}

}  // namespace

ErrorScreenBench::ErrorScreenBench(const std::filesystem::path& demoDir)
    : demo_(demoDir, kNotSymbolInformation, kDatabaseUnits) {
  demo_.LeaveOut("XQ.DBU");
}

RunFigures ErrorScreenBench::RunOnce(const BenchOptions& options, bool dump) const {
  RunFigures figures;
  e2e::ModuleDir dir;
  demo_.LayOut(dir, options);
  PtySession session;
  StartModule(session, dir, ShowsTheMessage, "the missing XQ.DBU's message", figures, dump);

  figures.Set(Figure::IdleCpuPercent, IdleCpuPercent(session, options.idle));
  SetPeakMemory(figures, session);

  session.Send(" ");
  const Response end = EndOfAnswer(session, kExitNoInfoMenu, "any key");
  figures.Set(Figure::KeyToEndMs, end.lastByteMs);
  if (dump) PrintAnswer("xqset", "any key", end);
  return figures;
}

}  // namespace xq::bench
