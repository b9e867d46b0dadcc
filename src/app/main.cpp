// xqset: the settings-and-information module. Takes the request from the handover block
// "XQ.HND", runs the one function asked for on the terminal, writes the block back and hands
// control to the sibling program that comes next.

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <stdexcept>
#include <system_error>

#include "app/command_line.h"
#include "app/function_table.h"
#include "app/run_tablet.h"
#include "app/terminal_module.h"
#include "frame/run_loop.h"
#include "module/handover_file.h"
#include "platform/directory_lock.h"
#include "platform/sibling_launch.h"
#include "platform/whole_file.h"

namespace {

constexpr const char* kBlockFile = "XQ.HND";
constexpr const char* kDbuFile = "XQ.DBU";
constexpr int kExitBadBlock = 2;
constexpr int kExitNoTerminalOrBlock = 3;

constexpr std::array<xq::ExitStatus, 7> kExitStatuses{{
    {"0", "--help or --version was answered"},
    {"1", "the answer to --help or --version could not be written to standard output"},
    {"2", "XQ.HND is missing, unreadable, not a regular file, larger than 1 MiB, read-only or in a read-only "
          "directory, asks for no function (neither functionCode nor drawingTable[0][2]) or has a line that cannot "
          "be read, another run of xqset is working in the directory, an unknown argument was given, or "
          "XQ_SIBLINGS is a relative path; nothing was changed"},
    {"3", "no usable terminal, or XQ.HND could not be written back (a block that would be larger than 1 MiB is not "
          "written)"},
    {"10", "XQ.HND was written; XQ3.EXE, the program to hand back to, is not in the siblings' directory or cannot "
           "be started"},
    {"11", "XQ.HND was written; XQINFO.EXE, the program to hand back to, is not in the siblings' directory or "
           "cannot be started"},
    {"128+n", "ended by signal n (any signal whose default ends a process: SIGTERM, SIGINT, SIGHUP, SIGQUIT, "
              "SIGSEGV, ...); the terminal was restored and nothing was written (a signal that comes while the block "
              "is written back at the end waits until it is whole)"},
}};

constexpr xq::CommandInfo kCommand{
    "xqset",
    "Usage: xqset\n"
    "       xqset --help | -h | --version\n"
    "\n"
    "The settings-and-information module of the tablet drawing system. Its sibling\n"
    "programs XQ3.EXE and XQINFO.EXE start it, with no arguments, in the directory\n"
    "that holds the handover block XQ.HND (and the database units file XQ.DBU).\n"
    "It runs the one function the block asks for on the terminal, writes the block\n"
    "back and starts the next sibling, which it looks for in the directory that\n"
    "holds xqset itself, or in the one XQ_SIBLINGS names; never on PATH nor in the\n"
    "working directory.\n"
    "\n"
    "Exit statuses (a normal run ends by becoming the sibling program):\n",
    kExitStatuses,
};

// One line on standard error, in one write (the stream is unbuffered), starting with the
// program's name as every message of it does. What it repeats from outside (TERM, a path, the
// block's lines) would reach the user's terminal: each byte outside printable ASCII is shown as
// \xHH, as in the unknown argument's message.
template <typename... Parts>
void Complain(const Parts&... parts) {
  std::string text;
  ((text += parts), ...);
  const std::string line = std::string(kCommand.name) + ": " + xq::VisibleBytes(text) + '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
  const xq::CommandLine commandLine = xq::ReadCommandLine({argv + 1, argv + argc}, kCommand);
  if (commandLine.answered) return xq::PrintAnswer(commandLine);

  const xq::SiblingDirectory siblings = xq::FindSiblingDirectory();
  if (!siblings.relativeSetting.empty()) {
    Complain(xq::kSiblingsSetting, " is '", siblings.relativeSetting,
             "', not an absolute directory; siblings are never started from the working directory");
    return kExitBadBlock;
  }

  // Before the block is read, so that it is the one the run before left.
  if (!xq::LockDirectoryForTheRun(".")) {
    std::error_code ignored;
    Complain("another run of xqset is working in ", std::filesystem::current_path(ignored).string(),
             "; finish that one before starting xqset there again");
    return kExitBadBlock;
  }

  xq::HandoverBlock block;
  xq::HandoverFile file;
  try {
    file = xq::HandoverFile::Load(kBlockFile, block);
  } catch (const xq::HandoverFileError& error) {
    Complain(kBlockFile, ":", error.line > 0 ? std::to_string(error.line) + ":" : "", " ", error.reason);
    // Someone who started xqset by hand learns what the block is.
    if (error.missing) {
      Complain(kBlockFile, " is the handover block the sibling programs leave here (man xqset)");
    }
    return kExitBadBlock;
  }
  // An empty file, or one of comments only (lines ended by CR alone read as one), asks for nothing.
  if (!file.HasEntry("functionCode") && !file.HasEntry("drawingTable[0][2]")) {
    Complain(kBlockFile, ": neither functionCode nor drawingTable[0][2] is given");
    return kExitBadBlock;
  }
  // Before the user does work that could not be saved.
  if (!xq::MayWrite(kBlockFile)) {
    Complain(kBlockFile, " is read-only");
    return kExitBadBlock;
  }
  if (!xq::MayReplace(kBlockFile)) {
    Complain(kBlockFile, " cannot be written back: its directory is read-only");
    return kExitBadBlock;
  }
  // What saves of a run that was killed left behind: removed once the first screen is out, which
  // need not wait for it, and before this run's own save at the latest.
  bool leftoversRemoved = false;
  const auto removeLeftovers = [&leftoversRemoved] {
    if (leftoversRemoved) return;
    leftoversRemoved = true;
    xq::RemoveAbandonedTemporaries(kBlockFile);
    xq::RemoveAbandonedTemporaries(kDbuFile);
  };

  xq::Sibling sibling = xq::Sibling::InfoMenu;
  std::optional<std::string> notSaved;
  try {
    xq::TerminalModule run(block, xq::ModuleFunctions(), removeLeftovers, xq::ChooseRunTablet(block),
                           [](const std::string& line) { Complain(line); });
    // The block is written while the terminal is still the module's: a key typed meanwhile, Ctrl-C
    // too, is input to it rather than a signal, and a signal waits until the block is whole.
    sibling = run.Run([&](xq::Module& module) {
      const xq::Sibling next = xq::RunModule(module);
      removeLeftovers();
      try {
        file.Save(kBlockFile, block);
      } catch (const std::exception& failure) {
        notSaved = failure.what();
      }
      return next;
    });
  } catch (const std::exception& failure) {
    Complain(failure.what());
    return kExitNoTerminalOrBlock;
  }
  if (notSaved) {
    Complain("cannot write ", kBlockFile, ": ", *notSaved);
    return kExitNoTerminalOrBlock;
  }

  const bool toMain = sibling == xq::Sibling::MainProgram;
  const char* name = toMain ? "XQ3.EXE" : "XQINFO.EXE";
  const int absentStatus = toMain ? 10 : 11;
  const std::filesystem::path path = siblings.path / name;
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    Complain("would start ", name, " (", path.string(), "), which is not there; ",
             xq::kSiblingsSetting, " names the siblings' directory (man xqset)");
    return absentStatus;
  }
  const std::string reason = xq::ExecSibling(path);
  Complain("cannot start ", path.string(), ": ", reason);
  return absentStatus;
}
