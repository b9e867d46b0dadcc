#pragma once
// All state of one run, grouped by subsystem under the names the screens and tests read, and the
// services the run works with. Everything starts at zero or empty, as the module does at each start.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module/handover_block.h"
#include "platform/console.h"
#include "platform/input_pump.h"
#include "platform/pauses.h"
#include "platform/resident_driver.h"
#include "platform/whole_file.h"

namespace xq {

enum class Sibling { MainProgram, InfoMenu };

struct Module;

// A screen step hands control on by returning the step that comes next; a step without a
// function to run ends the run (a return path has set frame.handBack).
struct Step {
  Step (*run)(Module&) = nullptr;
};

enum class RunFunction { None, SymbolInformation, DatabaseUnits, TabletScaling, CursorSettings };

// Which function the run serves, decided once at start-up, and where its failures continue: the
// error handler and the screens' error paths go on with wayOut.
struct RunningFunction {
  RunFunction function = RunFunction::None;
  Step first;
  Step wayOut;
};

struct FrameState {
  RunningFunction running;
  int16_t pollPauseCount = 0;
  int16_t tabletDivisor = 0;
  int16_t dbuTableChanged = 0;
  int16_t dbuSelectMode = 0;
  int16_t firstNumericField = 0;
  int16_t anchorX = 0;
  int16_t anchorY = 0;
  int16_t dbuFileOpening = 0;
  // The steps of the ways back that failed in this run (RunReturnSteps): each is left out when its
  // way back runs again, so a failure there cannot repeat forever.
  std::vector<void (*)(Module&)> failedReturnSteps;
  std::optional<Sibling> handBack;
};

struct ScreenTextState {
  std::string workText;
  int16_t textRow = 0;
  int16_t textColumn = 0;
  int16_t textBackground = 0;
  int16_t textForeground = 0;
  std::string lineText;
  int16_t lineRow = 0;
  int16_t lineColumn = 0;
};

struct InputState {
  std::string keyText;
  int16_t reanchorPending = 0;
};

struct EntryState {
  std::string entryText;
  int16_t entryCancelled = 0;
  int16_t choiceIndex = 0;
  // numeric field
  int16_t numberMin = 0;
  int16_t numberMax = 0;
  int16_t numberWidth = 0;
  std::string digitString;
  int16_t digitPointer = 0;
  int16_t startCell = 0;
  // option selector, options 1 to 4
  int16_t optionCount = 0;
  std::array<std::string, 5> optionText{};
  std::array<int16_t, 5> optionColumn{};
  int16_t optionPointer = 0;
  int16_t optionPointerMax = 0;
  int16_t drawnOption = 0;
  std::array<int16_t, 5> optionInitial{};
  std::array<int16_t, 5> optionInitialOther{};
};

struct EditorState {
  int16_t fieldKind = 0;
  int16_t numericField = 0;
  std::string fieldText;
};

struct CompareState {
  std::string compareLeft;
  std::string compareRight;
  int16_t compareEqual = 0;
};

// What a list shows, given by the screen that shows it: how an item is drawn, and how the mark
// on the current item is drawn (markerErase 0) or taken away (markerErase 1).
struct ListItems {
  // Draws item at row, the items of its column starting at itemStart, using no screen column
  // past lastColumn (the one before the next column's heading). False when the item cannot be
  // shown: the list stops drawing there.
  bool (*drawItem)(Module& m, int item, int row, int itemStart, int lastColumn) = nullptr;
  void (*drawMark)(Module& m, int row) = nullptr;
};

struct ListState {
  ListItems items;
  std::string listHeading;
  int16_t listColumnWidth = 0;
  int16_t listCount = 0;
  int16_t listRowsPerColumn = 0;
  int16_t columnCount = 0;
  int16_t columnGap = 0;
  std::array<int16_t, 7> columnFirst{};  // columns 1 to 6
  std::array<int16_t, 7> columnLast{};
  std::array<int16_t, 7> columnItemStart{};
  int16_t rememberedItem = 0;
  int16_t currentItem = 0;
  int16_t currentColumn = 0;
  int16_t currentFirst = 0;
  int16_t currentLast = 0;
  int16_t currentItemColumn = 0;
  int16_t pickX = 0;
  int16_t pickY = 0;
  int16_t pickXMax = 0;
  int16_t pickYMax = 0;
  int16_t listTopRow = 0;
  int16_t markerErase = 0;
};

// "XQ.DBU" as the DBU function read it. Only what the block takes is held: of each line the bytes
// up to the block's text limit, and where the rest of a longer line lies in the file; then where
// the part after the lines read begins (the 61st line, or the end-of-file mark). A rewrite copies
// those from the file, which must then still be the one read.
struct DbuFileAsRead {
  std::vector<std::string> lines;
  std::vector<FileRange> lineRests;
  std::uint64_t restStart = 0;
  FileIdentity file;
};

// The DBU function's own state; dbuTableChanged, dbuSelectMode and dbuFileOpening are the frame's.
struct DbuState {
  int16_t dbuLineCount = 0;
  int16_t selectedDbu = 0;
  // 1 while workTableBackup holds what this run set aside of the work table: only that is ever
  // put back, so the current DBU and its decoding never disagree.
  int16_t workTableSaved = 0;
  DbuFileAsRead asRead;
  // 1 from the start of a save until it succeeded: a failure there reaches the error handler.
  int16_t dbuFileSaving = 0;
  std::string checkBuffer;
  std::string assembledLine;
  int16_t errorDefinition = 0;
  std::string newDbuName;
  std::string newDescription;
  int16_t singleFieldEdit = 0;
  double dbusPerUnit = 0;
};

// Tablet scaling and its positioning guide: the latest reading, the last key's code, the local
// upper-right drawing corner, the corner loop's waiting flag, the text to flash, and the widths
// the guide showed its two values in.
struct ScalingState {
  int16_t readingX = 0;
  int16_t readingY = 0;
  int16_t lastKey = 0;
  int16_t drawUpperRightX = 0;
  int16_t drawUpperRightY = 0;
  int16_t cornerWaiting = 0;
  std::string flashText;
  int16_t guideWidthX = 0;
  int16_t guideWidthY = 0;
};

// The first steps of the four functions and the DBU function's way out. A function that is not
// there goes straight to its return path.
struct FunctionSteps {
  Step symbolInformation;
  Step databaseUnits;
  Step tabletScaling;
  Step cursorSettings;
  Step leaveDbuFunction;
};

struct Services {
  Console& console;
  ResidentDriver& driver;
  InputPump& input;
  Pauser& pauser;
};

struct Module {
  Module(HandoverBlock& handoverBlock, Services services, FunctionSteps functionSteps = {})
      : block(handoverBlock),
        console(services.console),
        driver(services.driver),
        input(services.input),
        pauser(services.pauser),
        functions(functionSteps) {}

  HandoverBlock& block;
  Console& console;
  ResidentDriver& driver;
  InputPump& input;
  Pauser& pauser;
  FunctionSteps functions;
  // Lets a test make a step of the DBU file's save fail as a full or read-only disk would, where
  // it cannot mount one; a real run leaves it empty.
  ReplaceSeam dbuSaveSeam;

  FrameState frame;
  ScreenTextState text;
  InputState keys;
  EntryState entry;
  EditorState editor;
  CompareState compare;
  ListState list;
  DbuState dbu;
  ScalingState scaling;
};

}  // namespace xq
