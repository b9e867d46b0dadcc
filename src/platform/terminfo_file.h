#pragma once
// The terminal's terminfo entry, read from its compiled file by the module itself: one open and
// one read, where curses' loading of the entry cost a tenth of the start in searching, copying
// and memory first touched. It is found where curses finds it, and read in both of curses'
// compiled formats (16-bit and 32-bit numbers), extended capabilities included.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminfo_controls.h"

namespace xq {

// Which of the entry's tables a capability is in (terminfo_places.h).
enum class TerminfoTable : uint8_t;

class TerminfoFile final : public TerminfoEntry {
 public:
  // The entry of the terminal type, looked for in $TERMINFO, ~/.terminfo, each directory of
  // $TERMINFO_DIRS (an empty one is the system's) and the system's directories, in that order,
  // each time in the subdirectory of the type's first letter; a program running with others'
  // rights uses none of the variables. A type that is no plain file name (empty, ".", "..",
  // holding a '/') names no entry.
  static std::optional<TerminfoFile> Find(std::string_view type);
  // The entry in the bytes of a compiled file; nothing when they are not one.
  static std::optional<TerminfoFile> Parse(std::string bytes);

  std::string String(const char* name) const override;
  bool Flag(const char* name) const override;
  int Number(const char* name) const override;
  // The entry's names, "xterm-256color|xterm with 256 colors".
  std::string_view Names() const { return View(names_); }

 private:
  // Where a part of the file lies in its bytes, which are kept: a capability is read from them
  // only when it is asked for.
  struct Part {
    uint32_t at = 0;
    uint32_t size = 0;
  };
  // Where a capability stands: its index among the standard ones of its table, or (extended)
  // among the entry's own of that kind; -1 when it is in neither.
  struct Place {
    int index = -1;
    bool extended = false;
  };
  Place Locate(TerminfoTable table, const char* name) const;

  static std::optional<std::string_view> TextAt(std::string_view table, int offset);
  int Integer(Part part, size_t index, size_t width) const;
  std::string_view View(Part part) const { return std::string_view(bytes_).substr(part.at, part.size); }
  // The index of an extended capability of that table's kind and name among those of its kind, or -1.
  int ExtendedIndex(TerminfoTable table, std::string_view name) const;

  std::string bytes_;
  Part names_;
  // Where the last flag, number and string asked for stood in curses' tables of names, by table.
  mutable std::array<int, 3> lastFound_{-1, -1, -1};
  size_t numberWidth_ = 2;
  Part flags_, numbers_, stringOffsets_, strings_;
  Part extendedFlags_, extendedNumbers_, extendedStringOffsets_, extendedNameOffsets_, extendedStrings_,
      extendedNames_;
};

}  // namespace xq
