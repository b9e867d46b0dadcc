// Arbitrary bytes as a handover file. Whatever is accepted must keep its own bytes in front of
// anything appended, render to a file that reads back as the same block and renders again to
// the same bytes; the same must hold after the module has changed some entries.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "module/handover_file.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "handover_fuzz: %s\n", what);
  std::abort();
}

std::string RoundTrip(const xq::HandoverFile& file, const xq::HandoverBlock& block) {
  const std::string rendered = file.Render(block);
  xq::HandoverBlock reread;
  std::optional<xq::HandoverFile> again;
  try {
    again = xq::HandoverFile::Parse(rendered, reread);
  } catch (const xq::HandoverFileError& error) {
    std::fprintf(stderr, "handover_fuzz: rendered file refused, line %d: %s\n", error.line,
                 error.reason.c_str());
    std::abort();
  }
  Require(reread == block, "the block read back differs");
  Require(again->Render(reread) == rendered, "the second render differs");
  return rendered;
}

// Changes as the module makes them, taken from the input so that they vary: a text with any
// bytes, a single from raw bits, and 16-bit values that may or may not stand in the file.
void ChangeEntries(xq::HandoverBlock& block, std::string_view input) {
  block.displayType = std::string(input.substr(0, xq::kTextCapacity));
  block.dbuLines[input.size() % xq::kDbuLineSlots] =
      std::string(input.substr(input.size() / 2, xq::kTextCapacity));
  if (input.size() >= sizeof(float)) {
    float single = 0;
    std::memcpy(&single, input.data(), sizeof single);
    if (std::isfinite(single)) block.snapX = single;
  }
  block.tabletX = static_cast<int16_t>(input.size());
  block.cursorParams[1] = static_cast<int16_t>(block.cursorParams[1] ^ 1);
  block.infoSelection = static_cast<int16_t>(block.infoSelection + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  xq::HandoverBlock block;
  std::optional<xq::HandoverFile> file;
  try {
    file = xq::HandoverFile::Parse(input, block);
  } catch (const xq::HandoverFileError& error) {
    Require(error.line >= 1, "a refused line without its number");
    Require(!error.reason.empty(), "a refused line without a reason");
    return 0;
  }

  const std::string rendered = RoundTrip(*file, block);
  Require(rendered.compare(0, input.size(), input) == 0, "the file's own bytes were not kept");

  ChangeEntries(block, input);
  RoundTrip(*file, block);
  return 0;
}
