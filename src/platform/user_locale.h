#pragma once
// Whether the user's terminal speaks UTF-8, as the user's locale variables say.

namespace xq {

// The character set of the locale that LC_ALL, LC_CTYPE or LANG names, first that is set, as the
// C library resolves it (aliases followed, a locale not installed being "C"). The process's own
// locale stays as it is.
bool UserLocaleIsUtf8();

}  // namespace xq
