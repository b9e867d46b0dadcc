#include "platform/user_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace xq {

bool UserLocaleIsUtf8() {
  // "" is the locale the environment names.
  locale_t user = newlocale(LC_CTYPE_MASK, "", nullptr);
  if (user == nullptr) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
  freelocale(user);
  return utf8;
}

}  // namespace xq
