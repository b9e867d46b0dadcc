#pragma once
// Tablet reports as a test compares them: where and which button went down, printed readably.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/terminal.h"

namespace xq::test {

struct Report {
  int16_t x;
  int16_t y;
  TabletButton pressed;
  bool operator==(const Report&) const = default;
};

inline void PrintTo(const Report& report, std::ostream* out) {
  *out << "(" << report.x << ", " << report.y << ", " << static_cast<int>(report.pressed) << ")";
}

// The events' reports; every event must be one.
inline std::vector<Report> Reports(const std::vector<InputEvent>& events) {
  std::vector<Report> reports;
  for (const InputEvent& event : events) {
    EXPECT_EQ(event.kind, InputEvent::Kind::Tablet);
    reports.push_back({event.x, event.y, event.pressed});
  }
  return reports;
}

}  // namespace xq::test
