#include "support/pipe_tablet.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace xq::test {

PipeTabletLink::PipeTabletLink(int readFd, PipeTabletSide& side) : fd_(readFd), side_(side) {
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

PipeTabletLink::~PipeTabletLink() { close(fd_); }

int PipeTabletLink::Read(std::vector<input_event>& events) {
  std::array<char, 64 * sizeof(input_event)> buffer;
  const ssize_t length = read(fd_, buffer.data(), buffer.size());
  if (length == 0) return ENODEV;
  if (length < 0) return errno == EAGAIN || errno == EINTR ? 0 : errno;
  partial_.append(buffer.data(), static_cast<size_t>(length));
  size_t at = 0;
  for (; partial_.size() - at >= sizeof(input_event); at += sizeof(input_event)) {
    input_event event{};
    std::memcpy(&event, partial_.data() + at, sizeof event);
    events.push_back(event);
  }
  partial_.erase(0, at);
  return 0;
}

int PipeTabletLink::Grab(bool take) {
  side_.grabs.push_back(take);
  if (side_.onGrab) side_.onGrab(take);
  return side_.refuseGrabs;
}

void WriteTabletEvents(int fd, const std::vector<TabletEvent>& events) {
  std::string bytes;
  for (const TabletEvent& event : events) {
    input_event record{};
    record.type = event.type;
    record.code = event.code;
    record.value = event.value;
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::system_error(errno, std::generic_category(), "writing tablet events");
  }
}

TabletDescription PenTablet() {
  TabletDescription tablet;
  tablet.name = "pipe pen tablet";
  tablet.absolute = true;
  tablet.x = {0, 25400, 100};
  tablet.y = {0, 15240, 100};
  for (const int code : {BTN_TOOL_PEN, BTN_TOOL_RUBBER, BTN_TOUCH, BTN_STYLUS, BTN_STYLUS2}) tablet.keys.set(code);
  return tablet;
}

}  // namespace xq::test
