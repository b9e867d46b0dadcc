/*
 * Turns named keys, Ctrl letters and mouse events into the byte strings a terminal would send,
 * keeping no state; the mouse functions differ only in the button code and final letter they pass
 * to SgrReport.
 */
#include "input_bytes.h"

namespace xq::e2e {

// The views point at string literals, so they stay valid for the whole run.
std::string_view KeyBytes(NamedKey key) {
  switch (key) {
    case NamedKey::Up: return "\x1bOA";
    case NamedKey::Down: return "\x1bOB";
    case NamedKey::Left: return "\x1bOD";
    case NamedKey::Right: return "\x1bOC";
    case NamedKey::Home: return "\x1bOH";
    case NamedKey::End: return "\x1bOF";
    case NamedKey::PageUp: return "\x1b[5~";
    case NamedKey::PageDown: return "\x1b[6~";
    case NamedKey::Insert: return "\x1b[2~";
    case NamedKey::Delete: return "\x1b[3~";
    case NamedKey::Enter: return "\r";
    case NamedKey::KeypadEnter: return "\x1bOM";
    case NamedKey::Escape: return "\x1b";
    case NamedKey::Backspace: return "\x7f";
    case NamedKey::Tab: return "\t";
    case NamedKey::BackTab: return "\x1b[Z";
    case NamedKey::F1: return "\x1bOP";
    case NamedKey::F2: return "\x1bOQ";
    case NamedKey::F3: return "\x1bOR";
    case NamedKey::F4: return "\x1bOS";
    case NamedKey::F5: return "\x1b[15~";
    case NamedKey::F6: return "\x1b[17~";
    case NamedKey::F7: return "\x1b[18~";
    case NamedKey::F8: return "\x1b[19~";
    case NamedKey::F9: return "\x1b[20~";
    case NamedKey::F10: return "\x1b[21~";
    case NamedKey::F11: return "\x1b[23~";
    case NamedKey::F12: return "\x1b[24~";
  }
  // Reached only by a value outside the enumerators, which gives an empty view.
  return {};
}

// Keeps the low five bits, so 'n' (0x6e) and 'N' (0x4e) both give 0x0e.
std::string Ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1f)); }

namespace {

// The column goes out before the row, the reverse of the parameters: code 0 at row0 4, column0 9
// with 'M' ends in "<0;10;5M".
std::string SgrReport(int code, int row0, int column0, char final) {
  return "\x1b[<" + std::to_string(code) + ';' + std::to_string(column0 + 1) + ';' + std::to_string(row0 + 1) +
         final;
}

// Added to the button number when the report is motion rather than a press.
constexpr int kMotionFlag = 32;
constexpr int kNoButton = 3;

}  // namespace

std::string SgrMousePress(int row0, int column0, MouseButton button) {
  return SgrReport(static_cast<int>(button), row0, column0, 'M');
}

// The lower-case final alone marks the release, so the button number stays the same as in the
// press.
std::string SgrMouseRelease(int row0, int column0, MouseButton button) {
  return SgrReport(static_cast<int>(button), row0, column0, 'm');
}

std::string SgrMouseMove(int row0, int column0) { return SgrReport(kMotionFlag + kNoButton, row0, column0, 'M'); }

}  // namespace xq::e2e
