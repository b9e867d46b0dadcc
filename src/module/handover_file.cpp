#include "module/handover_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/int16.h"
#include "platform/whole_file.h"

namespace xq {
namespace {

constexpr std::size_t kMaxTextBytes = kTextCapacity;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Looked up: every byte of every name is one.
constexpr auto kNameChars = [] {
  std::array<bool, 256> chars{};
  for (int c = 0; c < 256; ++c) chars[static_cast<std::size_t>(c)] = IsNameStart(static_cast<char>(c)) || IsDigit(static_cast<char>(c));
  return chars;
}();
bool IsNameChar(char c) { return kNameChars[static_cast<unsigned char>(c)]; }

// A byte that stands for itself in a quoted text: 32 to 126 but the quote and the backslash.
constexpr auto kPlainTextBytes = [] {
  std::array<bool, 256> bytes{};
  for (int c = 32; c <= 126; ++c) bytes[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return bytes;
}();
bool IsPlainTextByte(char c) { return kPlainTextBytes[static_cast<unsigned char>(c)]; }

bool IsComment(std::string_view text) {
  if (!text.empty() && text.front() == '#') return true;
  for (char c : text) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int16:
      return "16-bit";
    case FieldKind::Single:
      return "single";
    case FieldKind::Text:
      return "text";
  }
  return "";
}

// One "name = value" line taken apart; name is the whole name as written, indexes included.
struct Entry {
  std::string_view name;
  std::string_view base;
  // The first two indexes (no field has more); an index too large for any table reads as INT_MAX.
  std::array<int, 2> indexes{};
  int indexCount = 0;
  std::string_view value;    // without the blanks around it
};

// Reads one line of the file; every failure names the line.
class LineReader {
 public:
  explicit LineReader(int lineNumber) : lineNumber_(lineNumber) {}

  [[noreturn]] void Fail(std::string reason) const {
    throw HandoverFileError{lineNumber_, std::move(reason)};
  }

  Entry Split(std::string_view text) const {
    Entry entry;
    std::size_t pos = 0;
    if (text.empty() || !IsNameStart(text.front())) Fail("bad name");
    while (pos < text.size() && IsNameChar(text[pos])) ++pos;
    entry.base = text.substr(0, pos);
    while (pos < text.size() && text[pos] == '[') {
      const std::size_t digitsStart = ++pos;
      // Read as they are passed; any index past INT_MAX stays there.
      std::int64_t number = 0;
      while (pos < text.size() && IsDigit(text[pos])) {
        number = std::min<std::int64_t>(number * 10 + (text[pos] - '0'), std::int64_t{INT_MAX} + 1);
        ++pos;
      }
      const std::string_view digits = text.substr(digitsStart, pos - digitsStart);
      // Indexes are written one way only, so that one entry has one name.
      const bool canonical = !digits.empty() && (digits.size() == 1 || digits.front() != '0');
      if (!canonical || pos >= text.size() || text[pos] != ']') {
        Fail("bad index in " + std::string(text.substr(0, pos)));
      }
      ++pos;
      const int index = static_cast<int>(std::min<std::int64_t>(number, INT_MAX));
      if (entry.indexCount < 2) entry.indexes[static_cast<std::size_t>(entry.indexCount)] = index;
      ++entry.indexCount;
    }
    entry.name = text.substr(0, pos);
    if (pos < text.size() && !IsBlank(text[pos]) && text[pos] != '=') Fail("bad name");
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '=') Fail("missing '=' after " + std::string(entry.name));
    ++pos;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    std::size_t end = text.size();
    while (end > pos && IsBlank(text[end - 1])) --end;
    entry.value = text.substr(pos, end - pos);
    if (entry.value.empty()) Fail("missing value for " + std::string(entry.name));
    return entry;
  }

