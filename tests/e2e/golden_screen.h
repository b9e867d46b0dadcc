#pragma once
// Golden screens: whole screens of one run kept in a file as readable text (each section the 25
// rows, then every cell's foreground, background and attributes, and the cursor) and compared
// with what the terminal shows, line by line, so that a difference names its row and cells.
//
// With XQ_UPDATE_GOLDEN=1 in the environment the run writes the file instead of comparing; a
// missing file fails the comparison.
//
//   GoldenFile golden(kGoldenDir / "symbol-information.vt100.utf8.txt", "symbol information on vt100");
//   ... start the session, wait for the first frame ...
//   EXPECT_TRUE(golden.Check("first frame", session));
//   EXPECT_TRUE(golden.Finish());

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "pty_session.h"

namespace xq::e2e {

class GoldenFile {
 public:
  GoldenFile(std::filesystem::path path, std::string description);

  // Waits until the program has been quiet a while, then compares the screen with the file's
  // section of that name (waiting a little longer for it when a slow program is not there yet),
  // or records it when updating.
  [[nodiscard]] testing::AssertionResult Check(std::string_view name, PtySession& session);
  // Every section of the file was checked; when updating, writes the file.
  [[nodiscard]] testing::AssertionResult Finish();

 private:
  std::filesystem::path path_;
  std::string description_;
  bool missing_ = false;
  std::map<std::string, std::string, std::less<>> expected_;
  std::vector<std::string> checked_;
  std::string recorded_;
};

}  // namespace xq::e2e
