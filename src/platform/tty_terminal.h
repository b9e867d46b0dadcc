#pragma once
// The real terminal, through its terminfo entry (ncursesw's terminfo library): draws the cell grid in code page 437 glyphs and the PC
// palette, turns keys into key texts and the mouse into the tablet, waits for input without
// using the CPU, and gives the terminal back as it found it on every way out.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/terminal.h"

namespace xq {

class InputSource;

class TtyTerminal final : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Throws std::runtime_error with a
  // message for the user when there is no terminal or its type is unknown. afterFirstFrame, when
  // given, runs once the first frame is out (or the terminal is found too small for one): work
  // of the start that the screen need not wait for.
  explicit TtyTerminal(std::function<void()> afterFirstFrame = {});
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  // Gives the terminal back: mouse reports off, cursor shown, modes as before. Call it before
  // starting another program; calling it again does nothing. A terminating signal that arrived
  // and was not reported yet ends the process here, once the terminal is restored.
  void Close();

  // While the terminal is smaller than the grid this shows a message instead and waits until it
  // is large enough; the input that arrives meanwhile is dropped, since the user could not see
  // what it would do.
  void Show(const CellGrid& grid, int cursorRow, int cursorColumn, bool cursorVisible) override;
  bool NextEvent(InputEvent& event) override;
  void WaitForInput() override;
  // Ends at once with Terminated on a terminating signal; a stop and a resize do not end it.
  void Rest(std::chrono::microseconds duration) override;
  void UseTabletCountsPerCell(int counts) override;

  // Waits on source beside the terminal from now on; its events join the terminal's in order.
  // It is released whenever the terminal is given back and taken again with it. It must outlive
  // the terminal's use (one source at a time).
  void Watch(InputSource& source);

 private:
  class Session;
  std::unique_ptr<Session> session_;
};

}  // namespace xq
