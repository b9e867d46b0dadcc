/*
 * Moves the DBU lines between the file and the block. Loading also keeps in asRead what the block
 * could not take and the file's identity, and saving needs both, so a load must come first.
 */
#include "dbu/dbu_file.h"

#include <span>
#include <system_error>

#include "dbu/dbu_file_text.h"
#include "module/handover_block.h"
#include "module/module_error.h"
#include "platform/int16.h"
#include "platform/whole_file.h"

namespace xq {

void LoadDbuFile(Module& m) {
  DbuLineReader reader(kMaxDbuLines, kTextCapacity);
  m.frame.dbuFileOpening = 1;
  FileIdentity file;
  try {
    file = ReadFileFromStart(kDbuFileName, [&reader](std::string_view bytes) { return reader.Take(bytes); });
  } catch (const std::system_error& failure) {
    // Only a missing file is reported under the file's own name.
    if (ErrorNumberForSystemError(failure.code().value()) != kErrorFileNotFound) m.frame.dbuFileOpening = 0;
    throw;
  }
  m.frame.dbuFileOpening = 0;
  m.dbu.asRead = reader.End();
  // Set after End, whose result replaces the whole of asRead.
  m.dbu.asRead.file = file;
  const std::vector<std::string>& lines = m.dbu.asRead.lines;
  for (std::size_t i = 0; i < lines.size(); ++i) m.block.dbuLines[i + 1] = lines[i];
  m.dbu.dbuLineCount = ToInt16(static_cast<int>(lines.size()));
}

void SaveDbuFile(Module& m) {
  if (m.frame.dbuTableChanged != 1) return;
  m.dbu.dbuFileSaving = 1;
  // Block lines count from 1 and the lines in asRead from 0, so the span skips element 0 to line
  // them up.
  const std::span<const std::string> blockLines(m.block.dbuLines.begin() + 1, m.dbu.dbuLineCount);
  ReplaceFileAtomically(kDbuFileName, RenderDbuFile(blockLines, m.dbu.asRead), m.dbu.asRead.file, m.dbuSaveSeam);
  // Not reached when the replacement throws, so dbuFileSaving is still 1 while that error is
  // handled.
  m.dbu.dbuFileSaving = 0;
}

}  // namespace xq
