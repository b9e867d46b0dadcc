/*
 * Plays a script of input to the module and records what comes out, so that a test needs no real
 * terminal. Scripted events wait in a queue that NextEvent empties from the front; an empty
 * optional in it holds back what follows until WaitForInput removes it. Driver calls are noted
 * before they go on to the wrapped driver, and Row and Text turn the cell grid back into text for
 * comparing.
 */
#include "rig/rig.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace xq::test {

ScriptTerminal& ScriptTerminal::Key(std::string text) {
  events_.emplace_back(Scripted{InputEvent::Key(std::move(text))});
  return *this;
}

ScriptTerminal& ScriptTerminal::Keys(std::string_view characters) {
  for (char c : characters) Key(std::string(1, c));
  return *this;
}

ScriptTerminal& ScriptTerminal::Tablet(int16_t x, int16_t y, TabletButton pressed) {
  events_.emplace_back(Scripted{InputEvent::Tablet(x, y, pressed)});
  return *this;
}

ScriptTerminal& ScriptTerminal::Mouse(int row, int column, TabletButton pressed) {
  return Mouse(row, column, pressed, pressed);
}

ScriptTerminal& ScriptTerminal::Mouse(int row, int column, TabletButton pressed, TabletButton held) {
  // The cell is stored 0-based and x and y stay 0 until the event is read: row 5, column 10 is
  // kept as 4 and 9. A column of 0 would give -1, the mark of an event without a mouse cell.
  events_.emplace_back(Scripted{InputEvent::Tablet(0, 0, pressed, held), column - 1, row - 1});
  return *this;
}

ScriptTerminal& ScriptTerminal::Later() {
  events_.emplace_back(std::nullopt);
  return *this;
}

bool ScriptTerminal::NextEvent(InputEvent& event) {
  if (events_.empty() || !events_.front()) return false;
  const Scripted& next = *events_.front();
  event = next.event;
  if (next.mouseColumn0 >= 0) {
    event.x = TabletXForCell(next.mouseColumn0, countsPerCell_);
    event.y = TabletYForCell(next.mouseRow0, countsPerCell_);
  }
  events_.pop_front();
  return true;
}

void ScriptTerminal::WaitForInput() {
  if (events_.empty()) throw ScriptExhausted{};
  // Each wait removes at most one marker, so two Later() calls in a row take two waits; an event
  // at the front stays for NextEvent.
  if (!events_.front()) events_.pop_front();
}

void RecordingDriver::Bind(int16_t segment) {
  boundSegments.push_back(segment);
  inner_.Bind(segment);
}

void RecordingDriver::Call(int16_t entry, std::span<DriverArg> args) {
  Recorded call{entry, {}};
  for (const DriverArg& arg : args) {
    if (arg.IsText()) {
      call.args.emplace_back(arg.Text());
    } else {
      call.args.emplace_back(arg.Number());
    }
  }
  // Recorded before the failure check and the inner call, so a call made to fail still shows in
  // the list, though the inner driver never sees it.
  calls.push_back(std::move(call));
  if (failing.contains(entry)) throw DriverFault{entry};
  inner_.Call(entry, args);
}

std::vector<RecordingDriver::Recorded> RecordingDriver::CallsTo(int16_t entry) const {
  std::vector<Recorded> matching;
  for (const auto& call : calls) {
    if (call.entry == entry) matching.push_back(call);
  }
  return matching;
}

RecordingDriver::Recorded DriverCall(int16_t entry, std::vector<RecordingDriver::Value> args) {
  return RecordingDriver::Recorded{entry, std::move(args)};
}

HandoverBlock StandInBlock() {
  HandoverBlock block;
  UseStandInEntries(block);
  block.tabletType = 3;
  block.displayType.assign(1, 'C');  // not `= "C"`: g++ 12 warns falsely about overlap there
  block.gridStepTable.fill(1);
  for (int i = 0; i < 10; ++i) block.smallNumbers[i] = static_cast<int16_t>(i);
  return block;
}

// Members are built in the order the class declares them, block first and m last, so everything m
// is handed exists by then.
Rig::Rig(HandoverBlock startBlock, FunctionSteps functions)
    : block(std::move(startBlock)), m(block, Services{console, driver, pump, pauses}, functions) {
  pump.StartTabletAt(block.tabletX, block.tabletY);
}

void Rig::TouchTablet(int16_t x, int16_t y) {
  pump.Accept(InputEvent::Tablet(x, y));
  int16_t readX = 0, readY = 0, status = 0;
  pump.TakeTabletReport(readX, readY, status);
}

namespace {

// Enough of code page 437 to read screens in tests; the terminal has the full table.
std::string GlyphText(uint8_t glyph) {
  if (glyph >= 32 && glyph < 127) return std::string(1, static_cast<char>(glyph));
  if (glyph == 0) return " ";
  if (glyph == 22) return "\u25AC";
  if (glyph == 219) return "\u2588";
  if (glyph == 220) return "\u2584";
  if (glyph == 221) return "\u258C";
  if (glyph == 222) return "\u2590";
  if (glyph == 223) return "\u2580";
  return "\u00B7";
}

}  // namespace

std::string Rig::Row(int row) const {
  std::string text;
  int lastNonBlank = 0;
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (grid.At(row, column).glyph != ' ') lastNonBlank = column;
  }
  // Glyphs beyond ASCII become several bytes each, so the text's size can exceed its number of
  // columns; a blank row gives an empty text.
  for (int column = 1; column <= lastNonBlank; ++column) text += GlyphText(grid.At(row, column).glyph);
  return text;
}

std::string Rig::Text(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length; ++c) text += GlyphText(grid.At(row, c).glyph);
  return text;
}

}  // namespace xq::test
