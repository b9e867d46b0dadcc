/*
 * Picks the function to run from the handover block, prepares the driver, the tablet values and
 * the screen, and returns that function's first step to the run loop. The choice is stored in
 * frame.running, where the error handler finds the way out. The driver is bound before the screen
 * reset, which already calls it.
 */
#include "frame/startup.h"

#include "frame/return_paths.h"
#include "module/block_codes.h"

namespace xq {

namespace {

RunningFunction RunningFunctionFor(const HandoverBlock& b, const FunctionSteps& f) {
  // Tested first, so an infoSelection left in the block has no effect on a symbol information run.
  if (b.functionCode == kSymbolInformationCode) {
    return {RunFunction::SymbolInformation, f.symbolInformation, Step{ReturnToMainProgram}};
  }
  const Step toInfoMenu{ReturnToInfoMenu};
  switch (b.infoSelection) {
    case kInfoDatabaseUnits:
      return {RunFunction::DatabaseUnits, f.databaseUnits, f.leaveDbuFunction.run ? f.leaveDbuFunction : toInfoMenu};
    case kInfoTabletScaling:
      return {RunFunction::TabletScaling, f.tabletScaling, toInfoMenu};
    case kInfoCursorSettings:
      return {RunFunction::CursorSettings, f.cursorSettings, toInfoMenu};
    default:
      return {RunFunction::None, toInfoMenu, toInfoMenu};
  }
}

}  // namespace

void RecordRunningFunction(Module& m) {
  RunningFunction running = RunningFunctionFor(m.block, m.functions);
  // An empty step would end the run loop at once, before a return path had run its steps and named
  // the sibling.
  if (running.first.run == nullptr) running.first = running.wayOut;
  m.frame.running = running;
}

Step StartUp(Module& m) {
  // Comes first so that a failure in the lines below already has a way out to continue on.
  RecordRunningFunction(m);
  m.driver.Bind(m.block.driverSegment);
  const bool fastTablet = m.block.tabletType == kFastTablet;
  m.frame.pollPauseCount = fastTablet ? 0 : 3500;
  m.frame.tabletDivisor = fastTablet ? 7 : 14;
  // The mouse stands in for that tablet: coarser counts for the smaller divisor, so one cell of
  // mouse travel is the same motion for every tablet.
  m.input.UseTabletDivisor(m.frame.tabletDivisor);
  m.frame.dbuTableChanged = 0;
  m.frame.firstNumericField = 1;
  m.frame.anchorX = m.block.tabletX;
  m.frame.anchorY = m.block.tabletY;
  ResetScreen(m);
  if (m.frame.running.function == RunFunction::DatabaseUnits) m.frame.dbuSelectMode = 1;
  return m.frame.running.first;
}

void ResetScreen(Module& m) {
  m.console.Locate(1, 1);
  ClearDriverScreen(m);
  m.driver.Call(kEntrySelectTextConsole, {0, 3, 0, 0});
  m.console.HideCursor();
}

// The driver's clear and the text position belong together: later driver text starts again at row
// 1, column 1.
void ClearDriverScreen(Module& m) {
  m.driver.Call(kEntryClearScreen, {});
  m.text.lineRow = 1;
  m.text.lineColumn = 1;
}

}  // namespace xq
