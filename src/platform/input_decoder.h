#pragma once
// The bytes a terminal sends, turned into the module's input events in one pass over what came:
// the keys its terminfo entry lists, the forms of the xterm kind with their modifiers (CSI 1;m X,
// CSI n;m ~, SS3), the mouse's SGR and X10 reports, UTF-8 characters and plain bytes. Keys become
// PC key texts: one character, or code 0 and the PC's scan code (arrows 72/75/77/80, Home 71,
// End 79, PgUp 73, PgDn 81, Ins 82, Del 83, F1 to F10 59 to 68, F11 133, F12 134; with Shift,
// Ctrl or Alt the codes the PC gives for them, and nothing where it gives none). Mouse reports
// become tablet reports at the middle of their cell. A sequence cut off at the end of what came
// is held until its rest comes or the escape delay runs out; the caller keeps the time.

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"
#include "platform/terminfo_entry.h"

namespace xq {

class InputDecoder {
 public:
  // The keys of the entry that the forms of the xterm kind do not cover.
  explicit InputDecoder(const TerminfoEntry& entry);

  // Decodes bytes after what was held back and appends the events they complete.
  void Decode(std::string_view bytes, std::vector<InputEvent>& events);
  // The escape delay ran out: what is held is taken as it stands. A lone Escape is the Escape
  // key; a sequence broken off goes whole.
  void Expire(std::vector<InputEvent>& events);
  // The start of a sequence waits for its rest.
  bool Holding() const { return !held_.empty() || discarding_; }
  // What is held goes, with the input it belonged to.
  void Forget();

  // The tablet counts a cell of mouse travel gives.
  void UseTabletCountsPerCell(int counts) { countsPerCell_ = counts; }

 private:
  enum class Answer { NotMine, Partial, Complete };
  struct Step {
    Answer answer = Answer::NotMine;
    size_t length = 0;
  };

  void Run(std::string_view input, bool expired, std::vector<InputEvent>& events);
  Step Next(std::string_view in, bool expired, std::vector<InputEvent>& events);
  Step Discard(std::string_view in);
  Step EntryKey(std::string_view in, bool expired, std::vector<InputEvent>& events) const;
  Step Csi(std::string_view in, bool expired, std::vector<InputEvent>& events);
  Step Ss3(std::string_view in, bool expired, std::vector<InputEvent>& events) const;
  static Step EscapeAndKey(std::string_view in, bool expired, std::vector<InputEvent>& events);
  static Step Utf8(std::string_view in, bool expired, std::vector<InputEvent>& events);
  static Step Byte(std::string_view in, std::vector<InputEvent>& events);

  void SgrReport(std::string_view fields, bool released, std::vector<InputEvent>& events);
  void X10Report(std::string_view bytes, std::vector<InputEvent>& events);
  // One report: a 1-based cell (clamped to the grid), its button (0 left, 1 middle, 2 right,
  // 3 none), whether it is motion and whether the button went up.
  void Report(int column, int row, int button, bool motion, bool released, std::vector<InputEvent>& events);

  struct Key {
    std::string bytes;
    std::string text;
  };
  std::vector<Key> keys_;
  // The bytes the entry's keys start with: any other starts none.
  std::bitset<256> firstBytes_;
  std::string held_;
  // Inside a sequence too long to be anything: the rest of it goes up to its final byte.
  bool discarding_ = false;
  int countsPerCell_ = kDefaultTabletCountsPerCell;
  // The mouse's buttons down: left, middle, right.
  std::array<bool, 3> down_{};
};

}  // namespace xq
