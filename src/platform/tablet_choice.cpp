/*
 * Turns the user's setting into a working tablet or into a sentence saying why there is none. A
 * path is opened and judged by itself, while "auto" goes through the event devices by number and
 * keeps the first that WhyNotATablet accepts. An opened device lives in an EvdevLink, which owns
 * the descriptor and the libevdev handle; the chosen link then moves into a TabletDevice, which
 * reads and grabs through it. A link that is not chosen closes its device when it is destroyed.
 */
#include "platform/tablet_choice.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace xq {

namespace {

constexpr const char* kInputDirectory = "/dev/input";
constexpr std::string_view kMouseStoodIn = "; the mouse stood in for the tablet";
constexpr std::string_view kInputGroup =
    "the members of the group \"input\" may read the input devices (sudo adduser $USER input, then log in again)";

// A device read with libevdev: the thin part, which only an input device of the kernel's reaches
// (a real one, or one made through /dev/uinput); everything else is TabletDevice's.
class EvdevLink final : public TabletLink {
 public:
  EvdevLink(int fd, libevdev* device) : fd_(fd), device_(device) {
    description_.name = libevdev_get_name(device) != nullptr ? libevdev_get_name(device) : "";
    description_.absolute =
        libevdev_has_event_code(device, EV_ABS, ABS_X) != 0 && libevdev_has_event_code(device, EV_ABS, ABS_Y) != 0;
    if (description_.absolute) {
      description_.x = Axis(ABS_X);
      description_.y = Axis(ABS_Y);
    }
    for (unsigned code = 0; code < KEY_CNT; ++code) {
      description_.keys.set(code, libevdev_has_event_code(device, EV_KEY, code) != 0);
    }
  }
  // The order matters: letting go of the grab needs the handle and the open descriptor, and
  // libevdev_free leaves the descriptor open, so it is closed last.
  ~EvdevLink() override {
    if (grabbed_) libevdev_grab(device_, LIBEVDEV_UNGRAB);
    libevdev_free(device_);
    close(fd_);
  }
  // A copy would free the same handle and close the same descriptor twice.
  EvdevLink(const EvdevLink&) = delete;
  EvdevLink& operator=(const EvdevLink&) = delete;

  const TabletDescription& Description() const override { return description_; }

  // Answers from the values libevdev keeps, without reading the device, so it is as recent as the
  // last Read. Keys the device does not have stay up.
  TabletDeviceState State() const override {
    TabletDeviceState state;
    state.x = libevdev_get_event_value(device_, EV_ABS, ABS_X);
    state.y = libevdev_get_event_value(device_, EV_ABS, ABS_Y);
    for (unsigned code = 0; code < KEY_CNT; ++code) {
      if (description_.keys.test(code)) state.down.set(code, libevdev_get_event_value(device_, EV_KEY, code) != 0);
    }
    return state;
  }

  int Fd() const override { return fd_; }

  // Drains the device until nothing is left. While syncing_ is set, -EAGAIN only means that the
  // difference is used up, so the loop goes on with normal reads; without syncing_ it ends the
  // call.
  int Read(std::vector<input_event>& events) override {
    for (;;) {
      input_event event{};
      const int status =
          libevdev_next_event(device_, syncing_ ? LIBEVDEV_READ_FLAG_SYNC : LIBEVDEV_READ_FLAG_NORMAL, &event);
      if (status == -EAGAIN && syncing_) {
        // The difference is all handed out: libevdev's state is the device's again. The frame
        // ends here, should the difference not have ended it.
        syncing_ = false;
        // TabletReports ignores what follows SYN_DROPPED until a SYN_REPORT, so without one here
        // the state after the loss would wait for the device's next frame.
        if (events.empty() || events.back().type != EV_SYN || events.back().code != SYN_REPORT) {
          events.push_back(input_event{{}, EV_SYN, SYN_REPORT, 0});
        }
        continue;
      }
      if (status == -EAGAIN) return 0;
      // Events appended before the error stay in the vector, and TabletDevice still reports them
      // before it closes the link.
      if (status < 0) return -status;
      // SYN_DROPPED, and then each event of the difference between the state before and after.
      if (status == LIBEVDEV_READ_STATUS_SYNC) syncing_ = true;
      events.push_back(event);
    }
  }

  int Grab(bool take) override {
    const int status = libevdev_grab(device_, take ? LIBEVDEV_GRAB : LIBEVDEV_UNGRAB);
    if (status < 0) return -status;
    // Changed only on success, so the destructor lets go exactly when a grab is still held.
    grabbed_ = take;
    return 0;
  }

