#pragma once
// Whether the user's terminal speaks UTF-8, as the user's locale variables say.

#include <optional>
#include <string_view>

namespace xq {

// What a locale name alone tells: UTF-8 where its character set says so ("en_GB.UTF-8",
// "C.utf8@euro"), not UTF-8 for the C library's own "C" and "POSIX", nothing for the rest.
std::optional<bool> Utf8ByLocaleName(std::string_view name);

// The character set of the locale that LC_ALL, LC_CTYPE or LANG names, first that is set: from
// the name where it tells, otherwise loaded as the C library resolves it (aliases followed, a
// locale not installed being "C"). Nothing else of the locale is taken over.
bool UserLocaleIsUtf8();

}  // namespace xq
