#define NCURSES_WIDECHAR 1
#include "platform/mouse_reports.h"

#include <curses.h>

#include <array>
#include <charconv>
#include <optional>

namespace xq {

namespace {

constexpr int kEscape = 27;
// "b;x;y" with numbers of up to four digits; anything longer is no report.
constexpr size_t kLongestSgrFields = 14;
constexpr size_t kX10Bytes = 3;

constexpr int kMotion = 32;
constexpr int kWheel = 64;
constexpr int kNoButton = 3;

constexpr std::array<mmask_t, 3> kPressed = {BUTTON1_PRESSED, BUTTON2_PRESSED, BUTTON3_PRESSED};
constexpr std::array<mmask_t, 3> kReleased = {BUTTON1_RELEASED, BUTTON2_RELEASED, BUTTON3_RELEASED};

bool IsField(int code) { return (code >= '0' && code <= '9') || code == ';'; }

// The button state of a report with button byte b (its low bits the button, 32 for motion).
std::optional<uint32_t> StateOf(int b, bool released) {
  // The tablet has no wheel.
  if ((b & kWheel) != 0) return std::nullopt;
  const int button = b & 3;
  if (button == kNoButton) {
    if ((b & kMotion) != 0) return static_cast<uint32_t>(REPORT_MOUSE_POSITION);
    // The X10 form does not say which button went up.
    return released ? std::optional<uint32_t>(kReleased[0] | kReleased[1] | kReleased[2]) : std::nullopt;
  }
  // A motion with a button held is a drag: the button is down.
  return static_cast<uint32_t>(released ? kReleased[static_cast<size_t>(button)] : kPressed[static_cast<size_t>(button)]);
}

// Three decimal fields, none empty, the position counting from 1.
std::optional<std::array<int, 3>> SgrFields(const std::string& text) {
  std::array<int, 3> numbers{};
  size_t start = 0;
  for (size_t i = 0; i < numbers.size(); ++i) {
    const size_t end = i + 1 < numbers.size() ? text.find(';', start) : text.size();
    if (end == std::string::npos || end == start) return std::nullopt;
    const auto [last, error] = std::from_chars(text.data() + start, text.data() + end, numbers[i]);
    if (error != std::errc{} || last != text.data() + end) return std::nullopt;
    start = end + 1;
  }
  if (numbers[1] < 1 || numbers[2] < 1) return std::nullopt;
  return numbers;
}

}  // namespace

void MouseReportReader::Feed(int code, std::vector<int>& passOn, std::vector<MouseReport>& reports) {
  switch (state_) {
    case State::Plain:
      Restart(code, passOn);
      return;
    case State::AfterEscape:
      if (code == '[') {
        state_ = State::AfterBracket;
        return;
      }
      passOn.push_back(kEscape);
      Restart(code, passOn);
      return;
    case State::AfterBracket:
      if (code == '<' || code == 'M') {
        state_ = code == '<' ? State::Sgr : State::X10;
        fields_.clear();
        return;
      }
      passOn.insert(passOn.end(), {kEscape, '['});
      state_ = State::Plain;
      // The rest of a key's sequence, for the key decoder.
      passOn.push_back(code);
      return;
    case State::Sgr:
      if (code == 'M' || code == 'm') {
        FinishSgr(code == 'm', reports);
        return;
      }
      if (IsField(code)) {
        fields_ += static_cast<char>(code);
        // Too long for a report: the rest of it goes too.
        if (fields_.size() > kLongestSgrFields) state_ = State::Discard;
        return;
      }
      // Not a report after all: what was read of it goes, the code starts afresh.
      Restart(code, passOn);
      return;
    case State::Discard:
      if (IsField(code)) return;
      if (code == 'M' || code == 'm') {
        state_ = State::Plain;
        return;
      }
      Restart(code, passOn);
      return;
    case State::X10:
      if (code < 0 || code > 255) {
        state_ = State::Plain;
        Restart(code, passOn);
        return;
      }
      fields_ += static_cast<char>(code);
      if (fields_.size() == kX10Bytes) FinishX10(reports);
      return;
  }
}

void MouseReportReader::Flush(std::vector<int>& passOn) {
  if (state_ == State::AfterEscape) passOn.push_back(kEscape);
  if (state_ == State::AfterBracket) passOn.insert(passOn.end(), {kEscape, '['});
  state_ = State::Plain;
}

void MouseReportReader::Restart(int code, std::vector<int>& passOn) {
  if (code == kEscape) {
    state_ = State::AfterEscape;
    return;
  }
  state_ = State::Plain;
  passOn.push_back(code);
}

void MouseReportReader::FinishSgr(bool released, std::vector<MouseReport>& reports) {
  state_ = State::Plain;
  const std::optional<std::array<int, 3>> fields = SgrFields(fields_);
  if (!fields) return;
  const std::optional<uint32_t> buttonState = StateOf((*fields)[0], released);
  if (!buttonState) return;
  reports.push_back(MouseReport{(*fields)[1] - 1, (*fields)[2] - 1, *buttonState});
}

void MouseReportReader::FinishX10(std::vector<MouseReport>& reports) {
  state_ = State::Plain;
  const auto byte = [this](size_t i) { return static_cast<unsigned char>(fields_[i]); };
  // Each byte is its value plus 32, the position counting from 1.
  if (byte(0) < 32 || byte(1) < 33 || byte(2) < 33) return;
  const int b = byte(0) - 32;
  const std::optional<uint32_t> buttonState = StateOf(b, (b & 3) == kNoButton && (b & kMotion) == 0);
  if (!buttonState) return;
  reports.push_back(MouseReport{byte(1) - 33, byte(2) - 33, *buttonState});
}

}  // namespace xq
