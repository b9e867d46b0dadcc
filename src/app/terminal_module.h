#pragma once
// The module put together on the real terminal: the terminal, the grid and console they share,
// the input pump (the mouse as an absolute tablet, standing where the sibling left it until the
// mouse first reports, and a real tablet beside it when one was chosen), the driver stand-in and
// the pauses.

#include <functional>
#include <string>
#include <utility>

#include "module/module.h"
#include "platform/cell_grid.h"
#include "platform/console.h"
#include "platform/driver_standin.h"
#include "platform/input_pump.h"
#include "platform/pauses.h"
#include "platform/signals.h"
#include "platform/tablet_choice.h"
#include "platform/tty_terminal.h"

namespace xq {

class TerminalModule {
 public:
  // Takes over the terminal; throws std::runtime_error when there is no usable one.
  // afterFirstFrame runs once the first screen is out (see TtyTerminal). The tablet's reports,
  // when there is one, join the terminal's input; it is the module's while the terminal is.
  // What went wrong with it goes to tell, a line a call, once the terminal is given back.
  explicit TerminalModule(HandoverBlock& block, FunctionSteps functions = {},
                          std::function<void()> afterFirstFrame = {}, TabletChoice tablet = {},
                          std::function<void(const std::string&)> tell = {})
      : tell_(std::move(tell)),
        tablet_(std::move(tablet)),
        terminal_(std::move(afterFirstFrame)),
        module_(block, Services{console_, driver_, pump_, pauser_}, functions) {
    pump_.StartTabletAt(block.tabletX, block.tabletY);
    if (tablet_.device) terminal_.Watch(*tablet_.device);
  }

  // Runs body on the module and gives the terminal back afterwards. A terminating signal gives
  // it back too and then ends the process by that signal, writing nothing. What went wrong with
  // the tablet is told once the terminal is given back, on either way.
  template <typename Body>
  auto Run(Body body) {
    try {
      auto result = body(module_);
      terminal_.Close();
      TellTabletTrouble();
      return result;
    } catch (const Terminated& terminated) {
      terminal_.Close();
      TellTabletTrouble();
      RaiseDefault(terminated.signal);
    }
  }

 private:
  // Once the terminal is given back, so that the shell shows it below the screen: the screens
  // own every row of the grid while the run lasts.
  void TellTabletTrouble() const {
    if (!tell_) return;
    if (!tablet_.trouble.empty()) tell_(tablet_.trouble);
    if (tablet_.device) {
      for (const std::string& line : tablet_.device->Trouble()) tell_(line);
    }
  }

  std::function<void(const std::string&)> tell_;
  // Outlives the terminal, which watches it.
  TabletChoice tablet_;
  TtyTerminal terminal_;
  CellGrid grid_;
  Console console_{grid_};
  InputPump pump_{terminal_, grid_, console_};
  DriverStandIn driver_{grid_, pump_};
  SleepingPauser pauser_{pump_};
  Module module_;
};

}  // namespace xq
