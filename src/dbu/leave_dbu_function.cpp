/*
 * Saves the DBU file and goes on to the INFO menu, or, when a save was left unfinished and the
 * last key was Escape, first asks whether to leave without it.
 */
#include "dbu/leave_dbu_function.h"

#include "console/key_input.h"
#include "console/screen_text.h"
#include "dbu/dbu_file.h"
#include "dbu/dbu_list.h"
#include "frame/return_paths.h"
#include "platform/pc_colours.h"

namespace xq {

namespace {
constexpr int kPromptColour = kLightCyan;
constexpr int kNotSavedColour = kLightRed;
}  // namespace

Step LeaveDbuFunction(Module& m) {
  // Both conditions count: an Escape left over from an earlier screen must not skip the first
  // save.
  if (m.dbu.dbuFileSaving == 1 && m.keys.keyText == std::string(1, kEscape)) return Step{LeaveWithoutSavingPrompt};
  m.console.SetColour(kPromptColour, kBlack);
  ClearMessageRows(m);
  ShowCurrentDbu(m);
  m.console.SetForeground(kPromptColour);
  ClearPromptRow(m);
  m.console.Print("WAIT");
  SaveDbuFile(m);
  return Step{ReturnToInfoMenu};
}

// The redefinitions stay in the block either way; only the file is given up.
Step LeaveWithoutSavingPrompt(Module& m) {
  m.console.SetColour(kNotSavedColour, kBlack);
  ClearMessageRows(m);
  m.console.Print("XQ.DBU  NOT SAVED");
  ClearPromptRow(m);
  m.console.Print("Leave without saving ?  Y = leave, any other key = try again ");
  WaitKey(m);
  if (AnsweredYes(m)) return Step{ReturnToInfoMenu};
  // With the flag still 1, an Escape given as the answer would bring this prompt back instead of a
  // new save.
  m.dbu.dbuFileSaving = 0;
  return Step{LeaveDbuFunction};
}

}  // namespace xq
