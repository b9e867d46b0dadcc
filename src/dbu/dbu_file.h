#pragma once
// "XQ.DBU" in the current directory: read once when the DBU function starts, and written back
// once, when it ends, only when a redefinition was stored.

#include "module/module.h"

namespace xq {

inline constexpr const char* kDbuFileName = "XQ.DBU";

// Fills dbuLines 1 to dbuLineCount (at most 60), reading the file only as far as those lines. A
// missing file fails with 53 while dbuFileOpening is 1, so the error handler names the file.
void LoadDbuFile(Module& m);

// When dbuTableChanged is 1, replaces the file atomically with dbuLines 1 to dbuLineCount and, copied
// from the old file, what the block did not take. The save is refused, and the old file stays as
// it is, when the user may not write it or it is no longer the file that was read.
void SaveDbuFile(Module& m);

}  // namespace xq
