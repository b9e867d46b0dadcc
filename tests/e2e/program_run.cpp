/*
 * Runs a program to its end and hands back its status and what it wrote. The output goes to files
 * in a scratch directory rather than pipes, so the parent can wait first and read afterwards
 * without a full pipe ever blocking the child.
 */
#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "support/scratch_dir.h"

extern char** environ;

namespace xq::e2e {

ProgramOutcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& workDir, ErrorStream error) {
  const test::ScratchDir catchDir;
  const std::string outPath = (catchDir / "out").string();
  const std::string errPath = (catchDir / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (error == ErrorStream::IntoOut) {
    // Actions run in the order added, so descriptor 1 is already the file here, and both streams
    // share its offset.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers refer into words, which must not grow or change from here until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProgramOutcome outcome;
  if (spawned != 0) return outcome;
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  // A program ended by SIGTERM, signal 15, gives 143.
  outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  outcome.out = catchDir.ReadFile("out");
  if (error == ErrorStream::Apart) outcome.err = catchDir.ReadFile("err");
  return outcome;
}

}  // namespace xq::e2e
