/*
 * Carries the DBU lines between the disk file and the block. The load keeps the whole lines in
 * linesAsRead, and the save needs them to write back what the block could not hold.
 */
#include "dbu/dbu_file.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "dbu/dbu_file_text.h"
#include "module/module_error.h"
#include "platform/int16.h"
#include "platform/whole_file.h"

namespace xq {

void LoadDbuFile(Module& m) {
  std::string bytes;
  m.frame.dbuFileOpening = 1;
  try {
    bytes = ReadWholeFile(kDbuFileName);
  } catch (const std::system_error& failure) {
    // Only a missing file is reported under the file's own name.
    if (ErrorNumberForSystemError(failure.code().value()) != kErrorFileNotFound) m.frame.dbuFileOpening = 0;
    throw;
  }
  m.frame.dbuFileOpening = 0;
  m.dbu.linesAsRead = SplitDbuFile(bytes);
  const int count = std::min<int>(static_cast<int>(m.dbu.linesAsRead.size()), kMaxDbuLines);
  // dbuLines counts from 1 and linesAsRead from 0, so the first line of the file goes to element
  // 1.
  for (int i = 1; i <= count; ++i) m.block.dbuLines[i] = BlockTextOf(m.dbu.linesAsRead[i - 1]);
  m.dbu.dbuLineCount = ToInt16(count);
}

void SaveDbuFile(Module& m) {
  if (m.frame.dbuTableChanged != 1) return;
  // Stays 1 if the replacement throws, as the reset below is then skipped.
  m.dbu.dbuFileSaving = 1;
  const std::span<const std::string> blockLines(m.block.dbuLines.begin() + 1, m.dbu.dbuLineCount);
  ReplaceFileAtomically(kDbuFileName, RenderDbuFile(blockLines, m.dbu.linesAsRead), m.dbuSaveSeam);
  m.dbu.dbuFileSaving = 0;
}

}  // namespace xq
