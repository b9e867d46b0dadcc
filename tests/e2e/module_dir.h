#pragma once
// A scratch directory laid out for one run of the module: a copy of `xqset` in bin/ (so the
// siblings beside it are the test's own choice), a working directory with the block, and
// stand-in siblings that only record that they were started.

#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_dir.h"

namespace xq::e2e {

using test::ScratchDir;

class ModuleDir {
 public:
  // Which build of the module bin/xqset is: the real one, or the one whose tablet is fed through
  // a pipe (tests/e2e/pipe_tablet_run.cpp).
  enum class Build { Real, PipeTablet };
  explicit ModuleDir(Build build = Build::Real);

  // The working directory's block.
  void WriteBlock(std::string_view text) const { scratch_.WriteFile("work/XQ.HND", text); }
  std::string Block() const { return scratch_.ReadFile("work/XQ.HND"); }
  void WriteWorkFile(std::string_view name, std::string_view bytes) const;
  std::string ReadWorkFile(std::string_view name) const;

  // A sibling that writes "started NAME" into the working directory's file "sibling" and exits
  // 0: beside the module, or in the scratch directory's folder (made when missing).
  void AddRecordingSibling(std::string_view name, std::string_view folder = "bin") const;
  // A sibling there that runs the shell script, in the working directory.
  void AddSibling(std::string_view name, std::string_view script, std::string_view folder = "bin") const;
  // A folder of the scratch directory; "work" is the working directory, "bin" the module's.
  std::filesystem::path Folder(std::string_view name) const { return scratch_ / name; }
  // What the recording sibling wrote, or empty when none was started.
  std::string StartedSibling() const;

  std::string Module() const { return (scratch_ / "bin/xqset").string(); }
  std::filesystem::path WorkDir() const { return scratch_ / "work"; }

  // For a run whose files' permissions must bind the module: root may write anywhere, so as root
  // the working directory and the files in it are given to an unprivileged user, and the run goes
  // through the launcher returned (put before the module), which starts it as that user. A user
  // already binds itself: no launcher then. Call once the files are written.
  std::vector<std::string> RunAsOwnerOfTheFiles() const;

 private:
  ScratchDir scratch_;
};

// A block for the stand-in driver with the given lines added at its end, for a tablet of the type.
std::string StandInBlockText(std::string_view moreLines = {}, int tabletType = 3);

// The block with the entry's line set to value (appended when absent).
std::string WithEntry(std::string block, std::string_view name, std::string_view value);

// The demo data's file, byte for byte.
std::string DemoFile(std::string_view name);

}  // namespace xq::e2e
