#include "platform/sibling_launch.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir.h"

namespace xq {
namespace {

// What came of ExecSibling(sibling) in a child whose working directory holds a program of the
// sibling's name: the child's exit status (7 when the program ran) and the reason returned.
struct Launch {
  int status = -1;
  std::string reason;
};

Launch LaunchFrom(const test::ScratchDir& workDir, const std::filesystem::path& sibling) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    if (chdir(workDir.Path().c_str()) != 0) _exit(2);
    const std::string reason = ExecSibling(sibling);
    const ssize_t written = write(out[1], reason.data(), reason.size());
    _exit(written == static_cast<ssize_t>(reason.size()) ? 0 : 3);
  }
  close(out[1]);
  Launch launch;
  char buffer[256];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) launch.reason.append(buffer, got);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  launch.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return launch;
}

// Where the directory of the programs cannot be told, the path to start is the bare name: a
// program of that name in the working directory is never started. The same program named by
// its whole path is, which shows the planted one would run.
TEST(SiblingLaunch, ABareNameIsNeverStartedFromTheWorkingDirectory) {
  test::ScratchDir workDir;
  workDir.WriteFile("XQINFO.EXE", "#!/bin/sh\n: > started\nexit 7\n");
  ASSERT_EQ(chmod((workDir / "XQINFO.EXE").c_str(), 0755), 0);

  const Launch bare = LaunchFrom(workDir, "XQINFO.EXE");
  EXPECT_EQ(bare.status, 0);
  EXPECT_EQ(bare.reason, "the directory of the programs is not known");
  EXPECT_FALSE(workDir.Exists("started"));

  const Launch whole = LaunchFrom(workDir, workDir / "XQINFO.EXE");
  EXPECT_EQ(whole.status, 7);
  EXPECT_TRUE(workDir.Exists("started"));
}

}  // namespace
}  // namespace xq
