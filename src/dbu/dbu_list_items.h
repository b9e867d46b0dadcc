#pragma once
// The DBU list's items: each DBU line's number, name and description, the mark that repaints
// the current item's number, and what the list does when a line cannot be shown.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "module/module.h"

namespace xq {

ListItems DbuListItems();

// What the DBU list shows of one line: the text before its first comma, as a name and a
// description split at the first "/". Nothing when the line has no comma or the name is empty.
// Both are views into the line.
struct DbuListEntry {
  std::string_view name;
  std::string_view description;
  bool operator==(const DbuListEntry&) const = default;
};
inline constexpr std::size_t kDbuNameCells = 6;
inline constexpr std::size_t kDbuDescriptionCells = 14;
std::optional<DbuListEntry> DbuListEntryOf(std::string_view line);

// Where a DBU item number (with its leading blank) starts, so that its last digit stands in
// itemStart + 1 whether it has one digit or two.
int DbuNumberColumn(int itemStart, int item);
// The two cells of an item number that the DBU list's mark repaints: a blank and the digit, or
// the last two digits.
std::string TwoCellItemNumber(int item);

// ShowList stopped at a line it could not show: says so, waits for a key and puts the work
// table back as it was before the DBU function changed it. The function then goes on with
// frame.running.wayOut.
void ReportDbuListError(Module& m);

}  // namespace xq
