/*
 * Checks SystemTerminfo against the installed terminfo library: lookups by name and kind on a real
 * entry, and the types for which Load gives null.
 */
#include "platform/terminfo_entry.h"

#include <gtest/gtest.h>

#include <memory>

namespace xq {
namespace {

TEST(SystemTerminfo, AnswersByNameAndKindAsTheLibraryHasThem) {
  const std::unique_ptr<SystemTerminfo> entry = SystemTerminfo::Load("xterm-256color");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->String("cup"), "\033[%i%p1%d;%p2%dH");
  EXPECT_TRUE(entry->Flag("am"));
  EXPECT_EQ(entry->Number("colors"), 256);
  EXPECT_EQ(entry->String("XM"), "\033[?1006;1000%?%p1%{1}%=%th%el%;") << "an extended capability";
  // Fifteen characters take in the first name and its separator; the rest of the names is left
  // unchecked.
  EXPECT_EQ(entry->Names().substr(0, 15), "xterm-256color|");
  // Asked under another kind, or not there at all: absent.
  EXPECT_EQ(entry->String("colors"), "");
  EXPECT_EQ(entry->Number("cup"), -1);
  EXPECT_FALSE(entry->Flag("cup"));
  EXPECT_EQ(entry->String("no-such-name"), "");
  EXPECT_EQ(entry->Number("no-such-name"), -1);
}

TEST(SystemTerminfo, NoEntryForAnUnknownTypeOrAPath) {
  // A type holding a slash is refused even where the path leads to a real entry.
  for (const char* type : {"no-such-terminal", "", ".", "..", "x/../xterm", "/lib/terminfo/x/xterm"}) {
    EXPECT_EQ(SystemTerminfo::Load(type), nullptr) << type;
  }
}

}  // namespace
}  // namespace xq
