#define NCURSES_WIDECHAR 1
#include "platform/terminfo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <curses.h>
#include <term.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace xq {

namespace {

// The two magic numbers of a compiled entry: numbers of 16 bits, or of 32 bits.
constexpr int kLegacyMagic = 0432;
constexpr int kWideNumbersMagic = 01036;
// No compiled entry is larger; ncurses' own limit for the wide format.
constexpr size_t kLargestEntry = 32768;
// Where this system's curses looks when no variable says otherwise.
constexpr std::array<const char*, 3> kSystemDirectories = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// Reads the little-endian integers of a compiled entry, and fails once past its end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }
  int Short() {
    if (!Need(2)) return -1;
    const auto low = static_cast<unsigned char>(bytes_[at_]);
    const auto high = static_cast<unsigned char>(bytes_[at_ + 1]);
    at_ += 2;
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
  }
  int Wide() {
    if (!Need(4)) return -1;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + static_cast<size_t>(i)]);
    at_ += 4;
    return static_cast<int32_t>(value);
  }
  std::string_view Bytes(size_t count) {
    if (!Need(count)) return {};
    const std::string_view part = bytes_.substr(at_, count);
    at_ += count;
    return part;
  }
  void AlignToEven() {
    if (at_ % 2 != 0) Bytes(1);
  }

 private:
  bool Need(size_t count) {
    if (ok_ && bytes_.size() - at_ >= count) return true;
    ok_ = false;
    return false;
  }

  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

bool Readable(int count) { return count >= 0 && static_cast<size_t>(count) <= kLargestEntry; }

// The text at an offset of a string table, to its NUL; nothing for an absent, cancelled or
// broken offset.
std::optional<std::string_view> TextAt(std::string_view table, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= table.size()) return std::nullopt;
  const std::string_view rest = table.substr(static_cast<size_t>(offset));
  const size_t end = rest.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return rest.substr(0, end);
}

// The index of a capability in curses' table of names, which is the order of the file's.
int IndexOf(NCURSES_CONST char* const* names, const char* name) {
  for (int i = 0; names[i] != nullptr; ++i) {
    if (names[i][0] == name[0] && std::strcmp(names[i], name) == 0) return i;
  }
  return -1;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > static_cast<off_t>(kLargestEntry)) {
    close(fd);
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(status.st_size), '\0');
  size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + size, bytes.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<size_t>(got);
  }
  close(fd);
  bytes.resize(size);
  return bytes;
}

// Whether the variables that move the search are the user's own to set: not in a program that
// runs with others' rights.
bool VariablesApply() { return getuid() == geteuid() && getgid() == getegid(); }

