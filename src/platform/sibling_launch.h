#pragma once
// Handing control to a sibling program: it is looked up in the directory of the module's own
// executable (never on PATH or in the current directory) and replaces this process.

#include <filesystem>
#include <string>

namespace xq {

// The directory that holds the running executable.
std::filesystem::path OwnDirectory();

// Replaces the process with the sibling, started in the current directory. Returns only when
// that was not possible, with the reason.
std::string ExecSibling(const std::filesystem::path& sibling);

}  // namespace xq
