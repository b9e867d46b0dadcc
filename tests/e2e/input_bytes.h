#pragma once
// The bytes a user's terminal sends: named keys as xterm-256color's terminfo gives them in
// keypad-transmit mode (which curses programs switch on), and SGR mouse reports.

#include <string>
#include <string_view>

namespace xq::e2e {

enum class NamedKey {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Enter,
  KeypadEnter,
  Escape,
  Backspace,
  Tab,
  BackTab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

std::string_view KeyBytes(NamedKey key);
// The control code of a letter typed with Ctrl held: Ctrl('N') is 0x0e.
std::string Ctrl(char letter);

// The button numbers of an SGR report.
enum class MouseButton { Left = 0, Middle = 1, Right = 2 };

// Mouse reports at a 0-based cell; the report itself counts from 1.
std::string SgrMousePress(int row0, int column0, MouseButton button);
std::string SgrMouseRelease(int row0, int column0, MouseButton button);
std::string SgrMouseMove(int row0, int column0);

}  // namespace xq::e2e
