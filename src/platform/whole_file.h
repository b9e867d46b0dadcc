#pragma once
// Files read and written whole: the handover block and the DBU file are small, and a save must
// never leave half a file behind.

#include <string>
#include <string_view>

namespace xq {

// The bytes of the file. Throws std::system_error with the errno of the failure.
std::string ReadWholeFile(const std::string& path);

// Replaces the file at path with bytes atomically: a temporary file beside it is written,
// flushed and renamed over it, so the old file stays whole unless the new one is complete. The
// new file keeps the old one's permissions. Throws std::system_error with the errno of the failure.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace xq
