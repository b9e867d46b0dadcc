#pragma once
// How a list of up to six columns of items is laid out across the 80-column screen, and how
// one DBU line reads as a list item. Pure arithmetic, so it can be checked on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

inline constexpr int kListMaxColumns = 6;
inline constexpr int kListHeadingRow = 2;
inline constexpr int kListFirstItemRow = 3;

// Columns needed for count items: a last, shorter column takes the remainder.
int ListColumnCount(int count, int rowsPerColumn);
// Blank cells before, between and after the columns, truncated toward zero.
int ListColumnGap(int columnCount, int columnWidth);
// Screen column of the heading of column k (1-based).
int ListHeadingColumn(int k, int gap, int columnWidth);

// Where a symbol number starts, so that numbers up to 999 end under the heading's "#".
int SymbolNumberColumn(int itemStart, int number);
// Where a DBU item number (with its leading blank) starts, so that its last digit stands in
// itemStart + 1 whether it has one digit or two.
int DbuNumberColumn(int itemStart, int item);
// The two cells of an item number that the DBU list's mark repaints: a blank and the digit, or
// the last two digits.
std::string TwoCellItemNumber(int item);

// What the DBU list shows of one line: the text before its first comma, as a name and a
// description split at the first "/". Nothing when the line has no comma or the name is empty.
struct DbuListEntry {
  std::string name;
  std::string description;
  bool operator==(const DbuListEntry&) const = default;
};
inline constexpr size_t kDbuNameCells = 6;
inline constexpr size_t kDbuDescriptionCells = 14;
std::optional<DbuListEntry> DbuListEntryOf(std::string_view line);

}  // namespace xq
