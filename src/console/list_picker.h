#pragma once
// The multi-column list of the symbol and DBU screens and its picker: ShowList lays the items
// out in up to six columns of 20, PickItem lets the user move a mark over them with the tablet
// or the arrow keys and choose one (button 1, "X") or leave (button 2, space, Enter).
// functionCode 13 shows the symbol list, anything else the DBU list.

#include "module/module.h"

namespace xq {

// Draws the headings and every item, and on the first call of a run puts the picker on item 1.
// Returns false when a DBU line could not be shown (no comma, or an empty name): the error has
// then been reported, acknowledged with a key and the work table restored, and the caller goes
// on with AfterListError.
bool ShowList(Module& m);

// Where the DBU function goes after a list error: its own way out when it has one, otherwise
// the fallback the caller names (the return to the INFO menu, which lives above this library).
Step AfterListError(const Module& m, Step fallback);

// Starts with the mark on rememberedItem. Leaves the chosen number in entryText ("12") with
// entryCancelled 0, or " " with entryCancelled 1 when the user left.
void PickItem(Module& m);

// The picker's parts, in the order they call one another.
void WaitForChoice(Module& m);
void ReadChoice(Module& m);
void ApplyMotion(Module& m);
void MovePickPosition(Module& m);
void ChangeColumn(Module& m);
void MarkCurrentItem(Module& m);
void UnmarkCurrentItem(Module& m);
void DrawCurrentItem(Module& m);

}  // namespace xq
