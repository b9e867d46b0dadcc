#define NCURSES_WIDECHAR 1
#include "platform/terminfo_file.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <curses.h>
#include <term.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminfo_places.h"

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

// The index of a capability among the standard ones of its table, or -1. A name the module asks
// for is known by heart; any other is looked for in curses' table of names, which is the order of
// the file's, a few names after the last one found first, so that asking for capabilities in
// their order (all the keys, say) costs a step or two each.
int IndexOf(TerminfoTable table, const char* name, int& last) {
  NCURSES_CONST char* const* names = table == TerminfoTable::Flags     ? boolnames
                                     : table == TerminfoTable::Numbers ? numnames
                                                                       : strnames;
  constexpr int kNearby = 8;
  const auto matches = [&](int i) { return names[i][0] == name[0] && std::strcmp(names[i], name) == 0; };
  if (last >= 0) {
    for (int i = last + 1, tried = 0; tried < kNearby && names[i] != nullptr; ++i, ++tried) {
      if (matches(i)) return last = i;
    }
  }
  if (const TerminfoPlace* known = KnownTerminfoPlace(name)) return known->table == table ? known->index : -1;
  for (int i = 0; names[i] != nullptr; ++i) {
    if (matches(i)) return last = i;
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
// runs with others' rights (set-user or set-group, or with file capabilities), which the kernel
// tells the program at its start.
bool VariablesApply() { return getauxval(AT_SECURE) == 0; }

// Asks look(directory, more), the directory being the two put together, for each directory of the
// search in turn, until it says the entry was there.
template <typename Look>
bool SearchDirectories(Look look) {
  if (VariablesApply()) {
    if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0' && look(own, "")) return true;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0' && look(home, "/.terminfo")) {
      return true;
    }
    if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr && *list != '\0') {
      const std::string_view dirs(list);
      for (size_t start = 0;;) {
        const size_t end = dirs.find(':', start);
        const std::string_view dir = dirs.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (look(dir.empty() ? kSystemDirectories.back() : dir, "")) return true;
        if (end == std::string_view::npos) break;
        start = end + 1;
      }
    }
  }
  for (const char* directory : kSystemDirectories) {
    if (look(directory, "")) return true;
  }
  return false;
}

}  // namespace

