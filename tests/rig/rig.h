#pragma once
// The test rig: the module around an in-memory cell grid, a script of keys and tablet reports,
// a driver that records every call while still drawing, and pauses that are counted, not slept.
// When the script is used up and the module still waits for input, the test fails instead of
// hanging (ScriptExhausted propagates out of the run).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "module/handover_block.h"
#include "module/module.h"
#include "platform/cell_grid.h"
#include "platform/console.h"
#include "platform/driver_standin.h"
#include "platform/input_pump.h"
#include "platform/pauses.h"
#include "platform/terminal.h"
#include "support/scratch_dir.h"

namespace xq::test {

struct ScriptExhausted {};

class ScriptTerminal : public Terminal {
 public:
  // One key text, or each character of a text as its own key.
  ScriptTerminal& Key(std::string text);
  ScriptTerminal& Keys(std::string_view characters);
  // A tablet report at an absolute position in tablet counts.
  ScriptTerminal& Tablet(int16_t x, int16_t y, TabletButton pressed = TabletButton::None);
  // The mouse at a 1-based screen cell, in the counts a cell gives when the event is read.
  ScriptTerminal& Mouse(int row, int column, TabletButton pressed = TabletButton::None);
  // ... with the button held down after it given (a press holds its own, other reports none).
  ScriptTerminal& Mouse(int row, int column, TabletButton pressed, TabletButton held);
  // The events after this one arrive only once the module waits for input.
  ScriptTerminal& Later();

  bool Empty() const { return events_.empty(); }
  int shows() const { return shows_; }

  void Show(const CellGrid&, int, int, bool) override {
    ++shows_;
    if (onShow) onShow();
  }
  // Looks at the screen each time the module shows it before it waits.
  std::function<void()> onShow;
  bool NextEvent(InputEvent& event) override;
  void WaitForInput() override;
  void UseTabletCountsPerCell(int counts) override { countsPerCell_ = counts; }
  int countsPerCell() const { return countsPerCell_; }

 private:
  struct Scripted {
    InputEvent event;
    // A mouse cell (0-based), turned into counts when read; -1 for an event as given.
    int mouseColumn0 = -1;
    int mouseRow0 = -1;
  };
  std::deque<std::optional<Scripted>> events_;  // nothing = wait here
  int countsPerCell_ = kDefaultTabletCountsPerCell;
  int shows_ = 0;
};

class RecordingDriver : public ResidentDriver {
 public:
  using Value = std::variant<int16_t, std::string>;
  struct Recorded {
    int16_t entry = 0;
    std::vector<Value> args;  // as passed in
    bool operator==(const Recorded&) const = default;
  };

  explicit RecordingDriver(ResidentDriver& inner) : inner_(inner) {}
  void Bind(int16_t segment) override;
  void Call(int16_t entry, std::span<DriverArg> args) override;
  using ResidentDriver::Call;

  std::vector<Recorded> calls;
  std::vector<int16_t> boundSegments;
  // Entries made to fail: the call is recorded, then the driver faults as for an unserved entry.
  std::set<int16_t> failing;
  std::vector<Recorded> CallsTo(int16_t entry) const;
  void Clear() { calls.clear(); }

 private:
  ResidentDriver& inner_;
};

// Shorthand for an expected call.
RecordingDriver::Recorded DriverCall(int16_t entry, std::vector<RecordingDriver::Value> args);

class CountingPauser : public Pauser {
 public:
  void Pause(long passes) override {
    pauses.push_back(passes);
    if (during) during(passes);
  }
  std::vector<long> pauses;
  // Looks at the screen while a pause lasts (what a flash shows before it is erased).
  std::function<void(long passes)> during;
};

// A block that works with the stand-in driver: its entry numbers, a tablet that reads the
// mouse, a colour display, grid steps of 1.
HandoverBlock StandInBlock();

class Rig {
 public:
  explicit Rig(HandoverBlock startBlock = StandInBlock(), FunctionSteps functions = {});

  HandoverBlock block;
  CellGrid grid;
  Console console{grid};
  ScriptTerminal script;
  InputPump pump{script, grid, console};
  DriverStandIn standIn{grid, pump};
  RecordingDriver driver{standIn};
  CountingPauser pauses;
  Module m;

  // The mouse has touched the tablet (where the block left it): later reports are motion from there.
  void TouchTablet() { TouchTablet(block.tabletX, block.tabletY); }
  void TouchTablet(int16_t x, int16_t y);

  // A row as text: code page 437 shown as UTF-8, trailing blanks dropped.
  std::string Row(int row) const;
  // Part of a row: `length` cells from `column`, blanks kept.
  std::string Text(int row, int column, int length) const;
  const Cell& At(int row, int column) const { return grid.At(row, column); }
};

}  // namespace xq::test
