#pragma once
// Stands in for the resident driver that the main drawing program leaves in memory: it draws on
// the shared cell grid and reads the tablet from the input pump (the mouse is the tablet).

#include <cstdint>
#include <span>

#include "platform/cell_grid.h"
#include "platform/cursor_sample.h"
#include "platform/input_pump.h"
#include "platform/resident_driver.h"

namespace xq {

// The entry numbers the stand-in serves besides the fixed ones; blocks made for it carry these.
struct StandInEntries {
  static constexpr int16_t kBeginTextScreen = 40;
  static constexpr int16_t kEndTextScreen = 41;
  static constexpr int16_t kDrawText = 42;
  static constexpr int16_t kDrawPlainText = 43;
  static constexpr int16_t kDrawLine = 44;
  static constexpr int16_t kReadTablet = 45;
  static constexpr int16_t kReadPointer = 46;
  static constexpr int16_t kSetCursorStyle = 47;
  static constexpr int16_t kToggleCursorSample = 48;
  static constexpr int16_t kPlaceCursor = 49;
  static constexpr int16_t kResumeDrawing = 50;
};

// Gives a block the stand-in's entry numbers.
template <typename Block>
void UseStandInEntries(Block& block) {
  block.entryBeginTextScreen = StandInEntries::kBeginTextScreen;
  block.entryEndTextScreen = StandInEntries::kEndTextScreen;
  block.entryDrawText = StandInEntries::kDrawText;
  block.entryDrawPlainText = StandInEntries::kDrawPlainText;
  block.entryDrawLine = StandInEntries::kDrawLine;
  block.entryReadTablet = StandInEntries::kReadTablet;
  block.entryReadPointer = StandInEntries::kReadPointer;
  block.entrySetCursorStyle = StandInEntries::kSetCursorStyle;
  block.entryToggleCursorSample = StandInEntries::kToggleCursorSample;
  block.entryPlaceCursor = StandInEntries::kPlaceCursor;
  block.entryResumeDrawing = StandInEntries::kResumeDrawing;
}

// Plain driver texts are drawn in white on black.
inline constexpr uint8_t kPlainTextForeground = 15;

class DriverStandIn : public ResidentDriver {
 public:
  DriverStandIn(CellGrid& grid, InputPump& input) : grid_(grid), input_(input) {}

  // The stand-in lives in this process: there is no location to bind to.
  void Bind(int16_t) override {}
  void Call(int16_t entry, std::span<DriverArg> args) override;
  using ResidentDriver::Call;

 private:
  void ClearScreen(std::span<DriverArg>);
  void DrawText(std::span<DriverArg> args);
  void DrawPlainText(std::span<DriverArg> args);
  void DrawTextIn(std::span<DriverArg> args, bool plain);
  void DrawLine(std::span<DriverArg> args);
  void ReadTablet(std::span<DriverArg> args);
  void ReadPointer(std::span<DriverArg> args);
  void SetCursorStyle(std::span<DriverArg> args);
  void ToggleCursorSample(std::span<DriverArg> args);

  CellGrid& grid_;
  InputPump& input_;
  // The drawing cursor's style as last set: radius, gap, type 0 to 2, colour with 128 added.
  struct CursorStyle {
    int16_t radius = 0, gap = 0, type = 0, colour = 0;
  };
  CursorStyle cursorStyle_;
  CursorSampleLayer cursorSample_;
};

}  // namespace xq