std::vector<std::string> SearchDirectories() {
  std::vector<std::string> directories;
  const bool variables = VariablesApply();
  const char* own = variables ? std::getenv("TERMINFO") : nullptr;
  if (own != nullptr && *own != '\0') directories.emplace_back(own);
  const char* home = variables ? std::getenv("HOME") : nullptr;
  if (home != nullptr && *home != '\0') directories.push_back(std::string(home) + "/.terminfo");
  if (const char* list = variables ? std::getenv("TERMINFO_DIRS") : nullptr; list != nullptr && *list != '\0') {
    const std::string_view dirs(list);
    for (size_t start = 0;;) {
      const size_t end = dirs.find(':', start);
      const std::string_view dir = dirs.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (dir.empty()) {
        directories.emplace_back(kSystemDirectories.back());
      } else {
        directories.emplace_back(dir);
      }
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  directories.insert(directories.end(), kSystemDirectories.begin(), kSystemDirectories.end());
  return directories;
}

}  // namespace

std::optional<TerminfoFile> TerminfoFile::Find(std::string_view type) {
  // A name that could leave the directory it is looked for in names no entry.
  if (type.empty() || type == "." || type == ".." || type.find('/') != std::string_view::npos ||
      type.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  const auto first = static_cast<unsigned char>(type[0]);
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  const std::string hex{kHexDigits[first >> 4], kHexDigits[first & 0xF]};
  for (const std::string& directory : SearchDirectories()) {
    // By its first letter, or, where file names ignore case, by that letter's code.
    for (const std::string& leaf : {std::string(1, static_cast<char>(first)), hex}) {
      std::optional<std::string> bytes = ReadSmallFile(directory + '/' + leaf + '/' + std::string(type));
      if (!bytes) continue;
      // A broken file ends the search, as it does for curses.
      return Parse(std::move(*bytes));
    }
  }
  return std::nullopt;
}

std::optional<TerminfoFile> TerminfoFile::Parse(std::string bytes) {
  TerminfoFile entry;
  entry.bytes_ = std::move(bytes);
  const std::string_view whole = entry.bytes_;
  Reader in(whole);
  const int magic = in.Short();
  if (magic != kLegacyMagic && magic != kWideNumbersMagic) return std::nullopt;
  const bool wide = magic == kWideNumbersMagic;
  const int nameSize = in.Short();
  const int flagCount = in.Short();
  const int numberCount = in.Short();
  const int stringCount = in.Short();
  const int tableSize = in.Short();
  if (!in.Ok() || !Readable(nameSize) || !Readable(flagCount) || !Readable(numberCount) || !Readable(stringCount) ||
      !Readable(tableSize)) {
    return std::nullopt;
  }
  const auto spanOf = [&whole](std::string_view part) {
    return Span{static_cast<uint32_t>(part.data() - whole.data()), static_cast<uint32_t>(part.size())};
  };
  const std::string_view names = in.Bytes(static_cast<size_t>(nameSize));
  entry.names_ = std::string(names.substr(0, names.find('\0')));
  for (const char flag : in.Bytes(static_cast<size_t>(flagCount))) entry.flags_.push_back(flag == 1);
  in.AlignToEven();
  entry.numbers_.reserve(static_cast<size_t>(numberCount));
  for (int i = 0; i < numberCount; ++i) entry.numbers_.push_back(wide ? in.Wide() : in.Short());
  std::vector<int> offsets(static_cast<size_t>(stringCount));
  for (int& offset : offsets) offset = in.Short();
  const std::string_view table = in.Bytes(static_cast<size_t>(tableSize));
  if (!in.Ok()) return std::nullopt;
  entry.strings_.reserve(offsets.size());
  for (const int offset : offsets) entry.strings_.push_back(spanOf(TextAt(table, offset).value_or(table.substr(0, 0))));

  // The extended capabilities, where the file has them.
  in.AlignToEven();
  if (in.Left() < 10) return entry;
  const int extendedFlags = in.Short();
  const int extendedNumbers = in.Short();
  const int extendedStrings = in.Short();
  in.Short();  // the count of texts in the table, which the offsets tell as well
  const int extendedTableSize = in.Short();
  if (!Readable(extendedFlags) || !Readable(extendedNumbers) || !Readable(extendedStrings) ||
      !Readable(extendedTableSize)) {
    return entry;
  }
  std::vector<Extended> extended;
  extended.reserve(static_cast<size_t>(extendedFlags + extendedNumbers + extendedStrings));
  for (const char flag : in.Bytes(static_cast<size_t>(extendedFlags))) {
    extended.push_back(Extended{Kind::Flag, {}, flag == 1 ? 1 : -1, {}});
  }
  in.AlignToEven();
  for (int i = 0; i < extendedNumbers; ++i) extended.push_back(Extended{Kind::Number, {}, wide ? in.Wide() : in.Short(), {}});
  std::vector<int> valueOffsets(static_cast<size_t>(extendedStrings));
  for (int& offset : valueOffsets) offset = in.Short();
  std::vector<int> nameOffsets(extended.size() + valueOffsets.size());
  for (int& offset : nameOffsets) offset = in.Short();
  const std::string_view extendedTable = in.Bytes(static_cast<size_t>(extendedTableSize));
  if (!in.Ok()) return entry;
  // The names follow the texts of the strings that are there.
  size_t namesStart = 0;
  for (const int offset : valueOffsets) {
    const std::optional<std::string_view> text = TextAt(extendedTable, offset);
    if (text) namesStart += text->size() + 1;
    extended.push_back(Extended{Kind::String, {}, -1, spanOf(text.value_or(extendedTable.substr(0, 0)))});
  }
  if (namesStart > extendedTable.size()) return entry;
  const std::string_view nameTable = extendedTable.substr(namesStart);
  for (size_t i = 0; i < extended.size(); ++i) {
    const std::optional<std::string_view> name = TextAt(nameTable, nameOffsets[i]);
    if (!name) return entry;
    extended[i].name = spanOf(*name);
  }
  entry.extended_ = std::move(extended);
  return entry;
}

const TerminfoFile::Extended* TerminfoFile::FindExtended(Kind kind, std::string_view name) const {
  for (const Extended& capability : extended_) {
    if (capability.kind == kind && Text(capability.name) == name) return &capability;
  }
  return nullptr;
}

std::string TerminfoFile::String(const char* name) const {
  if (const int index = IndexOf(strnames, name); index >= 0) {
    return static_cast<size_t>(index) < strings_.size() ? std::string(Text(strings_[static_cast<size_t>(index)])) : std::string();
  }
  const Extended* capability = FindExtended(Kind::String, name);
  return capability != nullptr ? std::string(Text(capability->text)) : std::string();
}

bool TerminfoFile::Flag(const char* name) const {
  if (const int index = IndexOf(boolnames, name); index >= 0) {
    return static_cast<size_t>(index) < flags_.size() && flags_[static_cast<size_t>(index)];
  }
  const Extended* capability = FindExtended(Kind::Flag, name);
  return capability != nullptr && capability->number > 0;
}

int TerminfoFile::Number(const char* name) const {
  int value = -1;
  if (const int index = IndexOf(numnames, name); index >= 0) {
    if (static_cast<size_t>(index) < numbers_.size()) value = numbers_[static_cast<size_t>(index)];
  } else if (const Extended* capability = FindExtended(Kind::Number, name)) {
    value = capability->number;
  }
  return value < 0 ? -1 : value;
}

}  // namespace xq
