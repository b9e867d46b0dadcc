/*
 * Describes the fields of the handover block in one constant table, so that code can list, find,
 * read and write them by name and index without knowing the struct. Each entry pairs a name and a
 * shape with two function pointers, generated from a member pointer by the templates below. A
 * field's position in the table is its identity: FindHandoverField returns it and FieldElement
 * carries it. ModuleElements lists the elements the module holds, and ReadElement and WriteElement
 * pass one of them to its field's accessors. The table and its name index are built at compile
 * time and never change.
 */
#include "module/handover_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

namespace xq {
namespace {

// Derives the kind from the member's own type, so the table cannot disagree with the struct. A
// member of another type, such as a 32-bit integer, stops the build at the assertion.
template <typename T>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<T, int16_t>) {
    return FieldKind::Int16;
  } else if constexpr (std::is_same_v<T, float>) {
    return FieldKind::Single;
  } else {
    static_assert(std::is_same_v<T, std::string>, "a block field is 16-bit, single or text");
    return FieldKind::Text;
  }
}

// Applying a member pointer to an lvalue yields a reference; it is stripped here because the type
// comparisons and std::get need the plain type.
template <auto member>
using MemberType = std::remove_cvref_t<decltype(std::declval<HandoverBlock&>().*member)>;

// Converts without a range check: a negative index becomes a huge one, so callers must pass
// indexes within the field's shape.
std::size_t At(int index) { return static_cast<std::size_t>(index); }

// The index is ignored, which lets drawingTable[0][2] be served by the plain member infoSelection.
template <auto member>
FieldValue ReadValue(const HandoverBlock& block, ElementIndex) {
  return block.*member;
}

// The value must hold exactly the member's type. With another type std::get throws before the
// assignment, and the field keeps its old value.
template <auto member>
void WriteValue(HandoverBlock& block, ElementIndex, const FieldValue& value) {
  block.*member = std::get<MemberType<member>>(value);
}

// Uses the row only, so the same accessor serves one-index lists and the column 0 tables.
template <auto member>
FieldValue ReadEntry(const HandoverBlock& block, ElementIndex index) {
  return (block.*member)[At(index.row)];
}

template <auto member>
void WriteEntry(HandoverBlock& block, ElementIndex index, const FieldValue& value) {
  using Entry = typename MemberType<member>::value_type;
  (block.*member)[At(index.row)] = std::get<Entry>(value);
}

// Both indexes are used as they come; the array access does not check them.
template <auto member>
FieldValue ReadCell(const HandoverBlock& block, ElementIndex index) {
  return (block.*member)[At(index.row)][At(index.column)];
}

template <auto member>
void WriteCell(HandoverBlock& block, ElementIndex index, const FieldValue& value) {
  using Cell = typename MemberType<member>::value_type::value_type;
  (block.*member)[At(index.row)][At(index.column)] = std::get<Cell>(value);
}

// name = value
template <auto member>
constexpr HandoverField Value(std::string_view name) {
  return {name, KindOf<MemberType<member>>(), FieldShape{}, std::nullopt, &ReadValue<member>,
          &WriteValue<member>};
}

// name[i] = value
template <auto member>
constexpr HandoverField List(std::string_view name) {
  using Array = MemberType<member>;
  // Taken from the array type, so a resized member changes the shape here without an edit to the
  // table.
  constexpr int entries = static_cast<int>(std::tuple_size_v<Array>);
  return {name,        KindOf<typename Array::value_type>(), FieldShape{1, entries, 1},
          std::nullopt, &ReadEntry<member>,                  &WriteEntry<member>};
}

// name[i][0] = value: the siblings' tables of which the module has column 0 only.
template <auto member>
constexpr HandoverField ColumnZero(std::string_view name) {
  HandoverField field = List<member>(name);
  // The shape still has one column, but names get a second index: entry 5 of symbolNames is
  // written symbolNames[5][0].
  field.shape.indexCount = 2;
  return field;
}

// name[row][column] = value
template <auto member>
constexpr HandoverField Table(std::string_view name) {
  using Rows = MemberType<member>;
  using Row = typename Rows::value_type;
  constexpr int rows = static_cast<int>(std::tuple_size_v<Rows>);
  constexpr int columns = static_cast<int>(std::tuple_size_v<Row>);
  return {name,         KindOf<typename Row::value_type>(), FieldShape{2, rows, columns},
          std::nullopt, &ReadCell<member>,                  &WriteCell<member>};
}

