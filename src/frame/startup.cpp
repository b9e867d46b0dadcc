#include "frame/startup.h"

#include "frame/return_paths.h"
#include "module/block_codes.h"

namespace xq {

namespace {

Step OrReturn(Step function, Step returnPath) { return function.run ? function : returnPath; }

Step Dispatch(Module& m) {
  const FunctionSteps& f = m.functions;
  if (m.block.functionCode == kSymbolInformationCode) return OrReturn(f.symbolInformation, Step{ReturnToMainProgram});
  switch (m.block.infoSelection) {
    case kInfoDatabaseUnits:
      m.frame.dbuSelectMode = 1;
      return OrReturn(f.databaseUnits, Step{ReturnToInfoMenu});
    case kInfoTabletScaling:
      return OrReturn(f.tabletScaling, Step{ReturnToInfoMenu});
    case kInfoCursorSettings:
      return OrReturn(f.cursorSettings, Step{ReturnToInfoMenu});
    default:
      return Step{ReturnToInfoMenu};
  }
}

}  // namespace

Step StartUp(Module& m) {
  m.driver.Bind(m.block.driverSegment);
  const bool fastTablet = m.block.tabletType == kFastTablet;
  m.frame.pollPauseCount = fastTablet ? 0 : 3500;
  m.frame.tabletDivisor = fastTablet ? 7 : 14;
  m.frame.dbuTableChanged = 0;
  m.frame.firstNumericField = 1;
  m.frame.anchorX = m.block.tabletX;
  m.frame.anchorY = m.block.tabletY;
  ResetScreen(m);
  return Dispatch(m);
}

void ResetScreen(Module& m) {
  m.console.Locate(1, 1);
  ClearDriverScreen(m);
  m.driver.Call(kEntrySelectTextConsole, {0, 3, 0, 0});
  m.console.HideCursor();
}

void ClearDriverScreen(Module& m) {
  m.driver.Call(kEntryClearScreen, {});
  m.text.lineRow = 1;
  m.text.lineColumn = 1;
}

}  // namespace xq
