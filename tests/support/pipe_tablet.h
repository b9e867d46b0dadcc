#pragma once
// A tablet for tests, where no input device can be made: its events come through a pipe or a
// socket pair as the kernel's struct input_event records, and what the device is and holds is
// given beside them. The test writes the records (WriteTabletEvents) and reads back the grabs.

#include <linux/input.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/tablet_device.h"

namespace xq::test {

// What the test says of the device beside its records.
struct PipeTabletSide {
  TabletDescription description;
  // What the device holds now: read after a SYN_DROPPED and when the tablet is taken again.
  TabletDeviceState state;
  // Each grab asked for: true to take the device, false to let it go.
  std::vector<bool> grabs;
  // The errno a grab is refused with, 0 to allow it.
  int refuseGrabs = 0;
  // Told of each grab too, when set.
  std::function<void(bool take)> onGrab;
};

class PipeTabletLink final : public TabletLink {
 public:
  // Reads the records from readFd (made non-blocking), which it closes at the end.
  PipeTabletLink(int readFd, PipeTabletSide& side);
  ~PipeTabletLink() override;
  PipeTabletLink(const PipeTabletLink&) = delete;
  PipeTabletLink& operator=(const PipeTabletLink&) = delete;

  const TabletDescription& Description() const override { return side_.description; }
  TabletDeviceState State() const override { return side_.state; }
  int Fd() const override { return fd_; }
  // One read a call, as a wait's wake gives; the writer's end closed is the device unplugged.
  int Read(std::vector<input_event>& events) override;
  int Grab(bool take) override;

 private:
  int fd_ = -1;
  PipeTabletSide& side_;
  // A record the last read cut short.
  std::string partial_;
};

struct TabletEvent {
  uint16_t type = 0;
  uint16_t code = 0;
  int32_t value = 0;
};

// Writes the events to fd as records, in one write.
void WriteTabletEvents(int fd, const std::vector<TabletEvent>& events);

// A pen tablet of 10 x 6 inches, 100 units a millimetre, with a pen, its eraser, the tip and two
// side buttons: 254 units are 100 counts.
TabletDescription PenTablet();

}  // namespace xq::test