// drawingTable belongs to the siblings; its element [0][2] is the INFO menu's choice.
constexpr HandoverField DrawingTable() {
  // The shape is that of the whole table, 3001 rows of 3, while ElementIndex{0, 2} below limits
  // the module to one element. Both accessors ignore the index, so asking for another element
  // would also reach infoSelection.
  constexpr int rows = 3001;
  constexpr int columns = 3;
  return {"drawingTable",
          FieldKind::Int16,
          FieldShape{2, rows, columns},
          ElementIndex{0, 2},
          &ReadValue<&HandoverBlock::infoSelection>,
          &WriteValue<&HandoverBlock::infoSelection>};
}

using B = HandoverBlock;

// The order matters: it sets the positions handed out by FindHandoverField and the order of
// ModuleElements. A new block member needs an entry here to be found, listed, read or written
// through these functions.
constexpr auto kFields = std::to_array<HandoverField>({
    List<&B::cursorParams>("cursorParams"),
    DrawingTable(),
    ColumnZero<&B::symbolNumbers>("symbolNumbers"),
    Table<&B::workTable>("workTable"),
    ColumnZero<&B::symbolNames>("symbolNames"),
    List<&B::gridStepTable>("gridStepTable"),
    Value<&B::tabletSetupCode>("tabletSetupCode"),
    Value<&B::entrySetCursorStyle>("entrySetCursorStyle"),
    Value<&B::entryToggleCursorSample>("entryToggleCursorSample"),
    Value<&B::menuLowerLeftX>("menuLowerLeftX"),
    Value<&B::menuUpperRightX>("menuUpperRightX"),
    Value<&B::menuLowerLeftY>("menuLowerLeftY"),
    Value<&B::menuUpperRightY>("menuUpperRightY"),
    Value<&B::drawLowerLeftX>("drawLowerLeftX"),
    Value<&B::drawLowerLeftValueX>("drawLowerLeftValueX"),
    Value<&B::drawLowerLeftY>("drawLowerLeftY"),
    Value<&B::drawLowerLeftValueY>("drawLowerLeftValueY"),
    Value<&B::menuScaleX>("menuScaleX"),
    Value<&B::menuScaleY>("menuScaleY"),
    Value<&B::drawScaleX>("drawScaleX"),
    Value<&B::drawScaleY>("drawScaleY"),
    List<&B::smallNumbers>("smallNumbers"),
    Value<&B::cursorLimitA>("cursorLimitA"),
    Value<&B::resumeArgB>("resumeArgB"),
    Value<&B::cursorLimitB>("cursorLimitB"),
    Value<&B::sampleLimit>("sampleLimit"),
    Value<&B::symbolCount>("symbolCount"),
    Value<&B::functionCode>("functionCode"),
    Value<&B::entryPlaceCursor>("entryPlaceCursor"),
    Value<&B::pollGuardA>("pollGuardA"),
    Value<&B::pollGuardB>("pollGuardB"),
    Value<&B::snapX>("snapX"),
    Value<&B::snapY>("snapY"),
    Value<&B::pointX>("pointX"),
    Value<&B::pointY>("pointY"),
    Value<&B::displayType>("displayType"),
    Value<&B::currentDbuText>("currentDbuText"),
    Value<&B::gridIndex>("gridIndex"),
    Value<&B::drawUpperRightValueX>("drawUpperRightValueX"),
    Value<&B::drawUpperRightValueY>("drawUpperRightValueY"),
    Value<&B::buttonStatus>("buttonStatus"),
    Value<&B::activeSymbol>("activeSymbol"),
    Value<&B::entryDrawLine>("entryDrawLine"),
    Value<&B::entryReadPointer>("entryReadPointer"),
    Value<&B::tabletType>("tabletType"),
    Value<&B::entryResumeDrawing>("entryResumeDrawing"),
    Value<&B::entryReadTablet>("entryReadTablet"),
    Value<&B::tabletEventFlag>("tabletEventFlag"),
    Value<&B::mainResumeCode>("mainResumeCode"),
    Value<&B::entryBeginTextScreen>("entryBeginTextScreen"),
    Value<&B::entryDrawText>("entryDrawText"),
    Value<&B::entryEndTextScreen>("entryEndTextScreen"),
    Value<&B::driverSegment>("driverSegment"),
    Value<&B::resumeArgA>("resumeArgA"),
    Value<&B::entryDrawPlainText>("entryDrawPlainText"),
    Value<&B::scalingDeclined>("scalingDeclined"),
    Value<&B::tabletX>("tabletX"),
    Value<&B::tabletY>("tabletY"),
    Table<&B::workTableBackup>("workTableBackup"),
    List<&B::newDefinitionTexts>("newDefinitionTexts"),
    List<&B::dbuLines>("dbuLines"),
});

