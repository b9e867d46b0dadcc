#include "frame/return_paths.h"

#include <algorithm>
#include <cmath>

#include "console/number_text.h"
#include "console/text_utils.h"
#include "frame/startup.h"
#include "module/block_codes.h"
#include "module/module_error.h"

namespace xq {

namespace {

enum Axis { kAxisX = 0, kAxisY = 1 };

// The point truncated toward zero to a multiple of the axis's grid step. A grid that can never
// work (an index outside the table, a step of 0) is reported once; after that the return goes
// through with that axis unsnapped, so the user is never trapped between message and return.
float SnapToGrid(Module& m, Axis axis, int16_t point) {
  const int16_t index = m.block.gridIndex;
  int16_t failure = 0;
  int16_t step = 0;
  if (index < 0 || index >= kGridSteps) {
    failure = kErrorIndexOutsideTable;
  } else {
    step = m.block.gridStepTable[axis * kGridSteps + index];
    if (step == 0) failure = kErrorDivisionByZero;
  }
  if (failure != 0) {
    if (m.frame.snapFailureShown[axis]) return static_cast<float>(point);
    m.frame.snapFailureShown[axis] = true;
    if (failure == kErrorIndexOutsideTable) m.frame.snapFailureShown.fill(true);
    throw ModuleError{failure};
  }
  const int remainder = point % step;  // takes the sign of the dividend
  return static_cast<float>(point - remainder);
}

void FinalTabletRead(Module& m) {
  HandoverBlock& b = m.block;
  if (b.scalingDeclined == 1 && IsTabletRead(b.tabletType)) {
    m.driver.Call(b.entryReadTablet, {Ref{b.tabletX}, Ref{b.tabletY}, Ref{b.buttonStatus}});
  }
}

}  // namespace

Step ReturnToMainProgram(Module& m) {
  HandoverBlock& b = m.block;
  b.snapX = SnapToGrid(m, kAxisX, b.pointX);
  b.snapY = SnapToGrid(m, kAxisY, b.pointY);
  ClearDriverScreen(m);
  m.driver.Call(b.entryResumeDrawing,
                {2, Ref{b.resumeArgA}, 0, 0, Ref{b.sampleLimit}, Ref{b.resumeArgB}, 0});
  b.buttonStatus = kButtonNone;
  FinalTabletRead(m);
  b.mainResumeCode = 4;
  m.frame.handBack = Sibling::MainProgram;
  return Step{};
}

Step ReturnToInfoMenu(Module& m) {
  FinalTabletRead(m);
  // Rows past 6 do not exist; a huge count simply visits them all.
  const double count = std::nearbyint(NumericValue(m.block.workTable[0][2]));
  const int rows = count < 1 ? 0 : static_cast<int>(std::min(count, static_cast<double>(kWorkTableRows - 1)));
  for (int row = 1; row <= rows; ++row) {
    m.compare.compareLeft = m.block.workTable[row][2];
    m.compare.compareRight = "#";
    EqualIgnoringCase(m);
    if (m.compare.compareEqual == 1) m.block.workTable[row][2] = " ";
  }
  m.frame.handBack = Sibling::InfoMenu;
  return Step{};
}

}  // namespace xq
