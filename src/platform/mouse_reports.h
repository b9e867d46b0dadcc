#pragma once
// The terminal's mouse reports, read from the input stream before any key is made of it: the
// SGR form "ESC [ < b ; x ; y M" (release "m") and the older X10 form "ESC [ M" and three bytes.
// curses' own reading took a report with missing or zero fields ("ESC [ < ; ; M") for a press
// of button 1 in the corner cell, so the module reads them itself and drops what is malformed.

#include <cstdint>
#include <string>
#include <vector>

namespace xq {

// One report: a 0-based cell and the button state in curses' bits (BUTTON1_PRESSED, ...,
// REPORT_MOUSE_POSITION), as the tablet mouse translates them.
struct MouseReport {
  int column0 = 0;
  int row0 = 0;
  uint32_t buttonState = 0;
  bool operator==(const MouseReport&) const = default;
};

class MouseReportReader {
 public:
  // Takes one code (a byte or a curses KEY_* value). Codes that are no part of a report go to
  // passOn, in order, for the key decoder; a complete report that decodes goes to reports. A
  // report that cannot be decoded goes nowhere.
  void Feed(int code, std::vector<int>& passOn, std::vector<MouseReport>& reports);
  // Nothing more is waiting: what was held back as the start of a report is passed on (a lone
  // Escape stays a key), a report cut short is dropped.
  void Flush(std::vector<int>& passOn);
  // The rest of a report should follow at once. (The key sequences hand over a lone Escape only
  // once no more came in time.)
  bool AwaitingRest() const { return state_ != State::Plain && state_ != State::AfterEscape; }

 private:
  enum class State { Plain, AfterEscape, AfterBracket, Sgr, Discard, X10 };

  void Restart(int code, std::vector<int>& passOn);
  void FinishSgr(bool released, std::vector<MouseReport>& reports);
  void FinishX10(std::vector<MouseReport>& reports);

  State state_ = State::Plain;
  std::string fields_;  // the SGR fields, or the X10 bytes, read so far
};

}  // namespace xq
