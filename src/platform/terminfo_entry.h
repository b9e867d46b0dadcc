#pragma once
// A terminal's terminfo entry by capability name: the system's terminfo library's, or a test's own.

#include <memory>
#include <string>
#include <string_view>

// The terminfo library's loaded entry (TERMINAL).
struct term;

namespace xq {

class TerminfoEntry {
 public:
  virtual ~TerminfoEntry() = default;
  // The string as the entry holds it; empty when the terminal lacks it or it is cancelled.
  virtual std::string String(const char* name) const = 0;
  virtual bool Flag(const char* name) const = 0;
  // -1 when the terminal lacks it.
  virtual int Number(const char* name) const = 0;
};

// The entry as the system's terminfo library finds and reads it (setupterm): $TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS and the system's directories. The library answers every question
// from the entry loaded last, so one is loaded at a time.
class SystemTerminfo final : public TerminfoEntry {
 public:
  // Nothing when the library knows no such type. The library opens the entry's file as it finds
  // it, so a file that never answers (a FIFO) keeps this waiting: call it while the terminating
  // signals still end the process.
  static std::unique_ptr<SystemTerminfo> Load(const char* type);
  ~SystemTerminfo() override;
  SystemTerminfo(const SystemTerminfo&) = delete;
  SystemTerminfo& operator=(const SystemTerminfo&) = delete;

  std::string String(const char* name) const override;
  bool Flag(const char* name) const override;
  int Number(const char* name) const override;
  // The entry's names, "xterm-256color|xterm with 256 colors".
  std::string_view Names() const;
  // Whether the library could read every part of the entry it kept. It keeps an entry whose
  // own capabilities' names it could not all read, and then crashes looking one up.
  bool Whole() const;

 private:
  explicit SystemTerminfo(term* loaded) : loaded_(loaded) {}
  term* loaded_ = nullptr;
};

}  // namespace xq