std::optional<TerminfoFile> TerminfoFile::Find(std::string_view type) {
  // A name that could leave the directory it is looked for in names no entry.
  if (type.empty() || type == "." || type == ".." || type.find('/') != std::string_view::npos ||
      type.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string path;
  std::optional<std::string> bytes;
  const bool found = SearchDirectories([&](std::string_view directory, std::string_view more) {
    // In the subdirectory of its first letter, as this system's curses files them.
    path.assign(directory).append(more).append(1, '/').append(1, type[0]).append(1, '/').append(type);
    bytes = ReadSmallFile(path);
    return bytes.has_value();
  });
  // A broken file ends the search, as it does for curses.
  return found ? Parse(std::move(*bytes)) : std::nullopt;
}

std::optional<TerminfoFile> TerminfoFile::Parse(std::string bytes) {
  TerminfoFile entry;
  entry.bytes_ = std::move(bytes);
  const std::string_view whole = entry.bytes_;
  Reader in(whole);
  const int magic = in.Short();
  if (magic != kLegacyMagic && magic != kWideNumbersMagic) return std::nullopt;
  entry.numberWidth_ = magic == kWideNumbersMagic ? 4 : 2;
  const int nameSize = in.Short();
  const int flagCount = in.Short();
  const int numberCount = in.Short();
  const int stringCount = in.Short();
  const int tableSize = in.Short();
  if (!in.Ok() || !Readable(nameSize) || !Readable(flagCount) || !Readable(numberCount) || !Readable(stringCount) ||
      !Readable(tableSize)) {
    return std::nullopt;
  }
  const auto partOf = [&whole](std::string_view part) {
    return Part{static_cast<uint32_t>(part.data() - whole.data()), static_cast<uint32_t>(part.size())};
  };
  const auto take = [&in, &partOf](int count, size_t width) { return partOf(in.Bytes(static_cast<size_t>(count) * width)); };
  const std::string_view names = in.Bytes(static_cast<size_t>(nameSize));
  entry.flags_ = take(flagCount, 1);
  in.AlignToEven();
  entry.numbers_ = take(numberCount, entry.numberWidth_);
  entry.stringOffsets_ = take(stringCount, 2);
  entry.strings_ = take(tableSize, 1);
  if (!in.Ok()) return std::nullopt;
  entry.names_ = partOf(names.substr(0, names.find('\0')));

  // The extended capabilities, where the file has them: flags, numbers and strings, then the
  // names of all of them, whose texts follow the strings' in the table.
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
  const Part flags = take(extendedFlags, 1);
  in.AlignToEven();
  const Part numbers = take(extendedNumbers, entry.numberWidth_);
  const Part stringOffsets = take(extendedStrings, 2);
  const Part nameOffsets = take(extendedFlags + extendedNumbers + extendedStrings, 2);
  const std::string_view table = in.Bytes(static_cast<size_t>(extendedTableSize));
  if (!in.Ok()) return entry;
  size_t namesStart = 0;
  for (int i = 0; i < extendedStrings; ++i) {
    if (const auto text = TextAt(table, entry.Integer(stringOffsets, static_cast<size_t>(i), 2))) {
      namesStart += text->size() + 1;
    }
  }
  if (namesStart > table.size()) return entry;
  entry.extendedFlags_ = flags;
  entry.extendedNumbers_ = numbers;
  entry.extendedStringOffsets_ = stringOffsets;
  entry.extendedNameOffsets_ = nameOffsets;
  entry.extendedStrings_ = partOf(table);
  entry.extendedNames_ = partOf(table.substr(namesStart));
  return entry;
}

std::optional<std::string_view> TerminfoFile::TextAt(std::string_view table, int offset) {
  // Absent (-1) and cancelled (-2) strings, and offsets that lead nowhere, are no text.
  if (offset < 0 || static_cast<size_t>(offset) >= table.size()) return std::nullopt;
  const std::string_view rest = table.substr(static_cast<size_t>(offset));
  const size_t end = rest.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return rest.substr(0, end);
}

int TerminfoFile::Integer(Part part, size_t index, size_t width) const {
  if ((index + 1) * width > part.size) return -1;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes_.data()) + part.at + index * width;
  const uint32_t low = at[0] | static_cast<uint32_t>(at[1]) << 8;
  if (width == 2) return static_cast<int16_t>(static_cast<uint16_t>(low));
  return static_cast<int32_t>(low | static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

int TerminfoFile::ExtendedIndex(TerminfoTable table, std::string_view name) const {
  const size_t flags = extendedFlags_.size;
  const size_t numbers = extendedNumbers_.size / numberWidth_;
  const size_t strings = extendedStringOffsets_.size / 2;
  const bool isFlag = table == TerminfoTable::Flags;
  const bool isNumber = table == TerminfoTable::Numbers;
  const size_t first = isFlag ? 0 : isNumber ? flags : flags + numbers;
  const size_t count = isFlag ? flags : isNumber ? numbers : strings;
  for (size_t i = 0; i < count; ++i) {
    if (TextAt(View(extendedNames_), Integer(extendedNameOffsets_, first + i, 2)) == name) return static_cast<int>(i);
  }
  return -1;
}

TerminfoFile::Place TerminfoFile::Locate(TerminfoTable table, const char* name) const {
  if (const int index = IndexOf(table, name, lastFound_[static_cast<size_t>(table)]); index >= 0) return {index, false};
  return {ExtendedIndex(table, name), true};
}

std::string TerminfoFile::String(const char* name) const {
  const auto [index, extended] = Locate(TerminfoTable::Strings, name);
  if (index < 0) return {};
  const auto at = static_cast<size_t>(index);
  const std::optional<std::string_view> text = extended
                                                   ? TextAt(View(extendedStrings_), Integer(extendedStringOffsets_, at, 2))
                                                   : TextAt(View(strings_), Integer(stringOffsets_, at, 2));
  return std::string(text.value_or(std::string_view()));
}

bool TerminfoFile::Flag(const char* name) const {
  const auto [index, extended] = Locate(TerminfoTable::Flags, name);
  const Part part = extended ? extendedFlags_ : flags_;
  return index >= 0 && static_cast<size_t>(index) < part.size && bytes_[part.at + static_cast<size_t>(index)] == 1;
}

int TerminfoFile::Number(const char* name) const {
  const auto [index, extended] = Locate(TerminfoTable::Numbers, name);
  const int value = index >= 0 ? Integer(extended ? extendedNumbers_ : numbers_, static_cast<size_t>(index), numberWidth_) : -1;
  return value < 0 ? -1 : value;
}

}  // namespace xq
