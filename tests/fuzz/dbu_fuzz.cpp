// Arbitrary bytes as a DBU file. Read in two pieces it must read as it does whole; its lines
// must come back unchanged through a rewrite, and a rewrite of the rewrite change nothing; and
// every line, as the block holds it, must decode without fault into a work table that keeps
// its shape: a pass has one to six definitions with their unit texts, a refusal names a
// definition from 0 to 7.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/number_text.h"
#include "dbu/dbu_file_text.h"
#include "dbu/definition_check.h"
#include "module/handover_block.h"
#include "support/file_pieces.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "dbu_fuzz: %s\n", what);
  std::abort();
}

void CheckDecoding(std::string_view line) {
  const xq::DbuDecoding decoded = xq::DecodeDbuLine(line);
  const xq::WorkTable& table = decoded.workTable;
  Require(decoded.errorDefinition >= 0 && decoded.errorDefinition <= xq::kMaxDefinitions + 1,
          "a definition number outside 0 to 7");
  Require(!table[0][1].empty(), "no denominator text");
  if (!decoded.Passed()) return;
  const int count = decoded.errorDefinition;
  Require(count >= 1, "a passing line without a definition");
  Require(table[0][2] == xq::NumberText(count), "the count in row 0 differs");
  for (int row = 1; row < xq::kWorkTableRows; ++row) {
    const auto& cells = table[static_cast<size_t>(row)];
    if (row > count) {
      Require(cells[0].empty() && cells[1].empty() && cells[2].empty(), "a row past the last definition");
      continue;
    }
    Require(!cells[2].empty() && cells[2].size() <= xq::kUnitTextCells, "a unit text of the wrong size");
    Require(xq::NumericValue(cells[0]) > 0 && xq::NumericValue(cells[1]) > 0, "a side that is not above 0");
  }
}

// The file as the module reads it, its bytes handed over in two pieces split at `split`.
xq::DbuFileAsRead Read(std::string_view bytes, size_t split) {
  xq::DbuLineReader reader(xq::kMaxDbuLines, xq::kTextCapacity);
  if (reader.Take(bytes.substr(0, split))) reader.Take(bytes.substr(split));
  xq::DbuFileAsRead read = reader.End();
  read.file.size = static_cast<off_t>(bytes.size());
  return read;
}

std::string Rewritten(std::string_view bytes) {
  const xq::DbuFileAsRead read = Read(bytes, bytes.size());
  return xq::test::Applied(xq::RenderDbuFile(read.lines, read), bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const xq::DbuFileAsRead whole = Read(input, size);
  const xq::DbuFileAsRead inPieces = Read(input, size == 0 ? 0 : data[0] % size);
  Require(inPieces.lines == whole.lines && inPieces.restStart == whole.restStart, "read in pieces differs");
  for (size_t i = 0; i < whole.lines.size(); ++i) {
    Require(inPieces.lineRests[i].start == whole.lineRests[i].start &&
                inPieces.lineRests[i].length == whole.lineRests[i].length,
            "a line's rest differs read in pieces");
    CheckDecoding(whole.lines[i]);
  }

  const std::string rewritten = Rewritten(input);
  Require(xq::SplitDbuFile(rewritten) == xq::SplitDbuFile(input), "a rewrite changed the lines");
  Require(Rewritten(rewritten) == rewritten, "a rewrite of the rewrite changed it");
  CheckDecoding(input);
  return 0;
}
