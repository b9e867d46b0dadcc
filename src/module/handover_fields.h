#pragma once
// The handover block's fields as the file names them, in block order: each with its kind, its
// shape and the way to reach its elements in a HandoverBlock.

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "module/handover_block.h"

namespace xq {

enum class FieldKind { Int16, Single, Text };

// A field is a single value (no index), a list (name[i]) or a table (name[row][column]).
struct FieldShape {
  int indexCount = 0;  // 0, 1 or 2
  int rows = 1;        // entries of a list, rows of a table
  int columns = 1;     // columns of a table
};

struct ElementIndex {
  int row = 0;
  int column = 0;

  auto operator<=>(const ElementIndex&) const = default;
};

using FieldValue = std::variant<int16_t, float, std::string>;

struct HandoverField {
  std::string_view name;
  FieldKind kind = FieldKind::Int16;
  FieldShape shape;
  // Set for a table that belongs to the siblings but for this one element, which is the module's.
  std::optional<ElementIndex> onlyElement;
  FieldValue (*read)(const HandoverBlock&, ElementIndex) = nullptr;
  void (*write)(HandoverBlock&, ElementIndex, const FieldValue&) = nullptr;
};

// One element of the block that the module owns.
struct FieldElement {
  int field = 0;  // position in HandoverFields()
  ElementIndex index;

  auto operator<=>(const FieldElement&) const = default;
};

std::span<const HandoverField> HandoverFields();

// The position of the field with this file name in HandoverFields(), if there is one.
std::optional<int> FindHandoverField(std::string_view name);

// Whether [row][column] lies inside the field's shape, and whether that element is the module's.
// Inline: every line of a block asks both.
inline bool IndexInShape(const HandoverField& field, ElementIndex index) {
  return index.row >= 0 && index.row < field.shape.rows && index.column >= 0 &&
         index.column < field.shape.columns;
}
inline bool IsModuleElement(const HandoverField& field, ElementIndex index) {
  return IndexInShape(field, index) && (!field.onlyElement || *field.onlyElement == index);
}

// Every element the module owns, in block order.
std::vector<FieldElement> ModuleElements();

// The element's name in the file: "tabletX", "cursorParams[1]", "workTable[2][0]".
std::string ElementName(const FieldElement& element);

FieldValue ReadElement(const HandoverBlock& block, const FieldElement& element);
void WriteElement(HandoverBlock& block, const FieldElement& element, const FieldValue& value);

}  // namespace xq
