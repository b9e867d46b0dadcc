/*
 * Turns pass counts into timed rests on the input pump.
 */
#include "platform/pauses.h"

#include <chrono>

#include "platform/input_pump.h"

namespace xq {

void SleepingPauser::Pause(long passes) {
  // A count of zero or less skips Present too.
  if (passes <= 0) return;
  pump_.Present();
  pump_.Rest(std::chrono::microseconds(passes * kMicrosecondsPerPass));
}

}  // namespace xq
