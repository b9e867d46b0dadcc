#pragma once
// One run of a program without a terminal: standard input from /dev/null, the output streams
// caught in files outside the working directory, and the exit status.

#include <filesystem>
#include <string>
#include <vector>

namespace xq::e2e {

struct ProgramOutcome {
  int status = -1;  // the exit status, 128 + the signal's number when one ended it, -1 when it never started
  std::string out;
  std::string err;
};

// Apart: each stream caught on its own. IntoOut: standard error joins standard output, in the
// order the program wrote them.
enum class ErrorStream { Apart, IntoOut };

ProgramOutcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& workDir, ErrorStream error = ErrorStream::Apart);

}  // namespace xq::e2e
