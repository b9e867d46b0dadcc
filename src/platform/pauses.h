#pragma once
// The counted pauses of the old busy loops become sleeps in proportion to their counts; tests
// replace this seam with one that only counts.

namespace xq {

class InputPump;

class Pauser {
 public:
  virtual ~Pauser() = default;
  virtual void Pause(long passes) = 0;
};

// Sleeps 10 microseconds a pass, after bringing the screen up to date so the user sees what the
// pause is for. Input that arrives meanwhile stays queued in the terminal; a terminating signal
// ends the pause at once.
class SleepingPauser : public Pauser {
 public:
  explicit SleepingPauser(InputPump& pump) : pump_(pump) {}
  void Pause(long passes) override;

 private:
  InputPump& pump_;
};

inline constexpr long kMicrosecondsPerPass = 10;

}  // namespace xq
