/*
 * Shows a failure's text and number, waits for a key and returns the running function's way out as
 * the next step. The run loop calls it for an exception that has an error number, so a way out
 * that itself fails comes through here again. It depends on frame.running, which start-up records
 * before its first driver call.
 */
#include "frame/error_handler.h"

#include <array>
#include <utility>

#include "console/key_input.h"
#include "console/number_text.h"
#include "console/screen_text.h"
#include "console/text_utils.h"
#include "module/module_error.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {

constexpr std::array<std::pair<int16_t, std::string_view>, 12> kMessages{{
    {kErrorSyntax, "SYNTAX ERROR"},
    {kErrorOverflow, "OUT OF BOUNDS"},
    {kErrorOutOfMemory, "MEMORY OVERFLOW"},
    {kErrorIndexOutsideTable, "LAYER OVERFLOW"},
    {kErrorDivisionByZero, "DIVISION BY ZERO"},
    {kErrorDeviceFault, "INTERFACE FAULT"},
    {27, "PRINTER NOT READY"},
    {52, "BAD FILE NAME"},
    {kErrorFileNotFound, "FILE NOT FOUND"},
    {kErrorDeviceIo, "DEVICE I/O ERROR"},
    {kErrorWriteProtected, "DISK IS WRITE PROTECTED"},
    {kErrorDiskNotReady, "DISK IS NOT READY"},
}};

constexpr std::string_view kDbuFileNotFound = "FILE  XQ.DBU  NOT FOUND";
constexpr int kErrorColour = kLightRed;

}  // namespace

std::string_view ErrorMessage(int16_t number, bool dbuFileOpening) {
  if (number == kErrorFileNotFound && dbuFileOpening) return kDbuFileNotFound;
  // A number that is not in the table gets an empty text, so the user then sees the number alone.
  for (const auto& [known, message] : kMessages) {
    if (known == number) return message;
  }
  return {};
}

Step HandleError(Module& m, int16_t number) {
  m.console.SetColour(kErrorColour, kBlack);
  ClearMessageRows(m);
  // Read before the flag is cleared, because the choice of message below still needs it.
  const bool dbuFileOpening = m.frame.dbuFileOpening == 1;
  if (number == kErrorFileNotFound && dbuFileOpening) m.frame.dbuFileOpening = 0;
  m.console.Print(ErrorMessage(number, dbuFileOpening));
  ClearPromptRow(m);
  m.console.Print("DOS Error #");
  PrintNumber(m, number);
  m.console.Print("    Hit any key ");
  Pause(m);
  WaitKey(m);
  return m.frame.running.wayOut;
}

}  // namespace xq
