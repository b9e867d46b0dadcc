#include "platform/user_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace xq {

std::optional<bool> Utf8ByLocaleName(std::string_view name) {
  if (name == "C" || name == "POSIX") return false;
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  // The C library compares character sets in lower case, without punctuation.
  std::string normal;
  for (const char c : codeset) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) normal += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (normal == "utf8") return true;
  return std::nullopt;
}

bool UserLocaleIsUtf8() {
  std::string_view name = "C";
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  // Loading a locale costs a tenth of the start; the name mostly tells.
  if (const std::optional<bool> known = Utf8ByLocaleName(name)) return *known;
  locale_t user = newlocale(LC_CTYPE_MASK, std::string(name).c_str(), nullptr);
  if (user == nullptr) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
  freelocale(user);
  return utf8;
}

}  // namespace xq
