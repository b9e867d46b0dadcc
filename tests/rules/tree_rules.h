#pragma once
// The house rules over the whole of src/: every file's includes keep the floors, and no file holds
// mutable state at file scope, in a static data member or in a function static, but for what the
// allow-list names (what a signal handler must reach), each entry with its reason.

#include <filesystem>
#include <vector>

#include "rules/fault.h"

namespace xq::rules {

// The allow-list: one entry a line, "<file under src/> <name> <reason>"; '#' starts a comment.
// An entry without a reason, or one that no longer names any state, is a fault too.
std::vector<Fault> TreeFaults(const std::filesystem::path& sourceRoot, const std::filesystem::path& allowList);

}  // namespace xq::rules
