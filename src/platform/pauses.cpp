#include "platform/pauses.h"

#include <chrono>
#include <thread>

#include "platform/input_pump.h"

namespace xq {

void SleepingPauser::Pause(long passes) {
  if (passes <= 0) return;
  pump_.Present();
  std::this_thread::sleep_for(std::chrono::microseconds(passes * kMicrosecondsPerPass));
}

}  // namespace xq
