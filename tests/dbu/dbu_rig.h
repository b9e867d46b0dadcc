#pragma once
// The DBU function in the rig, in a scratch directory of its own that holds "XQ.DBU".

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/function_table.h"
#include "console/key_input.h"
#include "frame/run_loop.h"
#include "rig/rig.h"

namespace xq::test {

// Line i of the file: DBU i, "U<i>/unit <i>" with one definition of i DBUs to the inch.
inline std::string PlainDbuLine(int i) { return "U" + std::to_string(i) + "/unit " + std::to_string(i) + "," + std::to_string(i) + "=1\""; }

inline std::string DbuFileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline std::vector<std::string> PlainDbuLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(PlainDbuLine(i));
  return lines;
}

inline HandoverBlock DbuBlock() {
  HandoverBlock block = StandInBlock();
  block.infoSelection = 1;
  block.currentDbuText = " 7";
  block.workTable[0] = {"U7", "D", " 1"};
  block.workTable[1] = {"7", "1", "\""};
  return block;
}

struct DbuRig : Rig {
  explicit DbuRig(const std::vector<std::string>& lines = PlainDbuLines(60), HandoverBlock start = DbuBlock(),
                  FunctionSteps functions = ModuleFunctions())
      : Rig(std::move(start), functions), before(std::filesystem::current_path()) {
    dir.WriteFile("XQ.DBU", DbuFileOf(lines));
    std::filesystem::current_path(dir.Path());
  }
  ~DbuRig() { std::filesystem::current_path(before); }

  Sibling Run() { return RunModule(m); }
  void RunUntilWaiting() { EXPECT_THROW(RunModule(m), ScriptExhausted); }
  std::string File() const { return dir.ReadFile("XQ.DBU"); }

  // Keys that move the picker's mark from item 1 to item n and choose it.
  DbuRig& Pick(int n) {
    for (int i = 0; i < (n - 1) / 20; ++i) script.Key(ExtendedKey(kScanRight));
    for (int i = 0; i < (n - 1) % 20; ++i) script.Key(ExtendedKey(kScanDown));
    script.Key("X");
    return *this;
  }
  // A field's text and Enter.
  DbuRig& Field(const std::string& text) {
    script.Keys(text);
    script.Key("\r");
    return *this;
  }

  ScratchDir dir;
  std::filesystem::path before;
};

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

}  // namespace xq::test
