#pragma once
// The terminal's terminfo entry, read from its compiled file by the module itself: one open and
// one read, where curses' loading of the entry cost a tenth of the start in searching, copying
// and memory first touched. It is found where curses finds it, and read in both of curses'
// compiled formats (16-bit and 32-bit numbers), extended capabilities included.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminfo_controls.h"

namespace xq {

class TerminfoFile final : public TerminfoEntry {
 public:
  // The entry of the terminal type, looked for in $TERMINFO, ~/.terminfo, each directory of
  // $TERMINFO_DIRS (an empty one is the system's) and the system's directories, in that order;
  // a program running with others' rights uses none of the variables. A type that is no plain
  // file name (empty, ".", "..", holding a '/') names no entry.
  static std::optional<TerminfoFile> Find(std::string_view type);
  // The entry in the bytes of a compiled file; nothing when they are not one.
  static std::optional<TerminfoFile> Parse(std::string bytes);

  std::string String(const char* name) const override;
  bool Flag(const char* name) const override;
  int Number(const char* name) const override;
  // The entry's names, "xterm-256color|xterm with 256 colors".
  const std::string& Names() const { return names_; }

 private:
  // A text of the file, by where it lies in it: no string is made of a capability until it is
  // asked for.
  struct Span {
    uint32_t at = 0;
    uint32_t size = 0;
  };
  enum class Kind : uint8_t { Flag, Number, String };
  struct Extended {
    Kind kind = Kind::Flag;
    Span name;
    int number = -1;  // a number's value; 1 for a flag that is set
    Span text;        // a string's
  };
  std::string_view Text(Span span) const { return std::string_view(bytes_).substr(span.at, span.size); }
  const Extended* FindExtended(Kind kind, std::string_view name) const;

  std::string bytes_;
  std::string names_;
  std::vector<bool> flags_;
  std::vector<int> numbers_;
  // Absent and cancelled strings are empty.
  std::vector<Span> strings_;
  std::vector<Extended> extended_;
};

}  // namespace xq
