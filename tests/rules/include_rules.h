#pragma once
// The floors of src/ as its includes must keep them. Top to bottom: app, then the four function
// folders side by side (symbols, dbu, tablet, cursor: none includes another), frame, console,
// module, platform. A file includes headers of its own folder and of the floors below, each named
// from src/ ("console/list_picker.h"), never with ./ or ../.

#include <string_view>
#include <vector>

#include "rules/fault.h"

namespace xq::rules {

// The floor of a folder of src/, 0 for platform and up from there; -1 for a folder that is none.
int FloorOf(std::string_view folder);

// The faults of the includes of one file; `path` is its place under src/ ("console/field_entry.cpp"),
// `shownAs` the name the faults give it.
std::vector<Fault> IncludeFaults(std::string_view path, std::string_view source, std::string_view shownAs);

}  // namespace xq::rules
