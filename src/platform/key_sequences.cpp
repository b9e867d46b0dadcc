#define NCURSES_WIDECHAR 1
#include "platform/key_sequences.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace xq {

namespace {

struct NamedKey {
  const char* capability;
  int code;
};

constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"kcuu1", KEY_UP},   {"kcud1", KEY_DOWN}, {"kcub1", KEY_LEFT},  {"kcuf1", KEY_RIGHT}, {"khome", KEY_HOME},
    {"kend", KEY_END},   {"kpp", KEY_PPAGE},  {"knp", KEY_NPAGE},   {"kich1", KEY_IC},    {"kdch1", KEY_DC},
    {"kf1", KEY_F(1)},   {"kf2", KEY_F(2)},   {"kf3", KEY_F(3)},    {"kf4", KEY_F(4)},    {"kf5", KEY_F(5)},
    {"kf6", KEY_F(6)},   {"kf7", KEY_F(7)},   {"kf8", KEY_F(8)},    {"kf9", KEY_F(9)},    {"kf10", KEY_F(10)},
    {"ka1", KEY_A1},     {"ka3", KEY_A3},     {"kc1", KEY_C1},      {"kc3", KEY_C3},      {"kcbt", KEY_BTAB},
}};

struct KeySequence {
  const char* bytes;
  int code;
};

// Forms of the keys that terminals send but their terminfo entries do not list.
constexpr std::array<KeySequence, 35> kAlternativeKeySequences = {{
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},    {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},     {"\033OH", KEY_HOME},    {"\033OF", KEY_END},
    {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},   {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
    {"\033OM", KEY_ENTER},  {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},   {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},  {"\033[21~", KEY_F(10)}, {"\033[11~", KEY_F(1)},
    {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)},
}};

}  // namespace

KeySequences::KeySequences(const TerminfoEntry& entry) {
  const auto add = [this](std::string_view bytes, int code) {
    // A key of one byte below 0x20 or DEL is read as that byte (Enter, Tab, Backspace, ...).
    if (bytes.size() < 2) return;
    keys_.push_back({static_cast<uint32_t>(sequences_.size()), static_cast<uint32_t>(bytes.size()), code});
    sequences_ += bytes;
  };
  // The entry's own forms first: they win over the alternatives.
  for (const NamedKey& key : kNamedKeys) add(entry.String(key.capability), key.code);
  add(entry.String("kent"), KEY_ENTER);
  add(entry.String("kbs"), KEY_BACKSPACE);
  for (const KeySequence& key : kAlternativeKeySequences) add(key.bytes, key.code);
  // Every other key of the entry is recognised too, so that its sequence goes whole; the mouse's
  // reports are read apart.
  for (size_t i = 0; strnames[i] != nullptr; ++i) {
    const std::string_view name = strnames[i];
    if (name.empty() || name[0] != 'k' || name == "kmous") continue;
    add(entry.String(strnames[i]), kUnusedKey);
  }
  // Places and codes are sorted, not the strings: the sequences stay where they are.
  std::stable_sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) { return Sequence(a) < Sequence(b); });
  keys_.erase(std::unique(keys_.begin(), keys_.end(),
                          [this](const Key& a, const Key& b) { return Sequence(a) == Sequence(b); }),
              keys_.end());
}

KeySequences::Match KeySequences::Find(const std::string& bytes, int& code) const {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), bytes,
                                   [this](const Key& key, const std::string& text) { return Sequence(key) < text; });
  if (at == keys_.end() || !Sequence(*at).starts_with(bytes)) return Match::None;
  if (at->size != bytes.size()) return Match::Prefix;
  code = at->code;
  const auto next = at + 1;
  const bool longer = next != keys_.end() && Sequence(*next).starts_with(bytes);
  return longer ? Match::WholeAndPrefix : Match::Whole;
}

void KeySequences::Feed(unsigned char byte, std::vector<int>& codes) {
  held_ += static_cast<char>(byte);
  Resolve(codes);
}

void KeySequences::Resolve(std::vector<int>& codes) {
  while (!held_.empty()) {
    int code = 0;
    switch (Find(held_, code)) {
      case Match::Prefix:
      case Match::WholeAndPrefix:
        return;
      case Match::Whole:
        codes.push_back(code);
        held_.clear();
        return;
      case Match::None:
        break;
    }
    // The bytes before the last one were a whole key that could have grown: that key, then the
    // last byte afresh. Otherwise the first byte starts nothing and goes on alone.
    const std::string before = held_.substr(0, held_.size() - 1);
    if (held_.size() > 1 && Find(before, code) == Match::WholeAndPrefix) {
      codes.push_back(code);
      held_.erase(0, before.size());
      continue;
    }
    codes.push_back(static_cast<unsigned char>(held_[0]));
    held_.erase(0, 1);
  }
}

void KeySequences::Flush(std::vector<int>& codes) {
  while (!held_.empty()) {
    int code = 0;
    if (Find(held_, code) == Match::WholeAndPrefix) {
      codes.push_back(code);
      held_.clear();
      return;
    }
    codes.push_back(static_cast<unsigned char>(held_[0]));
    held_.erase(0, 1);
    Resolve(codes);
  }
}

}  // namespace xq
