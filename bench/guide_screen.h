#pragma once
// Tablet scaling's screens as the scenarios on the positioning guide meet them: the offer, the
// guide and its live reading.

#include <string>

#include "pty_session.h"

namespace xq::bench {

// The INFO menu's choice of tablet scaling.
inline constexpr int kTabletScaling = 2;

inline bool ShowsScalingOffer(const e2e::PtySession& s) {
  return s.RowText(25).find("Do you want to scale your tablet ?") == 0;
}
inline bool ShowsGuide(const e2e::PtySession& s) { return s.RowText(4).find("To properly position") == 0; }
inline bool ShowsFirstCorner(const e2e::PtySession& s) {
  return s.RowText(2).find("Select lower left corner") == 0;
}

// The guide's reading on its first row shows these tablet counts.
inline bool ShowsGuideReading(const e2e::PtySession& s, int x, int y) {
  const std::string row = s.RowText(1);
  return row.find("X = " + std::to_string(x) + " ") == 30 && row.find("Y = " + std::to_string(y) + " ") == 41;
}

}  // namespace xq::bench
