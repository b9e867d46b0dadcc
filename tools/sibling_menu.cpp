// Plays both sibling programs for the demo. Installed as "XQ3.EXE" it stands in for the main
// drawing program, as "XQINFO.EXE" for the INFO menu program. Each start shows what the
// settings module changed since this program last handed over to it, offers the module's four
// functions, puts the request into the handover block and starts "xqset" from this program's
// own directory. Plain lines on stdin and stdout: it shares the terminal with the module, which
// leaves it in its normal state before starting a sibling.

#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "module/handover_block.h"
#include "module/handover_fields.h"
#include "module/handover_file.h"
#include "platform/sibling_launch.h"

namespace {

constexpr const char* kBlockFile = "XQ.HND";
constexpr const char* kDbuFile = "XQ.DBU";
// The block and the DBU file as they were when this program last started the module.
constexpr const char* kBlockSnapshot = ".XQ.HND.before";
constexpr const char* kDbuSnapshot = ".XQ.DBU.before";
constexpr const char* kModuleName = "xqset";

constexpr int kExitCannotStartModule = 1;
constexpr int kExitBadBlock = 2;
constexpr int kExitUnknownRole = 64;

// Enough to read on one 25-row screen together with the menu.
constexpr std::size_t kChangesShown = 10;

std::optional<std::string_view> RoleTitle(std::string_view programName) {
  if (programName == "XQ3.EXE") return "Main drawing program (XQ3.EXE)";
  if (programName == "XQINFO.EXE") return "INFO menu (XQINFO.EXE)";
  return std::nullopt;
}

struct MenuChoice {
  char key = ' ';
  std::string_view label;
  int16_t functionCode = 0;
  std::optional<int16_t> infoSelection;  // left alone when the function code alone decides
};

constexpr MenuChoice kChoices[] = {
    {'1', "Symbol information", 13, std::nullopt},
    {'2', "Database units", 0, 1},
    {'3', "Tablet scaling", 0, 2},
    {'4', "Cursor settings", 0, 3},
};

// A value as the block's file writes it, so that the changes read like the file.
std::string ShownValue(const xq::FieldValue& value) {
  try {
    return xq::FieldValueText(value, "");
  } catch (const std::invalid_argument&) {
    return "?";
  }
}

// The file's lines without their endings; nothing when the file is not there.
std::optional<std::vector<std::string>> ReadLines(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct Changes {
  std::string summary;
  std::vector<std::string> details;
};

// For each changed line of the DBU file, what it was and what it is now.
Changes DbuChanges(const std::optional<std::vector<std::string>>& before,
                   const std::optional<std::vector<std::string>>& after) {
  if (!before && !after) return {"XQ.DBU: not there", {}};
  if (!before) return {"XQ.DBU: created, " + std::to_string(after->size()) + " lines", {}};
  if (!after) return {"XQ.DBU: removed", {}};

  std::vector<std::string> details;
  int changed = 0;
  for (std::size_t i = 0; i < before->size() && i < after->size(); ++i) {
    if ((*before)[i] == (*after)[i]) continue;
    ++changed;
    // Line i + 1 of the file is DBU number i + 1.
    const std::string number = std::to_string(i + 1);
    details.push_back("DBU " + number + " was: " + (*before)[i]);
    details.push_back("DBU " + number + " now: " + (*after)[i]);
  }
  const std::size_t added = after->size() > before->size() ? after->size() - before->size() : 0;
  const std::size_t removed = before->size() > after->size() ? before->size() - after->size() : 0;
  if (changed == 0 && added == 0 && removed == 0) return {"XQ.DBU: unchanged", {}};
  return {"XQ.DBU, lines changed: " + std::to_string(changed) + ", added: " +
              std::to_string(added) + ", removed: " + std::to_string(removed),
          details};
}

Changes BlockChanges(const xq::HandoverBlock& before, const xq::HandoverBlock& after) {
  Changes changes;
  for (const xq::FieldElement& element : xq::ModuleElements()) {
    const std::string old = ShownValue(xq::ReadElement(before, element));
    const std::string now = ShownValue(xq::ReadElement(after, element));
    if (old != now) changes.details.push_back(xq::ElementName(element) + ": " + old + " -> " + now);
  }
  changes.summary = changes.details.empty()
                        ? std::string("XQ.HND: unchanged")
                        : "XQ.HND, entries changed: " + std::to_string(changes.details.size());
  return changes;
}

// The summary and, indented under it, the first of the details.
void Print(const Changes& changes) {
  const std::vector<std::string>& details = changes.details;
  std::cout << "  " << changes.summary << '\n';
  for (std::size_t i = 0; i < details.size() && i < kChangesShown; ++i) {
    std::cout << "    " << details[i] << '\n';
  }
  if (details.size() > kChangesShown) {
    std::cout << "    ... and " << details.size() - kChangesShown << " more\n";
  }
}

void ShowWhatChanged(std::string_view title, const xq::HandoverBlock& block) {
  std::error_code ignored;
  if (!std::filesystem::exists(kBlockSnapshot, ignored)) {
    std::cout << title << '\n';
    return;
  }
  std::cout << title << ": back from the settings module\n";
  xq::HandoverBlock before;
  try {
    xq::HandoverFile::Load(kBlockSnapshot, before);
  } catch (const xq::HandoverFileError& error) {
    std::cout << "  (cannot read " << kBlockSnapshot << ": " << error.reason << ")\n";
    return;
  }
  Print(BlockChanges(before, block));
  Print(DbuChanges(ReadLines(kDbuSnapshot), ReadLines(kDbuFile)));
}

// Asks until the answer is one of the choices; nothing means quit (or the input has ended).
std::optional<MenuChoice> AskForChoice() {
  while (true) {
    std::cout << '\n';
    for (const MenuChoice& choice : kChoices) {
      std::cout << "  " << choice.key << "  " << choice.label << '\n';
    }
    std::cout << "  q  Quit\n"
              << "Choice: " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) {
      std::cout << '\n';
      return std::nullopt;
    }
    if (answer == "q" || answer == "Q") return std::nullopt;
    for (const MenuChoice& choice : kChoices) {
      if (answer.size() == 1 && answer.front() == choice.key) return choice;
    }
    std::cout << "Please answer 1, 2, 3, 4 or q.\n";
  }
}

// Copies of the files as handed to the module; the next start compares with them.
void TakeSnapshots() {
  namespace fs = std::filesystem;
  fs::copy_file(kBlockFile, kBlockSnapshot, fs::copy_options::overwrite_existing);
  std::error_code ignored;
  if (fs::exists(kDbuFile, ignored)) {
    fs::copy_file(kDbuFile, kDbuSnapshot, fs::copy_options::overwrite_existing);
  } else {
    fs::remove(kDbuSnapshot, ignored);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string programName =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string();
  const std::optional<std::string_view> title = RoleTitle(programName);
  if (!title) {
    std::cerr << programName << ": start this program as XQ3.EXE or XQINFO.EXE\n";
    return kExitUnknownRole;
  }

  xq::HandoverBlock block;
  xq::HandoverFile file;
  try {
    file = xq::HandoverFile::Load(kBlockFile, block);
  } catch (const xq::HandoverFileError& error) {
    std::cerr << kBlockFile << ':' << (error.line > 0 ? std::to_string(error.line) + ":" : "")
              << ' ' << error.reason << '\n';
    return kExitBadBlock;
  }

  ShowWhatChanged(*title, block);
  const std::optional<MenuChoice> choice = AskForChoice();
  if (!choice) return 0;

  block.functionCode = choice->functionCode;
  if (choice->infoSelection) block.infoSelection = *choice->infoSelection;
  try {
    file.Save(kBlockFile, block);
    TakeSnapshots();
  } catch (const std::exception& failure) {
    std::cerr << programName << ": cannot hand over: " << failure.what() << '\n';
    return kExitCannotStartModule;
  }

  const std::filesystem::path module = xq::OwnDirectory() / kModuleName;
  std::cout << "Starting the settings module for " << choice->label << " ..." << std::endl;
  const std::string reason = xq::ExecSibling(module);
  std::cerr << programName << ": cannot start " << module.string() << ": " << reason << '\n';
  return kExitCannotStartModule;
}
