#define NCURSES_WIDECHAR 1
#include "platform/key_translation.h"

#include <curses.h>

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace xq {

namespace {

constexpr int kEscape = 27;
// A sequence longer than this is no key; stop swallowing input.
constexpr int kLongestSequence = 32;

constexpr std::array<std::pair<int, char>, 25> kExtendedKeys = {{
    {KEY_UP, 72},    {KEY_DOWN, 80},  {KEY_LEFT, 75},  {KEY_RIGHT, 77},  {KEY_HOME, 71},
    {KEY_END, 79},   {KEY_PPAGE, 73}, {KEY_NPAGE, 81}, {KEY_IC, 82},     {KEY_DC, 83},
    {KEY_F(1), 59},  {KEY_F(2), 60},  {KEY_F(3), 61},  {KEY_F(4), 62},   {KEY_F(5), 63},
    {KEY_F(6), 64},  {KEY_F(7), 65},  {KEY_F(8), 66},  {KEY_F(9), 67},   {KEY_F(10), 68},
    // The keypad's corners are Home, PgUp, End and PgDn on the PC, and Shift-Tab is 15.
    {KEY_A1, 71},    {KEY_A3, 73},    {KEY_C1, 79},    {KEY_C3, 81},    {KEY_BTAB, 15},
}};

std::string Extended(char scanCode) { return std::string{'\0', scanCode}; }

}  // namespace

std::optional<std::string> KeyTextForCode(int code) {
  if (code == '\r' || code == '\n' || code == KEY_ENTER) return std::string("\r");
  if (code == '\b' || code == 127 || code == KEY_BACKSPACE) return std::string("\b");
  // Code 0 alone would read as the start of an extended key.
  if (code > 0 && code < 127) return std::string(1, static_cast<char>(code));
  for (const auto& [curses, scanCode] : kExtendedKeys) {
    if (code == curses) return Extended(scanCode);
  }
  return std::nullopt;
}

void KeyDecoder::Feed(int code, std::vector<std::string>& keys) {
  switch (state_) {
    case State::Plain:
      FeedPlain(code, keys);
      return;
    case State::AfterEscape:
      if (code == '[' || code == 'O') {
        state_ = State::InSequence;
        sequenceIntroducer_ = code;
        sequenceLength_ = 0;
        return;
      }
      keys.emplace_back(1, static_cast<char>(kEscape));
      state_ = State::Plain;
      FeedPlain(code, keys);
      return;
    case State::InSequence:
      FeedSequence(code, keys);
      return;
    case State::InCharacter:
      FeedCharacter(code, keys);
      return;
  }
}

void KeyDecoder::Flush(std::vector<std::string>& keys) {
  if (state_ == State::AfterEscape) keys.emplace_back(1, static_cast<char>(kEscape));
  state_ = State::Plain;
}

void KeyDecoder::FeedPlain(int code, std::vector<std::string>& keys) {
  if (code == kEscape) {
    // Held back until the next code shows whether a sequence follows.
    state_ = State::AfterEscape;
    return;
  }
  if (code >= 0xC2 && code <= 0xF4) {
    state_ = State::InCharacter;
    continuationBytesLeft_ = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : 1;
    codePoint_ = static_cast<char32_t>(code & (0x3F >> continuationBytesLeft_));
    return;
  }
  if (auto text = KeyTextForCode(code)) keys.push_back(std::move(*text));
}

void KeyDecoder::FeedSequence(int code, std::vector<std::string>& keys) {
  const bool first = sequenceLength_ == 0;
  ++sequenceLength_;
  // The Linux console's function keys have a second '[' before their final byte.
  if (first && sequenceIntroducer_ == '[' && code == '[') return;
  if (code >= 0x40 && code <= 0x7E) {
    state_ = State::Plain;
    return;
  }
  if (code >= 0x20 && code <= 0x3F) {
    if (sequenceLength_ >= kLongestSequence) state_ = State::Plain;
    return;
  }
  // Anything else cannot be part of a sequence: the sequence was broken off, the code stands.
  state_ = State::Plain;
  FeedPlain(code, keys);
}

void KeyDecoder::FeedCharacter(int code, std::vector<std::string>& keys) {
  if (code < 0x80 || code > 0xBF) {
    state_ = State::Plain;
    FeedPlain(code, keys);
    return;
  }
  codePoint_ = (codePoint_ << 6) | static_cast<char32_t>(code & 0x3F);
  if (--continuationBytesLeft_ > 0) return;
  state_ = State::Plain;
  if (auto byte = Cp437ByteForTyped(codePoint_)) keys.emplace_back(1, static_cast<char>(*byte));
}

}  // namespace xq
