#pragma once
// The keys a terminal sends as several bytes, turned into curses' KEY_* codes: the sequences its
// terminfo entry lists, and the forms terminals send that their entries leave out. A byte that
// starts no key's sequence passes at once; the start of one is held until the rest shows which
// key it is, or that it is none.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminfo_controls.h"

namespace xq {

// A key the entry lists that no key text is made of: its sequence is taken whole and dropped.
inline constexpr int kUnusedKey = -1;

class KeySequences {
 public:
  explicit KeySequences(const TerminfoEntry& entry);

  // Takes one byte and appends what it completes: a key's code for a whole sequence, the bytes
  // themselves where they turn out to start none.
  void Feed(unsigned char byte, std::vector<int>& codes);
  // No more input came in time: a whole key held back is that key (one that could still grow
  // into a longer one), the rest goes on as bytes.
  void Flush(std::vector<int>& codes);
  bool AwaitingRest() const { return !held_.empty(); }

 private:
  enum class Match { None, Prefix, Whole, WholeAndPrefix };
  Match Find(const std::string& bytes, int& code) const;
  void Resolve(std::vector<int>& codes);

  // A key's sequence, kept in sequences_, and its code.
  struct Key {
    uint32_t at;
    uint32_t size;
    int code;
  };
  std::string_view Sequence(const Key& key) const { return std::string_view(sequences_.data() + key.at, key.size); }

  std::string sequences_;
  // Sorted by sequence; the first of two with one sequence wins.
  std::vector<Key> keys_;
  std::string held_;
};

}  // namespace xq
