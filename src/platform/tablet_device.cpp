#include "platform/tablet_device.h"

#include <cstring>
#include <utility>

namespace xq {

TabletDevice::TabletDevice(std::string path, std::unique_ptr<TabletLink> link, int countsPerInch)
    : path_(std::move(path)),
      name_(link->Description().name),
      link_(std::move(link)),
      reports_(link_->Description(), countsPerInch, link_->State()) {
  TakeAndSay();
}

std::string DeviceNamed(const std::string& path, const std::string& name) {
  return path + (name.empty() ? std::string() : " (\"" + name + "\")");
}

std::string TabletDevice::Named() const { return "the tablet " + DeviceNamed(path_, name_); }

void TabletDevice::ReadReady(std::vector<InputEvent>& events) {
  if (!link_) return;
  events_.clear();
  const int gone = link_->Read(events_);
  const auto state = [this] { return link_->State(); };
  for (const input_event& event : events_) reports_.Take(event, state, events);
  if (gone != 0) GoneAway(gone);
}

void TabletDevice::GoneAway(int error) {
  // Closed, so that no wait wakes for it again.
  link_.reset();
  taken_ = false;
  trouble_.push_back(Named() + " went away during the run (" + std::strerror(error) +
                     "); the mouse stood in for it from then on");
}

void TabletDevice::Release() {
  if (!link_ || !taken_) return;
  link_->Grab(false);
  taken_ = false;
}

void TabletDevice::Take() {
  if (!link_ || taken_) return;
  TakeAndSay();
  // What the tablet did while others had it was theirs: neither its motion nor a button held
  // since is a report of the module's.
  events_.clear();
  if (const int gone = link_->Read(events_); gone != 0) return GoneAway(gone);
  reports_.Adopt(link_->State());
}

void TabletDevice::TakeAndSay() {
  const int refused = link_->Grab(true);
  taken_ = refused == 0;
  // Said once, however often the tablet is taken again.
  if (refused != 0 && !refusalSaid_) {
    trouble_.push_back(Named() + " could not be taken for the module alone (" + std::strerror(refused) +
                       "): another program holds it, and the module may get none of its reports");
    refusalSaid_ = true;
  }
}

}  // namespace xq