  // A field's value checked, a number kept as its bits (LoadedValue turns them back), nothing of
  // a text, which is not built (ReadText does).
  std::uint32_t ReadBits(FieldKind kind, std::string_view value, std::string_view name) const {
    switch (kind) {
      case FieldKind::Int16:
        return std::bit_cast<std::uint16_t>(ReadInt16(value, name));
      case FieldKind::Single:
        return std::bit_cast<std::uint32_t>(ReadSingle(value, name));
      case FieldKind::Text:
        if (value.front() != '"') FailValue("bad value", FieldKind::Text, name);
        CheckTextLength(DecodeText(value, nullptr), name);
        return 0;
    }
    Fail("unknown field kind");
  }

  // A sibling's entry of unknown kind still has to be a value that some field could hold.
  void CheckSiblingValue(std::string_view value, std::string_view name) const {
    if (value.front() == '"') {
      DecodeText(value, nullptr);
      return;
    }
    if (!IsDecimalNumber(value)) Fail("bad value for " + std::string(name));
  }

  std::string ReadText(std::string_view value, std::string_view name) const {
    if (value.front() != '"') FailValue("bad value", FieldKind::Text, name);
    std::string text;
    text.reserve(value.size());  // never more than the quoted form
    CheckTextLength(DecodeText(value, &text), name);
    return text;
  }

 private:
  [[noreturn]] void FailValue(std::string_view what, FieldKind kind, std::string_view name) const {
    Fail(std::string(what) + " for " + std::string(KindName(kind)) + " field " + std::string(name));
  }

  int16_t ReadInt16(std::string_view value, std::string_view name) const {
    long long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error == std::errc::invalid_argument || end != value.data() + value.size()) {
      FailValue("bad value", FieldKind::Int16, name);
    }
    if (error == std::errc::result_out_of_range || number < INT16_MIN || number > INT16_MAX) {
      FailValue("value out of range", FieldKind::Int16, name);
    }
    return ToInt16(number);
  }

  float ReadSingle(std::string_view value, std::string_view name) const {
    if (!IsDecimalNumber(value)) FailValue("bad value", FieldKind::Single, name);
    float number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Out of range covers both a value beyond the largest single and one that rounds to zero.
    if (error != std::errc{} || !std::isfinite(number)) {
      FailValue("value out of range", FieldKind::Single, name);
    }
    return number;
  }

  void CheckTextLength(std::size_t length, std::string_view name) const {
    if (length > kMaxTextBytes) {
      Fail("text longer than " + std::to_string(kMaxTextBytes) + " bytes for field " +
           std::string(name));
    }
  }

  // Decimal only: from_chars would also take "inf" and "nan", which no sibling writes.
  static bool IsDecimalNumber(std::string_view value) {
    const std::size_t first = !value.empty() && value.front() == '-' ? 1 : 0;
    if (first >= value.size() || !(IsDigit(value[first]) || value[first] == '.')) return false;
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error != std::errc::invalid_argument && end == value.data() + value.size();
  }

  // The length of the quoted text value; the text itself is appended to out unless that is null.
  std::size_t DecodeText(std::string_view value, std::string* out) const {
    std::size_t length = 0;
    const auto put = [&](char c) {
      ++length;
      if (out) *out += c;
    };
    std::size_t pos = 1;
    while (true) {
      // A run of plain bytes is taken whole.
      const std::size_t run = pos;
      while (pos < value.size() && IsPlainTextByte(value[pos])) ++pos;
      length += pos - run;
      if (out) out->append(value, run, pos - run);
      if (pos >= value.size()) Fail("unterminated text");
      const char c = value[pos];
      if (c == '"') break;
      if (c != '\\') Fail("byte outside 32 to 126 in text, not escaped");
      const char escaped = pos + 1 < value.size() ? value[pos + 1] : '\0';
      if (escaped == '"' || escaped == '\\') {
        put(escaped);
        pos += 2;
        continue;
      }
      const int high = pos + 2 < value.size() ? HexDigitValue(value[pos + 2]) : -1;
      const int low = pos + 3 < value.size() ? HexDigitValue(value[pos + 3]) : -1;
      if (escaped != 'x' || high < 0 || low < 0) Fail("bad escape in text");
      put(static_cast<char>(high * 16 + low));
      pos += 4;
    }
    if (pos + 1 != value.size()) Fail("characters after the closing quote");
    return length;
  }

  int lineNumber_ = 0;
};


