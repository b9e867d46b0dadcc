#pragma once
// The real terminal's descriptors while the module holds them. The one wait of the run sleeps on
// the terminal's input, another device's (an InputSource) and the signals at once, reads what is
// ready once a wake and decodes it into the queue of events. Writes wait for room the same way,
// so a terminal that stops reading cannot make the run deaf to a terminating signal.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input_decoder.h"
#include "platform/input_source.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/terminfo_entry.h"

namespace xq {

class TerminalIo {
 public:
  using Clock = std::chrono::steady_clock;

  // The escape delay from ESCDELAY (milliseconds), as curses takes it.
  explicit TerminalIo(TerminalSignals& signals);

  // The input is read from now on, and decoded with the entry's keys.
  void StartInput(const TerminfoEntry& entry);
  bool InputStarted() const { return decoder_.has_value(); }
  void Watch(InputSource& source) { source_ = &source; }
  void UseTabletCountsPerCell(int counts);

  // While the module holds the terminal its descriptors are non-blocking and the source is taken;
  // letting go puts the descriptors back as they were and releases the source.
  void Hold();
  void LetGo();

  // What one wake of the wait found.
  struct Woken {
    // The terminal went away.
    bool hungUp = false;
    // How many events were queued before the wake: what it read comes after them.
    size_t queuedBefore = 0;
  };
  // The one wait: until a signal, the terminal's input or the source's (when input is taken) is
  // ready, or until the deadline, or the escape delay of a sequence held; then reads once what
  // is ready.
  Woken Wait(std::optional<Clock::time_point> deadline, bool takeInput);

  // The next event queued; false when none is.
  bool Next(InputEvent& event);
  size_t Queued() const { return events_.size() - next_; }
  // A queue found empty again and again is looked at without waiting once in a while, so that a
  // loop that never waits still sees input and signals; the answers between cost nothing.
  bool WorthALook();
  // Drops the events queued after the first count, with what the decoder holds.
  void DropAfter(size_t count);

  // Writes all of bytes, waiting for room as long as the terminal needs; throws Terminated when
  // a terminating signal arrives meanwhile.
  void Write(std::string_view bytes);
  // Writes what gives the terminal back: waits for room a moment at most, and not past a
  // terminating signal. False when not all of it went.
  bool WriteLeaving(std::string_view bytes);

 private:
  void ReadTerminal(Woken& woken);
  void ExpireIfDue();
  // Writes until all went; false when the deadline passed or a terminating signal came first.
  bool WriteUntil(std::string_view bytes, std::optional<Clock::time_point> deadline);
  // Waits for room to write until the deadline or a terminating signal; false when there is none.
  bool WaitForRoom(std::optional<Clock::time_point> deadline);

  TerminalSignals& signals_;
  std::optional<InputDecoder> decoder_;
  std::vector<InputEvent> events_;
  size_t next_ = 0;
  InputSource* source_ = nullptr;
  bool held_ = false;
  int countsPerCell_ = kDefaultTabletCountsPerCell;
  std::chrono::milliseconds escapeDelay_;
  // When the decoder began to hold the start of a sequence.
  Clock::time_point holdingSince_{};
  int emptyAnswers_ = 0;
};

}  // namespace xq
