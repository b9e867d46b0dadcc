#include "platform/user_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace xq {

std::optional<bool> Utf8ByLocaleName(std::string_view name) {
  if (name == "C" || name == "POSIX") return false;
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  // The C library compares character sets in lower case, without punctuation; compared in place,
  // in ASCII (a locale's name is ASCII, and no locale is loaded to ask).
  constexpr std::string_view kUtf8 = "utf8";
  size_t matched = 0;
  for (const char c : codeset) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) continue;
    const char lower = letter ? static_cast<char>(c | 0x20) : c;
    if (matched == kUtf8.size() || lower != kUtf8[matched]) return std::nullopt;
    ++matched;
  }
  if (matched == kUtf8.size()) return true;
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