// Singles compare by their bits, so that a change from 0 to -0 is written too.
bool SameValue(const FieldValue& a, const FieldValue& b) {
  const auto* singleA = std::get_if<float>(&a);
  const auto* singleB = std::get_if<float>(&b);
  if (singleA && singleB) {
    return std::bit_cast<std::uint32_t>(*singleA) == std::bit_cast<std::uint32_t>(*singleB);
  }
  return a == b;
}

// FieldValueText's text appended to out; name is only told in a failure, which comes before out
// grows (name may stand in out).
void AppendValueText(std::string& out, const FieldValue& value, std::string_view name) {
  if (const auto* number = std::get_if<int16_t>(&value)) {
    char digits[8] = {};
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), *number);
    out.append(digits, end);
    return;
  }
  if (const auto* single = std::get_if<float>(&value)) {
    if (!std::isfinite(*single)) {
      throw std::invalid_argument("single field " + std::string(name) + " is not a finite number");
    }
    char digits[32] = {};
    // The shortest text that reads back as the same single.
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), *single);
    out.append(digits, end);
    return;
  }
  const std::string& text = std::get<std::string>(value);
  if (text.size() > kMaxTextBytes) {
    throw std::invalid_argument("text field " + std::string(name) + " is longer than " +
                                std::to_string(kMaxTextBytes) + " bytes");
  }
  constexpr std::string_view hexDigits = "0123456789ABCDEF";
  out += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 32 && byte <= 126) {
      out += c;
    } else {
      out += "\\x";
      out += hexDigits[byte >> 4];
      out += hexDigits[byte & 15];
    }
  }
  out += '"';
}

// "name = value" appended to out, the name as ElementName writes it.
void AppendEntryLine(std::string& out, const HandoverBlock& block, const FieldElement& element) {
  const HandoverField& field = HandoverFields()[static_cast<std::size_t>(element.field)];
  const std::size_t nameStart = out.size();
  out += field.name;
  const auto appendIndex = [&out](int index) {
    char digits[12] = {};
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), index);
    out += '[';
    out.append(digits, end);
    out += ']';
  };
  if (field.shape.indexCount >= 1) appendIndex(element.index.row);
  if (field.shape.indexCount == 2) appendIndex(element.index.column);
  const std::size_t nameLength = out.size() - nameStart;
  out += " = ";
  AppendValueText(out, ReadElement(block, element), std::string_view(out).substr(nameStart, nameLength));
}

// The entries' names seen so far, by hash, open addressed: checking that a name is given once
// costs no allocation per line. A slot holds the line's position in lines + 1 (0: empty).
class NamesSeen {
 public:
  explicit NamesSeen(std::size_t mostNames) : slots_(std::bit_ceil(std::max<std::size_t>(16, 2 * mostNames))) {}

  // Takes name, the name of the entry on line (a position in lines); returns the position of the
  // line that gave it already, if one did. names(position) is the name of an earlier line.
  template <typename NameOf>
  std::optional<std::size_t> Take(std::string_view name, std::size_t line, const NameOf& names) {
    const std::uint32_t hash = Hash(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.line == 0) {
        slot = {hash, static_cast<std::uint32_t>(line + 1)};
        return std::nullopt;
      }
      if (slot.hash == hash && names(slot.line - 1) == name) return slot.line - 1;
    }
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t line = 0;
  };

  // Eight bytes at a time: names are long and share their beginnings.
  static std::uint32_t Hash(std::string_view name) {
    std::uint64_t hash = name.size();
    const auto mix = [&hash](std::uint64_t word) { hash = (std::rotl(hash, 29) ^ word) * 0x9E3779B97F4A7C15u; };
    const auto word = [&name](std::size_t at) {
      std::uint64_t bytes = 0;
      std::memcpy(&bytes, name.data() + at, sizeof bytes);
      return bytes;
    };
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) mix(word(at));
    if (at == name.size()) return static_cast<std::uint32_t>(hash >> 32);
    if (name.size() >= 8) {
      mix(word(name.size() - 8));  // the last eight bytes, overlapping the word before
    } else {
      std::uint64_t bytes = 0;
      for (const char c : name) bytes = bytes << 8 | static_cast<unsigned char>(c);
      mix(bytes);
    }
    return static_cast<std::uint32_t>(hash >> 32);
  }

  std::vector<Slot> slots_;
};

