#pragma once
// The module put together on the real terminal: the terminal, the grid and console they share,
// the input pump (the mouse as an absolute tablet, standing where the sibling left it until the
// mouse first reports), the driver stand-in and the pauses.

#include <functional>
#include <utility>

#include "module/module.h"
#include "platform/cell_grid.h"
#include "platform/console.h"
#include "platform/driver_standin.h"
#include "platform/input_pump.h"
#include "platform/pauses.h"
#include "platform/signals.h"
#include "platform/tty_terminal.h"

namespace xq {

class TerminalModule {
 public:
  // Takes over the terminal; throws std::runtime_error when there is no usable one.
  // afterFirstFrame runs once the first screen is out (see TtyTerminal).
  explicit TerminalModule(HandoverBlock& block, FunctionSteps functions = {},
                          std::function<void()> afterFirstFrame = {})
      : terminal_(std::move(afterFirstFrame)), module_(block, Services{console_, driver_, pump_, pauser_}, functions) {
    pump_.StartTabletAt(block.tabletX, block.tabletY);
  }

  // Runs body on the module and gives the terminal back afterwards. A terminating signal gives
  // it back too and then ends the process by that signal, writing nothing.
  template <typename Body>
  auto Run(Body body) {
    try {
      auto result = body(module_);
      terminal_.Close();
      return result;
    } catch (const Terminated& terminated) {
      terminal_.Close();
      RaiseDefault(terminated.signal);
    }
  }

 private:
  TtyTerminal terminal_;
  CellGrid grid_;
  Console console_{grid_};
  InputPump pump_{terminal_, grid_, console_};
  DriverStandIn driver_{grid_, pump_};
  SleepingPauser pauser_{pump_};
  Module module_;
};

}  // namespace xq