// The fields by name, open addressed on a name's length and its first, middle and last letters,
// which tell nearly all of them apart: every line of a block asks for one.
constexpr std::size_t kNameSlots = 256;

// The name must not be empty, as its first and last letters are read. For snapX the sum is 5 * 7 +
// 115 * 31 + 97 * 17 + 88 * 131 = 16777, which is slot 137; snapY adds 131 and wraps round to slot
// 12. The cast to unsigned char keeps letters above 127 from turning into huge values.
constexpr std::size_t NameSlot(std::string_view name) {
  const auto letter = [&name](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(name[at])); };
  return (name.size() * 7 + letter(0) * 31 + letter(name.size() / 2) * 17 + letter(name.size() - 1) * 131) % kNameSlots;
}

// A field's position + 1, 0 where no field is.
constexpr auto kFieldsByName = [] {
  // Position + 1 has to fit an int8_t, whose largest value is 127. Keeping more than half the
  // slots free makes searches short and guarantees the empty slot that ends a search for an
  // unknown name.
  static_assert(kFields.size() < 128 && kFields.size() < kNameSlots / 2);
  std::array<std::int8_t, kNameSlots> slots{};
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    // A taken slot sends the field on to the next free one, with slot 255 followed by slot 0. The
    // lookup has to step in the same way.
    std::size_t at = NameSlot(kFields[i].name);
    while (slots[at] != 0) at = (at + 1) % kNameSlots;
    slots[at] = static_cast<std::int8_t>(i + 1);
  }
  return slots;
}();

}  // namespace

std::span<const HandoverField> HandoverFields() { return kFields; }

std::optional<int> FindHandoverField(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // The loop needs no bound because an empty slot always turns up. The slot is only a starting
  // point, so the full name is compared before a position is returned.
  for (std::size_t at = NameSlot(name);; at = (at + 1) % kNameSlots) {
    const int position = kFieldsByName[at] - 1;
    if (position < 0) return std::nullopt;
    if (kFields[static_cast<std::size_t>(position)].name == name) return position;
  }
}

// Goes through the fields in table order and through each one row by row: workTable gives [0][0],
// [0][1], [0][2], then [1][0], 21 elements in all.
std::vector<FieldElement> ModuleElements() {
  std::vector<FieldElement> elements;
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const HandoverField& field = kFields[i];
    const int fieldPosition = static_cast<int>(i);
    // Without this branch drawingTable would add 3001 * 3 = 9003 elements, all leading to the same
    // member.
    if (field.onlyElement) {
      elements.push_back({fieldPosition, *field.onlyElement});
      continue;
    }
    for (int row = 0; row < field.shape.rows; ++row) {
      for (int column = 0; column < field.shape.columns; ++column) {
        elements.push_back({fieldPosition, {row, column}});
      }
    }
  }
  return elements;
}

// The number of brackets follows indexCount, not the size of the shape: tabletX, dbuLines[5],
// workTable[2][1].
std::string ElementName(const FieldElement& element) {
  const HandoverField& field = kFields[At(element.field)];
  std::string name(field.name);
  if (field.shape.indexCount >= 1) name += "[" + std::to_string(element.index.row) + "]";
  if (field.shape.indexCount == 2) name += "[" + std::to_string(element.index.column) + "]";
  return name;
}

// The element's field must be a valid position in the table, as those from ModuleElements are; it
// is not checked here.
FieldValue ReadElement(const HandoverBlock& block, const FieldElement& element) {
  return kFields[At(element.field)].read(block, element.index);
}

// The value's type must match the field's kind, since the accessor does not convert between
// numbers and text.
void WriteElement(HandoverBlock& block, const FieldElement& element, const FieldValue& value) {
  kFields[At(element.field)].write(block, element.index, value);
}

}  // namespace xq