// An accepted entry's name: it ends where the first blank or '=' stands.
std::string_view NameOfEntry(std::string_view line) { return line.substr(0, line.find_first_of(" \t=")); }

}  // namespace

HandoverFile HandoverFile::Parse(std::string_view text, HandoverBlock& block) {
  return ParseOwned(std::string(text), block);
}

HandoverFile HandoverFile::ParseOwned(std::string text, HandoverBlock& block) {
  // Lines are kept as 32-bit offsets; no file read whole comes near that.
  static_assert(kMostWholeFileBytes <= UINT32_MAX);
  if (text.size() > UINT32_MAX) throw HandoverFileError{0, "larger than " + std::to_string(UINT32_MAX) + " bytes"};
  HandoverFile file;
  file.text_ = std::move(text);
  const std::string_view all = file.text_;
  std::size_t lineCount = 1;
  for (std::size_t at = all.find('\n'); at != std::string_view::npos; at = all.find('\n', at + 1)) ++lineCount;
  file.lines_.reserve(lineCount);
  NamesSeen namesSeen(lineCount);
  const auto nameOfLine = [&file](std::size_t line) { return NameOfEntry(file.TextOf(file.lines_[line])); };
  const auto fields = HandoverFields();
  std::string_view lastBase;  // never the base of an entry, which is not empty
  std::optional<int> lastField;

  // First every line is checked and nothing is written, so that a refused file leaves block as it was.
  std::size_t start = 0;
  for (int lineNumber = 1; start < all.size(); ++lineNumber) {
    Line& line = file.lines_.emplace_back();
    line.start = static_cast<std::uint32_t>(start);
    const std::size_t newline = all.find('\n', start);
    std::string_view content = all.substr(start);
    if (newline == std::string_view::npos) {
      start = all.size();
    } else {
      content = all.substr(start, newline - start);
      line.ending = LineEnding::Lf;
      if (!content.empty() && content.back() == '\r') {
        content.remove_suffix(1);
        line.ending = LineEnding::CrLf;
      }
      start = newline + 1;
    }
    line.length = static_cast<std::uint32_t>(content.size());
    if (IsComment(content)) continue;

    const LineReader reader(lineNumber);
    const Entry entry = reader.Split(content);
    if (const auto first = namesSeen.Take(entry.name, static_cast<std::size_t>(lineNumber - 1), nameOfLine)) {
      reader.Fail(std::string(entry.name) + " given twice (first on line " + std::to_string(*first + 1) + ")");
    }
    // A field's entries mostly stand together.
    if (entry.base != lastBase) {
      lastBase = entry.base;
      lastField = FindHandoverField(entry.base);
    }
    const std::optional<int> fieldPosition = lastField;
    if (!fieldPosition) {
      reader.CheckSiblingValue(entry.value, entry.name);
      continue;
    }
    const HandoverField& field = fields[static_cast<std::size_t>(*fieldPosition)];
    if (entry.indexCount != field.shape.indexCount) {
      reader.Fail("wrong number of indexes for " + std::string(field.name));
    }
    const ElementIndex index{entry.indexes[0], entry.indexes[1]};
    if (!IndexInShape(field, index)) reader.Fail("index outside table " + std::string(entry.name));
    const std::uint32_t number = reader.ReadBits(field.kind, entry.value, entry.name);
    if (IsModuleElement(field, index)) {
      // Fields have at most 3001 rows and 3 columns.
      line.field = static_cast<std::int16_t>(*fieldPosition);
      line.row = static_cast<std::int16_t>(index.row);
      line.column = static_cast<std::int16_t>(index.column);
      line.number = number;
      line.valueStart = static_cast<std::uint32_t>(entry.value.data() - all.data());
      line.valueLength = static_cast<std::uint32_t>(entry.value.size());
    }
  }
  for (const Line& line : file.lines_) {
    if (line.IsElement()) WriteElement(block, line.Element(), file.LoadedValue(line));
  }
  return file;
}

