#pragma once
// "XQ.DBU" in the current directory: read once when the DBU function starts, and written back
// once, when it ends, only when a redefinition was stored.

#include "module/module.h"

namespace xq {

inline constexpr const char* kDbuFileName = "XQ.DBU";

// Fills dbuLines 1 to dbuLineCount (at most 60). A missing file fails with 53 while
// dbuFileOpening is 1, so the error handler names the file.
void LoadDbuFile(Module& m);

// When dbuTableChanged is 1, replaces the file atomically with dbuLines 1 to dbuLineCount and the
// lines the block did not take; a failed save leaves the old file whole.
void SaveDbuFile(Module& m);

}  // namespace xq
