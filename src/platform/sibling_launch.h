#pragma once
// Handing control to a sibling program: it is looked up in the siblings' directory (never on
// PATH or in the current directory) and replaces this process.

#include <filesystem>
#include <string>

namespace xq {

// The setting that names the siblings' directory when they are not beside the module.
inline constexpr const char* kSiblingsSetting = "XQ_SIBLINGS";

// The directory that holds the running executable; empty when it cannot be told.
std::filesystem::path OwnDirectory();

// Where the siblings are: the directory XQ_SIBLINGS names, or the executable's own when it is
// unset, empty, or the program runs with others' rights; `path` is empty when that cannot be
// told. A relative value would name a place under the working directory, so it is refused:
// `relativeSetting` then holds it.
struct SiblingDirectory {
  std::filesystem::path path;
  std::string relativeSetting;
};
SiblingDirectory FindSiblingDirectory();

// Replaces the process with the sibling, started in the current directory. Returns only when
// that was not possible, with the reason; a relative path, which would start a program of the
// working directory, is never started.
std::string ExecSibling(const std::filesystem::path& sibling);

}  // namespace xq
