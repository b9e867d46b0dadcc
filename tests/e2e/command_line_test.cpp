// The programs' command lines, run for real without a terminal: what each argument list prints
// on which stream, the exit status, and that the working directory is left as it was.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/version.h"
#include "module_dir.h"
#include "program_run.h"

// Runs each program as a child process in a freshly prepared work directory and holds its exit
// status, its two output streams and the directory's contents against one row of a table. RunCases
// drives this: it snapshots the directory, runs the program, hands each stream to Expect with the
// row's rule for it, and snapshots again. The last test spawns its children itself, because their
// standard output has to be a device that refuses writes, and passes them the environment declared
// here.
extern char** environ;

namespace xq::e2e {
namespace {

// Every file of a directory with its bytes and its modification time.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Snapshot(
    const std::filesystem::path& dir) {
  // Keyed by name, so two snapshots compare equal whatever order the directory iterator yields its
  // entries in, and an added or removed entry shows as a difference.
  std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    std::string bytes;
    if (entry.is_regular_file()) {
      std::ifstream file(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    // The time catches a file rewritten with the same bytes. An entry that is no regular file
    // counts with empty bytes, and its contents are not descended into.
    files[name] = {bytes, entry.last_write_time()};
  }
  return files;
}

// Each value is a rule for one whole stream. Nothing, Version and Refusal demand the exact output,
// Usage and Starting only how it begins, Usage with two further checks.
enum class Says { Nothing, Usage, Version, Refusal, Starting };

// The tables fill this by position, so the order of the fields matters. Both streams share the one
// text.
struct Case {
  std::vector<std::string> arguments;
  int status;
  Says out;
  Says err;
  std::string text = {};  // the argument a refusal names, or how the program's own answer starts
};

void Expect(Says says, const std::string& output, const std::string& name, const Case& c) {
  switch (says) {
    case Says::Nothing:
      EXPECT_EQ(output, "");
      break;
    case Says::Usage:
      // rfind with position 0 can match only at the start: it gives 0 for a prefix and npos
      // otherwise.
      EXPECT_EQ(output.rfind("Usage: " + name, 0), 0u) << output;
      EXPECT_NE(output.find("man " + name), std::string::npos) << output;
      EXPECT_EQ(output.find('\x1b'), std::string::npos) << "the terminal was touched";
      break;
    case Says::Version:
      EXPECT_EQ(output, name + " " + std::string(kVersion) + "\n" + std::string(kLicenceLine) + "\n");
      EXPECT_NE(output.find("License MIT"), std::string::npos);
      break;
    case Says::Refusal:
      // The text is the argument as printed, not as passed: a row that passes the byte 0x1B
      // expects the four characters \x1B here.
      EXPECT_EQ(output, name + ": unknown argument '" + c.text + "' (try --help)\n");
      break;
    case Says::Starting:
      // An empty text would match any output, so a row with this rule has to give one.
      EXPECT_EQ(output.rfind(c.text, 0), 0u) << output;
      break;
  }
}

void RunCases(const std::filesystem::path& program, const std::vector<Case>& cases) {
  const std::string name = program.filename().string();
  for (const Case& c : cases) {
    std::string shown = name;
    for (const std::string& argument : c.arguments) shown += " " + argument;
    SCOPED_TRACE(shown);
    // A new directory for each row, so that nothing one run leaves behind can reach the next.
    ModuleDir dir;
    dir.WriteBlock(StandInBlockText("drawingTable[0][2] = 1\n"));
    // Two lines, hence the "2 DBUs" that the check rows of xqdbu expect.
    dir.WriteWorkFile("XQ.DBU", "IN/inches,1=1\"\r\nFT/feet,1=1',12=1\"\r\n");
    // Taken after both writes; any earlier, and the set-up itself would count as a change by the
    // program.
    const auto before = Snapshot(dir.WorkDir());
    const ProgramOutcome outcome = RunProgram(program, c.arguments, dir.WorkDir());
    EXPECT_EQ(outcome.status, c.status);
    Expect(c.out, outcome.out, name, c);
    Expect(c.err, outcome.err, name, c);
    EXPECT_EQ(Snapshot(dir.WorkDir()), before) << "a file was touched";
  }
}

TEST(CommandLine, XqsetRunsOnlyWithoutArgumentsAndExplainsItselfOtherwise) {
  // The first argument decides: "--help" before "--bogus" answers with status 0, the reverse order
  // refuses "--bogus" with status 2.
  RunCases(XQSET_PATH, {
                           // With no argument it runs: here it stops at the missing terminal.
                           {{}, 3, Says::Nothing, Says::Starting, "xqset: "},
                           {{"--help"}, 0, Says::Usage, Says::Nothing},
                           {{"-h"}, 0, Says::Usage, Says::Nothing},
                           {{"--version"}, 0, Says::Version, Says::Nothing},
                           {{"--verbose"}, 2, Says::Nothing, Says::Refusal, "--verbose"},
                           {{"XQ.HND"}, 2, Says::Nothing, Says::Refusal, "XQ.HND"},
                           {{"--version", "--help"}, 0, Says::Version, Says::Nothing},
                           {{"--help", "--bogus"}, 0, Says::Usage, Says::Nothing},
                           {{"--bogus", "--help"}, 2, Says::Nothing, Says::Refusal, "--bogus"},
                           // Echoed to a terminal, so no byte of it may act as a control there.
                           {{"\x1b]0;x\x07\xC3\xA9"}, 2, Says::Nothing, Says::Refusal, "\\x1B]0;x\\x07\\xC3\\xA9"},
                       });
}

TEST(CommandLine, XqdbuTakesItsCommandsAndTheSameOptions) {
  // Unlike an unknown argument, a missing command or a bad number gets a message of its own, also
  // with status 2. Without a file name, check reads the XQ.DBU of the working directory.
  RunCases(XQDBU_PATH, {
                           {{}, 2, Says::Nothing, Says::Starting, "xqdbu: check or show?"},
                           {{"--help"}, 0, Says::Usage, Says::Nothing},
                           {{"-h"}, 0, Says::Usage, Says::Nothing},
                           {{"--version"}, 0, Says::Version, Says::Nothing},
                           {{"check"}, 0, Says::Starting, Says::Nothing, "XQ.DBU: 2 DBUs, all pass"},
                           {{"check", "--", "XQ.DBU"}, 0, Says::Starting, Says::Nothing, "XQ.DBU: 2 DBUs"},
                           {{"check", "--help"}, 0, Says::Usage, Says::Nothing},
                           {{"check", "--all"}, 2, Says::Nothing, Says::Refusal, "--all"},
                           {{"frob"}, 2, Says::Nothing, Says::Refusal, "frob"},
                           {{"check", "XQ.DBU", "extra"}, 2, Says::Nothing, Says::Refusal, "extra"},
                           {{"show", "two"}, 2, Says::Nothing, Says::Starting, "xqdbu: show needs the number of a DBU"},
                       });
}

// The installed demo's script, run from the build tree, where nothing of the demo is installed.
TEST(CommandLine, XqsetDemoTakesTheSameOptionsAndOneDirectory) {
  // With two names the refusal is about the second, as the first is taken for the directory.
  RunCases(XQSET_DEMO_PATH, {
                                {{}, 3, Says::Nothing, Says::Starting, "xqset-demo: "},
                                {{"--help"}, 0, Says::Usage, Says::Nothing},
                                {{"-h"}, 0, Says::Usage, Says::Nothing},
                                {{"--version"}, 0, Says::Version, Says::Nothing},
                                {{"--bogus"}, 2, Says::Nothing, Says::Refusal, "--bogus"},
                                {{"one", "two"}, 2, Says::Nothing, Says::Refusal, "two"},
                                {{"-\x1b[31m"}, 2, Says::Nothing, Says::Refusal, "-\\x1B[31m"},
                            });
}

// A help text that never arrived is no success: standard output on a full disk.
TEST(CommandLine, AnAnswerThatCannotBeWrittenFailsWithAMessage) {
  for (const std::filesystem::path& program : {std::filesystem::path(XQSET_PATH), std::filesystem::path(XQDBU_PATH),
                                               std::filesystem::path(XQSET_DEMO_PATH)}) {
    SCOPED_TRACE(program.filename().string());
    test::ScratchDir catchDir;
    const std::string errPath = (catchDir / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opening /dev/full succeeds and each write to it fails with ENOSPC, so the child meets the
    // error only when its text is written out.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string path = program.string();
    std::string option = "--help";
    char* argv[] = {path.data(), option.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns the error number itself instead of setting errno, and takes argv[0] as a
    // path without searching PATH.
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int waitStatus = 0;
    // The message file is read only after the child has ended, when it is complete.
    waitpid(child, &waitStatus, 0);
    // The exit status below has a meaning only for a child that exited by itself, not for one
    // ended by a signal.
    ASSERT_TRUE(WIFEXITED(waitStatus));
    EXPECT_EQ(WEXITSTATUS(waitStatus), 1);
    EXPECT_EQ(catchDir.ReadFile("err"), program.filename().string() + ": write error: No space left on device\n");
  }
}

}  // namespace
}  // namespace xq::e2e
