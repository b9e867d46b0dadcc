#include "frame/return_paths.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/number_text.h"
#include "console/text_utils.h"
#include "frame/startup.h"
#include "module/block_codes.h"
#include "module/module_error.h"

namespace xq {

namespace {

enum Axis { kAxisX = 0, kAxisY = 1 };

// The point truncated toward zero to a multiple of the axis's grid step. Until that works the
// axis holds the point unsnapped, which is what it keeps when the step is left out.
void SnapToGrid(Module& m, Axis axis) {
  HandoverBlock& b = m.block;
  const int16_t point = axis == kAxisX ? b.pointX : b.pointY;
  float& snapped = axis == kAxisX ? b.snapX : b.snapY;
  snapped = static_cast<float>(point);
  const int16_t index = b.gridIndex;
  if (index < 0 || index >= kGridSteps) {
    // One message for the index, not one an axis: X has reported it.
    if (axis == kAxisY) return;
    throw ModuleError{kErrorIndexOutsideTable};
  }
  const int16_t step = b.gridStepTable[axis * kGridSteps + index];
  if (step == 0) throw ModuleError{kErrorDivisionByZero};
  const int remainder = point % step;  // takes the sign of the dividend
  snapped = static_cast<float>(point - remainder);
}

void SnapX(Module& m) { SnapToGrid(m, kAxisX); }
void SnapY(Module& m) { SnapToGrid(m, kAxisY); }

void ResumeDrawing(Module& m) {
  HandoverBlock& b = m.block;
  m.driver.Call(b.entryResumeDrawing, {2, Ref{b.resumeArgA}, 0, 0, Ref{b.sampleLimit}, Ref{b.resumeArgB}, 0});
}

void ClearButtonStatus(Module& m) { m.block.buttonStatus = kButtonNone; }

void FinalTabletRead(Module& m) {
  HandoverBlock& b = m.block;
  if (b.scalingDeclined == 1 && IsTabletRead(b.tabletType)) {
    m.driver.Call(b.entryReadTablet, {Ref{b.tabletX}, Ref{b.tabletY}, Ref{b.buttonStatus}});
  }
}

void ClearNumberSigns(Module& m) { xq::ClearNumberSigns(m.block.workTable); }

constexpr ReturnStep kToMainProgram[] = {SnapX, SnapY, ClearDriverScreen, ResumeDrawing, ClearButtonStatus,
                                         FinalTabletRead};
constexpr ReturnStep kToInfoMenu[] = {FinalTabletRead, ClearNumberSigns};

}  // namespace

void ClearNumberSigns(WorkTable& table) {
  // Rows past 6 do not exist; a huge count simply visits them all.
  const double count = std::nearbyint(NumericValue(table[0][2]));
  const int rows = count < 1 ? 0 : static_cast<int>(std::min(count, static_cast<double>(kWorkTableRows - 1)));
  for (int row = 1; row <= rows; ++row) {
    std::string& unit = table[static_cast<std::size_t>(row)][2];
    if (EqualIgnoringBlanksAndCase(unit, "#")) unit.assign(1, ' ');
  }
}

void RunReturnSteps(Module& m, std::span<const ReturnStep> steps) {
  std::vector<ReturnStep>& failed = m.frame.failedReturnSteps;
  for (const ReturnStep step : steps) {
    if (std::ranges::find(failed, step) != failed.end()) continue;
    failed.push_back(step);  // stays there when the step throws
    step(m);
    failed.pop_back();
  }
}

Step ReturnToMainProgram(Module& m) {
  RunReturnSteps(m, kToMainProgram);
  m.block.mainResumeCode = 4;
  m.frame.handBack = Sibling::MainProgram;
  return Step{};
}

Step ReturnToInfoMenu(Module& m) {
  RunReturnSteps(m, kToInfoMenu);
  m.frame.handBack = Sibling::InfoMenu;
  return Step{};
}

}  // namespace xq
