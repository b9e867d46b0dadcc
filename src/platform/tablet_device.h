#pragma once
// A digitizing tablet beside the terminal: the device's events become the module's tablet
// reports (tablet_reports.h), read whenever the terminal's one wait finds the device readable.
// The device is the module's alone while it runs (grabbed), given back for a stop and before a
// sibling starts, and taken again after. A device that goes away ends nothing: its descriptor is
// closed, the mouse goes on standing in, and the user is told on leaving.

#include <linux/input.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input_source.h"
#include "platform/tablet_reports.h"

namespace xq {

// How the device is reached: libevdev on a real one (tablet_choice.cpp), a pipe in tests.
class TabletLink {
 public:
  virtual ~TabletLink() = default;
  virtual const TabletDescription& Description() const = 0;
  // The device's state as last read from it.
  virtual TabletDeviceState State() const = 0;
  virtual int Fd() const = 0;
  // Appends the events there now, without blocking. 0, or the errno of the device's going away
  // (ENODEV for a device unplugged or a pipe whose writer closed it).
  virtual int Read(std::vector<input_event>& events) = 0;
  // Takes the device for this process alone, or lets it go; 0, or the errno of a refusal.
  virtual int Grab(bool take) = 0;
};

// A device as the user is told of it: its path, and its name in quotes where it has one.
std::string DeviceNamed(const std::string& path, const std::string& name);

class TabletDevice final : public InputSource {
 public:
  // Takes the device at once. path names it in what the user is told.
  TabletDevice(std::string path, std::unique_ptr<TabletLink> link, int countsPerInch);

  int WaitFd() const override { return link_ ? link_->Fd() : -1; }
  void ReadReady(std::vector<InputEvent>& events) override;
  void Release() override;
  void Take() override;

  // What the user is to be told on leaving, a line each, none when the tablet served the whole run.
  const std::vector<std::string>& Trouble() const { return trouble_; }

 private:
  std::string Named() const;
  void TakeAndSay();
  void GoneAway(int error);

  std::string path_;
  std::string name_;
  std::unique_ptr<TabletLink> link_;
  TabletReports reports_;
  std::vector<input_event> events_;
  bool taken_ = false;
  bool refusalSaid_ = false;
  std::vector<std::string> trouble_;
};

}  // namespace xq
