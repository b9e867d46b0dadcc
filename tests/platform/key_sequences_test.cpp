#include "platform/key_sequences.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace xq {
namespace {

// Keys as a VT220-like entry lists them: SS3 arrows, a Home that is also the start of a longer
// key, a function key of the entry's own that no key text is made of, Backspace as one byte.
struct KeysEntry final : TerminfoEntry {
  std::map<std::string, std::string> strings{
      {"kcuu1", "\033OA"}, {"kcud1", "\033OB"}, {"khome", "\033[1~"}, {"kf1", "\033OP"},
      {"kf11", "\033[23~"}, {"kbs", "\177"},    {"kend", "\033[4"},   {"kf12", "\033[4;2~"},
  };
  std::string String(const char* name) const override {
    const auto found = strings.find(name);
    return found == strings.end() ? std::string() : found->second;
  }
  bool Flag(const char*) const override { return false; }
  int Number(const char*) const override { return -1; }
};

std::vector<int> Codes(const std::string& bytes, bool flush = true) {
  KeySequences keys{KeysEntry{}};
  std::vector<int> codes;
  for (const char byte : bytes) keys.Feed(static_cast<unsigned char>(byte), codes);
  if (flush) keys.Flush(codes);
  return codes;
}

TEST(KeySequences, BytesBecomeKeysOrPassAsTheyCame) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      {"plain bytes pass at once", "ab\r\177", {'a', 'b', '\r', 127}},
      {"the entry's keys", "\033OA\033OP\033[1~", {KEY_UP, KEY_F(1), KEY_HOME}},
      {"forms the entry leaves out", "\033[A\033[6~\033OM", {KEY_UP, KEY_NPAGE, KEY_ENTER}},
      {"a key of the entry that is no key text goes whole", "x\033[23~y", {'x', kUnusedKey, 'y'}},
      {"an unknown sequence passes as bytes", "\033[9x", {27, '[', '9', 'x'}},
      {"a lone Escape once nothing follows", "\033", {27}},
      {"Escape and a letter", "\033x", {27, 'x'}},
      {"two Escapes", "\033\033", {27, 27}},
      {"a key that could have grown, and a letter", "\033[4x", {KEY_END, 'x'}},
      {"the longer key", "\033[4;2~", {kUnusedKey}},
      {"a mouse report is left to its reader", "\033[<0;3;4M", {27, '[', '<', '0', ';', '3', ';', '4', 'M'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(c.bytes), c.codes) << c.what;
}

TEST(KeySequences, TheStartOfAKeyWaitsForItsRest) {
  KeySequences keys{KeysEntry{}};
  std::vector<int> codes;
  for (const char byte : std::string("\033[1")) keys.Feed(static_cast<unsigned char>(byte), codes);
  EXPECT_TRUE(codes.empty());
  EXPECT_TRUE(keys.AwaitingRest());
  keys.Feed('~', codes);
  EXPECT_EQ(codes, std::vector<int>{KEY_HOME});
  EXPECT_FALSE(keys.AwaitingRest());
  // A whole key that a longer one begins with waits too, and is that key when nothing follows.
  codes.clear();
  for (const char byte : std::string("\033[4")) keys.Feed(static_cast<unsigned char>(byte), codes);
  EXPECT_TRUE(codes.empty());
  keys.Flush(codes);
  EXPECT_EQ(codes, std::vector<int>{KEY_END});
}

}  // namespace
}  // namespace xq
