#pragma once
// The multi-column list of the symbol and DBU screens and its picker: ShowList lays the items
// out in up to six columns of 20, PickItem lets the user move a mark over them with the tablet
// or the arrow keys and choose one (button 1, "X") or leave (button 2, space, Enter). What an
// item and the mark look like is the caller's: it sets list.items first.

#include "module/module.h"

namespace xq {

// Draws the headings and every item, and on the first call of a run puts the picker on item 1.
// Returns false, with the items before it drawn, when an item could not be shown.
bool ShowList(Module& m);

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
