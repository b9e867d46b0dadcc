/*
 * Checks where the lines of the message about a too small terminal land. Each case gives a size
 * and the whole layout expected for it, so count, order, text and position must all match.
 */
#include "platform/size_message.h"

#include <gtest/gtest.h>

#include <ostream>

namespace xq {

void PrintTo(const MessageLine& line, std::ostream* out) {
  *out << "{" << line.row0 << ", " << line.column0 << ", \"" << line.text << "\"}";
}

namespace {

// Half the space left over goes before the text, rounded down: 69 characters in 79 columns start
// at (79 - 69) / 2 = 5.
TEST(SizeMessageLayout, BreaksAtBlanksAndCentresOnTheTerminal) {
  const struct {
    int columns;
    int rows;
    std::vector<MessageLine> expected;
  } cases[] = {
      {79, 25, {{12, 5, "This program needs a terminal of at least 80 x 25; it is now 79 x 25."}}},
      {60, 20,
       {{9, 0, "This program needs a terminal of at least 80 x 25; it is now"}, {10, 26, "60 x 20."}}},
      {20, 5,
       {{0, 0, "This program needs a"},
        {1, 0, "terminal of at least"},
        {2, 1, "80 x 25; it is now"},
        {3, 6, "20 x 5."}}},
      // A word wider than the terminal is cut; what does not fit below is left out.
      {6, 3, {{0, 1, "This"}, {1, 0, "progra"}, {2, 2, "m"}}},
      {1, 1, {{0, 0, "T"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SizeMessageLayout(c.columns, c.rows), c.expected) << c.columns << " x " << c.rows;
  }
}

}  // namespace
}  // namespace xq
