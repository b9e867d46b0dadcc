#include "platform/user_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace xq {
namespace {

// The variables in the C library's order, and a name the library must resolve.
TEST(UserLocale, TheVariablesAreTakenInTheLibrarysOrder) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  };
  // A null leaves the variable unset, while "" sets it to nothing. The fifth row expects empty
  // values to be passed over, so LANG decides.
  const std::vector<Case> cases = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "C.UTF-8", true},
      {nullptr, "C", "C.UTF-8", false},
      {"C.UTF-8", "C", "C", true},
      {"", "", "C.UTF-8", true},
      // Not installed here, and no character set in the name: the library falls back to "C".
      {nullptr, nullptr, "xx_NOWHERE", false},
  };
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // Copied into a string, because a later setenv or unsetenv may invalidate the pointer getenv
    // returned.
    saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  const auto set = [](const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("LC_ALL", c.all);
    set("LC_CTYPE", c.ctype);
    set("LANG", c.lang);
    // EXPECT rather than ASSERT, so a failing row does not return before the variables are
    // restored.
    EXPECT_EQ(UserLocaleIsUtf8(), c.utf8) << (c.all ? c.all : "-") << ' ' << (c.ctype ? c.ctype : "-") << ' '
                                          << (c.lang ? c.lang : "-");
  }
  for (const auto& [name, value] : saved) set(name.c_str(), value ? value->c_str() : nullptr);
}

}  // namespace
}  // namespace xq
