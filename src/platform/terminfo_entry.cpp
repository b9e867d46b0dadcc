#include "platform/terminfo_entry.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace xq {

std::unique_ptr<SystemTerminfo> SystemTerminfo::Load(const char* type) {
  // With a place for the outcome the library says nothing itself and never ends the process.
  int outcome = 0;
  if (setupterm(type, STDOUT_FILENO, &outcome) != OK || outcome != 1) return nullptr;
  return std::unique_ptr<SystemTerminfo>(new SystemTerminfo(cur_term));
}

SystemTerminfo::~SystemTerminfo() { del_curterm(loaded_); }

std::string SystemTerminfo::String(const char* name) const {
  const char* text = tigetstr(name);
  // A name that is no string capability comes back as (char*)-1.
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return {};
  return text;
}

bool SystemTerminfo::Flag(const char* name) const { return tigetflag(name) > 0; }

int SystemTerminfo::Number(const char* name) const {
  // -2 for a name that is no number.
  const int number = tigetnum(name);
  return number < 0 ? -1 : number;
}

bool SystemTerminfo::Whole() const {
  const TERMTYPE& type = loaded_->type;
  const int extended = type.ext_Booleans + type.ext_Numbers + type.ext_Strings;
  if (extended > 0 && type.ext_Names == nullptr) return false;
  for (int i = 0; i < extended; ++i) {
    if (type.ext_Names[i] == nullptr) return false;
  }
  return true;
}

std::string_view SystemTerminfo::Names() const {
  return loaded_->type.term_names != nullptr ? loaded_->type.term_names : "";
}

}  // namespace xq
