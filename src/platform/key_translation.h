#pragma once
// How the codes that curses reads become key texts: one character, or code 0 and the PC scan
// code of an extended key (arrows 72/75/77/80, Home 71, End 79, PgUp 73, PgDn 81, Ins 82,
// Del 83, F1 to F10 59 to 68).

#include <optional>
#include <string>
#include <vector>

namespace xq {

// The key text of one curses code (a byte or a KEY_* value); nothing for codes that are no key:
// resize and mouse reports, bytes above 127 on their own, keys the PC keyboard does not have.
std::optional<std::string> KeyTextForCode(int code);

// Turns the stream of curses codes into key texts. An escape sequence that curses did not know
// arrives as ESC and the rest of the sequence; it is dropped whole, so an unknown key neither
// cancels nor types. A typed UTF-8 character becomes its code page 437 byte, or nothing.
class KeyDecoder {
 public:
  // Takes one code and appends the key texts it completes.
  void Feed(int code, std::vector<std::string>& keys);
  // Nothing more is waiting: an ESC still held back is the Escape key, a half sequence goes.
  void Flush(std::vector<std::string>& keys);
  // Inside a sequence or character whose rest should follow at once: worth a short wait.
  bool AwaitingRest() const { return state_ == State::InSequence || state_ == State::InCharacter; }

 private:
  enum class State { Plain, AfterEscape, InSequence, InCharacter };

  void FeedPlain(int code, std::vector<std::string>& keys);
  void FeedSequence(int code, std::vector<std::string>& keys);
  void FeedCharacter(int code, std::vector<std::string>& keys);

  State state_ = State::Plain;
  int sequenceIntroducer_ = 0;
  int sequenceLength_ = 0;
  char32_t codePoint_ = 0;
  int continuationBytesLeft_ = 0;
};

}  // namespace xq
