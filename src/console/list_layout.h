#pragma once
// How a list of up to six columns of items is laid out across the 80-column screen. Pure
// arithmetic, so it can be checked on its own.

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

}  // namespace xq
