/*
 * Lays out a scratch tree for running a private copy of xqset and edits the block text such a run
 * reads. The constructor makes bin/ and work/ and copies in the chosen build; later calls add
 * files and shell scripts around it. All paths hang off the one scratch directory, so even const
 * methods change the disk.
 */
#include "module_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace xq::e2e {

ModuleDir::ModuleDir(Build build) {
  std::filesystem::create_directories(scratch_ / "bin");
  std::filesystem::create_directories(scratch_ / "work");
  std::filesystem::copy_file(build == Build::Real ? XQSET_PATH : XQSET_PIPE_TABLET_PATH, scratch_ / "bin/xqset");
}

std::vector<std::string> ModuleDir::RunAsOwnerOfTheFiles() const {
  // An empty launcher means the module runs directly as the current user.
  if (geteuid() != 0) return {};
  constexpr uid_t kNobody = 65534;
  // The user must reach the module and the working directory.
  std::filesystem::permissions(scratch_.Path(), std::filesystem::perms(0755));
  const std::filesystem::path work = WorkDir();
  if (chown(work.c_str(), kNobody, kNobody) != 0) throw std::system_error(errno, std::generic_category(), "chown");
  // Goes one level deep: entries inside subfolders of work/ keep their owner, as do files written
  // after this call.
  for (const auto& entry : std::filesystem::directory_iterator(work)) {
    if (chown(entry.path().c_str(), kNobody, kNobody) != 0) {
      throw std::system_error(errno, std::generic_category(), "chown");
    }
  }
  // The ids must match kNobody. Clearing the groups keeps root's supplementary groups from still
  // granting access.
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

void ModuleDir::WriteWorkFile(std::string_view name, std::string_view bytes) const {
  scratch_.WriteFile("work/" + std::string(name), bytes);
}

std::string ModuleDir::ReadWorkFile(std::string_view name) const {
  return scratch_.ReadFile("work/" + std::string(name));
}

void ModuleDir::AddRecordingSibling(std::string_view name, std::string_view folder) const {
  // The relative path lands in work/ only when the script runs there; ">" truncates, so the last
  // sibling started is the one recorded.
  AddSibling(name, "echo \"started " + std::string(name) + "\" > sibling\n", folder);
}

void ModuleDir::AddSibling(std::string_view name, std::string_view script, std::string_view folder) const {
  std::filesystem::create_directories(scratch_ / folder);
  const std::string file = std::string(folder) + "/" + std::string(name);
  scratch_.WriteFile(file, "#!/bin/sh\n" + std::string(script));
  std::filesystem::permissions(scratch_ / file, std::filesystem::perms::owner_all);
}

std::string ModuleDir::StartedSibling() const {
  return scratch_.Exists("work/sibling") ? scratch_.ReadFile("work/sibling") : std::string();
}

std::string StandInBlockText(std::string_view moreLines, int tabletType) {
  std::string text =
      "# a block for the stand-in driver\n"
      "entryBeginTextScreen = 40\nentryEndTextScreen = 41\nentryDrawText = 42\nentryDrawPlainText = 43\n"
      "entryDrawLine = 44\nentryReadTablet = 45\nentryReadPointer = 46\nentrySetCursorStyle = 47\n"
      "entryToggleCursorSample = 48\nentryPlaceCursor = 49\nentryResumeDrawing = 50\n"
      "tabletType = " + std::to_string(tabletType) +
      "\ndisplayType = \"C\"\ngridIndex = 0\ngridStepTable[0] = 10\ngridStepTable[11] = 10\n";
  text += moreLines;
  return text;
}

std::string WithEntry(std::string block, std::string_view name, std::string_view value) {
  // The " =" keeps a name from matching a longer one that starts with it.
  const std::string prefix = std::string(name) + " =";
  const std::string line = std::string(name) + " = " + std::string(value);
  for (size_t start = 0; start < block.size();) {
    // A last line without a newline ends at the block's size, and the step past it then ends the
    // loop.
    const size_t end = std::min(block.find('\n', start), block.size());
    if (std::string_view(block).substr(start, end - start).starts_with(prefix)) {
      // Only the first matching line changes, and its newline stays.
      return block.replace(start, end - start, line);
    }
    start = end + 1;
  }
  // Relies on the block ending in a newline, or being empty, for the entry to get its own line.
  return block + line + "\n";
}

std::string DemoFile(std::string_view name) {
  // A file that cannot be opened reads as an empty string, not an error.
  std::ifstream in(std::filesystem::path(XQ_DEMO_DIR) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace xq::e2e