FieldValue HandoverFile::LoadedValue(const Line& line) const {
  switch (HandoverFields()[static_cast<std::size_t>(line.field)].kind) {
    case FieldKind::Int16:
      return std::bit_cast<std::int16_t>(static_cast<std::uint16_t>(line.number));
    case FieldKind::Single:
      return std::bit_cast<float>(line.number);
    case FieldKind::Text:
      break;
  }
  // Read once already without a failure, so the line's number and the name are never told.
  return LineReader(0).ReadText(ValueOf(line), {});
}

HandoverFile HandoverFile::Load(const std::string& path, HandoverBlock& block) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileRefused& refusal) {
    throw HandoverFileError{0, refusal.Reason()};
  } catch (const std::system_error& error) {
    throw HandoverFileError{0, error.code().message(), error.code() == std::errc::no_such_file_or_directory};
  }
  return ParseOwned(std::move(text), block);
}

bool HandoverFile::HasEntry(std::string_view name) const {
  // Indexes are written one way only, so a module entry's line begins with its name as
  // ElementName would write it, followed by a blank or '='.
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
    const std::string_view text = TextOf(line);
    if (!line.IsElement() || !text.starts_with(name)) return false;
    const char after = text.size() > name.size() ? text[name.size()] : '\0';
    return after == ' ' || after == '\t' || after == '=';
  });
}

HandoverFile::LineEnding HandoverFile::EndingForNewLines() const {
  int lf = 0;
  int crLf = 0;
  for (const Line& line : lines_) {
    if (line.ending == LineEnding::Lf) ++lf;
    if (line.ending == LineEnding::CrLf) ++crLf;
  }
  return crLf > lf ? LineEnding::CrLf : LineEnding::Lf;
}

std::string HandoverFile::Render(const HandoverBlock& block) const {
  const auto endingText = [](LineEnding ending) -> std::string_view {
    switch (ending) {
      case LineEnding::None:
        return "";
      case LineEnding::Lf:
        return "\n";
      case LineEnding::CrLf:
        return "\r\n";
    }
    return "";
  };

  std::string text;
  text.reserve(text_.size() + text_.size() / 4);
  std::vector<FieldElement> present;
  present.reserve(lines_.size());
  for (const Line& line : lines_) {
    if (line.IsElement()) {
      const FieldElement element = line.Element();
      present.push_back(element);
      const bool changed = !SameValue(ReadElement(block, element), LoadedValue(line));
      if (changed) {
        AppendEntryLine(text, block, element);
      } else {
        text += TextOf(line);
      }
    } else {
      text += TextOf(line);
    }
    text += endingText(line.ending);
  }
  // The module's elements come in block order, which is their order as values.
  std::sort(present.begin(), present.end());
  auto nextPresent = present.begin();

  const std::string_view newEnding = endingText(EndingForNewLines());
  bool lastLineOpen = !lines_.empty() && lines_.back().ending == LineEnding::None;
  for (const FieldElement& element : ModuleElements()) {
    while (nextPresent != present.end() && *nextPresent < element) ++nextPresent;
    if (nextPresent != present.end() && *nextPresent == element) continue;
    if (lastLineOpen) {
      text += newEnding;
      lastLineOpen = false;
    }
    AppendEntryLine(text, block, element);
    text += newEnding;
  }
  return text;
}

void HandoverFile::Save(const std::string& path, const HandoverBlock& block) const {
  const std::string text = Render(block);
  // The next run reads the block whole, up to this bound: a block it would refuse is not written.
  if (text.size() > kMostWholeFileBytes) {
    throw FileRefused(EFBIG, "it would be " + std::to_string(text.size()) + " bytes, more than the " +
                                 std::to_string(kMostWholeFileBytes) + " a run reads");
  }
  ReplaceFileAtomically(path, text);
}

std::string FieldValueText(const FieldValue& value, const std::string& name) {
  std::string text;
  AppendValueText(text, value, name);
  return text;
}

}  // namespace xq
