#pragma once
// Another device whose input the terminal's one wait watches beside its own (a real tablet): the
// wait sleeps on its descriptor too, and what it reads joins the terminal's events in order.

#include <vector>

#include "platform/terminal.h"

namespace xq {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The descriptor to wait on; -1 while there is nothing to wait on.
  virtual int WaitFd() const = 0;
  // Called when WaitFd is readable or hung up; appends what it read. Never blocks.
  virtual void ReadReady(std::vector<InputEvent>& events) = 0;
  // Let go of the device for a stop or a sibling; taken again when the run goes on.
  virtual void Release() = 0;
  virtual void Take() = 0;
};

}  // namespace xq
