// Arbitrary bytes as a DBU file. Its lines must come back unchanged through a rewrite, and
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = xq::SplitDbuFile(input);
  Require(xq::SplitDbuFile(xq::RenderDbuFile(lines, lines)) == lines, "a rewrite changed the lines");

  std::vector<std::string> block;
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(xq::kMaxDbuLines); ++i) {
    block.push_back(xq::BlockTextOf(lines[i]));
    CheckDecoding(block.back());
  }
  Require(xq::RenderDbuFile(block, lines) == xq::RenderDbuFile(lines, lines), "the block's cut lost a line's end");
  CheckDecoding(input);
  return 0;
}
