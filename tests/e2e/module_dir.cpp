#include "module_dir.h"

#include <filesystem>

namespace xq::e2e {

ModuleDir::ModuleDir() {
  std::filesystem::create_directories(scratch_ / "bin");
  std::filesystem::create_directories(scratch_ / "work");
  std::filesystem::copy_file(XQSET_PATH, scratch_ / "bin/xqset");
}

void ModuleDir::WriteWorkFile(std::string_view name, std::string_view bytes) const {
  scratch_.WriteFile("work/" + std::string(name), bytes);
}

std::string ModuleDir::ReadWorkFile(std::string_view name) const {
  return scratch_.ReadFile("work/" + std::string(name));
}

void ModuleDir::AddRecordingSibling(std::string_view name) const {
  const std::string file = "bin/" + std::string(name);
  scratch_.WriteFile(file, "#!/bin/sh\necho \"started " + std::string(name) + "\" > sibling\n");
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

}  // namespace xq::e2e
