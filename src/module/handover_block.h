#pragma once
// The state that the three sibling programs pass to one another: the fields this module uses,
// in block order, each with its own width. The file form is in handover_file.h.

#include <array>
#include <cstdint>
#include <string>

namespace xq {

inline constexpr int kSymbolRows = 121;     // rows 0 to 120
inline constexpr int kWorkTableRows = 7;    // rows 0 to 6
inline constexpr int kWorkTableColumns = 3; // columns 0 to 2
inline constexpr int kGridSteps = 11;       // per axis
inline constexpr int kDbuLineSlots = 61;    // entries 0 to 60
inline constexpr int kDefinitionTexts = 7;  // entries 0 to 6
inline constexpr int kTextCapacity = 255;

// [row][column]. Its texts start empty on their own; initialising one with "{}" crashes clang 14,
// which builds the fuzz targets.
using WorkTable = std::array<std::array<std::string, kWorkTableColumns>, kWorkTableRows>;

struct HandoverBlock {
  std::array<int16_t, 5> cursorParams{};  // 1 radius, 2 gap, 3 type, 4 colour + 128
  int16_t infoSelection = 0;              // drawingTable[0][2]
  std::array<int16_t, kSymbolRows> symbolNumbers{};  // column 0
  WorkTable workTable;
  std::array<std::string, kSymbolRows> symbolNames{};  // column 0
  std::array<int16_t, 2 * kGridSteps> gridStepTable{};  // X steps, then Y steps
  int16_t tabletSetupCode = 0;
  int16_t entrySetCursorStyle = 0;
  int16_t entryToggleCursorSample = 0;
  int16_t menuLowerLeftX = 0;
  int16_t menuUpperRightX = 0;
  int16_t menuLowerLeftY = 0;
  int16_t menuUpperRightY = 0;
  int16_t drawLowerLeftX = 0;
  float drawLowerLeftValueX = 0;
  int16_t drawLowerLeftY = 0;
  float drawLowerLeftValueY = 0;
  float menuScaleX = 0;
  float menuScaleY = 0;
  float drawScaleX = 0;
  float drawScaleY = 0;
  std::array<int16_t, 10> smallNumbers{};
  int16_t cursorLimitA = 0;
  int16_t resumeArgB = 0;
  int16_t cursorLimitB = 0;
  int16_t sampleLimit = 0;
  int16_t symbolCount = 0;
  int16_t functionCode = 0;
  int16_t entryPlaceCursor = 0;
  int16_t pollGuardA = 0;
  int16_t pollGuardB = 0;
  float snapX = 0;
  float snapY = 0;
  int16_t pointX = 0;
  int16_t pointY = 0;
  std::string displayType;
  std::string currentDbuText;
  int16_t gridIndex = 0;
  float drawUpperRightValueX = 0;
  float drawUpperRightValueY = 0;
  int16_t buttonStatus = 0;
  int16_t activeSymbol = 0;
  int16_t entryDrawLine = 0;
  int16_t entryReadPointer = 0;
  int16_t tabletType = 0;
  int16_t entryResumeDrawing = 0;
  int16_t entryReadTablet = 0;
  int16_t tabletEventFlag = 0;
  int16_t mainResumeCode = 0;
  int16_t entryBeginTextScreen = 0;
  int16_t entryDrawText = 0;
  int16_t entryEndTextScreen = 0;
  int16_t driverSegment = 0;
  int16_t resumeArgA = 0;
  int16_t entryDrawPlainText = 0;
  int16_t scalingDeclined = 0;
  int16_t tabletX = 0;
  int16_t tabletY = 0;
  WorkTable workTableBackup;
  std::array<std::string, kDefinitionTexts> newDefinitionTexts{};
  std::array<std::string, kDbuLineSlots> dbuLines{};

  bool operator==(const HandoverBlock&) const = default;
};

}  // namespace xq