 private:
  TabletAxis Axis(unsigned code) const {
    // A resolution of 0 means that the device states none; TabletCounts then scales by the range
    // instead.
    return {libevdev_get_abs_minimum(device_, code), libevdev_get_abs_maximum(device_, code),
            libevdev_get_abs_resolution(device_, code)};
  }

  int fd_ = -1;
  libevdev* device_ = nullptr;
  TabletDescription description_;
  bool syncing_ = false;
  bool grabbed_ = false;
};

struct Opened {
  std::unique_ptr<EvdevLink> link;
  int error = 0;  // of the open, or ENOTTY when it is no input device
};

Opened OpenInputDevice(const std::string& path) {
  // Never waits: neither for the device nor for a pipe's writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr, errno};
  libevdev* device = nullptr;
  // On failure the descriptor still belongs to this function and must be closed here; on success
  // the link takes it over together with the handle. libevdev returns a negative errno, which is
  // stored as a positive one like that of open.
  if (const int status = libevdev_new_from_fd(fd, &device); status < 0) {
    close(fd);
    return {nullptr, -status};
  }
  return {std::make_unique<EvdevLink>(fd, device), 0};
}

std::string WhyNotOpened(const std::string& path, int error) {
  const std::string named = std::string(kTabletVariable) + "=" + path;
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return named + ": there is no such device";
    case EACCES:
    case EPERM: return named + ": permission refused: " + std::string(kInputGroup);
    case ENOTTY:
    case EINVAL: return named + " is not an input device";
  }
  return named + " cannot be opened (" + std::strerror(error) + ")";
}

// The devices of the input layer in the order of their numbers.
std::vector<std::string> InputDevices() {
  std::vector<std::pair<int, std::string>> numbered;
  std::error_code ignored;
  // With the error code, a directory that cannot be opened gives an empty range instead of an
  // exception, and "auto" then reports that no tablet was found.
  for (const auto& entry : std::filesystem::directory_iterator(kInputDirectory, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("event", 0) != 0) continue;
    // Sorted by the number after "event", so event2 comes before event10; sorted as text, event10
    // would come first.
    numbered.emplace_back(std::atoi(name.c_str() + 5), entry.path().string());
  }
  std::sort(numbered.begin(), numbered.end());
  std::vector<std::string> paths;
  for (auto& [number, path] : numbered) paths.push_back(std::move(path));
  return paths;
}

TabletChoice FirstTablet(int countsPerInch) {
  int refused = 0;
  for (const std::string& path : InputDevices()) {
    Opened opened = OpenInputDevice(path);
    if (opened.error == EACCES || opened.error == EPERM) ++refused;
    // The error is counted before this test because a refused device has no link and is passed
    // over here. A device that opened but is no tablet is closed at the end of this turn.
    if (!opened.link || WhyNotATablet(opened.link->Description())) continue;
    return {std::make_unique<TabletDevice>(path, std::move(opened.link), countsPerInch), {}};
  }
  std::string trouble = std::string(kTabletVariable) + "=auto: no tablet among the input devices (" +
                        kInputDirectory + "/event*)";
  // Mentioned only when the search found nothing, as the tablet may be among the devices that
  // could not be read.
  if (refused > 0) {
    trouble += ", of which " + std::to_string(refused) + " could not be read: " + std::string(kInputGroup);
  }
  return {nullptr, trouble + std::string(kMouseStoodIn)};
}

}  // namespace

TabletChoice ChooseTablet(std::string_view setting, int countsPerInch) {
  // No setting is no trouble: both members stay empty and the user is told nothing.
  if (setting.empty()) return {};
  if (setting == "auto") return FirstTablet(countsPerInch);
  const std::string path(setting);
  Opened opened = OpenInputDevice(path);
  if (!opened.link) return {nullptr, WhyNotOpened(path, opened.error) + std::string(kMouseStoodIn)};
  if (const std::optional<std::string> why = WhyNotATablet(opened.link->Description())) {
    // The text is built while the link is still alive, since the device's name comes from its
    // description.
    return {nullptr, std::string(kTabletVariable) + "=" + DeviceNamed(path, opened.link->Description().name) +
                         " is not a tablet: " + *why + std::string(kMouseStoodIn)};
  }
  return {std::make_unique<TabletDevice>(path, std::move(opened.link), countsPerInch), {}};
}

}  // namespace xq
