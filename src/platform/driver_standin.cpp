#include "platform/driver_standin.h"

#include <cstdlib>

namespace xq {

namespace {

int16_t NumberAt(std::span<DriverArg> args, size_t index) { return index < args.size() ? args[index].Number() : 0; }

}  // namespace

// Every entry served, with what it does; an entry missing here is a driver fault. Text screens
// are always on and nothing is drawn behind them; the terminal shows the grid whenever the
// module waits, so composed texts are visible before any input is read. The drawing cursor
// itself belongs to the main program's drawing screen: placing it draws nothing here, and only
// its sample is shown.
void DriverStandIn::Call(int16_t entry, std::span<DriverArg> args) {
  switch (entry) {
    case kEntryClearScreen: return ClearScreen(args);
    case StandInEntries::kDrawText: return DrawText(args);
    case StandInEntries::kDrawPlainText: return DrawPlainText(args);
    case StandInEntries::kDrawLine: return DrawLine(args);
    case StandInEntries::kReadTablet: return ReadTablet(args);
    case StandInEntries::kReadPointer: return ReadPointer(args);
    case StandInEntries::kSetCursorStyle: return SetCursorStyle(args);
    case StandInEntries::kToggleCursorSample: return ToggleCursorSample(args);
    case kEntrySelectTextConsole:
    case kEntryScalingSetup:
    case kEntryScalingSetupAlt:
    case StandInEntries::kBeginTextScreen:
    case StandInEntries::kEndTextScreen:
    case StandInEntries::kPlaceCursor:
    case StandInEntries::kResumeDrawing:
      return;  // served: nothing to do here
    default:
      throw DriverFault{entry};
  }
}

void DriverStandIn::ClearScreen(std::span<DriverArg>) {
  grid_.Clear();
  cursorSample_.Forget();
}

void DriverStandIn::SetCursorStyle(std::span<DriverArg> args) {
  cursorStyle_ = CursorStyle{NumberAt(args, 0), NumberAt(args, 1), NumberAt(args, 2), NumberAt(args, 3)};
}

// The first call draws the sample centred on the cell of the pixel given; the second takes it
// away, whatever style was set meanwhile, so no change of style can leave debris behind.
void DriverStandIn::ToggleCursorSample(std::span<DriverArg> args) {
  const CursorStyle& s = cursorStyle_;
  cursorSample_.Toggle(grid_, s.radius, s.gap, s.type, s.colour, NumberAt(args, 0), NumberAt(args, 1));
}

void DriverStandIn::ReadTablet(std::span<DriverArg> args) {
  if (args.size() < 3) throw DriverFault{StandInEntries::kReadTablet};
  int16_t x = 0, y = 0, status = 0;
  if (input_.TakeTabletReport(x, y, status)) args[2].SetNumber(status);
  args[0].SetNumber(x);
  args[1].SetNumber(y);
}

void DriverStandIn::ReadPointer(std::span<DriverArg> args) {
  if (args.size() < 3) throw DriverFault{StandInEntries::kReadPointer};
  int16_t dx = 0, dy = 0, status = 0;
  input_.TakePointerMotion(dx, dy, status);
  args[0].SetNumber(dx);
  args[1].SetNumber(dy);
  args[2].SetNumber(status);
}

void DriverStandIn::DrawText(std::span<DriverArg> args) { DrawTextIn(args, false); }

void DriverStandIn::DrawPlainText(std::span<DriverArg> args) { DrawTextIn(args, true); }

void DriverStandIn::DrawTextIn(std::span<DriverArg> args, bool plain) {
  if (args.size() < 3 || !args[0].IsText()) throw DriverFault{plain ? StandInEntries::kDrawPlainText : StandInEntries::kDrawText};
  const std::string& text = args[0].Text();
  const int row = args[1].Number();
  const int column = args[2].Number();
  uint8_t background = 0;
  uint8_t foreground = kPlainTextForeground;
  if (!plain) {
    background = static_cast<uint8_t>(NumberAt(args, 3) & 7);
    foreground = static_cast<uint8_t>(NumberAt(args, 4) & 15);
  }
  // Driver text is clipped at the right edge; it never wraps onto the next row.
  grid_.PutRun(row, column, text, foreground, background);
}

void DriverStandIn::DrawLine(std::span<DriverArg> args) {
  if (args.size() < 5) throw DriverFault{StandInEntries::kDrawLine};
  int x = args[0].Number(), y = args[1].Number();
  const int x2 = args[2].Number(), y2 = args[3].Number();
  const bool exclusiveOr = args[4].Number() > 128;
  // Bresenham: every pixel of the line exactly once, so a second exclusive-or line restores it.
  const int dx = std::abs(x2 - x), sx = x < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y), sy = y < y2 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    if (exclusiveOr || !grid_.PixelLit(x, y)) grid_.TogglePixel(x, y);
    if (x == x2 && y == y2) break;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += sx;
    }
    if (doubled <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace xq
